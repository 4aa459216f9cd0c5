#pragma once

#include "Kestrow/Capture/CaptureDestination.hpp"
#include "Kestrow/Platform/ClipboardWriter.hpp"

#include <vector>

namespace KestrowTest {

// Records every window, history entry and column question; copies land on the given
// clipboard, so a test reads what a user would paste.
class RecordingCaptureDestination final : public Kestrow::CaptureDestination {
public:
    explicit RecordingCaptureDestination(Kestrow::ClipboardWriter& clipboard) : clipboard_(clipboard) {}

    void openResult(const Kestrow::CaptureResult& result, const std::optional<QString>& notice) override
    {
        opened.push_back(notice);
        results.push_back(result);
    }
    void addHistory(const Kestrow::CaptureResult& result, const QString& sourceName, const QString& engine) override
    {
        scales.push_back(result.scale);
        histories.push_back(sourceName + "|" + engine);
    }
    void copyTable(const VozudOzev::Table& table, Kestrow::Clipboard::CopyMode mode) override
    {
        copyModes.push_back(mode);
        Kestrow::Clipboard::copy(table, mode, clipboard_);
    }
    void askMapping(const VozudOzev::StitchTables::MappingRequest& request, MappingAnswer a) override
    {
        requests.push_back(request);
        answer = std::move(a);
    }

    std::vector<std::optional<QString>> opened;  // each window's notice
    std::vector<Kestrow::CaptureResult> results;
    std::vector<QString> histories;  // "source|engine"
    std::vector<double> scales;      // of each capture kept in the history
    std::vector<Kestrow::Clipboard::CopyMode> copyModes;
    std::vector<VozudOzev::StitchTables::MappingRequest> requests;
    MappingAnswer answer;  // the last question's

private:
    Kestrow::ClipboardWriter& clipboard_;
};

}  // namespace KestrowTest
