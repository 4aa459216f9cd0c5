#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// The reading has few symbols of documentation text: it takes "≥" for ">" or "2", a small
// arrow for a dash and a check mark for "v". Their ink tells them apart: a chevron standing
// over a bar of its own, a bar with a head at one end only, a stroke whose foot stands at the
// left and whose right arm rises higher and leans.
struct SymbolGlyphs {
    enum class Symbol { none, atLeast, atMost, rightArrow, leftArrow, check, heavyCheck };

    struct Tuning : WordGlyphs::Look {
        double coreShare = 0.5;   // of the strongest contrast: a blurred bar's core, looked at when the ink shows no sign
        double barRow = 0.7;      // of the glyph's width a bar's row covers, at least
        double maxBar = 0.15;     // of the text height a bar is thick, at most (two pixels always pass)
        double endShare = 0.35;   // of the glyph's width from a side: where arms end or a head stands
        double apexRows = 0.25;   // of the chevron's height its point stands inside its top and foot
        double barReach = 0.25;   // of the glyph's width the bar runs past the chevron, at most
        double minSign = 0.4;     // of the text height a chevron over its bar is tall, at least ...
        double maxSign = 1.2;     // ... and at most
        double maxArrow = 0.6;    // of the text height an arrow is tall, at most ...
        double arrowLength = 1.5; // ... and of its own height long, at least
        double armRise = 0.3;     // of a check's height its right arm rises above its left one, at least
        // ... and its left arm above its foot, at least: small print's short left arm is two or
        // three rows of eight
        double footRise = 0.15;
        double footShare = 0.45;  // of a check's width its foot stands left of, at most
        double footRoom = 0.1;    // of a check's width its left arm reaches left of its foot, at least
        double lean = 0.2;        // of a check's width its right arm's ink moves left from top to middle, at least
        double minCheck = 0.5;    // of the text height a check is tall, at least ...
        double maxCheck = 1.4;    // ... and at most
        double heavyRun = 0.3;    // of a check's height its ink runs across a row on average: a heavy check
        double heavyPixels = 3;   // ... and at least this many pixels (small print blurs a light one as wide)

        Tuning() { inkShare = 0.35; }

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"coreShare", &Tuning::coreShare},
                                                                  {"barRow", &Tuning::barRow},
                                                                  {"maxBar", &Tuning::maxBar},
                                                                  {"endShare", &Tuning::endShare},
                                                                  {"apexRows", &Tuning::apexRows},
                                                                  {"barReach", &Tuning::barReach},
                                                                  {"minSign", &Tuning::minSign},
                                                                  {"maxSign", &Tuning::maxSign},
                                                                  {"maxArrow", &Tuning::maxArrow},
                                                                  {"arrowLength", &Tuning::arrowLength},
                                                                  {"armRise", &Tuning::armRise},
                                                                  {"footRise", &Tuning::footRise},
                                                                  {"footShare", &Tuning::footShare},
                                                                  {"footRoom", &Tuning::footRoom},
                                                                  {"lean", &Tuning::lean},
                                                                  {"minCheck", &Tuning::minCheck},
                                                                  {"maxCheck", &Tuning::maxCheck},
                                                                  {"heavyRun", &Tuning::heavyRun},
                                                                  {"heavyPixels", &Tuning::heavyPixels}}));
        }
    };

    // The symbol's character.
    static const char* text(Symbol symbol);

    // The lines with the symbols their ink shows read back: a word's first character read
    // for "≥" or "≤" (">", "<" or "2"),
    // a lone dash for an arrow, a lone character but a digit for a check mark, alone or in
    // brackets ("(✓)"). The words'
    // boxes go to `changed` (the cells are flagged); `h` is the text height. Returns how
    // many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& tuning);
};

}  // namespace VozudOzev
