#pragma once

#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/Layout.hpp"

#include <vector>

namespace VozudOzev {

// The table: the text placed in cells, then the passes over its cells.
std::vector<ScreenPass<Layout>> tablePasses();

}  // namespace VozudOzev
