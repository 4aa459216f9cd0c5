#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace VozudOzev {

// The reading's Vietnamese letters give "đ" to a "d" that an underscore or a rule touches
// ("g_test_đbus", "PCDĐ"). In Vietnamese the crossed d only opens a syllable, and a vowel
// follows it; one anywhere else is read as the plain letter, and the word is marked as
// rewritten (its cell is flagged). Kept: a crossed d standing alone (the dong, "đ"), and one
// in a capitals' abbreviation ("VNĐ", each letter a syllable's) on a page showing other
// Vietnamese words.
struct StrayCrossedD {
    struct Tuning {
        double longestSyllable = 7;  // letters a Vietnamese syllable has at most ("nghiêng")
        double vietnameseWords = 2;  // words with Vietnamese letters besides "đ" that show a Vietnamese page

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"longestSyllable", &Tuning::longestSyllable},
                                                     {"vietnameseWords", &Tuning::vietnameseWords}});
        }
    };

    // Whether the crossed d at `at` of `word` can stand there in a Vietnamese word;
    // `vietnamesePage`: abbreviations in capitals may have one anywhere.
    static bool canStand(std::u32string_view word, size_t at, bool vietnamesePage, const Tuning& p);

    // Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Tuning& p);
};

}  // namespace VozudOzev
