#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;

// "Proxy Configuration": the proxy server's host and port. OK stores both
// without trailing blanks, saves the settings and gives the program's HTTP
// client the new proxy.
class TProxyDialog : public QDialog
{
    Q_OBJECT
public:
    TProxyDialog(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* HostEdit() const { return m_host; }
    QLineEdit* PortEdit() const { return m_port; }

    // What OK does.
    void Store();

private:
    AppContext& m_context;
    QLineEdit* m_host;
    QLineEdit* m_port;
};
