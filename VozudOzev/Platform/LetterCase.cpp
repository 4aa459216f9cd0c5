#include "VozudOzev/Platform/LetterCase.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace VozudOzev::LetterCase {

namespace {

bool oneOf(const std::string& s, std::string_view letters)
{
    return s.size() == 1 && letters.find(s[0]) != std::string_view::npos;
}

}  // namespace

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols)
{
    // Marks read before the word (a cell's edge as "|", a quote) are passed over.
    size_t first = 0;
    size_t at = 0;
    while (first < symbols.size() && oneOf(symbols[first].text, "|([\"'")) {
        at += symbols[first].text.size();
        ++first;
    }
    if (symbols.size() < first + 3 || !oneOf(symbols[first].text, "cosuvwxz") || at >= word.text.size() ||
        word.text[at] != symbols[first].text[0] || !DongSign::boxOfItsOwn(symbols, first))
        return;
    // Small letters with neither ascender, descender nor dot: their height is the x-height.
    std::vector<double> heights;
    std::vector<double> baselines;
    for (size_t i = first + 1; i < symbols.size(); ++i)
        if (oneOf(symbols[i].text, "acemnorsuvwxz") && DongSign::boxOfItsOwn(symbols, i)) {
            heights.push_back(symbols[i].box.h);
            baselines.push_back(symbols[i].box.maxY());
        }
    if (heights.size() < 2)
        return;
    const double xHeight = upperMedian(heights);
    const BBox& box = symbols[first].box;
    // A capital stands a third or more over the x-height, less once edges blur; a small
    // letter's own box, a pixel or two.
    const bool capitalTall = box.h >= 1.2 * xHeight && box.h <= 2.0 * xHeight;
    const bool onBaseline = std::abs(box.maxY() - upperMedian(baselines)) <= 0.2 * xHeight;
    if (capitalTall && onBaseline)
        word.text[at] = static_cast<char>(word.text[at] - 'a' + 'A');
}

PageHeights pageHeights(const std::vector<std::vector<DongSign::Symbol>>& words, const LoneShape& shape)
{
    std::vector<double> small;
    std::vector<double> capitals;
    for (const auto& symbols : words) {
        // A lone letter is what is to be told: it does not measure the page.
        if (symbols.size() < 2)
            continue;
        for (size_t i = 0; i < symbols.size(); ++i) {
            if (!DongSign::boxOfItsOwn(symbols, i))
                continue;
            if (oneOf(symbols[i].text, "acemnorsuvwxz"))
                small.push_back(symbols[i].box.h);
            else if (oneOf(symbols[i].text, "ABCDEFGHIKLMNOPRSTUVWXYZ"))
                capitals.push_back(symbols[i].box.h);
        }
    }
    PageHeights heights;
    if (static_cast<int>(small.size()) >= shape.minLetters)
        heights.xHeight = upperMedian(small);
    if (static_cast<int>(capitals.size()) >= shape.minLetters)
        heights.capital = upperMedian(capitals);
    return heights;
}

void restoreLone(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const PageHeights& heights,
                 const LoneShape& shape)
{
    if (symbols.size() != 1 || word.text.size() != 1 || !oneOf(symbols[0].text, "cosuvwxz") ||
        word.text != symbols[0].text || heights.xHeight <= 0 || heights.capital <= 0)
        return;
    const double h = symbols[0].box.h;
    const bool overX = h >= shape.minOverX * heights.xHeight && h <= shape.maxOverX * heights.xHeight;
    const bool capitalHigh = std::abs(h - heights.capital) <= shape.capitalSlack * heights.capital;
    if (overX && capitalHigh)
        word.text[0] = static_cast<char>(word.text[0] - 'a' + 'A');
}

namespace {

// Letters whose case their shape tells, standing on the baseline in most faces.
constexpr std::string_view smallMeasures = "aemnr";
constexpr std::string_view capitalMeasures = "ABDEFGHKLMNPRTY";
constexpr std::string_view sizedOnly = "cosuvwxz";

char flipped(char c)
{
    return static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c - 'A' + 'a');
}

// The height most of the letters share (0 when too few, or when they are of faces of other
// sizes: a header's letters on a cell's line).
double agreedHeight(const std::vector<double>& heights, const LineShape& shape)
{
    if (static_cast<int>(heights.size()) < shape.minLetters)
        return 0;
    const double middle = upperMedian(heights);
    const auto near = std::count_if(heights.begin(), heights.end(),
                                    [&](double h) { return std::abs(h - middle) <= shape.sameHeight * middle; });
    return static_cast<double>(near) >= shape.minAgreeing * static_cast<double>(heights.size()) ? middle : 0;
}

// Whether the i-th character's ink stands clear of its neighbours' (kerned letters may
// overlap a little).
bool apart(const std::vector<DongSign::Symbol>& symbols, size_t i, const LineShape& shape)
{
    const double slack = shape.overlap * symbols[i].box.h;
    return (i == 0 || symbols[i - 1].box.h <= 0 || symbols[i].box.x >= symbols[i - 1].box.maxX() - slack) &&
           (i + 1 == symbols.size() || symbols[i + 1].box.h <= 0 || symbols[i].box.maxX() <= symbols[i + 1].box.x + slack);
}

// The case the height h shows against the line's: 'A' a capital, 'a' a small letter, 0 unclear.
char caseOf(double h, const LineHeights& line, const LineShape& shape)
{
    const double x = line.xHeight;
    const double c = line.capital;
    if (x > 0 && c > 0) {
        if (c < shape.minCapitalOverX * x)
            return 0;
        const double at = (h - x) / (c - x);
        if (at >= shape.capitalAt && h <= shape.capitalTo * c)
            return 'A';
        return at <= shape.smallAt ? 'a' : 0;
    }
    if (c > 0)
        return h >= shape.capitalFrom * c && h <= shape.capitalTo * c ? 'A' : 0;
    if (x > 0) {
        if (h >= shape.overXFrom * x && h <= shape.overXTo * x)
            return 'A';
        return h <= shape.smallOverX * x ? 'a' : 0;
    }
    return 0;
}

}  // namespace

namespace {

// The page grey round a box: its commonest grey (a tinted cell's, not the page's).
int pageGreyIn(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& box)
{
    const int x0 = std::clamp(static_cast<int>(std::floor(box.x)), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.y)), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())), 0, height);
    std::vector<std::uint8_t> greys;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            greys.push_back(grey[static_cast<size_t>(y) * width + x]);
    return InkMask::commonestGrey(greys);
}

}  // namespace

std::vector<DongSign::Symbol> inked(const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
                                    int width, int height, const InkLook& look)
{
    std::vector<DongSign::Symbol> out = symbols;
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height)
        return out;
    for (DongSign::Symbol& s : out) {
        const BBox region{s.box.x, s.box.y - look.reach * s.box.h, s.box.w, s.box.h * (1 + 2 * look.reach)};
        s.box.h = 0;
        const InkMask mask = InkMask::of(grey, width, height, region, pageGreyIn(grey, width, height, region), look.inkShare);
        int x0 = mask.width;
        int x1 = -1;
        int y0 = mask.height;
        int y1 = -1;
        bool runsOn = false;
        bool joined = false;
        int strokes = 0;
        for (const InkMask::Component& c : mask.components()) {
            const double middle = mask.x0 + 0.5 * (c.x0 + c.x1 + 1);
            if (middle < s.box.x || middle > s.box.maxX())
                continue;
            // Ink spreading well past the box is the letter touching its neighbour: unmeasured.
            const double side = look.side * s.box.h;
            joined = joined || mask.x0 + c.x0 < s.box.x - side || mask.x0 + c.x1 + 1 > s.box.maxX() + side;
            runsOn = runsOn || c.y0 == 0 || c.y1 == mask.height - 1;
            ++strokes;
            x0 = std::min(x0, c.x0);
            x1 = std::max(x1, c.x1);
            y0 = std::min(y0, c.y0);
            y1 = std::max(y1, c.y1);
        }
        // The letters measured are one stroke each: more ink is a neighbour's the box took in.
        if (strokes == 1 && !runsOn && !joined)
            s.box = BBox{static_cast<double>(mask.x0 + x0), static_cast<double>(mask.y0 + y0),
                         static_cast<double>(x1 - x0 + 1), static_cast<double>(y1 - y0 + 1)};
    }
    return out;
}

LineHeights lineHeights(const std::vector<const std::vector<DongSign::Symbol>*>& words, const LineShape& shape)
{
    std::vector<double> small;
    std::vector<double> capitals;
    std::vector<double> feet;
    for (const std::vector<DongSign::Symbol>* symbols : words)
        for (size_t i = 0; i < symbols->size(); ++i) {
            const DongSign::Symbol& s = (*symbols)[i];
            if (s.text.size() != 1 || s.box.h <= 0 || s.box.w < shape.minWidth * s.box.h || !apart(*symbols, i, shape))
                continue;
            const bool isSmall = smallMeasures.find(s.text[0]) != std::string_view::npos;
            const bool isCapital = capitalMeasures.find(s.text[0]) != std::string_view::npos;
            if (isSmall)
                small.push_back(s.box.h);
            if (isCapital)
                capitals.push_back(s.box.h);
            if (isSmall || isCapital)
                feet.push_back(s.box.maxY());
        }
    LineHeights line;
    line.xHeight = agreedHeight(small, shape);
    line.capital = agreedHeight(capitals, shape);
    if (line.xHeight > 0 || line.capital > 0)
        line.baseline = upperMedian(feet);
    return line;
}

namespace {

bool sized(const std::string& read)
{
    return read.size() == 1 &&
           sizedOnly.find(static_cast<char>(std::tolower(static_cast<unsigned char>(read[0])))) != std::string_view::npos;
}

// The case the ink of the i-th character shows, measured by `by`: 'A', 'a', or 0 where its
// ink or its place does not let it be measured.
char measuredCase(const std::vector<DongSign::Symbol>& symbols, size_t i, const LineHeights& by,
                  const LineShape& shape)
{
    const DongSign::Symbol& s = symbols[i];
    if (s.box.h <= 0 || s.box.w < shape.minWidth * s.box.h || !apart(symbols, i, shape))
        return 0;
    // Away from letters a round letter may be a zero ("V:o,"): its height tells nothing.
    const auto letter = [&](size_t k) {
        return k < symbols.size() && symbols[k].text.size() == 1 &&
               std::isalpha(static_cast<unsigned char>(symbols[k].text[0]));
    };
    if ((s.text == "o" || s.text == "O") && !(i > 0 && letter(i - 1)) && !letter(i + 1))
        return 0;
    // Reaching below the baseline, the ink is more than the letter.
    if (std::abs(s.box.maxY() - by.baseline) > shape.baselineSlack * std::max(by.xHeight, by.capital))
        return 0;
    return caseOf(s.box.h, by, shape);
}

}  // namespace

bool checkedByLine(const std::vector<DongSign::Symbol>& symbols)
{
    // Only a letter with no other letter in its word ("V:703,", a lone "X"), measured by its
    // line: among letters the recogniser's boxes may sit one glyph off, each on its
    // neighbour's ink, and the word's own heights mislead.
    const auto letters = std::count_if(symbols.begin(), symbols.end(), [](const DongSign::Symbol& s) {
        return s.text.size() == 1 && std::isalpha(static_cast<unsigned char>(s.text[0]));
    });
    return letters == 1 &&
           std::any_of(symbols.begin(), symbols.end(), [](const DongSign::Symbol& s) { return sized(s.text); });
}

void restoreByLine(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const LineHeights& line,
                   const LineShape& shape)
{
    // Each character's place in the text; nothing is done when they do not spell it.
    const auto places = DongSign::placesIn(word.text, symbols);
    if (!places)
        return;
    const std::vector<size_t>& at = *places;
    if (!checkedByLine(symbols))
        return;
    if (line.xHeight <= 0 && line.capital <= 0)
        return;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (!sized(symbols[i].text))
            continue;
        const char want = measuredCase(symbols, i, line, shape);
        const bool capital = symbols[i].text[0] < 'a';
        if ((want == 'A' && !capital) || (want == 'a' && capital))
            word.text[at[i]] = flipped(symbols[i].text[0]);
    }
}

}  // namespace VozudOzev::LetterCase
