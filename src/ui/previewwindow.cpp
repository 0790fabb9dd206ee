/*
 * Builds and drives a dialog that lists a source's lines with their cuts marked, while a
 * background pass counts the cuts over the whole source. Construction makes the controls, colours
 * them, lays them out and connects them, then fetches the first lines and starts the first count.
 * The list model and the counter read the same source and share one cutter, so a changed keyword
 * list replaces the cutter for both. Results come back as signals to showCounts, showProblem and
 * onLinesListed. End starts a timer that reads on in small steps to the last line the list may
 * hold.
 */
#include "ui/previewwindow.h"

#include "jobs/sourcerefusal.h"
#include "reports/issuetext.h"
#include "reports/summarytext.h"
#include "text/paths.h"
#include "ui/accessiblenames.h"
#include "ui/controlbehaviours.h"
#include "ui/formlayout.h"
#include "ui/previewlinedelegate.h"
#include "ui/previewmodel.h"
#include "ui/textconv.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace kova::ui {
namespace {

// At 120 dpi: the counts' column.
constexpr int kCountsWidth = 300;
// Stands where a number will go, in both count labels and in each keyword's row, until showCounts
// replaces it.
constexpr const char *kCountingText = "…";
// Read at each turn of the event loop on the way to the last listed line.
constexpr int kPagesPerTurn = 16;
const QColor kCutGrey{112, 112, 112};

// The listing's columns line up: a fixed-pitch face, at the window's height.
QFont linesFont()
{
    // Only the size is fixed here; the face is whatever the platform gives as its fixed-pitch
    // font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(scaled(13));
    return font;
}

// As a run decides over a source its walk found.
bool walkSkipsAsBinary(const platform::SourceFile &source)
{
    // Puts the question to the job code through a throwaway job marked as found by a walk, so the
    // notice in the window follows the same rule as a run.
    jobs::Job walked;
    walked.source = source.path();
    walked.foundByWalk = true;
    const std::optional<jobs::SourceRefusal> refusal = jobs::refusalOf(source, walked);
    // A refusal in another state is not a skip and raises no notice; neither does the absence of a
    // refusal.
    return refusal && refusal->state == jobs::JobState::Skipped;
}

// The caption is decoded as UTF-8 because some hold accents. With the counting text, "Lignes"
// gives "Lignes : …".
QString countLine(const char *caption, const std::string &count)
{
    return QString::fromUtf8(caption) + QStringLiteral(" : ") + toQString(count);
}

} // namespace

// The members initialise in their declared order, source, cutter, model, as the model is built
// from the other two. The source must not be null: it is dereferenced here and again while the
// controls are made.
PreviewWindow::PreviewWindow(std::unique_ptr<platform::SourceFile> source, const KeywordListModel &keywords, QWidget *parent)
    : QDialog(parent)
    , m_source(std::move(source))
    , m_cutter(std::make_shared<preview::LineCutter>(keywords.keywords()))
    , m_model(std::make_unique<PreviewModel>(*m_source, m_cutter))
{
    setObjectName(QStringLiteral("previewWindow"));
    createControls();
    styleControls();
    placeControls();
    // Connected before the first fetch, so that its rowsInserted already reaches onLinesListed and
    // the delegate learns the line width.
    connectHandlers();
    // A closed window counts nothing more.
    connect(&keywords, &KeywordListModel::changed, this, [this, &keywords] {
        // The captured reference stays good for as long as this can run: keywords is the sender
        // and this window the context, and the connection ends with either.
        if (isVisible())
            setKeywords(keywords.keywords());
    });
    // The first screens at once, before the view asks.
    m_model->fetchMore({});
    // The keys scroll the lines at once.
    m_linesView->setFocus();
    // Last, because it writes into the labels and the tree, and its results need the handlers
    // connected above.
    startCount();
}

// The pass stops before the source it reads is closed.
PreviewWindow::~PreviewWindow()
{
    // Also covers a window deleted without being closed, where done() did not run. After an
    // ordinary close this is a second stop.
    m_counter.stop();
}

// Needs m_source and m_model already set: the title, the binary notice, the view and the line
// limit quoted in m_cutShortLabel come from them. The controls that report a later event (limit
// reached, reading under way, problem) start hidden.
void PreviewWindow::createControls()
{
    setWindowTitle(QStringLiteral("Aperçu - ") + toQString(filePart(m_source->path())));
    setFont(legacyFont(13));

    m_sourceLabel = createNamed<QLabel>(this, "sourceLabel", toQString(quoted(m_source->path())));
    m_binaryLabel = createNamed<QLabel>(
        this, "binaryLabel", QStringLiteral("Ce fichier semble binaire : une recherche de dossier le laisserait de côté."));
    m_binaryLabel->setWordWrap(true);
    m_binaryLabel->setVisible(walkSkipsAsBinary(*m_source));
    m_linesLabel = createNamed<QLabel>(this, "linesLabel", QStringLiteral("&Lignes telles qu'elles seront écrites"));
    m_linesView = createNamed<QListView>(this, "linesView");
    // The view does not take ownership of a delegate set on it; having the view as parent is what
    // deletes it.
    m_delegate = new PreviewLineDelegate(m_linesView);
    m_linesView->setItemDelegate(m_delegate);
    // The model stays owned by m_model, not by the view.
    m_linesView->setModel(m_model.get());
    // Every line as high and as wide: the view lays out a large source at once.
    m_linesView->setUniformItemSizes(true);
    m_linesView->setSelectionMode(QAbstractItemView::NoSelection);
    m_linesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_linesView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The label's mnemonic, Alt+L, moves the focus to the list through this link.
    m_linesLabel->setBuddy(m_linesView);
    m_legendLabel = createNamed<QLabel>(this, "legendLabel",
                                        QStringLiteral("En gris barré, ce qui sera coupé ; surligné, le mot clef."));

    m_cutShortLabel = createNamed<QLabel>(
        this, "cutShortLabel",
        QStringLiteral("Seules les %1 premières lignes sont listées ; les comptes portent sur tout le fichier.")
            .arg(toQString(groupedNumber(static_cast<std::uint64_t>(m_model->mostLines())))));
    m_cutShortLabel->setWordWrap(true);
    m_cutShortLabel->hide();
    m_listProgress = createNamed<QProgressBar>(this, "listProgress");
    m_listProgress->setRange(0, 100);
    // %p becomes the percentage and the second % stays as it is: at 25 the bar reads "Lecture : 25
    // %".
    m_listProgress->setFormat(QStringLiteral("Lecture : %p %"));
    m_listProgress->hide();
    m_lineCountLabel = createNamed<QLabel>(this, "lineCountLabel");
    m_cutCountLabel = createNamed<QLabel>(this, "cutCountLabel");
    m_countProgress = createNamed<QProgressBar>(this, "countProgress");
    m_countProgress->setRange(0, 100);
    m_countProgress->setFormat(QStringLiteral("Comptage : %p %"));
    m_problemLabel = createNamed<QLabel>(this, "problemLabel");
    m_problemLabel->setWordWrap(true);
    m_problemLabel->hide();
    m_keywordCountsLabel = createNamed<QLabel>(this, "keywordCountsLabel", QStringLiteral("Lignes coupées par mot &clef"));
    m_keywordCounts = createNamed<QTreeWidget>(this, "keywordCounts");
    m_keywordCounts->setColumnCount(2);
    m_keywordCounts->setHeaderLabels({QStringLiteral("Mot clef"), QStringLiteral("Lignes")});
    m_keywordCounts->setRootIsDecorated(false);
    m_keywordCounts->setSelectionMode(QAbstractItemView::NoSelection);
    // A long keyword keeps its start and end; the hint shows it whole.
    m_keywordCounts->setTextElideMode(Qt::ElideMiddle);
    m_keywordCountsLabel->setBuddy(m_keywordCounts);
    m_closeButton = createNamed<QPushButton>(this, "closeButton", QStringLiteral("&Fermer"));
    m_closeButton->setAutoDefault(true);

    // Chained in pairs, so Tab goes from the lines to the keyword counts and then to the close
    // button.
    setTabOrder(m_linesView, m_keywordCounts);
    setTabOrder(m_keywordCounts, m_closeButton);
    nameControlsForAccessibility(this);
}

void PreviewWindow::styleControls()
{
    // The settings for the whole form come first, as the palettes read further down start from
    // them.
    useFormColours(this);
    setBackground(this, kMoneyGreen);
    useFormStyle(this);
    m_linesView->setFont(linesFont());
    // The form's own colours for the spans: the keyword white on navy, the
    // part cut away a grey that still reads on white.
    QPalette spans = m_linesView->palette();
    // Both groups are set, so the spans keep their colours when another window becomes active.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        spans.setColor(group, QPalette::Highlight, kNavy);
        spans.setColor(group, QPalette::HighlightedText, Qt::white);
        // A palette has no role for a cut part, so PlaceholderText carries its grey.
        spans.setColor(group, QPalette::PlaceholderText, kCutGrey);
    }
    m_linesView->setPalette(spans);
    setTextColour(m_sourceLabel, kNavy);
    setFieldColours(m_keywordCounts, palette().color(QPalette::Base), kNavy);
}

// The lines take the room; the counts keep their column on the right.
void PreviewWindow::placeControls()
{
    auto *lines = new QVBoxLayout;
    lines->setSpacing(scaled(3));
    lines->addWidget(m_linesLabel);
    lines->addWidget(m_linesView, 1);
    lines->addWidget(m_legendLabel);
    lines->addWidget(m_cutShortLabel);
    lines->addWidget(m_listProgress);

    auto *counts = new QVBoxLayout;
    counts->setSpacing(scaled(4));
    counts->addWidget(m_lineCountLabel);
    counts->addWidget(m_cutCountLabel);
    counts->addWidget(m_countProgress);
    counts->addWidget(m_problemLabel);
    counts->addSpacing(scaled(6));
    counts->addWidget(m_keywordCountsLabel);
    counts->addWidget(m_keywordCounts, 1);
    counts->addWidget(m_closeButton, 0, Qt::AlignRight);
    // A splitter holds widgets, not layouts, so each column's layout is wrapped in a plain widget.
    auto *countsColumn = new QWidget(this);
    countsColumn->setObjectName(QStringLiteral("countsColumn"));
    countsColumn->setLayout(counts);
    counts->setContentsMargins(0, 0, 0, 0);
    countsColumn->setMinimumWidth(scaled(kCountsWidth));
    auto *linesColumn = new QWidget(this);
    linesColumn->setLayout(lines);
    lines->setContentsMargins(0, 0, 0, 0);

    // The lines take most of what the window gains, the counts their share.
    auto *body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName(QStringLiteral("linesAndCounts"));
    // With the counts' minimum width, this keeps a column from vanishing when the handle is
    // dragged to the edge.
    body->setChildrenCollapsible(false);
    body->addWidget(linesColumn);
    body->addWidget(countsColumn);
    body->setStretchFactor(0, 2);
    body->setStretchFactor(1, 1);

    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(scaled(8), scaled(8), scaled(8), scaled(8));
    window->setSpacing(scaled(6));
    window->addWidget(m_sourceLabel);
    window->addWidget(m_binaryLabel);
    window->addWidget(body, 1);
    // The counts keep their width; the keywords take what is left.
    m_keywordCounts->header()->setStretchLastSection(false);
    m_keywordCounts->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_keywordCounts->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_closeButton->setFixedHeight(scaled(25));
    placeWindow(this, 200, 80, 960, 580);
}

void PreviewWindow::connectHandlers()
{
    // Ends in done(), as Escape does, so the timer and the count stop on this path too.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_counter, &CutCounter::progressed, m_countProgress, &QProgressBar::setValue);
    connect(&m_counter, &CutCounter::counted, this, &PreviewWindow::showCounts);
    connect(&m_counter, &CutCounter::failed, this, &PreviewWindow::showProblem);
    // Told while the view draws: shown once the drawing is over.
    connect(m_model.get(), &PreviewModel::readFailed, this, &PreviewWindow::showProblem, Qt::QueuedConnection);
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, &PreviewWindow::onLinesListed);
    m_linesView->installEventFilter(this);
    connect(&m_towardsEnd, &QTimer::timeout, this, &PreviewWindow::listTowardsEnd);
}

// The cutter is shared as const, so it is replaced and not altered. m_cutter must change before
// startCount, which takes both the keyword rows and the new pass from it.
void PreviewWindow::setKeywords(const TextList &keywords)
{
    m_cutter = std::make_shared<preview::LineCutter>(keywords);
    m_model->setCutter(m_cutter);
    startCount();
}

// The keywords show at once, their counts once the pass is over.
void PreviewWindow::startCount()
{
    // Serves the first count and each restart, so it puts back the placeholders and shows again
    // the bar that showCounts hid.
    m_lineCountLabel->setText(countLine("Lignes", kCountingText));
    m_cutCountLabel->setText(countLine("Lignes coupées", kCountingText));
    m_countProgress->setValue(0);
    m_countProgress->show();
    m_keywordCounts->clear();
    // Rows go in by the cutter's keyword order and showCounts finds them by that index; sorting
    // the tree would put counts beside the wrong keywords.
    for (const std::string &keyword : m_cutter->keywords().lines()) {
        auto *row = new QTreeWidgetItem(m_keywordCounts, {toQString(keyword), QString::fromUtf8(kCountingText)});
        row->setToolTip(0, row->text(0));
    }
    m_counter.start(*m_source, m_cutter);
}

void PreviewWindow::showCounts(const preview::PreviewCounts &counts)
{
    const FilterResult &pass = counts.pass;
    m_lineCountLabel->setText(countLine("Lignes", groupedNumber(pass.lines)));
    m_cutCountLabel->setText(countLine("Lignes coupées", groupedNumber(pass.cut.lines)));
    m_countProgress->hide();
    // The pass knows the full number of lines, so the notice can show before the list has read up
    // to its limit. With a limit of 1000, a source of 1001 lines shows it and one of 1000 does
    // not.
    if (pass.lines > static_cast<std::uint64_t>(m_model->mostLines()))
        m_cutShortLabel->show();
    // The index k names the same keyword in both count lists and in the tree, so foundByKeyword
    // must be at least as long as byKeyword. An index without a row is skipped.
    for (std::size_t k = 0; k < pass.cut.byKeyword.size(); ++k) {
        if (QTreeWidgetItem *row = m_keywordCounts->topLevelItem(static_cast<int>(k)))
            row->setText(1, toQString(keywordUseText(pass.cut.byKeyword[k], counts.foundByKeyword[k])));
    }
    // As a run warns of it.
    if (pass.bytesAfterEnd > 0)
        showProblem(toQString(bytesAfterEndText(m_source->path(), pass.bytesAfterEnd)));
}

void PreviewWindow::onLinesListed()
{
    // The widest line can grow with each batch. As the view takes all items to be the same size,
    // the delegate must know the widest for the horizontal scroll bar to reach its end.
    m_delegate->setLineColumns(m_model->widestLine());
    if (m_model->cutShort())
        m_cutShortLabel->show();
}

// End and Ctrl+End reach the last line the list may hold, not only the last
// one read so far.
bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the list does, and returning true keeps the list from also
    // making its own move to the last row read so far. End on the numeric pad carries
    // KeypadModifier, which is masked out; Shift+End goes through to the list.
    if (watched == m_linesView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_End && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
            goToLastLine();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::goToLastLine()
{
    // Nothing left to read: the move is made at once, without the bar or the timer.
    if (!m_model->canFetchMore({})) {
        showLastLine();
        return;
    }
    m_listProgress->setValue(0);
    m_listProgress->show();
    m_towardsEnd.start(0);
}

void PreviewWindow::listTowardsEnd()
{
    // One turn of the timer reads a few pages and returns, so the window still draws and answers
    // between turns.
    m_model->listMore(kPagesPerTurn);
    if (m_model->canFetchMore({})) {
        // The share is of the most lines the list may hold, not of the source's length: 25000 rows
        // out of 100000 give 25. A shorter source therefore finishes before the bar is full. The
        // product is taken in 64 bits, as a 32-bit one would overflow beyond 21474836 rows.
        m_listProgress->setValue(static_cast<int>(std::int64_t{m_model->rowCount()} * 100 / m_model->mostLines()));
        return;
    }
    // The timer repeats, so without this it would fire again and scroll back to the end each time.
    m_towardsEnd.stop();
    m_listProgress->hide();
    showLastLine();
}

void PreviewWindow::showLastLine()
{
    // An empty list has no last row to go to, but the signal below is still sent.
    if (m_model->rowCount() > 0) {
        const QModelIndex last = m_model->index(m_model->rowCount() - 1);
        m_linesView->setCurrentIndex(last);
        m_linesView->scrollTo(last, QAbstractItemView::PositionAtBottom);
    }
    emit lastLineShown();
}

void PreviewWindow::showProblem(const QString &message)
{
    // Read failures, count failures and the warning on trailing bytes share this one label; a
    // later message replaces the one before.
    m_problemLabel->setText(message);
    m_problemLabel->show();
}

void PreviewWindow::done(int result)
{
    // Both are stopped before the base class hides the window and emits finished, so a listener
    // that then deletes the window does not do so in the middle of the reading.
    m_towardsEnd.stop();
    m_counter.stop();
    QDialog::done(result);
}

} // namespace kova::ui
