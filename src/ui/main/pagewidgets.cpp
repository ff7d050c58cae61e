/*
 * Creates the labels the main window's pages share: a heading, a wrapped plain-text paragraph and
 * keyboard-reachable rich-text links. Each label belongs to the parent it is given.
 */
#include "ui/main/pagewidgets.h"

#include <QLabel>

namespace PageWidgets {

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // Example: an inherited 10-point font becomes 14 points, bold.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* Paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text keeps angle brackets and ampersands in the text literal.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString LinkHtml(const QString& address, const QString& text)
{
    // Both parts are HTML-escaped, so "&" in either becomes "&amp;" and cannot break the anchor.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

QLabel* Link(const QString& address, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With both empty, the label stays blank instead of holding an empty anchor.
    if (!address.isEmpty() || !text.isEmpty())
        label->setText(LinkHtml(address, text));
    return label;
}

} // namespace PageWidgets
