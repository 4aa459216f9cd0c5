#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/Platform/DocumentRecognizer.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// The document-recogniser form of a recognised table, for callers that take it. Each
// cell reports its text as one line at the cell's confidence; slots without text have no
// cell. Header marks have no place in that form: the pipeline hands on the table itself.
namespace ScreenTableObservation {

// The observation of one table (or of none) in the image's normalised coordinates.
DocumentObservation of(const std::optional<Table>& table, const Image& image);

// The languages installed for the text recogniser that it knows how to ask for, as
// maximal language identifiers.
std::vector<std::string> installedLanguages();

}  // namespace ScreenTableObservation

}  // namespace VozudOzev
