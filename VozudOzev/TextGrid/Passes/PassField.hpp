#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace VozudOzev {

// One tuning value of a pass's parameters, by the name a run changes it with
// (--param PASS.FIELD=VALUE).
template <class Params>
struct PassField {
    std::string_view name;
    double Params::*member;
};

// Two lists of fields as one: those a pass shares with others, then its own.
template <class Params, std::size_t N, std::size_t M>
std::array<PassField<Params>, N + M> joinedFields(const std::array<PassField<Params>, N>& shared,
                                                   const std::array<PassField<Params>, M>& own)
{
    std::array<PassField<Params>, N + M> all{};
    for (std::size_t i = 0; i < N; ++i)
        all[i] = shared[i];
    for (std::size_t i = 0; i < M; ++i)
        all[N + i] = own[i];
    return all;
}

// The parameters of a pass that has no tuning values.
struct NoTuning {
    static std::array<PassField<NoTuning>, 0> fields() { return {}; }
};

}  // namespace VozudOzev
