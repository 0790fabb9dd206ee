// The main window's layout: its fields take the width the user gives the
// window, its controls keep their order and sizes, and at its smallest every
// text is whole and no control covers another. It opens at its designed
// place where it fits.
#include "programwindows.h"

#include "ui/accessiblenames.h"
#include "ui/formlayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <map>

namespace kova::ui::testing {
namespace {

class WindowLayout : public ProgramWindows
{
protected:
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    void showAt(QSize size)
    {
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Places the controls now instead of when a layout event is handled; otherwise places()
        // could read the geometry from before the resize.
        window->layout()->activate();
    }

    // The window's controls, shown, each with its place in the window.
    std::map<QWidget *, QRect> places() const
    {
        std::map<QWidget *, QRect> found;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // findChildren also reaches into child dialogs, whose controls have another window(),
            // and hidden controls hold no place worth comparing. Positions are mapped to the
            // window, so controls in different group boxes share one origin.
            if (control->window() == window.get() && control->isVisible())
                found[control] = QRect(control->mapTo(window.get(), QPoint()), control->size());
        }
        return found;
    }
};

TEST_F(WindowLayout, FieldsTakeTheWidthGivenToTheWindow)
{
    start();
    showAt(window->size());
    const std::map<QWidget *, QRect> before = places();
    const int wider = 200;

    showAt(window->size() + QSize(wider, 0));
    const std::map<QWidget *, QRect> after = places();

    for (QWidget *field : std::initializer_list<QWidget *>{mainPage().sourceFolderEdit(), mainPage().sourceNameEdit(),
                                                           mainPage().destinationFolderEdit(), mainPage().destinationNameEdit()}) {
        // Each field takes the whole 200 pixels, not a share of them. A field that is not visible
        // is missing from the map, and at() then throws and fails the test.
        EXPECT_EQ(after.at(field).width(), before.at(field).width() + wider) << field->objectName().toStdString();
    }
    // The filter has only to grow, by however much.
    EXPECT_GT(after.at(mainPage().filterEdit()).width(), before.at(mainPage().filterEdit()).width());
    for (QWidget *button : std::initializer_list<QWidget *>{mainPage().launchButton(), mainPage().quitButton(),
                                                            mainPage().browseSourceButton(), mainPage().saveDestinationFolderButton()}) {
        EXPECT_EQ(after.at(button).size(), before.at(button).size()) << button->objectName().toStdString();
        // Same size and right edge 200 further on: the button moved as a whole and did not
        // stretch.
        EXPECT_EQ(after.at(button).right(), before.at(button).right() + wider)
            << button->objectName().toStdString() << " keeps its place at the right edge";
    }
}

// Captions are measured as they read, without the mnemonic's '&'.
int captionWidth(const QWidget *control, const QString &caption)
{
    return control->fontMetrics().horizontalAdvance(captionWithoutMnemonic(caption));
}

TEST_F(WindowLayout, AtItsSmallestEveryTextIsWholeAndNoControlCoversAnother)
{
    start();
    // Read before showAt, which changes the size.
    const QSize designed = window->size();
    // Qt keeps a resize within the minimum size, so asking for 1 x 1 gives the smallest window
    // there is.
    showAt(QSize(1, 1));

    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_LE(window->width(), designed.width()) << "the designed size is not below the smallest";
    EXPECT_LE(window->height(), designed.height());
    const std::map<QWidget *, QRect> shown = places();
    for (const auto &[control, place] : shown) {
        const std::string name = control->objectName().toStdString();
        // geometry() is relative to the parent, so it is held against the parent's own area
        // starting at 0, 0, not against the place in the window.
        EXPECT_TRUE(QRect(QPoint(), control->parentWidget()->size()).contains(control->geometry())) << name << " leaves its box";
        for (const auto &[other, otherPlace] : shown) {
            // Only controls with the same parent are compared, since a group box rightly overlaps
            // the controls it contains.
            if (other != control && other->parentWidget() == control->parentWidget()) {
                EXPECT_FALSE(place.intersects(otherPlace)) << name << " covers " << other->objectName().toStdString();
            }
        }
        if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
            QStyleOptionButton option;
            option.initFrom(box);
            // initFrom copies the general widget state but not the caption, so the text is set by
            // hand. The contents rectangle asked of the style leaves out the tick box, so the
            // caption is measured against the room beside it.
            option.text = box->text();
            EXPECT_LE(captionWidth(box, box->text()), box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width())
                << name;
        } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
            EXPECT_LE(captionWidth(button, button->text()), button->contentsRect().width()) << name;
        } else if (const auto *label = qobject_cast<const QLabel *>(control)) {
            // Measures the text as a single line, so a label that needed wrapping would fail here.
            // An empty label has width 0 and passes.
            EXPECT_LE(captionWidth(label, label->text()), label->contentsRect().width()) << name;
        }
    }
}

TEST_F(WindowLayout, OpensAtItsDesignedPlaceWhereItFits)
{
    start();
    window->show();
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));

    const QRect screen = window->screen()->availableGeometry();
    // The designed place is kept only where the window fits, so on too small a screen the checks
    // below would fail for a reason that has nothing to do with the layout.
    ASSERT_TRUE(screen.contains(window->frameGeometry())) << "the offscreen screen holds the window";
    // The designed place is that of the outer corner, frame included, hence frameGeometry and not
    // geometry.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(scaled(339), scaled(133)));
    EXPECT_EQ(editor->frameGeometry().topLeft(), QPoint(scaled(331), scaled(126)));
}

} // namespace
} // namespace kova::ui::testing
