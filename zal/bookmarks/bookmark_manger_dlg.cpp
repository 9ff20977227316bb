/*
 * A dialog that fills a CBookmarkList from the rebuilt process bookmark index, reading each
 * entry's stored paths from the bookmark file, and lets the user rename and remove rows. Every way
 * of closing goes through done, which commits an open edit, writes the remaining rows back to the
 * file and rebuilds the index once. List notifications arrive as posted events that enable Remove
 * only while rows are selected. Layout is manual: the list fills the window above a fixed 60-pixel
 * button band painted in the button-face colour.
 */
#include "zal/bookmarks/bookmark_manger_dlg.h"

#include "zal/bookmarks/bookmark_index.h"
#include "zal/bookmarks/bookmark_list.h"
#include "zal/platform/profile_file.h"
#include "zal/ui/dialog_units.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/sys_colors.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace zal::bookmarks {

CBookmarkMangerDlg::CBookmarkMangerDlg(QWidget* parent)
    : QDialog(parent), m_list(new CBookmarkList(this)),
      m_remove(new QPushButton(QStringLiteral("Remove selected items"), this)),
      m_close(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Bookmark Manager"));
    setFont(ui::DialogFont());
    setSizeGripEnabled(false);
    m_list->setObjectName(QStringLiteral("list1029"));
    m_remove->setObjectName(QStringLiteral("button1037"));
    m_close->setObjectName(QStringLiteral("button2"));
    // The dialog, not the list's own parent, receives the item-changed messages handled in event.
    m_list->SetNotifyTarget(this);
    // Enter ends a name edit, not the dialog.
    m_remove->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, m_list, &CBookmarkList::RemoveSelectedRows);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    const ui::DialogUnits du(font());
    resize(du.Size(443, 247));
    // Stays disabled until a selection message arrives, since the list starts with nothing
    // selected.
    m_remove->setEnabled(false);
    FillList();
    LayOut();
}

void CBookmarkMangerDlg::FillList()
{
    BookmarkIndex& index = TheBookmarkIndex();
    index.Rebuild();
    // The file is loaded only if it exists, and each entry's paths are looked up by its position
    // i.
    ProfileFile profile(index.File());
    if (QFileInfo::exists(index.File()))
        profile.load();
    const QList<BookmarkEntry>& entries = index.Entries();
    for (int i = 0; i < entries.size(); ++i)
        m_list->AddBookmark(entries[i].mode, entries[i].name, ReadBookmarkPaths(profile, i));
}

void CBookmarkMangerDlg::done(int result)
{
    // m_saved keeps a second call to done from writing the file again.
    if (!m_saved) {
        m_saved = true;
        // Committing first makes a name still being typed part of the saved rows.
        m_list->CommitEdit();
        Save();
    }
    QDialog::done(result);
}

bool CBookmarkMangerDlg::Save()
{
    QList<StoredBookmark> rows;
    for (int j = 0; j < m_list->topLevelItemCount(); ++j)
        rows.append(StoredBookmark{m_list->Mode(j), m_list->Name(j), m_list->StoredPaths(j)});
    BookmarkIndex& index = TheBookmarkIndex();
    const bool written = WriteBookmarks(index.File(), rows);
    // Rebuilt even after a failed write, so the index and the menu names follow what the file now
    // holds.
    index.Rebuild();
    if (!written)
        QMessageBox::critical(
            this, QStringLiteral("Velmora"),
            QStringLiteral("The bookmarks could not be saved in\n%1").arg(index.File()));
    return written;
}

bool CBookmarkMangerDlg::event(QEvent* event)
{
    if (event->type() == QEvent::Type(ui::kMsgBookmarkItemChanged)) {
        // Consumed here: the message only asks for the selection to be re-checked.
        m_remove->setEnabled(!m_list->selectedItems().isEmpty());
        return true;
    }
    return QDialog::event(event);
}

void CBookmarkMangerDlg::paintEvent(QPaintEvent*)
{
    // Qt composes the widget off-screen and copies it at once.
    QPainter painter(this);
    const QRect client = rect();
    // With the 60-pixel band, a 400-pixel-tall dialog fills 0..339 with the window colour and
    // 340..399 with the button face, with a one-pixel grey line at 340.
    const int bandTop = client.height() - kBottomBand;
    painter.fillRect(QRect(0, 0, client.width(), bandTop), ui::GetSysColor(ui::SysColor::Window));
    painter.fillRect(QRect(0, bandTop, client.width(), kBottomBand),
                     ui::GetSysColor(ui::SysColor::BtnFace));
    painter.fillRect(QRect(0, bandTop, client.width(), 1), QColor(200, 200, 200));
}

void CBookmarkMangerDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void CBookmarkMangerDlg::LayOut()
{
    const int w = width();
    const int h = height();
    // A 15-pixel margin sits at the left and top only: the list reaches the right edge and stops
    // 15 above the band; max(0, ...) keeps sizes non-negative in a tiny window.
    m_list->setGeometry(15, 15, std::max(0, w - 15), std::max(0, h - kBottomBand - 15));
    // Column 0 takes the list width less 15, and column 1 is held at zero.
    m_list->header()->resizeSection(0, std::max(0, m_list->width() - 15));
    m_list->header()->resizeSection(1, 0);
    // Buttons are anchored to the bottom right: at width 600, Close spans 495..585 and Remove
    // spans 340..475.
    m_close->setGeometry(w - 105, h - 40, 90, 25);
    m_remove->setGeometry(w - 260, h - 40, 135, 25);
    update();
}

} // namespace zal::bookmarks
