#pragma once

#include "VozudOzev/Model/BBox.hpp"

#include <string>

namespace VozudOzev {

struct OCRWord {
    std::string text;
    BBox bbox;
    double confidence = 0;
    // A glyph check or a re-read put characters in, took them out or read them otherwise
    // than the page's reading did: the cell that holds the word is flagged.
    bool rewritten = false;
    // Set in monospace cells on a page that is not: the reading settled its spaces by the
    // cells, which the blanks beside narrow glyphs must not part again.
    bool cells = false;

    bool operator==(const OCRWord&) const = default;
};

void to_json(nlohmann::json& j, const OCRWord& w);
void from_json(const nlohmann::json& j, OCRWord& w);

}  // namespace VozudOzev
