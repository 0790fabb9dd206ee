#include "ui/form1.h"

#include "filter/keywordlist.h"
#include "jobs/plan.h"
#include "platform/filesystem.h"
#include "reports/summarytext.h"
#include "platform/versioninfo.h"
#include "settings/initfile.h"
#include "settings/keywordsection.h"
#include "settings/windowoptions.h"
#include "text/paths.h"
#include "ui/application.h"
#include "ui/dirdialog.h"
#include "ui/filedrops.h"
#include "ui/formlayout.h"
#include "ui/guard.h"
#include "ui/jobthread.h"
#include "ui/opendialog.h"
#include "ui/startparameters.h"
#include "ui/statusline.h"
#include "ui/textconv.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>

#include <iterator>
#include <utility>

namespace kova::ui {
namespace {

// How often a running job's progress is shown.
constexpr int kProgressInterval = 100;

std::string textOf(const QLineEdit *field)
{
    return toBytes(field->text());
}

void setText(QLineEdit *field, const std::string &text)
{
    field->setText(toQString(text));
}

// The source name field for source files of one folder.
std::string sourceNamesField(const std::vector<std::string> &paths)
{
    std::vector<std::string> names;
    for (const std::string &path : paths)
        names.push_back(filePart(path));
    return names.size() == 1 ? names.front() : joinedQuotedNames(names);
}

} // namespace

TForm1::TForm1(std::vector<std::string> parameters, QWidget *parent)
    : QWidget(parent)
    , m_parameters(std::move(parameters))
{
    setObjectName(QStringLiteral("Form1"));
    createControls();
    styleControls();
    placeControls();
    addHints();
    setTabOrders();
    letEnterClickButtons();
    connectHandlers();
    new FileDrops(*this);
    connectJobControls();
    runGuarded(this, [this] { FormCreate(); });
}

// A running pass is cancelled and its thread waited for before the controls go.
TForm1::~TForm1()
{
    m_job.reset();
}

void TForm1::createControls()
{
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(legacyFont(13));

    GroupBox1 = createNamed<QGroupBox>(this, "GroupBox1", QStringLiteral(" Fichier source "));
    Label5 = createNamed<QLabel>(GroupBox1, "Label5", QStringLiteral("Chemin"));
    Edit1 = createNamed<QLineEdit>(GroupBox1, "Edit1");
    Label6 = createNamed<QLabel>(GroupBox1, "Label6", QStringLiteral("Nom fichier"));
    Edit3 = createNamed<ExitEdit>(GroupBox1, "Edit3");
    Button5 = createNamed<QPushButton>(GroupBox1, "Button5", QStringLiteral("Enregistrer par defaut"));
    Button1 = createNamed<QPushButton>(GroupBox1, "Button1", QStringLiteral("Explorer"));

    GroupBox2 = createNamed<QGroupBox>(this, "GroupBox2", QStringLiteral(" Fichier destination "));
    Label1 = createNamed<QLabel>(GroupBox2, "Label1", QStringLiteral("Chemin"));
    CheckBox4 = createNamed<QCheckBox>(GroupBox2, "CheckBox4", QStringLiteral("Repertoire du fichier source"));
    Edit2 = createNamed<QLineEdit>(GroupBox2, "Edit2");
    Label7 = createNamed<QLabel>(GroupBox2, "Label7", QStringLiteral("Nom fichier"));
    Edit4 = createNamed<QLineEdit>(GroupBox2, "Edit4");
    Button6 = createNamed<QPushButton>(GroupBox2, "Button6", QStringLiteral("Enregistrer par defaut"));
    Button3 = createNamed<QPushButton>(GroupBox2, "Button3", QStringLiteral("Explorer"));

    Label2 = createNamed<QLabel>(this, "Label2", QStringLiteral("Sélectionez en premier le fichier source"));
    Button2 = createNamed<QPushButton>(this, "Button2", QStringLiteral("Lancer"));
    Button4 = createNamed<QPushButton>(this, "Button4", QStringLiteral("FIN"));

    GroupBox3 = createNamed<QGroupBox>(this, "GroupBox3", QStringLiteral("Options"));
    CheckBox1 = createNamed<QCheckBox>(GroupBox3, "CheckBox1", QStringLiteral("Ne pas modifier le nom destination"));
    Label3 = createNamed<QLabel>(GroupBox3, "Label3", QStringLiteral("Extension destination"));
    JvEdit4 = createNamed<ExitEdit>(GroupBox3, "JvEdit4", QString::fromLatin1(kDefaultExtension));
    Button7 = createNamed<QPushButton>(GroupBox3, "Button7", QStringLiteral("Mots clefs"));
    Label8 = createNamed<QLabel>(GroupBox3, "Label8", QStringLiteral("Filtre de recherche"));
    JvEdit5 = createNamed<ExitEdit>(GroupBox3, "JvEdit5", QString::fromLatin1(kSourceFilePattern));
    CheckBox2 = createNamed<QCheckBox>(GroupBox3, "CheckBox2", QStringLiteral("Quitter après le traitement"));
    CheckBox3 = createNamed<QCheckBox>(GroupBox3, "CheckBox3", QStringLiteral("Afficher les info bulle"));
    Label4 = createNamed<QLabel>(GroupBox3, "Label4", QStringLiteral("Version 1.0.0.0"));

    JvOpenDialog1 = new OpenDialog(this);
    JvOpenDialog1->setObjectName(QStringLiteral("JvOpenDialog1"));
    JvOpenDialog1->setFilter(std::string("Fichiers liste|") + kSourceFilePattern);
    DirDialog1 = new TDirDialog(this);
    DirDialog1->setObjectName(QStringLiteral("DirDialog1"));
    DirDialog1->setFileName(TDirDialog::kDummyName);
    DirDialog1->setFilter("Repertoire|*.");
}

void TForm1::placeControls()
{
    placeWindow(this, 339, 133, 621, 485);

    place(GroupBox1, 8, 8, 593, 105);
    placeSized(Label5, 9, 18);
    place(Edit1, 9, 34, 576, 24);
    placeSized(Label6, 11, 60);
    place(Edit3, 9, 75, 257, 24);
    place(Button5, 320, 62, 152, 22);
    place(Button1, 494, 62, 90, 22);

    place(GroupBox2, 8, 122, 593, 106);
    placeSized(Label1, 9, 18);
    place(CheckBox4, 320, 13, 198, 17);
    place(Edit2, 8, 33, 577, 24);
    placeSized(Label7, 10, 60);
    place(Edit4, 8, 76, 265, 24);
    place(Button6, 320, 62, 152, 22);
    place(Button3, 495, 62, 89, 22);

    place(Label2, 16, 232, 292, 20);
    place(Button2, 464, 234, 137, 28);
    // The status line may take the room up to "Lancer".
    m_statusLine = new StatusLine(Label2, Button2->x() - Label2->x() - scaled(8));
    connect(m_statusLine, &StatusLine::shown, this, &TForm1::statusShown);
    place(Button4, 464, 266, 137, 25);

    place(GroupBox3, 8, 297, 593, 146);
    place(CheckBox1, 8, 24, 257, 17);
    placeSized(Label3, 8, 49);
    place(JvEdit4, 8, 65, 105, 24);
    place(Button7, 8, 95, 105, 25);
    placeSized(Label8, 320, 17);
    place(JvEdit5, 320, 32, 180, 24);
    place(CheckBox2, 320, 79, 193, 17);
    place(CheckBox3, 320, 100, 240, 17);
    placeSized(Label4, 489, 128);
}

void TForm1::styleControls()
{
    setBackground(this, kWindowColour);
    useFormStyle(this);
    setBackground(GroupBox1, kMoneyGreen);
    setBackground(GroupBox2, kMoneyGreen);
    setBackground(GroupBox3, palette().color(QPalette::Base));

    for (QLineEdit *field : {Edit1, Edit2, static_cast<QLineEdit *>(Edit3), Edit4}) {
        field->setFrame(false);
        setFieldColours(field, kScrollBarColour, kNavy);
    }
    for (QLineEdit *field : {JvEdit4, JvEdit5}) {
        field->setAlignment(Qt::AlignCenter);
        setFieldColours(field, kScrollBarColour, kNavy);
    }

    Label2->setFont(legacyFont(17));
    Label2->hide();
    Label4->setFont(legacyFont(10));
    setTextColour(Label4, kGreen);
}

void TForm1::addHints()
{
    m_hints.add(Edit1, QStringLiteral("Chemin du fichier source"));
    m_hints.add(Edit3, QStringLiteral("Nom du fichier source"));
    m_hints.add(Button5, QStringLiteral("Enregistre le répertoire comme valeur par défaut"));
    m_hints.add(Button1, QStringLiteral("Sélection du répertoire et fichier source"));
    m_hints.add(Edit2, QStringLiteral("Chemin fichier destination"));
    m_hints.add(Edit4, QStringLiteral("Nom fichier destination"));
    m_hints.add(Button6, QStringLiteral("Enregistre le répertoire comme valeur par défaut"));
    m_hints.add(Button3, QStringLiteral("Sélection du répertoire destination"));
    m_hints.add(CheckBox1, QStringLiteral("Si coché le nom de fichier sera destination est le même que la source"));
    m_hints.add(JvEdit4, QStringLiteral("Extension fichier destination"));
    m_hints.add(Button7, QStringLiteral("Définition de la liste de mot clef"));
    m_hints.add(JvEdit5, QStringLiteral("Filtre de recherche des fichiers sources"));
}

void TForm1::setTabOrders()
{
    QWidget *const order[] = {Edit3,   Edit1,     Button1,   Button5,   Edit4,   Edit2,
                              Button3, Button6,   CheckBox4, CheckBox1, JvEdit4, JvEdit5,
                              CheckBox2, CheckBox3, Button7, Button2,   Button4};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Edit3->setFocus();
}

// Enter and the keypad's Enter click the focused button, as Space does.
void TForm1::letEnterClickButtons()
{
    for (QPushButton *button : {Button1, Button2, Button3, Button4, Button5, Button6, Button7})
        button->setAutoDefault(true);
}

void TForm1::connectHandlers()
{
    connect(Edit3, &ExitEdit::exited, this, guarded(this, [this] { Edit3Exit(); }));
    connect(JvEdit4, &ExitEdit::exited, this, guarded(this, [this] { JvEdit4Exit(); }));
    connect(JvEdit5, &ExitEdit::exited, this, guarded(this, [this] { JvEdit4Exit(); }));
    connect(Button1, &QPushButton::clicked, this, guarded(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded(this, [this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded(this, [this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded(this, [this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded(this, [this] { Button5Click(); }));
    connect(Button6, &QPushButton::clicked, this, guarded(this, [this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, guarded(this, [this] { Button7Click(); }));
    // toggled: runs when the state changes, by code or by the user, never when set to the same.
    connect(CheckBox1, &QCheckBox::toggled, this, guarded(this, [this] { CheckBox1Click(); }));
    connect(CheckBox3, &QCheckBox::toggled, this, guarded(this, [this] { CheckBox3Click(); }));
    connect(CheckBox4, &QCheckBox::toggled, this, guarded(this, [this] { CheckBox4Click(); }));
    // A job's summary stays until the user names other files.
    for (QLineEdit *field : {Edit1, Edit2, static_cast<QLineEdit *>(Edit3), Edit4})
        connect(field, &QLineEdit::textChanged, this, [this] { m_statusLine->setLasting(QString()); });
}

void TForm1::connectJobControls()
{
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, this, [this] {
        if (m_job)
            m_job->job().cancel();
    });
    m_progressTimer.setInterval(kProgressInterval);
    connect(&m_progressTimer, &QTimer::timeout, this, &TForm1::showProgress);
}

bool TForm1::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    // An activation queued behind the automatic run's close must not run the
    // job a second time in a window that is gone.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        runGuarded(this, [this] { FormActivate(); });
        // An automatic job ends the activation when it ends.
        if (!m_jobOfActivation)
            endActivation();
    }
    return result;
}

// Closed by the user (the close box, the window manager), the window stores
// the options as "FIN" does, and stays open when they cannot be written. A
// running job is cancelled first, so no pass is cut off in the middle.
void TForm1::closeEvent(QCloseEvent *event)
{
    stopJob();
    if (!m_closingByProgram && !runGuarded(this, [this] { storeOptions(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

// "FIN" and the automatic run, which have stored what they had to.
void TForm1::closeByProgram()
{
    m_closingByProgram = true;
    close();
    m_closingByProgram = false;
}

void TForm1::setKeywordEditor(QWidget *editor)
{
    m_keywordEditor = editor;
    // A window of its own, which the window manager keeps above this one.
    editor->setParent(this, editor->windowFlags() | Qt::Window);
}

bool TForm1::LoadKeywords()
{
    return kova::LoadKeywords(SharedInitFile(), m_keywords);
}

void TForm1::SaveKeywords()
{
    kova::SaveKeywords(SharedInitFile(), m_keywords);
}

std::string TForm1::DestinationName(const std::string &sourceName) const
{
    return jobs::derivedName(sourceName, {CheckBox1->isChecked(), textOf(JvEdit4)});
}

std::string TForm1::destinationNames(const std::string &sourceNames) const
{
    std::vector<std::string> names = quotedNames(sourceNames);
    if (names.empty())
        return DestinationName(sourceNames);
    for (std::string &name : names)
        name = DestinationName(name);
    return joinedQuotedNames(names);
}

void TForm1::ShowStatus(const std::string &message, int milliseconds)
{
    m_statusLine->show(toQString(message), milliseconds);
}

void TForm1::FormCreate()
{
    Label4->setText(QStringLiteral("Version ") + toQString(VersionText()));
    Label4->adjustSize();
    TInitFile &settings = SharedInitFile();
    settings.Defaults().setDelimitedText(windowOptionDefaults());
    // A file that cannot be used is said once; the window works on with the
    // settings in memory.
    runGuarded(this, [&settings] { settings.Open(""); });
    readSettings();
    applyStartParameters();
}

// A bad boolean ends the reads; the controls read before it still show
// their stored values, the later ones keep their designed values.
void TForm1::readSettings()
{
    WindowOptions options;
    try {
        options.load(SharedInitFile());
    } catch (...) {
        showOptions(options);
        throw;
    }
    showOptions(options);
}

// The folders pass through the dialogs' initial folders, which drop a
// trailing "/": the default "./" shows as ".". The extension is normalised as
// leaving its field does: a stored empty one would make "README" its own
// destination.
void TForm1::showOptions(const WindowOptions &options)
{
    if (options.sourceFolder) {
        JvOpenDialog1->setInitialDir(*options.sourceFolder);
        setText(Edit1, JvOpenDialog1->initialDir());
    }
    if (options.destinationFolder) {
        DirDialog1->setInitialDir(*options.destinationFolder);
        setText(Edit2, DirDialog1->initialDir());
    }
    if (options.keepName)
        CheckBox1->setChecked(*options.keepName);
    if (options.extension)
        setText(JvEdit4, jobs::normalisedExtension(*options.extension));
    if (options.filter)
        setText(JvEdit5, *options.filter);
    if (options.exitAfterJob)
        CheckBox2->setChecked(*options.exitAfterJob);
    if (options.destinationIsSourceFolder)
        CheckBox4->setChecked(*options.destinationIsSourceFolder);
}

void TForm1::applyStartParameters()
{
    const StartParameters start =
        startParameters(m_parameters, {jobs::NamePatterns(textOf(JvEdit5)), CheckBox1->isChecked(), textOf(JvEdit4)});
    if (start.source) {
        std::vector<std::string> sources{*start.source};
        sources.insert(sources.end(), start.moreSources.begin(), start.moreSources.end());
        setText(Edit3, sourceNamesField(sources));
        setText(Edit4, destinationNames(textOf(Edit3)));
        const std::string folder = folderPart(*start.source);
        if (!folder.empty()) {
            JvOpenDialog1->setInitialDir(folder);
            setText(Edit1, folder);
            setText(Edit2, folder);
        }
    }
    if (start.destination) {
        // An existing folder is where the result goes, with or without a
        // trailing "/".
        const bool namesFolder = platform::folderExists(*start.destination);
        if (!namesFolder)
            setText(Edit4, filePart(*start.destination));
        const std::string folder = namesFolder ? *start.destination : folderPart(*start.destination);
        if (!folder.empty()) {
            DirDialog1->setInitialDir(folder);
            setText(Edit2, folder);
            m_destinationFolderGiven = true;
        }
    }
    m_autoRun = start.autoRun;
}

// The job runs on; the automatic run ends in endActivation().
void TForm1::FormActivate()
{
    if (!m_autoRun)
        return;
    Edit3Exit();
    Button2Click();
    m_jobOfActivation = jobRunning();
}

// Once the messages had their time: the automatic run that is still set
// closes the window, and the activation is over.
void TForm1::endActivation()
{
    m_statusLine->whenIdle([this] {
        if (m_autoRun)
            closeByProgram();
        emit activationHandled();
    });
}

void TForm1::Edit3Exit()
{
    if (Edit3->text().isEmpty())
        return;
    setText(Edit4, destinationNames(textOf(Edit3)));
    if (CheckBox4->isChecked() && !destinationFolderFromCommandLine())
        Edit2->setText(Edit1->text());
    const std::string folder = folderPart(textOf(Edit1));
    JvOpenDialog1->setInitialDir(folder);
    WindowOptions found;
    found.findFolder = folder;
    found.store(SharedInitFile());
}

bool TForm1::destinationFolderFromCommandLine() const
{
    return m_autoRun && m_destinationFolderGiven;
}

void TForm1::Button2Click()
{
    if (m_job)
        return;
    // A pass that fails or is cancelled ends the launch as refused: the
    // automatic run stays off and the window open, so a failure never passes
    // for a finished job.
    const bool autoRun = std::exchange(m_autoRun, false);
    m_statusLine->setLasting(QString());
    std::unique_ptr<WindowJob> job = requestedJob();
    if (job->begin())
        startJob(std::move(job), autoRun);
}

// Several quoted source names make one job of them all, into the
// destination folder; the destination name field is then only shown.
std::unique_ptr<WindowJob> TForm1::requestedJob()
{
    const JobFields fields{textOf(Edit1), textOf(Edit3),          textOf(Edit2),
                           textOf(Edit4), CheckBox1->isChecked(), textOf(JvEdit4)};
    return std::make_unique<WindowJob>(fields, m_keywords, *this);
}

void TForm1::startJob(std::unique_ptr<WindowJob> job, bool autoRun)
{
    m_jobAutoRun = autoRun;
    m_job = std::make_unique<JobThread>(std::move(job));
    connect(m_job.get(), &JobThread::finished, this, &TForm1::jobEnded);
    setJobControlsEnabled(false);
    m_progressTimer.start();
}

void TForm1::jobEnded()
{
    const std::unique_ptr<JobThread> ended = takeJob();
    runGuarded(this, [&] { finishJob(*ended, m_jobAutoRun); });
    if (std::exchange(m_jobOfActivation, false))
        endActivation();
}

void TForm1::finishJob(JobThread &ended, bool autoRun)
{
    // Shown also when some files failed: those done are done.
    const auto summary = qScopeGuard([&] { showSummary(ended.job()); });
    if (ended.job().end() == JobEnd::Refused)
        return;
    // A "FIN" that fails leaves the automatic run off: the window stays open.
    if (CheckBox2->isChecked())
        Button4Click();
    m_autoRun = autoRun;
}

// Once its messages had their time, until the user starts something else;
// an automatic run that closes the window ends on "Fin du traitement".
void TForm1::showSummary(const WindowJob &ended)
{
    if (ended.summary() && !m_autoRun)
        m_statusLine->setLasting(toQString(summaryText(*ended.summary())));
}

// The running job's thread, taken from the window, which takes input again.
std::unique_ptr<JobThread> TForm1::takeJob()
{
    setJobControlsEnabled(true);
    m_progressTimer.stop();
    m_statusLine->setLasting(QString());
    return std::move(m_job);
}

// Cancels a running pass and waits for its thread: the destination stays as
// it was, and the job's end is not told.
void TForm1::stopJob()
{
    if (!m_job)
        return;
    m_jobOfActivation = false;
    takeJob().reset();
}

void TForm1::showProgress()
{
    if (m_job)
        m_statusLine->setLasting(toQString(progressText(m_job->job().percent())));
}

// While a job runs, nothing that could start or change one takes input; the
// busy cursor says why, and Escape cancels it.
void TForm1::setJobControlsEnabled(bool enabled)
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{GroupBox1, GroupBox2, Button2, CheckBox1, JvEdit4, JvEdit5, Button7})
        control->setEnabled(enabled);
    m_cancelShortcut->setEnabled(!enabled);
    if (enabled)
        unsetCursor();
    else
        setCursor(Qt::BusyCursor);
}

// A running job is cancelled: the user asked to end now, and a cancelled
// pass leaves the old destination as it was.
void TForm1::Button4Click()
{
    stopJob();
    ShowStatus("Fin du programme", 1000);
    storeOptions();
    m_statusLine->whenIdle([this] { closeByProgram(); });
}

void TForm1::storeOptions()
{
    WindowOptions options;
    options.keepName = CheckBox1->isChecked();
    options.extension = textOf(JvEdit4);
    options.filter = textOf(JvEdit5);
    options.exitAfterJob = CheckBox2->isChecked();
    options.destinationIsSourceFolder = CheckBox4->isChecked();
    TInitFile &settings = SharedInitFile();
    options.store(settings);
    settings.UpdateFile();
}

void TForm1::CheckBox1Click()
{
    JvEdit4->setVisible(!CheckBox1->isChecked());
}

void TForm1::CheckBox4Click()
{
    if (CheckBox4->isChecked())
        Edit2->setText(Edit1->text());
}

void TForm1::Button1Click()
{
    JvOpenDialog1->setFilter("Filtre|" + textOf(JvEdit5));
    if (JvOpenDialog1->execute())
        takeSourceFiles(JvOpenDialog1->fileNames());
    JvOpenDialog1->setInitialDir(folderPart(textOf(Edit1)));
}

void TForm1::takeSourceFiles(const std::vector<std::string> &paths)
{
    setText(Edit1, folderPart(paths.front()));
    setText(Edit3, sourceNamesField(paths));
    setText(Edit4, destinationNames(textOf(Edit3)));
    if (CheckBox4->isChecked())
        Edit2->setText(Edit1->text());
}

void TForm1::Button3Click()
{
    if (Edit3->text().isEmpty() || Edit4->text().isEmpty()) {
        ShowStatus("Sélectionez en premier le fichier source", 1000);
        return;
    }
    DirDialog1->setInitialDir(textOf(Edit1));
    if (DirDialog1->execute())
        setText(Edit2, DirDialog1->Directory());
}

void TForm1::Button5Click()
{
    saveDefaultFolder(Edit1, &WindowOptions::sourceFolder);
}

void TForm1::Button6Click()
{
    saveDefaultFolder(Edit2, &WindowOptions::destinationFolder);
}

void TForm1::saveDefaultFolder(const QLineEdit *folderField, FolderOption folder)
{
    if (folderField->text().isEmpty()) {
        ShowStatus("Sélectionez un répertoire ou indiquez en un", 1000);
        return;
    }
    WindowOptions options;
    options.*folder = textOf(folderField);
    TInitFile &settings = SharedInitFile();
    options.store(settings);
    settings.UpdateFile();
}

// An editor already shown is brought to the front as it is, not reloaded.
void TForm1::Button7Click()
{
    if (!m_keywordEditor)
        return;
    if (m_keywordEditor->isVisible()) {
        m_keywordEditor->raise();
        m_keywordEditor->activateWindow();
    } else {
        m_keywordEditor->show();
    }
}

void TForm1::JvEdit4Exit()
{
    setText(JvEdit4, jobs::normalisedExtension(textOf(JvEdit4)));
}

void TForm1::CheckBox3Click()
{
    m_hints.setOn(CheckBox3->isChecked());
    if (CheckBox3->isChecked())
        ShowStatus("Glissez le curseur sur un composant pour l'aide", 1000);
}

} // namespace kova::ui
