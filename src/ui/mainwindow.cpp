#include "ui/mainwindow.h"

#include "jobs/destinationnames.h"
#include "jobs/plan.h"
#include "platform/filesystem.h"
#include "platform/versioninfo.h"
#include "settings/windowoptions.h"
#include "text/bytetext.h"
#include "text/paths.h"
#include "ui/accessiblenames.h"
#include "ui/application.h"
#include "ui/filedrops.h"
#include "ui/folderdialog.h"
#include "ui/formlayout.h"
#include "ui/guardedhandlers.h"
#include "ui/jobcontroller.h"
#include "ui/keywordlistmodel.h"
#include "ui/openpreviewsource.h"
#include "ui/previewwindow.h"
#include "text/quotednames.h"
#include "ui/startparameters.h"
#include "ui/statusline.h"
#include "ui/textconv.h"
#include "ui/windowplacement.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <iterator>
#include <utility>

namespace kova::ui {
namespace {

// At 120 dpi: the path and option fields' height, and the status line's
// widest room, from its left end to "Lancer".
constexpr int kFieldHeight = 24;
constexpr int kStatusRoom = 440;

// The controls of a path group.
struct PathGroupControls
{
    QLabel *folderLabel;
    // Right of the folder's caption, if any.
    QWidget *folderOption;
    QLineEdit *folderEdit;
    QLabel *nameLabel;
    QLineEdit *nameEdit;
    QPushButton *saveFolderButton;
    QPushButton *browseButton;
};

void setGroupMargins(QGridLayout *grid)
{
    grid->setContentsMargins(scaled(8), 0, scaled(8), scaled(6));
    grid->setHorizontalSpacing(scaled(8));
    grid->setVerticalSpacing(0);
}

// The folder across the box under its caption; the name under its caption,
// taking the width the buttons right of it leave.
void layOutPathGroup(QGroupBox *group, const PathGroupControls &controls)
{
    auto *grid = new QGridLayout(group);
    setGroupMargins(grid);
    grid->addWidget(controls.folderLabel, 0, 0);
    if (controls.folderOption)
        grid->addWidget(controls.folderOption, 0, 2, 1, 2);
    grid->addWidget(controls.folderEdit, 1, 0, 1, 4);
    grid->addWidget(controls.nameLabel, 2, 0);
    grid->addWidget(controls.nameEdit, 3, 0);
    grid->addWidget(controls.saveFolderButton, 2, 2, 2, 1, Qt::AlignVCenter);
    grid->addWidget(controls.browseButton, 2, 3, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, scaled(40));
}

std::string textOf(const QLineEdit *field)
{
    return toBytes(field->text());
}

void setText(QLineEdit *field, const std::string &text)
{
    field->setText(toQString(text));
}

// A name field shows its first name: names longer than the field run out on
// the right, not on the left.
void setNames(QLineEdit *field, const std::string &names)
{
    setText(field, names);
    field->setCursorPosition(0);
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

MainWindow::MainWindow(SettingsFile &settings, KeywordListModel &keywords, std::vector<std::string> parameters,
                       QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_keywords(keywords)
    , m_parameters(std::move(parameters))
{
    setObjectName(QStringLiteral("mainWindow"));
    createControls();
    describeControls();
    styleControls();
    placeControls();
    addHints();
    setTabOrders();
    letEnterClickButtons();
    connectHandlers();
    acceptFileDrops();
    connectJobControls();
    startUp();
}

// A running pass is cancelled and its thread waited for before the controls
// go, and so is a preview's count.
MainWindow::~MainWindow()
{
    m_jobs.reset();
    m_preview.reset();
}

void MainWindow::createControls()
{
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(legacyFont(13));

    m_sourceGroup = createNamed<QGroupBox>(this, "sourceGroup", QStringLiteral(" Fichier source "));
    m_sourceFolderLabel = createNamed<QLabel>(m_sourceGroup, "sourceFolderLabel", QStringLiteral("&Chemin"));
    m_sourceFolderEdit = createNamed<ExitEdit>(m_sourceGroup, "sourceFolderEdit");
    m_sourceNameLabel = createNamed<QLabel>(m_sourceGroup, "sourceNameLabel", QStringLiteral("&Nom fichier"));
    m_sourceNameEdit = createNamed<ExitEdit>(m_sourceGroup, "sourceNameEdit");
    m_saveSourceFolderButton = createNamed<QPushButton>(m_sourceGroup, "saveSourceFolderButton", QStringLiteral("&Enregistrer par defaut"));
    m_browseSourceButton = createNamed<QPushButton>(m_sourceGroup, "browseSourceButton", QStringLiteral("E&xplorer"));

    m_destinationGroup = createNamed<QGroupBox>(this, "destinationGroup", QStringLiteral(" Fichier destination "));
    m_destinationFolderLabel = createNamed<QLabel>(m_destinationGroup, "destinationFolderLabel", QStringLiteral("C&hemin"));
    m_destinationInSourceFolderCheck = createNamed<QCheckBox>(m_destinationGroup, "destinationInSourceFolderCheck", QStringLiteral("Repertoire &du fichier source"));
    m_destinationFolderEdit = createNamed<QLineEdit>(m_destinationGroup, "destinationFolderEdit");
    m_destinationNameLabel = createNamed<QLabel>(m_destinationGroup, "destinationNameLabel", QStringLiteral("N&om fichier"));
    m_destinationNameEdit = createNamed<QLineEdit>(m_destinationGroup, "destinationNameEdit");
    m_saveDestinationFolderButton = createNamed<QPushButton>(m_destinationGroup, "saveDestinationFolderButton", QStringLiteral("Enregistrer &par defaut"));
    m_browseDestinationButton = createNamed<QPushButton>(m_destinationGroup, "browseDestinationButton", QStringLiteral("Explo&rer"));

    m_statusLabel = createNamed<QLabel>(this, "statusLabel", QStringLiteral("Sélectionez en premier le fichier source"));
    m_launchButton = createNamed<QPushButton>(this, "launchButton", QStringLiteral("&Lancer"));
    m_previewButton = createNamed<QPushButton>(this, "previewButton", QStringLiteral("Aperç&u"));
    m_quitButton = createNamed<QPushButton>(this, "quitButton", QStringLiteral("F&IN"));

    m_optionsGroup = createNamed<QGroupBox>(this, "optionsGroup", QStringLiteral("Options"));
    m_keepNameCheck = createNamed<QCheckBox>(m_optionsGroup, "keepNameCheck", QStringLiteral("Ne pa&s modifier le nom destination"));
    m_extensionLabel = createNamed<QLabel>(m_optionsGroup, "extensionLabel", QStringLiteral("Ex&tension destination"));
    m_extensionEdit = createNamed<ExitEdit>(m_optionsGroup, "extensionEdit", QString::fromLatin1(kDefaultExtension));
    m_keywordsButton = createNamed<QPushButton>(m_optionsGroup, "keywordsButton", QStringLiteral("&Mots clefs"));
    m_filterLabel = createNamed<QLabel>(m_optionsGroup, "filterLabel", QStringLiteral("&Filtre de recherche"));
    m_filterEdit = createNamed<ExitEdit>(m_optionsGroup, "filterEdit", QString::fromLatin1(kSourceFilePattern));
    m_quitAfterJobCheck = createNamed<QCheckBox>(m_optionsGroup, "quitAfterJobCheck", QStringLiteral("&Quitter après le traitement"));
    m_hintsCheck = createNamed<QCheckBox>(m_optionsGroup, "hintsCheck", QStringLiteral("&Afficher les info bulle"));
    m_versionLabel = createNamed<QLabel>(m_optionsGroup, "versionLabel", QStringLiteral("Version 1.0.0.0"));

    m_sourceDialog = new OpenDialog(this);
    m_sourceDialog->setObjectName(QStringLiteral("sourceDialog"));
    m_sourceDialog->setFilter(std::string("Fichiers liste|") + kSourceFilePattern);
    m_destinationDialog = new FolderDialog(this);
    m_destinationDialog->setObjectName(QStringLiteral("destinationDialog"));
    m_destinationDialog->setFileName(FolderDialog::kDummyName);
    m_destinationDialog->setFilter("Repertoire|*.");
}

// The controls keep their designed order and sizes; the fields take the width
// the window gives them, and the room below "Lancer" goes to the status line.
void MainWindow::placeControls()
{
    for (QLineEdit *field : {static_cast<QLineEdit *>(m_sourceFolderEdit), m_destinationFolderEdit, static_cast<QLineEdit *>(m_sourceNameEdit),
                             m_destinationNameEdit, static_cast<QLineEdit *>(m_extensionEdit), static_cast<QLineEdit *>(m_filterEdit)})
        field->setFixedHeight(scaled(kFieldHeight));
    for (QPushButton *button : {m_saveSourceFolderButton, m_browseSourceButton, m_saveDestinationFolderButton, m_browseDestinationButton})
        button->setFixedHeight(scaled(22));
    m_launchButton->setFixedSize(scaled(137), scaled(28));
    m_previewButton->setFixedSize(scaled(137), scaled(25));
    m_quitButton->setFixedSize(scaled(137), scaled(25));
    m_keywordsButton->setFixedSize(scaled(105), scaled(25));
    m_extensionEdit->setFixedWidth(scaled(105));

    layOutPathGroup(m_sourceGroup, {m_sourceFolderLabel, nullptr, m_sourceFolderEdit, m_sourceNameLabel, m_sourceNameEdit,
                                    m_saveSourceFolderButton, m_browseSourceButton});
    layOutPathGroup(m_destinationGroup, {m_destinationFolderLabel, m_destinationInSourceFolderCheck, m_destinationFolderEdit,
                                         m_destinationNameLabel, m_destinationNameEdit, m_saveDestinationFolderButton,
                                         m_browseDestinationButton});
    layOutOptionsGroup();

    // The status line's room, which only shows it: clicks there are the window's.
    auto *statusArea = createNamed<QWidget>(this, "statusArea");
    statusArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusLabel->setParent(statusArea);
    place(m_statusLabel, 8, 0, 292, 20);
    // The status line may take the room up to "Lancer".
    const int statusRoom = scaled(kStatusRoom);
    statusArea->setMinimumWidth(m_statusLabel->x() + statusRoom);
    m_statusLine = new StatusLine(m_statusLabel, statusRoom);
    connect(m_statusLine, &StatusLine::shown, this, &MainWindow::statusShown);

    auto *commands = new QVBoxLayout;
    commands->setSpacing(scaled(4));
    commands->addWidget(m_launchButton);
    commands->addWidget(m_previewButton);
    commands->addWidget(m_quitButton);
    commands->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(statusArea, 1);
    middle->addLayout(commands);

    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(scaled(8), scaled(8), scaled(8), scaled(8));
    window->setSpacing(scaled(6));
    window->addWidget(m_sourceGroup);
    window->addWidget(m_destinationGroup);
    window->addLayout(middle, 1);
    window->addWidget(m_optionsGroup);
    placeWindow(this, 339, 133, 621, 514);
}

// Left column: the keep-name box, the extension and "Mots clefs"; right
// column: the search filter and the two boxes, the version at the bottom right.
void MainWindow::layOutOptionsGroup()
{
    auto *grid = new QGridLayout(m_optionsGroup);
    setGroupMargins(grid);
    grid->addWidget(m_keepNameCheck, 0, 0);
    grid->addWidget(m_extensionLabel, 1, 0);
    grid->addWidget(m_extensionEdit, 2, 0, Qt::AlignLeft);
    grid->addWidget(m_keywordsButton, 3, 0, Qt::AlignLeft);
    grid->addWidget(m_filterLabel, 0, 2);
    grid->addWidget(m_filterEdit, 1, 2);
    grid->addWidget(m_quitAfterJobCheck, 2, 2);
    grid->addWidget(m_hintsCheck, 3, 2);
    grid->addWidget(m_versionLabel, 4, 2, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, scaled(8));
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

// Each caption's mnemonic reaches its control; screen readers name them all.
void MainWindow::describeControls()
{
    m_sourceFolderLabel->setBuddy(m_sourceFolderEdit);
    m_sourceNameLabel->setBuddy(m_sourceNameEdit);
    m_destinationFolderLabel->setBuddy(m_destinationFolderEdit);
    m_destinationNameLabel->setBuddy(m_destinationNameEdit);
    m_extensionLabel->setBuddy(m_extensionEdit);
    m_filterLabel->setBuddy(m_filterEdit);
    nameControlsForAccessibility(this);
}

void MainWindow::styleControls()
{
    useFormColours(this);
    setBackground(this, kWindowColour);
    useFormStyle(this);
    setBackground(m_sourceGroup, kMoneyGreen);
    setBackground(m_destinationGroup, kMoneyGreen);
    setBackground(m_optionsGroup, palette().color(QPalette::Base));

    for (QLineEdit *field : {static_cast<QLineEdit *>(m_sourceFolderEdit), m_destinationFolderEdit, static_cast<QLineEdit *>(m_sourceNameEdit), m_destinationNameEdit}) {
        field->setFrame(false);
        setFieldColours(field, kScrollBarColour, kNavy);
    }
    for (QLineEdit *field : {m_extensionEdit, m_filterEdit}) {
        field->setAlignment(Qt::AlignCenter);
        setFieldColours(field, kScrollBarColour, kNavy);
    }

    m_statusLabel->setFont(legacyFont(17));
    m_statusLabel->hide();
    m_versionLabel->setFont(legacyFont(10));
    setTextColour(m_versionLabel, kGreen);
}

void MainWindow::addHints()
{
    m_hints.add(m_sourceFolderEdit, QStringLiteral("Chemin du fichier source"));
    m_hints.add(m_sourceNameEdit, QStringLiteral("Nom du fichier source"));
    m_hints.add(m_saveSourceFolderButton, QStringLiteral("Enregistre le répertoire comme valeur par défaut"));
    m_hints.add(m_browseSourceButton, QStringLiteral("Sélection du répertoire et fichier source"));
    m_hints.add(m_destinationFolderEdit, QStringLiteral("Chemin fichier destination"));
    m_hints.add(m_destinationNameEdit, QStringLiteral("Nom fichier destination"));
    m_hints.add(m_saveDestinationFolderButton, QStringLiteral("Enregistre le répertoire comme valeur par défaut"));
    m_hints.add(m_browseDestinationButton, QStringLiteral("Sélection du répertoire destination"));
    m_hints.add(m_keepNameCheck, QStringLiteral("Si coché le nom de fichier sera destination est le même que la source"));
    m_hints.add(m_extensionEdit, QStringLiteral("Extension fichier destination"));
    m_hints.add(m_keywordsButton, QStringLiteral("Définition de la liste de mot clef"));
    m_hints.add(m_previewButton, QStringLiteral("Montre ce que le traitement écrira, sans rien écrire"));
    m_hints.add(m_filterEdit, QStringLiteral("Filtre de recherche des fichiers sources"));
}

void MainWindow::setTabOrders()
{
    QWidget *const order[] = {m_sourceNameEdit,   m_sourceFolderEdit,     m_browseSourceButton,   m_saveSourceFolderButton,   m_destinationNameEdit,   m_destinationFolderEdit,
                              m_browseDestinationButton, m_saveDestinationFolderButton,   m_destinationInSourceFolderCheck, m_keepNameCheck, m_extensionEdit, m_filterEdit,
                              m_quitAfterJobCheck, m_hintsCheck, m_keywordsButton, m_launchButton,   m_previewButton, m_quitButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_sourceNameEdit->setFocus();
}

// Enter and the keypad's Enter click the focused button, as Space does.
void MainWindow::letEnterClickButtons()
{
    for (QPushButton *button : {m_browseSourceButton, m_launchButton, m_previewButton, m_browseDestinationButton, m_quitButton, m_saveSourceFolderButton, m_saveDestinationFolderButton, m_keywordsButton})
        button->setAutoDefault(true);
}

void MainWindow::connectHandlers()
{
    connect(m_sourceNameEdit, &ExitEdit::exited, this, guarded(this, [this] { onSourceNameEdited(); }));
    connect(m_sourceFolderEdit, &ExitEdit::exited, this, guarded(this, [this] { onSourceFolderEdited(); }));
    connect(m_extensionEdit, &ExitEdit::exited, this, guarded(this, [this] { onExtensionEdited(); }));
    connect(m_filterEdit, &ExitEdit::exited, this, guarded(this, [this] { onExtensionEdited(); }));
    connect(m_browseSourceButton, &QPushButton::clicked, this, guarded(this, [this] { onBrowseSourceClicked(); }));
    connect(m_launchButton, &QPushButton::clicked, this, guarded(this, [this] { onLaunchClicked(); }));
    connect(m_previewButton, &QPushButton::clicked, this, guarded(this, [this] { onPreviewClicked(); }));
    for (ExitEdit *sourceField : {m_sourceNameEdit, m_sourceFolderEdit})
        connect(sourceField, &QLineEdit::textChanged, this, [this] { closePreview(); });
    connect(m_browseDestinationButton, &QPushButton::clicked, this, guarded(this, [this] { onBrowseDestinationClicked(); }));
    connect(m_quitButton, &QPushButton::clicked, this, guarded(this, [this] { onQuitClicked(); }));
    connect(m_saveSourceFolderButton, &QPushButton::clicked, this, guarded(this, [this] { onSaveSourceFolderClicked(); }));
    connect(m_saveDestinationFolderButton, &QPushButton::clicked, this, guarded(this, [this] { onSaveDestinationFolderClicked(); }));
    connect(m_keywordsButton, &QPushButton::clicked, this, guarded(this, [this] { onKeywordsClicked(); }));
    // toggled: runs when the state changes, by code or by the user, never when set to the same.
    connect(m_keepNameCheck, &QCheckBox::toggled, this, guarded(this, [this] { onKeepNameClicked(); }));
    connect(m_extensionEdit, &QLineEdit::textChanged, this, guarded(this, [this] { deriveDestinationNames(); }));
    connect(m_hintsCheck, &QCheckBox::toggled, this, guarded(this, [this] { onHintsClicked(); }));
    connect(m_destinationInSourceFolderCheck, &QCheckBox::toggled, this, guarded(this, [this] { onDestinationInSourceFolderClicked(); }));
    // A job's summary stays until the user names other files.
    for (QLineEdit *field : {static_cast<QLineEdit *>(m_sourceFolderEdit), m_destinationFolderEdit, static_cast<QLineEdit *>(m_sourceNameEdit), m_destinationNameEdit})
        connect(field, &QLineEdit::textChanged, this, [this] { m_statusLine->setLasting(QString()); });
}

void MainWindow::connectJobControls()
{
    m_jobs = std::make_unique<JobController>(*this, *m_statusLine);
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, m_jobs.get(), &JobController::cancel);
    connect(m_jobs.get(), &JobController::runningChanged, this, [this](bool running) { setJobControlsEnabled(!running); });
    connect(m_jobs.get(), &JobController::closeRequested, this, &MainWindow::closeByProgram);
    connect(m_jobs.get(), &JobController::activationHandled, this, &MainWindow::activationHandled);
    m_jobs->setJobDoneStep([this] {
        if (m_quitAfterJobCheck->isChecked())
            quit();
    });
}

// Files of one folder dropped on the source group are taken as "Explorer"
// takes chosen files; a folder dropped on the destination group is its folder.
void MainWindow::acceptFileDrops()
{
    new FileDrops(this, {m_sourceGroup, [this](const std::vector<std::string> &paths) { takeSourceFiles(paths); }},
                  {m_destinationGroup, [this](const std::vector<std::string> &paths) {
                       m_destinationFolderEdit->setText(toQString(paths.front()));
                   }});
}

bool MainWindow::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    // An activation queued behind the automatic run's close must not run the
    // job a second time in a window that is gone.
    if (event->type() == QEvent::WindowActivate && isVisible())
        m_jobs->activate([this] { launchAutomaticJob(); });
    return result;
}

// Closed by the user (the close box, the window manager), the window stores
// the options as "FIN" does, and stays open when they cannot be written. A
// running job is cancelled first, so no pass is cut off in the middle.
void MainWindow::closeEvent(QCloseEvent *event)
{
    m_jobs->stop();
    closePreview();
    if (!m_closingByProgram && !runGuarded(this, [this] { storeOptions(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

// "FIN" and the automatic run, which have stored what they had to.
void MainWindow::closeByProgram()
{
    m_closingByProgram = true;
    close();
    m_closingByProgram = false;
}

void MainWindow::setKeywordEditor(QWidget *editor)
{
    m_keywordEditor = editor;
    // A window of its own, which the window manager keeps above this one.
    editor->setParent(this, editor->windowFlags() | Qt::Window);
}

bool MainWindow::jobRunning() const
{
    return m_jobs->running();
}

void MainWindow::showStatus(const std::string &message, int milliseconds)
{
    m_statusLine->show(toQString(message), milliseconds);
}

// Each step that fails is said once, and the window works on: with the
// settings in memory when the file cannot be used, with the designed values
// of the options a bad one kept from being read.
void MainWindow::startUp()
{
    m_versionLabel->setText(QStringLiteral("Version ") + toQString(versionText()));
    m_versionLabel->adjustSize();
    m_settings.defaults().setDelimitedText(windowOptionDefaults());
    runGuarded(this, [this] { m_settings.open(""); });
    runGuarded(this, [this] {
        readSettings();
        applyStartParameters();
    });
    runGuarded(this, [this] { m_keywords.load(); });
}

// A bad boolean ends the reads; the controls read before it still show
// their stored values, the later ones keep their designed values.
void MainWindow::readSettings()
{
    WindowOptions options;
    try {
        options.load(m_settings);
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
void MainWindow::showOptions(const WindowOptions &options)
{
    if (options.sourceFolder) {
        m_sourceDialog->setInitialDir(*options.sourceFolder);
        setText(m_sourceFolderEdit, m_sourceDialog->initialDir());
    }
    if (options.destinationFolder) {
        m_destinationDialog->setInitialDir(*options.destinationFolder);
        setText(m_destinationFolderEdit, m_destinationDialog->initialDir());
    }
    if (options.keepName)
        m_keepNameCheck->setChecked(*options.keepName);
    if (options.extension)
        setText(m_extensionEdit, jobs::normalisedExtension(*options.extension));
    if (options.filter)
        setText(m_filterEdit, *options.filter);
    if (options.exitAfterJob)
        m_quitAfterJobCheck->setChecked(*options.exitAfterJob);
    if (options.destinationIsSourceFolder)
        m_destinationInSourceFolderCheck->setChecked(*options.destinationIsSourceFolder);
}

void MainWindow::applyStartParameters()
{
    const StartParameters start =
        startParameters(m_parameters, {jobs::NamePatterns(textOf(m_filterEdit)), m_keepNameCheck->isChecked(), textOf(m_extensionEdit)});
    if (start.source) {
        std::vector<std::string> sources{*start.source};
        sources.insert(sources.end(), start.moreSources.begin(), start.moreSources.end());
        setNames(m_sourceNameEdit, sourceNamesField(sources));
        deriveDestinationNames();
        const std::string folder = folderPart(*start.source);
        if (!folder.empty()) {
            m_sourceDialog->setInitialDir(folder);
            setText(m_sourceFolderEdit, folder);
            setText(m_destinationFolderEdit, folder);
        }
    }
    if (start.destination) {
        // An existing folder is where the result goes, with or without a
        // trailing "/".
        const bool namesFolder = platform::folderExists(*start.destination);
        if (!namesFolder)
            setText(m_destinationNameEdit, filePart(*start.destination));
        const std::string folder = namesFolder ? *start.destination : folderPart(*start.destination);
        if (!folder.empty()) {
            m_destinationDialog->setInitialDir(folder);
            setText(m_destinationFolderEdit, folder);
            m_destinationFolderGiven = true;
        }
    }
    m_jobs->setAutoRun(start.autoRun);
}

// The fields as leaving the source name would leave them, then "Lancer".
void MainWindow::launchAutomaticJob()
{
    onSourceNameEdited();
    onLaunchClicked();
}

void MainWindow::onSourceNameEdited()
{
    if (m_sourceNameEdit->text().isEmpty())
        return;
    deriveDestinationNames();
    if (m_destinationInSourceFolderCheck->isChecked() && !destinationFolderFromCommandLine())
        m_destinationFolderEdit->setText(m_sourceFolderEdit->text());
    WindowOptions found;
    found.findFolder = folderPart(textOf(m_sourceFolderEdit));
    found.store(m_settings);
}

void MainWindow::onSourceFolderEdited()
{
    if (m_destinationInSourceFolderCheck->isChecked() && !destinationFolderFromCommandLine())
        m_destinationFolderEdit->setText(m_sourceFolderEdit->text());
}

// A mnemonic or Enter launches with the focus still in a field the user has
// just typed in: what leaving the field would have done (the names derived
// from it) is done first, so the job writes what the fields will show.
void MainWindow::finishEditingFocusedField()
{
    auto *field = qobject_cast<ExitEdit *>(focusWidget());
    if (field == nullptr || !field->isModified())
        return;
    field->setModified(false);
    emit field->exited();
}

bool MainWindow::destinationFolderFromCommandLine() const
{
    return m_jobs->autoRun() && m_destinationFolderGiven;
}

void MainWindow::onLaunchClicked()
{
    if (m_jobs->running())
        return;
    finishEditingFocusedField();
    m_jobs->launch(std::make_unique<WindowJob>(jobFields(), m_keywords.keywords(), *this));
}

// The source Lancer would filter, as it would be written now; a preview
// opened before is replaced, its count stopped.
void MainWindow::onPreviewClicked()
{
    finishEditingFocusedField();
    m_statusLine->setLasting(QString());
    m_preview.reset();
    std::unique_ptr<platform::SourceFile> source = openPreviewSource(jobFields(), *this);
    if (!source)
        return;
    // A window of its own, so that the main window (its fields, "Mots
    // clefs") can come above it.
    m_preview = std::make_unique<PreviewWindow>(std::move(source), m_keywords);
    keepWholeOnScreen(m_preview.get());
    m_preview->show();
}

void MainWindow::closePreview()
{
    if (m_preview)
        m_preview->close();
}

JobFields MainWindow::jobFields() const
{
    return {textOf(m_sourceFolderEdit),      textOf(m_sourceNameEdit),     textOf(m_destinationFolderEdit),
            textOf(m_destinationNameEdit), m_keepNameCheck->isChecked(), textOf(m_extensionEdit)};
}

// While a job runs, nothing that could start or change one takes input; the
// busy cursor says why, and Escape cancels it.
void MainWindow::setJobControlsEnabled(bool enabled)
{
    // Disabling moves the focus on to "FIN", where a second Enter would quit.
    if (!enabled)
        m_focusAtLaunch = focusWidget();
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_sourceGroup, m_destinationGroup, m_launchButton, m_keepNameCheck, m_extensionEdit, m_filterEdit, m_keywordsButton})
        control->setEnabled(enabled);
    m_cancelShortcut->setEnabled(!enabled);
    if (enabled)
        unsetCursor();
    else
        setCursor(Qt::BusyCursor);
    if (enabled && m_focusAtLaunch)
        m_focusAtLaunch->setFocus();
}

// The user asked to end now: the messages still up or waiting (a job's
// end) have lost their point, and only the farewell has its second.
void MainWindow::onQuitClicked()
{
    m_statusLine->dropMessages();
    quit();
}

// A running job is cancelled, since a cancelled pass leaves the old
// destination as it was.
void MainWindow::quit()
{
    m_jobs->stop();
    showStatus("Fin du programme", 1000);
    storeOptions();
    m_statusLine->whenIdle([this] { closeByProgram(); });
}

void MainWindow::storeOptions()
{
    WindowOptions options;
    options.keepName = m_keepNameCheck->isChecked();
    options.extension = textOf(m_extensionEdit);
    options.filter = textOf(m_filterEdit);
    options.exitAfterJob = m_quitAfterJobCheck->isChecked();
    options.destinationIsSourceFolder = m_destinationInSourceFolderCheck->isChecked();
    options.store(m_settings);
    m_settings.writeChanges();
}

void MainWindow::onKeepNameClicked()
{
    m_extensionEdit->setVisible(!m_keepNameCheck->isChecked());
    deriveDestinationNames();
}

// The destination name field follows the source names and the naming
// options at once, so that a job never uses a name made under other options.
void MainWindow::deriveDestinationNames()
{
    if (!m_sourceNameEdit->text().isEmpty())
        setNames(m_destinationNameEdit,
                 jobs::destinationNames(textOf(m_sourceNameEdit),
                                        {m_keepNameCheck->isChecked(), jobs::normalisedExtension(textOf(m_extensionEdit))}));
}

void MainWindow::onDestinationInSourceFolderClicked()
{
    if (m_destinationInSourceFolderCheck->isChecked())
        m_destinationFolderEdit->setText(m_sourceFolderEdit->text());
}

// The dialog opens on the folder the field shows, with the name field's one
// name chosen, whatever was chosen before.
void MainWindow::onBrowseSourceClicked()
{
    m_sourceDialog->setFilter("Filtre|" + textOf(m_filterEdit));
    m_sourceDialog->setInitialDir(textOf(m_sourceFolderEdit));
    const std::string names = textOf(m_sourceNameEdit);
    m_sourceDialog->setFileName(quotedNames(names).empty() ? names : std::string());
    if (m_sourceDialog->execute())
        takeSourceFiles(m_sourceDialog->fileNames());
    m_sourceNameEdit->setFocus();
}

void MainWindow::takeSourceFiles(const std::vector<std::string> &paths)
{
    setText(m_sourceFolderEdit, folderPart(paths.front()));
    setNames(m_sourceNameEdit, sourceNamesField(paths));
    deriveDestinationNames();
    if (m_destinationInSourceFolderCheck->isChecked())
        m_destinationFolderEdit->setText(m_sourceFolderEdit->text());
}

void MainWindow::onBrowseDestinationClicked()
{
    if (m_sourceNameEdit->text().isEmpty() || m_destinationNameEdit->text().isEmpty()) {
        showStatus("Sélectionez en premier le fichier source", 1000);
        return;
    }
    m_destinationDialog->setInitialDir(textOf(m_sourceFolderEdit));
    if (m_destinationDialog->execute())
        setText(m_destinationFolderEdit, m_destinationDialog->directory());
}

void MainWindow::onSaveSourceFolderClicked()
{
    saveDefaultFolder(m_sourceFolderEdit, &WindowOptions::sourceFolder);
}

void MainWindow::onSaveDestinationFolderClicked()
{
    saveDefaultFolder(m_destinationFolderEdit, &WindowOptions::destinationFolder);
}

// A blank field would keep the stored folder: it is refused as an empty one.
void MainWindow::saveDefaultFolder(const QLineEdit *folderField, FolderOption folder)
{
    if (trimControls(textOf(folderField)).empty()) {
        showStatus("Sélectionez un répertoire ou indiquez en un", 1000);
        return;
    }
    WindowOptions options;
    options.*folder = textOf(folderField);
    options.store(m_settings);
    m_settings.writeChanges();
    showStatus("Répertoire enregistré par défaut", 1000);
}

// An editor already shown is brought to the front as it is, not reloaded.
void MainWindow::onKeywordsClicked()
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

void MainWindow::onExtensionEdited()
{
    setText(m_extensionEdit, jobs::normalisedExtension(textOf(m_extensionEdit)));
}

void MainWindow::onHintsClicked()
{
    m_hints.setOn(m_hintsCheck->isChecked());
    if (m_hintsCheck->isChecked())
        showStatus("Glissez le curseur sur un composant pour l'aide", 1000);
}

} // namespace kova::ui
