#include "ui/aboutbox.h"

#include "platform/versioninfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

TEST(AboutBoxTest, ShowingFillsTheLabelsAndTitlesTheBox)
{
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("A propos"));

    box.show();

    EXPECT_EQ(box.windowTitle(), QStringLiteral("KOVA FILTER"));
    EXPECT_EQ(box.m_versionLabel->text().toStdString(), VersionInfoText(VersionField::FileVersion));
    EXPECT_EQ(box.m_productNameLabel->text().toStdString(), VersionInfoText(VersionField::ProductName));
}

TEST(AboutBoxTest, OkDisposesOfTheBoxAfterTheClick)
{
    QPointer<AboutBox> box = new AboutBox;
    box->show();

    box->m_okButton->click();
    ASSERT_FALSE(box.isNull()) << "disposal waits until the click is handled";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(box.isNull());
}

} // namespace
} // namespace kova::ui
