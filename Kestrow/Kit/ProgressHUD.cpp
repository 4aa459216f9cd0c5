/*
 * Delays the spinner pill: begin arms a single-shot timer, and only when it fires does present
 * build and place the pill. end stops the timer and closes any pill, so it can be called at any
 * time and more than once. suspend and resume hide and re-show the pill around screen freezes.
 */
#include "Kestrow/Kit/ProgressHUD.hpp"

#include "Kestrow/Kit/HUDPill.hpp"

#include <QScreen>

namespace Kestrow {

ProgressHUD::ProgressHUD() {
    pending_.setSingleShot(true);
    // The lambda reads pendingText_ when the timer fires, so it uses the text of the latest begin.
    connect(&pending_, &QTimer::timeout, this, [this] { present(pendingText_); });
}

ProgressHUD::~ProgressHUD() {
    if (panel_) panel_->close();
}

ProgressHUD& ProgressHUD::shared() {
    static ProgressHUD* instance = new ProgressHUD();
    return *instance;
}

void ProgressHUD::begin(const QString& text, double afterSeconds) {
    // Ending first means a second begin replaces any pending or shown pill instead of stacking a
    // new one.
    end();
    pendingText_ = text;
    // For example, 0.25 seconds becomes 250 ms; any fraction below a millisecond is truncated.
    pending_.start(int(afterSeconds * 1000));
}

void ProgressHUD::end() {
    pending_.stop();
    if (panel_) panel_->close();
    panel_ = nullptr;
}

void ProgressHUD::suspend() {
    suspended_ = true;
    if (panel_) panel_->hide();
}

void ProgressHUD::resume() {
    suspended_ = false;
    if (panel_ && !panel_->isVisible()) panel_->show();
}

void ProgressHUD::present(const QString& text) {
    QScreen* screen = HUDPill::activeScreen();
    // With no screen found, no pill is made and panel_ stays null.
    if (!screen) return;
    auto* pill = new HUDPill(text, HUDPill::Leading::spinner, /*clickThrough=*/true);
    pill->placeOn(screen->geometry(), screen->availableGeometry());
    panel_ = pill;
    // While suspended, the pill is built and kept in panel_ but not shown, and resume shows it
    // later.
    if (suspended_) return;
    pill->show();
    pill->announce();
}

}  // namespace Kestrow
