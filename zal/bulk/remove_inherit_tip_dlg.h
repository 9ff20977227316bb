#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zal::bulk {

// "Windows Security": asked when inheritance from the parent is switched off while inherited
// entries are listed. exec() returns one of the three results; Escape and closing the window
// count as "do not modify".
class CRemoveInheritTipDlg : public QDialog
{
    Q_OBJECT

public:
    enum Result : int
    {
        kConvert = 1,     // IDOK: inherited entries become explicit ones
        kDoNotModify = 2, // IDCANCEL: nothing changes, the check box is set again
        kRemove = 3,      // inherited entries are dropped
    };
    static constexpr int kIdWarningIcon = 1028;

    explicit CRemoveInheritTipDlg(QWidget* parent = nullptr);

    // The button that ends the dialog with `result`.
    QPushButton* Button(Result result) const;
    QLabel* WarningIcon() const { return m_icon; }

    void reject() override; // ends with kDoNotModify

private:
    QLabel* m_icon;
    QPushButton* m_convert;
    QPushButton* m_remove;
    QPushButton* m_keep;
};

} // namespace zal::bulk
