#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;

// Picks the clock's time format, date format and whether the date is shown (resource 138).
// Modal; the caller reads the choice after "確定".
class CDisplayFormatDlg : public QDialog
{
    Q_OBJECT

public:
    enum Id
    {
        IDC_SHOW_DATE = 1002,
        IDC_TIME_LIST = 1003,
        IDC_DATE_LIST = 1004,
    };

    // timeIndex and dateIndex: entries of the format tables to preselect.
    CDisplayFormatDlg(int timeIndex, int dateIndex, bool showDate, QWidget* parent = nullptr);

    // After "確定": the chosen entries (0 when nothing is selected) and the check box.
    int TimeIndex() const { return m_nTimeIndex; }
    int DateIndex() const { return m_nDateIndex; }
    bool ShowDate() const { return m_bShowDate; }

    QListWidget* TimeList() const { return m_pTimeList; }
    QListWidget* DateList() const { return m_pDateList; }
    QCheckBox* ShowDateBox() const { return m_pShowDate; }

    void accept() override;

private:
    QListWidget* m_pTimeList = nullptr;
    QListWidget* m_pDateList = nullptr;
    QCheckBox* m_pShowDate = nullptr;
    int m_nTimeIndex = 0;
    int m_nDateIndex = 0;
    bool m_bShowDate = true;
};
