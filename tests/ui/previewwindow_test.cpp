// "Aperçu" as a user meets it: opened by mouse and keys from the main window,
// it shows each line of the source with the part a run cuts away and the
// keyword it keeps, as a run would cut them; it follows the keyword editor,
// reads further as the list scrolls, counts in the background without a
// thread outliving it, refuses what a run refuses in the run's words, stays
// readable on a dark desktop, and writes nothing.
#include "programwindows.h"

#include "darkdesktop.h"
#include "support/casename.h"
#include "ui/cutcounter.h"
#include "ui/previewlinedelegate.h"
#include "ui/previewmodel.h"
#include "ui/previewwindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <mutex>
#include <thread>

namespace kova::ui::testing {
namespace {

using test::PrintTo;

// A line of the fixture, and how the default keywords cut it: what goes,
// the keyword that then starts it, what follows, as shown.
struct LineCase
{
    const char *line;
    const char16_t *cut;
    const char16_t *keyword;
    const char16_t *rest;
};

const LineCase kLines[] = {
    {"0000 1A 2B   START: LD A,B ; \\TITRE; Pilote", u"0000 1A 2B   START: LD A,B ; ", u"\\TITRE;", u" Pilote"},
    {"0002 3E 00   LD A,0 ; remise", u"", u"", u"0002 3E 00   LD A,0 ; remise"},
    {"\\ROUT: au début", u"", u"\\ROUT:", u" au début"},
    {"x \\rout: minuscule", u"x ", u"\\rout:", u" minuscule"},
    {"a \\IN: b \\OUT: c", u"a ", u"\\IN:", u" b \\OUT: c"},
    {"\t\tTAB \\VAR; x", u"                TAB ", u"\\VAR;", u" x"},
    // A tab lays out to the next multiple of eight columns: of the part cut
    // away, and of the line as written.
    {"ab\tc \\MOD; d", u"ab      c ", u"\\MOD;", u" d"},
    {"x \\IN;\ty", u"x ", u"\\IN;", u"    y"},
    {"caf\xE9 \\B; y", u"caf\xDCE9 ", u"\\B;", u" y"},
    {"", u"", u"", u""},
};

std::string fixtureText()
{
    std::string text;
    for (const LineCase &c : kLines)
        text += std::string(c.line) + "\r\n";
    return text;
}

// Lines of a source several pages long.
std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "ligne " + std::to_string(i) + " ; \\ROUT: suite\n";
    return text;
}

class PreviewTest : public ProgramWindows
{
protected:
    // The window shown with source named in its fields.
    void startOn(const std::string &content, const char *name = "listing.lst")
    {
        writeFile(path(QString::fromLatin1(name)), content);
        start({path(QString::fromLatin1(name)), "NOSTART"});
        showActive();
    }

    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
    }

    PreviewWindow *clickPreview()
    {
        QTest::mouseClick(mainPage().previewButton(), Qt::LeftButton);
        return window->preview();
    }

    static ::testing::AssertionResult waitForCounts(const PreviewWindow &preview)
    {
        if (QTest::qWaitFor([&] { return !preview.counter().counting(); }, 30000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the count goes on";
    }

    static QString countOf(const PreviewWindow &preview, const QString &keyword)
    {
        const QList<QTreeWidgetItem *> rows = PreviewWindowPage(preview).keywordCounts()->findItems(keyword, Qt::MatchExactly, 0);
        return rows.size() == 1 ? rows.front()->text(1) : QStringLiteral("(%1 rows)").arg(rows.size());
    }

    // A new last keyword typed in the editor, then "Sauver" clicked.
    void addKeywordInEditor(const QString &keyword)
    {
        QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        QTest::mouseClick(editorPage().keywordsEdit()->viewport(), Qt::LeftButton);
        QTest::keyClick(editorPage().keywordsEdit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editorPage().keywordsEdit(), Qt::Key_Return);
        QTest::keyClicks(editorPage().keywordsEdit(), keyword);
        QTest::mouseClick(editorPage().saveButton(), Qt::LeftButton);
    }
};

QString roleOf(PreviewModel &model, int row, int role)
{
    return model.data(model.index(row), role).toString();
}

TEST_F(PreviewTest, EachLineShowsTheCutAndKeywordARunWouldMake)
{
    startOn(fixtureText());

    PreviewWindow *preview = clickPreview();

    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    PreviewModel &model = preview->model();
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(kLines)));
    for (int row = 0; row < model.rowCount(); ++row) {
        const LineCase &c = kLines[row];
        SCOPED_TRACE(c.line);
        EXPECT_EQ(roleOf(model, row, PreviewModel::CutRole), QString::fromUtf16(c.cut));
        EXPECT_EQ(roleOf(model, row, PreviewModel::KeywordRole), QString::fromUtf16(c.keyword));
        EXPECT_EQ(roleOf(model, row, PreviewModel::RestRole), QString::fromUtf16(c.rest));
        EXPECT_EQ(roleOf(model, row, Qt::DisplayRole), QString::fromUtf16(c.keyword) + QString::fromUtf16(c.rest))
            << "shown as written";
        EXPECT_EQ(model.data(model.index(row), PreviewModel::LineNumberRole).toULongLong(), row + 1u);
    }
}

// A long line held from a little before its keyword: what is not held of
// its cut shows as an ellipsis.
TEST(LineSpansTest, ALineHeldFromPastItsStartShowsAnEllipsisFirst)
{
    const preview::PreviewLine line{1, "xx \\TITRE; y", 100, 112, {103, 0, 7}};
    const LineSpans spans = spansOf(line);
    EXPECT_EQ(spans.cut, QStringLiteral("…xx "));
    EXPECT_EQ(spans.keyword, QStringLiteral("\\TITRE;"));
    EXPECT_EQ(spans.rest, QStringLiteral(" y"));
}

TEST_F(PreviewTest, CountsEveryLineAndEveryKeywordOfTheSource)
{
    startOn(fixtureText());
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);

    ASSERT_TRUE(waitForCounts(*preview));

    EXPECT_EQ(PreviewWindowPage(*preview).lineCountLabel()->text(), QStringLiteral("Lignes : 10"));
    // A keyword at the start of its line cuts nothing.
    EXPECT_EQ(PreviewWindowPage(*preview).cutCountLabel()->text(), QStringLiteral("Lignes coupées : 7"));
    EXPECT_EQ(countOf(*preview, QStringLiteral("\\TITRE;")), QStringLiteral("1 coupée"));
    EXPECT_EQ(countOf(*preview, QStringLiteral("\\ROUT:")), QStringLiteral("1 coupée, 1 en début de ligne"));
    EXPECT_EQ(countOf(*preview, QStringLiteral("\\IN:")), QStringLiteral("1 coupée"));
    EXPECT_EQ(countOf(*preview, QStringLiteral("\\OUT:")), QStringLiteral("jamais retenu")) << "the leftmost keyword counts";
    EXPECT_EQ(countOf(*preview, QStringLiteral("\\PROG;")), QStringLiteral("jamais retenu"));
    EXPECT_EQ(PreviewWindowPage(*preview).keywordCounts()->topLevelItemCount(), 26);
    EXPECT_FALSE(PreviewWindowPage(*preview).countProgress()->isVisible()) << "the progress goes once counted";
}

// A run warns of bytes after a Ctrl-Z that ends the text: so does the preview.
TEST_F(PreviewTest, SaysWhatAFinalCtrlZLeavesOut)
{
    startOn(std::string("x ; \\TITRE; a\r\n\x1A") + "la suite");
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(waitForCounts(*preview));
    EXPECT_TRUE(PreviewWindowPage(*preview).problemLabel()->isVisibleTo(preview));
    EXPECT_THAT(PreviewWindowPage(*preview).problemLabel()->text().toStdString(),
                ::testing::EndsWith("listing.lst » : fin du texte au Ctrl-Z, 8 octets après lui non copiés"));
}

TEST_F(PreviewTest, SavingTheKeywordEditorShowsTheNewCutsAtOnce)
{
    startOn(fixtureText());
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(waitForCounts(*preview));
    ASSERT_EQ(roleOf(preview->model(), 1, PreviewModel::KeywordRole), QString());

    addKeywordInEditor(QStringLiteral("remise"));

    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(window->preview(), preview) << "the same preview follows";
    EXPECT_EQ(roleOf(preview->model(), 1, PreviewModel::CutRole), QStringLiteral("0002 3E 00   LD A,0 ; "));
    EXPECT_EQ(roleOf(preview->model(), 1, PreviewModel::KeywordRole), QStringLiteral("remise"));
    ASSERT_TRUE(waitForCounts(*preview));
    EXPECT_EQ(countOf(*preview, QStringLiteral("remise")), QStringLiteral("1 coupée"));
    EXPECT_EQ(PreviewWindowPage(*preview).cutCountLabel()->text(), QStringLiteral("Lignes coupées : 8"));
    EXPECT_EQ(readFile(path(QStringLiteral("listing.lst"))), fixtureText());
    EXPECT_FALSE(std::filesystem::exists(path(QStringLiteral("listing_lst.lst")))) << "a preview writes nothing";
}

TEST_F(PreviewTest, TabFromLancerThenSpaceOpensItAndEscapeClosesIt)
{
    startOn(fixtureText());
    mainPage().launchButton()->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), mainPage().previewButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    PreviewWindow *preview = window->preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(window->isVisible()) << "only the preview closes";
}

TEST_F(PreviewTest, AltUOpensItFromAnyField)
{
    startOn(fixtureText());
    mainPage().filterEdit()->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);

    ASSERT_TRUE(QTest::qWaitFor([this] { return window->preview() != nullptr; }));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->preview()));
}

TEST_F(PreviewTest, ScrollingToTheEndReadsTheFollowingPages)
{
    const int lines = 3 * 512 + 100;
    startOn(numberedLines(lines));
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    PreviewModel &model = preview->model();
    ASSERT_EQ(model.rowCount(), 512) << "one page at first";

    QListView *view = PreviewWindowPage(*preview).linesView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(0)).center());
    for (int presses = 0; presses < 10 && model.canFetchMore({}); ++presses) {
        const int before = model.rowCount();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() > before; })) << "after " << before;
    }

    EXPECT_EQ(model.rowCount(), lines);
    EXPECT_EQ(roleOf(model, lines - 1, PreviewModel::CutRole), QString::fromStdString("ligne " + std::to_string(lines) + " ; "));
    EXPECT_EQ(roleOf(model, 0, PreviewModel::CutRole), QStringLiteral("ligne 1 ; ")) << "a page read again";
}

// However far the list is scrolled, it holds no more lines than it may: a
// list view keeps layout for every line it holds.
TEST_F(PreviewTest, TheListStopsAtItsMostLinesAndSaysSo)
{
    const int mostLines = 2 * 512 + 7;
    writeFile(path(QStringLiteral("long.lst")), numberedLines(4 * 512));
    const platform::SourceFile source(path(QStringLiteral("long.lst")));
    PreviewModel model(source, std::make_shared<preview::LineCutter>(TextList{"\\ROUT:"}), nullptr, mostLines);

    for (int fetches = 0; fetches < 10 && model.canFetchMore({}); ++fetches)
        model.fetchMore({});

    EXPECT_EQ(model.rowCount(), mostLines);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_TRUE(model.cutShort());
    EXPECT_EQ(roleOf(model, mostLines - 1, PreviewModel::CutRole),
              QString::fromStdString("ligne " + std::to_string(mostLines) + " ; "));
}

// One End or Ctrl+End reaches the last line the list holds, however many
// pages lie before it; the limit of the list is said before any scrolling.
struct EndKeyCase
{
    const char *name;
    Qt::KeyboardModifiers modifiers;
};

class EndKey : public PreviewTest, public ::testing::WithParamInterface<EndKeyCase>
{
};

TEST_P(EndKey, ShowsTheLastListedLineAtOnce)
{
    startOn(numberedLines(kMostLinesListed + 1000));
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    const PreviewWindowPage page(*preview);
    ASSERT_TRUE(waitForCounts(*preview));
    EXPECT_TRUE(page.cutShortLabel()->isVisible()) << "the limit not said before the list reaches it";

    QSignalSpy shown(preview, &PreviewWindow::lastLineShown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, GetParam().modifiers);
    ASSERT_TRUE(shown.count() > 0 || shown.wait(30000));

    PreviewModel &model = preview->model();
    QListView *view = page.linesView();
    ASSERT_EQ(model.rowCount(), kMostLinesListed);
    const QModelIndex last = model.index(kMostLinesListed - 1);
    EXPECT_EQ(view->currentIndex(), last);
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(last))) << "the last line out of view";
    EXPECT_EQ(roleOf(model, kMostLinesListed - 1, PreviewModel::CutRole),
              QString::fromStdString("ligne " + std::to_string(kMostLinesListed) + " ; "));
}

INSTANTIATE_TEST_SUITE_P(Keys, EndKey,
                         ::testing::Values(EndKeyCase{"CtrlEnd", Qt::ControlModifier}, EndKeyCase{"End", Qt::NoModifier}),
                         test::caseName);

TEST_F(PreviewTest, OpensWithTheKeysInTheList)
{
    startOn(numberedLines(3 * 512));
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    QListView *view = PreviewWindowPage(*preview).linesView();
    // Before the window manager activates it: what it gives the focus to
    // then is the window's own choice.
    EXPECT_EQ(preview->focusWidget(), view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    ASSERT_EQ(QApplication::focusWidget(), view);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(view->currentIndex().row(), 0) << "PageDown did not move down";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(view->verticalScrollBar()->value(), 0) << "PageDown did not scroll";
}

// A long keyword is elided in its column, whole in its hint; its count
// stays in view, and the counts take a share of a wider window.
TEST_F(PreviewTest, ALongKeywordLeavesItsCountInView)
{
    const QString keyword = QStringLiteral("\\") + QString(77, QLatin1Char('K'));
    ASSERT_EQ(keyword.size(), 78);
    startOn(numberedLines(10));
    addKeywordInEditor(keyword);
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(waitForCounts(*preview));
    const PreviewWindowPage page(*preview);
    QTreeWidget *counts = page.keywordCounts();
    const QList<QTreeWidgetItem *> rows = counts->findItems(keyword, Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);

    counts->scrollToItem(rows.front());
    const QRect countCell = counts->visualItemRect(rows.front()).intersected(counts->visualRect(counts->indexFromItem(rows.front(), 1)));
    EXPECT_TRUE(counts->viewport()->rect().contains(countCell)) << "the count scrolled off";
    EXPECT_EQ(rows.front()->toolTip(0), keyword);

    const int countsWidth = page.countsColumn()->width();
    preview->resize(preview->width() + 600, preview->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.countsColumn()->width() > countsWidth; })) << "all the room went to the lines";
}

// The top of the preview says whether a walk would leave the source out as
// binary, as a run decides it: a NUL in the text, not in the padding after it.
struct BinaryCase
{
    const char *name;
    std::string content;
    bool saidBinary;
};

class BinarySource : public PreviewTest, public ::testing::WithParamInterface<BinaryCase>
{
};

TEST_P(BinarySource, SaysSoAtTheTop)
{
    startOn(GetParam().content);
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));

    EXPECT_EQ(PreviewWindowPage(*preview).binaryLabel()->isVisible(), GetParam().saidBinary);
}

INSTANTIATE_TEST_SUITE_P(Sources, BinarySource,
                         ::testing::Values(BinaryCase{"NulInTheText", std::string("MZ\x90\0\x03\0\0\0\r\nsuite\r\n", 17), true},
                                           BinaryCase{"PlainText", fixtureText(), false},
                                           BinaryCase{"NulPaddingAfterTheLastLine", std::string("fin\r\n\0\0\0\0", 9), false}),
                         test::caseName);

// Holds every counting pass after its first block until it is told to stop.
class HeldCounts
{
public:
    HeldCounts()
        : m_hook([this](std::stop_token stop) {
            ++m_entered;
            std::unique_lock lock(m_mutex);
            // Bounded, so that a pass never stopped ends the test instead of hanging it.
            m_wake.wait_for(lock, stop, std::chrono::seconds(20), [] { return false; });
            // Slow to leave: a pass not waited for is still here when the action returns.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_stoppedOnRequest += stop.stop_requested() ? 1 : 0;
            ++m_left;
        })
    {
    }

    int entered() const { return m_entered; }
    int left() const { return m_left; }
    int stoppedOnRequest() const { return m_stoppedOnRequest; }

private:
    std::atomic<int> m_entered = 0;
    std::atomic<int> m_left = 0;
    std::atomic<int> m_stoppedOnRequest = 0;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    ScopedCountBlockHook m_hook;
};

struct StopCase
{
    const char *name;
    void (*act)(PreviewTest &, MainWindow &, PreviewWindow &);
};

class StoppedCount : public PreviewTest, public ::testing::WithParamInterface<StopCase>
{
public:
    void addKeyword(const QString &keyword) { addKeywordInEditor(keyword); }
};

// The pass's thread has ended when the action returns: it was stopped and
// waited for, not left to run on.
TEST_P(StoppedCount, LeavesNoPassRunning)
{
    HeldCounts held;
    startOn(fixtureText());
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered() == 1; }));
    ASSERT_TRUE(preview->counter().counting());

    GetParam().act(*this, *window, *preview);

    EXPECT_EQ(held.left(), 1);
    EXPECT_EQ(held.stoppedOnRequest(), 1);
    // A pass started again ends with the windows, before the hook it waits in.
    editor.reset();
    window.reset();
    EXPECT_EQ(held.left(), held.entered());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoppedCount,
    ::testing::Values(StopCase{"SourceNameTyped",
                               [](PreviewTest &, MainWindow &window, PreviewWindow &preview) {
                                   QTest::keyClicks(MainWindowPage(window).sourceNameEdit(), QStringLiteral("x"));
                                   EXPECT_FALSE(preview.isVisible()) << "it showed a source no longer chosen";
                                   EXPECT_FALSE(preview.counter().counting());
                               }},
                      StopCase{"EscapeInThePreview",
                               [](PreviewTest &, MainWindow &, PreviewWindow &preview) {
                                   preview.activateWindow();
                                   ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &preview; }));
                                   QTest::keyClick(&preview, Qt::Key_Escape);
                                   EXPECT_FALSE(preview.counter().counting());
                               }},
                      StopCase{"MainWindowClosed",
                               [](PreviewTest &, MainWindow &window, PreviewWindow &preview) {
                                   window.close();
                                   EXPECT_FALSE(window.isVisible());
                                   EXPECT_FALSE(preview.isVisible());
                               }},
                      StopCase{"AnotherPreviewOpened",
                               [](PreviewTest &, MainWindow &window, PreviewWindow &) {
                                   QTest::mouseClick(MainWindowPage(window).previewButton(), Qt::LeftButton);
                               }},
                      StopCase{"KeywordsSaved",
                               [](PreviewTest &test, MainWindow &, PreviewWindow &preview) {
                                   static_cast<StoppedCount &>(test).addKeyword(QStringLiteral("remise"));
                                   EXPECT_TRUE(preview.counter().counting()) << "counted again";
                               }}),
    test::caseName);

// The wide text is a UTF-16 file as editors write it, with its byte order mark.
struct RefusalCase
{
    const char *name;
    const char *sourceName;
    std::string content;
};

class RefusedSource : public PreviewTest, public ::testing::WithParamInterface<RefusalCase>
{
};

// What "Lancer" says of the same fields, status line and message boxes alike.
TEST_P(RefusedSource, OpensNoPreviewAndSaysWhatARunSays)
{
    const RefusalCase &c = GetParam();
    if (!c.content.empty())
        writeFile(path(QString::fromLatin1(c.sourceName)), c.content);
    if (*c.sourceName)
        start({path(QString::fromLatin1(c.sourceName)), "NOSTART"});
    else
        start();
    showActive();
    QStringList shown;
    QObject::connect(window.get(), &MainWindow::statusShown, [&](const QString &message) { shown << message; });

    // Each said, once the messages before it had their time.
    const auto said = [&] { return QTest::qWaitFor([&] { return !shown.isEmpty() || !messages.empty(); }); };
    QTest::mouseClick(mainPage().previewButton(), Qt::LeftButton);
    EXPECT_TRUE(said()) << "the preview says why";
    const QStringList previewSaid = shown;
    const std::vector<QString> previewMessages = messages;
    shown.clear();
    messages.clear();
    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForJobEnd());
    EXPECT_TRUE(said());

    EXPECT_EQ(window->preview(), nullptr);
    EXPECT_EQ(previewMessages, messages);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(previewSaid, shown.mid(0, previewSaid.size()));
}

INSTANTIATE_TEST_SUITE_P(Sources, RefusedSource,
                         ::testing::Values(RefusalCase{"Missing", "missing.lst", {}},
                                           RefusalCase{"Utf16", "wide.lst", std::string("\xFF\xFE" "a\0b\0\r\0\n\0", 10)},
                                           RefusalCase{"NoSourceNamed", "", {}}),
                         test::caseName);

double luminance(const QColor &colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The most pixels of colour side by side on one row of picture.
int longestRun(const QImage &picture, const QColor &colour)
{
    int longest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0;
        for (int x = 0; x < picture.width(); ++x) {
            run = picture.pixelColor(x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

class DarkDesktopPreview : public PreviewTest
{
protected:
    // The windows go before the desktop they were made on.
    ~DarkDesktopPreview() override
    {
        editor.reset();
        window.reset();
    }

private:
    DarkDesktopScope m_desktop;
};

// Each span's text against the ground it is drawn on as the list shows it:
// the lines' ground read from the picture, the keyword's ground found in it.
TEST_F(DarkDesktopPreview, EverySpanReadsOnItsGround)
{
    startOn(fixtureText());
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));

    QWidget *lines = PreviewWindowPage(*preview).linesView()->viewport();
    const QImage picture = lines->grab().toImage();
    const SpanColours colours = spanColours(PreviewWindowPage(*preview).linesView()->palette());
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() - 3), colours.ground) << "the ground as drawn";
    // The struck-out line and the keyword's ground are drawn solid, in runs
    // longer than any letter's stroke.
    EXPECT_GE(longestRun(picture, colours.cutText), 20);
    EXPECT_GE(longestRun(picture, colours.keywordGround), 20);
    EXPECT_GE(contrastRatio(colours.text, colours.ground), 4.5);
    EXPECT_GE(contrastRatio(colours.keywordText, colours.keywordGround), 4.5);
    // Greyed, yet readable.
    EXPECT_GE(contrastRatio(colours.cutText, colours.ground), 3.0);
    EXPECT_LT(contrastRatio(colours.cutText, colours.ground), contrastRatio(colours.text, colours.ground));
}

// At its designed size, nothing the preview says is cut short.
TEST_F(PreviewTest, EveryTextFitsAtItsDesignedSize)
{
    startOn(fixtureText());
    PreviewWindow *preview = clickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(waitForCounts(*preview));

    for (const QLabel *label : preview->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->wordWrap())
            continue;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text().remove(QLatin1Char('&'))), label->contentsRect().width())
            << label->objectName().toStdString();
    }
    const QTreeWidget *counts = PreviewWindowPage(*preview).keywordCounts();
    for (int i = 0; i < counts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = counts->topLevelItem(i);
        for (int column = 0; column < 2; ++column) {
            EXPECT_LE(counts->fontMetrics().horizontalAdvance(row->text(column)), counts->columnWidth(column))
                << row->text(column).toStdString();
        }
    }
    EXPECT_EQ(counts->horizontalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace kova::ui::testing
