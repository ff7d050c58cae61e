#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Reading the texts the program posts: the class reference list of
// "CLASSES", the test posting text, and the class text form.
namespace Server {

// Byte 8, name, byte 8, number, for each class; pairs (name, number).
QList<QPair<QString, QString>> ParseClassList(const QByteArray& bytes);

// The name of the test a posting text carries (its fourth line, after the
// separator and "ISTEST:"); nothing when the text is not a test posting.
std::optional<QString> PostedTestName(const QByteArray& posting);

// The class text form as a class file: each section once, in the order of
// its first appearance, holding the keys of all its repeats (a key given
// again takes its later value). The text form names ClassH and
// ClassHeaderFields twice; a class file names each section once.
QList<QByteArray> MergeSections(const QByteArray& textForm);

// The class number ("IDNOC" of "ClassH") of a class text form.
QString TextFormClassNumber(const QByteArray& textForm);

} // namespace Server
