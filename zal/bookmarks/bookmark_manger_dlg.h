#pragma once

#include <QDialog>

class QPushButton;

namespace zal::bookmarks {

class CBookmarkList;

// "Bookmark Manager" (dialog 170): lists the bookmarks of TheBookmarkIndex(), renames them in
// place and removes them. Every way of closing it (Close, Escape, the close box) rewrites the
// bookmark file from the rows, numbered without gaps, and rebuilds the index.
class CBookmarkMangerDlg : public QDialog
{
    Q_OBJECT
public:
    enum ControlId
    {
        kIdList = 1029,
        kIdRemove = 1037,
    };
    static constexpr int kBottomBand = 60; // height of the button band

    explicit CBookmarkMangerDlg(QWidget* parent = nullptr);

    CBookmarkList* List() const { return m_list; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* CloseButton() const { return m_close; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList();
    void LayOut();
    bool Save();

    CBookmarkList* m_list;
    QPushButton* m_remove;
    QPushButton* m_close;
    bool m_saved = false;
};

} // namespace zal::bookmarks
