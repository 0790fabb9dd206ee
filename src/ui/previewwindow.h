#pragma once
// PreviewWindow: "Aperçu", what a run would write from a source, before it
// writes anything: each line with the part cut away greyed and struck out and
// the keyword it then starts with highlighted, read as the list scrolls; and
// beside it the counts over the whole source (lines, lines cut, lines cut by
// each keyword), from a pass in the background whose progress shows. Closing
// the window (Escape too) stops the pass; other keywords show at once and
// count again. It writes nothing.

#include "platform/sourcefile.h"
#include "preview/linecut.h"
#include "text/textlist.h"
#include "ui/cutcounter.h"
#include "ui/keywordlistmodel.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace kova::ui {

class PreviewLineDelegate;
class PreviewModel;

class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // source: a regular file, opened by a run's rules; keywords: the list in
    // use, followed while the window shows.
    PreviewWindow(std::unique_ptr<platform::SourceFile> source, const KeywordListModel &keywords, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    PreviewModel &model() { return *m_model; }
    const CutCounter &counter() const { return m_counter; }
    const platform::SourceFile &source() const { return *m_source; }

    // Stops the count as the window goes, however it is closed.
    void done(int result) override;

private:
    // The window's controls; each one's object name is its member name without "m_".
    QLabel *m_sourceLabel = nullptr;
    QLabel *m_linesLabel = nullptr;
    QListView *m_linesView = nullptr;
    QLabel *m_legendLabel = nullptr;
    // Shown once the list holds as many lines as it may.
    QLabel *m_cutShortLabel = nullptr;
    QLabel *m_lineCountLabel = nullptr;
    QLabel *m_cutCountLabel = nullptr;
    QProgressBar *m_countProgress = nullptr;
    QLabel *m_problemLabel = nullptr;
    QLabel *m_keywordCountsLabel = nullptr;
    QTreeWidget *m_keywordCounts = nullptr;
    QPushButton *m_closeButton = nullptr;

    void createControls();
    void placeControls();
    void styleControls();
    void connectHandlers();
    void startCount();
    void showCounts(const preview::PreviewCounts &counts);
    void showProblem(const QString &message);
    void onLinesListed();
    // The keyword list in use changed: the lines show their new cuts and the
    // counts start again.
    void setKeywords(const TextList &keywords);

    // Before the model and the counter, which read it.
    std::unique_ptr<platform::SourceFile> m_source;
    std::shared_ptr<const preview::LineCutter> m_cutter;
    std::unique_ptr<PreviewModel> m_model;
    PreviewLineDelegate *m_delegate = nullptr;
    CutCounter m_counter;
};

} // namespace kova::ui
