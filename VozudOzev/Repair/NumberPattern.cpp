#include "VozudOzev/Repair/NumberPattern.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace VozudOzev::NumberPattern {

namespace {

constexpr std::array<std::string_view, 9> currencies{"$", "\u20AC", "\u00A3", "\u00A5", "\u20AB", "\u0111",
                                                      "EUR", "USD", "VND"};
// Symbols nobody writes before an amount that a currency sign is misread as.
constexpr std::array<std::string_view, 5> strays{"#", "*", "\u00AB", "\u00BB", "\u00A2"};
constexpr std::array<std::string_view, 4> signs{"-", "\u2212", "+", "\u2013"};

bool takeFront(std::string_view& s, std::string_view what)
{
    if (s.substr(0, what.size()) != what)
        return false;
    s.remove_prefix(what.size());
    return true;
}

bool takeBack(std::string_view& s, std::string_view what)
{
    if (s.size() < what.size() || s.substr(s.size() - what.size()) != what)
        return false;
    s.remove_suffix(what.size());
    return true;
}

// Blanks out, except one ' ' where a blank parts two digits (a group separator there).
std::string compacted(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (char32_t cp : Unicode::decode(std::string(text))) {
        if (Unicode::isWhitespace(cp)) {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && Unicode::isAsciiDigit(out.back()) && Unicode::isAsciiDigit(cp))
            out += ' ';
        blank = false;
        Unicode::append(out, cp);
    }
    return out;
}

// The most common value and its count.
template <typename T>
std::pair<T, int> majority(const std::vector<T>& values)
{
    std::map<T, int> counts;
    for (const T& v : values)
        ++counts[v];
    std::pair<T, int> best{};
    for (const auto& [v, n] : counts)
        if (n > best.second)
            best = {v, n};
    return best;
}

bool clear(int agreeing, size_t of)
{
    return agreeing >= 3 && agreeing * 5 >= static_cast<int>(of) * 3;
}


// Marks before the digits: a sign, a bracket, a currency, in any order.
void takePrefix(std::string_view& s, Shape& shape)
{
    for (bool took = true; took && !s.empty() && !Unicode::isAsciiDigit(s.front());) {
        took = false;
        for (std::string_view sign : signs)
            took = took || takeFront(s, sign);
        if (takeFront(s, "(")) {
            shape.prefix += "(";
            took = true;
        }
        for (std::string_view c : currencies)
            if (takeFront(s, c)) {
                shape.prefix += c;
                took = true;
            }
        if (s.size() >= 2 && s[0] == 'Y' && Unicode::isAsciiDigit(s[1])) {
            s.remove_prefix(1);
            shape.prefix += 'Y';
            took = true;
        }
        for (std::string_view stray : strays)
            if (s.size() > stray.size() && Unicode::isAsciiDigit(s[stray.size()]) && takeFront(s, stray)) {
                shape.prefix += '?';
                took = true;
            }
    }
}

// Marks after the digits: a bracket, a percent sign, a currency.
void takeSuffix(std::string_view& s, Shape& shape)
{
    for (bool took = true; took && !s.empty() && !Unicode::isAsciiDigit(s.back());) {
        took = false;
        std::string mark;
        if (takeBack(s, ")"))
            mark = ")";
        else if (takeBack(s, "%"))
            mark = "%";
        else
            for (std::string_view c : currencies)
                if (takeBack(s, c)) {
                    mark = c;
                    break;
                }
        if (!mark.empty()) {
            shape.suffix.insert(0, mark);
            took = true;
        }
    }
}

struct Groups {
    std::vector<int> digits;  // digits in each group, left to right
    std::string separators;   // the one between each two groups
};

// The digit groups of a bare number; nothing for a date, a time, a code.
std::optional<Groups> groupsOf(std::string_view s)
{
    if (s.empty() || !Unicode::isAsciiDigit(s.front()) || !Unicode::isAsciiDigit(s.back()))
        return std::nullopt;
    Groups g{{0}, {}};
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (Unicode::isAsciiDigit(c)) {
            ++g.digits.back();
        } else if ((c == '.' || c == ',' || c == ' ') && Unicode::isAsciiDigit(s[i - 1]) && Unicode::isAsciiDigit(s[i + 1])) {
            g.separators += c;
            g.digits.push_back(0);
        } else {
            return std::nullopt;
        }
    }
    // 12.05.2024 and 4.1.2 are dates and outline numbers, not amounts.
    const std::string& seps = g.separators;
    if (g.digits.size() == 3 && seps[0] == seps[1] && seps[0] != ' ' && g.digits[0] <= 2 && g.digits[1] <= 2)
        return std::nullopt;
    return g;
}

// Which separator is the decimal one; false when a blank would be.
bool placeSeparators(const Groups& g, bool groupFirst, bool leadingZero, Shape& shape)
{
    int digits = 0;
    for (int n : g.digits)
        digits += n;
    shape.integerDigits = digits;
    const std::string& seps = g.separators;
    if (seps.empty())
        return true;
    const char last = seps.back();
    const bool mixed = seps.find_first_not_of(last) != std::string::npos;
    bool lastIsDecimal;
    if (mixed)
        lastIsDecimal = true;
    else if (seps.size() >= 2 || last == ' ')
        lastIsDecimal = false;
    else
        lastIsDecimal = !(groupFirst && g.digits.back() == 3 && !(g.digits[0] == 1 && leadingZero));
    if (!lastIsDecimal) {
        shape.group = seps.front();
        return true;
    }
    if (last == ' ')
        return false;
    shape.decimal = last;
    shape.decimals = g.digits.back();
    if (seps.size() >= 2)
        shape.group = seps.front();
    shape.integerDigits -= shape.decimals;
    return true;
}

}  // namespace

std::optional<Shape> shapeOf(std::string_view text, bool groupFirst)
{
    const std::string compact = compacted(text);
    std::string_view s = compact;
    Shape shape;
    takePrefix(s, shape);
    takeSuffix(s, shape);
    const std::optional<Groups> groups = groupsOf(s);
    if (!groups || !placeSeparators(*groups, groupFirst, s[0] == '0', shape))
        return std::nullopt;
    return shape;
}

std::string writtenMarks(std::string_view text)
{
    std::string out;
    const size_t first = text.find_first_of("0123456789");
    if (first != std::string_view::npos) {
        const std::string_view before = text.substr(0, first);
        for (std::string_view sign : {std::string_view("-"), std::string_view("\u2212"), std::string_view("\u2013")})
            if (before.find(sign) != std::string_view::npos) {
                out += '-';
                break;
            }
    }
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if ((text[i] == '.' || text[i] == ',') && Unicode::isAsciiDigit(text[i - 1]) && Unicode::isAsciiDigit(text[i + 1]))
            out += text[i];
    return out;
}

namespace {

// Whether a blank stands between the last digit and the marks after it ("11,4 %").
bool blankBeforeSuffix(std::string_view text)
{
    const size_t last = text.find_last_of("0123456789");
    if (last == std::string_view::npos || last + 1 >= text.size())
        return false;
    const std::u32string after = Unicode::decode(text.substr(last + 1));
    return !after.empty() && (Unicode::isWhitespace(after[0]) || after[0] == U'\u00A0' || after[0] == U'\u202F');
}

// Separators written between digits.
size_t separatorCount(std::string_view text)
{
    const std::string marks = writtenMarks(text);
    return marks.size() - (!marks.empty() && marks.front() == '-' ? 1 : 0);
}

// A column's texts (a value with its error, "78.4 ± 1.3", written as its value), which of
// them are numbers and their shapes.
struct ColumnShapes {
    std::vector<std::string> texts;
    std::vector<size_t> index;
    std::vector<Shape> shapes;
};

ColumnShapes columnShapes(const std::vector<std::string>& given)
{
    ColumnShapes c{given, {}, {}};
    for (std::string& t : c.texts)
        if (const size_t pm = t.find(" \u00B1 "); pm != std::string::npos)
            t.resize(pm);
    for (size_t i = 0; i < c.texts.size(); ++i)
        if (std::optional<Shape> s = shapeOf(c.texts[i])) {
            c.index.push_back(i);
            c.shapes.push_back(std::move(*s));
        }
    // "2.963" reads as grouping alone, but beside "2,224.755" the column says its point is
    // a decimal one: a lone mark before three digits takes the decimal the column shows.
    char columnDecimal = 0;
    for (const Shape& s : c.shapes)
        if (s.decimal && s.group && s.group != s.decimal)
            columnDecimal = columnDecimal == 0 || columnDecimal == s.decimal ? s.decimal : '?';
    if (columnDecimal != 0 && columnDecimal != '?')
        for (size_t k = 0; k < c.shapes.size(); ++k)
            if (c.shapes[k].group == columnDecimal && !c.shapes[k].decimal)
                if (std::optional<Shape> s = shapeOf(c.texts[c.index[k]], false); s && s->decimal == columnDecimal)
                    c.shapes[k] = std::move(*s);
    return c;
}

// A lone mark before three digits where the column groups with the other mark and never
// writes this one as a decimal.
void oddLoneMarks(const ColumnShapes& c, std::vector<bool>& odd)
{
    for (const char mark : {'.', ','}) {
        const char other = mark == '.' ? ',' : '.';
        bool groupsWithOther = false;
        bool decimalMark = false;
        for (size_t i = 0; i < c.shapes.size(); ++i) {
            groupsWithOther = groupsWithOther || (c.shapes[i].group == other && separatorCount(c.texts[c.index[i]]) >= 2);
            decimalMark = decimalMark || c.shapes[i].decimal == mark;
        }
        if (!groupsWithOther || decimalMark)
            continue;
        for (size_t i = 0; i < c.shapes.size(); ++i)
            if (c.shapes[i].group == mark && separatorCount(c.texts[c.index[i]]) == 1)
                odd[i] = true;
    }
}

}  // namespace

bool blankOutOfPlace(std::string_view text)
{
    const std::string compact = compacted(text);
    std::string_view s = compact;
    Shape shape;
    takePrefix(s, shape);
    takeSuffix(s, shape);
    const std::optional<Groups> g = groupsOf(s);
    if (!g || g->separators.find(' ') == std::string::npos)
        return false;
    const std::string& seps = g->separators;
    // A last mark other than a blank is the decimal one; every mark before it is a blank
    // between groups of three under a first group of one to three digits.
    const size_t integerGroups = seps.back() == ' ' ? g->digits.size() : g->digits.size() - 1;
    for (size_t i = 0; i + 1 < integerGroups; ++i)
        if (seps[i] != ' ')
            return true;
    if (g->digits[0] < 1 || g->digits[0] > 3)
        return true;
    for (size_t i = 1; i < integerGroups; ++i)
        if (g->digits[i] != 3)
            return true;
    return false;
}

std::vector<size_t> outliers(const std::vector<std::string>& given)
{
    const ColumnShapes column = columnShapes(given);
    const std::vector<std::string>& texts = column.texts;
    const std::vector<size_t>& index = column.index;
    const std::vector<Shape>& shapes = column.shapes;
    std::vector<bool> odd(shapes.size(), false);
    const auto currencyOf = [](const std::string& marks) {
        std::string out;
        for (char c : marks)
            if (c != '(' && c != ')' && c != '%')
                out += c;
        return out;
    };
    const auto check = [&](auto key, auto counted) {
        std::vector<decltype(key(shapes[0]))> keys;
        for (const Shape& s : shapes)
            if (counted(s))
                keys.push_back(key(s));
        const auto [common, n] = majority(keys);
        if (!clear(n, keys.size()))
            return;
        for (size_t i = 0; i < shapes.size(); ++i)
            if (counted(shapes[i]) && key(shapes[i]) != common)
                odd[i] = true;
    };
    if (shapes.empty())
        return {};
    const auto all = [](const Shape&) { return true; };
    check([](const Shape& s) { return std::pair<char, int>(s.decimal, s.decimals); }, all);
    for (const auto side : {&Shape::prefix, &Shape::suffix}) {
        std::vector<std::string> marks;
        bool lookAlike = false;
        for (const Shape& s : shapes)
            if (std::string c = currencyOf(s.*side); !c.empty() && c.find('?') == std::string::npos) {
                lookAlike = lookAlike || c == "Y";
                marks.push_back(c == "Y" ? "\u00A5" : c);
            }
        // A stray symbol before the digits where other numbers show a currency sign.
        for (size_t i = 0; i < shapes.size(); ++i)
            if (!marks.empty() && (shapes[i].*side).find('?') != std::string::npos)
                odd[i] = true;
        const auto [mark, n] = majority(marks);
        // A yen sign read as a letter shows the column is read badly: one is enough.
        const bool yen = lookAlike && mark == "\u00A5";
        if (!yen && (n < 2 || n * 4 < static_cast<int>(shapes.size())))
            continue;
        for (size_t i = 0; i < shapes.size(); ++i)
            if (currencyOf(shapes[i].*side) != mark)
                odd[i] = true;
    }
    // A lone mark before three digits may be grouping or decimal, so it is not counted.
    // Among numbers with a percent sign and among those without, apart (counts and their
    // shares alternate in some columns); one digit alone is no decimal that lost its mark.
    for (const bool percent : {false, true})
        check([](const Shape& s) { return s.decimal != 0; }, [&](const Shape& s) {
            if ((s.suffix.find('%') != std::string::npos) != percent)
                return false;
            if (s.decimal != 0)
                return true;
            return s.integerDigits >= 2 &&
                   (!s.group || separatorCount(texts[index[static_cast<size_t>(&s - shapes.data())]]) != 1);
        });
    oddLoneMarks(column, odd);
    check([](const Shape& s) { return s.suffix.find('%') != std::string::npos; }, all);
    check([](const Shape& s) { return s.group; }, [](const Shape& s) { return s.integerDigits >= 4; });
    // The blank before a percent sign or currency that the column writes.
    std::vector<bool> apart;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (!shapes[i].suffix.empty())
            apart.push_back(blankBeforeSuffix(texts[index[i]]));
    if (const auto [common, n] = majority(apart); clear(n, apart.size()))
        for (size_t i = 0; i < shapes.size(); ++i)
            if (!shapes[i].suffix.empty() && blankBeforeSuffix(texts[index[i]]) != common)
                odd[i] = true;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const bool opens = shapes[i].prefix.find('(') != std::string::npos;
        const bool closes = shapes[i].suffix.find(')') != std::string::npos;
        if (opens != closes)
            odd[i] = true;
    }
    std::vector<size_t> out;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (odd[i])
            out.push_back(index[i]);
    return out;
}

bool yenReadAsFour(const std::vector<std::string>& texts)
{
    int fours = 0;
    for (const std::string& t : texts) {
        const std::optional<Shape> shape = shapeOf(t);
        if (!shape)
            continue;
        const bool marked = shape->prefix.find_first_not_of('(') != std::string::npos ||
                            shape->suffix.find_first_not_of(')') != std::string::npos;
        if (marked || t[t.find_first_of("0123456789")] != '4' || shape->integerDigits < 2)
            return false;
        ++fours;
    }
    return fours >= 3;
}

}  // namespace VozudOzev::NumberPattern
