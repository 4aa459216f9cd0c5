#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace VozudOzev {

// The reading sets the labels of a header row, or a code value and the word after it, one
// word space apart ("normal refresh heart-beat refresh heart-beat notify" over three
// columns): one phrase over the blanks the other rows leave between columns. Where, at every
// column edge the phrase runs over, a word of it starts where the other rows' text of that
// column starts, after a blank clear of the column before, the phrase is those cells side by
// side. A label spanning the columns, centred or set as it falls, lines up so at no edge, or
// at some only, and stays whole. (A word ending where a column's text ends lines up by
// chance too often: a header wider than its values.) Where the column's text starts is its
// leftmost edge, or else the edge most of its cells start at: one stray mark or padded box
// in the blank before a column moves the leftmost.
struct ColumnStartWords {
    using Band = TextGridEngine::Band;

    struct Params {
        double alignment = 0.3;   // text heights: a word's edge this close to the column text's lines up
        double startShare = 0.5;  // of the rows with text in a column: most, starting in line, set its start
        double minRows = 2;       // rows starting in line, at least
        double colonShare = 0.5;  // of the other rows' cells in a label column: these many end in a colon
        double labelWords = 2;    // words of each label in a header row read as one phrase, at most

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"alignment", &Params::alignment},
                                                     {"startShare", &Params::startShare},
                                                     {"minRows", &Params::minRows},
                                                     {"colonShare", &Params::colonShare},
                                                     {"labelWords", &Params::labelWords}});
        }
    };

    // words: one phrase's words left to right; columns: the column bands left to right, text
    // each column's inked extent in the other rows (ColumnPlacement::textOf, nothing where a
    // column has none);
    // h the text height. Returns the indices of the words that start a cell, after the first
    // (none when the phrase crosses no column edge or does not line up at each one).
    static std::vector<size_t> cuts(const std::vector<TextSegment>& words, const std::vector<Band>& columns,
                                    const std::vector<std::optional<Band>>& text,
                                    const std::vector<std::optional<double>>& starts, double h, const Params& params);

    // Whether the phrase's part before each cut ends in a colon, as at least minRows and
    // colonShare of the other rows' cells in that column do: a label before its value. The
    // first row's only phrase is parted on that evidence alone, being else a title or a header
    // over the columns, whatever lines up. others: each other row's words.
    static bool colonLabels(const std::vector<TextSegment>& words, const std::vector<size_t>& cuts,
                            const std::vector<std::vector<TextSegment>>& others, const std::vector<Band>& columns,
                            const Params& params);

    // Whether every part the cuts make holds params.labelWords words or fewer: a header's
    // labels, one over each column, where a title lining up at each edge is a sentence.
    static bool shortLabels(const std::vector<TextSegment>& words, const std::vector<size_t>& cuts,
                            const Params& params);

    // For each column, the left edge that most of the rows' cells starting in it share
    // (nothing where fewer than params.minRows or params.startShare of them do, or where as
    // many end in line: flush right or all of a width).
    static std::vector<std::optional<double>> commonStarts(const std::vector<TextGridEngine::Row>& rows,
                                                           const std::vector<Band>& columns, double h,
                                                           const Params& params);
};

}  // namespace VozudOzev
