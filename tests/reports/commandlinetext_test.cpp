/*
 * Compares the French texts of the command line, word for word, with what is expected. Issues go
 * through two functions, one for a single job's failure and one for the refusal of a whole plan,
 * and may get a different hint from each. The rest covers the line shown for a planned job, two
 * refusals of operands and the progress line.
 */
#include "reports/commandlinetext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kova {
namespace {

using jobs::Issue;
using jobs::Problem;

struct IssueCase
{
    const char *name;
    Issue issue;
    // In a job's failure, and as the refusal of a whole plan.
    std::string failure;
    // In the rows below this ends by saying that nothing is written. It offers -i when the
    // destination is the source, but leaves out --drop-after-ctrl-z, which the failure text names.
    std::string refusal;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing row by its name, instead
// of dumping the object's bytes.
void PrintTo(const IssueCase &c, std::ostream *out)
{
    *out << c.name;
}

Issue ctrlZInPlace()
{
    Issue issue{Problem::CtrlZInPlace, "a.lst", {}, {}, {}};
    // This is the « 2 octets » that both expected texts quote.
    issue.bytes = 2;
    return issue;
}

const IssueCase kIssues[] = {
    {"CoreWordsAlone", {Problem::MissingSource, "a.lst", {}, {}, {}}, "Fichier source inexistant : « a.lst »",
     "Fichier source inexistant : « a.lst » ; rien n'est écrit"},
    {"DestinationIsSourceNamesDashI", {Problem::DestinationIsSource, "a.lst", {}, {}, {}},
     "La destination est la source : « a.lst »",
     "La destination est la source : « a.lst » ; rien n'est écrit (pour remplacer la source, utilisez -i)"},
    {"CtrlZInPlaceNamesTheOptionThatAcceptsTheLoss", ctrlZInPlace(),
     "« a.lst » : le texte finit au Ctrl-Z, suivi de 2 octets (pas seulement du remplissage) que le remplacement "
     "perdrait ; fichier inchangé ; --drop-after-ctrl-z accepte cette perte",
     "« a.lst » : le texte finit au Ctrl-Z, suivi de 2 octets (pas seulement du remplissage) que le remplacement "
     "perdrait ; fichier inchangé ; rien n'est écrit"},
};

class CommandLineIssues : public testing::TestWithParam<IssueCase>
{
};

TEST_P(CommandLineIssues, AddWhatTheCommandLineOffers)
{
    EXPECT_EQ(commandLineIssueText(GetParam().issue), GetParam().failure);
    EXPECT_EQ(planRefusalText(GetParam().issue), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineIssues, testing::ValuesIn(kIssues), test::caseName);

struct JobCase
{
    const char *name;
    platform::BackupControl backup;
    // Shown only for a named backup; the numbered row leaves it empty and its text names no file.
    std::string backupName;
    std::string text;
};

void PrintTo(const JobCase &c, std::ostream *out)
{
    *out << c.name;
}

const JobCase kJobs[] = {
    {"WithoutBackup", platform::BackupControl::None, "", "in/a.lst -> in/a_lst.txt"},
    {"NamedBackup", platform::BackupControl::Simple, "in/a_lst.txt~", "in/a.lst -> in/a_lst.txt (sauvegarde : in/a_lst.txt~)"},
    {"NumberedBackup", platform::BackupControl::Numbered, "", "in/a.lst -> in/a_lst.txt (sauvegarde numérotée)"},
};

class PlannedJobs : public testing::TestWithParam<JobCase>
{
};

TEST_P(PlannedJobs, ShowSourceDestinationAndBackup)
{
    jobs::Job job;
    job.source = "in/a.lst";
    job.destination = "in/a_lst.txt";
    job.backup = GetParam().backup;
    job.backupName = GetParam().backupName;
    EXPECT_EQ(plannedJobText(job), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlannedJobs, testing::ValuesIn(kJobs), test::caseName);

TEST(CommandLineTextTest, RefusesOperandsNamingThem)
{
    EXPECT_EQ(outputIsFolderText("out"), "--output nomme un fichier, et « out » est un dossier : pour y écrire, utilisez -o");
    // The arguments are in the order typed, yet the message opens with the second, the one that is
    // missing.
    EXPECT_EQ(secondSourceMissingText("a.lst", "b.txt"),
              "« b.txt » n'existe pas ; chaque fichier nommé est une source, rien n'est écrit : pour écrire le "
              "résultat de « a.lst » dans « b.txt », utilisez --output=b.txt");
}

TEST(CommandLineTextTest, ProgressTellsFilesAndWholeMebibytesRead)
{
    EXPECT_EQ(progressLineText(0, 1, 0), "0 / 1 fichier, 0 Mo lus");
    // 1500 whole mebibytes plus 12345 bytes: the part below one mebibyte, 1048576 bytes, is
    // dropped and not rounded up.
    EXPECT_EQ(progressLineText(1204, 3000, (std::uint64_t{1} << 20) * 1500 + 12345), "1 204 / 3 000 fichiers, 1 500 Mo lus");
}

} // namespace
} // namespace kova
