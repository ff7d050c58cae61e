/*
 * Declares the class-data driver setup dialog, which edits a DriverDocument that it holds by
 * reference. The student and exam field names are passed in when it is built. The dialog's data
 * categories are kept in m_data. The public commands (add, remove, move an item, and save) are the
 * same ones the buttons run. The accessors return the dialog's own child widgets, so a caller can
 * read or drive the form directly.
 */
#pragma once

#include "drivers/driverfile.h"

#include <QDialog>

class AppContext;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Import/Export Class Data Driver Setup": a driver's items, built from the
// data categories of a class, and each item's field settings.
class TDriverSetup : public QDialog
{
    Q_OBJECT
public:
    // The context and the document are stored as references, so both must outlive the dialog.
    TDriverSetup(AppContext& context, DriverDocument& document, const QStringList& studentFields,
                 const QStringList& examFields, QWidget* parent = nullptr);

    // The commands, as the buttons run them.
    void AddItem();
    void RemoveItem();
    // The argument is passed on as given; this declaration shows no limit on its value.
    void MoveItem(int by);
    // "&OK": checks the name, saves, closes.
    void Save();

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* Categories() const { return m_categories; }
    QListWidget* Entries() const { return m_entries; }
    QListWidget* Items() const { return m_items; }
    QGroupBox* FieldSetup() const { return m_fieldSetup; }
    QGroupBox* Options() const { return m_options; }
    QCheckBox* FixedBox() const { return m_fixed; }
    QComboBox* SizeBox() const { return m_size; }
    QCheckBox* FollowBox() const { return m_useFollow; }
    QComboBox* FollowChar() const { return m_follow; }
    QSpinBox* LinesBox() const { return m_lines; }
    QRadioButton* TypeButton(int type) const; // 0 Import, 1 Export, 2 Import/Export

    void reject() override;

private:
    void FillEntries();
    void FillItems(int select);
    void ShowItem();
    void StoreItem();
    // Returns a raw pointer that points into data the dialog does not own.
    FieldR* Current();

    AppContext& m_context;
    DriverDocument& m_document;
    // Held by value, so the dialog owns its own copy of the categories.
    std::vector<DataCategory> m_data;
    bool m_showing = false;

    QLineEdit* m_name;
    // One button per driver type, indexed 0 to 2 in the order given by TypeButton's comment.
    QRadioButton* m_types[3];
    QCheckBox* m_showMessage;
    QPlainTextEdit* m_message;
    QComboBox* m_categories;
    QListWidget* m_entries;
    QListWidget* m_items;
    QGroupBox* m_fieldSetup;
    QCheckBox* m_fixed;
    QCheckBox* m_useMax;
    QComboBox* m_size;
    QComboBox* m_justification;
    QCheckBox* m_useEnclose;
    QLineEdit* m_enclose;
    QCheckBox* m_useFollow;
    QComboBox* m_follow;
    QComboBox* m_fill;
    QGroupBox* m_options;
    QSpinBox* m_lines;
};
