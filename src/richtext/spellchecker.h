#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class AppContext;

// The spelling checker over hunspell's en_US dictionary. Words the user adds
// are kept for the run. Words with digits and tokens such as "<RNUM1>" are
// never reported.
class SpellChecker
{
public:
    // Looks for en_US.aff/.dic in the given folder first, then in the
    // system's hunspell folders.
    explicit SpellChecker(const QString& preferredFolder = QString());
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The program's checker, made on first use.
    static SpellChecker& ForContext(AppContext& context);

    bool IsReady() const { return m_handle != nullptr; }
    bool IsCorrect(const QString& word) const;
    QStringList Suggest(const QString& word) const;
    void Add(const QString& word);

    // A word the checker should look at: letters with inner apostrophes.
    static bool IsCheckable(const QString& word);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QSet<QString> m_added;
};
