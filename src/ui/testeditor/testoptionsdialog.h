#pragma once

#include <QDialog>

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// "Test Options": the header of the current test (name, type, header text,
// input requests, online choices, sharing and margins). OK checks the name
// and stores everything into the current test; closing otherwise asks first.
class TestOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // A new test gets the defaults (first input request, shared, margins of
    // 0.75 inch); otherwise the fields of the current test are shown.
    TestOptionsDialog(AppContext& context, bool newTest, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

    // The choices of "Test Type:": the test catalogue's categories, then the
    // usual ones it does not already hold.
    static QStringList TestTypes(AppContext& context);
    // "0.75\"": how a margin is listed.
    static QString MarginText(double inches);

private:
    void Fill(bool newTest);
    bool NameIsTaken(const QString& name) const;
    // name + " version " + n for the first n whose name is free.
    QString FreeVersionName(const QString& name) const;
    void Store();

    AppContext& m_context;
    QString m_nameAtOpen;
    QLineEdit* m_name;
    QComboBox* m_type;
    QPlainTextEdit* m_header;
    QListWidget* m_inputRequests;
    QCheckBox* m_giveAnswers;
    QCheckBox* m_matchAll;
    QCheckBox* m_share;
    QComboBox* m_gradeLevel;
    QComboBox* m_subject;
    QComboBox* m_margins[4];
    QLabel* m_created;
};
