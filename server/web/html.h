#pragma once

#include <QString>
#include <functional>

// Everything the students' pages show passes through here: plain values
// are escaped, and the HTML a teacher's posting carries is rebuilt from
// its parts, keeping only harmless tags and attributes.
namespace Server::Web {

QString Escape(const QString& text);

// Maps the source of a picture tag to the address it is served from, or to
// nothing, which drops the tag.
using PictureAddress = std::function<QString(const QString& source)>;

// Scripts, styles, frames, objects and forms go with their content; event
// attributes, "javascript:" and every other address go too; the tags kept
// are written anew with their values escaped, so nothing unbalanced or
// unquoted reaches the page.
QString SanitizeHtml(const QString& html, const PictureAddress& pictures = {});

// The text of an HTML fragment without its tags, entities decoded.
QString PlainText(const QString& html);

} // namespace Server::Web
