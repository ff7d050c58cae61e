#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A posted test as the students' pages read it: the posting text line by
// line, sections and question blocks in order. Every block counts as one
// item: the section headings and the questions share one running number
// from 0, which is the number a hand-in's response keys carry.
namespace Server::Web {

struct PostedPlacement
{
    int column = 0; // 1-based
    int row = 0;    // 1-based
    bool down = false;
    int word = 0; // 1..choices
    QString answer;
    int clue = 0;
};

struct PostedQuestion
{
    int item = 0;
    QString text; // HTML
    QString points;
    int kind = 0; // 0 choice, 1 true/false, 2 matching, 3 essay or fill-in, 4 crossword, 5 word find
    bool fillIn = false;
    int correct = 0;
    QStringList answers; // HTML
    QStringList matches; // HTML
    bool oneLine = false;
    int maxWords = 0;
    int rows = 0;
    int gridRows = 0, gridColumns = 0;
    QList<PostedPlacement> placements; // in clue order
    bool showPoints = true;
    int align = 0;
};

struct PostedSection
{
    int item = 0;
    QString name;
    QString directions; // HTML
    QList<PostedQuestion> questions;
};

struct PostedTest
{
    QString name;
    QStringList requests;
    bool showAnswers = false;
    QString header;
    QList<PostedSection> sections;
};

// Nothing readable gives an empty name; a text cut short keeps what was
// complete.
PostedTest ReadPosting(const QByteArray& posting);

// The response keys a hand-in of this test may carry ("QNAME_QN" + item,
// and "_" + sub for matching and crossword answers).
QStringList ResponseKeys(const PostedTest& test);

} // namespace Server::Web
