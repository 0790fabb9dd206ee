// Starts the window program as a user would, on a source named on the command
// line, and looks at what it leaves behind.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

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

    // Runs the program without a display, as on a server; true when it ended by itself.
    bool run(const QStringList &arguments)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(m_folder.path());
        program.start(QStringLiteral(KOVAFILTER_PATH), arguments);
        const bool ended = program.waitForFinished(kGenerousTimeoutMs);
        if (!ended)
            program.kill();
        m_exitCode = program.exitCode();
        m_errors = program.readAllStandardError().toStdString();
        return ended && program.exitStatus() == QProcess::NormalExit;
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    int m_exitCode = -1;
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

} // namespace
