#include "accounts.h"

#include "database.h"
#include "formrequest.h"
#include "passwords.h"

#include <QDateTime>

namespace Server {

namespace {

const QString kSelect =
    QStringLiteral("SELECT id, name, password_hash, last_exam_number, enrollment_stamp FROM accounts WHERE ");

std::optional<Account> ReadAccount(Sql& query)
{
    if (!query.Exec() || !query.Next())
        return std::nullopt;
    Account account;
    account.id = query.Int(0);
    account.name = query.Text(1);
    account.passwordHash = query.Text(2);
    account.lastExamNumber = query.Int(3);
    account.enrollmentStamp = query.Int(4);
    return account;
}

QString Now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace

Registration Registration::FromForm(const FormRequest& form)
{
    Registration r;
    r.fullName = form.Text("FULLNAME");
    r.email = form.Text("EMAILADDR");
    r.addr1 = form.Text("ADDR1");
    r.addr2 = form.Text("ADDR2");
    r.addr3 = form.Text("ADDR3");
    r.addr4 = form.Text("ADDR4");
    r.schoolName = form.Text("SCHN");
    r.schoolLocation = form.Text("SCHL");
    r.question = form.Text("VERQ");
    r.answer = AccountText(form.Text("VERA")).toUtf8();
    return r;
}

QString RequestAccountName(const FormRequest& form)
{
    return AccountText(form.Text("WWWNAME"));
}

QByteArray RequestPassword(const FormRequest& form)
{
    return AccountText(form.Text("WWWPASSWORD")).toUtf8();
}

std::optional<Account> AccountStore::FindByName(const QString& name)
{
    Sql query(m_db, kSelect + QStringLiteral("name = ?"), {name});
    return ReadAccount(query);
}

std::optional<Account> AccountStore::FindByNumber(qint64 number)
{
    Sql query(m_db, kSelect + QStringLiteral("id = ?"), {number - kAccountNumberOffset});
    return ReadAccount(query);
}

std::optional<Account> AccountStore::Authenticate(const FormRequest& form, std::chrono::seconds* wait)
{
    const QString name = RequestAccountName(form);
    const QByteArray password = RequestPassword(form);
    if (name.isEmpty() || password.isEmpty())
        return std::nullopt;
    std::optional<Account> account = FindByName(name);
    if (!account)
        return std::nullopt;
    const auto now = LoginThrottle::Clock::now();
    if (const std::chrono::seconds left = m_throttle.Wait(account->name, now); left.count() > 0) {
        if (wait)
            *wait = left;
        return std::nullopt;
    }
    if (!VerifyPassword(account->passwordHash, password)) {
        m_throttle.Failed(account->name, now);
        return std::nullopt;
    }
    m_throttle.Succeeded(account->name);
    return account;
}

std::optional<Account> AccountStore::Create(const QString& name, const QByteArray& password,
                                            const Registration& d)
{
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return std::nullopt;
    const QString answerHash = d.answer.isEmpty() ? QString() : HashPassword(d.answer);
    Sql insert(
        m_db,
        QStringLiteral("INSERT INTO accounts (name, password_hash, full_name, email, addr1, addr2, addr3,"
                       " addr4, school_name, school_location, recovery_question, recovery_answer_hash,"
                       " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        {name, hash, d.fullName, d.email, d.addr1, d.addr2, d.addr3, d.addr4, d.schoolName, d.schoolLocation,
         d.question, answerHash, Now()});
    if (!insert.ReturnedId())
        return std::nullopt;
    return FindByName(name);
}

bool AccountStore::UpdateDetails(qint64 accountId, const Registration& d)
{
    const QString answerHash = d.answer.isEmpty() ? QString() : HashPassword(d.answer);
    Sql update(m_db,
               QStringLiteral("UPDATE accounts SET full_name = ?, email = ?, addr1 = ?, addr2 = ?, addr3 = ?,"
                              " addr4 = ?, school_name = ?, school_location = ?, recovery_question = ?,"
                              " recovery_answer_hash = ? WHERE id = ?"),
               {d.fullName, d.email, d.addr1, d.addr2, d.addr3, d.addr4, d.schoolName, d.schoolLocation,
                d.question, answerHash, accountId});
    return update.Exec();
}

bool AccountStore::SetPassword(qint64 accountId, const QByteArray& password)
{
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return false;
    Sql update(m_db, QStringLiteral("UPDATE accounts SET password_hash = ? WHERE id = ?"), {hash, accountId});
    return update.Exec() && update.RowsAffected() == 1;
}

} // namespace Server
