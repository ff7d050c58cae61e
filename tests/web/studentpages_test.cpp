// Students and parents on the web through real HTTP against the real
// server: logging in with the class web passwords, the per-login throttle,
// answers that survive a killed server, the hand-in arriving as the exact
// record the program retrieves, and who may see what.

#include "fixture.h"

#include <QRegularExpression>

namespace {

using Fields = QList<QPair<QString, QString>>;

// What Ann answers: the inputs, then every kind of question.
const Fields kAnnAnswers = {{"IN1", "Ann Lee"},
                            {"IN2", "3"},
                            {"QNAME_QN1", "2"},
                            {"QNAME_QN2", "2"},
                            {"QNAME_QN3_1", "2"},
                            {"QNAME_QN3_2", "1"},
                            {"QNAME_QN5", "12"},
                            {"QNAME_QN6", "4.5 & <b>more</b>"},
                            {"QNAME_QN7", "100"},
                            {"QNAME_QN9_1", "CAR"},
                            {"QNAME_QN9_2", "CAT"},
                            {"QNAME_QN10", "SUN, MOON"},
                            {"QNAME_QN99", "not a question"}};

// Builds the form for /web/save and /web/handin: test id, form key, revision, and all answers
// URL-encoded into the single field "a". The revision decides which save wins.
Fields AnswerPost(qint64 testId, const QString& key, qint64 revision, const Fields& answers)
{
    return {{"t", QString::number(testId)},
            {"k", key},
            {"rev", QString::number(revision)},
            {"a", QString::fromLatin1(FormBody(answers))}};
}

// A failed request reads as "(no reply)", so assertions print a message instead of dereferencing
// an empty result.
std::string Body(const httplib::Result& result)
{
    return result ? result->body : std::string("(no reply)");
}

// 0 stands for no reply and never equals a real HTTP status.
int Code(const httplib::Result& result)
{
    return result ? result->status : 0;
}

} // namespace

TEST_F(WebTest, LoginSetsAStrictCookieAndFailuresSlowOnlyTheirOwnLogin)
{
    Browser ann(server->Port());
    // A wrong password, then the throttle: after the free tries even the
    // right password waits, while another student of the same school logs in.
    for (int i = 0; i < 6; ++i) {
        const auto refused = ann.Post(
            "/web/login", {{"a", QString::number(teacher->number)}, {"who", "12I1"}, {"p", "S12IWRONG"}});
        EXPECT_EQ(Code(refused), 401) << i;
    }
    EXPECT_FALSE(ann.LogIn(teacher->number, "12I1", kAnnPassword));
    // "12i1" in lower case is still the throttled login, so IDs match without regard to case, and
    // the answer is 429 with a wait time.
    const auto waiting = ann.Post(
        "/web/login", {{"a", QString::number(teacher->number)}, {"who", "12i1"}, {"p", kAnnPassword}});
    EXPECT_EQ(Code(waiting), 429);
    EXPECT_NE(Body(waiting).find("Try again in"), std::string::npos);

    Browser bo(server->Port());
    // Bo's password typed in lower case still logs in, and his login is not held up by Ann's
    // failures.
    ASSERT_TRUE(bo.LogIn(teacher->number, "12I2", QString::fromLatin1(kBoPassword).toLower()));
    const auto login =
        Browser(server->Port())
            .Post("/web/login",
                  {{"a", QString::number(teacher->number)}, {"who", "Ann Lee"}, {"p", kAnnParent}});
    // Ann's name typed instead of her ID is its own login: not throttled.
    ASSERT_EQ(Code(login), 303);
    const std::string cookie = login->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    // The cookie carries HttpOnly and SameSite=Strict, but no Secure flag, because the test talks
    // plain HTTP on loopback.
    EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "plain HTTP on loopback";

    // Unknown teachers and missing fields are refused without a session.
    Browser stranger(server->Port());
    // Account 99999, an empty ID and an empty password are each refused.
    EXPECT_FALSE(stranger.LogIn(99999, "12I1", kAnnPassword));
    EXPECT_FALSE(stranger.LogIn(teacher->number, "", kAnnPassword));
    EXPECT_FALSE(stranger.LogIn(teacher->number, "12I1", ""));
    EXPECT_NE(Body(stranger.Get("/web/")).find("log in"), std::string::npos);

    // Logging out ends the session on the server, not only in the browser.
    const std::string kept = bo.Cookie();
    bo.Get("/web/logout");
    httplib::Client replay("127.0.0.1", server->Port());
    // Replaying the cookie kept from before logout is redirected with 303, so the session is gone
    // on the server.
    const auto old = replay.Get("/web/grades", {{"Cookie", kept}});
    EXPECT_EQ(Code(old), 303);
}

TEST_F(WebTest, MailedPasswordListsReplaceTheGradebooksPasswords)
{
    // The S block sets Ann's student password and the P block her parent password, each followed
    // by her ID 12I1.
    ASSERT_EQ(Status(teacher->Post("SENDEMAILS", {{"SAVEPWU", "---\rS12\rAnn Lee\rS12INEW2PW\r12I1\r\r"
                                                              "---\rP12\rAnn Lee\rP12INEW3PW\r12I1\r"}})),
              "SUCCESS");
    Browser browser(server->Port());
    EXPECT_FALSE(browser.LogIn(teacher->number, "12I1", kAnnPassword));
    EXPECT_FALSE(browser.LogIn(teacher->number, "12I1", kAnnParent));
    // The stored S12INEW2PW accepts "s12inew2pw", so new passwords also match without regard to
    // case.
    EXPECT_TRUE(browser.LogIn(teacher->number, "12I1", "s12inew2pw"));
    EXPECT_TRUE(Browser(server->Port()).LogIn(teacher->number, "12I1", "P12INEW3PW"));
    // Bo's passwords were not in the list.
    EXPECT_TRUE(Browser(server->Port()).LogIn(teacher->number, "12I2", kBoPassword));
}

TEST_F(WebTest, SavedAnswersSurviveAKilledServerAndTheHandInIsTheExactRecord)
{
    Browser ann(server->Port());
    ASSERT_TRUE(ann.LogIn(teacher->number, "12I1", kAnnPassword));
    const qint64 testId = TestId(ann, "Every Kind");
    ASSERT_GT(testId, 0);
    const auto page = ann.Get("/web/test?t=" + std::to_string(testId));
    ASSERT_EQ(Code(page), 200);
    for (const char* control :
         {"name=\"IN1\"", "name=\"QNAME_QN1\" value=\"3\"", "name=\"QNAME_QN2\" value=\"2\"",
          "name=\"QNAME_QN3_2\"", "name=\"QNAME_QN5\"", "name=\"QNAME_QN7\"",
          "table class=\"grid crossword\"", "name=\"QNAME_QN9_2\"", "table class=\"grid wordfind\"",
          "/web/picture?t=", "(20 words maximum)"})
        EXPECT_NE(Body(page).find(control), std::string::npos) << control;
    // The crossword's words stay on the server.
    EXPECT_EQ(Body(page).find("four wheels"), std::string::npos);
    const QString key = ann.FormKey();
    ASSERT_FALSE(key.isEmpty());

    // Revision 10 saves the first four answers and revision 20 saves them all. Revision 15 then
    // arrives late and is answered "stale".
    EXPECT_EQ(Body(ann.Post("/web/save", AnswerPost(testId, key, 10, kAnnAnswers.mid(0, 4)))), "saved");
    EXPECT_EQ(Body(ann.Post("/web/save", AnswerPost(testId, key, 20, kAnnAnswers))), "saved");
    // A save that arrives late never replaces a newer one.
    EXPECT_EQ(Body(ann.Post("/web/save", AnswerPost(testId, key, 15, kAnnAnswers.mid(0, 2)))), "stale");

    // Killing the server stands for a crash. After the restart the page must show revision 20's
    // answers, HTML-escaped inside value attributes.
    server->Kill();
    ASSERT_TRUE(server->Start()) << server->Error().toStdString();
    const auto again = ann.Get("/web/test?t=" + std::to_string(testId));
    ASSERT_EQ(Code(again), 200);
    for (const char* kept : {"value=\"2\" checked", "value=\"4.5 &amp; &lt;b&gt;more&lt;/b&gt;\"",
                             "value=\"SUN, MOON\"", "data-revision=\"20\""})
        EXPECT_NE(Body(again).find(kept), std::string::npos) << kept;

    const auto handed = ann.Post("/web/handin", AnswerPost(testId, key, 21, kAnnAnswers));
    ASSERT_EQ(Code(handed), 200);
    // The reply is "ok " followed by the record number, which substr(3) extracts.
    ASSERT_EQ(Body(handed).substr(0, 3), "ok ");
    const QString number = QString::fromStdString(Body(handed).substr(3));
    // A retry after a lost reply gets the same number; the attempt is closed.
    EXPECT_EQ(Body(ann.Post("/web/handin", AnswerPost(testId, key, 22, kAnnAnswers))),
              "already " + number.toStdString());
    EXPECT_EQ(Body(ann.Post("/web/save", AnswerPost(testId, key, 23, kAnnAnswers))), "handedin");
    EXPECT_NE(Body(ann.Get("/web/test?t=" + std::to_string(testId))).find("You handed in this test"),
              std::string::npos);

    const QStringList lines = Exams();
    // 11 header lines plus one name/answer pair for each of the 10 real questions. IN1 and IN2 go
    // into the header, and QNAME_QN99 is dropped.
    ASSERT_EQ(lines.size(), 11 + 2 * 10) << lines.join('|').toStdString();
    EXPECT_EQ(lines.mid(0, 9), (QStringList{"-------------", "6", "Every Kind", "Ann Lee", kAnnPassword, "2",
                                            "Ann Lee", "3", number}));
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}$").match(lines[9]).hasMatch())
        << lines[9].toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(lines[10]).hasMatch())
        << lines[10].toStdString();
    // Each answer is stored after a leading space and unescaped. QN6 keeps "<b>more</b>" as typed,
    // while the page showed it escaped.
    EXPECT_EQ(lines.mid(11), (QStringList{"QNAME_QN1",   " 2",   "QNAME_QN2",   " 2",
                                          "QNAME_QN3_1", " 2",   "QNAME_QN3_2", " 1",
                                          "QNAME_QN5",   " 12",  "QNAME_QN6",   " 4.5 & <b>more</b>",
                                          "QNAME_QN7",   " 100", "QNAME_QN9_1", " CAR",
                                          "QNAME_QN9_2", " CAT", "QNAME_QN10",  " SUN, MOON"}));
}

TEST_F(WebTest, StudentsAndParentsSeeOnlyTheirOwn)
{
    ASSERT_EQ(Status(teacher->Post("POSTHTML", {{"POSTREPORT", ReadFixture("web/reports.posting")}})),
              "SUCCESS");
    ASSERT_EQ(PostTest(ReadFixture("net/cellsqz.posting"), "13"), "SUCCESS");
    Browser ann(server->Port()), bo(server->Port()), annParent(server->Port());
    ASSERT_TRUE(ann.LogIn(teacher->number, "12I1", kAnnPassword));
    ASSERT_TRUE(bo.LogIn(teacher->number, "12I2", kBoPassword));
    ASSERT_TRUE(annParent.LogIn(teacher->number, "12I1", kAnnParent));
    const qint64 testId = TestId(ann, "Every Kind");
    ASSERT_GT(testId, 0);

    // Reports: each page to its own student or parent; class pages to all.
    const std::string annReports = Body(ann.Get("/web/reports"));
    const std::string parentReports = Body(annParent.Get("/web/reports"));
    const std::string boReports = Body(bo.Get("/web/reports"));
    EXPECT_NE(annReports.find("Ann is doing well"), std::string::npos);
    EXPECT_EQ(annReports.find("Bo needs"), std::string::npos);
    EXPECT_NE(parentReports.find("Ann is doing well"), std::string::npos);
    EXPECT_EQ(parentReports.find("Bo needs"), std::string::npos);
    EXPECT_NE(boReports.find("Bo needs"), std::string::npos);
    EXPECT_EQ(boReports.find("Ann is doing"), std::string::npos);
    EXPECT_NE(boReports.find("Field trip on Friday."), std::string::npos);
    // Text of the posted reports containing alert(3) appears on no reports page.
    EXPECT_EQ(boReports.find("alert(3)"), std::string::npos);

    // Lesson plans: those for the class and those for all classes.
    const QByteArray plan = "-------------\r1\rWeek 1\rScience 7\rM\r9\r2026\r30\r3\rFF\r1\rBasic\r1\r"
                            "Lesson Overview:\r1\r9\r14\r2026\rCells<BR>intro\rT\r9\r0\rT\r45\r0\r9:00 AM\r"
                            "9:00 AM to 9:45 AM\r1\r<b>Look</b> at cells<script>x()</script>\r";
    // Each posting names one class, and right(2) gives "12" or "13". The titles become "Week for
    // 12" and "Week for 13", and only the first belongs to Ann's class.
    for (const QByteArray& classes : {QByteArray("\x08Science 7\x08"
                                                 "12"),
                                      QByteArray("\x08Other\x08"
                                                 "13")}) {
        QByteArray posted = plan;
        posted.replace("Week 1", "Week for " + classes.right(2));
        ASSERT_EQ(Status(teacher->Post("POSTLESSON",
                                       {{"TESTDATA", posted}, {"TOSHARE", ""}, {"CLASSES", classes}})),
                  "SUCCESS");
    }
    const std::string lessons = Body(ann.Get("/web/lessons"));
    EXPECT_NE(lessons.find("Week for 12"), std::string::npos);
    EXPECT_EQ(lessons.find("Week for 13"), std::string::npos);
    // <BR> comes out as <br>, and <b> survives while the script body x() is removed.
    EXPECT_NE(lessons.find("09-14-2026: Cells<br>intro"), std::string::npos) << lessons;
    EXPECT_NE(lessons.find("9:00 AM to 9:45 AM"), std::string::npos);
    EXPECT_NE(lessons.find("<h4>Lesson Overview:</h4><b>Look</b> at cells"), std::string::npos);
    EXPECT_EQ(lessons.find("x()"), std::string::npos);

    // Grades: the own row and graded exams only.
    const QByteArray results = "\x08---\rAnn Lee\rS12IANN7QX\rP12IPAR3NT\rEvery Kind\r18.5\rB\r\x07---\r"
                               "QNAME_QN1\r B\r Scored: 2 out of 2 points.\r"
                               "\x08---\rBo\rS12IBEN4KW\rP12IBDAD9Z\rEvery Kind\r7\rD\r\x07---\r";
    // Ann's record scores 18.5 with a B and carries one question line; Bo's scores 7 with a D. One
    // message goes in the same post.
    ASSERT_EQ(Status(teacher->Post("SENDEMAILS",
                                   {{"POSTRESULTS", results}, {"SENDEMAILS", "\x08---\ra@b.c\rx\r"}})),
              "SUCCESS");
    const std::string annGrades = Body(annParent.Get("/web/grades"));
    EXPECT_NE(annGrades.find("91.5"), std::string::npos);
    EXPECT_EQ(annGrades.find("77"), std::string::npos);
    EXPECT_NE(annGrades.find("Score: 18.5 &nbsp; Grade: B"), std::string::npos);
    EXPECT_NE(annGrades.find("Scored: 2 out of 2 points."), std::string::npos);
    // Bo's D must not show on Ann's page but does show on his own.
    EXPECT_EQ(annGrades.find("Grade: D"), std::string::npos);
    EXPECT_NE(Body(bo.Get("/web/grades")).find("Grade: D"), std::string::npos);

    // Ann's saved answers are hers: Bo's page of the same test is empty,
    // and her form key does not work with his cookie.
    ASSERT_EQ(Code(ann.Get("/web/test?t=" + std::to_string(testId))), 200);
    // Ann saves at revision 5. Bo's page must not show her answers, and Bo posting her key, or Ann
    // posting an empty key, is refused with 403.
    ASSERT_EQ(Body(ann.Post("/web/save", AnswerPost(testId, ann.FormKey(), 5, kAnnAnswers))), "saved");
    const std::string boPage = Body(bo.Get("/web/test?t=" + std::to_string(testId)));
    EXPECT_EQ(boPage.find("SUN, MOON"), std::string::npos);
    EXPECT_EQ(Code(bo.Post("/web/handin", AnswerPost(testId, ann.FormKey(), 6, kAnnAnswers))), 403);
    EXPECT_EQ(Code(ann.Post("/web/handin", AnswerPost(testId, "", 6, kAnnAnswers))), 403);
    // Parents read; they do not take tests.
    EXPECT_EQ(Code(annParent.Get("/web/test?t=" + std::to_string(testId))), 404);
    EXPECT_EQ(Code(annParent.Post("/web/handin", AnswerPost(testId, annParent.FormKey(), 6, kAnnAnswers))),
              403);
    // A test posted to another class, and its picture, are not there for
    // this class; nor is anything without a session.
    EXPECT_EQ(TestId(ann, "Cells and Living Things"), 0);
    // testId + 1 is taken as the test posted to class 13, so its page and its picture are both 404
    // for Ann.
    EXPECT_EQ(Code(ann.Get("/web/test?t=" + std::to_string(testId + 1))), 404);
    EXPECT_EQ(Code(ann.Get("/web/picture?t=" + std::to_string(testId + 1) + "&n=1")), 404);
    const auto picture = ann.Get("/web/picture?t=" + std::to_string(testId) + "&n=1");
    ASSERT_EQ(Code(picture), 200);
    // The picture comes back as a GIF: the body starts with the GIF89a signature and the type is
    // image/gif.
    EXPECT_EQ(picture->body.substr(0, 6), "GIF89a");
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/gif");
    Browser nobody(server->Port());
    // Without a session the picture is a plain 404, while pages redirect to the logon page with
    // 303.
    EXPECT_EQ(Code(nobody.Get("/web/picture?t=" + std::to_string(testId) + "&n=1")), 404);
    EXPECT_EQ(Code(nobody.Get("/web/test?t=" + std::to_string(testId))), 303);
    EXPECT_EQ(Code(nobody.Get("/web/reports")), 303);
}

TEST_F(WebTest, ScriptsInNamesAnswersAndTestTextsArriveAsText)
{
    Browser bo(server->Port());
    ASSERT_TRUE(bo.LogIn(teacher->number, "12I2", kBoPassword));
    const std::string home = Body(bo.Get("/web/"));
    // A script in Bo's name arrives entity-escaped on his home page. The Content-Security-Policy
    // header also limits scripts to the site itself.
    EXPECT_NE(home.find("Bo &lt;script&gt;alert(&quot;name&quot;)&lt;/script&gt;"), std::string::npos)
        << home;
    EXPECT_EQ(home.find("<script>alert"), std::string::npos);
    const auto headers = bo.Get("/web/");
    EXPECT_NE(headers->get_header_value("Content-Security-Policy").find("script-src 'self'"),
              std::string::npos);

    QByteArray posting = ReadFixture("net/everykind.posting");
    posting.replace("Every Kind", "Scripted");
    // Puts a script, event handlers, a javascript: link and a file: image into a question's text.
    posting.replace("The sky is green.",
                    "The sky<script>alert(1)</script> is <img src\x05x onerror\x05\"alert(2)\"><a "
                    "href\x05\"javascript:alert(4)\">green</a>"
                    "<b onclick\x05\"alert(5)\">.</b><IMG SRC\x05\"file:///etc/passwd\">");
    ASSERT_EQ(PostTest(posting, "12"), "SUCCESS");
    const qint64 testId = TestId(bo, "Scripted");
    ASSERT_GT(testId, 0);
    const std::string page = Body(bo.Get("/web/test?t=" + std::to_string(testId)));
    for (const char* gone :
         {"alert(1)", "onerror", "alert(2)", "javascript:", "onclick", "etc/passwd", "<script>"})
        EXPECT_EQ(page.find(gone), std::string::npos) << gone;
    // After cleaning, only the text and the plain <b> element are left.
    EXPECT_NE(page.find("The sky is green<b>.</b>"), std::string::npos);

    const Fields answers = {{"QNAME_QN5", "<script>alert(6)</script>"}};
    // A saved answer holding a script comes back on the test page escaped, never as markup.
    ASSERT_EQ(Body(bo.Post("/web/save", AnswerPost(testId, bo.FormKey(), 1, answers))), "saved");
    const std::string saved = Body(bo.Get("/web/test?t=" + std::to_string(testId)));
    EXPECT_EQ(saved.find("<script>alert(6)"), std::string::npos);
    EXPECT_NE(saved.find("&lt;script&gt;alert(6)&lt;/script&gt;"), std::string::npos);
}

TEST_F(WebTest, EnrollmentThroughTheFormArrivesThroughGetEnr)
{
    Browser visitor(server->Port());
    const std::string account = std::to_string(teacher->number);
    // The form for class 12 asks for a period. Class 77 is 404, and a name of one space is refused
    // with 400.
    const auto form = visitor.Get("/web/enroll?a=" + account + "&c=12");
    ASSERT_EQ(Code(form), 200);
    EXPECT_NE(Body(form).find("Period"), std::string::npos);
    EXPECT_EQ(Code(visitor.Get("/web/enroll?a=" + account + "&c=77")), 404);
    EXPECT_EQ(Code(visitor.Post("/web/enroll",
                                {{"a", QString::fromStdString(account)}, {"c", "12"}, {"name", " "}})),
              400);
    const auto done = visitor.Post("/web/enroll", {{"a", QString::fromStdString(account)},
                                                   {"c", "12"},
                                                   {"name", "Cy <Dee>"},
                                                   {"label", "mother: Eve"},
                                                   {"f2", "4\r\nth"}});
    ASSERT_EQ(Code(done), 200);
    EXPECT_NE(Body(done).find("Cy &lt;Dee&gt;"), std::string::npos);

    const QByteArray reply = teacher->Post("GETENR", {{"DTIME", "0"}});
    // Zone 0 holds the dash line, class 12, the name, the label, the name again, and f2 with its
    // CRLF turned into a space ("4 th"). Zone 1 starts with "--".
    EXPECT_EQ(Teacher::ZoneLines(reply, 0),
              (QStringList{"-------------", "12", "Cy <Dee>", "mother: Eve", "Cy <Dee>", "4 th"}));
    EXPECT_EQ(Teacher::ZoneLines(reply, 1).value(0), "--");
}
