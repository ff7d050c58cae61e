#pragma once

#include "lessons/lessontypes.h"

#include <QDialog>
#include <vector>

class AppContext;
class QComboBox;
class QPushButton;
class QTableWidget;

// "Edit Lesson Forms": names and captions of the teacher's forms, edited on
// a copy that "&OK" hands back. Form 0 is built in and stays as it is.
class TLessonForms : public QDialog
{
    Q_OBJECT
public:
    TLessonForms(AppContext& context, const std::vector<FieldData>& forms, QWidget* parent = nullptr);

    const std::vector<FieldData>& Forms() const { return m_forms; }

    // The commands, as their buttons run them.
    void CreateForm();
    void DeleteForm();
    void SelectForm(int form);
    int SelectedForm() const;

    QComboBox* FormList() const { return m_list; }
    QTableWidget* Captions() const { return m_captions; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void reject() override;

private:
    void FillList(int select);
    void FillCaptions();
    void CaptionEdited(int row);

    AppContext& m_context;
    std::vector<FieldData> m_forms;
    bool m_filling = false;
    bool m_closing = false;
    QComboBox* m_list = nullptr;
    QTableWidget* m_captions = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
