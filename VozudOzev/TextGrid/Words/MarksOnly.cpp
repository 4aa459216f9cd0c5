/*
 * Decides whether a word's decoded text is made only of stroke and dot marks such as quotes, bars,
 * commas and stops.
 */
#include "VozudOzev/TextGrid/Words/MarksOnly.hpp"
#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <string>

namespace VozudOzev {

bool marksOnly(const OCRWord& w)
{
    const std::u32string cps = Unicode::decode(w.text);
    // Empty text gives false, though all_of alone would hold on it.
    return !cps.empty() && std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return c == U'\'' || c == U'`' || c == U'|' || c == U',' || c == U'.' || c == U'‘' || c == U'’' || c == U'!' ||
               c == U'¦' || c == U'│' || c == U'\\';
    });
}

}  // namespace VozudOzev
