/*
 * Gathers the technical details that go with a feedback message. current reads the os-release
 * text, the kernel release from uname and the cpuinfo text, then hands these raw texts to make;
 * make can also be called with fixed texts in place of the machine's files. make builds the four
 * fields, using distribution and cpuModel, which parse the texts with the small helpers here.
 * Every value taken from these texts passes through cleaned, which turns control characters into
 * spaces and stops before the character that would take it past maxFieldBytes.
 */
#include "Kestrow/Feedback/FeedbackSystemInfo.hpp"

#include "Kestrow/Services/BuildVersion.hpp"
#include "VozudOzev/Model/Unicode.hpp"

#include <sys/utsname.h>

#include <fstream>
#include <map>

namespace Kestrow {

namespace {

// How this build reaches its users, as its configuration says.
constexpr std::string_view distributionChannel = VANTREL_CHANNEL;
// Texts read from the system go into a mail: printable, valid and short.
constexpr size_t maxFieldBytes = 200;

// An unreadable file gives an empty string, which callers treat as absent. Reading stops once the
// text reaches 64 KiB; that is sixteen full 4096-byte reads, so no more than 65536 bytes are kept.
std::string readSmallFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text;
    char buffer[4096];
    // cpuinfo repeats one block per core; the first few kilobytes hold what we read.
    while (text.size() < 64 * 1024) {
        in.read(buffer, sizeof buffer);
        // At end of file a short read still appends its bytes, and the next read returns zero.
        if (in.gcount() <= 0)
            break;
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    return text;
}

// Code points below 0x20, DEL and 0x80–0x9f become spaces. Each character is appended to a copy
// first, so a multi-byte character never crosses the limit: with 199 bytes kept, a 2-byte
// character would make 201, so the text ends at 199. The trim at the end removes spaces at the
// edges, including ones that came from newlines.
std::string cleaned(std::string_view text)
{
    std::string out;
    for (char32_t cp : VozudOzev::Unicode::decode(text)) {
        if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0))
            cp = U' ';
        std::string next = out;
        VozudOzev::Unicode::append(next, cp);
        if (next.size() > maxFieldBytes)
            break;
        out = std::move(next);
    }
    return VozudOzev::Unicode::trimmed(out);
}

// One os-release value: double or single quotes removed, backslash escapes undone.
std::string unquoted(std::string_view value)
{
    std::string out;
    char quote = 0;
    // Only the quote that opened a quoted part can close it. Inside single quotes a backslash is
    // kept as it is; elsewhere it copies the next character literally. So "a\"b" gives a"b and
    // 'a\b' gives a\b; a lone backslash at the very end falls to the last branch and is kept.
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'' && i + 1 < value.size()) {
            out += value[++i];
        } else {
            out += c;
        }
    }
    return out;
}

// Splits the text at newlines. Lines without '=' and lines starting with '#' are skipped; keys are
// kept untrimmed, while values are unquoted and cleaned.
std::map<std::string, std::string, std::less<>> osReleaseFields(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> fields;
    size_t start = 0;
    // Using <= also reads a last line with no newline. When the text ends in a newline, the extra
    // pass sees an empty line, skips it and exits with start past the end.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && !line.empty() && line.front() != '#')
            fields.emplace(std::string(line.substr(0, eq)), cleaned(unquoted(line.substr(eq + 1))));
        start = end + 1;
    }
    return fields;
}

std::string fieldOf(const std::map<std::string, std::string, std::less<>>& fields, std::string_view key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

}  // namespace

// system carries no prefix because it already reads as "<distribution>, kernel <release>".
std::vector<std::string> FeedbackSystemInfo::lines() const
{
    return {"Vantrel " + appVersion, "Channel: " + channel, system, "CPU: " + cpu};
}

// The /usr/lib copy is read only when the /etc one is empty or unreadable. A failing uname leaves
// the kernel empty, which make reports as "unknown".
FeedbackSystemInfo FeedbackSystemInfo::current(std::string_view shortVersion, std::string_view build)
{
    std::string osRelease = readSmallFile("/etc/os-release");
    if (osRelease.empty())
        osRelease = readSmallFile("/usr/lib/os-release");
    utsname names{};
    const std::string kernel = uname(&names) == 0 ? std::string(names.release) : std::string();
    return make(shortVersion, build, osRelease, kernel, readSmallFile("/proc/cpuinfo"));
}

FeedbackSystemInfo FeedbackSystemInfo::make(std::string_view shortVersion, std::string_view build,
                                            std::string_view osRelease, std::string_view kernel,
                                            std::string_view cpuinfo)
{
    FeedbackSystemInfo info;
    const std::string shortText = cleaned(shortVersion);
    const std::string buildText = cleaned(build);
    // Each part falls back to "0" on its own: short "1.4" with an empty build gives "1.4 (0)".
    info.appVersion = (shortText.empty() ? "0" : shortText) + " (" + (buildText.empty() ? "0" : buildText) + ")";
    info.channel = cleaned(distributionChannel);
    info.system = distribution(osRelease);
    const std::string kernelText = cleaned(kernel);
    info.system += ", kernel " + (kernelText.empty() ? std::string("unknown") : kernelText);
    info.cpu = cpuModel(cpuinfo);
    return info;
}

// Example: with no PRETTY_NAME, NAME=X and VERSION_ID=2 give "X 2". A VERSION_ID with no NAME
// still gives "Linux".
std::string FeedbackSystemInfo::distribution(std::string_view osRelease)
{
    const auto fields = osReleaseFields(osRelease);
    std::string pretty = fieldOf(fields, "PRETTY_NAME");
    if (!pretty.empty())
        return pretty;
    std::string name = fieldOf(fields, "NAME");
    const std::string version = fieldOf(fields, "VERSION_ID");
    if (name.empty())
        return "Linux";
    return version.empty() ? name : name + " " + version;
}

// The whole text is searched for a non-empty "model name" before any "Hardware" line is tried.
// Keys are compared after cleaning, so "model name\t: X" matches once the tab is trimmed. A key
// with an empty value does not end the search.
std::string FeedbackSystemInfo::cpuModel(std::string_view cpuinfo)
{
    for (std::string_view key : {std::string_view("model name"), std::string_view("Hardware")}) {
        size_t start = 0;
        while (start < cpuinfo.size()) {
            size_t end = cpuinfo.find('\n', start);
            if (end == std::string_view::npos)
                end = cpuinfo.size();
            const std::string_view line = cpuinfo.substr(start, end - start);
            const size_t colon = line.find(':');
            if (colon != std::string_view::npos && cleaned(line.substr(0, colon)) == key) {
                std::string value = cleaned(line.substr(colon + 1));
                if (!value.empty())
                    return value;
            }
            start = end + 1;
        }
    }
    return "unknown";
}

}  // namespace Kestrow
