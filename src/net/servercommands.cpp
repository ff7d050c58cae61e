/*
 * Turns command names and arguments from a parsed reply into plain values. The names map through a
 * fixed table. Three helpers read the arguments of the mode/question, server-choice and
 * latest-version commands. The version notice compares the advertised number with kThisVersion.
 */
#include "net/servercommands.h"

#include "core/textutil.h"

#include <QHash>

namespace Net {

namespace {

constexpr int kThisVersion = 166;

} // namespace

ServerCommandKind ParseCommandName(const QString& name)
{
    // The table is static, so it is built once; lookups are exact and case-sensitive.
    static const QHash<QString, ServerCommandKind> kNames = {
        {QStringLiteral("SHAREF"), ServerCommandKind::ShareFiles},
        {QStringLiteral("RUN1"), ServerCommandKind::RunBackup},
        {QStringLiteral("RUN2"), ServerCommandKind::RunStudentList},
        {QStringLiteral("SETDEFSOPT"), ServerCommandKind::DefaultServer},
        {QStringLiteral("TEMPHOST"), ServerCommandKind::TempHost},
        {QStringLiteral("SERVERHTTP2"), ServerCommandKind::ScriptPath},
        {QStringLiteral("EDCLASS"), ServerCommandKind::EditedClasses},
        {QStringLiteral("ENR"), ServerCommandKind::Enrollments},
        {QStringLiteral("GEX"), ServerCommandKind::HandedInExams},
        {QStringLiteral("SETLEL"), ServerCommandKind::LastExamNumber},
        {QStringLiteral("SMSG"), ServerCommandKind::ShowMessage},
        {QStringLiteral("TURNO"), ServerCommandKind::TurnOn},
        {QStringLiteral("REGMODE"), ServerCommandKind::RegistrationMode},
        {QStringLiteral("CLASSID"), ServerCommandKind::AccountNumber},
        {QStringLiteral("LOADBROWS"), ServerCommandKind::OpenBrowser},
        {QStringLiteral("ASKYNQUEST"), ServerCommandKind::AskYesNo},
        {QStringLiteral("ASKQUEST"), ServerCommandKind::AskText},
        {QStringLiteral("LMWV"), ServerCommandKind::LatestVersion},
    };
    return kNames.value(name, ServerCommandKind::Unknown);
}

std::optional<ModeQuestion> SplitModeQuestion(const QString& argument)
{
    // The split is at the first slash, so "A/b/c" gives mode "A" and question "b/c", and "/x"
    // gives an empty mode.
    const qsizetype slash = argument.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    return ModeQuestion{argument.left(slash), argument.mid(slash + 1)};
}

std::optional<int> ParseServerChoice(const QString& argument)
{
    // Only the trimmed texts "0" and "1" are accepted: " 1 " gives 1, but "01" gives nothing.
    const QString text = argument.trimmed();
    if (text == QLatin1String("0"))
        return 0;
    if (text == QLatin1String("1"))
        return 1;
    return std::nullopt;
}

VersionNotice LatestVersionNotice(const QString& argument)
{
    const int latest = ToIntLoose(argument);
    VersionNotice notice;
    // The link needs a number over 100 that is more than 10 above 166, so 176 does not show it and
    // 177 does.
    notice.showOldVersionLink = latest > 100 && latest - kThisVersion > 10;
    if (latest > kThisVersion) {
        // A dot goes before the last two digits, so 172 gives "v1.72". A number of 166 or lower
        // leaves the line empty.
        const QString digits = QString::number(latest);
        notice.supportLine = QStringLiteral("Latest version available is v") +
                             digits.left(digits.size() - 2) + QLatin1Char('.') + digits.right(2);
    }
    return notice;
}

} // namespace Net
