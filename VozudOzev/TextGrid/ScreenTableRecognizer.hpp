#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/OCR/TextOCR.hpp"
#include "VozudOzev/Platform/DocumentRecognizer.hpp"
#include "VozudOzev/TextGrid/Passes/PassDescription.hpp"
#include "VozudOzev/TextGrid/Passes/PassReport.hpp"
#include "VozudOzev/TextGrid/Passes/PassSwitches.hpp"

#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// The document recogniser on Linux: one table rebuilt from what the screen shows. The
// page is read once; ruling lines (full or partial), background band edges (zebra rows,
// header bars, selection) and border characters of terminal tables become separators,
// border characters never reach a cell, the text between separators is cut into columns
// by the gaps all rows share, and screen chrome (spreadsheet column letters and row
// numbers, a widget's row header) is kept out of the grid. Every decision leaves a note.
//
// Two stages of named passes over one page (ScreenPage): the read stage re-reads parts of
// the page's lines, the build stage turns the lines into a table. Any pass can be left out
// and any of its parameters set by name (PassSwitches); passes() lists them in order.
class ScreenTableRecognizer final : public DocumentRecognizer {
public:
    explicit ScreenTableRecognizer(TextOCR ocr, PassSwitches switches = {})
        : ocr_(std::move(ocr)), switches_(std::move(switches))
    {
    }

    std::vector<DocumentObservation> perform(const Image& image) const override;
    std::vector<std::string> supportedLanguages() const override;

    // The page's lines: one reading, then the read stage's re-reads (light text on dark bars
    // read again inverted, ...). reports, when given, gets each pass's report.
    static std::vector<OCRLine> read(const TextOCR& ocr, const Image& image, std::vector<std::string>& notes,
                                     const PassSwitches& switches = {}, std::vector<PassReport>* reports = nullptr);

    // The table of recognised lines over their image, or nothing; decisions go to notes.
    static std::optional<Table> build(const std::vector<OCRLine>& lines, const Image& image,
                                      std::vector<std::string>& notes, const PassSwitches& switches = {},
                                      std::vector<PassReport>* reports = nullptr);

    // The table built, then its numbers checked against the pixels.
    static std::optional<Table> repaired(const std::vector<OCRLine>& lines, const Image& image, const TextOCR& ocr,
                                         std::vector<std::string>& notes, const PassSwitches& switches = {});

    // Every pass of the read stage, then of the build stage, in the order they run, with
    // their parameters as the switches set them.
    static std::vector<PassDescription> passes(const PassSwitches& switches = {});

    // Throws VozudOzevError when the switches name a pass or a parameter there is not.
    static void check(const PassSwitches& switches);

    const TextOCR& ocr() const { return ocr_; }

private:
    TextOCR ocr_;
    PassSwitches switches_;
};

}  // namespace VozudOzev
