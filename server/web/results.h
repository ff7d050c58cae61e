#pragma once

#include "sessions.h"

#include <QString>

// What a logged-in student or parent sees besides tests: the home page, the
// student's own row of the posted gradebook, and the posted report pages
// meant for this student (or this parent), or for the whole class.
namespace Server::Web {

QString HomePage(Database& db, const Session& session);
QString GradesPage(Database& db, const Session& session);
QString ReportsPage(Database& db, const Session& session);

struct ReportPage
{
    QString name;
    QString studentPassword;
    QString parentPassword;
    QString classNumber; // pages for a whole class
    QString title;
    QString html;
};
// The page records of a report posting.
QList<ReportPage> ReadReportPosting(const QByteArray& posting);
bool MayRead(const ReportPage& page, const Session& session);

} // namespace Server::Web
