/*
 * Builds the modal About box: an icon column on the left and a column of selectable text labels on
 * the right, above a Close button that spans both. The constructor reads the product name, version
 * and site address from Build, and keeps the icon, version, license and site labels in members so
 * the header's accessors can reach them after construction. ShowAboutDialog makes one dialog on
 * the stack and runs it modally, so the dialog is destroyed as soon as the box closes.
 */
#include "ui/widgets/aboutdialog.h"

#include "core/appcontext.h"
#include "ui/widgets/appicon.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* TextLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Labels made here can be selected with the mouse for copying; the site label sets its own
    // flags below because its link must also be followed.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About ") + Build::kProductName);

    m_icon = new QLabel(this);
    // QIcon chooses among the sizes ApplicationIcon painted to fill this 96 by 96 request.
    m_icon->setPixmap(ApplicationIcon().pixmap(96, 96));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* name = TextLabel(Build::kProductName, this);
    QFont big = name->font();
    // Scales the inherited point size by 1.6: a 10 point font becomes 16 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);

    m_version = TextLabel(QStringLiteral("Version ") + Build::kVersion, this);
    auto* purpose =
        TextLabel(QStringLiteral("Tests, gradebooks, reports and lesson plans for teachers."), this);
    m_license = TextLabel(QStringLiteral("License: GNU General Public License, version 3 or later "
                                         "(GPL-3.0-or-later)."),
                          this);
    m_license->setWordWrap(true);
    auto* qt = TextLabel(QStringLiteral("Built with Qt %1, running on Qt %2.")
                             .arg(QLatin1String(QT_VERSION_STR), QLatin1String(qVersion())),
                         this);

    // The address is shown as typed and opened by the desktop's browser.
    const QString address = Build::kSiteAddress;
    // An address that parses with no host is shown whole; otherwise only its host is shown, and
    // the tooltip keeps the full address.
    const QString shown = QUrl(address).host().isEmpty() ? address : QUrl(address).host();
    m_site = new QLabel(this);
    m_site->setTextFormat(Qt::RichText);
    // Both parts are HTML-escaped because the label is rich text; a quote or "<" in the address
    // would otherwise break the anchor.
    m_site->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), shown.toHtmlEscaped()));
    m_site->setToolTip(address);
    // The clicked link goes to the desktop's URL handler, and TextBrowserInteraction lets it be
    // reached by keyboard as well as by mouse.
    m_site->setOpenExternalLinks(true);
    m_site->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(m_version);
    text->addSpacing(8);
    text->addWidget(purpose);
    text->addWidget(m_site);
    text->addSpacing(8);
    text->addWidget(m_license);
    text->addWidget(qt);
    text->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(18);
    grid->addWidget(m_icon, 0, 0);
    grid->addLayout(text, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    // SetFixedSize pins the dialog to the layout's size hint, so it fits the wrapped license text
    // and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowAboutDialog(QWidget* parent)
{
    AboutDialog dialog(parent);
    // exec blocks until Close, which is connected to reject, or Escape ends the dialog.
    dialog.exec();
}
