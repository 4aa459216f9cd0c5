#pragma once

#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/Layout.hpp"

#include <vector>

namespace VozudOzev {

// The phrases: the text cleaned, cut at the separators, monospace words read again.
std::vector<ScreenPass<Layout>> phrasePasses();

}  // namespace VozudOzev
