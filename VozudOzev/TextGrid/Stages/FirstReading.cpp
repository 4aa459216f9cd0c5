#include "VozudOzev/TextGrid/Stages/FirstReading.hpp"
#include "VozudOzev/OCR/ReadAhead.hpp"
#include "VozudOzev/OCR/StartedReadings.hpp"
#include "VozudOzev/TextGrid/Chrome/LetterBarReader.hpp"
#include "VozudOzev/TextGrid/Chrome/SheetLetterBar.hpp"
#include "VozudOzev/TextGrid/Stages/ReadTintedCells.hpp"

#include <future>
#include <memory>
#include <system_error>
#include <utility>

namespace VozudOzev {

namespace {

// The page's reading. Read with the page, a sheet's letter bar is one garbled word that the
// recogniser tries in every language, which took longer than the rest of the page: a bar
// whose letters read as column letters by themselves is painted out of the page instead, and
// its letters come back as the top line.
std::vector<OCRLine> readPage(const TextOCR& ocr, const Image& image, std::vector<std::string>& notes)
{
    const std::optional<std::pair<int, int>> bar = SheetLetterBar::bandAtTop(image);
    if (!bar)
        return ocr.recognize(image);
    const std::vector<OCRWord> letters = SheetLetterBar::letters(image, bar->first, bar->second, capitalsOf(ocr));
    if (letters.empty())
        return ocr.recognize(image);
    std::vector<OCRLine> lines = ocr.recognize(SheetLetterBar::paintedOut(image, bar->first, bar->second));
    lines.insert(lines.begin(), SheetLetterBar::lineOf(letters));
    notes.push_back(std::to_string(letters.size()) + " column letters read by themselves on the sheet's letter bar");
    return lines;
}

// The tinted area readTintedCells reads, with the pass's tuning; none when it is skipped.
std::optional<TintedArea> tintedAreaOf(const Image& image, const std::vector<ScreenPass<ReadWork>>& passes,
                                       const PassSwitches& switches)
{
    if (switches.skipped.count("readTintedCells") > 0)
        return std::nullopt;
    ReadTintedCells tinted;
    for (const ScreenPass<ReadWork>& pass : passes)
        if (pass.name() == "readTintedCells")
            for (const PassDescription::Parameter& parameter : pass.parameters())
                for (const PassField<ReadTintedCells>& field : ReadTintedCells::fields())
                    if (field.name == parameter.name)
                        tinted.*field.member = parameter.value;
    return tintedArea(image, tinted);
}

}  // namespace

FirstReading readFirst(const TextOCR& ocr, const Image& image, const std::vector<ScreenPass<ReadWork>>& passes,
                       const PassSwitches& switches, std::vector<std::string>& notes)
{
    FirstReading out{ocr, {}, std::nullopt};
    if (!ocr.recognizer || ocr.upscale > 1.0 || ReadAhead::threads(ocr) <= 1) {
        out.tinted = tintedAreaOf(image, passes, switches);
        out.lines = readPage(ocr, image, notes);
        return out;
    }
    auto started = std::make_shared<StartedReadings>(ocr.recognizer);
    out.ocr.recognizer = started;
    std::future<std::optional<TintedArea>> found;
    try {
        found = std::async(std::launch::async, [&] {
            std::optional<TintedArea> area = tintedAreaOf(image, passes, switches);
            if (area)
                started->start(area->flattened, ocr.request());
            return area;
        });
    } catch (const std::system_error&) {
        out.tinted = tintedAreaOf(image, passes, switches);  // no thread to spare
    }
    out.lines = readPage(out.ocr, image, notes);
    if (found.valid())
        out.tinted = found.get();
    return out;
}

}  // namespace VozudOzev
