/*
 * Tests the switches that skip recognizer passes or set their parameters. They check that the list
 * of passes is well formed and ordered by stage. They check that unknown names and malformed
 * values are refused with a readable message, both by the check and by a build. They check that a
 * set value reaches its pass and changes what a build yields, and that skipping a pass drops its
 * report, its notes and its effect on the grid.
 */
#include "VozudOzev/Model/VozudOzevError.hpp"
#include "VozudOzev/TextGrid/Passes/PassSwitches.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"

#include "Support/ScreenFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

using namespace VozudOzev;
namespace ScreenFixtures = TestSupport::ScreenFixtures;

namespace {

// The message the switches are refused with, or "" when they are taken.
std::string refusal(const PassSwitches& switches)
{
    // A refusal is raised as a VozudOzevError, so catching it here turns each case into a plain
    // string compare.
    try {
        ScreenTableRecognizer::check(switches);
    } catch (const VozudOzevError& e) {
        return e.what();
    }
    return "";
}

// Returns the first report whose pass matches, or nullptr; the skip test relies on nullptr to show
// a skipped pass left no report.
const PassReport* reportOf(const std::vector<PassReport>& reports, const std::string& pass)
{
    const auto it = std::find_if(reports.begin(), reports.end(), [&](const PassReport& r) { return r.pass == pass; });
    return it == reports.end() ? nullptr : &*it;
}

}  // namespace

TEST(PassSwitches, EveryPassNamedOnceInLowerCamelCaseWithinItsStage)
{
    const std::vector<PassDescription> passes = ScreenTableRecognizer::passes();
    std::set<std::string> names;
    std::set<std::string> stages;
    for (const PassDescription& p : passes) {
        SCOPED_TRACE(p.name);
        // set::insert returns false in .second when the name is already present, which is how a
        // duplicate is caught.
        EXPECT_TRUE(names.insert(p.name).second) << "named twice";
        // This must stop the iteration before p.name[0] is read, so an empty name cannot index
        // past the string.
        ASSERT_FALSE(p.name.empty());
        // The cast matters because std::islower is undefined for negative char values other than
        // EOF.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(p.name[0])));
        EXPECT_TRUE(std::all_of(p.name.begin(), p.name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
        std::set<std::string> fields;
        for (const PassDescription::Parameter& f : p.parameters)
            EXPECT_TRUE(fields.insert(f.name).second) << f.name << " listed twice";
        stages.insert(p.stage);
    }
    EXPECT_EQ(stages, (std::set<std::string>{"read", "build"}));
    // The read stage runs first, then the build stage, each as one run.
    const auto firstBuild = std::find_if(passes.begin(), passes.end(), [](const auto& p) { return p.stage == "build"; });
    // Every pass from the first build pass to the end must be a build pass, so no read pass comes
    // after a build pass.
    EXPECT_TRUE(std::all_of(firstBuild, passes.end(), [](const auto& p) { return p.stage == "build"; }));
}

TEST(PassSwitches, UnknownNamesAndMalformedValuesAreRefusedClearly)
{
    // Each case fills exactly one of skip or param, and the other stays nullptr.
    const struct {
        const char* skip;
        const char* param;
        const char* says;  // part of the message; "" when the switches are taken
    } cases[] = {
        {"dropTitle", nullptr, ""},
        {"dropTitle,readDarkBars", nullptr, ""},
        {nullptr, "joinMultiLineRows.maxLinesPerCell=12", ""},
        {nullptr, "readTintedCells.surerBy=-1e-2", ""},
        {"dropTitel", nullptr, "unknown pass \"dropTitel\""},
        {nullptr, "dropTitel.maxLines=3", "unknown pass \"dropTitel\""},
        {nullptr, "dropTitle.maxLine=3", "pass dropTitle has no parameter \"maxLine\""},
        {nullptr, "stripBorders.anything=1", "pass stripBorders has no parameter \"anything\""},
        {nullptr, "dropTitle.maxLines=three", "takes a number, not \"three\""},
        {nullptr, "dropTitle.maxLines=3,5", "takes a number"},
        {nullptr, "dropTitle.maxLines=", "takes a number"},
        {nullptr, "dropTitle=3", "PASS.FIELD=VALUE"},
        {nullptr, "dropTitle.maxLines", "PASS.FIELD=VALUE"},
        {"a,,b", nullptr, "empty pass name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skip ? c.skip : c.param);
        std::string message;
        // The switches may be refused either when they are stored or by the check, so both places
        // feed the same message.
        try {
            PassSwitches switches;
            if (c.skip)
                switches.skip(c.skip);
            if (c.param)
                switches.set(c.param);
            message = refusal(switches);
        } catch (const VozudOzevError& e) {
            message = e.what();
        }
        // A taken case must yield no message at all; a refused one only needs to contain the
        // expected fragment.
        if (std::string(c.says).empty())
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // The stages refuse them too rather than run without them.
    PassSwitches unknown;
    // This checks that a build given a bad name throws rather than ignoring the switch.
    unknown.skip("noSuchPass");
    std::vector<std::string> notes;
    EXPECT_THROW(ScreenTableRecognizer::build(ScreenFixtures::lines("mono-underscores"),
                                              ScreenFixtures::image("mono-underscores"), notes, unknown),
                 VozudOzevError);
}

TEST(PassSwitches, AParameterReachesItsPass)
{
    PassSwitches switches;
    // A confidence floor of 1.5 is above any reading, so the measuring pass treats the page as
    // noise.
    switches.set("measureText.minConfidence=1.5");
    switches.set("joinMultiLineRows.maxLinesPerCell=12");
    for (const PassDescription& p : ScreenTableRecognizer::passes(switches))
        for (const PassDescription::Parameter& f : p.parameters) {
            if (p.name == "measureText" && f.name == "minConfidence")
                EXPECT_EQ(f.value, 1.5);
            if (p.name == "joinMultiLineRows" && f.name == "maxLinesPerCell")
                EXPECT_EQ(f.value, 12);
        }
    // No reading is that sure: the page is noise to the pass that measures it.
    std::vector<std::string> notes;
    // With default switches the same fixture builds; only the switches below make it fail.
    EXPECT_TRUE(ScreenTableRecognizer::build(ScreenFixtures::lines("mono-underscores"),
                                             ScreenFixtures::image("mono-underscores"), notes));
    // The notes are cleared so the search below sees only the notes from the run with switches.
    notes.clear();
    EXPECT_FALSE(ScreenTableRecognizer::build(ScreenFixtures::lines("mono-underscores"),
                                              ScreenFixtures::image("mono-underscores"), notes, switches));
    EXPECT_NE(std::find_if(notes.begin(), notes.end(), [](const std::string& n) { return n.find("mostly noise") != std::string::npos; }),
              notes.end());
}

TEST(PassSwitches, ASkippedPassLeavesUndoneWhatItDoes)
{
    const struct {
        const char* fixture;
        const char* pass;
    } cases[] = {
        {"mono-underscores", "joinUnderscores"},
        {"qt-row-header-no-grid", "dropScreenChrome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " without " + c.pass);
        const Image image = ScreenFixtures::image(c.fixture);
        const std::vector<OCRLine> lines = ScreenFixtures::lines(c.fixture);
        std::vector<std::string> notes;
        std::vector<PassReport> reports;
        // The {} argument means default switches, and passing &reports asks for one report per
        // pass that ran.
        const std::optional<Table> all = ScreenTableRecognizer::build(lines, image, notes, {}, &reports);
        const PassReport* report = reportOf(reports, c.pass);
        ASSERT_TRUE(all && report);
        // Both must hold in the full run, or skipping the pass could not show any difference.
        EXPECT_GT(report->changed, 0);
        ASSERT_FALSE(report->notes.empty());

        PassSwitches switches;
        switches.skip(c.pass);
        std::vector<std::string> notesWithout;
        std::vector<PassReport> reportsWithout;
        const std::optional<Table> without =
            ScreenTableRecognizer::build(lines, image, notesWithout, switches, &reportsWithout);
        EXPECT_EQ(reportOf(reportsWithout, c.pass), nullptr);
        // Exactly one report fewer, so skipping removes only the named pass and no other.
        EXPECT_EQ(reportsWithout.size() + 1, reports.size());
        // The skipped pass's first note must not come from any other pass either.
        EXPECT_EQ(std::count(notesWithout.begin(), notesWithout.end(), report->notes.front()), 0);
        ASSERT_TRUE(without);
        // The grids must differ, which shows the pass's work is not redone elsewhere.
        EXPECT_NE(without->grid(), all->grid());
    }
}
