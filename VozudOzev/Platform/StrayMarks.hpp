#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <vector>

namespace VozudOzev::StrayMarks {

// Read with Vietnamese data beside others, a page with no Vietnamese on it still comes back
// with a stray mark now and then ("Á single" for "A single", "Thịs" for "This"): a capital
// or a small letter without ascender read with one mark above, or any letter with a dot
// below. The ink tells: a mark above stands over the letter's own top (the capitals and
// ascenders, or the small letters, of its line), a dot below under the baseline.
struct Tuning {
    double maxShare = 0.1;  // share of the page's words with such letters, at most
    double rise = 0.12;     // of the line's capital height: a mark stands this far out, at least
};

// The heights of one line of text, in the page's pixels, from its plain letters.
struct Line {
    double capitalTop = 0;  // capitals and ascenders
    double smallTop = 0;    // small letters without ascender
    double baseline = 0;
    bool known = false;
};

// The heights of the line the words' characters make.
Line lineOf(const std::vector<std::vector<DongSign::Symbol>>& words);

// Whether so few of the page's words hold a marked letter of that kind that the marks may be
// strays.
bool fewMarked(const std::vector<std::string>& words, const Tuning& tuning);

// The word with each such letter whose mark its ink does not show read without the mark.
// symbols are the word's characters, in the page's pixels.
void drop(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const Line& line, const Tuning& tuning);

}  // namespace VozudOzev::StrayMarks
