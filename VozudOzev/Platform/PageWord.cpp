#include "VozudOzev/Platform/PageWord.hpp"

namespace VozudOzev {

// Builds the text from the letters, each replaced by instead(i) when that gives a value; the
// word's text is written only when some replacement differs from its letter, so an all-empty or
// identical set leaves it untouched.
void replaceLetters(PageWord& word, const std::vector<std::string>& letters,
                    const std::function<std::optional<std::string>(size_t)>& instead)
{
    std::string text;
    bool changed = false;
    for (size_t i = 0; i < letters.size(); ++i) {
        const std::optional<std::string> other = instead(i);
        changed = changed || (other && *other != letters[i]);
        text += other ? *other : letters[i];
    }
    if (changed)
        word.text = text;
}

}  // namespace VozudOzev
