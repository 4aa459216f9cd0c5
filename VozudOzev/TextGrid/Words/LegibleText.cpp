/*
 * Judges whether a page's reading is legible text. confidence takes each line's upper median word
 * confidence, then the upper median over the lines. holds asks for at least minWords words and
 * that value at or above minConfidence.
 */
#include "VozudOzev/TextGrid/Words/LegibleText.hpp"

#include "VozudOzev/Model/Median.hpp"

namespace VozudOzev {

std::optional<double> LegibleText::confidence(const std::vector<OCRLine>& lines)
{
    std::vector<double> confidences;
    for (const OCRLine& line : lines) {
        // Its words' own, which a word read again carries rather than the line.
        std::vector<double> words;
        for (const OCRWord& w : line.words)
            words.push_back(w.confidence);
        if (!words.empty())
            confidences.push_back(upperMedian(std::move(words)));
    }
    if (confidences.empty())
        return std::nullopt;
    return upperMedian(std::move(confidences));
}

bool LegibleText::holds(const std::vector<OCRLine>& lines) const
{
    size_t words = 0;
    for (const OCRLine& line : lines)
        words += line.words.size();
    const std::optional<double> c = confidence(lines);
    // An empty reading fails on both counts.
    return words >= static_cast<size_t>(minWords) && c && *c >= minConfidence;
}

}  // namespace VozudOzev
