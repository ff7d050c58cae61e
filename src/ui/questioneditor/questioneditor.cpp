#include "ui/questioneditor/questioneditor.h"

EditOutcome EditQuestion(AppContext&, TestDocument&, QuestionPosition, QWidget*)
{
    return EditOutcome::Cancelled;
}

EditOutcome EditSection(AppContext&, TestDocument&, int, QWidget*)
{
    return EditOutcome::Cancelled;
}

std::optional<QString> EditRichText(AppContext&, const QString&, const QString&, QWidget*)
{
    return std::nullopt;
}
