#pragma once

#include "common/testdatafolder.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/startup.h"
#include "ui/dispatch/featuredispatch.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cctype>
#include <string>
#include <vector>

// HOME and XDG_DATA_HOME point at a temporary folder while it lives, so
// the desktop trash that deleted documents go to is a temporary one.
struct TemporaryHome
{
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");

    TemporaryHome()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
        // The trash lives in the data home; test mode moves it under ".qttest".
        QDir().mkpath(home.path() + QStringLiteral("/.local/share"));
        QDir().mkpath(home.path() + QStringLiteral("/.qttest/share"));
    }
    ~TemporaryHome()
    {
        qputenv("HOME", oldHome);
        qputenv("XDG_DATA_HOME", oldDataHome);
    }
    // The files the trash holds, by name.
    QStringList TrashedFiles() const
    {
        QStringList names;
        for (const QString& trash :
             {QStringLiteral("/.local/share/Trash/files"), QStringLiteral("/.qttest/share/Trash/files")})
            names << QDir(home.path() + trash).entryList(QDir::Files);
        return names;
    }
};

// A started data folder whose features record every call instead of
// opening editors, so a test can see what a command asked for.
struct UiTestFolder : TestDataFolder
{
    struct Call
    {
        Feature feature;
        FeatureRequest request;
        // The request as the command's own type.
        template <typename Request> const Request& As() const { return std::get<Request>(request); }
    };
    TemporaryHome home;
    std::vector<Call> calls;
    QString chosenFile; // what the open-file dialog answers

    UiTestFolder()
    {
        // Window geometry goes to the test settings, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        RunStartup(Ctx());
        prompter.Clear();
        FeatureDispatch::Of(Ctx()).SetOpenFileChooser([this](QWidget*, const QString&, const QString&,
                                                             const QString&,
                                                             const QString&) { return chosenFile; });
    }

    // Every editor and operation answers "done" and records the request.
    void RecordAllFeatures(bool done = true)
    {
        for (int f = 0; f < int(Feature::Count); ++f)
            Record(Feature(f), done);
    }
    void Record(Feature feature, bool done = true)
    {
        FeatureDispatch::Of(Ctx()).Register(
            feature, [this, feature, done](AppContext&, const FeatureRequest& r, QWidget*) {
                calls.push_back(Call{feature, r});
                FeatureResult result;
                result.done = done;
                return result;
            });
    }
    QList<Feature> CalledFeatures() const
    {
        QList<Feature> features;
        for (const Call& call : calls)
            features << call.feature;
        return features;
    }

    // Catalogues a document; its file is written unless `withFile` is false.
    QString AddDocument(Category category, const QString& name, const QString& categoryText,
                        bool withFile = true)
    {
        FileIoObj& catalogue = Ctx().Catalogue(category);
        const QString file = catalogue.Folder() + QLatin1Char('/') +
                             QStringLiteral("DOC%1").arg(catalogue.Count() + 1) + CategoryExtension(category);
        if (withFile) {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write("[Main]\r\n");
        }
        Catalogue(category, CatalogueEntry{file, name, categoryText});
        return file;
    }
};

// A readable test name for row `index` of a table of cases with a `name`.
template <typename Table> std::string TableCaseName(const Table& cases, size_t index)
{
    std::string name = cases[index].name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}
