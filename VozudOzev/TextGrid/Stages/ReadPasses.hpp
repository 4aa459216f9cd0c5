#pragma once

#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/ReadWork.hpp"

#include <string_view>
#include <vector>

namespace VozudOzev {

// The read stage: the re-reads of the page's lines, each on what the one before left.
std::vector<ScreenPass<ReadWork>> readPasses();

// The first of the read passes that read words again one by one; those before it read regions.
inline constexpr std::string_view firstWordPass = "partUnderlinedWords";

}  // namespace VozudOzev
