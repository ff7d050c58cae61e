#pragma once

#include <QDialog>

class QLabel;

// "About Markwright": the program's icon, name, version, license and web
// site (a link that opens in the browser).
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* IconLabel() const { return m_icon; }
    QLabel* VersionLabel() const { return m_version; }
    QLabel* LicenseLabel() const { return m_license; }
    QLabel* SiteLabel() const { return m_site; }

private:
    QLabel* m_icon;
    QLabel* m_version;
    QLabel* m_license;
    QLabel* m_site;
};

// Shows the About box modally over parent.
void ShowAboutDialog(QWidget* parent);
