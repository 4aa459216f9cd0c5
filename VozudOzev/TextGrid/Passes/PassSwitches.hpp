#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace VozudOzev {

// Which passes of the screen table recogniser a run leaves out, and which of their
// parameters it sets otherwise, by name: developer switches that make a pass's worth a
// measured number. Empty, every pass runs with its defaults.
struct PassSwitches {
    std::set<std::string> skipped;
    std::map<std::string, double> parameters;  // "pass.field" -> value

    // Each name of a comma-separated list left out.
    void skip(std::string_view names);
    // "pass.field=value", the value a plain number; throws VozudOzevError when the
    // assignment is not of that form. Whether the pass and field exist is checked by the
    // recogniser that knows them (ScreenTableRecognizer::check).
    void set(std::string_view assignment);

    bool empty() const { return skipped.empty() && parameters.empty(); }
    bool operator==(const PassSwitches&) const = default;
};

}  // namespace VozudOzev
