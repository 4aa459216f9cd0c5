/*
 * Turns the capture road's feedback calls into the application's region selector, shared progress
 * pill, toasts, system beep and delegate state. It holds only references, so the delegate and
 * selector must outlive it.
 */
#include "Kestrow/App/AppCaptureFeedback.hpp"

#include "Kestrow/App/AppDelegate.hpp"
#include "Kestrow/App/NoTrayHint.hpp"
#include "Kestrow/Kit/HUDPill.hpp"
#include "Kestrow/Kit/ProgressHUD.hpp"
#include "Kestrow/Kit/Toast.hpp"

#include <QApplication>

namespace Kestrow {

AppCaptureFeedback::AppCaptureFeedback(AppDelegate& app, RegionSelector& selector) : app_(app), selector_(selector)
{
}

bool AppCaptureFeedback::selectRegion(const QString& hint, RegionSelector::Completion done)
{
    return selector_.begin(hint, std::move(done));
}

void AppCaptureFeedback::beginProgress(const QString& text, int delayMs)
{
    // The pill takes its delay in seconds, so 1500 ms becomes 1.5.
    ProgressHUD::shared().begin(text, delayMs / 1000.0);
}

void AppCaptureFeedback::endProgress()
{
    ProgressHUD::shared().end();
}

void AppCaptureFeedback::setBusy(bool busy)
{
    app_.setBusy(busy);
}

void AppCaptureFeedback::toast(const QString& text, ToastKind kind)
{
    showToast(text, kind);
}

void AppCaptureFeedback::beep()
{
    QApplication::beep();
}

void AppCaptureFeedback::showOnboarding()
{
    app_.showOnboarding(false);
}

void AppCaptureFeedback::showToast(const QString& text, ToastKind kind)
{
    Toast::show(text, kind);
    // Giving the toast window its text as a title lets the message be read out. This step is
    // skipped when no toast window is current.
    if (QWidget* pill = Toast::current())
        pill->setWindowTitle(text);
}

}  // namespace Kestrow
