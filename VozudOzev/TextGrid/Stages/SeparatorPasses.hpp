#pragma once

#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/Layout.hpp"

#include <vector>

namespace VozudOzev {

// The separators: column separators (ruling lines, shorter lines, bars read in two or more
// lines), then row separators.
std::vector<ScreenPass<Layout>> separatorPasses();

}  // namespace VozudOzev
