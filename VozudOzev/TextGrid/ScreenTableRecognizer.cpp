/*
 * Runs the two pass stages over a page: read takes a first reading and re-reads its lines pass by
 * pass, build turns lines into a table through a shared Layout, and repaired adds the numeric
 * check, which perform wraps into one observation. Switches are checked against both stages'
 * passes before use, and each stage's list is tuned with them. One notes vector gathers every
 * pass's notes across all the steps, in the order they run.
 */
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/Model/VozudOzevError.hpp"
#include "VozudOzev/OCR/ReadAhead.hpp"
#include "VozudOzev/Repair/NumericCheck.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/ScreenTableObservation.hpp"
#include "VozudOzev/TextGrid/Stages/FirstReading.hpp"
#include "VozudOzev/TextGrid/Stages/ColumnPasses.hpp"
#include "VozudOzev/TextGrid/Stages/Layout.hpp"
#include "VozudOzev/TextGrid/Stages/PhrasePasses.hpp"
#include "VozudOzev/TextGrid/Stages/ReadPasses.hpp"
#include "VozudOzev/TextGrid/Stages/ReadWork.hpp"
#include "VozudOzev/TextGrid/Stages/RowPasses.hpp"
#include "VozudOzev/TextGrid/Stages/SeparatorPasses.hpp"
#include "VozudOzev/TextGrid/Stages/TablePasses.hpp"
#include "VozudOzev/TextGrid/Stages/WordPasses.hpp"
#include "VozudOzev/TextGrid/Words/LegibleText.hpp"
#include "VozudOzev/TextGrid/Words/TextChanges.hpp"

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace VozudOzev {

namespace {

// The build stage: from the lines read to one table, step by step, the stages in order.
std::vector<ScreenPass<Layout>> buildPasses()
{
    std::vector<ScreenPass<Layout>> passes;
    for (std::vector<ScreenPass<Layout>> (*stage)() :
         {&wordPasses, &separatorPasses, &phrasePasses, &rowPasses, &columnPasses, &tablePasses}) {
        const std::vector<ScreenPass<Layout>> part = stage();
        passes.insert(passes.end(), part.begin(), part.end());
    }
    return passes;
}

// The stage's passes with the switches' parameters set; those of the other stage are left
// to it (check has found every one a pass).
template <class Work>
std::vector<ScreenPass<Work>> tuned(std::vector<ScreenPass<Work>> passes, const PassSwitches& switches)
{
    for (const auto& [key, value] : switches.parameters) {
        // Keys read "pass.field", split at the first dot; with no dot, find gives npos, and both
        // the pass and the field come out as the whole key.
        const size_t dot = key.find('.');
        const std::string_view pass = std::string_view(key).substr(0, dot);
        const std::string_view field = std::string_view(key).substr(dot + 1);
        // Every pass of this name takes the value; a key naming a pass of the other stage matches
        // none here and is left alone.
        for (ScreenPass<Work>& p : passes)
            if (p.name() == pass && !p.set(field, value))
                throw VozudOzevError::invalidInput("pass " + std::string(pass) + " has no parameter \"" +
                                                   std::string(field) + "\" (--list-passes lists them)");
    }
    return passes;
}

template <class Work>
void describe(const std::vector<ScreenPass<Work>>& passes, const std::string& stage, std::vector<PassDescription>& out)
{
    for (const ScreenPass<Work>& p : passes)
        out.push_back({stage, std::string(p.name()), p.parameters()});
}

// One pass over the page's lines, its re-reads read ahead side by side (ReadAhead): each
// run starts from the lines as they were, the last run's result stands.
PassReport rereadLines(const TextOCR& ocr, ScreenPage& page, std::vector<OCRLine>& lines,
                       const ScreenPass<ReadWork>& pass, const TintedArea* tinted)
{
    // The copy lets each read-ahead run restart from the same lines; lines and report are reset
    // every run, so what the last run leaves is returned.
    const std::vector<OCRLine> input = lines;
    PassReport report;
    ReadAhead::run(ocr, [&](const ReadAhead::Run& run) {
        lines = input;
        report = PassReport{std::string(pass.name()), 0, {}, {}};
        ReadWork work{run.ocr, lines, tinted};
        pass.run(page, work, report);
    });
    return report;
}

}  // namespace

std::vector<DocumentObservation> ScreenTableRecognizer::perform(const Image& image) const
{
    // An empty image still gives one observation, empty, rather than none.
    if (image.empty())
        return {DocumentObservation{}};
    std::vector<std::string> notes;
    const std::vector<OCRLine> lines = read(ocr_, image, notes, switches_);
    const std::optional<Table> table = repaired(lines, image, ocr_, notes, switches_);
    DocumentObservation observation = ScreenTableObservation::of(table, image);
    observation.notes = std::move(notes);
    return {std::move(observation)};
}

std::optional<Table> ScreenTableRecognizer::repaired(const std::vector<OCRLine>& lines, const Image& image,
                                                     const TextOCR& ocr, std::vector<std::string>& notes,
                                                     const PassSwitches& switches)
{
    std::optional<Table> table = build(lines, image, notes, switches);
    // The numeric check runs only on a built table; its notes follow the build stage's.
    if (table)
        for (std::string& note : NumericCheck::notes(NumericCheck::apply(*table, image, ocr)))
            notes.push_back(std::move(note));
    return table;
}

std::vector<OCRLine> ScreenTableRecognizer::read(const TextOCR& ocr, const Image& image, std::vector<std::string>& notes,
                                                 const PassSwitches& switches, std::vector<PassReport>* reports)
{
    // Without switches there is nothing to check; tuned below still throws for a parameter a pass
    // lacks.
    if (!switches.empty())
        check(switches);
    const std::vector<ScreenPass<ReadWork>> passes = tuned(readPasses(), switches);
    FirstReading firstReading = readFirst(ocr, image, passes, switches, notes);
    const TextOCR& work = firstReading.ocr;
    const std::optional<TintedArea>& tinted = firstReading.tinted;
    std::vector<OCRLine> lines = std::move(firstReading.lines);
    // The lines as first read are kept to compare with the re-read ones once every pass has run.
    const std::vector<OCRLine> first = lines;
    // One page for all the passes, so what a pass measures on it (the text height) stays for the
    // passes after it.
    ScreenPage page(image);
    for (const ScreenPass<ReadWork>& pass : passes) {
        if (switches.skipped.count(std::string(pass.name())) > 0)
            continue;
        // A page with no legible text once its regions are read again makes no table whatever
        // its words read again say: the word by word re-reads, many on such a page, are not made.
        if (pass.name() == firstWordPass && !LegibleText().holds(lines)) {
            if (LegibleText::confidence(lines))
                notes.push_back("no legible text: words not read again");
            break;
        }
        PassReport report = rereadLines(work, page, lines, pass, tinted ? &*tinted : nullptr);
        notes.insert(notes.end(), report.notes.begin(), report.notes.end());
        if (reports)
            reports->push_back(std::move(report));
    }
    // Where the re-reads overruled a sure reading or lost a word, and the glyph checks'
    // changes a re-read may have read anew, the words stay marked for the grid to flag.
    std::vector<BBox> changed = TextChanges::overruled(first, lines);
    for (const BBox& b : TextChanges::rewritten(first))
        changed.push_back(b);
    TextChanges::mark(lines, changed);
    return lines;
}

std::optional<Table> ScreenTableRecognizer::build(const std::vector<OCRLine>& input, const Image& image,
                                                  std::vector<std::string>& notes, const PassSwitches& switches,
                                                  std::vector<PassReport>* reports)
{
    if (!switches.empty())
        check(switches);
    ScreenPage page(image);
    Layout L;
    // The build starts with the input lines both as the border lines and as the stripped ones.
    L.border.lines = input;
    L.stripped = input;
    for (const ScreenPass<Layout>& pass : tuned(buildPasses(), switches)) {
        if (switches.skipped.count(std::string(pass.name())) > 0)
            continue;
        PassReport report{std::string(pass.name()), 0, {}, {}};
        pass.run(page, L, report);
        notes.insert(notes.end(), report.notes.begin(), report.notes.end());
        if (reports)
            reports->push_back(std::move(report));
        // A pass that stops the layout ends the build with no table; the notes of the passes run
        // so far stay.
        if (L.stopped)
            return std::nullopt;
    }
    if (!L.table)
        return std::nullopt;
    notes.push_back("table of " + std::to_string(L.table->rows) + " rows and " + std::to_string(L.table->cols) +
                    " columns");
    return std::move(L.table);
}

std::vector<PassDescription> ScreenTableRecognizer::passes(const PassSwitches& switches)
{
    // Unlike read and build, listing always checks, even with no switches.
    check(switches);
    std::vector<PassDescription> out;
    describe(tuned(readPasses(), switches), "read", out);
    describe(tuned(buildPasses(), switches), "build", out);
    return out;
}

void ScreenTableRecognizer::check(const PassSwitches& switches)
{
    // A name from either stage is accepted for skipping or for a parameter.
    std::set<std::string> names;
    for (const auto& p : readPasses())
        names.emplace(p.name());
    for (const auto& p : buildPasses())
        names.emplace(p.name());
    const auto known = [&](std::string_view name, std::string_view what) {
        if (names.count(std::string(name)) == 0)
            throw VozudOzevError::invalidInput("unknown pass \"" + std::string(name) + "\" " + std::string(what) +
                                               " (--list-passes lists them)");
    };
    for (const std::string& name : switches.skipped)
        known(name, "to skip");
    for (const auto& [key, value] : switches.parameters)
        known(std::string_view(key).substr(0, key.find('.')), "in --param " + key);
    // A parameter the pass does not have is thrown as the stage's list is tuned.
    tuned(readPasses(), switches);
    tuned(buildPasses(), switches);
}

std::vector<std::string> ScreenTableRecognizer::supportedLanguages() const
{
    return ScreenTableObservation::installedLanguages();
}

}  // namespace VozudOzev
