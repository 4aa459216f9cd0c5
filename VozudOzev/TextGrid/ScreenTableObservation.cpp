/*
 * Turns at most one recognised table into a document observation whose boxes are fractions of the
 * image, with y measured up from the image's foot, and lists the installed text-recognition
 * languages that a fixed code table can name, as expanded ICU language tags. Each table cell with
 * a row inside the table becomes one cell of its row.
 */
#include "VozudOzev/TextGrid/ScreenTableObservation.hpp"

#include <tesseract/baseapi.h>
#include <unicode/uloc.h>

#include <map>

namespace VozudOzev {

namespace {

NormalizedRect normalised(const BBox& b, double W, double H)
{
    // y flips so the box's bottom edge counts up from the image's foot: a box at y 10, height 20,
    // on a page 100 high gives 1 - 30/100 = 0.7.
    return {b.x / W, 1 - (b.y + b.h) / H, b.w / W, b.h / H};
}

// "en" -> "en-Latn-US"; the tag itself when ICU cannot expand it.
std::string maximal(const std::string& language)
{
    UErrorCode status = U_ZERO_ERROR;
    char full[ULOC_FULLNAME_CAPACITY] = {};
    // Likely subtags are filled in first; on failure the tag comes back as it was given.
    uloc_addLikelySubtags(language.c_str(), full, sizeof full, &status);
    if (U_FAILURE(status))
        return language;
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    // The expanded ICU locale is then written as a strict BCP 47 tag; a failure here also falls
    // back to the tag given.
    uloc_toLanguageTag(full, tag, sizeof tag, true, &status);
    return U_FAILURE(status) ? language : std::string(tag);
}

}  // namespace

namespace ScreenTableObservation {

DocumentObservation of(const std::optional<Table>& table, const Image& image)
{
    DocumentObservation observation;
    if (table) {
        const double W = image.width;
        const double H = image.height;
        DocumentTable& t = observation.tables.emplace_back();
        // A table without a box gets the empty box at the origin, which normalises to {0, 1, 0,
        // 0}.
        t.boundingBox = normalised(table->bbox.value_or(BBox{}), W, H);
        // A negative row count gives no rows, so every cell is then skipped by the range test
        // below.
        t.rows.resize(static_cast<size_t>(std::max(table->rows, 0)));
        for (const Cell& c : table->cells) {
            // Only the row is range-checked, which keeps the index into t.rows in bounds; columns
            // are taken as the cell gives them.
            if (c.row < 0 || c.row >= table->rows)
                continue;
            DocumentCell cell;
            // Spans become inclusive ranges: a cell at row 3 spanning 2 covers rows {3, 4}.
            cell.rows = {c.row, c.row + c.rowSpan - 1};
            cell.columns = {c.col, c.col + c.colSpan - 1};
            cell.transcript = c.text;
            cell.contentBox = normalised(c.bbox.value_or(BBox{}), W, H);
            // A cell without text is still added to its row, with no line; a missing confidence
            // counts as 0.
            if (!c.text.empty())
                cell.lines.push_back({c.text, c.confidence.value_or(0), cell.contentBox});
            t.rows[static_cast<size_t>(c.row)].push_back(std::move(cell));
        }
    }
    return observation;
}

std::vector<std::string> installedLanguages()
{
    static const std::map<std::string, std::string> primary{{"eng", "en"}, {"vie", "vi"}, {"deu", "de"},
                                                            {"fra", "fr"}, {"spa", "es"}, {"ita", "it"}};
    tesseract::TessBaseAPI api;
    // A failed start of the recogniser gives an empty list rather than an error.
    if (api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
        return {};
    std::vector<std::string> installed;
    api.GetAvailableLanguagesAsVector(&installed);
    api.End();
    std::vector<std::string> out;
    // Installed codes missing from the table are skipped; the rest keep the recogniser's order.
    for (const std::string& code : installed)
        if (auto it = primary.find(code); it != primary.end())
            out.push_back(maximal(it->second));
    return out;
}

}  // namespace ScreenTableObservation

}  // namespace VozudOzev
