#pragma once

#include <QDialog>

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
