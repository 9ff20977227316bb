/*
 * A dialog for picking files and folders of one folder together. A read-only QFileSystemModel
 * feeds a wrapping list view, and OpenFolder is the one way the shown folder changes: it keeps
 * current_, the Back history, the Up and Back buttons and the Look-in chain in step. GoBack, GoUp,
 * double-clicks on folders and the Look-in box all go through it. OnAdd and a double-click on a
 * file set folder_ and names_ and then accept. Widgets are placed by hand in LayOut on each show
 * and resize.
 */
#include "zal/ui/file_and_folder_dialog.h"

#include "zal/ui/dialog_units.h"
#include "zal/ui/ui_environment.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

Q_LOGGING_CATEGORY(lcFileDialog, "zal.ui.filedialog", QtInfoMsg)

namespace zal::ui {
namespace {

// Used when LoadString cannot supply kStringTexts. Its semicolon-separated fields give the button
// text and the window title below.
const QString kTextsFallback = QStringLiteral("(Backup);Add;Add Files or Folders;");

// The desktop's icons, or the style's plain folder and file icons where no icon theme is set.
// The model asks from its own thread, so the fallbacks are made beforehand.
class IconProvider : public QFileIconProvider
{
public:
    // Both fallback icons are taken from the style once, here on the dialog's thread, so that
    // icon() only hands out copies.
    explicit IconProvider(const QStyle* style)
        : folder_(style->standardIcon(QStyle::SP_DirIcon)),
          file_(style->standardIcon(QStyle::SP_FileIcon))
    {}
    QIcon icon(IconType type) const override
    {
        return OrFallback(QFileIconProvider::icon(type), type == Folder);
    }
    QIcon icon(const QFileInfo& info) const override
    {
        return OrFallback(QFileIconProvider::icon(info), info.isDir());
    }

private:
    // A themed icon that is not null but has no available sizes would draw nothing, so it also
    // falls back.
    QIcon OrFallback(const QIcon& themed, bool folder) const
    {
        if (!themed.isNull() && !themed.availableSizes().isEmpty())
            return themed;
        return folder ? folder_ : file_;
    }

    QIcon folder_;
    QIcon file_;
};

} // namespace

CFileAndFolderDialog::CFileAndFolderDialog(const QString& initialFolder, QWidget* parent)
    : QDialog(parent), model_(new QFileSystemModel(this)), view_(new QListView(this)),
      lookIn_(new QComboBox(this)), back_(new QToolButton(this)), up_(new QToolButton(this)),
      fileTypeLabel_(new QLabel(tr("File type:"), this)), fileType_(new QComboBox(this)),
      add_(new QPushButton(this)), cancel_(new QPushButton(tr("Cancel"), this))
{
    const QString texts = LoadString(kStringTexts, kTextsFallback);
    setWindowTitle(StringField(texts, 2));
    add_->setText(StringField(texts, 1));
    add_->setDefault(true);
    add_->setProperty("commandId", kAddCommandId);
    setSizeGripEnabled(true);
    setFont(DialogFont());
    // The provider is owned here, not by the model, so the destructor must delete the model first.
    iconProvider_ = std::make_unique<IconProvider>(style());
    model_->setIconProvider(iconProvider_.get());

    // "*.*" means every entry, with or without a dot in its name.
    model_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    model_->setReadOnly(true);
    // Watching from the file system root lets any folder become the view's root without resetting
    // the model; OpenFolder then picks the shown folder with setRootIndex.
    model_->setRootPath(QDir::rootPath());
    view_->setModel(model_);
    view_->setViewMode(QListView::ListMode);
    view_->setIconSize(QSize(16, 16));
    view_->setFlow(QListView::TopToBottom);
    // With top-to-bottom flow and wrapping, entries fill columns and scroll sideways, like the
    // list mode of the system's file dialog.
    view_->setWrapping(true);
    view_->setResizeMode(QListView::Adjust);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setToolTip(tr("Back"));
    back_->setAutoRaise(true);
    up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up_->setToolTip(tr("Up One Level"));
    up_->setAutoRaise(true);
    fileType_->addItem(tr("All files and folders(*.*)"));

    connect(add_, &QPushButton::clicked, this, &CFileAndFolderDialog::OnAdd);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(view_, &QListView::doubleClicked, this, &CFileAndFolderDialog::OnDoubleClicked);
    connect(back_, &QToolButton::clicked, this, &CFileAndFolderDialog::GoBack);
    connect(up_, &QToolButton::clicked, this, &CFileAndFolderDialog::GoUp);
    // Each Look-in item stores its path as item data, so the chosen item leads straight to
    // OpenFolder.
    connect(lookIn_, &QComboBox::activated, this,
            [this](int index) { OpenFolder(lookIn_->itemData(index).toString()); });
    auto* upKey = new QShortcut(QKeySequence(Qt::Key_Backspace), this);
    connect(upKey, &QShortcut::activated, this, &CFileAndFolderDialog::GoUp);
    auto* hiddenKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    // Ctrl+H flips only the Hidden bit, so each press toggles hidden entries while the other
    // filter flags stay.
    connect(hiddenKey, &QShortcut::activated, this,
            [this] { model_->setFilter(model_->filter() ^ QDir::Hidden); });

    const QFileInfo initial(initialFolder);
    // Falls back to the home folder when the initial folder is empty, not a folder, or cannot be
    // opened.
    if (initialFolder.isEmpty() || !initial.isDir() || !OpenFolder(initialFolder))
        OpenFolder(QDir::homePath());
    // The dialog starts with no Back history, whichever folder it ended up in.
    history_.clear();

    // At 360 pixels wide LayOut leaves the file type box 50 pixels (360 - 310).
    setMinimumSize(360, 200); // keeps the file type box visible
    resize(450, 300);
    LayOut();
}

CFileAndFolderDialog::~CFileAndFolderDialog()
{
    // The model is deleted by hand because members are destroyed before the QObject base deletes
    // its children. Left to that, the model would outlive iconProvider_ and could still call into
    // it.
    view_->setModel(nullptr);
    delete model_; // before the icon provider it uses
}

QAbstractItemView* CFileAndFolderDialog::FolderView() const
{
    return view_;
}

bool CFileAndFolderDialog::OpenFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir()) {
        qCDebug(lcFileDialog) << "not a folder:" << path;
        return false;
    }
    // The path is made absolute and cleaned, so "/a/b/../c" and "/a/c" count as the same folder
    // and add no history entry.
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    // History grows only when a folder was already shown and the new one differs. Reopening the
    // same folder, or the first open with current_ empty, pushes nothing.
    if (!current_.isEmpty() && folder != current_)
        history_.append(current_);
    current_ = folder;
    view_->setRootIndex(model_->setRootPath(folder));
    view_->clearSelection();
    up_->setEnabled(!QDir(folder).isRoot());
    back_->setEnabled(!history_.isEmpty());
    FillLookIn();
    return true;
}

void CFileAndFolderDialog::FillLookIn()
{
    // The folder and every folder above it, the top one first.
    QStringList chain;
    // Climbs with cdUp until the root or a failed step. For "/home/user" the chain becomes "/",
    // "/home", "/home/user".
    for (QDir dir(current_);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    lookIn_->clear();
    const QIcon folderIcon = iconProvider_->icon(QFileIconProvider::Folder);
    for (const QString& path : chain)
        lookIn_->addItem(folderIcon, QDir::toNativeSeparators(path), path);
    // The last item is the current folder itself.
    lookIn_->setCurrentIndex(lookIn_->count() - 1);
}

void CFileAndFolderDialog::OnAdd()
{
    folder_ = current_;
    names_.clear();
    QModelIndexList selected;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
        // Only column-0 entries directly under the shown folder count, so an index appearing once
        // per column, or a stale index from elsewhere, is not added twice.
        if (index.column() == 0 && index.parent() == view_->rootIndex())
            selected.append(index);
    }
    if (selected.isEmpty())
        return; // nothing chosen: the dialog stays open
    // Sorted by row, then folders first. Selected rows 3 (file a.txt), 1 (folder B) and 5 (folder
    // C) give B, C, a.txt.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        if (model_->isDir(index))
            names_.append(model_->fileName(index));
    }
    for (const QModelIndex& index : selected) {
        if (!model_->isDir(index))
            names_.append(model_->fileName(index));
    }
    qCDebug(lcFileDialog) << "add" << folder_ << names_;
    accept();
}

void CFileAndFolderDialog::OnDoubleClicked(const QModelIndex& index)
{
    if (model_->isDir(index)) {
        // Opening a folder never closes the dialog.
        OpenFolder(model_->filePath(index));
        return;
    }
    // The system's own acceptance of one file.
    folder_ = current_;
    names_ = QStringList{model_->fileName(index)};
    accept();
}

void CFileAndFolderDialog::GoBack()
{
    if (history_.isEmpty())
        return;
    const QString previous = history_.takeLast();
    // Clearing current_ stops OpenFolder from pushing the folder being left, so Back walks the
    // history down. The home fallback pushes nothing either.
    current_.clear(); // not pushed again
    if (!OpenFolder(previous))
        OpenFolder(QDir::homePath());
    back_->setEnabled(!history_.isEmpty());
}

void CFileAndFolderDialog::GoUp()
{
    QDir dir(current_);
    // At the root, or when cdUp fails, nothing happens. This also covers the Backspace shortcut.
    if (!dir.isRoot() && dir.cdUp())
        OpenFolder(dir.absolutePath());
}

void CFileAndFolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres over the parent's whole window frame. Without a parent it uses the screen's
    // available area, and with neither the position is left alone.
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                       : screen()     ? screen()->availableGeometry()
                                      : QRect();
    if (area.isValid())
        move(area.center() - rect().center());
    LayOut();
}

void CFileAndFolderDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

// Fixed pixel geometry from the current size. At 450 by 300 the list takes 0,45 to 450,245, Add
// sits at x 235 and Cancel at x 345 (both at y 261), and the file type box is 140 wide. qMax keeps
// widths and heights from going negative.
void CFileAndFolderDialog::LayOut()
{
    const int w = width();
    const int h = height();
    view_->setGeometry(0, 45, w, qMax(0, h - 55 - 45));
    lookIn_->setGeometry(55, 10, qMax(0, w - 65), 25);
    back_->setGeometry(3, 10, 25, 25);
    up_->setGeometry(28, 10, 25, 25);
    add_->setGeometry(w - 215, h - 39, 90, 25);
    cancel_->setGeometry(w - 105, h - 39, 90, 25);
    fileType_->setGeometry(80, h - 37, qMax(0, w - 310), 25);
    fileTypeLabel_->setGeometry(10, h - 35, 65, 25);
}

} // namespace zal::ui
