#pragma once

#include "core/prompter.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// "Select File": a list of document names to pick one from, with
// "New File. . ." when the caller allows a new document. The class picker
// borrows it with the caption "Select Class"; the caption and the button are
// put back after every use.
class TSelectReport : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectReport(QWidget* parent = nullptr);

    // Fills the list, shows the dialog modally and returns the choice.
    Prompter::FileChoice Choose(const QString& caption, const QStringList& names, bool allowNew);

    // What the dialog would return now; the buttons and the list call these.
    void Fill(const QString& caption, const QStringList& names, bool allowNew);
    Prompter::FileChoice Result() const { return m_result; }
    void Restore();

    QListWidget* List() const { return m_list; }
    QPushButton* NewFileButton() const { return m_newFile; }

private:
    void AcceptSelection();

    QLabel* m_prompt;
    QListWidget* m_list;
    QPushButton* m_newFile;
    Prompter::FileChoice m_result;
};
