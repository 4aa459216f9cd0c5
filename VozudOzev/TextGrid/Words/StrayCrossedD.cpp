/*
 * Turns each crossed d that cannot open a Vietnamese syllable into a plain d of the same case.
 * `read` first decides once whether the whole page is Vietnamese, then checks every crossed d of
 * each word with `canStand`, and returns the count that `rewriteWords` reports.
 */
#include "VozudOzev/TextGrid/Words/StrayCrossedD.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <string>

namespace VozudOzev {

namespace {

bool isCrossedD(char32_t c)
{
    return c == U'\u0111' || c == U'\u0110';
}

bool isVowel(char32_t c)
{
    // Strips marks and lowercases, so "ố" gives "o"; a base longer than one byte is never a vowel.
    const std::string base = Unicode::lowercased(Unicode::withoutMarks(Unicode::encode(std::u32string(1, c))));
    return base.size() == 1 && std::string_view("aeiouy").find(base[0]) != std::string_view::npos;
}

// Letters only Vietnamese writes: a, o and u with a breve or horn, and the vowels with the
// marks of Latin Extended Additional (U+1EA0..U+1EF9).
bool isVietnameseLetter(char32_t c)
{
    return c == U'\u0103' || c == U'\u0102' || c == U'\u01A1' || c == U'\u01A0' || c == U'\u01B0' ||
           c == U'\u01AF' || (c >= U'\u1EA0' && c <= U'\u1EF9');
}

bool isVietnamesePage(const std::vector<OCRLine>& lines, const StrayCrossedD::Tuning& p)
{
    // Counts words, not letters, so a word with several such letters counts once; "đ" itself is
    // not among them.
    int words = 0;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            const std::u32string cps = Unicode::decode(w.text);
            words += std::any_of(cps.begin(), cps.end(), isVietnameseLetter) ? 1 : 0;
        }
    return words >= p.vietnameseWords;
}

bool isCapital(char32_t c)
{
    return Unicode::isLetter(c) && !Unicode::isLowercase(c);
}

}  // namespace

bool StrayCrossedD::canStand(std::u32string_view word, size_t at, bool vietnamesePage, const Tuning& p)
{
    // The letter run around `at` ends at digits, underscores and signs.
    size_t begin = at;
    while (begin > 0 && Unicode::isLetter(word[begin - 1]))
        --begin;
    size_t end = at + 1;
    while (end < word.size() && Unicode::isLetter(word[end]))
        ++end;
    if (end - begin == 1)
        return true;
    if (vietnamesePage && std::all_of(word.begin() + begin, word.begin() + end, isCapital))
        return true;
    // A run of two or more letters starting at `at` guarantees word[at+1] exists. For
    // "g_test_đbus" the run "đbus" starts at the đ and has 4 letters (within 7), but 'b' is no
    // vowel, so this is false.
    return begin == at && static_cast<double>(end - at) <= p.longestSyllable && isVowel(word[at + 1]);
}

int StrayCrossedD::read(std::vector<OCRLine>& lines, const Tuning& p)
{
    // Decided once before any rewriting, so every word is judged against the same page.
    const bool vietnamese = isVietnamesePage(lines, p);
    return rewriteWords(lines, [&](OCRWord& w) {
        std::u32string cps = Unicode::decode(w.text);
        bool rewritten = false;
        for (size_t i = 0; i < cps.size(); ++i)
            if (isCrossedD(cps[i]) && !canStand(cps, i, vietnamese, p)) {
                cps[i] = cps[i] == U'\u0111' ? U'd' : U'D';
                rewritten = true;
            }
        if (rewritten)
            w.text = Unicode::encode(cps);
        return rewritten;
    });
}

}  // namespace VozudOzev
