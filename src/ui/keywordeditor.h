#pragma once
// KeywordEditor: the keyword editor, one keyword per line as typed. Showing it
// reloads the stored list in use; "Sauver" makes the edited lines the list in
// use, stores them and hides the window. Escape hides it as its close box
// does, and the edits are dropped.

#include "ui/keywordlistmodel.h"

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace kova::ui {

class KeywordEditor : public QWidget
{
    Q_OBJECT

public:
    explicit KeywordEditor(KeywordListModel &keywords, QWidget *parent = nullptr);

    void onSaveClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The window's controls; each one's object name is its member name without "m_".
    QFrame *m_editorFrame = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPlainTextEdit *m_keywordsEdit = nullptr;

    void createControls();
    void placeControls();
    void showStoredKeywords();

    KeywordListModel &m_keywords;
};

} // namespace kova::ui
