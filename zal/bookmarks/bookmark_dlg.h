#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zal::bookmarks {

// "Add bookmark" (dialog 166): asks for a name and appends a bookmark of the given mode to the
// bookmark file of TheBookmarkIndex(), then rebuilds the index.
class CBookmarkDlg : public QDialog
{
    Q_OBJECT
public:
    enum ControlId
    {
        kIdPrompt = 1035,
        kIdName = 1034,
    };

    // `mode`: 0 selected items, 1 all items, 2 the current directory `currentFolder`. `now`: the
    // local time the proposed name is made from.
    CBookmarkDlg(int mode, const QString& currentFolder, QWidget* parent = nullptr,
                 const QDateTime& now = QDateTime::currentDateTime());

    // The prompt: the text of the menu command that opened the dialog, "..." made ".".
    void SetMenuText(const QString& menuText);
    // The paths of the items to bookmark (modes 0 and 1), in list order.
    void SetItemPaths(const QStringList& paths) { m_itemPaths = paths; }

    int Mode() const { return m_mode; }
    QLabel* Prompt() const { return m_prompt; }
    QLineEdit* NameEdit() const { return m_name; }
    QPushButton* OkButton() const { return m_ok; }

    // The PATHS value OK stores.
    QString PathsValue() const;

    void accept() override;

private:
    int m_mode;
    QString m_folder;
    QStringList m_itemPaths;
    QLabel* m_prompt;
    QLineEdit* m_name;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace zal::bookmarks
