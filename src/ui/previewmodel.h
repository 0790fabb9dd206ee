#pragma once
// The lines of a preview for a list view: each line as a run reads it, split
// into the part cut away, the keyword it then starts with and the rest. The
// lines are read a page at a time as the view scrolls to them (fetchMore), so
// a large source shows at once and never sits in memory whole.

#include "platform/sourcefile.h"
#include "preview/previewpages.h"

#include <QAbstractListModel>
#include <QString>

#include <memory>

namespace kova::ui {

// A line as shown: what is cut away, the keyword that then starts it, and
// what follows; a line without a keyword is all rest. Tabs are laid out as
// blanks to the next multiple of eight columns: in the part cut away from its
// start, in the rest from the start of the line as written.
struct LineSpans
{
    QString cut;
    QString keyword;
    QString rest;
};

LineSpans spansOf(const preview::PreviewLine &line);

// A list view keeps a few bytes of layout for every line it holds (about ten,
// 127 MiB for the 13 million lines of a 1 GiB listing) and lays them all out
// again as more come (0.1 s a page at 800,000 lines): the list holds this
// many lines at most, the counts still cover the whole source.
inline constexpr int kMostLinesListed = 1 << 17;

class PreviewModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // Qt::DisplayRole: the line as written, keyword and rest.
        CutRole = Qt::UserRole + 1,
        KeywordRole,
        RestRole,
        // From 1.
        LineNumberRole,
    };

    // source must outlive the model.
    PreviewModel(const platform::SourceFile &source, std::shared_ptr<const preview::LineCutter> cutter,
                 QObject *parent = nullptr, int mostLines = kMostLinesListed);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Lists up to pages more pages at once: the views lay the list out once
    // for all of them.
    void listMore(int pages);

    // Other keywords: every line shows its new cut.
    void setCutter(std::shared_ptr<const preview::LineCutter> cutter);
    // The most columns a line found so far takes, tabs laid out.
    int widestLine() const { return m_widestLine; }
    // The list holds as many lines as it may, and the source has more.
    bool cutShort() const { return m_rows == m_mostLines && !m_pages.endFound(); }
    int mostLines() const { return m_mostLines; }

signals:
    // The source could not be read further; the lines found stay.
    void readFailed(const QString &message);

private:
    void fail(const std::exception &failure) const;
    // The rows the pages found hold from row from on, measured.
    int measureFoundLines(int from);

    // Reading a line again is no change the views see.
    mutable preview::PreviewPages m_pages;
    mutable bool m_failed = false;
    int m_mostLines;
    // The lines the views were told of.
    int m_rows = 0;
    int m_widestLine = 0;
};

} // namespace kova::ui
