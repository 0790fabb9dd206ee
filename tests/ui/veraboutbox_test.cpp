/*
 * Checks that showing the box replaces its first title and fills its labels from the program's
 * version data, and that OK destroys the box by a deferred delete.
 */
#include "ui/veraboutbox.h"

#include "platform/versioninfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

TEST(VerAboutBoxTest, ShowingFillsTheLabelsAndTitlesTheBox)
{
    TVerAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("A propos"));

    box.show();

    EXPECT_EQ(box.windowTitle(), QStringLiteral("KOVA FILTER"));
    EXPECT_EQ(box.lblVersion->text().toStdString(), VersionInfoText(TInfo::FileVersion));
    EXPECT_EQ(box.lblProductName->text().toStdString(), VersionInfoText(TInfo::ProductName));
}

TEST(VerAboutBoxTest, OkDisposesOfTheBoxAfterTheClick)
{
    // On the heap because the box deletes itself; the QPointer turns null when it does.
    QPointer<TVerAboutBox> box = new TVerAboutBox;
    box->show();

    box->btnOK->click();
    ASSERT_FALSE(box.isNull()) << "disposal waits until the click is handled";
    // No event loop runs here, so the pending delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(box.isNull());
}

} // namespace
} // namespace kova::ui
