/*
 * Finds a gradebook class from the public account number and class number and builds its
 * enrollment form page. The public account number is the account id plus kAccountNumberOffset.
 * FindEnrollClass subtracts the offset, and EnrollFormPage adds it back into the hidden field a,
 * so a posted form leads to the same class.
 */
#include "enrollpage.h"

#include "accounts.h"
#include "database.h"
#include "html.h"
#include "page.h"

namespace Server::Web {

bool IsNameField(const QString& field)
{
    // Surrounding blanks and letter case are ignored, so " name " counts.
    return field.trimmed().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
}

std::optional<EnrollClass> FindEnrollClass(Database& db, qint64 accountNumber, const QString& classNumber)
{
    Sql query(db,
              QStringLiteral(
                  "SELECT name, student_fields FROM gradebooks WHERE account_id = ? AND class_number = ?"),
              {accountNumber - kAccountNumberOffset, classNumber.trimmed()});
    // A blank class number gives nothing without running the query, since that check comes first
    // in the condition.
    if (classNumber.trimmed().isEmpty() || !query.Exec() || !query.Next())
        return std::nullopt;
    EnrollClass target;
    target.accountId = accountNumber - kAccountNumberOffset;
    target.classNumber = classNumber.trimmed();
    target.className = query.Text(0);
    const QString fields = query.Text(1);
    // Fields are stored one per line; an empty column gives no fields rather than one empty field.
    target.fields = fields.isEmpty() ? QStringList() : fields.split(QLatin1Char('\n'));
    return target;
}

QString EnrollFormPage(const EnrollClass& target, const QString& message)
{
    // Every value taken from the gradebook is escaped before it goes into the page.
    QString body = QStringLiteral("<h1>Enroll in %1</h1>").arg(Escape(target.className));
    body += ErrorBox(message);
    body +=
        QStringLiteral(
            "<form method=\"post\" action=\"/web/enroll\">"
            "<input type=\"hidden\" name=\"a\" value=\"%1\"><input type=\"hidden\" name=\"c\" value=\"%2\">"
            "<label for=\"name\">Your name</label><input type=\"text\" id=\"name\" name=\"name\" required "
            "maxlength=\"200\">"
            "<label for=\"label\">Parent's name or a note for your teacher</label>"
            "<input type=\"text\" id=\"label\" name=\"label\" maxlength=\"200\">")
            .arg(target.accountId + kAccountNumberOffset)
            .arg(Escape(target.classNumber));
    // Inputs are named by position plus one, and the name field is skipped without renumbering:
    // fields "Name" and "Grade" give only f2.
    for (int i = 0; i < target.fields.size(); ++i)
        if (!IsNameField(target.fields[i]))
            body += QStringLiteral("<label for=\"f%1\">%2</label><input type=\"text\" id=\"f%1\" "
                                   "name=\"f%1\" maxlength=\"500\">")
                        .arg(i + 1)
                        .arg(Escape(target.fields[i]));
    body += QStringLiteral("<p><button type=\"submit\">Enroll</button></p></form>");
    return Page(QStringLiteral("Enroll"), body);
}

} // namespace Server::Web
