#pragma once

#include <string>
#include <vector>

namespace VozudOzev {

// A pass as listed: its stage, its name and its parameters with their values.
struct PassDescription {
    struct Parameter {
        std::string name;
        double value = 0;
        bool operator==(const Parameter&) const = default;
    };

    std::string stage;
    std::string name;
    std::vector<Parameter> parameters;

    bool operator==(const PassDescription&) const = default;
};

}  // namespace VozudOzev
