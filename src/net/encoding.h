#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct globalsetuptype;

// The value encodings of the form-handler protocol. Requests are plain ASCII
// texts; every value goes through EncodeValue, whole files through
// EncodeFileText.
namespace Net {

using FormField = QPair<QString, QString>;

// Works on the Windows-1252 bytes of the text. "%", "+", "&" and "=" first
// become the bytes 2, 3, 4 and 5 (so they never clash with the form's own
// separators); letters and digits stay; every other byte becomes "%XX".
// A character that the code page lacks travels as "&#N;" (N its code point)
// so that nothing is lost or folded into another character.
QString EncodeValue(const QString& value);

// The file form: letters and digits stay, control bytes and the four form
// characters become backslash escapes, every other byte "%XX".
QString EncodeFileText(const QByteArray& bytes);
// The file form of a file's bytes; empty when it is missing or unreadable.
QString EncodeFileTextOf(const QString& path);

// "%" and two characters become one byte (upper-case hex digits only; an
// unknown high digit counts as 0, an unknown low one adds nothing); a "%"
// without two characters after it ends the data.
QByteArray DecodePercent(const QByteArray& text);

// The body of a request posted directly: "+" becomes a blank and "%XX" that
// byte, so the values' bytes travel themselves (the four form characters as
// the bytes 2..5).
QByteArray DirectModeBody(const QString& requestText);
// The body of a request posted from a file: the encoded text and CR LF.
QByteArray FileModeBody(const QString& requestText);

// The account fields that every request carries, in order: VER, WWWNAME and
// WWWPASSWORD. Name and password are upper case without trailing blanks,
// with "=" and "&" masked as the bytes 5 and 4. They travel only in a
// request body, never in an address.
QList<FormField> CredentialFields(const globalsetuptype& settings);

// A request text: "FORMMODE=" + mode, then "&" + key + "=" + value for
// every field added.
class FormRequest
{
public:
    explicit FormRequest(const QString& mode);
    // The value goes through EncodeValue.
    FormRequest& Add(const QString& key, const QString& value);
    // For values that are already in a wire form (file texts, bare numbers).
    FormRequest& AddEncoded(const QString& key, const QString& encodedValue);
    FormRequest& AddCredentials(const globalsetuptype& settings);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The generic request: FORMMODE, the credentials and "ToSend" = payload.
QString GenericRequestText(const QString& mode, const globalsetuptype& settings, const QString& payload);

// Posting-text helpers for documents posted as text.
QString MaskFormChars(const QString& text);
// A posting line: the masked text and a lone carriage return.
QString PostingLine(const QString& text);
QString BreaksToBR(const QString& text);
QString FlagText(bool flag);
// Texts that begin with "{\rtf1" are rich text and posted as HTML; every
// other text is plain and posted through BreaksToBR.
bool IsRichText(const QString& text);
// The posting form of the HTML that the rich-text component saved:
// paragraphs become "<BR>" breaks, the html element goes, and so does every
// CR LF, since posting lines end with a lone CR.
QString CleanPostingHtml(const QString& html);

// Collects the lines of a posting text. The server splits the text at every
// CR, so a value's own line breaks must never reach it: HTML lines carry them
// as "<BR>", every other line as a blank.
class PostingLines
{
public:
    void Plain(const QString& text);
    void Html(const QString& html);
    void Flag(bool flag) { Plain(FlagText(flag)); }
    void Number(int value) { Plain(QString::number(value)); }
    void Points(double value);
    QString Take() { return std::move(m_text); }

private:
    QString m_text;
};

} // namespace Net
