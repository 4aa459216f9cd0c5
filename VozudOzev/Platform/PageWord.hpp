#pragma once

#include "VozudOzev/Model/BBox.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// One word as the recogniser read it, in the prepared page's pixels.
struct PageWord {
    std::string text;  // NFC
    BBox box;
    double confidence = 0;  // 0...1
    std::string language;   // the data that read it ("vie"), empty when unknown
    bool rewritten = false; // a glyph check changed the characters the recogniser read
    bool cells = false;     // set in monospace cells: its spaces were settled by them

    bool operator==(const PageWord&) const = default;
};

// A glyph check's rewrite of a word: each of its letters (graphemes of its text) given by
// `instead` where that answers, the others kept; the text changes only when a letter did.
void replaceLetters(PageWord& word, const std::vector<std::string>& letters,
                    const std::function<std::optional<std::string>(size_t)>& instead);

// The words of one reading, grouped by text line.
using PageLines = std::vector<std::vector<PageWord>>;

}  // namespace VozudOzev
