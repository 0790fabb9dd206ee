// The program's message box keeps each line of a message on one line, so
// that a long path is never broken in two; one cut to fit stays whole in the
// box's details.
#include "ui/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

// The lines the label draws its text on, at its width.
int drawnLines(const QLabel &label)
{
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    if (label.textFormat() == Qt::RichText || Qt::mightBeRichText(label.text()))
        document.setHtml(label.text());
    else
        document.setPlainText(label.text());
    document.setTextWidth(label.contentsRect().width());
    // Asking its size lays the document out.
    if (document.size().isEmpty())
        return 0;
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

TEST(MessageBox, KeepsEachLineOfTheMessageWhole)
{
    const QString folder = QStringLiteral("/srv/un dossier aux noms longs/") + QStringLiteral(" avec des espaces/").repeated(12);
    const QString text = QStringLiteral("Texte UTF-16 refusé (le filtre lit du texte sur 8 bits) : ") + folder +
        QStringLiteral("liste 1.lst\nTexte UTF-32 refusé (le filtre lit du texte sur 8 bits) : /srv/b.lst");
    int lines = 0;
    QString details;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        lines = drawnLines(*box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
        details = box->detailedText();
        box->close();
    });
    showMessage(nullptr, text);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(details, text);
}

} // namespace
} // namespace kova::ui
