/*
 * Checks how a feedback draft turns its kind, message and reply address into a mail subject and
 * body, and how system details are parsed into the lines appended to that body. The tests are
 * table-driven: each case list pairs inputs with expected strings, built through the helpers draft
 * and repeated, with SCOPED_TRACE naming the failing input. The fixed info value supplies the
 * system block for the body checks, while make, distribution and cpuModel are fed raw texts in the
 * formats of os-release and cpuinfo files.
 */
#include "Kestrow/Feedback/FeedbackDraft.hpp"

#include <gtest/gtest.h>

using namespace Kestrow;

namespace {

// Fixed system details that body() is expected to render as four lines: version, channel, system
// and CPU.
const FeedbackSystemInfo info{"1.4 (212)", "Web (direct)", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0", "Xeon"};

// Builds a draft from a message, with the reply address empty and the kind bug unless given.
FeedbackDraft draft(std::string message, std::string reply = {}, FeedbackKind kind = FeedbackKind::bug)
{
    FeedbackDraft d;
    d.kind = kind;
    d.message = std::move(message);
    d.replyEmail = std::move(reply);
    return d;
}

// Concatenates piece the given number of times, used to build messages right at and just past the
// subject cut.
std::string repeated(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace

TEST(FeedbackKind, RawValuesAreExactAndOrdered)
{
    // Each raw value must round-trip exactly: lookups are case-sensitive and do not trim, so
    // "misreadtable", "Bug", "bug " and "" give no kind; mail names are checked only for known
    // kinds.
    const struct {
        std::string_view raw;
        std::optional<FeedbackKind> kind;
        std::string_view mailName;
    } cases[] = {
        {"bug", FeedbackKind::bug, "Bug"},
        {"misreadTable", FeedbackKind::misreadTable, "Misread table"},
        {"suggestion", FeedbackKind::suggestion, "Suggestion"},
        {"misreadtable", std::nullopt, ""},
        {"Bug", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"bug ", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.raw));
        EXPECT_EQ(FeedbackKinds::fromRawValue(c.raw), c.kind);
        if (c.kind) {
            EXPECT_EQ(FeedbackKinds::rawValue(*c.kind), c.raw);
            EXPECT_EQ(FeedbackKinds::mailName(*c.kind), c.mailName);
        }
    }
    // allCases lists the kinds in the order bug, misreadTable, suggestion.
    EXPECT_EQ(FeedbackKinds::allCases[0], FeedbackKind::bug);
    EXPECT_EQ(FeedbackKinds::allCases[1], FeedbackKind::misreadTable);
    EXPECT_EQ(FeedbackKinds::allCases[2], FeedbackKind::suggestion);
}

TEST(FeedbackDraft, CanSendNeedsMoreThanWhiteSpace)
{
    EXPECT_FALSE(draft("").canSend());
    // Unicode white space such as U+2028 and U+3000 counts as empty, but one visible character is
    // enough to allow sending.
    EXPECT_FALSE(draft(" \n\t\r\n\u2028\u3000 ").canSend());
    EXPECT_TRUE(draft("\n x \n").canSend());
}

TEST(FeedbackDraft, ReplyAddressValidity)
{
    // A blank address counts as valid; otherwise surrounding white space is ignored, and the
    // address needs one @ with text before it, a dot in the domain with characters on both sides,
    // and no white space inside.
    const struct {
        std::string address;
        bool valid;
    } cases[] = {
        {"", true},
        {"   \t ", true},
        {"a@b.c", true},
        {"  first.last@mail.example.org\t", true},
        {"a.b@c.d.e", true},
        {"a@b.c.", true},  // a dot with characters on both sides stands before the last one
        {"a@b", false},
        {"a@b.", false},
        {"a@.b", false},
        {"@b.c", false},
        {"a@@b.c", false},
        {"a@b@c.d", false},
        {"a b@c.d", false},
        {"a@b\u00a0c.d", false},
        {"a@b.c\nd", false},
        {"ab.c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(draft("x", c.address).replyEmailIsValid(), c.valid);
    }
}

TEST(FeedbackDraft, SubjectTakesTheFirstLineCutToSixtyCharacters)
{
    const std::string sixty = repeated("a", 60);
    // The ZWJ-joined emoji and "e" with a combining accent each count as one character, so the cut
    // counts what a reader sees: 61 such units keep 60 and gain "…".
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one character
    // The subject is "Vantrel feedback: " plus the kind's mail name, then " — " and the first
    // non-blank line with leading blanks dropped and trailing ones kept; lines end at \n, \r or
    // U+2028, and exactly 60 characters pass uncut.
    const struct {
        std::string message;
        FeedbackKind kind;
        std::string subject;
    } cases[] = {
        {"", FeedbackKind::suggestion, "Vantrel feedback: Suggestion"},
        {" \n ", FeedbackKind::bug, "Vantrel feedback: Bug"},
        {"Totals wrong", FeedbackKind::bug, "Vantrel feedback: Bug — Totals wrong"},
        {"Totals wrong", FeedbackKind::misreadTable, "Vantrel feedback: Misread table — Totals wrong"},
        {"\n\n  \r\n  First real line\nsecond", FeedbackKind::bug, "Vantrel feedback: Bug — First real line"},
        {"Ends in blanks  \nnext", FeedbackKind::bug, "Vantrel feedback: Bug — Ends in blanks  "},
        {"one\u2028two", FeedbackKind::bug, "Vantrel feedback: Bug — one"},
        {"one\rtwo", FeedbackKind::bug, "Vantrel feedback: Bug — one"},
        {sixty, FeedbackKind::bug, "Vantrel feedback: Bug — " + sixty},
        {sixty + "b", FeedbackKind::bug, "Vantrel feedback: Bug — " + sixty + "…"},
        {repeated(family, 60), FeedbackKind::bug, "Vantrel feedback: Bug — " + repeated(family, 60)},
        {repeated(family, 61), FeedbackKind::bug, "Vantrel feedback: Bug — " + repeated(family, 60) + "…"},
        {repeated("e\u0301", 61), FeedbackKind::bug, "Vantrel feedback: Bug — " + repeated("e\u0301", 60) + "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(draft(c.message, {}, c.kind).subject(), c.subject);
    }
}

TEST(FeedbackDraft, BodyCombinations)
{
    // The system block body() is expected to write from info, each line ending in a newline.
    const std::string system =
        "Vantrel 1.4 (212)\nChannel: Web (direct)\nDebian GNU/Linux 12 (bookworm), kernel 6.1.0\nCPU: Xeon\n";
    // The body is the message trimmed at both ends, a blank line, "---", a "Reply to:" line only
    // for a non-blank trimmed address, the type, the system block, and an "Attachments:" line
    // joining names with ", " only when names are given.
    const struct {
        std::string message, reply;
        FeedbackKind kind;
        std::vector<std::string> names;
        std::string body;
    } cases[] = {
        {"Hello", "", FeedbackKind::bug, {}, "Hello\n\n---\nType: Bug\n" + system},
        {"  Hello\nthere \n\n", "  me@x.org ", FeedbackKind::suggestion, {},
         "Hello\nthere\n\n---\nReply to: me@x.org\nType: Suggestion\n" + system},
        {"Bad", "me@x.org", FeedbackKind::misreadTable, {"capture.png", "table.csv"},
         "Bad\n\n---\nReply to: me@x.org\nType: Misread table\n" + system + "Attachments: capture.png, table.csv\n"},
        {"Bad", " \t", FeedbackKind::misreadTable, {"table.csv"},
         "Bad\n\n---\nType: Misread table\n" + system + "Attachments: table.csv\n"},
        {"", "", FeedbackKind::bug, {}, "\n\n---\nType: Bug\n" + system},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(draft(c.message, c.reply, c.kind).body(info, c.names), c.body);
    }
}

TEST(FeedbackSystemInfo, LinesFromTheSystemsTexts)
{
    const std::string cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
                                "\nprocessor\t: 1\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n";
    // make takes the version, build number, os-release text, kernel release and cpuinfo text; both
    // input sets here yield the channel "Built from source".
    const FeedbackSystemInfo made = FeedbackSystemInfo::make(
        "1.4", "212", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "6.1.0-18-amd64",
        cpuinfo);
    // A build made from this checkout says so; it was never handed out on the web.
    EXPECT_EQ(made.lines(), (std::vector<std::string>{"Vantrel 1.4 (212)", "Channel: Built from source",
                                                      "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64",
                                                      "CPU: Intel(R) Xeon(R) CPU @ 2.20GHz"}));
    // Empty inputs fall back to version 0, build 0, "Linux", kernel "unknown" and CPU "unknown".
    const FeedbackSystemInfo bare = FeedbackSystemInfo::make("", "", "", "", "");
    EXPECT_EQ(bare.lines(), (std::vector<std::string>{"Vantrel 0 (0)", "Channel: Built from source",
                                                      "Linux, kernel unknown", "CPU: unknown"}));

    // distribution prefers PRETTY_NAME, else joins NAME and VERSION_ID; it skips comment lines,
    // accepts single or double quotes, resolves backslash escapes, turns a tab into a space, drops
    // the control byte, and gives "Linux" for an empty value.
    const struct {
        std::string osRelease, name;
    } releases[] = {
        {"PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
        {"# comment\nNAME=Fedora\nVERSION_ID=40\n", "Fedora 40"},
        {"NAME=\"Odd \\\"quoted\\\" \\$name\"\n", "Odd \"quoted\" $name"},
        {"PRETTY_NAME=\"Tab\there\x01\"\n", "Tab here"},
        {"PRETTY_NAME=\n", "Linux"},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(r.osRelease);
        EXPECT_EQ(FeedbackSystemInfo::distribution(r.osRelease), r.name);
    }
    // cpuModel falls back to the Hardware field when the model name is missing or empty, and gives
    // "unknown" for text with no field at all.
    EXPECT_EQ(FeedbackSystemInfo::cpuModel("processor : 0\nHardware : BCM2835\n"), "BCM2835");
    EXPECT_EQ(FeedbackSystemInfo::cpuModel("model name :\nHardware : X\n"), "X");
    EXPECT_EQ(FeedbackSystemInfo::cpuModel(std::string(300, 'z')), "unknown");
    // An overlong name is cut to at most 200 bytes.
    EXPECT_LE(FeedbackSystemInfo::distribution("PRETTY_NAME=" + std::string(5000, 'x')).size(), 200u);

    // This machine: four lines, each on one line.
    const FeedbackSystemInfo here = FeedbackSystemInfo::current("1.0", "7");
    EXPECT_EQ(here.appVersion, "1.0 (7)");
    EXPECT_NE(here.system.find(", kernel "), std::string::npos);
    for (const std::string& line : here.lines())
        EXPECT_EQ(line.find('\n'), std::string::npos);
}
