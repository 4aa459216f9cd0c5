/*
 * Makes the labels, links, cards and dividers the help, about and licence views are built from.
 * Each function returns a new parentless widget, coloured through its palette or a style sheet,
 * for the caller's layout to take over. text and richText share one label setup and differ only in
 * text format and link handling.
 */
#include "Kestrow/Help/HelpWidgets.hpp"

#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QFrame>
#include <QLabel>
#include <QLayout>

namespace Kestrow::HelpWidgets {

namespace {

// Word wrap is on by default; callers that need a single line turn it off.
QLabel* label(double size, QFont::Weight weight, const QColor& colour)
{
    auto* l = new QLabel;
    l->setWordWrap(true);
    l->setFont(Typography::ui(size, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

}  // namespace

QLabel* text(const QString& text, double size, QFont::Weight weight, const QColor& colour)
{
    QLabel* l = label(size, weight, colour);
    // PlainText keeps any "<" in the text from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QLabel* richText(const QString& html, double size, QFont::Weight weight, const QColor& colour, const QColor& linkColour)
{
    QLabel* l = label(size, weight, colour);
    l->setTextFormat(Qt::RichText);
    // The label never opens links itself; a click only emits linkActivated, which the caller has
    // to connect.
    l->setOpenExternalLinks(false);
    // The keyboard flag lets links be reached by Tab and activated from the keyboard.
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Link, linkColour);
    l->setPalette(pal);
    l->setText(html);
    return l;
}

QString link(const QString& href, const QString& text)
{
    // Both parts are HTML-escaped, so a quote in href cannot end the attribute, and an href of a&b
    // is written a&amp;b.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text.toHtmlEscaped());
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

QFrame* card(const Palette& p, QLayout* content)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("card"));
    // The "#card" selector matters because QLabel is a QFrame: a plain QFrame rule would also give
    // every label inside the card a border.
    frame->setStyleSheet(QStringLiteral("QFrame#card { background: %1; border: 1px solid %2; border-radius: 10px; }")
                             .arg(p.card.name(QColor::HexArgb), p.hairline.name(QColor::HexArgb)));
    frame->setLayout(content);
    return frame;
}

QLabel* symbol(const QString& name, const QColor& tint, int size)
{
    auto* l = new QLabel;
    l->setFixedSize(size, size);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(AppResources::symbol(name, tint).pixmap(QSize(size, size)));
    return l;
}

QWidget* hairline(const Palette& p)
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    setBackground(line, p.hairline);
    return line;
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    // Without autoFillBackground the Window colour set above would not be painted.
    widget->setAutoFillBackground(true);
}

}  // namespace Kestrow::HelpWidgets
