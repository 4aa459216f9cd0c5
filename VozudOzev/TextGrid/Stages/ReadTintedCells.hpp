#pragma once

#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/TintedArea.hpp"

#include <array>

namespace VozudOzev {

// The tuning of readTintedCells: which tinted area is read again (TintedArea::Rule), and
// when its new reading replaces the page's.
struct ReadTintedCells : TintedArea::Rule {
    // A new reading of a line replaces the words it stands over when its words are surer by
    // surerBy on average, or, over none, are read at least sureAlone.
    double surerBy = 0.05;
    double sureAlone = 0.7;

    static auto fields()
    {
        return std::to_array<PassField<ReadTintedCells>>({{"minSize", &ReadTintedCells::minSize},
                                                          {"likeShare", &ReadTintedCells::likeShare},
                                                          {"surerBy", &ReadTintedCells::surerBy},
                                                          {"sureAlone", &ReadTintedCells::sureAlone},
                                                          {"groundShare", &ReadTintedCells::groundShare},
                                                          {"groundStep", &ReadTintedCells::groundStep}});
    }
};

}  // namespace VozudOzev
