#pragma once

#include "Kestrow/Capture/CaptureDestination.hpp"
#include "Kestrow/Platform/ClipboardWriter.hpp"

namespace Kestrow {

class AppDelegate;
class HistoryStore;

// The application's result windows, its history and the system clipboard.
class AppCaptureDestination final : public CaptureDestination {
public:
    // history: none when captures are not kept.
    AppCaptureDestination(AppDelegate& app, HistoryStore* history, ClipboardWriter& clipboard);

    void openResult(const CaptureResult& result, const std::optional<QString>& notice) override;
    void addHistory(const CaptureResult& result, const QString& sourceName, const QString& engine) override;
    void copyTable(const VozudOzev::Table& table, Clipboard::CopyMode mode) override;
    void askMapping(const VozudOzev::StitchTables::MappingRequest& request, MappingAnswer answer) override;

private:
    AppDelegate& app_;
    HistoryStore* history_;
    ClipboardWriter& clipboard_;
};

}  // namespace Kestrow
