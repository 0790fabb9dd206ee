#pragma once
// A fixture that starts the windows as the program does, over a settings file
// in a temporary folder and a command line of the test's choosing; message
// boxes are recorded and status messages take no time.

#include "platform/clock.h"
#include "platform/versioninfo.h"
#include "settings/settingsfile.h"
#include "ui/keywordeditor.h"
#include "ui/keywordlistmodel.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/statusline.h"

#include "support/windowpages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kova::ui::testing {

class ProgramWindows : public ::testing::Test
{
protected:
    ~ProgramWindows() override
    {
        editor.reset();
        window.reset();
        keywords.reset();
        try {
            endSettings();
        } catch (const std::exception &error) {
            ADD_FAILURE() << "final write: " << error.what();
        }
        // By the real bytes of the names: Qt would miss a name that is not UTF-8.
        std::filesystem::remove_all(m_folder.path().toStdString());
    }

    std::string path(const QString &name) const { return m_folder.filePath(name).toStdString(); }
    std::string iniPath() const { return path(QStringLiteral("test.ini")); }

    // Paths are bytes, any bytes, as the program's.
    void writeFile(const std::string &filePath, const std::string &content) const
    {
        std::filesystem::create_directories(std::filesystem::path(filePath).parent_path());
        std::ofstream file(filePath, std::ios::binary);
        ASSERT_TRUE(file << content);
    }

    std::string readFile(const std::string &filePath) const
    {
        std::ifstream file(filePath, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::string settingsText() const { return readFile(iniPath()); }

    // Starts the program's windows with "IniFile=<test.ini>" followed by parameters.
    void start(std::vector<std::string> parameters = {})
    {
        parameters.insert(parameters.begin(), "IniFile=" + iniPath());
        startWithExactly(std::move(parameters));
    }

    void startWithExactly(std::vector<std::string> parameters)
    {
        startWindowOnly(std::move(parameters));
        editor = std::make_unique<KeywordEditor>(*keywords);
        window->setKeywordEditor(editor.get());
    }

    // The main window without the keyword editor.
    void startWindowOnly(std::vector<std::string> parameters)
    {
        settings = std::make_unique<SettingsFile>(parameters, path(QStringLiteral("kovafilter")), path(QString()));
        keywords = std::make_unique<KeywordListModel>(*settings);
        window = std::make_unique<MainWindow>(*settings, *keywords, std::move(parameters));
    }

    // The settings file's last write, as the program's end makes it; the
    // settings go even when it fails.
    void endSettings()
    {
        if (const std::unique_ptr<SettingsFile> ending = std::move(settings))
            ending->writeNormalised();
    }

    // The window closes, by itself or by what the test did.
    ::testing::AssertionResult waitForClose() const
    {
        if (QTest::qWaitFor([this] { return !window->isVisible(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window stays open";
    }

    // Shown and activated as the desktop does at start: the command line's
    // automatic run, if any, launches its job, whose status messages are
    // kept in statusMessages.
    void showAndActivate()
    {
        QObject::connect(window.get(), &MainWindow::statusShown, window.get(),
                         [this](const QString &message) { statusMessages << message; });
        QObject::connect(window.get(), &MainWindow::activationHandled, window.get(), [this] { m_activationEnded = true; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The activation's job has ended and its messages had their time.
    ::testing::AssertionResult waitForActivationEnd() const
    {
        if (QTest::qWaitFor([this] { return m_activationEnded; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the activation goes on";
    }

    // The running job has ended and its window is told so.
    ::testing::AssertionResult waitForJobEnd() const
    {
        if (QTest::qWaitFor([this] { return !window->jobRunning(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the job goes on";
    }

    // Runs action on the modal dialog as soon as one is up (during this test only).
    void onNextModalDialog(std::function<void(QWidget *)> action)
    {
        auto *timer = new QTimer(&m_dialogWatchers);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                action(dialog);
            }
        });
        timer->start();
    }

    // Confirms a file dialog as its accepting button does.
    static void confirm(QWidget *dialog)
    {
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        for (QAbstractButton *button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
        }
    }

    // The controls of the window and of the editor, found by their names.
    MainWindowPage mainPage() const { return MainWindowPage(*window); }
    KeywordEditorPage editorPage() const { return KeywordEditorPage(*editor); }

    std::vector<QString> messages;
    QStringList statusMessages;
    std::unique_ptr<SettingsFile> settings;
    // The program's keyword list in use, shared by its windows.
    std::unique_ptr<KeywordListModel> keywords;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<KeywordEditor> editor;

private:
    QObject m_dialogWatchers;
    bool m_activationEnded = false;
    QTemporaryDir m_folder;
    platform::FixedClock m_clock;
    platform::ScopedClock m_scopedClock{m_clock};
    ScopedStatusTimes m_statusTimes{0};
    ScopedMessageShower m_shower{[this](QWidget *, const QString &text) { messages.push_back(text); }};
};

} // namespace kova::ui::testing
