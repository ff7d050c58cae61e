#pragma once

#include <QByteArray>
#include <QString>

// What kind of document a file chosen for the import holds, told from its
// first bytes.
namespace DocumentSniff {

// True when the bytes begin an RTF document: "{\rtf", after a UTF-8
// byte-order mark or not.
bool IsRtf(const QByteArray& head);
// True for a document no word processor writes as text (a .doc or .docx
// file chosen by mistake): not RTF and holding NUL bytes near its start.
// An unreadable file is not binary: the import tells that it cannot read it.
bool IsBinaryDocument(const QString& path);

} // namespace DocumentSniff
