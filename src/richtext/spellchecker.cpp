/*
 * Wraps one hunspell en_US dictionary for spelling checks. The constructor keeps the first
 * candidate folder whose dictionary hunspell opens. Without one, every word counts as correct and
 * nothing is suggested. Text crosses into hunspell through the handle's encoder, so a dictionary
 * not declared UTF-8 gets Latin-1 bytes. ForContext keeps one checker per application context.
 */
#include "richtext/spellchecker.h"

#include "core/appcontext.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell.h>

struct SpellChecker::Handle
{
    Hunhandle* hun = nullptr;
    bool utf8 = true;
    ~Handle()
    {
        if (hun)
            Hunspell_destroy(hun);
    }
    QByteArray Encode(const QString& text) const { return utf8 ? text.toUtf8() : text.toLatin1(); }
    QString Decode(const char* text) const
    {
        return utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
    }
};

namespace {

struct CheckerSlot
{
    std::unique_ptr<SpellChecker> checker;
};

const StateKey<CheckerSlot> kSpellChecker{"spelling checker"};

} // namespace

SpellChecker::SpellChecker(const QString& preferredFolder)
{
    QStringList folders;
    if (!preferredFolder.isEmpty())
        folders << preferredFolder;
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts")
            << QStringLiteral("/usr/share/myspell");
    for (const QString& folder : folders) {
        const QString aff = QDir(folder).filePath(QStringLiteral("en_US.aff"));
        const QString dic = QDir(folder).filePath(QStringLiteral("en_US.dic"));
        // Both files must exist and hunspell must accept them; otherwise the next folder is tried,
        // and if none works m_handle stays null.
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            continue;
        auto handle = std::make_unique<Handle>();
        handle->hun = Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        if (!handle->hun)
            continue;
        const char* encoding = Hunspell_get_dic_encoding(handle->hun);
        handle->utf8 = encoding && QByteArray(encoding).toUpper() == "UTF-8";
        m_handle = std::move(handle);
        break;
    }
}

SpellChecker::~SpellChecker() = default;

SpellChecker& SpellChecker::ForContext(AppContext& context)
{
    CheckerSlot& slot = context.State(kSpellChecker);
    // Created on first request and stored in the context's state, so every caller with the same
    // context shares one checker and its added words.
    if (!slot.checker)
        slot.checker = std::make_unique<SpellChecker>(context.DataFolder());
    return *slot.checker;
}

bool SpellChecker::IsCheckable(const QString& word)
{
    if (word.isEmpty())
        return false;
    bool letter = false;
    for (QChar ch : word) {
        // Any digit rules a word out. Besides letters, only the straight and curly apostrophes and
        // the hyphen may appear, and at least one letter is needed: "re-enter" passes, while
        // "R2D2" and "--" do not.
        if (ch.isDigit())
            return false;
        if (ch.isLetter())
            letter = true;
        else if (ch != u'\'' && ch != QChar(0x2019) && ch != u'-')
            return false;
    }
    return letter;
}

bool SpellChecker::IsCorrect(const QString& word) const
{
    if (!m_handle || !IsCheckable(word))
        return true;
    QString normal = word;
    // Curly apostrophes become straight ones before lookup. An added word matches either exactly
    // or in lower case, so an added "paris" also accepts "Paris".
    normal.replace(QChar(0x2019), u'\'');
    if (m_added.contains(normal) || m_added.contains(normal.toLower()))
        return true;
    return Hunspell_spell(m_handle->hun, m_handle->Encode(normal).constData()) != 0;
}

QStringList SpellChecker::Suggest(const QString& word) const
{
    QStringList out;
    if (!m_handle)
        return out;
    char** list = nullptr;
    const int count = Hunspell_suggest(m_handle->hun, &list, m_handle->Encode(word).constData());
    for (int i = 0; i < count; ++i)
        out << m_handle->Decode(list[i]);
    // The suggestion array belongs to hunspell and is released through it once the strings are
    // copied.
    if (list)
        Hunspell_free_list(m_handle->hun, &list, count);
    return out;
}

void SpellChecker::Add(const QString& word)
{
    m_added.insert(word);
    if (m_handle)
        Hunspell_add(m_handle->hun, m_handle->Encode(word).constData());
}
