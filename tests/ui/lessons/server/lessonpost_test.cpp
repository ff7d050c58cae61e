// "Post To Internet" against the real markwright-server on a free loopback
// port: the plan goes for one class and for all of them, in date order, and
// the server keeps the blocks the program sent. A class whose file is gone
// stops the post.

#include "../plannertestsupport.h"

#include "core/settings.h"
#include "gradebook/classfile.h"
#include "lessons/eventorder.h"
#include "net/encoding.h"
#include "server/serverprocess.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/lessons/lessonposting.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlineoptions.h"
#include "ui/online/onlinesession.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// One row of the server's lessons table: the plan, shared and class blocks as stored, plus the
// class number.
struct StoredLesson
{
    QByteArray plan, shared, classes;
    QString classNumber;
};

std::vector<StoredLesson> StoredLessons(const ServerProcess& server)
{
    std::vector<StoredLesson> lessons;
    {
        // The database and the query live in the inner scope so they are gone before
        // removeDatabase runs, which Qt requires for a named connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lessons"));
        // The spec carries an "sqlite:" prefix before the file path; mid drops exactly that many
        // characters.
        db.setDatabaseName(server.DatabaseSpec().mid(int(qstrlen("sqlite:"))));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(
            QStringLiteral("SELECT plan, shared, classes, class_number FROM lessons ORDER BY id")));
        while (query.next())
            lessons.push_back({query.value(0).toByteArray(), query.value(1).toByteArray(),
                               query.value(2).toByteArray(), query.value(3).toString()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lessons"));
    return lessons;
}

struct PostingDesk : PlannerDesk
{
    // Read by the class picker handler below each time Post shows the picker.
    int chosenRow = 0; // the class picker's row: 0 is "All Classes"

    explicit PostingDesk(const ServerProcess& server)
    {
        // The server settings are written before ChooseServer is called.
        Ctx().Settings().mainServer = server.Base();
        Ctx().Settings().serverChoice = 1;
        RegisterOnlineCommands(Ctx(), nullptr);
        OnlineSession& session = OnlineSession::Of(Ctx());
        session.ChooseServer();
        // The options dialog is accepted only when RegisterNow returns true. The class picker
        // checks its prompt, selects chosenRow and accepts.
        session.SetDialogRunner([this](QDialog& dialog) {
            if (auto* options = qobject_cast<TOnlineOptions*>(&dialog)) {
                options->NameEdit()->setText(QStringLiteral("planner"));
                options->PasswordEdit()->setText(QStringLiteral("pw"));
                options->ValidateEdit()->setText(QStringLiteral("pw"));
                options->FullNameEdit()->setText(QStringLiteral("Pat Planner"));
                options->EmailEdit()->setText(QStringLiteral("pat@school.example"));
                if (options->RegisterNow())
                    dialog.accept();
            } else if (auto* classes = qobject_cast<TSelectClasses*>(&dialog)) {
                EXPECT_EQ(classes->Prompt()->text(),
                          QStringLiteral("Select Classes to have access to Lesson Plan or All"));
                classes->List()->setCurrentRow(chosenRow);
                dialog.accept();
            }
            return dialog.result();
        });
        // Queues a Yes for the registration question; on failure, the prompter texts are joined
        // into the message to show what was asked.
        prompter.ThenYes();
        Online::ShowRegistration(Ctx(), nullptr);
        EXPECT_TRUE(Ctx().Settings().registered) << prompter.Texts().join('|').toStdString();
        // Clears the registration prompts so each later check sees only the texts from its own
        // post.
        prompter.Clear();
    }

    QString AddClass(const QString& name)
    {
        classtype doc;
        NewClass(doc, Ctx());
        doc.className = name;
        // The file name uses the first three characters of the class name, so "Biology 2" is saved
        // as "Bio.CSF" in the gradebook folder.
        const QString path = Ctx().Catalogue(Category::Gbooks).Folder() + QLatin1Char('/') + name.left(3) +
                             QStringLiteral(".CSF");
        EXPECT_TRUE(SaveClass(doc, path, Ctx()).Ok());
        Catalogue(Category::Gbooks, CatalogueEntry{path, name, {}});
        return path;
    }
};

TEST(LessonPostServer, PostsThePlanInDateOrderForAClassOrAll)
{
    ServerProcess server(Backend::Sqlite);
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());
    PostingDesk desk(server);
    const QString biology = desk.AddClass(QStringLiteral("Biology 2"));
    classtype bio;
    // The class is loaded back to learn the classId it was saved with, which the class block and
    // class number must match.
    ASSERT_TRUE(LoadClass(bio, biology, true, desk.Ctx()).Ok());

    TLessons& planner = *desk.planner;
    planner.NameField()->setText(QStringLiteral("Autumn"));
    // A title and hour -1: no time and no fields, not shared.
    desk.Add(QDate(2026, 10, 6), {QStringLiteral("Later lesson"), -1});
    // 9:00, duration index 40, no field texts, shared; this event is added second but dated
    // earlier.
    desk.Add(QDate(2026, 9, 15), {QStringLiteral("Earlier lesson"), 9, 0, 40, {}, true});

    // The changed plan is offered for saving first; Yes saves it.
    desk.prompter.Then(Prompter::Answer::Yes);
    // Row 1 is Biology 2, the only class after the "All Classes" row.
    desk.chosenRow = 1;
    planner.Post();
    EXPECT_EQ(desk.prompter.Questions(), QStringList{"Do you want to save the changes you made to Autumn?"});
    // Answering Yes saved the plan, which put it in the lessons catalogue.
    EXPECT_EQ(desk.Ctx().Catalogue(Category::Lessons).Count(), 1);

    std::vector<StoredLesson> stored = StoredLessons(server);
    ASSERT_EQ(stored.size(), 1u);
    // Posting sorted the events in memory, so the event added second is now first.
    EXPECT_EQ(planner.Document().Plan().events.front().title, QStringLiteral("Earlier lesson"));
    EXPECT_TRUE(planner.Document().PlanModified()); // the date order is saved at the next save
    const QString plan = QString::fromLatin1(stored[0].plan);
    // The plan block opens with three posting lines: a dashed line, "1" and the plan name.
    EXPECT_TRUE(plan.startsWith(Net::PostingLine(QStringLiteral("-------------")) + Net::PostingLine("1") +
                                Net::PostingLine("Autumn")));
    EXPECT_LT(plan.indexOf(QStringLiteral("Earlier lesson")), plan.indexOf(QStringLiteral("Later lesson")));
    EXPECT_TRUE(QString::fromLatin1(stored[0].shared).contains(QStringLiteral("Earlier lesson")));
    // The class block holds the class name and its classId, each preceded by the same separator
    // byte.
    EXPECT_EQ(stored[0].classes, "\x08"
                                 "Biology 2\x08" +
                                     QByteArray::number(bio.classId));
    EXPECT_EQ(stored[0].classNumber, QString::number(bio.classId));

    // All classes: an empty class block. No to saving still posts.
    desk.chosenRow = 0;
    desk.prompter.Clear();
    desk.prompter.Then(Prompter::Answer::No);
    planner.Post();
    stored = StoredLessons(server);
    ASSERT_EQ(stored.size(), 2u);
    // Choosing All Classes sends an empty class block. Answering No to saving does not stop the
    // post.
    EXPECT_TRUE(stored[1].classes.isEmpty());

    // A chosen class whose file is gone stops the post.
    ASSERT_TRUE(QFile::remove(biology));
    desk.chosenRow = 1;
    desk.prompter.Clear();
    desk.prompter.Then(Prompter::Answer::No);
    planner.Post();
    // The missing class file is reported by its class name, and no third row reaches the server.
    EXPECT_EQ(desk.prompter.Messages(), QStringList{"Could not load class file Biology 2"});
    EXPECT_EQ(StoredLessons(server).size(), 2u);
}

} // namespace
