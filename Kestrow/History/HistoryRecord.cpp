/*
 * Turns a saved capture into a compact JSON record and back, and derives the record and image file
 * names from the capture's id. encode builds the object from a HistoryItem. decode first bounds
 * the raw bytes, then parses them through BoundedParser, checks each key's exact type with the is…
 * predicates, and only then converts the values with the library's decoders, so no conversion
 * meets a value it would bend. Any failure or exception along the way yields nothing, never a
 * partial item. decode and idOfRecordFile both accept only the 36-character upper-case form that
 * isUuid checks.
 */
#include "Kestrow/History/HistoryRecord.hpp"

#include "VozudOzev/Export/ISODate.hpp"
#include "VozudOzev/Model/JSONIO.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace Kestrow::HistoryRecord {

using nlohmann::json;

namespace {

// The library's decoders convert loosely (3.5 or true read as an integer); a record is
// checked for exact types first, so a damaged one is skipped rather than misread.
bool isInt(const json& j, std::int64_t lo = std::numeric_limits<int>::min(),
           std::int64_t hi = std::numeric_limits<int>::max())
{
    if (!j.is_number_integer())
        return false;
    // Unsigned values above the int64 maximum would wrap in the get below, so they are refused
    // first.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    const auto v = j.get<std::int64_t>();
    return v >= lo && v <= hi;
}

// Integers count as numbers; a double that is not finite is refused.
bool isNumber(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

bool has(const json& j, const char* key, bool (*check)(const json&))
{
    auto it = j.find(key);
    return it != j.end() && check(*it);
}

// A missing key and an explicit null both pass; only a present value is checked.
bool hasOptional(const json& j, const char* key, bool (*check)(const json&))
{
    auto it = j.find(key);
    return it == j.end() || it->is_null() || check(*it);
}

// An empty list passes; a missing key or a value that is not a list fails.
bool allOf(const json& j, const char* key, bool (*check)(const json&))
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_array())
        return false;
    for (const auto& e : *it)
        if (!check(e))
            return false;
    return true;
}

bool isString(const json& j) { return j.is_string(); }
bool isBool(const json& j) { return j.is_boolean(); }
bool isAnyInt(const json& j) { return isInt(j); }

bool isBox(const json& j)
{
    return j.is_object() && has(j, "x", isNumber) && has(j, "y", isNumber) && has(j, "w", isNumber) &&
           has(j, "h", isNumber);
}

bool isFlagList(const json& j)
{
    if (!j.is_array())
        return false;
    for (const auto& f : j)
        if (!f.is_string() || !VozudOzev::cellFlagFromRaw(f.get_ref<const std::string&>()))
            return false;
    return true;
}

// A cell spans at least one and at most maxTableSide rows or columns.
bool isSpan(const json& j) { return isInt(j, 1, HistoryRecord::maxTableSide); }

bool isCell(const json& j)
{
    return j.is_object() && has(j, "row", isAnyInt) && has(j, "col", isAnyInt) && has(j, "row_span", isSpan) &&
           has(j, "col_span", isSpan) && has(j, "text", isString) && hasOptional(j, "confidence", isNumber) &&
           hasOptional(j, "bbox", isBox) && hasOptional(j, "flags", isFlagList) && hasOptional(j, "header", isBool);
}

bool isTable(const json& j)
{
    if (!j.is_object() || !has(j, "index", isAnyInt) || !hasOptional(j, "bbox", isBox))
        return false;
    auto rows = j.find("rows");
    auto cols = j.find("cols");
    auto cells = j.find("cells");
    // rows and cols may each be anywhere from 0, an empty table, up to 100,000.
    if (rows == j.end() || cols == j.end() || cells == j.end() || !isInt(*rows, 0, maxTableSide) ||
        !isInt(*cols, 0, maxTableSide))
        return false;
    // Both factors are at most 100,000, so the product is at most 10^10, which fits in long long.
    // The cell count is checked before allOf walks the list.
    const long long slots = rows->get<long long>() * cols->get<long long>();
    return slots <= maxTableSlots && static_cast<long long>(cells->size()) <= maxTableSlots && allOf(j, "cells", isCell);
}

bool isWord(const json& j)
{
    return j.is_object() && has(j, "text", isString) && has(j, "bbox", isBox) && has(j, "confidence", isNumber);
}

bool isLine(const json& j)
{
    return j.is_object() && has(j, "text", isString) && has(j, "bbox", isBox) && has(j, "confidence", isNumber) &&
           allOf(j, "words", isWord);
}

// Image sizes may be 0 or any non-negative int64; selected_index accepts any int64.
bool isSize(const json& j) { return isInt(j, 0, std::numeric_limits<std::int64_t>::max()); }
bool isScale(const json& j) { return isNumber(j) && j.get<double>() > 0; }
bool isIndex(const json& j) { return isInt(j, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()); }

// The library's own DOM builder behind checks of depth, text length, list length and the
// number of values, made as each token arrives: parsing stops at the first breach, before
// the rest of the file is read or stored.
class BoundedParser final : public nlohmann::json_sax<json> {
public:
    BoundedParser(json& root, const Shape& shape) : dom_(root, false), shape_(shape) {}

    bool null() override { return value() && dom_.null(); }
    bool boolean(bool v) override { return value() && dom_.boolean(v); }
    bool number_integer(number_integer_t v) override { return value() && dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return value() && dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) override { return value() && dom_.number_float(v, s); }
    // A string over maxStringBytes stops the parse here, after the parser has gathered it; the raw
    // scan in parseBounded keeps that gathering bounded.
    bool string(string_t& v) override { return value() && v.size() <= shape_.maxStringBytes && dom_.string(v); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t n) override { return value() && enter() && dom_.start_object(n); }
    // Keys are length-checked but counted neither as values nor as list elements.
    bool key(string_t& k) override { return k.size() <= shape_.maxStringBytes && dom_.key(k); }
    bool end_object() override { return leave() && dom_.end_object(); }
    bool start_array(std::size_t n) override { return value() && enter() && dom_.start_array(n); }
    bool end_array() override { return leave() && dom_.end_array(); }
    // Returning false on a parse error makes sax_parse return false instead of throwing.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Counts a value, and an element of the list it stands in.
    bool value()
    {
        // values_ counts every value in the input, containers included; lengths_.back() counts the
        // entries of the innermost open object or list, so an object with too many members fails
        // just as a long list does.
        if (++values_ > shape_.maxValues)
            return false;
        return lengths_.empty() || ++lengths_.back() <= shape_.maxListLength;
    }
    bool enter()
    {
        // Depth counts the objects and lists currently open: with maxDepth 12, the thirteenth
        // nested one fails.
        if (static_cast<int>(lengths_.size()) >= shape_.maxDepth)
            return false;
        lengths_.push_back(0);
        return true;
    }
    bool leave()
    {
        // The parser reports an end only after its matching start, so lengths_ is never empty
        // here.
        lengths_.pop_back();
        return true;
    }

    // Built with exceptions turned off, so a DOM error becomes a false return rather than a throw.
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    const Shape& shape_;
    std::vector<std::size_t> lengths_;  // per open object or list: values so far
    std::size_t values_ = 0;
};

std::optional<json> parseBounded(std::string_view bytes, const Shape& shape)
{
    // A NUL ends the parser's input early: "{...}\0garbage" would read as the record alone.
    if (bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    // The parser gathers a text whole before handing it on: one far past the bound is refused
    // from the raw bytes before any of it is copied. An escape takes at most six bytes.
    const std::size_t maxGap = 6 * shape.maxStringBytes + 2;
    // Gaps are measured from the start of the input to the first quote, then from quote to quote.
    for (std::size_t last = 0, at = bytes.find('"'); at != std::string_view::npos; last = at, at = bytes.find('"', at + 1))
        if (at - last > maxGap)
            return std::nullopt;
    if (bytes.size() - bytes.rfind('"') > maxGap)  // none at all, or a long tail
        return std::nullopt;
    json root;
    BoundedParser parser(root, shape);
    // sax_parse runs in strict mode by default, so any bytes after the JSON value make it fail.
    if (!json::sax_parse(bytes.begin(), bytes.end(), &parser))
        return std::nullopt;
    return root;
}

bool isRecord(const json& j)
{
    // selected_index is the only optional key at this level.
    return j.is_object() && has(j, "date", isString) && has(j, "engine", isString) && has(j, "has_image", isBool) &&
           has(j, "id", isString) && has(j, "image_height", isSize) && has(j, "image_scale", isScale) &&
           has(j, "image_width", isSize) && has(j, "source_name", isString) && hasOptional(j, "selected_index", isIndex) &&
           allOf(j, "tables", isTable) && allOf(j, "lines", isLine);
}

}  // namespace

std::optional<std::string> encode(const HistoryItem& item)
{
    try {
        json j = {
            {"date", VozudOzev::ISODate::format(item.date)},
            {"engine", item.engine},
            {"has_image", item.hasImage},
            {"id", item.id},
            {"image_height", item.imageHeight},
            {"image_scale", item.imageScale},
            {"image_width", item.imageWidth},
            {"lines", item.lines},
            {"source_name", item.sourceName},
            {"tables", item.tables},
        };
        // selected_index is written only when it is set; decode treats a missing key and a null
        // the same way.
        if (item.selectedIndex)
            j["selected_index"] = *item.selectedIndex;
        // The library keeps object keys sorted, so the output's key order does not depend on the
        // order listed above.
        return VozudOzev::JSONIO::writeCompact(j);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<HistoryItem> decode(std::string_view bytes, std::optional<std::string_view> expectedId, const Shape& shape)
{
    // The size check comes before any scan, so an oversized input costs nothing beyond its length.
    if (bytes.size() > maxRecordBytes)
        return std::nullopt;
    try {
        const std::optional<json> parsed = parseBounded(bytes, shape);
        if (!parsed || !isRecord(*parsed))
            return std::nullopt;
        const json& j = *parsed;
        HistoryItem item;
        item.id = j.at("id").get<std::string>();
        // The id must be in upper-case UUID form and, when expectedId is given, equal to it
        // exactly.
        if (!isUuid(item.id) || (expectedId && item.id != *expectedId))
            return std::nullopt;
        auto date = VozudOzev::ISODate::parse(j.at("date").get_ref<const std::string&>());
        if (!date)
            return std::nullopt;
        item.date = *date;
        // Over-long texts are cut, not refused, so such a record still loads.
        item.sourceName = cutText(j.at("source_name").get<std::string>(), maxSourceNameBytes);
        item.engine = cutText(j.at("engine").get<std::string>(), maxEngineBytes);
        item.imageWidth = j.at("image_width").get<std::int64_t>();
        item.imageHeight = j.at("image_height").get<std::int64_t>();
        item.imageScale = j.at("image_scale").get<double>();
        // The tables and lines were already checked shape by shape, so these decoders see only the
        // exact types they expect.
        item.tables = j.at("tables").get<std::vector<VozudOzev::Table>>();
        if (auto it = j.find("selected_index"); it != j.end() && !it->is_null())
            item.selectedIndex = it->get<std::int64_t>();
        item.lines = j.at("lines").get<std::vector<VozudOzev::OCRLine>>();
        item.hasImage = j.at("has_image").get<bool>();
        return item;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string cutText(std::string text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

bool isUuid(std::string_view text)
{
    // The layout is 8-4-4-4-12 hex digits, with hyphens at indexes 8, 13, 18 and 23.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> idOfRecordFile(std::string_view fileName)
{
    constexpr std::string_view ext = ".json";
    // The name must be exactly 41 characters: a 36-character stem followed by ".json".
    if (fileName.size() != 36 + ext.size() || fileName.substr(36) != ext)
        return std::nullopt;
    std::string_view stem = fileName.substr(0, 36);
    if (!isUuid(stem))
        return std::nullopt;
    return std::string(stem);
}

std::string recordFileName(std::string_view id) { return std::string(id) + ".json"; }
std::string imageFileName(std::string_view id) { return std::string(id) + ".png"; }

}  // namespace Kestrow::HistoryRecord
