#pragma once

// An engine that answers at once with a given table, so that a benchmark times the
// application's own work around recognition.
#include "VozudOzev/Extraction/TableEngine.hpp"

#include <string>

namespace Bench {

struct InstantEngine final : VozudOzev::TableEngine {
    VozudOzev::Table table;
    VozudOzev::TableExtraction::Extraction extract(const VozudOzev::Image& image, VozudOzev::Dpi,
                                                   const std::string& id) const override
    {
        VozudOzev::TableExtraction::Extraction e;
        e.output.id = id;
        e.output.imageWidth = image.width;
        e.output.imageHeight = image.height;
        e.output.tables = {table};
        e.output.selectedTable = 0;
        return e;
    }
};

}  // namespace Bench
