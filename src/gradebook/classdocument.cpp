/*
 * Holds one class and its path, and decides if it has changed by comparing file text. SnapshotSink
 * collects the keys WriteClassKeys produces into one string. IsModified compares that string for
 * the current class and for the copy taken at construction, New, Load or Save. So only changes
 * that would reach the file count, besides the modified flag.
 */
#include "gradebook/classdocument.h"

#include "gradebook/classfile.h"
#include "gradebook/classkeyio.h"
#include "gradebook/classkeys.h"

#include <utility>

namespace {

// Every key and value as the file would hold them, in one text: two classes
// that write the same file give the same snapshot.
class SnapshotSink : public KeySink
{
public:
    void Put(const QString& section, ClassKey key, const QString& value) override
    {
        // A section header is written only when the section changes.
        if (section != m_section) {
            m_section = section;
            m_text += QLatin1Char('[') + section + QLatin1String("]\n");
        }
        m_text += key.stem;
        // An index of 0 or more is added to the key's name, and a negative index writes the name
        // alone.
        if (key.index >= 0)
            m_text += QString::number(key.index);
        m_text += QLatin1Char('=');
        m_text += value;
        m_text += QLatin1Char('\n');
    }
    QString Take() { return std::move(m_text); }

private:
    QString m_section;
    QString m_text;
};

QString Snapshot(const classtype& doc)
{
    SnapshotSink sink;
    WriteClassKeys(doc, sink);
    return sink.Take();
}

} // namespace

ClassDocument::ClassDocument(QString path) : m_path(std::move(path))
{
    TakeSnapshot();
}

void ClassDocument::New(AppContext& context)
{
    NewClass(m_class, context);
    TakeSnapshot();
}

Status ClassDocument::Load(AppContext& context)
{
    classtype loaded;
    // The class is loaded into a temporary, so a failed load leaves the current class and snapshot
    // as they were.
    const Status status = LoadClass(loaded, m_path, false, context);
    if (!status)
        return status;
    m_class = std::move(loaded);
    TakeSnapshot();
    return status;
}

Status ClassDocument::Save(AppContext& context)
{
    const Status status = SaveClass(m_class, m_path, context);
    if (!status)
        return status;
    // The flag is cleared only after a successful save. A failed save keeps the changes reported.
    m_class.modified = false;
    TakeSnapshot();
    return status;
}

bool ClassDocument::IsModified() const
{
    // Each call serialises both classes in full.
    return m_class.modified || Snapshot(m_class) != Snapshot(m_snapshot);
}

void ClassDocument::TakeSnapshot()
{
    m_snapshot = m_class;
}
