// The main window's key table: seen before the focused control gets the key, whatever control
// has the focus, and passed on to it.
#include "zal/app/main_list.h"
#include "zal/app/zal_dlg.h"
#include "zal/res/menu_158.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace zal {

bool CZALDlg::FilterKey(QObject* receiver, QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool editVisible = m_currentList == m_editList;
    switch (e->key()) {
    case Qt::Key_Tab:
        if (ctrl)
            OnSwitchViewKey();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            PostCommand(1010); // Advanced
        else if (receiver == m_address || receiver == m_address->lineEdit())
            GoToTypedFolder();
        return true; // never closes the window
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Delete:
        if (editVisible)
            OnRemoveFromList();
        return false;
    case Qt::Key_A:
        if (ctrl)
            OnSelectAll();
        return false;
    case Qt::Key_C:
        if (ctrl)
            PostCommand(res::kCmdCopySecurity);
        return false;
    case Qt::Key_O:
        if (ctrl && editVisible)
            PostCommand(1006); // Add Files or Folders
        return false;
    case Qt::Key_V:
        if (ctrl)
            OnPasteSecurity();
        return false;
    case Qt::Key_F5:
        Refresh();
        return false;
    case Qt::Key_F4:
        // Where no window manager turns Alt+F4 into a close request, the window does it.
        if (e->modifiers() & Qt::AltModifier) {
            close();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace zal
