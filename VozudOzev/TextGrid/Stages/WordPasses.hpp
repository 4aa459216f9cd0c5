#pragma once

#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/Layout.hpp"

#include <vector>

namespace VozudOzev {

// The text: border characters, stray marks and pictures out, its measure taken.
std::vector<ScreenPass<Layout>> wordPasses();

}  // namespace VozudOzev
