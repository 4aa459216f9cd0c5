#include "VozudOzev/TextGrid/Chrome/LetterBarReader.hpp"

namespace VozudOzev {

namespace {

// The most the recogniser may enlarge a letter bar itself: the bar comes enlarged three times
// already, its letters well over the recogniser's target height. A filled header taken for a
// bar, its median glyph a rule's or a dot's, was enlarged some nine times in all and read
// slower than the whole page.
constexpr double letterBarRecogniserUpscale = 1.5;

}  // namespace

SheetLetterBar::Reader capitalsOf(const TextOCR& ocr)
{
    return [&ocr](const Image& bar) {
        TextOCR once = ocr;
        once.minimumTextHeight = 0.0f;
        once.maxUpscale = letterBarRecogniserUpscale;
        once.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return once.recognize(bar);
    };
}

}  // namespace VozudOzev
