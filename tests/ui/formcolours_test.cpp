// Every window stays readable on a dark desktop (its palette and a style that
// draws parts in dark colours of its own): each text is drawn in a colour
// that stands out from the ground it is drawn on, by the contrast ratio of the
// Web Content Accessibility Guidelines (4.5 at least for body text). The
// ground is read from the window as drawn, the text colour from the
// control's palette.
#include "programwindows.h"

#include "darkdesktop.h"
#include "support/casename.h"
#include "ui/aboutbox.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <cmath>

namespace kova::ui::testing {
namespace {

using test::PrintTo;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour most pixels of the picture have: the ground its text is drawn on.
QColor groundOf(const QImage &picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return QColor(most.key());
}

// The part of the window's picture inside a control's border (inside its
// text area for a text area, without the scroll bars).
QImage pictureOf(const QImage &window, const QWidget *control)
{
    const QWidget *drawn = control;
    if (const auto *area = qobject_cast<const QPlainTextEdit *>(control))
        drawn = area->viewport();
    const qreal scale = window.devicePixelRatio();
    const QRect place(drawn->mapTo(control->window(), QPoint()) * scale, drawn->size() * scale);
    const int border = std::min(3, place.height() / 4);
    return window.copy(place.adjusted(border, border, -border, -border));
}

bool showsText(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QLineEdit *>(control) ||
           qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QGroupBox *>(control);
}

struct WindowCase
{
    const char *name;
    // Shows the window to check, with every text it can show on screen.
    QWidget *(*show)(MainWindow &, KeywordEditor &, std::unique_ptr<AboutBox> &);
};

class DarkDesktop : public ProgramWindows, public ::testing::WithParamInterface<WindowCase>
{
protected:
    // The windows go before the desktop they were made on.
    ~DarkDesktop() override
    {
        editor.reset();
        window.reset();
    }

private:
    DarkDesktopScope m_desktop;
};

TEST_P(DarkDesktop, EveryTextStandsOutFromItsGround)
{
    start({path(QStringLiteral("listing.lst")), "NOSTART"});
    std::unique_ptr<AboutBox> about;
    // Messages stay up while the window is drawn.
    const ScopedStatusTimes lasting(60000);
    QWidget *shown = GetParam().show(*window, *editor, about);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));

    const QImage picture = shown->grab().toImage();
    int checked = 0;
    for (const QWidget *control : shown->findChildren<QWidget *>()) {
        if (control->window() != shown || !control->isVisible() || !showsText(control))
            continue;
        const QColor text = control->palette().color(QPalette::Active, control->foregroundRole());
        const QColor ground = groundOf(pictureOf(picture, control));
        EXPECT_GE(contrastRatio(text, ground), 4.5)
            << control->objectName().toStdString() << ": " << text.name().toStdString() << " on "
            << ground.name().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DarkDesktop,
    ::testing::Values(WindowCase{"MainWindow",
                                 [](MainWindow &w, KeywordEditor &, std::unique_ptr<AboutBox> &) -> QWidget * {
                                     w.show();
                                     w.showStatus("Précisez un fichier source", 1000);
                                     return &w;
                                 }},
                      WindowCase{"KeywordEditor",
                                 [](MainWindow &w, KeywordEditor &e, std::unique_ptr<AboutBox> &) -> QWidget * {
                                     w.show();
                                     QTest::mouseClick(MainWindowPage(w).keywordsButton(), Qt::LeftButton);
                                     return &e;
                                 }},
                      WindowCase{"AboutBox",
                                 [](MainWindow &w, KeywordEditor &, std::unique_ptr<AboutBox> &box) -> QWidget * {
                                     box = std::make_unique<AboutBox>(&w);
                                     box->show();
                                     return box.get();
                                 }}),
    test::caseName);

// Greyed while a job runs, the window's texts are still read, on a light
// desktop as on a dark one.
class GreyedControls : public ProgramWindows, public ::testing::WithParamInterface<bool>
{
protected:
    ~GreyedControls() override
    {
        editor.reset();
        window.reset();
    }

    std::optional<DarkDesktopScope> m_desktop;
};

TEST_P(GreyedControls, KeepTheirTextReadable)
{
    if (GetParam())
        m_desktop.emplace();
    start({path(QStringLiteral("listing.lst")), "NOSTART"});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->setEnabled(false);

    const QImage picture = window->grab().toImage();
    int checked = 0;
    for (const QWidget *control : controls) {
        if (control->window() != window.get() || !control->isVisible() || !showsText(control))
            continue;
        const QColor text = control->palette().color(QPalette::Disabled, control->foregroundRole());
        const QColor ground = groundOf(pictureOf(picture, control));
        EXPECT_GE(contrastRatio(text, ground), 4.5)
            << control->objectName().toStdString() << ": " << text.name().toStdString() << " on "
            << ground.name().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, GreyedControls, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &row) { return row.param ? "Dark" : "Light"; });

} // namespace
} // namespace kova::ui::testing
