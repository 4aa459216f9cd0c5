/*
 * Parses developer switches given as text into PassSwitches. skip adds the names of a
 * comma-separated list to the skipped set, and set stores one "pass.field=value" assignment in the
 * parameters map. Both throw VozudOzevError on malformed text.
 */
#include "VozudOzev/TextGrid/Passes/PassSwitches.hpp"

#include "VozudOzev/Model/VozudOzevError.hpp"

#include <charconv>
#include <cmath>

namespace VozudOzev {

void PassSwitches::skip(std::string_view names)
{
    size_t start = 0;
    // The loop runs while start equals the size, so a trailing comma reads an empty last name and
    // throws. For example, "a," and "a,,b" are rejected, and so is an empty list.
    while (start <= names.size()) {
        const size_t comma = names.find(',', start);
        const std::string_view name =
            names.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (name.empty())
            throw VozudOzevError::invalidInput("empty pass name in \"" + std::string(names) + "\"");
        skipped.emplace(name);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

void PassSwitches::set(std::string_view assignment)
{
    const size_t eq = assignment.find('=');
    const std::string_view key = assignment.substr(0, eq);
    const size_t dot = key.find('.');
    // With no '=', key is the whole text. The first dot must sit strictly inside the key, so
    // ".x=1" and "p.=1" fail.
    if (eq == std::string_view::npos || dot == std::string_view::npos || dot == 0 || dot + 1 == key.size())
        throw VozudOzevError::invalidInput("pass parameter \"" + std::string(assignment) +
                                           "\" is not of the form PASS.FIELD=VALUE");
    const std::string_view text = assignment.substr(eq + 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse, so "1.5x" fails at the end check. "inf" parses but is rejected as
    // not finite.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw VozudOzevError::invalidInput("pass parameter \"" + std::string(key) + "\" takes a number, not \"" +
                                           std::string(text) + "\"");
    // Setting the same key again overwrites the earlier value.
    parameters[std::string(key)] = value;
}

}  // namespace VozudOzev
