/*
 * Keeps an OCR line's text, and for refitLine also its box, in step with its words after words are
 * rewritten, removed or replaced, and converts words and lines to and from JSON. Each edit helper
 * rebuilds the text only of lines it actually changed and returns how many words it touched.
 */
#include "VozudOzev/OCR/OCRLine.hpp"

#include <nlohmann/json.hpp>

namespace VozudOzev {

void rejoinWords(OCRLine& line)
{
    line.text.clear();
    for (const OCRWord& w : line.words)
        line.text += (line.text.empty() ? "" : " ") + w.text;
}

void refitLine(OCRLine& line)
{
    rejoinWords(line);
    // front() needs at least one word; the box becomes the union of all the word boxes, and
    // confidence is left unchanged.
    line.bbox = line.words.front().bbox;
    for (const OCRWord& w : line.words)
        line.bbox = line.bbox.unite(w.bbox);
}

int rewriteWords(std::vector<OCRLine>& lines, const std::function<bool(OCRWord&)>& rewrite)
{
    int changed = 0;
    for (OCRLine& line : lines) {
        bool any = false;
        for (OCRWord& w : line.words)
            if (rewrite(w)) {
                // Only words the callback reports as changed are marked; the flag is never cleared
                // here.
                w.rewritten = true;
                any = true;
                ++changed;
            }
        if (any)
            rejoinWords(line);
    }
    return changed;
}

int removeWords(std::vector<OCRLine>& lines, const std::function<bool(const OCRWord&)>& drop)
{
    int removed = 0;
    for (OCRLine& line : lines)
        if (const auto n = std::erase_if(line.words, drop); n > 0) {
            removed += static_cast<int>(n);
            rejoinWords(line);
        }
    // Every line left without words is removed, including lines that were already empty.
    std::erase_if(lines, [](const OCRLine& l) { return l.words.empty(); });
    return removed;
}

int replaceWords(std::vector<OCRLine>& lines,
                 const std::function<bool(const OCRWord&, std::vector<OCRWord>& out)>& replace)
{
    int replaced = 0;
    for (OCRLine& line : lines) {
        std::vector<OCRWord> words;
        bool changed = false;
        for (const OCRWord& w : line.words) {
            // Replacements go straight into the new list at the word's position; returning true
            // without appending anything deletes the word. The line's box is not refitted.
            if (replace(w, words)) {
                ++replaced;
                changed = true;
            } else {
                words.push_back(w);
            }
        }
        if (!changed)
            continue;
        line.words = std::move(words);
        rejoinWords(line);
    }
    return replaced;
}

// Every key is required: history records store OCR lines in this form.
void to_json(nlohmann::json& j, const OCRWord& w)
{
    j = nlohmann::json{{"text", w.text}, {"bbox", w.bbox}, {"confidence", w.confidence}};
    // rewritten and cells are written only when true; from_json reads a missing key as false, so a
    // round trip keeps them.
    if (w.rewritten)
        j["rewritten"] = true;
    if (w.cells)
        j["cells"] = true;
}

void from_json(const nlohmann::json& j, OCRWord& w)
{
    w.text = j.at("text").get<std::string>();
    w.bbox = j.at("bbox").get<BBox>();
    w.confidence = j.at("confidence").get<double>();
    w.rewritten = j.value("rewritten", false);
    w.cells = j.value("cells", false);
}

void to_json(nlohmann::json& j, const OCRLine& l)
{
    j = nlohmann::json{{"text", l.text}, {"bbox", l.bbox}, {"confidence", l.confidence}, {"words", l.words}};
}

void from_json(const nlohmann::json& j, OCRLine& l)
{
    l.text = j.at("text").get<std::string>();
    l.bbox = j.at("bbox").get<BBox>();
    l.confidence = j.at("confidence").get<double>();
    l.words = j.at("words").get<std::vector<OCRWord>>();
}

}  // namespace VozudOzev
