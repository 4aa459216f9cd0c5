#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/Platform/TextRecognizer.hpp"
#include "VozudOzev/OCR/TextSegment.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// The settings of one text recognition, and the conversions from the recogniser's
// observations to lines and words in image pixels (origin top left). Settings are named
// where they are given: TextOCR{.languages = {"vi-VT", "en-US"}, .fastLevel = true}.
struct TextOCR {
    std::vector<std::string> languages;
    bool autoDetectLanguage = false;
    bool languageCorrection = false;
    std::optional<float> minimumTextHeight;
    bool fastLevel = false;
    double upscale = 1.0;
    std::string characters;  // when not empty, the only characters read
    std::optional<double> maxUpscale;  // the recogniser's own enlargement at most this
    // Recognitions a pass may run side by side (ReadAhead); 0: one per processor this
    // process may use. The result is the same whatever the number.
    int parallelReads = 0;
    std::shared_ptr<const TextRecognizer> recognizer = TextRecognizer::standard();

    bool operator==(const TextOCR&) const = default;

    // Lines in the recogniser's order; its errors are passed on unchanged.
    std::vector<OCRLine> recognize(const Image& image) const;

    // What recognize asks the recogniser for an image it reads at its own size.
    RecognitionRequest request() const;

    static std::optional<Image> scaled(const Image& image, double factor);

    // The height a line's gaps are measured against: its box, or its words' own height (the
    // median of those at least half the box's height), which marks stacked over one word and
    // descenders under another do not swell.
    enum class Height { box, words };

    // Words of each line joined left to right while the gap to the next word is at most
    // max(line height, 1) * gapFactor.
    static std::vector<TextSegment> segments(const std::vector<OCRLine>& lines, double gapFactor,
                                             Height height = Height::box);

    static double wordHeight(const OCRLine& line);
};

}  // namespace VozudOzev
