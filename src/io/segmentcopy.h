#pragma once

#include <QTextDocument>
#include <memory>

// The part of a document between two positions as a document of its own,
// with the formats it had in the source. Only that range is copied, so
// cutting a long document into many segments stays linear in its length.
// Where the range begins or ends inside a table, the cells it covers become
// paragraphs, one or more a cell, in reading order; tables wholly inside
// the range stay tables.
std::unique_ptr<QTextDocument> CopySegment(const QTextDocument& source, int from, int to);
