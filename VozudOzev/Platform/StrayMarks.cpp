/*
 * Removes marks above and dots below that the recogniser put on letters whose ink does not show
 * them. lineOf takes medians of the tops and feet of plain ASCII letters on a line. fewMarked
 * decides, for the page, whether marked words are rare enough to be strays. drop compares each
 * marked letter's box with the line's heights and strips the mark when it does not stand out. drop
 * leaves the word unchanged unless line.known is set and there is one symbol per grapheme.
 */
#include "VozudOzev/Platform/StrayMarks.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <string_view>

namespace VozudOzev::StrayMarks {

namespace {

// One mark above (i and j left out: their own dot stands where such a mark would; a tilde
// or hook on a, o, u is how the Vietnamese data reads an umlaut, which the German letters'
// own check puts back).
const std::u32string markAbove = U"áàéèẻẽóòúùýỳỷỹÁÀÉÈẺẼÍÌỈĨÓÒÚÙÝỲỶỸ";
// A dot below and nothing else.
const std::u32string dotBelow = U"ạẹịọụỵẠẸỊỌỤỴ";

// Only one-byte texts match these sets. b, d, f, h, k, l and t count with the capitals because
// their tops reach capital height, and onBaseline leaves out the letters with descenders.
constexpr std::string_view capitalHigh = "ABCDEFGHIJKLMNOPQRSTUVWXYZbdfhklt";
constexpr std::string_view smallHigh = "acemnorsuvwxz";
constexpr std::string_view onBaseline = "ABCDEFGHIJKLMNOPRSTUVWXYZabcdefhiklmnorstuvwxz";

bool in(std::string_view set, const std::string& g)
{
    return g.size() == 1 && set.find(g[0]) != std::string_view::npos;
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

char32_t single(const std::string& g)
{
    const std::u32string cps = Unicode::decode(Unicode::nfc(g));
    return cps.size() == 1 ? cps[0] : 0;
}

}  // namespace

Line lineOf(const std::vector<std::vector<DongSign::Symbol>>& words)
{
    std::vector<double> capitals, smalls, feet;
    for (const auto& symbols : words)
        for (const DongSign::Symbol& s : symbols) {
            if (in(capitalHigh, s.text))
                capitals.push_back(s.box.y);
            if (in(smallHigh, s.text))
                smalls.push_back(s.box.y);
            if (in(onBaseline, s.text))
                feet.push_back(s.box.maxY());
        }
    Line line;
    if (capitals.empty() || smalls.empty() || feet.empty())
        return line;
    line.capitalTop = median(capitals);
    line.smallTop = median(smalls);
    line.baseline = median(feet);
    // Image y grows downward, so a usable line has its baseline below the capital top, and the
    // small letters' top below the capital top too.
    line.known = line.baseline - line.capitalTop > 0 && line.smallTop > line.capitalTop;
    return line;
}

bool fewMarked(const std::vector<std::string>& words, const Tuning& tuning)
{
    int lettered = 0;
    int marked = 0;
    for (const std::string& w : words) {
        const std::u32string cps = Unicode::decode(Unicode::nfc(w));
        bool letter = false;
        bool mark = false;
        for (char32_t cp : cps) {
            letter = letter || Unicode::isLetter(cp);
            mark = mark || markAbove.find(cp) != std::u32string::npos || dotBelow.find(cp) != std::u32string::npos;
        }
        lettered += letter ? 1 : 0;
        marked += mark ? 1 : 0;
    }
    // With maxShare 0.1 and 100 words holding a letter, up to 10 marked words pass; a page with
    // none marked gives false.
    return marked > 0 && marked <= tuning.maxShare * lettered;
}

void drop(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const Line& line, const Tuning& tuning)
{
    if (!line.known)
        return;
    const std::vector<std::string> letters = Unicode::graphemes(word.text);
    if (symbols.size() != letters.size())
        return;
    // With the capital top at 100 and the baseline at 150, rise is 0.12 × 50 = 6 pixels.
    const double rise = tuning.rise * (line.baseline - line.capitalTop);
    std::string text;
    for (size_t i = 0; i < letters.size(); ++i) {
        // A grapheme that is more than one code point after NFC gives 0 and is kept as read.
        const char32_t cp = single(letters[i]);
        const BBox& box = symbols[i].box;
        std::string plain = letters[i];
        if (cp && markAbove.find(cp) != std::u32string::npos && DongSign::boxOfItsOwn(symbols, i)) {
            const std::string base = Unicode::withoutMarks(letters[i]);
            const double top = in(capitalHigh, base) ? line.capitalTop : line.smallTop;
            // A mark counts only when the box reaches at least rise above its letter's plain top.
            // With smallTop 120 and rise 6, a box whose top is at 118 is below 114, so the mark
            // goes.
            if (box.y > top - rise)
                plain = base;
        } else if (cp && dotBelow.find(cp) != std::u32string::npos && DongSign::boxOfItsOwn(symbols, i)) {
            if (box.maxY() < line.baseline + rise)
                plain = Unicode::withoutMarks(letters[i]);
        }
        text += plain;
    }
    word.text = text;
}

}  // namespace VozudOzev::StrayMarks
