#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;

// "Randomize Questions": matching questions are always shuffled; the
// teacher chooses whether multiple-choice questions are too.
class RandomizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RandomizeDialog(QWidget* parent = nullptr);
    bool IncludeMultipleChoice() const;

private:
    QCheckBox* m_multipleChoice;
};

// Asked before a test with unshuffled matching questions is printed or
// posted; posting reuses the printing wording.
QString RandomizeBeforePrintingQuestion();
