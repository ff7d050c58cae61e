/*
 * Handles the replies of online operations that bring data back, turning them into files,
 * catalogue entries and settings. ParseSharedFileList splits a shared-file list into SharedFile
 * records. StoreSharedFile later saves one retrieved file under a fresh name in its category and
 * catalogues it. RefreshGradebook swaps a class file for the server's copy by way of a temporary
 * file and a backup. The Store functions keep enrollments, the administrative list and handed-in
 * exams. Texts are returned for the caller to show.
 */
#include "net/onlinereplies.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/textcodec.h"
#include "gradebook/classfile.h"
#include "net/reply.h"

#include <QFile>
#include <QFileInfo>

namespace Net {

namespace {

const QByteArray kSeparator = "-------------";
const QString kAdministrativeCategory = QStringLiteral("Administrative Data");

QString Text(const QByteArray& line)
{
    return TextCodec::DecodeCp1252(line.constData(), line.size());
}

std::optional<Category> CategoryOfType(int type)
{
    switch (type) {
    case 1:
        return Category::Test;
    case 2:
        return Category::Gbooks;
    case 3:
        return Category::Reports;
    case 4:
        return Category::Lessons;
    default:
        return std::nullopt;
    }
}

QString Counted(int count, const QString& noun)
{
    // Only a count of exactly 1 drops the plural "s", as in "1 report" and "0 lessons".
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QList<SharedFile> ParseSharedFileList(const QByteArray& body)
{
    // Starts with one group, so lines before the first separator form a group of their own.
    QList<QList<QByteArray>> groups(1);
    for (const QByteArray& line : ReadReplyData(body).lines) {
        if (line == kSeparator)
            groups.append(QList<QByteArray>());
        else
            groups.last().append(line);
    }
    QList<SharedFile> files;
    int position = 0;
    for (const QList<QByteArray>& group : groups) {
        // Groups of fewer than three lines, such as the empty one before a leading separator, are
        // skipped without taking a position.
        if (group.size() < 3)
            continue;
        // The position is counted before the type check, so a group of unknown type still uses up
        // its number. With an unnumbered group of type 9 followed by an unnumbered group of type
        // 1, the second gets 2.
        ++position;
        SharedFile file;
        bool numbered = false;
        file.number = group[0].trimmed().toInt(&numbered);
        if (!numbered || file.number <= 0)
            file.number = position;
        file.type = group[1].trimmed().toInt();
        if (!CategoryOfType(file.type))
            continue;
        file.description = Text(group[2]);
        if (group.size() > 3)
            file.sender = Text(group[3]);
        QStringList message;
        for (qsizetype i = 4; i < group.size(); ++i)
            message << Text(group[i]);
        file.message = message.join(QStringLiteral("\r\n"));
        files << file;
    }
    return files;
}

QString AddedSummary(const std::array<int, 4>& counts)
{
    return QStringLiteral("Added ") + Counted(counts[0], QStringLiteral("exam")) + QStringLiteral("; ") +
           Counted(counts[1], QStringLiteral("gradebook")) + QStringLiteral("; ") +
           Counted(counts[2], QStringLiteral("report")) + QStringLiteral("; ") +
           Counted(counts[3], QStringLiteral("lesson"));
}

Status StoreSharedFile(AppContext& context, const SharedFile& file, const QByteArray& body)
{
    const std::optional<Category> category = CategoryOfType(file.type);
    if (!category)
        return Status::Failure(QStringLiteral("Could not retrieve ") + file.description);
    FileIoObj& catalogue = context.Catalogue(*category);
    const QString placeholder = QStringLiteral("?");
    QString path = placeholder;
    catalogue.MakeUniqueFileName(path, file.description, placeholder, CategoryExtension(*category));
    // The file is saved before it is catalogued, so a failed save leaves the catalogue untouched.
    if (const Status saved = SaveReplyData(body, path); !saved)
        return saved;
    if (*category == Category::Gbooks) {
        // Reads the class number back from the file just saved. Only a larger number raises the
        // counter, so the counter never goes down.
        const TMemIniFile2 store(path, TMemIniFile2::OpenOptions{context.Paths().folder, false});
        const int number = store.ReadInteger(QStringLiteral("ClassH"), QStringLiteral("IDNOC"), 0);
        if (number > context.Settings().gradebookCounter)
            context.Settings().gradebookCounter = number;
    }
    CatalogueTransaction transaction(context, *category);
    transaction.Add(CatalogueEntry{path, file.description, QString()});
    return transaction.Commit();
}

QString RefreshTempFileName(const QString& classPath)
{
    const QString normal = NormalizeSeparators(classPath);
    // With no slash, lastIndexOf gives -1, so the folder is empty and the whole path is the name.
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('/'));
    const QString folder = normal.left(slash + 1);
    QString name = normal.mid(slash + 1) + QStringLiteral("NF");
    // For example, "/d/Math.cls" gives "/d/MathAclsNF", and "/d/MathAclsNFN" if that file exists.
    name.replace(QLatin1Char('.'), QLatin1Char('A'));
    QString path = folder + name;
    while (QFileInfo::exists(path))
        path += QLatin1Char('N');
    return path;
}

RefreshOutcome RefreshGradebook(AppContext& context, const QString& classPath, const QString& className,
                                const QByteArray& body)
{
    const QString temp = RefreshTempFileName(classPath);
    // Declared before the store, so it is destroyed after it. The temporary file is removed on
    // every return, once the store no longer reads it.
    struct RemoveTemp
    {
        QString path;
        ~RemoveTemp() { QFile::remove(path); }
    } removeTemp{temp};

    if (const Status saved = SaveReplyData(body, temp); !saved)
        return {saved, {}};
    const TMemIniFile2 store(temp, TMemIniFile2::OpenOptions{context.Paths().folder, false});
    // A zone that holds no class would replace the teacher's gradebook with
    // nothing.
    if (!store.SectionExists(QStringLiteral("ClassH")))
        return {Status::Failure(QStringLiteral("The server's copy of ") + className +
                                QStringLiteral(" holds no gradebook; your gradebook was left as it was.")),
                {}};
    const QString backup = classPath + QStringLiteral("BAK");
    // The backup is written only when a class file exists. If writing it fails, the class file is
    // left untouched.
    if (FileExists(classPath)) {
        QFile original(classPath);
        if (!original.open(QIODevice::ReadOnly) || !SafeFile::WriteAtomically(backup, original.readAll()))
            return {Status::Failure(QStringLiteral("Could not write file: [") + backup + QLatin1Char(']')),
                    {}};
    }
    QFile received(temp);
    // The class file is overwritten atomically with the received bytes, so the store read from the
    // temporary file still describes its content.
    if (!received.open(QIODevice::ReadOnly) || !SafeFile::WriteAtomically(classPath, received.readAll()))
        return {Status::Failure(QStringLiteral("Could not write file: [") + classPath + QLatin1Char(']')),
                {}};
    // Scales are adopted only once the file is in place, and the settings are saved only when
    // adoption returns true.
    if (AdoptScalesFromClassStore(store, context)) {
        if (const Status saved = SaveSettings(context); !saved)
            return {saved, {}};
    }
    return {Status::Success(),
            QStringLiteral("The new gradebook data for ") + className +
                QStringLiteral(" has been retrieved.  In case you run into problems, the old data ") +
                QStringLiteral(" can be retrieved in the filename: ") + backup +
                QStringLiteral(" (just use the Browse button to retrieve this file)")};
}

Status StoreEnrollments(AppContext& context, const QByteArray& body)
{
    const QList<QList<QByteArray>> zones = ReadReplyZones(body);
    // An empty reply stores nothing and counts as success.
    if (zones.isEmpty())
        return Status::Success();
    QByteArray lines;
    for (const QByteArray& line : zones[0])
        lines += line + "\r\n";
    if (!lines.isEmpty()) {
        QByteArray bytes;
        QFile existing(context.Paths().tempEnrollments);
        if (existing.exists()) {
            if (!existing.open(QIODevice::ReadOnly))
                return Status::Failure(QStringLiteral("Error trying to save data."));
            bytes = existing.readAll();
        }
        // Appends by rewriting the old content plus the new lines in one atomic write.
        if (!SafeFile::WriteAtomically(context.Paths().tempEnrollments, bytes + lines))
            return Status::Failure(QStringLiteral("Error trying to save data."));
    }
    if (zones.size() < 2)
        return Status::Success();
    QString stamp;
    // The last line that is no separator wins. A second zone holding only separators keeps the old
    // stamp.
    for (const QByteArray& line : zones[1])
        if (line != kSeparator && line != "--")
            stamp = Text(line);
    if (stamp.isEmpty())
        return Status::Success();
    context.Settings().lastEnrollmentStamp = stamp;
    return SaveSettings(context);
}

QString AdministrativeListPath(const AppContext& context)
{
    return context.Paths().folder + QStringLiteral("ADMIN.DAT");
}

Status StoreAdministrativeList(AppContext& context, const QByteArray& body)
{
    const QString path = AdministrativeListPath(context);
    if (const Status saved = SaveReplyData(body, path); !saved)
        return saved;
    // The file is overwritten every time but catalogued only once.
    if (context.Catalogue(Category::Gbooks).FindByFile(path) >= 0)
        return Status::Success();
    CatalogueTransaction transaction(context, Category::Gbooks);
    transaction.Add(CatalogueEntry{path, QString(), kAdministrativeCategory});
    return transaction.Commit();
}

Status StoreHandedInExams(AppContext& context, const QByteArray& body)
{
    return AppendReplyData(body, context.Paths().tempAnswers);
}

} // namespace Net
