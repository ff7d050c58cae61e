#pragma once

#include <QString>

// The frame every students' and parents' page shares: one stylesheet,
// readable on a phone, and the script only where a page asks for it.
namespace Server::Web {

QString Page(const QString& title, const QString& body, bool withScript = false);
// A message box that screen readers announce; empty for an empty message.
QString ErrorBox(const QString& message);
const QByteArray& StyleSheet();
const QByteArray& TestScript();

} // namespace Server::Web
