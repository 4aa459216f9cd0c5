/*
 * A settings group with one row that holds a Check Now button and an automatic-updates switch.
 * Both widgets forward straight to the UpdateController. refresh re-reads the controller on each
 * changed signal, so the widgets mirror its state rather than keeping their own.
 */
#include "Kestrow/Settings/UpdatesSettingsSection.hpp"

#include "Kestrow/Kit/SettingsGroup.hpp"
#include "Kestrow/Kit/SettingsRow.hpp"
#include "Kestrow/Kit/SettingsSwitch.hpp"
#include "Kestrow/Settings/UpdateController.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Kestrow {

UpdatesSettingsSection::UpdatesSettingsSection(UpdateController& updates, QWidget* parent)
    : QWidget(parent), updates_(updates)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    checkNow_ = new ThemedButton(tr("Check Now"), ThemedButton::Style::secondary, control);
    checkNow_->setObjectName(QStringLiteral("checkNow"));
    automatic_ = new SettingsSwitch(control);
    automatic_->setObjectName(QStringLiteral("automaticUpdates"));
    automatic_->setAccessibleName(tr("Check for updates automatically"));
    line->addWidget(checkNow_);
    line->addWidget(automatic_);

    // An unconfigured build says so in the row instead of naming a feed host.
    const QString detail = updates_.isConfigured()
                               ? tr("Once a day, from %1. Sends no system profile.").arg(updates_.feedHost())
                               : tr("Updates aren't set up in this build.");
    row_ = new SettingsRow(QStringLiteral("updates"), tr("Check for updates automatically"), detail, control);
    auto* group = new SettingsGroup(tr("Updates"), {}, this);
    group->addRow(row_);
    column->addWidget(group);

    connect(checkNow_, &QPushButton::clicked, &updates_, &UpdateController::checkForUpdates);
    connect(automatic_, &QCheckBox::toggled, &updates_, &UpdateController::setAutomaticallyChecks);
    connect(&updates_, &UpdateController::changed, this, &UpdatesSettingsSection::refresh);
    refresh();
}

void UpdatesSettingsSection::refresh()
{
    checkNow_->setEnabled(updates_.validateMenuItem());
    // Blocks toggled while the switch mirrors the controller, so refresh does not write the same
    // value back through setAutomaticallyChecks.
    const QSignalBlocker block(automatic_);
    automatic_->setChecked(updates_.automaticallyChecks());
    // The switch is left checkable only when updates are configured; the button follows the
    // controller's own check.
    automatic_->setEnabled(updates_.isConfigured());
}

}  // namespace Kestrow
