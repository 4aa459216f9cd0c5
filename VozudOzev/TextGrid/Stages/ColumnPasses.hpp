#pragma once

#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/Layout.hpp"

#include <vector>

namespace VozudOzev {

// The columns: from separators and the gaps the rows share, then parted and joined.
std::vector<ScreenPass<Layout>> columnPasses();

}  // namespace VozudOzev
