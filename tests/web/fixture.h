/*
 * Starts a web server for each test and, through a registered teacher, posts a class gradebook and
 * a test before the test body runs. SetUp builds the server first, because the teacher is made on
 * it, then registers, posts the class, then posts the test to that class. Replies are judged by
 * their first zone line, and the helpers reuse the teacher to post more tests, list exams, or find
 * a test's id on a student's home page.
 */
#pragma once

// A teacher who posted the class "Science 7" (class number 12, two students
// with both web passwords) and the test "Every Kind" with one picture.

#include "webserver.h"

#include <gtest/gtest.h>

inline constexpr const char* kAnnPassword = "S12IANN7QX";
inline constexpr const char* kAnnParent = "P12IPAR3NT";
inline constexpr const char* kBoPassword = "S12IBEN4KW";
inline constexpr const char* kBoParent = "P12IBDAD9Z";
inline constexpr const char* kGif = "%47%49%46%38%39%61%01%00%01%00%00%00%00%3B";

class WebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<WebServer>(ServerArguments());
        ASSERT_TRUE(server->Error().isEmpty()) << server->Error().toStdString();
        teacher = std::make_unique<Teacher>(Teacher{*server, "ALICE", "SECRET1"});
        ASSERT_TRUE(teacher->Register());
        ASSERT_EQ(Status(teacher->Post("SENDGINFO", {{"CIDNUM", "12"},
                                                     {"CINFO1", "Science 7"},
                                                     {"GBOOKDATA", ReadFixture("web/science7.classtext")},
                                                     {"NF", "2"},
                                                     {"NF1", "Name"},
                                                     {"NF2", "Period"}})),
                  "SUCCESS");
        ASSERT_EQ(PostTest(ReadFixture("net/everykind.posting"), "12"), "SUCCESS");
    }
    // Derived fixtures override this to start the server with other arguments; the default passes
    // none.
    virtual QStringList ServerArguments() const { return {}; }

    // A reply with no zone lines gives an empty status, which never equals "SUCCESS".
    static QString Status(const QByteArray& reply) { return Teacher::ZoneLines(reply).value(0); }

    QString PostTest(const QByteArray& posting, const QByteArray& classNumber)
    {
        // The class goes as its name between \x08 marks followed by its number, and the one
        // picture rides along as GIFN1/GIF1 with NUMGIFS 1.
        return Status(teacher->Post("POSTEXAM", {{"TESTDATA", posting},
                                                 {"CLASSES", "\x08Science 7\x08" + classNumber},
                                                 {"GIFN1", "blue.gif"},
                                                 {"GIF1", kGif},
                                                 {"NUMGIFS", "1"}}));
    }

    // The id of a posted test from the student's home page.
    static qint64 TestId(Browser& browser, const QString& name)
    {
        const auto home = browser.Get("/web/");
        const QString body = QString::fromStdString(home ? home->body : std::string());
        const QString marker = QStringLiteral("\">") + name.toHtmlEscaped() + QStringLiteral("</a>");
        const qsizetype end = body.indexOf(marker);
        const qsizetype start = body.lastIndexOf(QStringLiteral("/web/test?t="), end);
        // The id sits between "/web/test?t=" (12 characters) and the marker, so for
        // /web/test?t=42">Quiz</a> it gives 42; a missing link or page gives 0.
        return end < 0 || start < 0 ? 0 : body.mid(start + 12, end - start - 12).toLongLong();
    }

    QStringList Exams() const
    {
        return Teacher::ZoneLines(teacher->Post("GETEXAMS", {{"LASTTESTID", "-1"}}));
    }

    // The teacher is built on *server and, declared after it, is destroyed before it.
    std::unique_ptr<WebServer> server;
    std::unique_ptr<Teacher> teacher;
};
