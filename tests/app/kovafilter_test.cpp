// Starts the window program as a user would, on a source named on the command
// line, and looks at what it leaves behind.

#include "support/extendedattributes.h"
#include "support/casename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using kova::test::PrintTo;

using ::testing::HasSubstr;

constexpr int kGenerousTimeoutMs = 60000;

std::string readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

size_t occurrences(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ProgramRunTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "kovafilter_test";
        static char *argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }

    // Runs the program without a display, as on a server, with the variables
    // of settings ("NAME=value") added, and those named alone ("NAME")
    // removed; true when it ended by itself.
    bool run(const QStringList &arguments, const QStringList &settings = {})
    {
        return runProgram(QStringLiteral(KOVAFILTER_PATH), arguments, settings);
    }

    bool runProgram(const QString &executable, const QStringList &arguments, const QStringList &settings)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        for (const QString &setting : settings) {
            if (setting.contains(QLatin1Char('=')))
                environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
            else
                environment.remove(setting);
        }
        program.setProcessEnvironment(environment);
        program.setChildProcessModifier([limit = m_fileSizeLimit, user = m_user] {
            const rlimit fileSize{limit, limit};
            if (limit != RLIM_INFINITY)
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
            if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0))
                ::_exit(126);
        });
        program.setWorkingDirectory(m_folder.path());
        program.start(executable, arguments);
        const bool ended = program.waitForFinished(kGenerousTimeoutMs);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        m_exitCode = program.exitCode();
        m_output = program.readAllStandardOutput().toStdString();
        m_errors = program.readAllStandardError().toStdString();
        return ended && program.exitStatus() == QProcess::NormalExit;
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    rlim_t m_fileSizeLimit = RLIM_INFINITY;
    // The account the program runs as, when not the test's own.
    std::optional<uid_t> m_user;
    int m_exitCode = -1;
    std::string m_output;
    std::string m_errors;
};

TEST_F(ProgramRunTest, AutomaticRunFiltersTheSourceAndEnds)
{
    QDir().mkpath(path(QStringLiteral("in")));
    writeFile(path(QStringLiteral("in/prog.lst")),
              "0001  start\r\n0002  ; \\TITRE; Essai\r\n0003  mov a,b ; \\ROUT: copie\n");
    const QString settings = path(QStringLiteral("kova.ini"));
    // A name written with a blank before "=" is stored normalised at the end.
    writeFile(settings, "[KOVAFILTER]\r\nPath dest. File =/srv/out\r\n");

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + settings, path(QStringLiteral("in/prog.lst"))}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    // Without a display the status lines go to stderr: the job ran once.
    EXPECT_EQ(occurrences(m_errors, "Début du traitement"), 1u) << m_errors;
    EXPECT_EQ(readFile(path(QStringLiteral("in/prog_lst.lst"))),
              "0001  start\r\n\\TITRE; Essai\r\n\\ROUT: copie\r\n");
    const std::string written = readFile(settings);
    EXPECT_THAT(written, HasSubstr("[KOVAFILTER]\r\nPath src. File=./\r\nPath dest. File=./\r\n"
                                   "New file ext=.lst\r\nDest name modified=false\r\n"
                                   "Filter=*.LST;*.TXT;*.ASM\r\nExit after job=False\r\n"));
    EXPECT_THAT(written, HasSubstr("Pathdest.File=/srv/out\r\n"));
    EXPECT_THAT(written, HasSubstr("Path Find File=" + m_folder.path().toStdString() + "\r\n"));
    EXPECT_THAT(written, HasSubstr("[KEYWORD]\r\n0=\\TITRE;\r\n"));
    EXPECT_THAT(written, HasSubstr("\r\n25=\\IMAGE:\r\n"));
    EXPECT_THAT(written, ::testing::Not(HasSubstr("26=")));
}

// Existing listings of one folder: every one is a source, filtered beside it.
TEST_F(ProgramRunTest, AutomaticRunFiltersSeveralSourcesAndEnds)
{
    QDir().mkpath(path(QStringLiteral("in")));
    writeFile(path(QStringLiteral("in/a.lst")), "0001  ; \\TITRE; A\r\n");
    writeFile(path(QStringLiteral("in/b.txt")), "0002  mov ; \\ROUT: b\r\n");

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini")), path(QStringLiteral("in/a.lst")),
                     path(QStringLiteral("in/b.txt"))}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_EQ(occurrences(m_errors, "Début du traitement"), 1u) << m_errors;
    EXPECT_EQ(readFile(path(QStringLiteral("in/a_lst.lst"))), "\\TITRE; A\r\n");
    EXPECT_EQ(readFile(path(QStringLiteral("in/b_txt.lst"))), "\\ROUT: b\r\n");
}

// In place, as the box « Ne pas modifier le nom destination » asks: the file
// keeps its extended attributes and ACL, or the user is told which it lost.
class InPlaceRunTest : public ProgramRunTest
{
protected:
    InPlaceRunTest()
    {
        writeFile(path(QStringLiteral("prog.lst")), "0001  mov a,b ; \\ROUT: copie\r\n");
        writeFile(path(QStringLiteral("kova.ini")), "[KOVAFILTER]\r\nDest name modified=true\r\n");
    }

    std::string source() const { return path(QStringLiteral("prog.lst")).toStdString(); }

    bool runInPlace()
    {
        return run({QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini")), path(QStringLiteral("prog.lst"))});
    }

    static constexpr const char *kFiltered = "\\ROUT: copie\r\n";
};

TEST_F(InPlaceRunTest, KeepsTheExtendedAttributesAndTheAcl)
{
    ::chmod(source().c_str(), 0640);
    if (!kova::test::setAttribute(source(), "user.origin", "listing")
        || !kova::test::setAttribute(source(), kova::test::kAccessAcl, kova::test::kAclNobodyMayWrite))
        GTEST_SKIP() << "the file system refuses user attributes or ACLs: " << std::strerror(errno);

    ASSERT_TRUE(runInPlace()) << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_EQ(readFile(QString::fromStdString(source())), kFiltered);
    EXPECT_EQ(kova::test::attributeOf(source(), "user.origin"), "listing");
    EXPECT_EQ(kova::test::attributeOf(source(), kova::test::kAccessAcl), kova::test::kAclNobodyMayWrite);
    EXPECT_THAT(m_errors, ::testing::Not(HasSubstr("attributs")));
}

TEST_F(InPlaceRunTest, NamesTheAttributesItCouldNotKeep)
{
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file a security attribute";
    if (!kova::test::setAttribute(source(), "security.kovatest", "1"))
        GTEST_SKIP() << "the file system refuses security attributes: " << std::strerror(errno);
    for (const QString &name : {QString(), QStringLiteral("prog.lst"), QStringLiteral("kova.ini")})
        ASSERT_EQ(::chown(path(name).toLocal8Bit().constData(), kNobody, kNobody), 0);
    ::chmod(source().c_str(), 0666);
    m_user = kNobody;

    ASSERT_TRUE(runInPlace()) << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_EQ(readFile(QString::fromStdString(source())), kFiltered);
    EXPECT_THAT(m_errors, HasSubstr("prog.lst » remplacé sans ses attributs étendus (security.kovatest) : "
                                    "Opération non permise"));
}

// The limit (ulimit -f) makes every write fail as on a full disk: reported,
// and no temporary file left, instead of a signal ending the program.
TEST_F(ProgramRunTest, FileSizeLimitIsReportedAndLeavesNothing)
{
    writeFile(path(QStringLiteral("prog.lst")), "0001  mov a,b ; \\ROUT: copie de a dans b\r\n");
    m_fileSizeLimit = 10;

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini")), path(QStringLiteral("prog.lst"))}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_errors, HasSubstr("Erreur d'écriture du fichier"));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prog.lst")});
}

struct RuntimeFolderCase
{
    const char *name;
    // The run has a runtime folder of its own; otherwise Qt makes one under
    // TMPDIR, the test's folder.
    bool given;
};

class AutomaticRunErrorsTest : public ProgramRunTest, public ::testing::WithParamInterface<RuntimeFolderCase>
{
};

// Started outside the project's scripts, which give their programs a runtime
// folder, a run without a display prints the program's own lines on stderr
// and nothing of Qt's.
TEST_P(AutomaticRunErrorsTest, HoldTheProgramsLinesOnly)
{
    writeFile(path(QStringLiteral("prog.lst")), "a ; \\ROUT: b\r\n");
    QStringList variables{QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("TMPDIR=") + m_folder.path()};
    if (GetParam().given) {
        const QString runtime = path(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkdir(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        variables = {QStringLiteral("XDG_RUNTIME_DIR=") + runtime};
    }

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini")), path(QStringLiteral("prog.lst"))},
                    variables))
        << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_EQ(m_errors, "kovafilter : Début du traitement\nkovafilter : Fin du traitement\n");
}

INSTANTIATE_TEST_SUITE_P(
    RuntimeFolders, AutomaticRunErrorsTest,
    ::testing::Values(RuntimeFolderCase{"WithoutXdgRuntimeDir", false}, RuntimeFolderCase{"WithXdgRuntimeDir", true}),
    [](const ::testing::TestParamInfo<RuntimeFolderCase> &row) { return std::string(row.param.name); });

struct LeftOpenCase
{
    const char *name;
    QStringList arguments;  // after IniFile=...
    const char *message;
};

class ProgramLeftOpenTest : public ProgramRunTest, public ::testing::WithParamInterface<LeftOpenCase>
{
};

// Without a display nobody could close a window that stays open: the program
// says why on stderr and ends with status 1 instead of waiting forever.
TEST_P(ProgramLeftOpenTest, EndsWithTheReasonOnStderr)
{
    writeFile(path(QStringLiteral("prog.lst")), "a ; \\ROUT: b\r\n");
    QStringList arguments{QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini"))};
    for (const QString &argument : GetParam().arguments)
        arguments << QString(argument).replace(QStringLiteral("@"), m_folder.path());

    ASSERT_TRUE(run(arguments)) << m_errors;

    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_errors, HasSubstr(GetParam().message));
    EXPECT_THAT(m_errors, ::testing::Not(HasSubstr("Fin du traitement")));
    EXPECT_EQ(readFile(path(QStringLiteral("prog.lst"))), "a ; \\ROUT: b\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramLeftOpenTest,
    ::testing::Values(
        LeftOpenCase{"MissingSource", {QStringLiteral("@/absent.lst")}, "Fichier source inexistant"},
        LeftOpenCase{"FailingPass",
                     {QStringLiteral("@/prog.lst"), QStringLiteral("@/no/such/folder/out.lst")},
                     "Impossible de créer le fichier"},
        LeftOpenCase{"NoStart", {QStringLiteral("@/prog.lst"), QStringLiteral("NOSTART")},
                     "fin du programme"}),
    [](const ::testing::TestParamInfo<LeftOpenCase> &testCase) { return std::string(testCase.param.name); });

// A FIFO is no file to filter: the run is refused at once, never waiting for
// a writer that may never come (the window would freeze in the open).
TEST_F(ProgramRunTest, AFifoAsSourceIsRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(path(QStringLiteral("pipe.lst")).toLocal8Bit().constData(), 0600), 0);

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini")), path(QStringLiteral("pipe.lst"))}))
        << "the program waited: " << m_errors;

    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_errors, HasSubstr("n'est pas un fichier ordinaire"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("pipe_lst.lst"))));
}

// The name kept and the source's folder: the automatic run replaces its
// source. Text after the Ctrl-Z that ends it would be lost: the job fails,
// the source as it was, and the message tells how to get the cut; padding
// there (CP/M's record fill) is no loss.
struct InPlaceCase
{
    const char *name;
    QByteArray content;
    int exitCode;
    std::string after;
    const char *message;
};

class AutomaticRunInPlaceTest : public ProgramRunTest, public ::testing::WithParamInterface<InPlaceCase>
{
};

TEST_P(AutomaticRunInPlaceTest, ReplacesTheSourceOnlyWhenNoTextIsLost)
{
    writeFile(path(QStringLiteral("s.lst")), GetParam().content);
    const QString settings = path(QStringLiteral("kova.ini"));
    writeFile(settings, "[KOVAFILTER]\r\nDest name modified=true\r\nDest. path eq Src. path=True\r\n");

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + settings, path(QStringLiteral("s.lst"))})) << m_errors;

    EXPECT_EQ(m_exitCode, GetParam().exitCode) << m_errors;
    EXPECT_EQ(readFile(path(QStringLiteral("s.lst"))), GetParam().after);
    EXPECT_THAT(m_errors, HasSubstr(GetParam().message));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("kova.ini"), QStringLiteral("s.lst")}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticRunInPlaceTest,
    ::testing::Values(
        InPlaceCase{"TextAfterTheCtrlZ", QByteArray("L1\nL2 A \x1aTAG\x1a B\nL3 lost\n"), 1,
                    "L1\nL2 A \x1aTAG\x1a B\nL3 lost\n",
                    " : le texte finit au Ctrl-Z, suivi de 11 octets (pas seulement du remplissage) que le "
                    "remplacement perdrait ; fichier inchangé ; pour couper le texte au Ctrl-Z, écrivez le "
                    "résultat dans un autre fichier"},
        InPlaceCase{"CtrlZFirstInTheFile", QByteArray("\x1aL1\r\nL2\r\n"), 1, "\x1aL1\r\nL2\r\n",
                    "suivi de 8 octets (pas seulement du remplissage)"},
        InPlaceCase{"PaddingAfterTheCtrlZ", QByteArray("L1\r\n\x1a\x1a\0\0\r\n", 10), 0, "L1\r\n",
                    "Fin du traitement"}),
    [](const ::testing::TestParamInfo<InPlaceCase> &testCase) { return std::string(testCase.param.name); });

struct DestinationCase
{
    const char *name;
    QString destination;  // in the test's folder
};

class AutomaticRunDestinationTest : public ProgramRunTest, public ::testing::WithParamInterface<DestinationCase>
{
};

// The folder named on the command line is where the result goes, though the
// settings remember "destination in the source folder" (the box itself stays
// as stored); the name is the one derived from the source.
TEST_P(AutomaticRunDestinationTest, GoesToTheFolderNamed)
{
    QDir().mkpath(path(QStringLiteral("src")));
    QDir().mkpath(path(QStringLiteral("dst")));
    writeFile(path(QStringLiteral("src/a.lst")), "x ; \\ROUT: a\r\n");
    const QString settings = path(QStringLiteral("kova.ini"));
    writeFile(settings, "[KOVAFILTER]\r\nDest. path eq Src. path=True\r\n");

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + settings, path(QStringLiteral("src/a.lst")),
                     path(GetParam().destination)}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_EQ(readFile(path(QStringLiteral("dst/a_lst.lst"))), "\\ROUT: a\r\n");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("src/a_lst.lst"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a_lst.lst"))));
    EXPECT_THAT(readFile(settings), HasSubstr("Dest. path eq Src. path=True\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticRunDestinationTest,
    ::testing::Values(DestinationCase{"FileInAnotherFolder", QStringLiteral("dst/a_out.lst")},
                      DestinationCase{"ExistingFolder", QStringLiteral("dst")},
                      DestinationCase{"ExistingFolderWithItsSlash", QStringLiteral("dst/")}),
    [](const ::testing::TestParamInfo<DestinationCase> &testCase) { return std::string(testCase.param.name); });

struct PlatformCase
{
    const char *name;
    QStringList settings;
    QStringList options;  // before the source
};

class ProgramPlatformTest : public ProgramRunTest, public ::testing::WithParamInterface<PlatformCase>
{
};

// A platform that shows nothing, chosen by the user even where a display is
// named, is as good as no display: a refused automatic run ends the program.
TEST_P(ProgramPlatformTest, WithoutAWindowShownARefusedRunEnds)
{
    QStringList arguments = GetParam().options;
    arguments << QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini"))
              << path(QStringLiteral("absent.lst"));

    ASSERT_TRUE(run(arguments, GetParam().settings)) << "the program waited for a user: " << m_errors;

    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_errors, HasSubstr("Fichier source inexistant"));
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, ProgramPlatformTest,
    ::testing::Values(
        PlatformCase{"OffscreenChosenUnderADisplay", {"DISPLAY=:97", "QT_QPA_PLATFORM=offscreen"}, {}},
        PlatformCase{"OffscreenChosenWithoutDisplay", {"QT_QPA_PLATFORM=offscreen"}, {}},
        PlatformCase{"MinimalChosen", {"QT_QPA_PLATFORM=minimal"}, {}},
        PlatformCase{"OptionUnderADisplay", {"DISPLAY=:97"}, {"-platform", "offscreen"}},
        PlatformCase{"OptionWithoutDisplay", {}, {"-platform", "minimal"}}),
    [](const ::testing::TestParamInfo<PlatformCase> &row) { return std::string(row.param.name); });

struct InformationCase
{
    const char *name;
    QString argument;
    const char *answer;
};

class ProgramInformationTest : public ProgramRunTest, public ::testing::WithParamInterface<InformationCase>
{
};

// Under a display that cannot be reached, an application object would abort:
// the answer comes before any window or display is looked for.
TEST_P(ProgramInformationTest, AnswersOnStandardOutputWithoutAWindow)
{
    const QString configHome = path(QStringLiteral("config"));
    ASSERT_TRUE(run({GetParam().argument}, {QStringLiteral("DISPLAY=:97"), QStringLiteral("XDG_CONFIG_HOME=") + configHome}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_EQ(m_errors, "");
    EXPECT_THAT(m_output, HasSubstr(GetParam().answer));
    EXPECT_FALSE(QFileInfo::exists(configHome)) << "answering wrote no settings";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ProgramInformationTest,
    ::testing::Values(
        InformationCase{"Help", QStringLiteral("--help"), "Usage : kovafilter [SOURCE [DESTINATION | SOURCE...]] [IniFile=FICHIER] [NOSTART]\n"},
        InformationCase{"ShortHelp", QStringLiteral("-h"), "  NOSTART          remplit la fenêtre sans lancer le traitement\n"},
        InformationCase{"Version", QStringLiteral("--version"), "kovafilter (KOVA Filter) 1.0.2.1\n"}),
    [](const ::testing::TestParamInfo<InformationCase> &row) { return std::string(row.param.name); });

// As GNU programs end on a command line they cannot take: before any window
// opens or any file is written.
TEST_F(ProgramRunTest, AnUnknownOptionEndsWithStatusTwo)
{
    writeFile(path(QStringLiteral("prog.lst")), "a ; \\ROUT: b\r\n");
    const QString settings = path(QStringLiteral("kova.ini"));

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + settings, QStringLiteral("--foo"), path(QStringLiteral("prog.lst"))}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 2);
    // Qt may say something of its own first.
    EXPECT_THAT(m_errors, ::testing::EndsWith("kovafilter : option inconnue « --foo » (voir --help)\n"));
    EXPECT_EQ(occurrences(m_errors, "kovafilter : "), 1u) << m_errors;
    EXPECT_FALSE(QFileInfo::exists(settings)) << "nothing written";
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog_lst.lst"))));
}

// A source that is there but cannot be looked at is said to be unreadable,
// with the reason, in the words of the filter for scripts.
TEST_F(ProgramRunTest, ASourceThatCannotBeLookedAtIsUnreadable)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("loop.lst"), path(QStringLiteral("loop.lst"))));

    ASSERT_TRUE(run({QStringLiteral("IniFile=") + path(QStringLiteral("kova.ini")), path(QStringLiteral("loop.lst"))}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_errors, HasSubstr("Fichier source illisible : Trop de niveaux de liens symboliques"));
    EXPECT_THAT(m_errors, ::testing::Not(HasSubstr("inexistant")));
}

// An answer that could not be written is no success.
TEST_F(ProgramRunTest, HelpOnAFullDiskFails)
{
    QProcess program;
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(KOVAFILTER_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(kGenerousTimeoutMs));

    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_THAT(program.readAllStandardError().toStdString(), HasSubstr("sortie standard"));
}

TEST_F(ProgramRunTest, HelpNamesTheSettingsFileInUse)
{
    ASSERT_TRUE(run({QStringLiteral("--help"), QStringLiteral("IniFile=/srv/kova.ini")})) << m_errors;

    EXPECT_THAT(m_output, HasSubstr("\nIci : /srv/kova.ini\n"));
}

// A copy of the program in bin/ of a scratch root, as an install puts it;
// the user's configuration folder is config/ beside it.
class InstalledProgramTest : public ProgramRunTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("bin"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVAFILTER_PATH), program()));
        writeFile(path(QStringLiteral("prog.lst")), "a ; \\ROUT: b\r\n");
    }

    QString program() const { return path(QStringLiteral("bin/kovafilter")); }
    QString besideProgram() const { return path(QStringLiteral("bin/kovafilter.Ini")); }
    QString userFile() const { return path(QStringLiteral("config/kovafilter/kovafilter.Ini")); }

    bool runFiltering()
    {
        return runProgram(program(), {path(QStringLiteral("prog.lst"))},
                          {QStringLiteral("XDG_CONFIG_HOME=") + path(QStringLiteral("config"))});
    }
};

TEST_F(InstalledProgramTest, SettingsGoToTheUsersConfigurationFolder)
{
    ASSERT_TRUE(runFiltering()) << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_THAT(readFile(userFile()), HasSubstr("[KEYWORD]\r\n0=\\TITRE;\r\n"));
    EXPECT_EQ(QDir(path(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kovafilter")});
}

// Without a usable $HOME the account's home folder holds the settings, never
// the program's folder.
TEST_F(InstalledProgramTest, WithoutHomeTheAccountsHomeServes)
{
    const passwd *account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const std::string expected = std::string(account->pw_dir) + "/.config/kovafilter/kovafilter.Ini";
    for (const QString &home : {QStringLiteral("HOME"), QStringLiteral("HOME=relative/home")}) {
        ASSERT_TRUE(runProgram(program(), {QStringLiteral("--help")}, {home, QStringLiteral("XDG_CONFIG_HOME")}))
            << m_errors;
        EXPECT_THAT(m_output, HasSubstr("\nIci : " + expected + "\n")) << home.toStdString();
    }
}

// An account without a home (a service's, say) keeps its settings in memory:
// the job runs, the user is told once, nothing is written beside the program.
TEST_F(InstalledProgramTest, WithoutAnyHomeNothingIsWrittenBesideTheProgram)
{
    constexpr uid_t kAccountWithoutEntry = 54321;
    if (::geteuid() != 0 || ::getpwuid(kAccountWithoutEntry) != nullptr)
        GTEST_SKIP() << "needs root to run as an account the password database does not know";
    ASSERT_EQ(::chmod(m_folder.path().toLocal8Bit().constData(), 0777), 0);
    ASSERT_EQ(::chmod(path(QStringLiteral("bin")).toLocal8Bit().constData(), 0777), 0);
    m_user = kAccountWithoutEntry;

    ASSERT_TRUE(runProgram(program(), {path(QStringLiteral("prog.lst"))}, {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME")}))
        << m_errors;

    EXPECT_EQ(readFile(path(QStringLiteral("prog_lst.lst"))), "\\ROUT: b\r\n") << m_errors;
    EXPECT_EQ(occurrences(m_errors, "Aucun dossier personnel"), 1u) << m_errors;
    EXPECT_EQ(QDir(path(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kovafilter")});
}

// A name without a folder lies where the default file lies: in the user's
// configuration folder, never beside the program.
TEST_F(InstalledProgramTest, ABareSettingsNameGoesToTheUsersConfigurationFolder)
{
    ASSERT_TRUE(runProgram(program(), {path(QStringLiteral("prog.lst")), QStringLiteral("IniFile=other.Ini")},
                           {QStringLiteral("XDG_CONFIG_HOME=") + path(QStringLiteral("config"))}))
        << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_THAT(readFile(path(QStringLiteral("config/kovafilter/other.Ini"))), HasSubstr("[KEYWORD]\r\n"));
    EXPECT_EQ(QDir(path(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kovafilter")});
}

// A program in a folder of another user's is nobody's portable copy: a
// settings file put beside it is neither read nor written, whatever its name.
TEST_F(InstalledProgramTest, AFileBesideAnotherUsersProgramIsNotRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    const QByteArray planted = "[KOVAFILTER]\r\nNew file ext=.bad\r\n";
    writeFile(besideProgram(), planted);
    writeFile(path(QStringLiteral("bin/other.Ini")), planted);
    ASSERT_EQ(::chmod(m_folder.path().toLocal8Bit().constData(), 0777), 0);
    m_user = 65534;  // nobody
    const QString config = QStringLiteral("XDG_CONFIG_HOME=") + path(QStringLiteral("config"));

    for (const QString &settings : {QString(), QStringLiteral("IniFile=other.Ini")}) {
        QStringList arguments{path(QStringLiteral("prog.lst"))};
        if (!settings.isEmpty())
            arguments << settings;
        ASSERT_TRUE(runProgram(program(), arguments, {config})) << m_errors;
        EXPECT_EQ(m_exitCode, 0) << m_errors;
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog_lst.bad")))) << settings.toStdString();
        ASSERT_TRUE(runProgram(program(), QStringList{QStringLiteral("--help")} << arguments, {config})) << m_errors;
        EXPECT_THAT(m_output, HasSubstr("\nIci : " + path(QStringLiteral("config/kovafilter/")).toStdString()))
            << settings.toStdString();
    }
    EXPECT_EQ(readFile(path(QStringLiteral("prog_lst.lst"))), "\\ROUT: b\r\n");
    EXPECT_EQ(readFile(besideProgram()), planted.toStdString());
    EXPECT_EQ(readFile(path(QStringLiteral("bin/other.Ini"))), planted.toStdString());
}

TEST_F(InstalledProgramTest, ASettingsFileBesideTheProgramIsAPortableCopys)
{
    writeFile(besideProgram(), "[KOVAFILTER]\r\nNew file ext=.out\r\n");

    ASSERT_TRUE(runFiltering()) << m_errors;

    EXPECT_EQ(m_exitCode, 0) << m_errors;
    EXPECT_EQ(readFile(path(QStringLiteral("prog_lst.out"))), "\\ROUT: b\r\n");
    EXPECT_THAT(readFile(besideProgram()), HasSubstr("[KEYWORD]\r\n"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("config"))));
}

} // namespace
