/*
 * Builds an About dialog without showing it and checks its title, version text, license wording
 * and icon through the header's label accessors. It then pulls the href out of the site label's
 * rich text, compares it with Build::kSiteAddress, and checks that the label opens external links.
 */
#include "core/appcontext.h"
#include "ui/widgets/aboutdialog.h"

#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(AboutDialog, NamesTheVersionTheLicenseAndLinksTheSite)
{
    AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Markwright"));
    EXPECT_EQ(dialog.VersionLabel()->text(), QStringLiteral("Version ") + Build::kVersion);
    EXPECT_TRUE(dialog.LicenseLabel()->text().contains(
        QStringLiteral("GNU General Public License, version 3 or later")));
    EXPECT_FALSE(dialog.IconLabel()->pixmap().isNull());

    // The link opens the site itself, in the desktop's browser.
    QLabel* site = dialog.SiteLabel();
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QRegularExpressionMatch match = href.match(site->text());
    ASSERT_TRUE(match.hasMatch()) << qPrintable(site->text());
    EXPECT_EQ(match.captured(1), Build::kSiteAddress);
    EXPECT_TRUE(site->openExternalLinks());
}
