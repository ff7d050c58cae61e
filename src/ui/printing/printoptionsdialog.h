#pragma once

#include "exams/printplan.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QRadioButton;
class QSpinBox;

// The print options of one job. The choices that need the chosen classes
// are offered only while printing to all students; the random creation
// options only for the choices that randomize.
class PrintOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // `warn` shows a message to the teacher (the seating-chart name hint).
    PrintOptionsDialog(const PrintOptions& defaults, std::function<void(const QString&)> warn,
                       QWidget* parent = nullptr);

    PrintOptions Options() const;
    // "Show a print preview first".
    bool Preview() const;

    QRadioButton* AllStudentsButton() const { return m_allStudents; }
    QRadioButton* CopiesButton() const { return m_copies; }
    QRadioButton* FormButton(PrintOptions::Forms forms) const { return m_forms[int(forms)]; }
    QCheckBox* StudentNamesBox() const { return m_names; }
    QCheckBox* ShuffleSectionsBox() const { return m_sections; }

private:
    void UpdateRules();
    void NamesToggled(bool checked);

    std::function<void(const QString&)> m_warn;
    QRadioButton* m_copies;
    QRadioButton* m_allStudents;
    QRadioButton* m_forms[5];
    QSpinBox* m_formCount;
    QCheckBox* m_sections;
    QCheckBox* m_questions;
    QCheckBox* m_responses;
    QRadioButton* m_noKeys;
    QRadioButton* m_keys;
    QCheckBox* m_names;
    QCheckBox* m_preview;
    bool m_updating = false;
};
