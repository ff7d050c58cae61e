#pragma once

#include <QDialog>

class AppContext;
class RichTextEditor;

// The rich-text editor window: one stored text (RTF, or plain text shown
// in Times New Roman 10) edited with the rich-text toolbar.
class TRichTextWindow : public QDialog
{
    Q_OBJECT
public:
    TRichTextWindow(AppContext& context, const QString& stored, QWidget* parent = nullptr);

    RichTextEditor* Editor() const { return m_editor; }
    // The stored form of the text when OK was accepted.
    const QString& Result() const { return m_result; }
    // OK: converts the text; when it cannot be converted the teacher is
    // told and the window stays open.
    void Accept();

private:
    AppContext& m_context;
    RichTextEditor* m_editor;
    QString m_result;
};
