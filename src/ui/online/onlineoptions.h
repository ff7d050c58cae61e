#pragma once

#include <QDialog>
#include <optional>

class AppContext;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Registration": the teacher's online account (name, password, the details
// the server keeps), which of the two servers to use and their addresses,
// and the proxy. "OK, Register Now" stores everything and registers the
// account or sends the changes.
class TOnlineOptions : public QDialog
{
    Q_OBJECT
public:
    TOnlineOptions(AppContext& context, QWidget* parent = nullptr);

    // What "OK, Register Now" does; false while the dialog stays open.
    bool RegisterNow();

    QLabel* Welcome() const { return m_welcome; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* ValidateEdit() const { return m_validate; }
    QLineEdit* FullNameEdit() const { return m_fullName; }
    QLineEdit* EmailEdit() const { return m_email; }
    QLineEdit* AddressEdit(int i) const { return m_address[i]; }
    QLineEdit* SchoolNameEdit() const { return m_schoolName; }
    QLineEdit* SchoolLocationEdit() const { return m_schoolLocation; }
    QLineEdit* QuestionEdit() const { return m_question; }
    QLineEdit* AnswerEdit() const { return m_answer; }
    QRadioButton* ServerButton(int choice) const { return m_server[choice]; }
    QLineEdit* ServerAddressEdit(int choice) const { return m_serverAddress[choice]; }
    QPushButton* RegisterButton() const { return m_register; }

    // Cancel: asks first.
    void reject() override;

private:
    int ChosenServer() const;
    QString ServerLabel(int choice) const;
    // REGUSER (or NEWPWORD); false when the connection failed.
    bool Send(const std::optional<QString>& newPassword = std::nullopt);

    AppContext& m_context;
    QLabel* m_welcome;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_validate;
    QLineEdit* m_fullName;
    QLineEdit* m_email;
    QLineEdit* m_address[4];
    QLineEdit* m_schoolName;
    QLineEdit* m_schoolLocation;
    QLineEdit* m_question;
    QLineEdit* m_answer;
    QRadioButton* m_server[2];
    QLineEdit* m_serverAddress[2];
    QPushButton* m_register;
};
