#pragma once

#include "backup/backupbuild.h"
#include "backup/backupmanifest.h"
#include "backup/restore.h"
#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "gradebook/gradescales.h"

#include <QFile>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A data folder with its master file open and the grade scales read.
struct Desk : TestDataFolder
{
    Desk()
    {
        InstallGradeScales(Ctx());
        Ctx().OpenMaster();
        ReadSettings(Ctx());
    }

    // Writes a document into the category folder and catalogues it.
    QString AddDocument(Category category, const QString& fileName, const QString& name,
                        const QByteArray& bytes, const QString& categoryText = QString())
    {
        const QString path = WriteFile(CategoryName(category) + QLatin1Char('/') + fileName, bytes);
        Catalogue(category, {path, name, categoryText});
        return path;
    }

    QString Transfer(const QString& name) const { return Backup::TransferPath(*context, name); }

    // The archive another desk built, put where a restore looks for it, and
    // its manifest taken out.
    Status ReceiveArchive(const QString& archivePath)
    {
        EXPECT_TRUE(Backup::EmptyTransferFolder(Ctx()).Ok());
        EXPECT_TRUE(QFile::copy(archivePath, Transfer(Backup::kArchiveName)));
        return Backup::ExtractManifest(Ctx(), password);
    }

    Backup::RestoreSelection Offered(Backup::RestoreMode mode = Backup::RestoreMode::Manual)
    {
        const TMemIniFile2 manifest(Transfer(Backup::kManifestName),
                                    TMemIniFile2::OpenOptions{DataFolder(), false});
        Backup::RestoreSelection selection = Backup::FillRestoreSelection(Ctx(), manifest, mode);
        selection.password = password;
        return selection;
    }

    QString DataFolder() const { return context->DataFolder(); }

    QString password;
};
