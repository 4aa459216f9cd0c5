/*
 * Builds the Recognition settings page: a flag-threshold slider with a numeric readout, and fixed
 * privacy rows whose network line depends on whether an update host was given. The slider works in
 * thousandths. Each user move writes value / 1000 to AppSettings, and AppSettings::changed calls
 * refresh(), which sets the slider under a QSignalBlocker so the stored value shows without being
 * written back.
 */
#include "Kestrow/Settings/RecognitionPage.hpp"

#include "Kestrow/Kit/SettingsGroup.hpp"
#include "Kestrow/Kit/SettingsRow.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace Kestrow {

RecognitionPage::RecognitionPage(AppSettings& settings, const QString& updateHost, QWidget* parent)
    : QWidget(parent), settings_(settings)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    slider_ = new QSlider(Qt::Horizontal, control);
    slider_->setObjectName(QStringLiteral("flagThreshold"));
    // The range is in thousandths, so a single step of 10 moves the threshold by 0.01 and a page
    // step of 50 moves it by 0.05.
    slider_->setRange(sliderMin, sliderMax);
    slider_->setSingleStep(10);
    slider_->setPageStep(50);
    slider_->setFixedWidth(140);
    slider_->setAccessibleName(tr("Flag cells below confidence"));
    value_ = new QLabel(control);
    value_->setObjectName(QStringLiteral("flagThresholdValue"));
    value_->setFont(Typography::grid(12.5, QFont::Normal));
    // The fixed width keeps the slider from shifting as the readout text changes.
    value_->setFixedWidth(34);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(slider_);
    line->addWidget(value_);

    auto* trust = new SettingsGroup(tr("Trust"),
                                    tr("Flagged cells are highlighted with a dotted outline in the editor and listed in "
                                       "the status bar; Quick Capture opens the editor instead of copying when any cell "
                                       "is flagged."),
                                    this);
    trust->addRow(new SettingsRow(QStringLiteral("warning"), tr("Flag cells below confidence"),
                                  tr("Higher flags more cells for you to check."), control));
    column->addWidget(trust);

    auto* privacy = new SettingsGroup(tr("Privacy"), {}, this);
    privacy->addRow(new SettingsRow(
        QStringLiteral("lock"), tr("On this computer only"),
        tr("Tables are read on this computer. Captured images stay in memory unless you keep them in History."),
        nullptr));
    privacy->addRow(new SettingsRow(QStringLiteral("mail"), tr("Feedback"),
                                    tr("Send Feedback opens a draft in your own mail app; nothing is sent automatically."),
                                    nullptr));
    // The text is chosen once at construction from whether a host was passed in.
    network_ = new SettingsRow(
        QStringLiteral("network"), tr("Network"),
        updateHost.isEmpty() ? tr("Vantrel never goes online: updates aren't set up in this build.")
                             : tr("Vantrel goes online only to look for updates at %1.").arg(updateHost),
        nullptr);
    privacy->addRow(network_);
    column->addWidget(privacy);

    // Only a move by the user writes; showing the stored value must never rewrite it.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) { settings_.setFlagThreshold(v / 1000.0); });
    // refresh() runs on every settings change, including unrelated ones; it only repaints the
    // slider and readout.
    connect(&settings_, &AppSettings::changed, this, &RecognitionPage::refresh);
    refresh();
}

QString RecognitionPage::thresholdText(double threshold)
{
    // QString::number ignores the locale, so 0.8 never shows as "0,80".
    return QString::number(threshold, 'f', 2);
}

void RecognitionPage::refresh()
{
    const double t = settings_.flagThreshold();
    const QSignalBlocker block(slider_);
    // Out-of-range values are clamped to the slider's ends, and a non-finite value puts the slider
    // at 0.8. For example, 0.834 becomes lround(834.0) = 834.
    const double clamped = std::isfinite(t) ? std::clamp(t, sliderMin / 1000.0, sliderMax / 1000.0) : 0.8;
    slider_->setValue(static_cast<int>(std::lround(clamped * 1000)));
    // The readout shows the stored value, not the clamped one, so an out-of-range threshold still
    // shows its own number. For example, 0.834 reads "0.83".
    value_->setText(thresholdText(t));
}

}  // namespace Kestrow
