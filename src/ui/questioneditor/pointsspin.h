#pragma once

#include <QAbstractSpinBox>

// A points field: the text is the teacher's (read with the lenient reader
// when stored); each click of the arrows adds or takes away one point and
// shows the result with at most two decimals.
class PointsSpin : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit PointsSpin(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    double Value() const;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};
