#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class ClassEditSession;
class FrozenGrid;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class ScaleGradesModel;

// The "Grading Method" page: the scales the class may use (shared ones and
// its own curves), the grades of the chosen one, and how many students earn
// each grade on a chosen exam or the final grade.
class GradingMethodPage : public QWidget
{
    Q_OBJECT
public:
    GradingMethodPage(ClassEditSession& session, QWidget* parent = nullptr);

    QListWidget* Scales() const { return m_scales; }
    FrozenGrid& Grid() const { return *m_grid; }
    ScaleGradesModel& Model() const { return *m_model; }
    QComboBox* CountedExam() const { return m_exam; }
    QCheckBox* Interpolate() const { return m_interpolate; }
    QPushButton* CustomizeButton() const { return m_customize; }
    // The scale position on show; 0 for none.
    int ChosenScale() const;
    void ChooseScale(int scale);

    void AddGradingMethod();
    void DeleteGradingMethod();
    void AddGrade();
    void DeleteGrade();
    void Customize();
    // The colour dialog of the "Color" column (stored colour in, out).
    void SetColourChooser(std::function<std::optional<int>(int)> chooser)
    {
        m_chooseColour = std::move(chooser);
    }

private:
    void FillScales(int chosen);
    void FillExams();
    void ScaleChosen();
    void InterpolateTicked(bool on);
    void UpdateCustomizeCaption();
    bool EditCell(int row, int column);

    ClassEditSession& m_session;
    QListWidget* m_scales;
    ScaleGradesModel* m_model;
    FrozenGrid* m_grid;
    QComboBox* m_exam;
    QCheckBox* m_interpolate;
    QPushButton* m_customize;
    std::function<std::optional<int>(int)> m_chooseColour;
    bool m_filling = false;
};
