#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// Reading the form bodies the program posts. A body is "key=value&..."; it
// arrives either as the values' own bytes (direct mode, where "%", "+", "&"
// and "=" inside values travel as the bytes 2, 3, 4 and 5) or still encoded
// with "%XX" and a closing CR LF (file mode). One reader serves both: the
// form is split at "&" and "=", "%XX" and "+" are undone, and the bytes 2..5
// become the four characters again.
namespace Server {

class FormRequest
{
public:
    // Bodies with more fields than this keep the first ones only.
    static constexpr int kMaxFields = 4096;

    static FormRequest Parse(const QByteArray& body);

    // The value's bytes (Windows-1252 for texts); empty when missing.
    QByteArray Bytes(const QByteArray& key) const { return m_fields.value(key); }
    bool Has(const QByteArray& key) const { return m_fields.contains(key); }
    // The value as text, read as Windows-1252.
    QString Text(const QByteArray& key) const;
    QByteArray Mode() const { return m_fields.value("FORMMODE"); }
    int FieldCount() const { return int(m_fields.size()); }

private:
    QHash<QByteArray, QByteArray> m_fields;
};

// "%XX" (either case of hex digit) becomes the byte, "+" a blank, and then
// the bytes 2, 3, 4 and 5 become "%", "+", "&" and "=".
QByteArray DecodeFormValue(const QByteArray& raw);

// The file form of a file's bytes back to the bytes: backslash escapes,
// "%XX" with upper-case hex. A "%" that the value encoding turned into the
// byte 2 counts as "%". Malformed escapes are dropped.
QByteArray DecodeFileText(const QByteArray& text);

// Account names and passwords: upper case, trailing blanks removed, as the
// program sends them.
QString AccountText(const QString& text);

} // namespace Server
