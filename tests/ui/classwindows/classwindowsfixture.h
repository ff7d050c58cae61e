#pragma once

#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/uitestsupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A started data folder with the grade scales, as the program has it.
struct ClassWindowsFolder : TestDataFolder
{
    TemporaryHome home;
    ClassWindowsFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        InstallGradeScales(Ctx());
        RunStartup(Ctx());
        prompter.Clear();
    }

    // A new class with the given student names.
    classtype ClassWith(const QStringList& names)
    {
        classtype doc;
        NewClass(doc, Ctx());
        while (doc.StudentCount() < names.size())
            AddStudent(doc, Ctx());
        for (int n = 1; n <= names.size(); ++n)
            doc.StudentAt(n)->SetField(1, names[n - 1]);
        doc.modified = false;
        return doc;
    }

    // The sample class the program installs.
    classtype SampleClass()
    {
        classtype doc;
        EXPECT_TRUE(
            LoadClass(doc, QStringLiteral(MW_TEST_DATA_DIR "/../../data/GBOOKS/SCIENCE7.CSF"), false, Ctx())
                .Ok());
        return doc;
    }
};

// Saves what the widget shows to /tmp, for a person to look at.
inline void Snapshot(QWidget& widget, const QString& name)
{
    widget.show();
    QApplication::processEvents();
    widget.grab().save(
        QDir::temp().filePath(QStringLiteral("classwindows-") + name + QStringLiteral(".png")));
}
