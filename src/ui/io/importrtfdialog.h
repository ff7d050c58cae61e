#pragma once

#include "io/testdocumentimport.h"

#include <QDialog>
#include <optional>

class QLineEdit;

// "Import a Word Document": asks for the three markers that cut a
// word-processor document into sections, questions and choices, and tells
// what the special codes "<#>" and "<L>" stand for.
class TImportRTF : public QDialog
{
    Q_OBJECT
public:
    explicit TImportRTF(QWidget* parent = nullptr);

    // Puts the default markers ("$S$", "<#>.", "<L>.") back into the fields.
    void Prefill();
    ImportMarkers Markers() const;

    // Prefills the fields and shows the dialog; the markers typed when the
    // user pressed OK, nothing when cancelled.
    std::optional<ImportMarkers> AskMarkers();

    QLineEdit* SectionEdit() const { return m_section; }
    QLineEdit* QuestionEdit() const { return m_question; }
    QLineEdit* ChoiceEdit() const { return m_choice; }

private:
    QLineEdit* m_section = nullptr;
    QLineEdit* m_question = nullptr;
    QLineEdit* m_choice = nullptr;
};
