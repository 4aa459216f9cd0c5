#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace Kestrow {

class HUDPill;

// The spinner pill while a capture is read, shown only when the work outlasts a short delay.
//
//     ProgressHUD::shared().begin(tr("Reading table…"), 0.25);
//     ... recognition ...
//     ProgressHUD::shared().end();   // any time, also twice
class ProgressHUD : public QObject {
    Q_OBJECT
public:
    static ProgressHUD& shared();
    ProgressHUD();
    ~ProgressHUD() override;

    void begin(const QString& text, double afterSeconds);
    void end();
    // While the screens are frozen for another capture the pill steps aside (shown or still
    // due), so it is never part of a capture; `resume` brings it back if the reading runs on.
    void suspend();
    void resume();
    bool isPending() const { return pending_.isActive(); }
    HUDPill* panel() const { return panel_; }

private:
    void present(const QString& text);

    QTimer pending_;
    QString pendingText_;
    QPointer<HUDPill> panel_;
    bool suspended_ = false;
};

}  // namespace Kestrow
