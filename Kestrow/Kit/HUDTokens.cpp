/*
 * Returns the fixed pill colours as new QColor values; only the border is translucent, being white
 * at alpha 0.32.
 */
#include "Kestrow/Kit/HUDTokens.hpp"

namespace Kestrow::HUDTokens {

QColor fill() { return QColor(28, 28, 30); }
QColor text() { return QColor(245, 245, 247); }
QColor border() {
    QColor c(Qt::white);
    c.setAlphaF(0.32f);
    return c;
}
QColor success() { return QColor(89, 212, 153); }
QColor warning() { return QColor(255, 197, 51); }

}  // namespace Kestrow::HUDTokens
