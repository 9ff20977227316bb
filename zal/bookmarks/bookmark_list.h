#pragma once

#include <QTreeWidget>

namespace zal::bookmarks {

// The list of the bookmark manager: one 50-pixel row per bookmark showing the bookmark image,
// the name and, below it in grey, the bookmarked paths. Columns: 0 the name (edited in place),
// 1 the paths for display, 2 the PATHS value as stored (1 and 2 are never shown as columns);
// each row keeps its bookmark's mode. Every change of an item or of the selection is posted as
// kMsgBookmarkItemChanged to the notify target (the parent by default).
class CBookmarkList : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kPngBookmark = 180;
    static constexpr int kModeRole = Qt::UserRole;

    explicit CBookmarkList(QWidget* parent = nullptr);

    void SetNotifyTarget(QObject* target) { m_notifyTarget = target; }

    // Appends a row; `paths` is the PATHS value as stored.
    void AddBookmark(int mode, const QString& name, const QString& paths);
    int Mode(int row) const;
    QString Name(int row) const;
    QString StoredPaths(int row) const;
    QString DisplayPaths(int row) const;

    // Deletes the selected rows, last row first.
    void RemoveSelectedRows();
    // Ends an open name edit, keeping what was typed.
    void CommitEdit();

    // Where the name and the paths line of a row are drawn.
    static QRect NameRect(const QRect& row);
    static QRect PathsRect(const QRect& row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    void PostItemChanged();

    QObject* m_notifyTarget = nullptr;
    QImage m_image;
};

} // namespace zal::bookmarks
