#include "ui/aboutbox.h"

#include "platform/versioninfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

namespace kova::ui {
namespace {

TEST(AboutBoxTest, ShowingFillsTheLabelsAndTitlesTheBox)
{
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("A propos"));

    box.show();

    EXPECT_EQ(box.windowTitle(), QStringLiteral("KOVA FILTER"));
    EXPECT_EQ(box.m_versionLabel->text().toStdString(), versionString(VersionField::FileVersion));
    EXPECT_EQ(box.m_productNameLabel->text().toStdString(), versionString(VersionField::ProductName));
}

// No field is left empty, and each says it whole in its place.
TEST(AboutBoxTest, EveryFieldSaysSomethingThatFits)
{
    AboutBox box;
    box.show();

    EXPECT_EQ(box.m_copyrightLabel->text(), QStringLiteral("Copyright (C) 2026 Atelier des outils KOVA"));
    EXPECT_EQ(box.m_commentsLabel->text(), QStringLiteral("Licence MIT, fourni sans aucune garantie"));
    for (const QLabel *field : {box.m_productNameLabel, box.m_versionLabel, box.m_copyrightLabel, box.m_commentsLabel}) {
        EXPECT_FALSE(field->text().isEmpty()) << field->objectName().toStdString();
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width())
            << field->objectName().toStdString();
    }
}

// A caption ends before its value begins, whatever the font makes of it.
TEST(AboutBoxTest, EachCaptionIsClearOfItsValue)
{
    AboutBox box;
    box.show();

    const std::pair<const QLabel *, const QLabel *> rows[] = {{box.m_productNameCaption, box.m_productNameLabel},
                                                              {box.m_versionCaption, box.m_versionLabel},
                                                              {box.m_copyrightCaption, box.m_copyrightLabel},
                                                              {box.m_commentsCaption, box.m_commentsLabel}};
    for (const auto &[caption, value] : rows) {
        EXPECT_LE(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()), value->x())
            << caption->text().toStdString();
    }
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
