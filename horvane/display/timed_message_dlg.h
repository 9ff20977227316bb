#pragma once

#include <QDialog>
#include <chrono>

class QLabel;
class QTimer;

namespace horvane::display {

// A modeless message window that counts down and closes itself. It deletes itself when closed
// and then sets *ownerPointer (if given) back to null, so its opener can keep one at a time:
//     if (!m_pHelpWnd)
//         m_pHelpWnd = new CTimedMessageDlg(this, caption, text, 15, &m_pHelpWnd);
class CTimedMessageDlg : public QDialog
{
    Q_OBJECT
public:
    CTimedMessageDlg(QWidget* owner, const QString& caption, const QString& text, int seconds,
                     CTimedMessageDlg** ownerPointer,
                     std::chrono::milliseconds tick = std::chrono::milliseconds(1000));
    ~CTimedMessageDlg() override;

    int remainingSeconds() const { return m_nRemaining; } // the next number to show
    QString message() const { return m_strMessage; }
    QString countText() const; // the number shown now

private:
    void OnTick();

    QTimer* m_pCountdown = nullptr;
    CTimedMessageDlg** m_ppOwnerPointer = nullptr;
    int m_nRemaining = 0;
    QString m_strMessage;
    QString m_strCaption;
    QLabel* m_pText = nullptr;
    QLabel* m_pCount = nullptr;
};

} // namespace horvane::display
