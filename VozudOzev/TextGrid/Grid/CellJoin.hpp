#pragma once

#include "VozudOzev/Model/Table.hpp"

namespace VozudOzev::CellJoin {

// Right's text after left's: boxes united, the lower confidence, and every flag of both (a
// doubt on either part is a doubt on the whole).
void append(Cell& left, const Cell& right);

// The table without column col, whose cells have been taken out: later columns move left
// and spans over it shrink.
void closeColumn(Table& table, int col);

}  // namespace VozudOzev::CellJoin
