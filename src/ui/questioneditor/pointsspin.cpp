/*
 * A spin box with no number of its own: the text in its line edit is the value, read with
 * ToFloatLoose when needed, and each arrow step rewrites that text. No range limits the steps.
 */
#include "ui/questioneditor/pointsspin.h"

#include "core/textutil.h"

#include <QLineEdit>

PointsSpin::PointsSpin(QWidget* parent) : QAbstractSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

QString PointsSpin::Text() const
{
    return lineEdit()->text();
}

void PointsSpin::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

double PointsSpin::Value() const
{
    return ToFloatLoose(Text());
}

void PointsSpin::stepBy(int steps)
{
    // "2.5" stepped up once becomes FloatToText2 of 3.5. editingFinished is emitted so that
    // listeners such as the points preview also react to arrow clicks.
    SetText(FloatToText2(Value() + steps));
    emit editingFinished();
}

QAbstractSpinBox::StepEnabled PointsSpin::stepEnabled() const
{
    // Both arrows stay enabled at any value while the field is enabled.
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}
