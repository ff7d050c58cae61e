#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Answers the next modal dialog of a type once it runs: the scripted
// teacher of a designer command.
template <typename Dialog> void AnswerDialog(std::function<void(Dialog&)> answer)
{
    QTimer::singleShot(0, [answer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(w); dialog && dialog->isVisible()) {
                answer(*dialog);
                return;
            }
        ADD_FAILURE() << "the dialog is not open";
    });
}
