#pragma once

#include "exams/testtype.h"

#include <QDialog>
#include <vector>

class AppContext;
class QComboBox;
class QListWidget;
class QListWidgetItem;

// "Import Sections": the sections that catalogued tests offer in the data
// bank ("Add to Data Bank"), listed under their tests for one test type.
// Checking a test checks its sections; the first line checks everything.
class DatabankImportDialog : public QDialog
{
    Q_OBJECT
public:
    DatabankImportDialog(AppContext& context, QWidget* parent = nullptr);

    // False when no catalogued test of the chosen type offers a section.
    bool HasSections() const { return m_sectionLines > 0; }
    QListWidget* List() const { return m_list; }
    QComboBox* Types() const { return m_types; }

    // "No section has been selected." keeps the dialog open.
    void accept() override;

    // "Select Questions To Import": a copy of every checked section, with
    // every section and question marked for import.
    testtype ImportTest() const;

private:
    void Fill();
    void Checked(QListWidgetItem* item);

    AppContext& m_context;
    QComboBox* m_types;
    QListWidget* m_list;
    // The tests read for the list, by catalogue position.
    std::vector<std::pair<int, testtype>> m_tests;
    int m_sectionLines = 0;
    bool m_propagating = false;
};

// Reads a test file without making it the current test. False (with the
// test as far as it could be read) when it could not be opened.
bool ReadTestFile(AppContext& context, const QString& path, testtype& test);
