/*
 * Forwards each presenter call to the real pills: toasts go to Toast, and progress goes to the
 * shared ProgressHUD. hideAll dismisses the toast and only hides a shown progress pill, without
 * ending it.
 */
#include "Kestrow/Kit/HudPresenter.hpp"

#include "Kestrow/Kit/HUDPill.hpp"
#include "Kestrow/Kit/ProgressHUD.hpp"
#include "Kestrow/Kit/Toast.hpp"

namespace Kestrow {

void PanelHudPresenter::toast(const QString& text, ToastKind kind) { Toast::show(text, kind); }
void PanelHudPresenter::beginProgress(const QString& text, double afterSeconds) {
    ProgressHUD::shared().begin(text, afterSeconds);
}
void PanelHudPresenter::endProgress() { ProgressHUD::shared().end(); }
void PanelHudPresenter::hideAll() {
    Toast::dismiss();
    if (HUDPill* pill = ProgressHUD::shared().panel()) pill->hide();
}

}  // namespace Kestrow
