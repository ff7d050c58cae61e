#pragma once

#include "core/fileioobj.h"
#include "core/settings.h"
#include "core/status.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>

class CatalogueNotifier;
class Prompter;
class SecretStore;
class TMemIniFile2;

// The fixed files of the data folder, as full paths.
struct DataPaths
{
    QString folder; // ends with "/"
    QString master, backup1, backup2, install;
    QString autoSaveTest, autoSaveGradebook, newTestPlaceholder;
    QString tempAnswers, tempEnrollments, defaultClass, exams;
    QString transferFolder;
    QStringList serverDataFiles; // SDATA, SDATA1 .. SDATA20

    static DataPaths ForFolder(const QString& folder);
};

// Names one piece of program-wide state of a higher layer. Each key is
// declared once, beside its type, and every reader reaches the state through
// it, so a search for the key finds them all:
//     inline const StateKey<ScaleSet> kGradeScales{"grade scales"};
//     context.State(kGradeScales)
template <typename T> class StateKey
{
public:
    constexpr explicit StateKey(const char* name) : m_name(name) {}
    const char* Name() const { return m_name; }

private:
    const char* m_name;
};

// Product constants of this build.
namespace Build {
inline const QString kProductName = QStringLiteral("Markwright");
inline const QString kVersion = QStringLiteral("1.66");
inline const QString kSiteAddress = QStringLiteral("https://www.markwright.example");
inline const QString kFormHandlerPath = QStringLiteral("/cgibin/mw2.cgi");
inline const QString kHelpPath = QStringLiteral("/cgibin/runhelp.cgi");
// The day this build was released, "mm-dd-yyyy".
QString ReleaseDate();
} // namespace Build

// A part of the program that keeps its own data in the master file beside
// the settings (the grade scales): read with the settings, written with them,
// and set up once on the first run.
struct SettingsPart
{
    std::function<void(AppContext&, const TMemIniFile2&)> read;
    std::function<void(AppContext&, TMemIniFile2&)> write;
    std::function<void(AppContext&)> firstRun;
};

// Everything the running program holds once. `main` creates one; tests create
// their own on a temporary data folder, as many as they like.
class AppContext
{
public:
    // The prompter must outlive the context.
    AppContext(const QString& dataFolder, Prompter& prompter);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    const QString& DataFolder() const { return m_paths.folder; }
    const DataPaths& Paths() const { return m_paths; }
    Prompter& GetPrompter() { return *m_prompter; }
    void SetPrompter(Prompter& prompter) { m_prompter = &prompter; }

    // Clock and random source; tests replace both.
    QDate Today() const { return Now().date(); }
    QDateTime Now() const;
    void SetClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // A uniform integer in 0 .. n-1 (0 when n <= 0).
    int Random(int n);
    void SeedRandom(quint64 seed) { m_random.seed(seed); }

    // The master document, open for the whole run.
    TMemIniFile2& Master();
    void OpenMaster();
    bool HasMaster() const { return bool(m_master); }
    // Writes the master file when its content changed since it was read or
    // written. A read-only data folder is never written (the teacher was
    // told at start-up that nothing is saved).
    Status SaveMaster();
    // SaveMaster with the two-backup rotation, then releases the document.
    // The content stays when the write failed.
    Status CloseMaster();

    // The data folder cannot be written; decided at start-up.
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    globalsetuptype& Settings() { return m_settings; }
    const globalsetuptype& Settings() const { return m_settings; }
    const std::vector<SettingsPart>& SettingsParts() const { return m_settingsParts; }
    void AddSettingsPart(SettingsPart part) { m_settingsParts.push_back(std::move(part)); }

    FileIoObj& Catalogue(Category category) { return *m_catalogues[size_t(category)]; }
    // Emits changed(category) each time a catalogue transaction commits.
    CatalogueNotifier& CatalogueEvents() { return *m_catalogueEvents; }

    // Clearing the document a category's editor holds in memory (the current
    // test); the library that owns it registers how.
    void AddDocumentReset(Category category, std::function<void(AppContext&)> reset)
    {
        m_resets[size_t(category)].push_back(std::move(reset));
    }
    void ResetCurrentDocument(Category category)
    {
        for (auto& reset : m_resets[size_t(category)])
            reset(*this);
    }

    bool FirstRun() const { return m_firstRun; }
    void SetFirstRun(bool firstRun) { m_firstRun = firstRun; }

    SecretStore& Secrets() { return *m_secrets; }
    void SetSecretStore(std::unique_ptr<SecretStore> store);

    // Starts an outside program with an argument list; false when it could
    // not be started. Tests replace it to see what would run.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    void SetLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    bool Launch(const QString& program, const QStringList& arguments) const
    {
        return m_launcher(program, arguments);
    }

    // Whether the system has a printer; the program sets the real check.
    void SetPrinterCheck(std::function<bool()> check) { m_hasPrinters = std::move(check); }
    bool HasPrinters() const { return m_hasPrinters(); }

    // Fonts: the real check, or a test's.
    void SetFontCheck(std::function<bool(const QString&)> check) { m_fontInstalled = std::move(check); }
    bool IsFontInstalled(const QString& name) const { return m_fontInstalled(name); }

    // State that a higher layer keeps once per program (the current test,
    // the grade-scale set, ...), created on first use and found by its key.
    template <typename T> T& State(const StateKey<T>& key)
    {
        auto& holder = m_state[&key];
        if (!holder)
            holder = std::make_unique<StateHolder<T>>();
        return static_cast<StateHolder<T>*>(holder.get())->value;
    }

private:
    struct StateBase
    {
        virtual ~StateBase() = default;
    };
    template <typename T> struct StateHolder : StateBase
    {
        T value{};
    };

    DataPaths m_paths;
    Prompter* m_prompter;
    std::function<QDateTime()> m_now;
    std::mt19937_64 m_random;
    std::unique_ptr<TMemIniFile2> m_master;
    globalsetuptype m_settings;
    std::vector<SettingsPart> m_settingsParts;
    std::array<std::unique_ptr<FileIoObj>, kCategoryCount> m_catalogues;
    std::unique_ptr<CatalogueNotifier> m_catalogueEvents;
    bool m_readOnly = false;
    std::array<std::vector<std::function<void(AppContext&)>>, kCategoryCount> m_resets;
    bool m_firstRun = false;
    std::unique_ptr<SecretStore> m_secrets;
    Launcher m_launcher;
    std::function<bool()> m_hasPrinters;
    std::function<bool(const QString&)> m_fontInstalled;
    std::unordered_map<const void*, std::unique_ptr<StateBase>> m_state;
};
