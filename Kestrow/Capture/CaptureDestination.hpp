#pragma once

#include "Kestrow/Services/CaptureResult.hpp"
#include "Kestrow/Services/Clipboard.hpp"
#include "VozudOzev/Merge/StitchTables.hpp"

#include <QString>

#include <functional>
#include <optional>

namespace Kestrow {

// Where a read table goes: a result window, the history, the clipboard, and the question
// a stitch asks when it cannot match the columns.
class CaptureDestination {
public:
    // The column-matching window's answer: the mapping, or none when the user cancelled;
    // `closed` tells a close from the title bar from the Cancel button.
    using MappingAnswer = std::function<void(std::optional<VozudOzev::StitchTables::Mapping> mapping, bool closed)>;

    virtual ~CaptureDestination() = default;
    // A result window; `notice` says why a quick capture opened one.
    virtual void openResult(const CaptureResult& result, const std::optional<QString>& notice) = 0;
    virtual void addHistory(const CaptureResult& result, const QString& sourceName, const QString& engine) = 0;
    virtual void copyTable(const VozudOzev::Table& table, Clipboard::CopyMode mode) = 0;
    // Opens the column-matching window for a stitch that cannot match the columns.
    virtual void askMapping(const VozudOzev::StitchTables::MappingRequest& request, MappingAnswer answer) = 0;
};

}  // namespace Kestrow
