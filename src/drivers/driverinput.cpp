#include "drivers/driverinput.h"

#include "core/textcodec.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Characters a text line never holds: the C0 controls but tab and NUL
// (a NUL pads fixed fields), DEL, and the C1 controls that Windows-1252
// leaves undefined.
bool IsBinary(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u != u'\t' && u != 0;
    return u == 0x7F || (u >= 0x80 && u < 0xA0);
}

QString Decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    bool ascii = true;
    for (const char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return TextCodec::DecodeCp1252(bytes.constData(), bytes.size());
}

// Imported values never carry a NUL (a class file ends its text at one).
QString WithoutNul(QString value)
{
    value.remove(QChar(0));
    return value;
}

} // namespace

Status DriverInput::Open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::Failure(QStringLiteral("Error trying to read file ") + path);
    if (file.size() > kMaxFile)
        return Status::Failure(path + QStringLiteral(" is larger than 256 MB; it is not a file to import."));
    return Load(file.readAll());
}

Status DriverInput::Load(const QByteArray& bytes)
{
    m_lines.clear();
    m_line = 0;
    m_pos = 0;
    m_used = false;
    if (bytes.isEmpty())
        return Status::Failure(QStringLiteral("The file is empty: there is nothing to import."));
    m_text = Decode(bytes);
    return Split(m_text);
}

Status DriverInput::Split(const QString& text)
{
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        const char16_t c = end ? 0 : data[i].unicode();
        if (!end && c != u'\r' && c != u'\n') {
            if (IsBinary(data[i]))
                return Status::Failure(
                    QStringLiteral("Line %1 holds characters that are not text: the file is "
                                   "not a text file.")
                        .arg(m_lines.size() + 1));
            continue;
        }
        if (end && start == n)
            break; // the last line end ends the file; no empty line after it
        if (i - start > kMaxLine)
            return Status::Failure(
                QStringLiteral("Line %1 is longer than 1 MB: the file is not a layout a driver reads.")
                    .arg(m_lines.size() + 1));
        m_lines.emplace_back(start, i - start);
        if (c == u'\r' && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (m_lines.empty())
        return Status::Failure(QStringLiteral("The file is empty: there is nothing to import."));
    return Status::Success();
}

QStringView DriverInput::Line() const
{
    const auto& [start, length] = m_lines[size_t(m_line)];
    return QStringView(m_text).mid(start, length);
}

bool DriverInput::AtEnd() const
{
    return m_used && m_line + 1 >= int(m_lines.size());
}

bool DriverInput::NextLineIfUsed()
{
    if (!m_used)
        return true;
    if (m_line + 1 >= int(m_lines.size()))
        return false;
    ++m_line;
    m_pos = 0;
    m_used = false;
    return true;
}

void DriverInput::SkipLine()
{
    m_short = false;
    if (!NextLineIfUsed())
        return;
    m_pos = Line().size();
    m_used = true;
}

DriverInput::Field DriverInput::Read(const FieldR& item)
{
    Field field;
    if (m_short || m_lines.empty() || !NextLineIfUsed())
        return field;
    const QStringView line = Line();
    const qsizetype len = line.size();
    if (m_pos == 0 && len == 0) {
        m_used = true;
        field.ranOut = true;
        return field;
    }
    const QChar enclose = CodedChar(item.enclose);
    const QChar follow = CodedChar(item.follow);
    const qsizetype limit = item.useMaxSize ? item.size : kMaxLine;
    qsizetype pos = m_pos;
    bool followTaken = false;
    // The opening enclose character is skipped where it stands; a field
    // written without it is read as a plain one.
    const bool enclosed = item.useEnclose && pos < len && line[pos] == enclose;
    if (enclosed)
        ++pos;
    QString value;
    if (item.fixedField) {
        const qsizetype n = std::min<qsizetype>(item.size, len - pos);
        value = line.mid(pos, n).toString();
        pos += n;
        if (item.useEnclose && pos < len && line[pos] == enclose)
            ++pos;
        if (item.useFollow && pos < len && line[pos] == follow) {
            ++pos;
            followTaken = true;
        }
        // The fill characters that padded the value are not part of it.
        const QChar fill = CodedChar(item.fill);
        qsizetype keep = value.size();
        while (keep > 0 && value[keep - 1] == fill)
            --keep;
        value.truncate(keep);
    } else if (enclosed) {
        while (pos < len) {
            const QChar c = line[pos];
            if (c == enclose) {
                // A doubled enclose character stands for one inside the value.
                if (pos + 1 < len && line[pos + 1] == enclose) {
                    if (value.size() < limit)
                        value += c;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            if (value.size() < limit)
                value += c;
            ++pos;
        }
        if (pos < len && (!item.useFollow || line[pos] == follow)) {
            ++pos;
            followTaken = true;
        }
    } else {
        qsizetype end = item.useFollow ? line.indexOf(follow, pos) : -1;
        if (end < 0)
            end = len;
        value = line.mid(pos, std::min(end - pos, limit)).toString();
        pos = end;
        if (end < len) {
            ++pos;
            followTaken = true;
        }
    }
    m_pos = pos;
    // A field that ran to the end of its line used the line up; one that
    // stopped at its follow character leaves the rest (maybe an empty last
    // field) to the next item.
    if (pos >= len && !followTaken) {
        m_used = true;
        m_short = item.useFollow && follow != QLatin1Char('\r') && follow != QLatin1Char('\n');
    }
    field.value = WithoutNul(std::move(value));
    return field;
}
