#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

// One item of a driver: a field of the text layout, or a step of the walk
// ("Misc:Loop", "Misc:Next Student", ...). The stored key of each member is
// in the comment.
struct FieldR
{
    QString key;                        // KEY: "<STUDF:Name>", "<EXAMF:Name>", ...; empty for Misc items
    QString item;                       // FN: category + ":" + entry, "Default Setting" for the first
    bool fixedField = false;            // FFF: exactly `size` characters
    bool useMaxSize = false;            // UMS: at most `size` characters
    int size = 0;                       // MS
    int justification = 0;              // J: None, Left, Center, Right (kept, not applied)
    bool useEnclose = false;            // UEC
    QString enclose;                    // EC: a character or "#" + code
    bool useFollow = false;             // UFF
    QString follow;                     // FF: ",", "#13#10", "#9", ...
    QString fill = QStringLiteral(" "); // TFC: pads fixed fields
    int linesToSkip = 0;                // SL: for "Misc:Skip Line"
};

// A file layout, read or written item by item. The first item is the
// default item: the template of new items, never run.
struct Driver
{
    QString name;             // DN
    QString type;             // FTYPE: "IMPORT", "EXPORT", "IMPORTEXPORT" (or empty: both)
    bool showMessage = false; // TUSER
    QString message;          // TUSERM
    std::vector<FieldR> items;
};

enum class DriverDirection { Import, Export };

namespace DriverItems {
inline const QString kDefault = QStringLiteral("Default Setting");
inline const QString kAllScores = QStringLiteral("Student Fields:All Scores");
inline const QString kSkipLine = QStringLiteral("Misc:Skip Line");
inline const QString kIgnoreField = QStringLiteral("Misc:Ignore Field");
inline const QString kLoop = QStringLiteral("Misc:Loop");
inline const QString kEndLoop = QStringLiteral("Misc:End Loop");
inline const QString kNextStudent = QStringLiteral("Misc:Next Student");
inline const QString kNextExam = QStringLiteral("Misc:Next Exam");
inline const QString kSelectExam = QStringLiteral("Misc:Select Exam at run");
} // namespace DriverItems

// Bounds on what a driver file may ask for.
namespace DriverLimits {
constexpr int kItems = 10000;
constexpr int kSize = 10000;
constexpr int kLinesToSkip = 1000;
constexpr int kMessage = 48999;
} // namespace DriverLimits

// A new driver: only the default item, type "IMPORTEXPORT".
Driver NewDriver();
// A copy of the driver's default item carrying the item text and tag.
FieldR NewItem(const Driver& driver, const QString& itemText, const QString& tag);
// Whether a driver of this type is offered for the direction; an empty or
// unknown type is offered for both.
bool DriverOffered(const QString& type, DriverDirection direction);

// A character setting as read: empty is a blank, "#" + code that character
// ("#13#10" reads as a line end), anything else its first character.
QChar CodedChar(const QString& coded);
// A character setting as written: "#13#10" is CR LF, "#" + code that one
// character, anything else the text itself.
QString CodedText(const QString& coded);

// The setup dialog's data categories and their entries for a class with
// these student and test header field names.
struct DataCategory
{
    QString name;
    QStringList entries;
};
std::vector<DataCategory> DataCategories(const QStringList& studentFields, const QStringList& examFields);
// The tag an entry of a category makes; empty for the Misc entries, which
// (like "All Scores") work by their item text.
QString TagFor(const QString& category, const QString& entry);
