/*
 * Builds the window for one capture. The title is made from the capture's source name and its
 * selected table, or else its first table. The view is then given the minimum and content sizes of
 * the result window spec.
 */
#include "Kestrow/Result/ResultWindow.hpp"

#include "Kestrow/Services/ResultTitle.hpp"
#include "Kestrow/Kit/WindowSpec.hpp"

namespace Kestrow::ResultWindow {

std::optional<VozudOzev::Table> titleTable(const VozudOzev::EngineOutput& output)
{
    // The selected table comes first, then the first table. With no tables the title is made
    // without one.
    if (const VozudOzev::Table* selected = output.selected())
        return *selected;
    if (!output.tables.empty())
        return output.tables.front();
    return std::nullopt;
}

ResultView* make(CaptureResult result, std::optional<QString> notice, ResultView::CaptureNext onCaptureNext,
                 ResultEnvironment env)
{
    // The title is read from result before result is moved into the view, because the moved-from
    // value can no longer be relied on.
    const QString title = ResultTitle::make(result.sourceName, titleTable(result.extraction.output));
    auto* view = new ResultView(std::move(result), std::move(notice), std::move(onCaptureNext), std::move(env));
    const WindowSpec spec = WindowSpec::of(WindowKind::result);
    view->setWindowTitle(title);
    view->setMinimumSize(spec.minimum);
    view->resize(spec.content);
    return view;
}

}  // namespace Kestrow::ResultWindow
