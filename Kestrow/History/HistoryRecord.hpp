#pragma once

#include "Kestrow/History/HistoryItem.hpp"

#include <optional>
#include <string>
#include <string_view>

// The one-line JSON record of a saved capture, and the names of its files.
namespace Kestrow::HistoryRecord {

// Larger files are not read at all: no capture comes near it.
inline constexpr std::size_t maxRecordBytes = 64u << 20;
// A stored table beyond these sizes is damage, not a capture; the editor and previews
// would allocate rows x cols for it.
inline constexpr int maxTableSide = 100'000;
inline constexpr long long maxTableSlots = VozudOzev::Table::maxSlots;

// The shape of a record as captures and edits make it, checked while the bytes are parsed,
// so that a damaged or hostile file is refused before it costs time or memory: a record
// nests six levels deep, no list is longer than the cells of the largest table, and no
// text comes near a megabyte (the grid's editor takes 32,767 characters).
struct Shape {
    int maxDepth = 12;
    std::size_t maxStringBytes = 1u << 20;
    std::size_t maxListLength = static_cast<std::size_t>(VozudOzev::Table::maxSlots);
    // Every value of a record of the largest table with boxes, flags and its text lines.
    std::size_t maxValues = 12'000'000;
};

// Texts shown as they stand in the history's rows and window titles: a source name is a
// window's class or a file's name, an engine name a few words. Longer ones are cut on load.
inline constexpr std::size_t maxSourceNameBytes = 4096;
inline constexpr std::size_t maxEngineBytes = 256;

// Sorted keys, no blanks, slashes escaped, date in whole UTC seconds. Nothing when a value
// cannot be written (a non-finite number).
std::optional<std::string> encode(const HistoryItem& item);

// Nothing for a record that is not JSON, lacks a required key, holds a value of the wrong
// type or an absurd size, has a date with a fraction or no zone, or whose id differs from
// expectedId (the stem of the file it was read from) when one is given.
// A record whose shape breaks `shape`, or that holds bytes after its JSON (a NUL among
// them), is refused too.
std::optional<HistoryItem> decode(std::string_view bytes, std::optional<std::string_view> expectedId = std::nullopt,
                                  const Shape& shape = Shape());

// The text cut to at most maxBytes on a UTF-8 character boundary.
std::string cutText(std::string text, std::size_t maxBytes);

// An upper-case hyphenated UUID (36 characters); lower case does not count.
bool isUuid(std::string_view text);

// The id named by "<UUID>.json", or nothing for any other name.
std::optional<std::string> idOfRecordFile(std::string_view fileName);

std::string recordFileName(std::string_view id);
std::string imageFileName(std::string_view id);

}  // namespace Kestrow::HistoryRecord
