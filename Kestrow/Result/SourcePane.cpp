/*
 * Shows the source image in a SourceImageView, with a row of three zoom buttons floated over its
 * top-right corner. The buttons act on zoom_, which the view was handed by pointer, so both read
 * one zoom state. Colours come from the light or dark palette. Each palette change is sent to the
 * view together with its current highlight box, so swapping themes keeps the highlight.
 */
#include "Kestrow/Result/SourcePane.hpp"

#include "Kestrow/Editor/SourceImageView.hpp"
#include "Kestrow/Kit/Palette.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kestrow {

namespace {

// A fixed 28×24 button whose label is used as both tooltip and accessible name, with an object
// name for lookup and styling.
QPushButton* zoomButton(const QString& text, const QString& label, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setFixedSize(28, 24);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

SourcePane::SourcePane(QImage image, double scale, bool dark, QWidget* parent) : QWidget(parent), dark_(dark)
{
    setObjectName(QStringLiteral("sourcePane"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // zoom_ is passed by address, so the view and the buttons share one zoom state.
    view_ = new SourceImageView(SourceImage{std::move(image), scale}, &zoom_, this);
    layout->addWidget(view_);

    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("zoomButtons"));
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* out = zoomButton(QStringLiteral("−"), tr("Zoom out"), "zoomOut", buttons_);
    auto* fitButton = zoomButton(QStringLiteral("⤢"), tr("Fit image"), "fitImage", buttons_);
    auto* in = zoomButton(QStringLiteral("+"), tr("Zoom in"), "zoomIn", buttons_);
    row->addWidget(out);
    row->addWidget(fitButton);
    row->addWidget(in);
    // The factors are reciprocal, so one zoom in followed by one zoom out returns to the same
    // magnification: 1.25 × 0.8 = 1.
    connect(out, &QPushButton::clicked, this, [this] { zoomBy(0.8); });
    connect(fitButton, &QPushButton::clicked, this, [this] { fit(); });
    connect(in, &QPushButton::clicked, this, [this] { zoomBy(1.25); });
    // Sizes the row now, so resizeEvent already has its width when it places it.
    buttons_->adjustSize();
    applyColours();
}

void SourcePane::setDark(bool dark)
{
    // An unchanged theme does not restyle anything.
    if (dark == dark_)
        return;
    dark_ = dark;
    applyColours();
}

void SourcePane::applyColours()
{
    const Palette& p = dark_ ? Palette::dark() : Palette::light();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, p.bar);
    setPalette(pal);
    // setInputs takes the box and the palette together, so the current highlight is read back and
    // passed again to keep it.
    view_->setInputs(view_->highlight(), p);
    buttons_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                           " border-radius: 6px; }")
                                .arg(p.card.name(), p.ink.name(), p.hairline.name()));
}

void SourcePane::setHighlight(const std::optional<VozudOzev::BBox>& box)
{
    // The palette is chosen again here so that a new highlight is drawn in the current theme.
    view_->setInputs(box, dark_ ? Palette::dark() : Palette::light());
}

std::optional<VozudOzev::BBox> SourcePane::highlight() const
{
    return view_->highlight();
}

double SourcePane::magnification() const
{
    return view_->magnification();
}

bool SourcePane::hasImage() const
{
    return view_->showsImage();
}

void SourcePane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Over the view's top-right corner, clear of its vertical scroll bar.
    buttons_->move(width() - buttons_->width() - 8 - 14, 8);
    // view_ was laid out first, so the row is raised to stay on top of it.
    buttons_->raise();
}

}  // namespace Kestrow
