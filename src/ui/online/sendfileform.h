#pragma once

#include <QDialog>

class AppContext;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// "Send File to Another Teacher!!!!": one document for the teacher with the
// account number given, on the server that teacher uses, with a message.
class TSendFileForm : public QDialog
{
    Q_OBJECT
public:
    TSendFileForm(AppContext& context, const QString& path, const QString& documentName,
                  QWidget* parent = nullptr);

    // What "Send" does; false while the dialog stays open.
    bool Send();

    QComboBox* Known() const { return m_known; }
    QLineEdit* RecipientEdit() const { return m_recipient; }
    QRadioButton* ServerButton(int choice) const { return m_server[choice]; }
    QPlainTextEdit* MessageEdit() const { return m_message; }

private:
    AppContext& m_context;
    QString m_path;
    QString m_documentName;
    QComboBox* m_known;
    QLineEdit* m_recipient;
    QRadioButton* m_server[2];
    QPlainTextEdit* m_message;
};
