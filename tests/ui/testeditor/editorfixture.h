#pragma once

#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "ui/questioneditor/sectioneditor.h"
#include "ui/testeditor/testeditor.h"
#include "ui/testeditor/testeditorcommands.h"
#include "ui/testeditor/testpageview.h"
#include "ui/uitestsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

// A started data folder with the test editor registered on it, the save
// dialog answering from a list, and helpers that answer the editor's modal
// dialogs the way a teacher would.
struct EditorFolder : UiTestFolder
{
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    TEditTest* editor = nullptr;
    std::deque<QString> saveAsAnswers; // empty: the dialog is cancelled
    int saveAsAsked = 0;

    EditorFolder()
    {
        InstallTestDocument(Ctx());
        editor = RegisterTestEditor(Ctx(), owner.get());
        editor->SetSaveAsChooser([this](QWidget*, const QString&) {
            ++saveAsAsked;
            if (saveAsAnswers.empty())
                return QString();
            QString path = saveAsAnswers.front();
            saveAsAnswers.pop_front();
            return path;
        });
    }
    ~EditorFolder()
    {
        // Closing must not ask anything of a test that is gone with the folder.
        owner.reset();
    }

    testtype& Test() { return CurrentTest(Ctx()); }
    TestDocument& Document() { return CurrentTestDocument(Ctx()); }
    void Trigger(TEditTest::Command command) { editor->Action(command)->trigger(); }
    bool Enabled(TEditTest::Command command) { return editor->Action(command)->isEnabled(); }
    // A key pressed in the page view of the editor, the active window (a
    // closed dialog leaves no window active on the offscreen platform).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(editor);
        QTest::keyClick(editor->View(), key, modifiers);
    }

    // Copies a fixture test into the TEST folder and catalogues it.
    QString AddFixtureTest(const QString& fixture, const QString& name, const QString& category)
    {
        const QString path = Ctx().Catalogue(Category::Test).Folder() + QLatin1Char('/') + fixture;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(MW_TEST_DATA_DIR "/testeditor/") + fixture, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Catalogue(Category::Test, CatalogueEntry{path, name, category});
        return path;
    }
};

// Runs `answer` on the first modal dialog of type T that shows, while the
// code that opens it waits in its own event loop.
template <typename T> void WhenModal(std::function<void(T*)> answer)
{
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, started, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        } else if (started->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no dialog " << T::staticMetaObject.className() << " showed";
        }
    });
    timer->start(5);
}

// "Add Section" through the section editor, named `name`, its points the
// sum of its questions' points.
inline void AddSectionNamed(EditorFolder& folder, const QString& name)
{
    WhenModal<TSectionEditor>([name](TSectionEditor* editor) {
        editor->Name()->setText(name);
        editor->FixedPoints()->setChecked(false);
        editor->Accept();
    });
    folder.Trigger(TEditTest::Command::AddSection);
}

// A question of the given kind with `choices` choices named after `tag`.
inline questiontype MakeEditorQuestion(int kind, int choices, const QString& tag)
{
    questiontype q;
    q.QT = kind;
    q.QS = tag + QStringLiteral(" question");
    q.QC = kind == kTrueFalse ? 2 : choices;
    q.QP = 2;
    for (int c = 1; c <= q.QC; ++c) {
        q.TA[c] = kind == kMatching || kind == kCrossword ? c : (c == 1 ? 1 : 0);
        if (kind != kTrueFalse)
            q.ANS[c] = QStringLiteral("%1 %2").arg(tag).arg(c);
        if (kind == kMatching || kind == kCrossword)
            q.ANM[c] = QStringLiteral("%1 right %2").arg(tag).arg(c);
    }
    if (kind == kFillInBlank)
        q.FILLINA = tag + QStringLiteral(" answer");
    return q;
}
