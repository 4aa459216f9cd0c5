/*
 * Turns one recognition into lines and words in top-left image pixels. recognize sends request()
 * to the recogniser and converts each observation's normalised box. It then splits the line text
 * at whitespace, asking boxForRange for each word's box and marking words that overlap rewritten
 * or cell ranges. With upscale above 1 it reads an enlarged copy and scales every box back.
 * segments then joins each line's words into runs, split at gaps wider than a multiple of the line
 * or word height.
 */
#include "VozudOzev/OCR/TextOCR.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>

namespace VozudOzev {

namespace {

// The normalised rect counts y from the bottom, so the top is 1 - maxY(). With W=200, H=100, minX
// 0.1, maxY() 0.8, width 0.5 and height 0.2, the result is {20, 20, 100, 20}.
BBox toPixels(const NormalizedRect& r, double W, double H)
{
    return {r.minX * W, (1 - r.maxY()) * H, r.width * W, r.height * H};
}

BBox scaledBox(const BBox& b, double k)
{
    return {b.x * k, b.y * k, b.w * k, b.h * k};
}

// Byte ranges of the maximal runs of non-whitespace code points.
std::vector<std::pair<size_t, size_t>> wordRanges(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t byte = 0;
    size_t start = 0;
    bool inWord = false;
    for (char32_t cp : Unicode::decode(text)) {
        std::string enc;
        Unicode::append(enc, cp);
        const bool white = Unicode::isWhitespace(cp);
        if (!white && !inWord) {
            start = byte;
            inWord = true;
        } else if (white && inWord) {
            ranges.emplace_back(start, byte);
            inWord = false;
        }
        // Each code point is re-encoded to count its bytes. For "ab  c" this gives (0,2) and
        // (4,5), and a word still open at the end closes at text.size().
        byte += enc.size();
    }
    if (inWord)
        ranges.emplace_back(start, text.size());
    return ranges;
}

bool blankOnly(const std::string& text)
{
    // Only spaces and tabs count here, so a line of other whitespace still gets a word.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::vector<OCRLine> TextOCR::recognize(const Image& image) const
{
    if (upscale > 1.0) {
        // If scaled returns nothing, the image is read at its own size below.
        if (auto big = scaled(image, upscale)) {
            // The copy has upscale 1, so the recursion goes just one level deep.
            TextOCR once = *this;
            once.upscale = 1.0;
            std::vector<OCRLine> lines = once.recognize(*big);
            // With upscale 2, k is 0.5, and a box at x=40 in the enlarged image comes back at
            // x=20.
            const double k = 1.0 / upscale;
            for (OCRLine& line : lines) {
                line.bbox = scaledBox(line.bbox, k);
                for (OCRWord& w : line.words)
                    w.bbox = scaledBox(w.bbox, k);
            }
            return lines;
        }
    }

    const std::vector<TextObservation> observations = recognizer->perform(image, request());

    const double W = image.width;
    const double H = image.height;
    std::vector<OCRLine> lines;
    lines.reserve(observations.size());
    for (const TextObservation& o : observations) {
        // Observations with no candidate are dropped, so there may be fewer lines than
        // observations.
        if (!o.topCandidate)
            continue;
        OCRLine line;
        // Word ranges are byte offsets into the text, so it must be valid UTF-8 first.
        line.text = Unicode::sanitized(*o.topCandidate);
        line.confidence = o.confidence;
        line.bbox = toPixels(o.box, W, H);
        for (const auto& [begin, end] : wordRanges(line.text)) {
            std::optional<NormalizedRect> box;
            if (o.boxForRange)
                box = o.boxForRange(begin, end);
            // A word whose range has no box is left out of the line.
            if (!box)
                continue;
            OCRWord word{line.text.substr(begin, end - begin), toPixels(*box, W, H), o.confidence};
            // Byte ranges are half-open: for the word [4,9), a rewrite over [8,12) marks it, but
            // one over [9,12) does not.
            word.rewritten = std::any_of(o.rewritten.begin(), o.rewritten.end(),
                                         [&](const auto& r) { return r.first < end && begin < r.second; });
            word.cells = std::any_of(o.cells.begin(), o.cells.end(),
                                     [&](const auto& r) { return r.first < end && begin < r.second; });
            line.words.push_back(std::move(word));
        }
        // When no word got a box, the whole text becomes one word with the line's box. A line of
        // only spaces and tabs keeps no words.
        if (line.words.empty() && !blankOnly(line.text))
            line.words.push_back({line.text, line.bbox, line.confidence, !o.rewritten.empty()});
        lines.push_back(std::move(line));
    }
    return lines;
}

RecognitionRequest TextOCR::request() const
{
    RecognitionRequest request;
    request.fast = fastLevel;
    request.languageCorrection = languageCorrection;
    request.languages = languages;
    // Left unset, the request keeps its own minimum text height.
    if (minimumTextHeight)
        request.minimumTextHeight = minimumTextHeight;
    request.autoDetectLanguage = autoDetectLanguage;
    request.characters = characters;
    request.maxUpscale = maxUpscale;
    return request;
}

std::optional<Image> TextOCR::scaled(const Image& image, double factor)
{
    return image.scaled(factor);
}

double TextOCR::wordHeight(const OCRLine& line)
{
    std::vector<double> heights;
    for (const OCRWord& w : line.words)
        if (w.bbox.h >= 0.5 * line.bbox.h)
            heights.push_back(w.bbox.h);
    return heights.empty() ? line.bbox.h : upperMedian(std::move(heights));
}

std::vector<TextSegment> TextOCR::segments(const std::vector<OCRLine>& lines, double gapFactor, Height height)
{
    std::vector<TextSegment> out;
    for (const OCRLine& line : lines) {
        if (line.words.empty())
            continue;
        std::vector<OCRWord> words = line.words;
        // The stable sort keeps the recogniser's order among words that start at the same x.
        std::stable_sort(words.begin(), words.end(), [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        // For a height of 20 and gapFactor 0.5, the threshold is 10. The floor of 1 keeps a
        // zero-height line from splitting at every gap.
        const double threshold = std::max(height == Height::words ? wordHeight(line) : line.bbox.h, 1.0) * gapFactor;
        TextSegment open{words[0].text, words[0].bbox, words[0].confidence};
        for (size_t i = 1; i < words.size(); ++i) {
            const OCRWord& w = words[i];
            // The gap is measured from the right edge of the whole open segment, not just its last
            // word.
            const double gap = w.bbox.x - (open.bbox.x + open.bbox.w);
            if (gap > threshold) {
                out.push_back(std::move(open));
                open = {w.text, w.bbox, w.confidence};
            } else {
                open.text += " " + w.text;
                open.bbox = open.bbox.unite(w.bbox);
                // A segment's confidence is that of its weakest word.
                open.confidence = std::min(open.confidence, w.confidence);
            }
        }
        out.push_back(std::move(open));
    }
    return out;
}

}  // namespace VozudOzev
