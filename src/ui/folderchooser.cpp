#include "ui/folderchooser.h"

#include "ui/formlayout.h"
#include "ui/windowplacement.h"

#include <QAbstractFileIconProvider>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMetaObject>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kova::ui {

FolderChooser::FolderChooser(QWidget *parent, const QString &title, const QString &startFolder)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("folderChooser"));
    setWindowTitle(title);
    createControls();
    placeControls();
    keepWholeOnScreen(this);
    connectHandlers();
    showFolder(startFolder);
    // The first folder is announced once the dialog's loop runs, that is once
    // it is shown; tied to the dialog, the call goes with it.
    QMetaObject::invokeMethod(this, &FolderChooser::folderShown, Qt::QueuedConnection);
}

void FolderChooser::createControls()
{
    m_model = new QFileSystemModel(this);
    // Folders only, hidden ones aside, as the file dialogs show them.
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());

    m_folderLabel = new QLabel(QStringLiteral("Répertoire :"), this);
    m_folderLabel->setObjectName(QStringLiteral("folderLabel"));
    m_folderCombo = new QComboBox(this);
    m_folderCombo->setObjectName(QStringLiteral("folderCombo"));
    m_folderCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_folderLabel->setBuddy(m_folderCombo);
    m_parentButton = new QToolButton(this);
    m_parentButton->setObjectName(QStringLiteral("parentButton"));
    m_parentButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_parentButton->setToolTip(QStringLiteral("Dossier parent"));
    m_parentButton->setAccessibleName(QStringLiteral("Dossier parent"));
    m_folderList = new QListView(this);
    m_folderList->setObjectName(QStringLiteral("folderList"));
    m_folderList->setModel(m_model);
    m_folderList->setAccessibleName(QStringLiteral("Répertoires"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
}

// The folder row across the top, the list taking the room the window gives.
void FolderChooser::placeControls()
{
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderLabel);
    folderRow->addWidget(m_folderCombo, 1);
    folderRow->addWidget(m_parentButton);
    auto *window = new QVBoxLayout(this);
    window->addLayout(folderRow);
    window->addWidget(m_folderList, 1);
    window->addWidget(m_buttons);
    resize(scaled(640), scaled(400));
}

void FolderChooser::connectHandlers()
{
    connect(m_buttons, &QDialogButtonBox::accepted, this, &FolderChooser::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &FolderChooser::reject);
    connect(m_parentButton, &QToolButton::clicked, this, &FolderChooser::showParentFolder);
    connect(m_folderList, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { showFolder(m_model->filePath(index)); });
    connect(m_folderCombo, &QComboBox::activated, this,
            [this](int index) { showFolder(m_folderCombo->itemText(index)); });
}

void FolderChooser::showFolder(const QString &folder)
{
    m_folder = QDir::cleanPath(QDir(folder).absolutePath());
    m_folderList->setRootIndex(m_model->index(m_folder));
    m_folderList->clearSelection();
    listFolderAndAncestors();
    m_parentButton->setEnabled(!QDir(m_folder).isRoot());
    emit folderShown();
}

void FolderChooser::showParentFolder()
{
    QDir folder(m_folder);
    if (folder.cdUp())
        showFolder(folder.absolutePath());
}

// The folder shown first, then each folder above it up to the root.
void FolderChooser::listFolderAndAncestors()
{
    m_folderCombo->clear();
    QDir folder(m_folder);
    do
        m_folderCombo->addItem(m_model->iconProvider()->icon(QAbstractFileIconProvider::Folder), folder.absolutePath());
    while (folder.cdUp());
    m_folderCombo->setCurrentIndex(0);
}

QModelIndex FolderChooser::selectedFolder() const
{
    const QModelIndexList selected = m_folderList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.front();
}

// A folder selected in the list is opened, as the file dialogs do; with none
// the folder shown is the one chosen.
void FolderChooser::accept()
{
    if (const QModelIndex folder = selectedFolder(); folder.isValid()) {
        showFolder(m_model->filePath(folder));
        return;
    }
    QDialog::accept();
}

} // namespace kova::ui
