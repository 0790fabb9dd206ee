// Qt's stock dialogs speak French whatever the user's locale, while numbers
// and the environment stay the user's. The build runs these tests once more
// under each of several locales set in the test's environment, each run a
// process of its own: Qt reads the locale once.
#include "ui/application.h"

#include "dialogdriver.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace kova::ui {
namespace {

using Environment = QMap<QByteArray, QByteArray>;

Environment localeEnvironment()
{
    Environment values;
    for (const char *name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LC_TIME", "LANG", "LANGUAGE"})
        values[name] = qgetenv(name);
    return values;
}

// The environment the test was started in, and the program's application,
// one for the whole run.
const Environment &startApplication()
{
    static const Environment started = localeEnvironment();
    static int argc = 1;
    static char name[] = "frenchdialogs_test";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static KovaApplication application(argc, argv);
    return started;
}

// What the user's locale writes numbers with, as the C library reads it.
QString usersDecimalPoint(const Environment &environment)
{
    for (const char *name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        if (!environment.value(name).isEmpty())
            return QLocale(QString::fromLatin1(environment.value(name))).decimalPoint();
    }
    return QStringLiteral(".");
}

class FrenchDialogs : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { startApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("listings")));
        writeFile(QStringLiteral("large.lst"), 2000);
        writeFile(QStringLiteral("small.lst"), 20);
        QFile small(path(QStringLiteral("small.lst")));
        ASSERT_TRUE(small.open(QIODevice::ReadWrite));
        ASSERT_TRUE(small.setFileTime(kModified, QFileDevice::FileModificationTime));
    }

    QString path(const QString &name) const { return QDir(m_folder.path()).filePath(name); }

    void writeFile(const QString &name, qsizetype size) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(size, 'x')), size);
    }

    const QDateTime kModified{QDate(2020, 3, 4), QTime(5, 6)};
    QTemporaryDir m_folder;
};

// What the user reads in the detail view of the file dialog.
struct DetailView
{
    QStringList headers;
    QString largeSize;
    QString smallSize;
    QString smallDate;
    QString folderType;
    QString lookIn;
    QString cancel;
};

TEST_F(FrenchDialogs, FileDialogShowsSizesTypesDatesAndButtonsInFrench)
{
    OpenDialog opener(nullptr);
    opener.setInitialDir(m_folder.path().toStdString());
    DetailView seen;
    testing::runWith(opener, [&](QFileDialog &dialog) {
        dialog.findChild<QToolButton *>(QStringLiteral("detailModeButton"))->click();
        QAbstractItemView *view = testing::viewListing(dialog, QStringLiteral("small.lst"));
        ASSERT_NE(view, nullptr);
        const auto *files = static_cast<QFileSystemModel *>(view->model());
        const auto cell = [&](const QString &name, int column) {
            return files->index(path(name)).siblingAtColumn(column).data().toString();
        };
        for (int column = 0; column < 4; ++column)
            seen.headers << files->headerData(column, Qt::Horizontal).toString();
        seen.largeSize = cell(QStringLiteral("large.lst"), 1);
        seen.smallSize = cell(QStringLiteral("small.lst"), 1);
        seen.smallDate = cell(QStringLiteral("small.lst"), 3);
        seen.folderType = cell(QStringLiteral("listings"), 2);
        seen.lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
        seen.cancel =
            dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->text();
        dialog.reject();
    });

    EXPECT_THAT(seen.headers, ::testing::ElementsAre("Nom", "Taille", "Type", "Dernière modification"));
    EXPECT_EQ(seen.largeSize, QStringLiteral("1") + usersDecimalPoint(startApplication()) + QStringLiteral("95 Kio"))
        << "French units, the user's decimal point";
    EXPECT_EQ(seen.smallSize, "20 octets");
    EXPECT_EQ(seen.smallDate, "04/03/2020 05:06");
    EXPECT_EQ(seen.folderType, "Dossier");
    EXPECT_EQ(seen.lookIn, "Voir dans :");
    EXPECT_EQ(seen.cancel, "Annuler");
}

// The settings file's numbers take the user's decimal separator; the C
// library and the programs started from here get the user's locale.
TEST_F(FrenchDialogs, NumbersAndTheEnvironmentStayTheUsers)
{
    const Environment &started = startApplication();

    EXPECT_EQ(QLocale::system().decimalPoint(), usersDecimalPoint(started));
    EXPECT_EQ(localeEnvironment(), started);
}

} // namespace
} // namespace kova::ui
