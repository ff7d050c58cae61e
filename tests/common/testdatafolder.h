#pragma once

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh data folder in a temporary directory with its own context and a
// scripted prompter; everything is removed when the fixture goes.
struct TestDataFolder
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> context;

    TestDataFolder() : context(std::make_unique<AppContext>(dir.path(), prompter))
    {
        context->SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        context->SeedRandom(12345);
        context->SetFontCheck([](const QString& name) {
            return name == QLatin1String("Times New Roman") || name == QLatin1String("Arial") ||
                   name == QLatin1String("Courier New");
        });
        context->SetLauncher([](const QString&, const QStringList&) { return true; });
    }

    AppContext& Ctx() { return *context; }

    // Catalogues a document the way the program does; returns its position.
    int Catalogue(Category category, const CatalogueEntry& entry)
    {
        CatalogueTransaction transaction(*context, category);
        const int index = transaction.Add(entry);
        EXPECT_TRUE(transaction.Commit().Ok());
        return index;
    }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Writes a file (a name inside the folder, or a full path), making its
    // folders; returns its full path.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write(bytes);
        return path;
    }
};
