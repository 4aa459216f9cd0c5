/*
 * Builds the History settings group, with a switch to keep captures, a spin box for how many to
 * keep, a switch to keep images, and buttons to show or delete the history. Each control writes
 * directly to the HistoryStore, and each store change signal runs refresh(), which copies the
 * store's state back into the controls. Signals are blocked during that copy so it does not write
 * the same state back to the store. Delete All asks first through a replaceable confirmation
 * callback.
 */
#include "Kestrow/History/HistorySettingsSection.hpp"

#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/Kit/SettingsGroup.hpp"
#include "Kestrow/Kit/SettingsRow.hpp"
#include "Kestrow/Kit/SettingsSwitch.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kestrow {

HistorySettingsSection::HistorySettingsSection(HistoryStore& store, std::function<void()> showHistory, QWidget* parent)
    : QWidget(parent), store_(store), showHistory_(std::move(showHistory)), confirm_(confirmWithMessageBox)
{
    setObjectName(QStringLiteral("HistorySettingsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new SettingsGroup(tr("History"),
                                    tr("History stays on this computer (application data folder), is never synced to a "
                                       "cloud and never uploaded. Turning image saving off deletes saved images."),
                                    this);

    enabled_ = new SettingsSwitch;
    enabled_->setObjectName(QStringLiteral("enabled"));
    enabled_->setAccessibleName(tr("Keep recent captures"));
    group->addRow(new SettingsRow(QStringLiteral("history"), tr("Keep recent captures"),
                                  tr("Reopen, copy or export earlier tables."), enabled_));

    limit_ = new QSpinBox;
    limit_->setObjectName(QStringLiteral("limit"));
    limit_->setRange(HistoryStore::minLimit, HistoryStore::maxLimit);
    limit_->setSingleStep(5);
    // Typing "50" passes through 5; only the value the user settles on may prune.
    limit_->setKeyboardTracking(false);
    limit_->setFont(Typography::grid(12.5, QFont::Normal));
    limit_->setAccessibleName(tr("Captures to keep"));
    group->addRow(new SettingsRow(QStringLiteral("number"), tr("Captures to keep"), tr("Older ones are removed first."),
                                  limit_));

    keepImages_ = new SettingsSwitch;
    keepImages_->setObjectName(QStringLiteral("keepImages"));
    keepImages_->setAccessibleName(tr("Also save the captured image"));
    group->addRow(new SettingsRow(QStringLiteral("image"), tr("Also save the captured image"),
                                  tr("Lets you compare cells with the source later. Uses more disk space."), keepImages_));

    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(12, 12, 12, 12);
    // The Show History button exists only when a callback was given.
    if (showHistory_) {
        auto* show = new ThemedButton(tr("Show History…"), ThemedButton::Style::secondary, buttons);
        show->setObjectName(QStringLiteral("showHistory"));
        connect(show, &QPushButton::clicked, this, [this] { showHistory_(); });
        line->addWidget(show);
    }
    line->addStretch();
    deleteAll_ = new ThemedButton(tr("Delete All History…"), ThemedButton::Style::secondary, buttons);
    deleteAll_->setObjectName(QStringLiteral("deleteAllHistory"));
    line->addWidget(deleteAll_);
    group->addRow(buttons);
    column->addWidget(group);


    // Each change goes straight to the store, so a new limit prunes at once and turning images off
    // deletes them at once.
    connect(enabled_, &QCheckBox::toggled, &store_, &HistoryStore::setEnabled);
    connect(limit_, &QSpinBox::valueChanged, &store_, &HistoryStore::setLimit);
    connect(keepImages_, &QCheckBox::toggled, &store_, &HistoryStore::setKeepImages);
    connect(deleteAll_, &QPushButton::clicked, this, [this] {
        // The count comes from the store at click time, so it matches what will be deleted.
        const QString title = tr("Delete all %1 saved captures?").arg(store_.items().size());
        if (confirm_(this, title, tr("This can't be undone."), tr("Delete All")))
            store_.deleteAll();
    });
    connect(&store_, &HistoryStore::itemsChanged, this, &HistorySettingsSection::refresh);
    connect(&store_, &HistoryStore::settingsChanged, this, &HistorySettingsSection::refresh);
    // Runs once here so the controls show the stored settings before any signal arrives.
    refresh();
}

// Replaces the confirmation used by Delete All; Delete All runs only when it returns true.
void HistorySettingsSection::setConfirm(HistoryConfirm confirm) { confirm_ = std::move(confirm); }

void HistorySettingsSection::refresh()
{
    // Without the blockers, setValue would emit valueChanged and call setLimit again, which stores
    // the limit and prunes as though the user had chosen it.
    const QSignalBlocker a(enabled_), b(limit_), c(keepImages_);
    enabled_->setChecked(store_.enabled());
    limit_->setValue(store_.limit());
    keepImages_->setChecked(store_.keepImages());
    // The limit and image options stay visible but cannot be changed while history is off.
    limit_->setEnabled(store_.enabled());
    keepImages_->setEnabled(store_.enabled());
    // While the store is still loading, items() holds only this run's captures, so the button can
    // stay disabled until the saved ones arrive.
    deleteAll_->setEnabled(!store_.items().empty());
}

}  // namespace Kestrow
