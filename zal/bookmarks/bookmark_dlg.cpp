/*
 * The "Add bookmark" dialog. It proposes a name made from the given time and places fixed-size
 * controls in dialog units. On OK it appends a bookmark built from that name and either the
 * current folder or the item paths, then rebuilds the shared bookmark index. In item modes, call
 * SetItemPaths before OK, or the stored PATHS is empty.
 */
#include "zal/bookmarks/bookmark_dlg.h"

#include "zal/bookmarks/bookmark_index.h"
#include "zal/ui/dialog_units.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace zal::bookmarks {

CBookmarkDlg::CBookmarkDlg(int mode, const QString& currentFolder, QWidget* parent,
                           const QDateTime& now)
    : QDialog(parent), m_mode(mode), m_folder(currentFolder), m_prompt(new QLabel(this)),
      m_name(new QLineEdit(this)), m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Add bookmark"));
    setFont(ui::DialogFont());
    // The object names carry the control ids: prompt 1035, name 1034, OK 1 and Cancel 2.
    m_prompt->setObjectName(QStringLiteral("static1035"));
    m_name->setObjectName(QStringLiteral("edit1034"));
    m_ok->setObjectName(QStringLiteral("button1"));
    m_cancel->setObjectName(QStringLiteral("button2"));
    m_name->setText(DefaultBookmarkName(now));
    // Selected, so typing replaces the proposed name.
    m_name->selectAll();
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    // Cancel is not auto-default, so Enter in the name edit triggers OK.
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &CBookmarkDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CBookmarkDlg::reject);

    // Dialog units are measured from the font, so the font must be set first, as it is above.
    const ui::DialogUnits du(font());
    setFixedSize(du.Size(287, 74));
    m_prompt->setGeometry(du.Rect(7, 9, 273, 10));
    m_name->setGeometry(du.Rect(7, 23, 273, 14));
    m_ok->setGeometry(du.Rect(176, 53, 50, 14));
    m_cancel->setGeometry(du.Rect(230, 53, 50, 14));
    m_name->setFocus();
}

void CBookmarkDlg::SetMenuText(const QString& menuText)
{
    QString prompt = menuText;
    // Every "..." becomes ".", for example "Add bookmark..." becomes "Add bookmark.".
    prompt.replace(QStringLiteral("..."), QStringLiteral("."));
    m_prompt->setText(prompt);
}

QString CBookmarkDlg::PathsValue() const
{
    // Mode 2 stores the folder; modes 0 and 1, and any other value, store the item paths.
    if (m_mode == kModeCurrentDirectory)
        return FolderPaths(m_folder);
    return JoinItemPaths(m_itemPaths);
}

void CBookmarkDlg::accept()
{
    BookmarkIndex& index = TheBookmarkIndex();
    // The index is rebuilt only after the file was written; when the write fails, the dialog stays
    // open.
    if (!AppendBookmark(index.File(), m_mode, m_name->text(), PathsValue())) {
        QMessageBox::critical(
            this, QStringLiteral("Velmora"),
            QStringLiteral("The bookmark could not be saved in\n%1").arg(index.File()));
        return; // the dialog stays open: the name is not lost
    }
    index.Rebuild();
    QDialog::accept();
}

} // namespace zal::bookmarks
