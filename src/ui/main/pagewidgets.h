#pragma once

#include <QString>

class QLabel;
class QWidget;

// The small pieces the main window's pages share.
namespace PageWidgets {

QLabel* Heading(const QString& text, QWidget* parent);
// A paragraph of plain text, wrapped.
QLabel* Paragraph(const QString& text, QWidget* parent);
// A link label; the link's target is `address`, reachable by keyboard too.
QLabel* Link(const QString& address, const QString& text, QWidget* parent);
QString LinkHtml(const QString& address, const QString& text);

} // namespace PageWidgets
