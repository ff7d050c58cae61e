#pragma once

#include <QString>
#include <QStringList>

class QFontMetricsF;

// Plain text broken into the lines drawn within a width: at carriage returns
// (a line feed after one is skipped; a lone line feed breaks as well) and,
// when a line would be wider than `width`, at its last space, trailing spaces
// dropped and the next line's leading spaces skipped. A word wider than the
// line is broken after the last character that fits, so no text runs past
// the edge; every line holds at least one character.
QStringList WrapPlainText(const QString& text, const QFontMetricsF& metrics, qreal width);

// True for a line made only of underscores, drawn as a rule.
bool IsUnderscoreLine(const QString& line);
