// The main window as a desktop user meets it: the program's icon and entry
// name, the About box on F1 and from the context menu, files dragged from a
// file manager.
#include "programwindows.h"

#include "ui/aboutaccess.h"
#include "ui/desktopidentity.h"
#include "ui/filedrops.h"
#include "ui/textconv.h"

#include "support/casename.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <ostream>

namespace kova::ui::testing {
namespace {

using test::PrintTo;

// Gives the field's text as bytes, so that a file name with a Latin-1 byte such as E9 can be
// compared with the bytes on disk.
std::string bytesOf(const QLineEdit *field)
{
    return toBytes(field->text());
}

// Checks what setDesktopIdentity leaves in the application: the desktop file name and a window
// icon that offers the small and the large size.
TEST(DesktopIdentityTest, NamesTheMenuEntryAndDrawsTheInstalledIcon)
{
    setDesktopIdentity();

    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("kovafilter"));
    const QIcon icon = QApplication::windowIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
    // The funnel's green inside it, drawn from the SVG, and a clear corner.
    const QImage drawn = icon.pixmap(64, 64).toImage();
    // The two points belong to a drawing of 64 by 64 pixels; another size would need other points.
    EXPECT_EQ(drawn.pixelColor(44, 38), QColor(0xc0, 0xdc, 0xc0));
    EXPECT_EQ(drawn.pixelColor(1, 62).alpha(), 0);
}

// Starts the program's window with an AboutBoxAccess on it and waits until the window is active.
class AboutBoxAccessTest : public ProgramWindows
{
protected:
    void SetUp() override
    {
        // Comes first because the lines below use the window.
        start();
        access = new AboutBoxAccess(window.get());
        window->show();
        window->activateWindow();
        // A shortcut reaches an active window, so the F1 tests depend on this wait. If it fails,
        // ASSERT ends the setup and the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    AboutBoxAccess *access = nullptr;
};

TEST_F(AboutBoxAccessTest, StartsWithTheBoxMadeAndHidden)
{
    // The box exists before anyone asks for it, so the later tests can tell showing it from making
    // it.
    ASSERT_NE(access->box(), nullptr);
    EXPECT_FALSE(access->box()->isVisible());
}

TEST_F(AboutBoxAccessTest, FOneShowsTheFilledBoxAboveTheWindow)
{
    // The key goes to an edit field, not to the window, to prove that F1 works while the user is
    // typing.
    QTest::keyClick(mainPage().sourceNameEdit(), Qt::Key_F1);

    AboutBox *box = access->box();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("KOVA FILTER"));
    // The product name shows that the labels have been filled, not just the window opened.
    EXPECT_EQ(AboutBoxPage(*box).productNameLabel()->text().toStdString(), versionString(VersionField::ProductName));
    EXPECT_EQ(box->parentWidget(), window.get()) << "kept above the main window";
}

TEST_F(AboutBoxAccessTest, AfterOkTheNextFOneMakesANewBox)
{
    QTest::keyClick(window.get(), Qt::Key_F1);
    // Follows the first box without owning it, so its deletion can be seen below.
    QPointer<AboutBox> first = access->box();
    QTest::mouseClick(AboutBoxPage(*first).okButton(), Qt::LeftButton);
    // The click on OK posts a deferred deletion, which is delivered here by hand as no event loop
    // runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());

    // The first box has been on top of the window, so the window is made active again before the
    // second F1.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);

    // The first box is gone by now, so a box found here has to be a new one.
    ASSERT_NE(access->box(), nullptr);
    EXPECT_TRUE(access->box()->isVisible());
}

TEST_F(AboutBoxAccessTest, ContextMenuEntryShowsTheBox)
{
    // A right click on the window between its groups, beside the status line.
    const QPoint free = mainPage().optionsGroup()->geometry().topLeft() - QPoint(-4, 6);
    // Makes sure no child widget lies at that point, since a child could take the right click with
    // a menu of its own. A change of layout shows up here first.
    ASSERT_EQ(window->childAt(free), nullptr);
    // Through the window system, which makes a right click a context menu request.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, free);

    QMenu *menu = access->contextMenu();
    // The menu opens through events, so the test waits for it before it reads or clicks the entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    ASSERT_EQ(menu->actions().size(), 1);
    QAction *entry = menu->actions().front();
    EXPECT_EQ(entry->text(), QStringLiteral("A propos de KOVA FILTER"));
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F1));
    // The entry is an action and not a widget, so the click goes to the menu, at the middle of the
    // area it gives the entry.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());

    EXPECT_TRUE(QTest::qWaitFor([&] { return access->box()->isVisible(); }));
}

// A dialog border: the window manager offers no minimise or maximise box.
TEST(AboutBoxWindowTest, HasATitleAndACloseBoxOnly)
{
    // The flags are set on construction, so the box need not be shown.
    AboutBox box;
    const Qt::WindowFlags flags = box.windowFlags();
    // This flag turns off the default title bar hints, which leaves those that are asked for by
    // name.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// One drop, and the four fields as they should stand after it, whether it was taken or refused.
struct DropCase
{
    const char *name;
    const char *target;   // object name of the control dropped on
    std::vector<std::string> dropped;  // paths under the test folder; "http:" for a remote address
    // Whether both the drag and the drop should be accepted.
    bool taken;
    std::string sourceFolder;   // "@" stands for the test folder
    std::string sourceName;
    std::string destinationFolder;
    std::string destinationName;
};

// The test folder holds in/prog.lst, in/caf\xE9.lst (Latin-1), in/sub/a.lst and out/.
class FileDropTest : public ProgramWindows, public ::testing::WithParamInterface<DropCase>
{
protected:
    // Puts the files in place, starts the window and gives the destination known values.
    void SetUp() override
    {
        writeFile(path(QStringLiteral("in/prog.lst")), "x\r\n");
        // The name is joined as bytes because E9 alone is not valid UTF-8 and would not survive a
        // detour through QString.
        writeFile(path(QStringLiteral("in")) + "/caf\xE9.lst", "x\r\n");
        writeFile(path(QStringLiteral("in/sub/a.lst")), "x\r\n");
        writeFile(path(QStringLiteral("out/keep.txt")), "");
        start();
        // These values differ from what a drop would write, so a refused drop can be seen to have
        // left them alone.
        mainPage().destinationFolderEdit()->setText(QStringLiteral("/before"));
        mainPage().destinationNameEdit()->setText(QStringLiteral("before.lst"));
    }

    std::string expanded(const std::string &text) const
    {
        // Turns @/in into the path of the test folder followed by /in; a text without the mark,
        // such as . or /before, comes back unchanged.
        return text.starts_with("@") ? path(QString()) + text.substr(1) : text;
    }

    QUrl urlOf(const std::string &dropped) const
    {
        if (dropped.starts_with("http:"))
            return QUrl(QString::fromStdString(dropped));
        // The path stays in bytes and is percent-encoded, so E9 becomes %E9 and the exact file
        // name survives in the URL. The slash is exempt from encoding, which keeps the path's
        // parts apart.
        const QByteArray bytes = QByteArray::fromStdString(path(QString()) + dropped);
        return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
    }

    // Dragged in and dropped as a file manager does; whether the drag was taken.
    bool drop(QWidget *target, const std::vector<std::string> &dropped) const
    {
        // Lives on the stack through both events, which hold just a pointer to it.
        QMimeData data;
        QList<QUrl> urls;
        QStringList addresses;
        for (const std::string &item : dropped) {
            urls << urlOf(item);
            addresses << urls.back().toString();
        }
        data.setUrls(urls);
        // File managers offer the addresses as text too, which a field would take.
        data.setText(addresses.join(QLatin1Char('\n')));
        // The position is in the target's own coordinates, as the events expect.
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused drag ends here, as it would on a desktop: no drop event follows.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        return dropEvent.isAccepted();
    }
};

TEST_P(FileDropTest, FillsTheGroupDroppedOn)
{
    const DropCase &c = GetParam();
    // Finds the control by its object name, so renaming one in the window breaks the rows that
    // name it; the ASSERT below reports that.
    auto *target = window->findChild<QWidget *>(QString::fromLatin1(c.target));
    ASSERT_NE(target, nullptr);

    // EXPECT and not ASSERT, so the fields are compared even when the answer is wrong.
    EXPECT_EQ(drop(target, c.dropped), c.taken);

    // The four fields are compared for refused drops too, which must leave them untouched: source
    // folder . with an empty name, and the destination from SetUp.
    EXPECT_EQ(bytesOf(mainPage().sourceFolderEdit()), expanded(c.sourceFolder));
    EXPECT_EQ(bytesOf(mainPage().sourceNameEdit()), c.sourceName);
    EXPECT_EQ(bytesOf(mainPage().destinationFolderEdit()), expanded(c.destinationFolder));
    EXPECT_EQ(bytesOf(mainPage().destinationNameEdit()), c.destinationName);
}

// A file on the source side fills folder and name and derives the destination name: prog.lst gives
// prog_lst.lst, while the destination folder stays /before. Several files of one folder become a
// list of quoted names separated by blanks, and so do their destination names. A folder is taken
// on the destination side and replaces the folder alone. A mixed drop is refused as a whole: the
// good prog.lst beside a folder is not taken either.
INSTANTIATE_TEST_SUITE_P(
    Drops, FileDropTest,
    ::testing::Values(
        DropCase{"FileOnTheSourceGroup", "sourceGroup", {"/in/prog.lst"}, true, "@/in", "prog.lst", "/before", "prog_lst.lst"},
        DropCase{"FileOnTheSourceFolderField", "sourceFolderEdit", {"/in/prog.lst"}, true, "@/in", "prog.lst", "/before", "prog_lst.lst"},
        DropCase{"LatinOneFileKeepsItsBytes", "sourceNameEdit", {"/in/caf\xE9.lst"}, true, "@/in", "caf\xE9.lst", "/before", "caf\xE9_lst.lst"},
        DropCase{"FolderOnTheSourceGroupIsRefused", "sourceGroup", {"/out"}, false, ".", "", "/before", "before.lst"},
        DropCase{"FilesOfOneFolderMakeAList", "sourceGroup", {"/in/prog.lst", "/in/caf\xE9.lst"}, true, "@/in", "\"prog.lst\" \"caf\xE9.lst\"", "/before", "\"prog_lst.lst\" \"caf\xE9_lst.lst\""},
        DropCase{"FilesOfTwoFoldersAreRefused", "sourceGroup", {"/in/prog.lst", "/in/sub/a.lst"}, false, ".", "", "/before", "before.lst"},
        DropCase{"AFolderAmongFilesIsRefused", "sourceGroup", {"/in/prog.lst", "/out"}, false, ".", "", "/before", "before.lst"},
        DropCase{"MissingFileIsRefused", "sourceGroup", {"/in/absent.lst"}, false, ".", "", "/before", "before.lst"},
        DropCase{"RemoteFileIsRefused", "sourceGroup", {"http://example.invalid/prog.lst"}, false, ".", "", "/before", "before.lst"},
        DropCase{"FolderOnTheDestinationGroup", "destinationGroup", {"/out"}, true, ".", "", "@/out", "before.lst"},
        DropCase{"FolderOnTheDestinationNameField", "destinationNameEdit", {"/out"}, true, ".", "", "@/out", "before.lst"},
        DropCase{"FileOnTheDestinationGroupIsRefused", "destinationGroup", {"/in/prog.lst"}, false, ".", "", "/before", "before.lst"},
        // A field refuses them too, rather than taking their addresses as text.
        DropCase{"FolderOnTheSourceFolderFieldIsRefused", "sourceFolderEdit", {"/out"}, false, ".", "", "/before", "before.lst"},
        DropCase{"RemoteFileOnTheSourceNameFieldIsRefused", "sourceNameEdit", {"http://example.invalid/prog.lst"}, false, ".", "", "/before", "before.lst"},
        DropCase{"FileOnTheDestinationFolderFieldIsRefused", "destinationFolderEdit", {"/in/prog.lst"}, false, ".", "", "/before", "before.lst"},
        DropCase{"FileOnTheDestinationNameFieldIsRefused", "destinationNameEdit", {"/in/prog.lst"}, false, ".", "", "/before", "before.lst"}),
    test::caseName);

TEST_F(FileDropTest, DroppedSourceFollowsTheDestinationFolderOption)
{
    // Checked before the drop, so the destination folder should leave /before and follow the
    // source to in.
    mainPage().destinationInSourceFolderCheck()->setChecked(true);

    // ASSERT, because the folder check below says nothing if the drop was refused.
    ASSERT_TRUE(drop(mainPage().sourceGroup(), {"/in/prog.lst"}));

    EXPECT_EQ(bytesOf(mainPage().destinationFolderEdit()), path(QStringLiteral("in")));
}

TEST_F(FileDropTest, TextDraggedOntoAFieldStillGoesIntoIt)
{
    // Starts from an empty field, so the text found at the end can only be the dropped one.
    mainPage().sourceNameEdit()->clear();
    QMimeData data;
    // The data has text but no addresses, unlike that of drop(), which is what tells dragged text
    // from dragged files.
    data.setText(QStringLiteral("prog.lst"));
    const QPoint at = mainPage().sourceNameEdit()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainPage().sourceNameEdit(), &enter);
    // Enter, move and drop are sent in the order of a real drag. The events are built here because
    // drop() works from file addresses.
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainPage().sourceNameEdit(), &move);
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainPage().sourceNameEdit(), &dropEvent);

    // The text must arrive unchanged: handling file drops on the field must not take away its own
    // handling of text.
    EXPECT_EQ(mainPage().sourceNameEdit()->text(), QStringLiteral("prog.lst"));
}

} // namespace
} // namespace kova::ui::testing
