#pragma once

#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/Layout.hpp"

#include <vector>

namespace VozudOzev {

// The rows: the text rows clustered, titles and notes out, lines of one row joined.
std::vector<ScreenPass<Layout>> rowPasses();

}  // namespace VozudOzev
