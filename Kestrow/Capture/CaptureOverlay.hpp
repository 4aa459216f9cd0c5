#pragma once

#include "Kestrow/Capture/RegionSelector.hpp"
#include "Kestrow/Capture/ScreenSource.hpp"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace Kestrow {

class SelectionView;

// The real selector: freezes every screen (after `prepare` has hidden the application's own
// floating panels), covers each with a full-screen window that paints the frozen frame dimmed,
// and lets the user drag a rectangle on one of them. Escape cancels.
class CaptureOverlay final : public QObject, public RegionSelector {
    Q_OBJECT
public:
    explicit CaptureOverlay(ScreenSource& source, QObject* parent = nullptr);
    ~CaptureOverlay() override;

    bool begin(const QString& hint, Completion completion) override;
    bool isSelecting() const override { return selecting_; }
    // The screens' reader set up and one hidden window per screen made and painted off screen,
    // so that the first selection is as quick as the later ones.
    void prepareAhead() override;

    // Runs before the screens are grabbed (hides toasts and the like).
    std::function<void()> prepare;
    // Runs when the selection ends, before its completion (brings back what `prepare` hid).
    std::function<void()> restore;

    // The windows now shown, one per screen (for tests).
    std::vector<SelectionView*> views() const;

private:
    void finish(std::optional<RegionSelection> result);
    // The kept window of screen `index` showing `frame`, made when there is none yet.
    SelectionView* pooledView(std::size_t index, FrozenFrame frame);

    ScreenSource& source_;
    std::vector<QPointer<SelectionView>> views_;  // shown now
    std::vector<QPointer<SelectionView>> pool_;   // kept hidden between selections, one per screen
    Completion completion_;
    bool selecting_ = false;
    bool cursorPushed_ = false;
    QObject* escape_ = nullptr;
    QTimer trim_;
};

}  // namespace Kestrow
