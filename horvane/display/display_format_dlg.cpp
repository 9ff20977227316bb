/*
 * Dialog for choosing one time format, one date format and whether the date is shown. Each list is
 * filled from its table's samples in table order, so a row number is a table index. The
 * constructor preselects the given indexes. accept turns the highlighted rows back into indexes
 * and the check box into a flag before closing. On reject the getters keep the constructor's
 * values.
 */
#include "horvane/display/display_format_dlg.h"

#include "horvane/display/display_formats.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace horvane;

namespace {

// Turns the UTF-8 caption literals into QString.
QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The index of the sample text in a table; 0 when it is none of them.
template <size_t N>
int IndexOfSample(const std::array<DisplayFormat, N>& table, const QString& sample)
{
    // The comparison is exact and case-sensitive, and the first match wins.
    for (size_t i = 0; i < N; ++i) {
        if (sample == QString::fromLatin1(table[i].sample))
            return static_cast<int>(i);
    }
    return 0;
}

template <size_t N>
QListWidget* SampleList(const std::array<DisplayFormat, N>& table, int selected, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each sample goes at the end, so the list keeps the table's order.
    for (const DisplayFormat& entry : table)
        list->addItem(QString::fromLatin1(entry.sample));
    // An index outside the table leaves no current row, and accept then answers 0.
    if (selected >= 0 && selected < static_cast<int>(N))
        list->setCurrentRow(selected);
    // Room for the longest table (five samples) and the widest sample, no more.
    list->setFixedHeight(list->sizeHintForRow(0) * 5 + 2 * list->frameWidth() + 4);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width() + 12);
    return list;
}

} // namespace

CDisplayFormatDlg::CDisplayFormatDlg(int timeIndex, int dateIndex, bool showDate, QWidget* parent)
    : QDialog(parent), m_nTimeIndex(timeIndex), m_nDateIndex(dateIndex), m_bShowDate(showDate)
{
    setWindowTitle(T("時間及日期顯示格式設定"));

    auto* timeBox = new QGroupBox(T("選取時間顯示格式："), this);
    m_pTimeList = SampleList(kTimeFormats, timeIndex, timeBox);
    // Object names such as "IDC_1003" let other code find the widgets by their resource id.
    m_pTimeList->setObjectName(QStringLiteral("IDC_%1").arg(IDC_TIME_LIST));
    (new QVBoxLayout(timeBox))->addWidget(m_pTimeList);

    auto* dateBox = new QGroupBox(T("選取日期顯示格式："), this);
    m_pDateList = SampleList(kDateFormats, dateIndex, dateBox);
    m_pDateList->setObjectName(QStringLiteral("IDC_%1").arg(IDC_DATE_LIST));
    (new QVBoxLayout(dateBox))->addWidget(m_pDateList);

    m_pShowDate = new QCheckBox(T("顯示日期"), this);
    m_pShowDate->setObjectName(QStringLiteral("IDC_%1").arg(IDC_SHOW_DATE));
    m_pShowDate->setChecked(showDate);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(T("確定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(T("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lists = new QHBoxLayout;
    lists->addWidget(timeBox);
    lists->addWidget(dateBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(m_pShowDate);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDisplayFormatDlg::accept()
{
    const QListWidgetItem* time = m_pTimeList->currentItem();
    const QListWidgetItem* date = m_pDateList->currentItem();
    // A current item the user has deselected counts as no choice and gives 0. The index is looked
    // up again from the item's text, not taken from its row.
    m_nTimeIndex =
        time != nullptr && time->isSelected() ? IndexOfSample(kTimeFormats, time->text()) : 0;
    m_nDateIndex =
        date != nullptr && date->isSelected() ? IndexOfSample(kDateFormats, date->text()) : 0;
    m_bShowDate = m_pShowDate->isChecked();
    QDialog::accept();
}
