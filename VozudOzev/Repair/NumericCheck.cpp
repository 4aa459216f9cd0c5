#include "VozudOzev/Repair/NumericCheck.hpp"

#include "VozudOzev/Model/AssembledCell.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Repair/DashDetector.hpp"
#include "VozudOzev/Repair/DecimalSeparatorCheck.hpp"
#include "VozudOzev/Repair/NumberPattern.hpp"
#include "VozudOzev/Repair/NumberRules.hpp"
#include "VozudOzev/Repair/SeparatorInk.hpp"
#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/OCR/ReadAhead.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace VozudOzev::NumericCheck {

namespace {

using NumberRules::collapsed;
using NumberRules::digitsOf;

// The trust analysis's default threshold: below it a cell is flagged.
constexpr double lowConfidence = 0.8;

// The recogniser's own enlargement of a number crop, which the crop's reader enlarged
// already: the recogniser sizes a page by its median glyph, and the cut edges of the rows
// above and below take that for the glyphs, enlarging a crop nine times or so (a reading
// several times as slow).
constexpr double cropRecogniserUpscale = 2.0;

// The languages of the digit-only readings: none, so the recogniser's default data alone.
// With a page's several languages each digit run is tried in each in turn, which tripled the
// cost of these readings; digits need no language's letters, and read as well or better.
const std::vector<std::string> digitLanguages{};

// A run of digits alone (a sign or marks around it allowed), as one number with a blank
// lost in reading shows: the ink can tell the blank then.
bool plainDigits(const std::string& text)
{
    const size_t first = text.find_first_of("0123456789");
    const size_t last = text.find_last_of("0123456789");
    return first != std::string::npos && text.find_first_not_of("0123456789", first) > last;
}

bool isDash(const std::string& t)
{
    return t == "-" || t == "\u2013" || t == "\u2014";
}

size_t separators(const std::string& marks)
{
    return marks.size() - (!marks.empty() && marks.front() == '-' ? 1 : 0);
}

bool isBody(const AssembledCell& c)
{
    return !c.header && c.colSpan == 1 && c.rowSpan == 1 && !c.text.empty();
}

double medianHeight(const std::vector<AssembledCell>& cells)
{
    std::vector<double> h;
    for (const AssembledCell& c : cells)
        if (c.box && isBody(c) && !isDash(c.text))
            h.push_back(c.box->h);
    return upperMedian(std::move(h));
}

// Indices of each column's body cells holding a number.
std::map<int, std::vector<size_t>> numberColumns(const std::vector<AssembledCell>& cells)
{
    std::map<int, std::vector<size_t>> out;
    for (size_t i = 0; i < cells.size(); ++i)
        if (isBody(cells[i]) && NumberPattern::shapeOf(cells[i].text))
            out[cells[i].col].push_back(i);
    return out;
}

std::vector<std::string> textsOf(const std::vector<AssembledCell>& cells, const std::vector<size_t>& index)
{
    std::vector<std::string> texts;
    for (size_t i : index)
        texts.push_back(cells[i].text);
    return texts;
}

// The positions in `index` (a column's number cells) of the numbers breaking the column's
// shape, measured over every body cell of the column: a value written with its error
// ("78.4 ± 1.3") is no number to check but shows how the column writes its values.
std::vector<size_t> columnOutliers(const std::vector<AssembledCell>& cells, const std::vector<size_t>& index)
{
    if (index.empty())
        return {};
    std::vector<size_t> all;
    for (size_t i = 0; i < cells.size(); ++i)
        if (isBody(cells[i]) && cells[i].col == cells[index.front()].col)
            all.push_back(i);
    std::vector<size_t> out;
    for (size_t k : NumberPattern::outliers(textsOf(cells, all)))
        if (const auto at = std::find(index.begin(), index.end(), all[k]); at != index.end())
            out.push_back(static_cast<size_t>(at - index.begin()));
    return out;
}

// Whether the text reads as a negative amount: a minus (or a dash read for one) or an
// opening bracket before its first digit.
bool negative(const std::string& text)
{
    for (char32_t c : Unicode::decode(text)) {
        if (c == U'-' || c == U'\u2212' || c == U'\u2013' || c == U'(')
            return true;
        if (c >= U'0' && c <= U'9')
            return false;
    }
    return false;
}

// A new reading settles a doubt when it is a number with the same digits (or the same
// less one in front: a currency sign taken for a digit), keeps the sign the first reading
// showed (a crop often loses a thin minus, and a lost sign turns the value round), its
// separators agree with the ink where the ink tells, and its shape fits the column.
// What a doubt knows of the ink: its marks, and whether it shows a blank between digits.
struct Doubt {
    std::optional<std::string> ink;
    bool blankInInk = false;
    std::optional<bool> blankBeforeSign;  // what the ink shows before a closing percent sign
};

// A number closed by a percent sign, and whether a blank stands before it; nothing for
// other texts.
std::optional<bool> percentApart(const std::string& text)
{
    if (text.size() < 2 || text.back() != '%')
        return std::nullopt;
    const bool apart = text[text.size() - 2] == ' ';
    const size_t digit = text.size() - (apart ? 3 : 2);
    if (digit >= text.size() || !Unicode::isAsciiDigit(static_cast<unsigned char>(text[digit])))
        return std::nullopt;
    return apart;
}

// Whether a blank or a separator parts two digits of the text.
bool partsDigits(const std::string& text)
{
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if ((text[i] == ' ' || text[i] == '.' || text[i] == ',') && Unicode::isAsciiDigit(text[i - 1]) &&
            Unicode::isAsciiDigit(text[i + 1]))
            return true;
    return false;
}

bool settles(const std::string& candidate, const std::string& original, const Doubt& doubt,
             std::vector<std::string> column, size_t at)
{
    const std::optional<std::string>& ink = doubt.ink;
    if (!NumberPattern::shapeOf(candidate) || (negative(original) && !negative(candidate)))
        return false;
    if (NumberPattern::blankOutOfPlace(candidate) || (doubt.blankInInk && !partsDigits(candidate)))
        return false;
    if (doubt.blankBeforeSign && percentApart(candidate) != doubt.blankBeforeSign)
        return false;
    const std::string was = digitsOf(original);
    const std::string now = digitsOf(candidate);
    // A first group parted by a blank that groups nothing is no sign read as a digit: it
    // may be a mark of its own ("≥ 2.10" read "2 2.10"), never to be dropped.
    if (now != was && (NumberPattern::blankOutOfPlace(original) ||
                       !(was.size() == now.size() + 1 && was.compare(1, std::string::npos, now) == 0)))
        return false;
    if (ink && SeparatorInk::contradicts(NumberPattern::writtenMarks(candidate), *ink))
        return false;
    column[at] = candidate;
    const std::vector<size_t> odd = NumberPattern::outliers(column);
    return std::find(odd.begin(), odd.end(), at) == odd.end();
}


std::vector<AssembledCell> assembled(const Table& table)
{
    std::vector<AssembledCell> cells;
    cells.reserve(table.cells.size());
    for (const Cell& c : table.cells)
        cells.push_back({c.row, c.col, std::max(c.rowSpan, 1), std::max(c.colSpan, 1), c.header.value_or(false),
                         c.text, c.confidence, c.bbox, c.bbox});
    return cells;
}

// The assembler's own passes: split groups, malformed numbers, point decimals.
void runAssemblerPasses(std::vector<AssembledCell>& cells, const CropReading::Reader& reread, Counts& counts)
{
    for (AssembledCell& c : cells) {
        const std::string joined = NumberRules::joinSplitGroups(c.text);
        if (joined != c.text) {
            c.text = joined;
            ++counts.joined;
        }
    }
    const NumberRules::RereadCounts malformed = NumberRules::rereadMalformed(cells, reread);
    counts.malformed = malformed.fixed + malformed.flagged;
    counts.decimals = DecimalSeparatorCheck::apply(cells, {}, reread).total();
}

// The font size, from the digits' height in the table's numbers (digits stand about 0.72
// em tall in the common faces): cell boxes alone mix line and word heights.
std::optional<double> emOfDigits(const std::vector<AssembledCell>& cells, const Image& image)
{
    constexpr size_t enough = 15;
    std::vector<double> heights;
    for (const AssembledCell& c : cells)
        if (heights.size() < enough && c.box && isBody(c) && NumberPattern::shapeOf(c.text))
            if (const std::optional<double> h = SeparatorInk::digitHeight(image, *c.box))
                heights.push_back(*h);
    if (heights.empty())
        return std::nullopt;
    return upperMedian(std::move(heights)) / 0.72;
}

// A lone dash is measured: an em dash (an empty value) read as a hyphen is not a minus.
// A dash whose measure disagrees with its reading, or that is not surely an em dash,
// stays flagged.
void measureDashes(std::vector<AssembledCell>& cells, const Image& image, Counts& counts)
{
    if (std::none_of(cells.begin(), cells.end(), [](const AssembledCell& c) { return isBody(c) && isDash(c.text); }))
        return;
    const double textHeight = medianHeight(cells);
    if (textHeight <= 0)
        return;
    const double em = emOfDigits(cells, image).value_or(textHeight);
    for (AssembledCell& c : cells) {
        if (!isBody(c) || !isDash(c.text) || !c.box)
            continue;
        const std::string read = c.text;
        const BBox b = *c.box;
        const BBox around{b.x - 0.4 * textHeight, b.y - 0.5 * textHeight, b.w + 0.8 * textHeight, b.h + textHeight};
        const std::optional<std::string> dash = DashDetector::detect(image, around, em, DashDetector::Specks::ignored);
        // Only a hyphen is replaced: en and em dash both mark an empty value, and in a
        // monospaced face both fill their character cell.
        if (dash && *dash != c.text && c.text == "-") {
            c.text = *dash;
            ++counts.dashes;
        }
        if (dash ? *dash != read : c.text != "\u2014")
            CropReading::cap(c);
    }
}

using Doubts = std::map<size_t, Doubt>;

// Separators the ink shows in two cells or more: where the column was read without them
// and the ink could not tell (a mark touching its digit), the reading is doubtful.
void flagColumnThatLostSeparators(std::vector<AssembledCell>& cells, const std::vector<size_t>& index,
                                  const Doubts& doubted, Counts& counts)
{
    std::vector<size_t> lost;
    for (size_t i : index)
        if (doubted.count(i) &&
            separators(*doubted.at(i).ink) > separators(NumberPattern::writtenMarks(cells[i].text)))
            lost.push_back(i);
    if (lost.size() < 2)
        return;
    size_t fewest = std::string::npos;
    for (size_t i : lost)
        fewest = std::min(fewest, separators(*doubted.at(i).ink));
    for (size_t i : index)
        if (!doubted.count(i) && separators(NumberPattern::writtenMarks(cells[i].text)) < fewest) {
            CropReading::cap(cells[i]);
            ++counts.column;
        }
}

// A column read mostly with low confidence (a currency sign taken for a digit in every
// row, say) leaves its few confident cells no better founded.
void flagColumnMostlyUnsure(std::vector<AssembledCell>& cells, const std::vector<size_t>& index, Counts& counts)
{
    const auto unsure = [](const AssembledCell& c) { return c.confidence.value_or(1) < lowConfidence; };
    const auto nUnsure = std::count_if(index.begin(), index.end(), [&](size_t i) { return unsure(cells[i]); });
    if (nUnsure < 3 || nUnsure * 5 < static_cast<long>(index.size()) * 3)
        return;
    for (size_t i : index)
        if (!unsure(cells[i])) {
            CropReading::cap(cells[i]);
            ++counts.column;
        }
}

// Doubts: separators against the ink, shapes against the column.
Doubts findDoubts(std::vector<AssembledCell>& cells, const Image& image, Counts& counts)
{
    Doubts doubted;
    for (const auto& [col, index] : numberColumns(cells)) {
        for (size_t i : index) {
            const AssembledCell& c = cells[i];
            if (!c.box)
                continue;
            const std::optional<std::string> ink = SeparatorInk::marks(image, *c.box);
            if (ink && SeparatorInk::contradicts(NumberPattern::writtenMarks(c.text), *ink)) {
                doubted[i] = Doubt{ink};
                ++counts.ink;
            }
        }
        for (size_t i : index) {
            const AssembledCell& c = cells[i];
            if (doubted.count(i) || !c.box)
                continue;
            const bool lost = plainDigits(c.text) && SeparatorInk::blanks(image, *c.box, digitsOf(c.text)).value_or(0) > 0;
            if (lost || NumberPattern::blankOutOfPlace(c.text)) {
                doubted[i] = Doubt{SeparatorInk::marks(image, *c.box), lost};
                ++counts.blanks;
                continue;
            }
            // A blank read before a percent sign the ink draws close ("28%" read "28 %"); one
            // lost is not doubted, for some faces set the sign well apart.
            if (percentApart(c.text).value_or(false)) {
                const std::optional<bool> drawn = SeparatorInk::blankBeforeSign(image, *c.box, digitsOf(c.text).size());
                if (drawn && !*drawn) {
                    doubted[i] = Doubt{SeparatorInk::marks(image, *c.box), false, drawn};
                    ++counts.blanks;
                }
            }
        }
        flagColumnThatLostSeparators(cells, index, doubted, counts);
        flagColumnMostlyUnsure(cells, index, counts);
        std::vector<size_t> odd = columnOutliers(cells, index);
        if (NumberPattern::yenReadAsFour(textsOf(cells, index)))
            for (size_t k = 0; k < index.size(); ++k)
                odd.push_back(k);
        for (size_t k : odd) {
            const size_t i = index[k];
            if (!doubted.count(i)) {
                doubted[i] = Doubt{cells[i].box ? SeparatorInk::marks(image, *cells[i].box) : std::nullopt};
                ++counts.pattern;
            }
        }
    }
    return doubted;
}

// Numbers read again can make a column's shape clear that was not before ("9711" read
// "97.11" beside "425"): its outliers are doubted then too.
Doubts laterOutliers(const std::vector<AssembledCell>& cells, const Image& image, const Doubts& earlier, Counts& counts)
{
    Doubts doubted;
    for (const auto& [col, index] : numberColumns(cells))
        for (size_t k : columnOutliers(cells, index)) {
            const size_t i = index[k];
            if (!earlier.count(i)) {
                doubted[i] = Doubt{cells[i].box ? SeparatorInk::marks(image, *cells[i].box) : std::nullopt};
                ++counts.pattern;
            }
        }
    return doubted;
}

// The blank the old text shows before a closing sign ("50,1 %", "7,00 €"), which a crop's
// reading tends to lose: the page draws it, so the new text keeps it.
std::string withSignBlank(const std::string& candidate, const std::string& old)
{
    const size_t blank = old.rfind(' ');
    if (blank == std::string::npos || blank + 1 >= old.size())
        return candidate;
    const std::string sign = old.substr(blank + 1);
    const std::u32string cps = Unicode::decode(sign);
    if (std::any_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isAlphanumeric(c); }) ||
        candidate.size() <= sign.size() || candidate.compare(candidate.size() - sign.size(), sign.size(), sign) != 0 ||
        candidate[candidate.size() - sign.size() - 1] == ' ')
        return candidate;
    return candidate.substr(0, candidate.size() - sign.size()) + " " + sign;
}

// Every doubted cell is flagged and read once more; the new reading replaces the text
// only when it settles the doubt.
void rereadDoubts(std::vector<AssembledCell>& cells, const Doubts& doubted,
                  const std::vector<CropReading::Reader>& readers, Counts& counts)
{
    const std::map<int, std::vector<size_t>> columns = numberColumns(cells);
    for (const auto& [i, doubt] : doubted) {
        AssembledCell& c = cells[i];
        CropReading::cap(c);
        if (!c.box)
            continue;
        const std::vector<size_t>& index = columns.at(c.col);
        const size_t at = static_cast<size_t>(std::find(index.begin(), index.end(), i) - index.begin());
        for (const CropReading::Reader& reread : readers) {
            const std::optional<std::string> read = reread(*c.box);
            if (!read)
                continue;
            // Where the ink told the blank before the sign, the reading is not to restore it.
            const std::string joined = NumberRules::joinSplitGroups(collapsed(*read));
            const std::string candidate = doubt.blankBeforeSign ? joined : withSignBlank(joined, c.text);
            if (candidate == c.text)
                continue;
            if (settles(candidate, c.text, doubt, textsOf(cells, index), at)) {
                c.text = candidate;
                ++counts.fixed;
                break;
            }
        }
    }
}

// Letters a digit is read as when it stands alone: "1" as "l", "I" or "|", "0" as "O".
bool digitLookalikes(const std::string& text)
{
    constexpr size_t longest = 6;
    return !text.empty() && text.size() <= longest && text.find_first_not_of("lI|Oo0123456789") == std::string::npos &&
           text.find_first_of("lI|Oo") != std::string::npos;
}

// In a column of numbers, a cell read as letters shaped like digits ("11" read "ll" or "II")
// is flagged and read again with digits only: a reading of as many digits replaces it.
void rereadDigitLookalikes(std::vector<AssembledCell>& cells, const std::vector<CropReading::Reader>& readers,
                           Counts& counts)
{
    std::map<int, int> filled;
    for (const AssembledCell& c : cells)
        if (isBody(c))
            ++filled[c.col];
    for (const auto& [col, index] : numberColumns(cells)) {
        // Most of the column's cells are numbers, so a letter alone among them is doubtful.
        if (index.size() < 3 || index.size() * 2 < static_cast<size_t>(filled[col]))
            continue;
        for (AssembledCell& c : cells) {
            if (c.col != col || !isBody(c) || !digitLookalikes(c.text))
                continue;
            CropReading::cap(c);
            ++counts.letters;
            if (!c.box)
                continue;
            for (const CropReading::Reader& reread : readers) {
                const std::optional<std::string> read = reread(*c.box);
                const std::string candidate = read ? collapsed(*read) : std::string();
                if (!candidate.empty() && candidate.size() == c.text.size() &&
                    candidate.find_first_not_of("0123456789") == std::string::npos) {
                    c.text = candidate;
                    ++counts.fixed;
                    break;
                }
            }
        }
    }
}

}  // namespace

Counts apply(Table& table, const Image& image, const CropReading::Reader& reread,
             const std::vector<CropReading::Reader>& numberReaders)
{
    std::vector<AssembledCell> cells = assembled(table);
    Counts counts;
    runAssemblerPasses(cells, reread, counts);
    rereadDigitLookalikes(cells, numberReaders, counts);
    measureDashes(cells, image, counts);
    const Doubts doubted = findDoubts(cells, image, counts);
    rereadDoubts(cells, doubted, numberReaders, counts);
    if (counts.fixed > 0)
        rereadDoubts(cells, laterOutliers(cells, image, doubted, counts), numberReaders, counts);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].text != table.cells[i].text)
            CropReading::cap(cells[i]);
        table.cells[i].text = cells[i].text;
        table.cells[i].confidence = cells[i].confidence;
    }
    return counts;
}

Counts apply(Table& table, const Image& image, const CropReading::Reader& reread)
{
    return apply(table, image, reread, {reread});
}

Counts apply(Table& table, const Image& image, const TextOCR& ocr)
{
    // The crops are read ahead side by side (ReadAhead). In a try, a cell whose first reading
    // is not in yet asks for no other: the others are wanted only when that one fails.
    const Table input = table;
    Counts counts;
    ReadAhead::run(ocr, [&](const ReadAhead::Run& run) {
        TextOCR cropOcr = run.ocr;
        cropOcr.maxUpscale = cropRecogniserUpscale;
        TextOCR digitOcr = cropOcr;
        digitOcr.languages = digitLanguages;
        std::set<std::tuple<double, double, double, double>> waiting;
        const auto reader = [&](double scale, std::string_view characters) -> CropReading::Reader {
            const TextOCR* readWith = characters.empty() ? &cropOcr : &digitOcr;
            return [&, readWith, scale, characters](const BBox& box) -> std::optional<std::string> {
                const auto key = std::make_tuple(box.x, box.y, box.w, box.h);
                if (run.trial && waiting.count(key))
                    return std::nullopt;
                const size_t missed = run.misses();
                std::optional<std::string> text = CropReading::read(*readWith, image, box, scale, characters);
                if (run.trial && run.misses() > missed)
                    waiting.insert(key);
                return text;
            };
        };
        const CropReading::Reader plain = reader(3.0, {});
        const std::vector<CropReading::Reader> numberReaders{plain, reader(4.0, CropReading::numberCharacters),
                                                             reader(3.0, CropReading::numberCharacters)};
        table = input;
        counts = apply(table, image, plain, numberReaders);
    });
    return counts;
}

std::vector<std::string> notes(const Counts& c)
{
    if (c == Counts{})
        return {};
    return {"numbers checked: " + std::to_string(c.joined) + " split groups joined, " + std::to_string(c.malformed) +
            " malformed and " + std::to_string(c.decimals) + " point decimals re-read, " + std::to_string(c.dashes) +
            " dashes measured, " + std::to_string(c.ink) + " separators unlike their ink and " +
            std::to_string(c.pattern) + " shapes unlike their column and " + std::to_string(c.blanks) +
            " blanks between digits out of place or unread flagged, " + std::to_string(c.fixed) +
            " of those read again, " + std::to_string(c.column) + " more in columns that lost separators, " +
            std::to_string(c.letters) + " letters shaped like digits in number columns flagged"};
}

}  // namespace VozudOzev::NumericCheck
