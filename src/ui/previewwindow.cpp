#include "ui/previewwindow.h"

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
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

#include <string>

namespace kova::ui {
namespace {

// At 120 dpi: the counts' column.
constexpr int kCountsWidth = 300;
constexpr const char *kCountingText = "…";
const QColor kCutGrey{112, 112, 112};

// The listing's columns line up: a fixed-pitch face, at the window's height.
QFont linesFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(scaled(13));
    return font;
}

QString countLine(const char *caption, const std::string &count)
{
    return QString::fromUtf8(caption) + QStringLiteral(" : ") + toQString(count);
}

} // namespace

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
    connectHandlers();
    // A closed window counts nothing more.
    connect(&keywords, &KeywordListModel::changed, this, [this, &keywords] {
        if (isVisible())
            setKeywords(keywords.keywords());
    });
    // The first screens at once, before the view asks.
    m_model->fetchMore({});
    startCount();
}

// The pass stops before the source it reads is closed.
PreviewWindow::~PreviewWindow()
{
    m_counter.stop();
}

void PreviewWindow::createControls()
{
    setWindowTitle(QStringLiteral("Aperçu - ") + toQString(filePart(m_source->path())));
    setFont(legacyFont(13));

    m_sourceLabel = createNamed<QLabel>(this, "sourceLabel", toQString(quoted(m_source->path())));
    m_linesLabel = createNamed<QLabel>(this, "linesLabel", QStringLiteral("&Lignes telles qu'elles seront écrites"));
    m_linesView = createNamed<QListView>(this, "linesView");
    m_delegate = new PreviewLineDelegate(m_linesView);
    m_linesView->setItemDelegate(m_delegate);
    m_linesView->setModel(m_model.get());
    // Every line as high and as wide: the view lays out a large source at once.
    m_linesView->setUniformItemSizes(true);
    m_linesView->setSelectionMode(QAbstractItemView::NoSelection);
    m_linesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_linesView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_linesLabel->setBuddy(m_linesView);
    m_legendLabel = createNamed<QLabel>(this, "legendLabel",
                                        QStringLiteral("En gris barré, ce qui sera coupé ; surligné, le mot clef."));

    m_cutShortLabel = createNamed<QLabel>(
        this, "cutShortLabel",
        QStringLiteral("Seules les %1 premières lignes sont listées ; les comptes portent sur tout le fichier.")
            .arg(toQString(groupedNumber(static_cast<std::uint64_t>(m_model->mostLines())))));
    m_cutShortLabel->setWordWrap(true);
    m_cutShortLabel->hide();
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
    m_keywordCountsLabel->setBuddy(m_keywordCounts);
    m_closeButton = createNamed<QPushButton>(this, "closeButton", QStringLiteral("&Fermer"));
    m_closeButton->setAutoDefault(true);

    setTabOrder(m_linesView, m_keywordCounts);
    setTabOrder(m_keywordCounts, m_closeButton);
    nameControlsForAccessibility(this);
}

void PreviewWindow::styleControls()
{
    useFormColours(this);
    setBackground(this, kMoneyGreen);
    useFormStyle(this);
    m_linesView->setFont(linesFont());
    // The form's own colours for the spans: the keyword white on navy, the
    // part cut away a grey that still reads on white.
    QPalette spans = m_linesView->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        spans.setColor(group, QPalette::Highlight, kNavy);
        spans.setColor(group, QPalette::HighlightedText, Qt::white);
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
    auto *countsColumn = new QWidget(this);
    countsColumn->setObjectName(QStringLiteral("countsColumn"));
    countsColumn->setLayout(counts);
    counts->setContentsMargins(0, 0, 0, 0);
    countsColumn->setMinimumWidth(scaled(kCountsWidth));
    auto *linesColumn = new QWidget(this);
    linesColumn->setLayout(lines);
    lines->setContentsMargins(0, 0, 0, 0);

    // The lines take what the window gains; the counts column can be widened
    // for long counts.
    auto *body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName(QStringLiteral("linesAndCounts"));
    body->setChildrenCollapsible(false);
    body->addWidget(linesColumn);
    body->addWidget(countsColumn);
    body->setStretchFactor(0, 1);
    body->setStretchFactor(1, 0);

    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(scaled(8), scaled(8), scaled(8), scaled(8));
    window->setSpacing(scaled(6));
    window->addWidget(m_sourceLabel);
    window->addWidget(body, 1);
    // Keywords are short; a long count is cut at the column's edge.
    m_keywordCounts->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_keywordCounts->header()->setStretchLastSection(true);
    m_closeButton->setFixedHeight(scaled(25));
    placeWindow(this, 200, 80, 960, 580);
}

void PreviewWindow::connectHandlers()
{
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_counter, &CutCounter::progressed, m_countProgress, &QProgressBar::setValue);
    connect(&m_counter, &CutCounter::counted, this, &PreviewWindow::showCounts);
    connect(&m_counter, &CutCounter::failed, this, &PreviewWindow::showProblem);
    // Told while the view draws: shown once the drawing is over.
    connect(m_model.get(), &PreviewModel::readFailed, this, &PreviewWindow::showProblem, Qt::QueuedConnection);
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, &PreviewWindow::onLinesListed);
}

void PreviewWindow::setKeywords(const TextList &keywords)
{
    m_cutter = std::make_shared<preview::LineCutter>(keywords);
    m_model->setCutter(m_cutter);
    startCount();
}

// The keywords show at once, their counts once the pass is over.
void PreviewWindow::startCount()
{
    m_lineCountLabel->setText(countLine("Lignes", kCountingText));
    m_cutCountLabel->setText(countLine("Lignes coupées", kCountingText));
    m_countProgress->setValue(0);
    m_countProgress->show();
    m_keywordCounts->clear();
    for (const std::string &keyword : m_cutter->keywords().lines())
        new QTreeWidgetItem(m_keywordCounts, {toQString(keyword), QString::fromUtf8(kCountingText)});
    m_counter.start(*m_source, m_cutter);
}

void PreviewWindow::showCounts(const preview::PreviewCounts &counts)
{
    const FilterResult &pass = counts.pass;
    m_lineCountLabel->setText(countLine("Lignes", groupedNumber(pass.lines)));
    m_cutCountLabel->setText(countLine("Lignes coupées", groupedNumber(pass.cut.lines)));
    m_countProgress->hide();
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
    m_delegate->setLineColumns(m_model->widestLine());
    m_cutShortLabel->setVisible(m_model->cutShort());
}

void PreviewWindow::showProblem(const QString &message)
{
    m_problemLabel->setText(message);
    m_problemLabel->show();
}

void PreviewWindow::done(int result)
{
    m_counter.stop();
    QDialog::done(result);
}

} // namespace kova::ui
