#pragma once

#include "sessions.h"

#include <QString>

// The lesson plans a teacher posted for the session's class (or for all
// classes), read from the plan block: each lesson's day, title, time and
// its fields under the captions of its lesson form.
namespace Server::Web {

struct PostedLesson
{
    QString date; // mm-dd-yyyy
    QString title;
    QString time;
    QList<QPair<QString, QString>> fields; // caption, HTML
};

struct PostedPlan
{
    QString name;
    QList<PostedLesson> lessons;
};

PostedPlan ReadPlanBlock(const QByteArray& block);
QString LessonsPage(Database& db, const Session& session);

} // namespace Server::Web
