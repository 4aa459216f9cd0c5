/*
 * Builds and runs table extraction along one of several roads. make turns the automatic road into
 * the structure road when a TableExtractor loads from the models, and into the screen road
 * otherwise, keeping why as modelProblem_. extract gives the page to the extractor when there is
 * one. Otherwise it reads OCR lines and passes them to fromLines, which finds the grid with the
 * screen recogniser or the text-grid engine. fromLines then tidies the cells and packs the table,
 * notes and timings into one Extraction.
 */
#include "VozudOzev/Extraction/Pipeline.hpp"

#include "VozudOzev/Extraction/DocumentsEngine.hpp"
#include "VozudOzev/Extraction/TableExtractor.hpp"
#include "VozudOzev/Model/Clock.hpp"
#include "VozudOzev/Model/VozudOzevError.hpp"
#include "VozudOzev/Platform/ModelError.hpp"
#include "VozudOzev/Repair/NumericCheck.hpp"
#include "VozudOzev/TextGrid/Words/LegibleText.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace VozudOzev {

namespace {

// Each road's command-line name. roadName and roadNamed both search this table, so a new road
// needs an entry here.
constexpr std::array<std::pair<Pipeline::Road, std::string_view>, 6> roadNames{{
    {Pipeline::Road::automatic, "auto"},
    {Pipeline::Road::structure, "structure"},
    {Pipeline::Road::assembler, "assembler"},
    {Pipeline::Road::screen, "document"},
    {Pipeline::Road::text, "text"},
    {Pipeline::Road::rules, "rules"},
}};

// Added to every screen-road result, so the meaning of its confidence values travels with the
// output.
constexpr const char* screenConfidenceNote =
    "confidence = lowest Tesseract word confidence over the cell's text segments";

// Cells in reading order, one per anchor (the first one on an anchor wins).
void tidyCells(Table& table)
{
    // The sort is stable, so cells sharing an anchor keep their original order and the erase below
    // keeps the first of them. For example, cells at (0,1), (0,0) and (0,1) become (0,0) and
    // (0,1).
    std::stable_sort(table.cells.begin(), table.cells.end(),
                     [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    std::set<std::pair<int, int>> anchors;
    // set::insert reports false for an anchor already seen, which marks the later cell for
    // removal.
    std::erase_if(table.cells, [&](const Cell& c) { return !anchors.insert({c.row, c.col}).second; });
}

std::string engineName(Pipeline::Road road)
{
    switch (road) {
    case Pipeline::Road::text:
        return "B";
    case Pipeline::Road::rules:
        return "B+";
    default:
        return "A";
    }
}

}  // namespace

std::shared_ptr<const DocumentRecognizer> DocumentRecognizer::standard()
{
    // Reads as the pipeline's screen road does, for callers that want the document form.
    static const std::shared_ptr<const DocumentRecognizer> shared =
        std::make_shared<ScreenTableRecognizer>(StructureAssembler::recommended().ocr);
    return shared;
}

std::string_view Pipeline::roadName(Road road)
{
    for (const auto& [r, name] : roadNames)
        if (r == road)
            return name;
    // A road missing from the table falls back to the name auto.
    return "auto";
}

std::optional<Pipeline::Road> Pipeline::roadNamed(std::string_view name)
{
    for (const auto& [road, n] : roadNames)
        if (n == name)
            return road;
    // Names match exactly; an unknown name gives no road.
    return std::nullopt;
}

Pipeline::Options Pipeline::standardOptions(const std::optional<ModelLocation>& models, bool preferDecimalComma)
{
    Options options;
    options.models = models;
    options.assembler.options.preferDecimalComma = preferDecimalComma;
    return options;
}

std::shared_ptr<const Pipeline> Pipeline::make(Options options)
{
    // Checked first, so switches that name no pass throw on every road, before any model loads.
    ScreenTableRecognizer::check(options.screenPasses);
    const Road asked = options.road;
    // Roads that never use the models are built as asked, with no attempt to load them.
    if (asked != Road::automatic && asked != Road::structure) {
        Road road = asked;
        auto pipeline = std::shared_ptr<Pipeline>(new Pipeline(std::move(options), road));
        // The assembler road gets an extractor whose structure callback returns an empty
        // StructureFile for any page.
        if (road == Road::assembler)
            pipeline->extractor_ = std::make_shared<TableExtractor>(
                [](const Image&, Dpi, const std::string&) { return StructureFile{}; }, pipeline->options_.assembler);
        return pipeline;
    }
    std::optional<std::string> problem;
    std::shared_ptr<const TableExtractor> extractor;
    if (!options.models) {
        problem = "no model folder";
    } else {
        // Only models that are missing, unreadable or broken leave the screen recogniser in
        // charge; any other failure is a fault and is thrown.
        try {
            extractor = std::make_shared<TableExtractor>(*options.models, options.computeUnits, options.assembler);
        } catch (const ModelError& e) {
            problem = e.what();
        } catch (const VozudOzevError& e) {
            problem = e.what();
        }
    }
    // Only the structure road turns a model problem into an exception; the automatic road keeps
    // the problem and falls back.
    if (problem && asked == Road::structure)
        throw ModelError(*problem);
    // The stored road is the one actually taken: structure when the extractor loaded, screen
    // otherwise.
    auto pipeline = std::shared_ptr<Pipeline>(new Pipeline(std::move(options), extractor ? Road::structure : Road::screen));
    pipeline->extractor_ = std::move(extractor);
    pipeline->modelProblem_ = std::move(problem);
    return pipeline;
}

TableExtraction::Extraction Pipeline::extract(const Image& image, Dpi dpi, const std::string& id) const
{
    // The structure and assembler roads end here; the roads below read the page themselves.
    if (extractor_)
        return extractor_->extract(image, dpi, id);
    // An empty page has nothing to read; the recognisers are not asked.
    if (image.empty())
        return fromLines({}, image, id, 0);
    const auto start = Clock::now();
    const TextOCR& ocr = options_.assembler.ocr;
    std::vector<std::string> readNotes;
    std::vector<OCRLine> lines =
        road_ == Road::screen ? ScreenTableRecognizer::read(ocr, image, readNotes, options_.screenPasses) : ocr.recognize(image);
    TableExtraction::Extraction extraction = fromLines(std::move(lines), image, id, Clock::millisecondsSince(start));
    // Read notes go ahead of the grid notes and keep the order in which they were made.
    extraction.output.notes.insert(extraction.output.notes.begin(), readNotes.begin(), readNotes.end());
    return extraction;
}

TableExtraction::Extraction Pipeline::extract(std::vector<OCRLine> lines, const Image& image, Dpi dpi,
                                              const std::string& id) const
{
    // Roads with an extractor ignore the given lines and read the page again.
    if (road_ != Road::screen && road_ != Road::text && road_ != Road::rules)
        return extract(image, dpi, id);
    // The reading time is 0 because the lines were read elsewhere.
    return fromLines(std::move(lines), image, id, 0);
}

TableExtraction::Extraction Pipeline::fromLines(std::vector<OCRLine> lines, const Image& image, const std::string& id,
                                                double readMs) const
{
    const auto start = Clock::now();
    const TextOCR& ocr = options_.assembler.ocr;
    std::vector<std::string> notes;
    std::optional<Table> table;
    if (image.empty()) {
        // Nothing to read; the recognisers take no empty page.
    } else if (road_ == Road::screen) {
        table = ScreenTableRecognizer::repaired(lines, image, ocr, notes, options_.screenPasses);
        // A legible page the recogniser makes no table of still shows what the text-only
        // engine finds in it, rather than nothing.
        if (!table && LegibleText().holds(lines)) {
            std::vector<std::string> textNotes;
            table = TextGridEngine(TextGridEngine::RuledLines::ignored, ocr).build(lines, &image, textNotes);
            // Numeric-check notes come after the note that names the fallback, and all of them
            // come after the screen recogniser's notes.
            if (table) {
                for (std::string& note : NumericCheck::notes(NumericCheck::apply(*table, image, ocr)))
                    textNotes.push_back(std::move(note));
                notes.push_back("the text read is legible: the table the text-only engine finds in it");
                notes.insert(notes.end(), textNotes.begin(), textNotes.end());
            }
        }
    } else {
        // The text and rules roads differ only in whether ruling lines guide the grid; only the
        // text road also runs the numeric check.
        const auto rules = road_ == Road::rules ? TextGridEngine::RuledLines::followed : TextGridEngine::RuledLines::ignored;
        table = TextGridEngine(rules, ocr).build(lines, &image, notes);
        if (table && road_ == Road::text)
            for (std::string& note : NumericCheck::notes(NumericCheck::apply(*table, image, ocr)))
                notes.push_back(std::move(note));
    }
    std::vector<Table> tables;
    // A page yields at most one table.
    if (table) {
        tidyCells(*table);
        tables.push_back(std::move(*table));
    }
    if (road_ == Road::screen) {
        if (tables.empty())
            notes.push_back("no table detected");
        notes.push_back(screenConfidenceNote);
        // modelProblem_ is set only when the automatic road fell back, so this note then leads the
        // list.
        if (modelProblem_)
            notes.insert(notes.begin(), DocumentsEngine::withoutModelsNote);
    }
    const double elapsed = readMs + Clock::millisecondsSince(start);
    EngineOutput output(id, engineName(road_), image.width, image.height, elapsed, std::move(tables),
                        std::string("line"), std::move(notes));
    // The line-based roads predict no structure, so this record holds only the id and the page
    // size.
    StructureFile structure{id, image.width, image.height, 0.0, {}};
    return {std::move(output), std::move(structure), std::move(lines), {elapsed, 0, elapsed}};
}

}  // namespace VozudOzev
