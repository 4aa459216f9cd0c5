/*
 * Passes the capture road's output on to the application. Result and column-mapping windows go
 * through the delegate, tables go to the clipboard in the given mode, and captures go into history
 * when a store was given.
 */
#include "Kestrow/App/AppCaptureDestination.hpp"

#include "Kestrow/App/AppDelegate.hpp"
#include "Kestrow/App/NoTrayHint.hpp"
#include "Kestrow/History/HistoryStore.hpp"

namespace Kestrow {

AppCaptureDestination::AppCaptureDestination(AppDelegate& app, HistoryStore* history, ClipboardWriter& clipboard)
    : app_(app), history_(history), clipboard_(clipboard)
{
}

void AppCaptureDestination::openResult(const CaptureResult& result, const std::optional<QString>& notice)
{
    app_.showResult(result, notice);
}

void AppCaptureDestination::addHistory(const CaptureResult& result, const QString& sourceName, const QString& engine)
{
    // With no history store, captures are not kept and this call does nothing.
    if (history_)
        history_->add(result, sourceName, engine);
}

void AppCaptureDestination::copyTable(const VozudOzev::Table& table, Clipboard::CopyMode mode)
{
    Clipboard::copy(table, mode, clipboard_);
}

void AppCaptureDestination::askMapping(const VozudOzev::StitchTables::MappingRequest& request, MappingAnswer answer)
{
    app_.askMapping(request, std::move(answer));
}

}  // namespace Kestrow
