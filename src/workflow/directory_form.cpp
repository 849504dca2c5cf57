/*
 * Runs the modal output-folder chooser: a single-column tree of folders from a file system model
 * rooted at "/", with Home as a second way in. ChooseFolder selects the start folder, runs the
 * dialog and returns chosen_, which only OkClicked fills, after refusing folders on read-only or
 * optical volumes. The model loads folders in the background, so SelectFolder keeps the wanted
 * path in pending_. FolderLoaded scrolls to it again as its parents arrive, until the user moves
 * the selection.
 */
#include "workflow/directory_form.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/guarded.h"
#include "core/message_box.h"
#include "workflow/cd_rom_rule.h"

namespace zarvex {

TfmDirectory::TfmDirectory(IMessageBox& messages, std::string title, QWidget* parent)
    : QDialog(parent), messages_(messages), title_(std::move(title)) {
    setWindowTitle(QStringLiteral("Brows"));
    setFixedSize(322, 351);

    model_ = new QFileSystemModel(this);
    // Only folders are listed, without . and .., so every item in the tree is a directory.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Watching starts at the root, so any folder on the machine can be looked up by path.
    model_->setRootPath(QStringLiteral("/"));

    tvFolders_ = new QTreeView(this);
    tvFolders_->setModel(model_);
    tvFolders_->setRootIndex(model_->index(QStringLiteral("/")));
    // Only the name column stays; the model's other columns (size, type, date) are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        tvFolders_->hideColumn(column);
    tvFolders_->header()->hide();
    tvFolders_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click selects, as a left click does.
    connect(tvFolders_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = tvFolders_->indexAt(at);
        if (index.isValid()) tvFolders_->setCurrentIndex(index);
    });

    connect(model_, &QFileSystemModel::directoryLoaded, this,
            [this](const QString& path) { FolderLoaded(path); });

    // The home folder as a second starting point beside "/".
    auto* btnHome = new QPushButton(QStringLiteral("&Home"), this);
    btnHome->setObjectName(QStringLiteral("btnHome"));
    // Selecting home also replaces pending_, so later loads scroll to home instead.
    connect(btnHome, &QPushButton::clicked, this, [this] { SelectFolder(QDir::homePath().toStdString()); });

    btnOk_ = new QPushButton(QStringLiteral("Ok"), this);
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btnOk_->setDefault(true);
    connect(btnOk_, &QPushButton::clicked, this, Guarded([this](bool) { OkClicked(); }));
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(tvFolders_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        UpdateOk();
        pending_.clear();  // the user moved on
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please select an output directory:"), this));
    layout->addWidget(tvFolders_, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(btnHome);
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    layout->addLayout(buttons);
}

std::string TfmDirectory::ChooseFolder(const std::string& start) {
    // Cleared first, so Cancel or closing the window returns an empty string.
    chosen_.clear();
    SelectFolder(start.empty() ? QDir::homePath().toStdString() : start);
    UpdateOk();
    exec();
    return chosen_;
}

std::string TfmDirectory::SelectedFolder() const {
    const QModelIndex index = tvFolders_->currentIndex();
    return index.isValid() ? model_->filePath(index).toStdString() : std::string();
}

void TfmDirectory::SelectFolder(const std::string& folder) {
    // Cleaned first, so that "/home/a/../b/" becomes "/home/b" and matches both the model's paths
    // and the prefix test in FolderLoaded.
    pending_ = QDir::cleanPath(QString::fromStdString(folder));
    const QModelIndex index = model_->index(pending_);
    // When the model has no index for the path yet, nothing is selected or expanded now.
    if (!index.isValid()) return;
    // Open down to it, so that the folder shows where it lies.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tvFolders_->expand(parent);
    tvFolders_->setCurrentIndex(index);
    tvFolders_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TfmDirectory::FolderLoaded(const QString& loaded) {
    // The folders load in the background: once the way to the chosen one is there, show it again.
    if (pending_.isEmpty() || !pending_.startsWith(loaded)) return;
    // For example, loading "/home" matches a pending "/home/b/out", and the view scrolls once more
    // if that folder now has an index.
    const QModelIndex index = model_->index(pending_);
    if (index.isValid()) tvFolders_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TfmDirectory::UpdateOk() {
    // OK stays disabled while no folder is current, so OkClicked normally gets a path.
    btnOk_->setEnabled(tvFolders_->currentIndex().isValid());
}

void TfmDirectory::OkClicked() {
    const std::string folder = SelectedFolder();
    if (folder.empty()) return;
    const QStorageInfo volume(QString::fromStdString(folder));
    // The volume holding the folder is checked, not the folder itself, so every folder on a
    // read-only mount is refused and the dialog stays open.
    if (IsCdRomVolume(volume.isReadOnly(), volume.fileSystemType().toStdString())) {
        messages_.Show(title_, "Output folder cannot be located in CD-ROM.Please select another folder.",
                       TMsgIcon::Information, TMsgButtons::Ok);
        return;
    }
    // chosen_ is set only after the volume check passes, just before the dialog is accepted.
    chosen_ = folder;
    accept();
}

}  // namespace zarvex
