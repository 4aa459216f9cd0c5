/*
 * A 7-point strip that draws a one-point hairline across its middle and reports vertical drags to
 * its owner through onDrag_. Offsets are measured in global coordinates from the press point, so
 * the owner moving this widget mid-drag does not shift dy.
 */
#include "Kestrow/Result/SplitHandle.hpp"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Kestrow {

SplitHandle::SplitHandle(QColor hairline, std::function<void(double, bool)> onDrag, QWidget* parent)
    : QWidget(parent), hairline_(hairline), onDrag_(std::move(onDrag))
{
    setObjectName(QStringLiteral("splitHandle"));
    setFixedHeight(7);
    setCursor(Qt::SizeVerCursor);
}

void SplitHandle::setHairline(QColor hairline)
{
    hairline_ = hairline;
    update();
}

void SplitHandle::paintEvent(QPaintEvent*)
{
    // The line is drawn at y 3, the middle of the 7-point height.
    QPainter(this).fillRect(QRect(0, 3, width(), 1), hairline_);
}

void SplitHandle::mousePressEvent(QMouseEvent* event)
{
    pressY_ = event->globalPosition().y();
    dragging_ = false;
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event)
{
    const double dy = event->globalPosition().y() - pressY_;
    // A move under one point before any drag has begun is ignored, so a plain click reports
    // nothing. Once dragging, every move is reported, even one back to 0.
    if (!dragging_ && std::abs(dy) < 1)
        return;
    dragging_ = true;
    onDrag_(dy, false);
}

void SplitHandle::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a real drag reports its final offset with finished set. A click without movement
    // reports nothing at all.
    if (dragging_)
        onDrag_(event->globalPosition().y() - pressY_, true);
    dragging_ = false;
}

}  // namespace Kestrow
