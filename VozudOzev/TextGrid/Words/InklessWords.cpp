#include "VozudOzev/TextGrid/Words/InklessWords.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <optional>

namespace VozudOzev {

namespace {

bool marksOnly(const std::string& text)
{
    const std::u32string cps = Unicode::decode(text);
    return !cps.empty() && std::none_of(cps.begin(), cps.end(), [](char32_t c) {
        return Unicode::isLetter(c) || (c >= U'0' && c <= U'9');
    });
}

// Whether the box shows ink: nothing when it is too small to tell.
std::optional<bool> inked(const BBox& box, const Image& image, const InklessWords::Params& params)
{
    if (box.w < params.minSize || box.h < params.minSize)
        return std::nullopt;
    const InkMask mask = InkMask::of(image, box);
    if (mask.empty() || mask.width < params.minSize || mask.height < params.minSize)
        return std::nullopt;
    return mask.contrast >= params.minContrast;
}

// Whether the page's words of letters or digits mostly show their ink where the reading
// put them: only then does a blank box say the reading saw nothing there.
bool wordsOnTheirInk(const std::vector<OCRLine>& lines, const Image& image, const InklessWords::Params& params)
{
    size_t shown = 0;
    size_t told = 0;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (!marksOnly(w.text))
                if (const std::optional<bool> ink = inked(w.bbox, image, params)) {
                    ++told;
                    shown += *ink ? 1 : 0;
                }
    return told > 0 && static_cast<double>(shown) >= params.inkedShare * static_cast<double>(told);
}

}  // namespace

std::vector<BBox> InklessWords::remove(std::vector<OCRLine>& lines, const Image& image, const Params& params)
{
    std::vector<BBox> out;
    std::optional<bool> pageOnInk;  // measured once, and only when a blank mark is found
    for (OCRLine& line : lines) {
        const size_t before = line.words.size();
        std::erase_if(line.words, [&](const OCRWord& w) {
            if (!marksOnly(w.text) || inked(w.bbox, image, params).value_or(true))
                return false;
            if (!pageOnInk)
                pageOnInk = wordsOnTheirInk(lines, image, params);
            if (!*pageOnInk)
                return false;
            out.push_back(w.bbox);
            return true;
        });
        if (line.words.size() == before || line.words.empty())
            continue;
        refitLine(line);
    }
    std::erase_if(lines, [](const OCRLine& l) { return l.words.empty(); });
    return out;
}

}  // namespace VozudOzev
