#pragma once

#include "common/testdatafolder.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/startup.h"
#include "ui/main/featuredispatch.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cctype>
#include <string>
#include <vector>

// A started data folder whose features record every call instead of
// opening editors, so a test can see what a command asked for.
struct UiTestFolder : TestDataFolder
{
    struct Call
    {
        Feature feature;
        FeatureRequest request;
    };
    std::vector<Call> calls;
    QString chosenFile; // what the open-file dialog answers

    UiTestFolder()
    {
        // Window geometry goes to the test settings, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        RunStartup(Ctx());
        prompter.Clear();
        FeatureDispatch::Of(Ctx()).SetOpenFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&, const QString&) { return chosenFile; });
    }

    // Every editor and operation answers "done" and records the request.
    void RecordAllFeatures(bool done = true)
    {
        for (int f = 0; f < int(Feature::Count); ++f)
            Record(Feature(f), done);
    }
    void Record(Feature feature, bool done = true)
    {
        FeatureDispatch::Of(Ctx()).Register(feature, [this, feature, done](AppContext&, const FeatureRequest& r) {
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
    QString AddDocument(Category category, const QString& name, const QString& categoryText, bool withFile = true)
    {
        FileIoObj& catalogue = Ctx().Catalogue(category);
        const QString file = catalogue.Folder() + QLatin1Char('/') + QStringLiteral("DOC%1").arg(catalogue.Count() + 1) +
                             CategoryExtension(category);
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
