/*
 * Reads, writes and files the sign-up records of students waiting to join a class. ParseEnrollees
 * splits text into blocks that each start at a separator line, and EnrolleesToText writes them
 * back with CRLF breaks; ReadEnrolleeFile and WriteEnrolleeFile wrap these with the text codec.
 * CataloguedClasses reads each catalogued gradebook's header so that ClassOfEnrollee can match a
 * record's class ID. EnrollStudent then edits that class file's ini store directly, adding one
 * student section and raising NUMST. The class list is built once and passed to each EnrollStudent
 * call.
 */
#include "gradebook/enrollment.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/messages.h"
#include "core/safefile.h"
#include "core/textcodec.h"
#include "core/textutil.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

QString Enrollee::Caption() const
{
    return name + QStringLiteral(" (") + label + QLatin1Char(')');
}

QString CleanEnrolleeValue(const QString& value)
{
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    clean.remove(QChar(0));
    return clean;
}

std::vector<Enrollee> ParseEnrollees(const QString& text)
{
    // "\r\n" is tried before the single characters, so a CRLF counts as one break. Otherwise it
    // would yield an empty line that becomes a value and shifts every later field.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // The break that ends the last line opens no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    std::vector<Enrollee> records;
    std::vector<QStringList> blocks;
    // Until the first separator there is no block for a line to join, so leading lines are
    // dropped.
    bool started = false;
    for (const QString& line : lines) {
        // The separator is compared after trimming, but content lines are kept untrimmed; only the
        // class ID is trimmed below.
        if (line.trimmed() == kEnrolleeSeparator) {
            blocks.emplace_back();
            started = true;
        } else if (started) {
            blocks.back().append(CleanEnrolleeValue(line));
        }
    }
    for (const QStringList& block : blocks) {
        if (block.isEmpty())
            continue;
        Enrollee e;
        // QStringList::value gives an empty string past the end, so a short block still makes a
        // record. For example, a block of two lines gives a class ID, a name, an empty label and
        // no values.
        e.classId = block.value(0).trimmed();
        e.name = block.value(1);
        e.label = block.value(2);
        e.values = block.mid(3);
        records.push_back(std::move(e));
    }
    return records;
}

QString EnrolleesToText(const std::vector<Enrollee>& records)
{
    QString text;
    for (const Enrollee& e : records) {
        QStringList lines{kEnrolleeSeparator, e.classId, e.name, e.label};
        lines += e.values;
        // Each line is cleaned so that a value holding a break cannot become two lines and shift
        // the fields after it when read back.
        for (const QString& line : lines)
            text += CleanEnrolleeValue(line) + QStringLiteral("\r\n");
    }
    return text;
}

Status ReadEnrolleeFile(const QString& path, std::vector<Enrollee>& records)
{
    records.clear();
    QFile file(path);
    // records was cleared above, so a missing file reports success with no records.
    if (!file.exists())
        return Status::Success();
    if (!file.open(QIODevice::ReadOnly))
        return Status::Failure(file.errorString());
    QByteArray bytes = file.readAll();
    // A NUL would end the decoded text early and lose the records after it.
    bytes.replace(QByteArray(1, '\0'), QByteArray());
    records = ParseEnrollees(TextCodec::DecodeDocument(bytes));
    return Status::Success();
}

Status WriteEnrolleeFile(const QString& path, const std::vector<Enrollee>& records)
{
    // An empty list deletes the file rather than leaving an empty one behind.
    if (records.empty()) {
        QFile file(path);
        if (file.exists() && !file.remove())
            return Status::Failure(file.errorString());
        return Status::Success();
    }
    return SafeFile::WriteAtomically(path, TextCodec::EncodeDocument(EnrolleesToText(records)));
}

std::vector<EnrollClass> CataloguedClasses(AppContext& context)
{
    std::vector<EnrollClass> classes;
    FileIoObj& catalogue = context.Catalogue(Category::Gbooks);
    for (int i = 1; i <= catalogue.Count(); ++i) {
        const QString file = catalogue.GetEntry(i).fileName;
        classtype header;
        // Blank entries and classes whose header cannot be loaded are left out, so no record can
        // be filed into them.
        if (file.isEmpty() || !LoadClass(header, file, true, context))
            continue;
        classes.push_back(EnrollClass{header.classId, file, header.className, header.fieldNames});
    }
    return classes;
}

const EnrollClass* ClassOfEnrollee(const std::vector<EnrollClass>& classes, const Enrollee& enrollee)
{
    // Searching from the end returns the last match. The ID is compared as text, so a record
    // holding "07" does not match class 7.
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (QString::number(it->classId) == enrollee.classId)
            return &*it;
    return nullptr;
}

EnrollOutcome EnrollStudent(AppContext& context, const std::vector<EnrollClass>& classes,
                            const Enrollee& enrollee)
{
    EnrollOutcome outcome;
    const EnrollClass* target = ClassOfEnrollee(classes, enrollee);
    if (!target) {
        outcome.message = QStringLiteral("Could not enroll ") + enrollee.name +
                          QStringLiteral("; the class was not found on disk.");
        return outcome;
    }
    const QFileInfo info(target->file);
    if (!info.isFile()) {
        outcome.message =
            QStringLiteral("Could not find class file on disk [") + target->file + QLatin1Char(']');
        return outcome;
    }
    TMemIniFile2 store(target->file, TMemIniFile2::OpenOptions{context.DataFolder(), false});
    if (!store.OpenStatus()) {
        outcome.message = CouldNotAccessMessage(target->file);
        return outcome;
    }
    static const QString header = QStringLiteral("ClassHeaderFields");
    // The clamp keeps the new count, students + 1, at or below kStudents.
    const int students = std::clamp(ToIntLoose(store.ReadRaw(header, QStringLiteral("NUMST"), QString())), 0,
                                    ClassLimits::kStudents - 1);
    const int exams =
        std::clamp(ToIntLoose(store.ReadRaw(QStringLiteral("ClassH"), QStringLiteral("NE"), QString())), 0,
                   ClassLimits::kExams);
    const QString section = QStringLiteral("STUD") + QString::number(students + 1);
    // A value beyond the class's fields would have no column to show it in,
    // and would surface under the next field the teacher adds.
    const int fields = std::min<int>(int(enrollee.values.size()), int(target->fields.size()));
    // Any existing section of that name is cleared first, so its old keys cannot merge into the
    // new student's.
    store.RemoveSection(section);
    store.WriteRaw(section, QStringLiteral("NF"), QString::number(fields));
    for (int f = 1; f <= fields; ++f)
        store.WriteRaw(section, QStringLiteral("NF") + QString::number(f),
                       CleanEnrolleeValue(enrollee.values[f - 1]));
    // A missing score reads as "0.0"; a student who just joined has none yet.
    for (int e = 1; e <= exams; ++e)
        store.WriteRaw(section, QStringLiteral("ES") + QString::number(e), QString());
    // Every change is made in memory; the file on disk changes only at WriteToFile.
    store.WriteRaw(header, QStringLiteral("NUMST"), QString::number(students + 1));
    if (Status written = store.WriteToFile(); !written) {
        outcome.message = CouldNotWriteMessage(target->file, written);
        return outcome;
    }
    // The file is set only when the write succeeded.
    outcome.enrolled = true;
    outcome.file = target->file;
    return outcome;
}
