/*
 * Shows the About box and reads its labels through a page object, checking their texts, that they
 * fit their places and that captions stay clear of values. The labels are read after show(),
 * because showing is what fills them. The last test checks that a click on OK destroys the box,
 * but not before the click has been handled.
 */
#include "ui/aboutbox.h"

#include "platform/versioninfo.h"

#include "support/windowpages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace kova::ui {
namespace {

using testing::AboutBoxPage;

TEST(AboutBoxTest, ShowingFillsTheLabelsAndTitlesTheBox)
{
    AboutBox box;
    // The title before showing differs from the one after, so the second check proves that show()
    // has set it.
    EXPECT_EQ(box.windowTitle(), QStringLiteral("A propos"));

    box.show();

    const AboutBoxPage page(box);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("KOVA FILTER"));
    // Compared with the program's own version data, so a new version number needs no change here.
    EXPECT_EQ(page.versionLabel()->text().toStdString(), versionString(VersionField::FileVersion));
    EXPECT_EQ(page.productNameLabel()->text().toStdString(), versionString(VersionField::ProductName));
}

// No field is left empty, and each says it whole in its place.
TEST(AboutBoxTest, EveryFieldSaysSomethingThatFits)
{
    AboutBox box;
    box.show();

    const AboutBoxPage page(box);
    EXPECT_EQ(page.copyrightLabel()->text(), QStringLiteral("(C) 2026 Atelier des outils KOVA"));
    EXPECT_EQ(page.commentsLabel()->text(), QStringLiteral("Licence MIT, fourni sans aucune garantie"));
    for (const QLabel *field : {page.productNameLabel(), page.versionLabel(), page.copyrightLabel(), page.commentsLabel()}) {
        EXPECT_FALSE(field->text().isEmpty()) << field->objectName().toStdString();
        // The width of the text in the label's own font must not exceed the area inside its
        // margins and frame.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width())
            << field->objectName().toStdString();
    }
}

// A caption ends before its value begins, whatever the font makes of it.
TEST(AboutBoxTest, EachCaptionIsClearOfItsValue)
{
    AboutBox box;
    box.show();

    const AboutBoxPage page(box);
    const std::pair<const QLabel *, const QLabel *> rows[] = {{page.productNameCaption(), page.productNameLabel()},
                                                              {page.versionCaption(), page.versionLabel()},
                                                              {page.copyrightCaption(), page.copyrightLabel()},
                                                              {page.commentsCaption(), page.commentsLabel()}};
    for (const auto &[caption, value] : rows) {
        // Both x() values are relative to the parent widget, so the comparison needs caption and
        // value to share a parent. The end of the caption is measured from its text, not from the
        // label's width.
        EXPECT_LE(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()), value->x())
            << caption->text().toStdString();
    }
}

TEST(AboutBoxTest, OkDisposesOfTheBoxAfterTheClick)
{
    // Made with new because the box deletes itself; the QPointer turns null when that happens,
    // which makes the deletion visible without touching a dead object.
    QPointer<AboutBox> box = new AboutBox;
    box->show();

    QTest::mouseClick(AboutBoxPage(*box).okButton(), Qt::LeftButton);
    ASSERT_FALSE(box.isNull()) << "disposal waits until the click is handled";
    // A deferred deletion waits for an event loop, and the test runs none, so these events are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(box.isNull());
}

} // namespace
} // namespace kova::ui
