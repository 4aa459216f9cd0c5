#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <optional>
#include <vector>

namespace VozudOzev {

// The reading decides word spaces by its own model: it puts one where a stop, a hyphen or an
// underscore leaves room (".. .", "gcc - -version", "swap_ bangpath") and loses one between
// tight words ("Add BtoA"). The ink of a phrase tells: the blanks between its runs of inked
// columns part into letter gaps and word gaps when the phrase is set in one face. Where they
// part cleanly and the reading put a space at one word gap at least, words it parted at a
// letter gap beside a mark are one, and a word holding a blank as wide as its word gaps is
// parted there; elsewhere the reading stands. Two letters the reading parted at a blank no
// wider than the phrase's letter gaps, facing each other along a row, are one word where
// the phrase's other spaces are clearly wider ("co mment" in small serif type).
struct InkSpaces {
    struct Tuning {
        double inkShare = 0.4;    // of the strongest contrast: ink
        double lineRow = 0.8;     // share of a phrase's columns a row inks right across: a rule, not letters
        double boxSlack = 0.1;    // text heights the reading's boxes may stand off the ink (a pixel at least)
        double phraseGap = 0.8;   // text heights: words further apart are other phrases
        double minOverlap = 0.5;  // share of the shorter word's height two words share: one line
        double minSpace = 0.2;    // text heights: a word gap is this wide at least ...
        double minRatio = 1.6;    // ... this many times the widest letter gap ...
        double minJump = 0.1;     // ... and wider than it by this many text heights (two pixels at least)
        double minLetters = 3;    // letter gaps a phrase shows, at least
        double maxHeight = 1.6;   // text heights a phrase's words span, at most (taller holds another line)
        // A blank inside a word parts it where the graphemes' rough advances (a letter's 1,
        // a narrow glyph's and a wide one's) put a break, within this share of a glyph.
        double narrowAdvance = 0.5;
        double wideAdvance = 1.4;
        double placeShare = 0.6;
        // Two letters the reading parted stand a letter gap apart where their blank is no
        // wider than this share of the phrase's blanks inside words (minLetterGaps of them at
        // least) and its other spaces are spaceRatio times as wide.
        double letterShare = 0.9;
        double minLetterGaps = 3;
        double spaceRatio = 2;

        static auto fields()
        {
            using T = Tuning;
            return std::to_array<PassField<T>>({{"inkShare", &T::inkShare},
                                                {"lineRow", &T::lineRow},
                                                {"boxSlack", &T::boxSlack},
                                                {"phraseGap", &T::phraseGap},
                                                {"minOverlap", &T::minOverlap},
                                                {"minSpace", &T::minSpace},
                                                {"minRatio", &T::minRatio},
                                                {"minJump", &T::minJump},
                                                {"minLetters", &T::minLetters},
                                                {"maxHeight", &T::maxHeight},
                                                {"narrowAdvance", &T::narrowAdvance},
                                                {"wideAdvance", &T::wideAdvance},
                                                {"placeShare", &T::placeShare},
                                                {"letterShare", &T::letterShare},
                                                {"minLetterGaps", &T::minLetterGaps},
                                                {"spaceRatio", &T::spaceRatio}});
        }
    };

    // The widths of a phrase's blanks (pixels) parted into letter gaps and word gaps: the
    // widest letter gap and the narrowest word gap, or nothing when they do not part cleanly.
    // `h` is the text height.
    struct Parting {
        int widestLetter = 0;
        int narrowestWord = 0;
    };
    static std::optional<Parting> parted(std::vector<int> widths, double h, const Tuning& t);

    // The lines with words joined where the reading parted them at a letter gap and parted
    // where a word holds a word gap; the box of each word changed goes to `changed`, its cell
    // to be flagged. `joined` and `split` count the spaces taken out and put in.
    static std::vector<OCRLine> spaced(const std::vector<OCRLine>& lines, const Image& image, double h,
                                       std::vector<BBox>& changed, int& joined, int& split, const Tuning& t);
};

}  // namespace VozudOzev
