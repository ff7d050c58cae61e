#include "core/appcontext.h"

#include "core/cataloguetransaction.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/secretstore.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifndef MW_RELEASE_DATE
#define MW_RELEASE_DATE "07-31-2000"
#endif

QString Build::ReleaseDate()
{
    return QStringLiteral(MW_RELEASE_DATE);
}

DataPaths DataPaths::ForFolder(const QString& folder)
{
    DataPaths p;
    QString f = NormalizeSeparators(folder);
    if (f.isEmpty())
        f = QStringLiteral("/");
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    p.folder = f;
    p.master = f + QStringLiteral("TSETUP.TST");
    p.backup1 = f + QStringLiteral("TSETUP1.BAK");
    p.backup2 = f + QStringLiteral("TSETUP2.BAK");
    p.install = f + QStringLiteral("TINSTALL.TST");
    p.autoSaveTest = f + QStringLiteral("ASAVETST.TST");
    p.autoSaveGradebook = f + QStringLiteral("ASAVEGBK.GBK");
    p.newTestPlaceholder = f + QStringLiteral("NEWTEST.TST");
    p.tempAnswers = f + QStringLiteral("TempAns.ANS");
    p.tempEnrollments = f + QStringLiteral("TempEnr.ANS");
    p.defaultClass = f + QStringLiteral("CLASS.DFF");
    p.exams = f + QStringLiteral("EXAMS.DFF");
    p.transferFolder = f + QStringLiteral("TRANSFER");
    p.serverDataFiles << f + QStringLiteral("SDATA");
    for (int i = 1; i <= 20; ++i)
        p.serverDataFiles << f + QStringLiteral("SDATA") + QString::number(i);
    return p;
}

AppContext::AppContext(const QString& dataFolder, Prompter& prompter)
    : m_paths(DataPaths::ForFolder(dataFolder)), m_prompter(&prompter),
      m_now([] { return QDateTime::currentDateTime(); }),
      m_random(quint64(QDateTime::currentMSecsSinceEpoch())), m_secrets(std::make_unique<NoSecretStore>()),
      m_launcher([](const QString& program, const QStringList& arguments) {
          return QProcess::startDetached(program, arguments);
      }),
      m_hasPrinters([] { return true; }),
      // Without a font database (the server, the domain tests) every font
      // counts as installed; the program sets the real check.
      m_fontInstalled([](const QString&) { return true; })
{
    m_catalogueEvents = std::make_unique<CatalogueNotifier>();
    for (int i = 0; i < kCategoryCount; ++i)
        m_catalogues[size_t(i)] = std::make_unique<FileIoObj>(*this, CategoryName(Category(i)));
}

AppContext::~AppContext() = default;

QDateTime AppContext::Now() const
{
    return m_now();
}

int AppContext::Random(int n)
{
    if (n <= 0)
        return 0;
    return int(std::uniform_int_distribution<quint64>(0, quint64(n) - 1)(m_random));
}

TMemIniFile2& AppContext::Master()
{
    if (!m_master)
        m_master = std::make_unique<TMemIniFile2>();
    return *m_master;
}

void AppContext::OpenMaster()
{
    m_master = std::make_unique<TMemIniFile2>(*this, m_paths.master);
}

Status AppContext::SaveMaster()
{
    // A master document that belongs to no file (one never opened, as on
    // the server) has nowhere to go.
    if (!m_master || m_readOnly || m_master->FileName().isEmpty())
        return Status::Success();
    // Nothing changed since it was read or written: the file holds it.
    if (!m_master->IsModified() && QFileInfo(m_master->FileName()).size() > 0)
        return Status::Success();
    QFile current(m_master->FileName());
    if (current.open(QIODevice::ReadOnly) && current.size() > 0) {
        const QByteArray onDisk = current.readAll();
        current.close();
        if (onDisk == m_master->ToBytes())
            return Status::Success();
    }
    return m_master->WriteToFile();
}

Status AppContext::CloseMaster()
{
    if (!m_master)
        return Status::Success();
    Status status = Status::Success();
    if (!m_readOnly && m_master->IsModified()) {
        // Both backups exist only while the master file is being written;
        // start-up takes their presence as a save that did not finish. The
        // write is atomic, so a failed one leaves the old master file whole
        // and the backups have nothing to add: they go either way.
        DeleteFileIfExists(m_paths.backup1);
        DeleteFileIfExists(m_paths.backup2);
        CopyFileReplacing(m_paths.master, m_paths.backup1, nullptr);
        CopyFileReplacing(m_paths.master, m_paths.backup2, nullptr);
        status = SaveMaster();
        DeleteFileIfExists(m_paths.backup1);
        DeleteFileIfExists(m_paths.backup2);
    }
    if (status)
        m_master.reset();
    return status;
}

void AppContext::SetSecretStore(std::unique_ptr<SecretStore> store)
{
    m_secrets = store ? std::move(store) : std::make_unique<NoSecretStore>();
}
