/*
 * Straightens both quotes of a pair on one line when one is straight and the other curly. Each
 * word is decoded to code points. `agreeLine` runs once for double quotes and once for single
 * quotes, sharing one record of touched words. A pending opening quote can be closed in the same
 * word or in a later word of the line. Only touched words are re-encoded, marked rewritten and
 * have their boxes appended to `changed`.
 */
#include "VozudOzev/TextGrid/Words/QuotePairs.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <optional>
#include <string>

namespace VozudOzev {

namespace {

struct Family {
    char32_t straight;
    char32_t opening;
    char32_t closing;
};

constexpr Family families[] = {{U'"', U'\u201C', U'\u201D'}, {U'\'', U'\u2018', U'\u2019'}};

bool isClosingPunctuation(char32_t c)
{
    return c == U'.' || c == U',' || c == U';' || c == U':' || c == U')' || c == U']' || c == U'!' || c == U'?';
}

// Where in the word a quote of the family opens it, or closes it before trailing
// punctuation.
std::optional<size_t> openingAt(const std::u32string& w, const Family& f)
{
    // Leading "(" and "[" are skipped. The quote must not be the word's last character, so a bare
    // quote word never opens a pair.
    size_t i = 0;
    while (i < w.size() && (w[i] == U'(' || w[i] == U'['))
        ++i;
    if (i + 1 < w.size() && (w[i] == f.straight || w[i] == f.opening))
        return i;
    return std::nullopt;
}

std::optional<size_t> closingAt(const std::u32string& w, const Family& f, size_t from)
{
    // Trailing punctuation is stripped before the closing quote is sought. `from` keeps the
    // opening quote from also counting as the close: in `"ok”.` the opening is at 0 and the close
    // at 3, so both become straight.
    size_t i = w.size();
    while (i > from && isClosingPunctuation(w[i - 1]))
        --i;
    if (i > from && (w[i - 1] == f.straight || w[i - 1] == f.closing))
        return i - 1;
    return std::nullopt;
}

struct Place {
    size_t word;
    size_t at;
};

// The pairs of one family on a line whose two quotes differ, each quote made straight.
int agreeLine(std::vector<std::u32string>& words, std::vector<bool>& touched, const Family& f)
{
    int pairs = 0;
    std::optional<Place> open;
    for (size_t k = 0; k < words.size(); ++k) {
        std::u32string& w = words[k];
        size_t from = 0;
        // A new opening is sought only while none is pending; one left unclosed at the line's end
        // is dropped.
        if (!open)
            if (const auto at = openingAt(w, f)) {
                open = Place{k, *at};
                from = *at + 1;
            }
        if (!open)
            continue;
        const auto close = closingAt(w, f, open->word == k ? from : 0);
        if (!close)
            continue;
        char32_t& a = words[open->word][open->at];
        char32_t& b = w[*close];
        // A pair that is already both straight or both curly stays as it is, but it still closes
        // the pending opening.
        if ((a == f.straight) != (b == f.straight)) {
            a = b = f.straight;
            touched[open->word] = touched[k] = true;
            ++pairs;
        }
        open.reset();
    }
    return pairs;
}

}  // namespace

int QuotePairs::agree(std::vector<OCRLine>& lines, std::vector<BBox>& changed)
{
    int count = 0;
    for (OCRLine& line : lines) {
        std::vector<std::u32string> words;
        for (const OCRWord& w : line.words)
            words.push_back(Unicode::decode(w.text));
        std::vector<bool> touched(words.size(), false);
        int pairs = 0;
        for (const Family& f : families)
            pairs += agreeLine(words, touched, f);
        if (pairs == 0)
            continue;
        for (size_t k = 0; k < words.size(); ++k)
            if (touched[k]) {
                line.words[k].text = Unicode::encode(words[k]);
                line.words[k].rewritten = true;
                changed.push_back(line.words[k].bbox);
                ++count;
            }
        rejoinWords(line);
    }
    return count;
}

}  // namespace VozudOzev
