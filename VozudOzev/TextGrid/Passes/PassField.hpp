#pragma once

#include <array>
#include <string_view>

namespace VozudOzev {

// One tuning value of a pass's parameters, by the name a run changes it with
// (--param PASS.FIELD=VALUE).
template <class Params>
struct PassField {
    std::string_view name;
    double Params::*member;
};

// The parameters of a pass that has no tuning values.
struct NoTuning {
    static std::array<PassField<NoTuning>, 0> fields() { return {}; }
};

}  // namespace VozudOzev
