#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// What students hand in and how they enroll, stored as the web pages store
// them, and the record forms the program reads back ("TempAns.ANS" and
// "TempEnr.ANS" lines).
namespace Server {

class Database;

struct HandIn
{
    QString testName;
    QString student;
    QString studentPassword;
    QStringList inputs;
    // Key ("QNAME_QN" + item, "_" + sub where there is one) and response.
    QList<QPair<QString, QString>> responses;
    QString date; // "mm-dd-yyyy"
    QString time; // "hh:mm:ss"
};

struct Enrollment
{
    QString classNumber;
    QString name;
    QString label;
    QStringList fieldValues;
};

// Stores the hand-in under the next exam number of the account; gives the
// number, or nothing when the account does not exist or storing failed.
std::optional<qint64> StoreHandIn(Database& db, qint64 accountNumber, HandIn handIn);
// The same inside the caller's transaction, by the account's row id.
std::optional<qint64> InsertHandIn(Database& db, qint64 accountId, HandIn handIn);
std::optional<qint64> StoreEnrollment(Database& db, qint64 accountNumber, const Enrollment& enrollment);

// One "TempAns.ANS" record: the separator, the count, test, student,
// password, the inputs, the exam number, date, time and the response pairs.
QStringList HandInRecord(const HandIn& handIn, qint64 examNumber);

} // namespace Server
