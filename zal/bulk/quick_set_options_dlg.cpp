/*
 * Builds the quick-set Options dialog with fixed dialog-unit geometry: a trustee name label with a
 * menu button beside it, and one radio per ApplyTo scope. The caller sets kind and allFiles before
 * exec(). exec() resets the name to Everyone and selects the first scope on each run, titles the
 * window by kind and disables the scopes when allFiles is set. The pick button's menu command goes
 * through ChooseTrustee. accept() copies the shown name and the checked scope's flag byte into the
 * results read after OK.
 */
#include "zal/bulk/quick_set_options_dlg.h"

#include "zal/res/menu_158.h"
#include "zal/security/apply_to.h"
#include "zal/ui/dialog_units.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/show_popup_menu.h"
#include "zal/ui/trustee_menu.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace zal::bulk {
namespace {

// Icon id that exec() hands to the pick button's SetPngIcon.
constexpr int kPngPick = 149;

} // namespace

CQuickSetOptionsDlg::CQuickSetOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Options"));
    setFont(ui::DialogFont());
    const ui::DialogUnits du(font());
    // All geometry is in dialog units converted through the dialog font, so the layout scales with
    // that font.
    setFixedSize(du.Size(213, 249));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(du.Rect(63, 223, 66, 17));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(du.Rect(138, 223, 66, 17));
    // OK runs the overridden accept(), which stores the results before closing; Cancel closes
    // without touching them.
    connect(ok, &QPushButton::clicked, this, &CQuickSetOptionsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* nameCaption = new QLabel(QStringLiteral("Name:"), this);
    nameCaption->setGeometry(du.Rect(13, 12, 31, 16));
    m_name = new QLabel(QStringLiteral("Everyone"), this);
    m_name->setGeometry(du.Rect(44, 12, 136, 16));
    m_pick = new ui::CQORExButton(QStringLiteral("~"), this);
    m_pick->setGeometry(du.Rect(184, 12, 20, 16));
    connect(m_pick, &QPushButton::clicked, this, &CQuickSetOptionsDlg::OnPick);

    auto* scopeCaption = new QLabel(QStringLiteral("Apply To:"), this);
    scopeCaption->setGeometry(du.Rect(13, 45, 31, 16));
    const QStringList& texts = ApplyToTexts();
    // Scope k sits at y = 65 + 20k dialog units, so k = 6 lands at 185, above the lower separator
    // at 212.
    for (int k = 0; k < kApplyToCount; ++k) {
        m_scopes[k] = new QRadioButton(texts.at(k), this);
        m_scopes[k]->setGeometry(du.Rect(37, 65 + 20 * k, 170, 14));
    }
    // Two sunken separators, one below the name row (37) and one above the buttons (212); only y
    // is converted, and the width is the dialog's own pixel width.
    for (int y : {37, 212}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(0, du.Y(y), width(), 2);
    }
}

// Any kind other than ReadOnly and Deny, Allow included, falls to "Allow Access".
QString CQuickSetOptionsDlg::KindCaption(QuickSetKind kind)
{
    switch (kind) {
    case QuickSetKind::ReadOnly:
        return QStringLiteral("Read Only");
    case QuickSetKind::Deny:
        return QStringLiteral("Deny Access");
    default:
        return QStringLiteral("Allow Access");
    }
}

int CQuickSetOptionsDlg::exec()
{
    // Each run starts again from Everyone and the first scope, so a reused dialog shows nothing
    // chosen in an earlier run.
    m_name->setText(QStringLiteral("Everyone"));
    m_pick->SetPngIcon(kPngPick);
    m_scopes[0]->setChecked(true);
    setWindowTitle(QStringLiteral("Options - ") + KindCaption(kind));
    // With allFiles the scopes are greyed but the first stays checked, so accept() still records
    // its flag byte.
    for (QRadioButton* radio : m_scopes)
        radio->setEnabled(!allFiles);
    return QDialog::exec();
}

void CQuickSetOptionsDlg::OnPick()
{
    // Right edge of the menu at the cursor.
    const int id =
        ui::ShowPopupMenu(res::kPopupTrustee, this, ui::kTrackRightAlign | ui::kTrackReturnCmd);
    // ChooseTrustee returns at once for id 0, so a menu closed without a command changes nothing.
    ChooseTrustee(id);
}

void CQuickSetOptionsDlg::ChooseTrustee(int id)
{
    if (id == 0)
        return;
    const QString name = ui::TrusteeFromCommand(id, this);
    // A cancelled picker keeps the trustee chosen before: an empty name would only make OK
    // write nothing without a word.
    if (!name.isEmpty())
        m_name->setText(name);
}

void CQuickSetOptionsDlg::accept()
{
    // A name longer than kMaxTrusteeName is cut to its first 299 characters.
    m_trusteeName = m_name->text().left(kMaxTrusteeName);
    for (int k = 0; k < kApplyToCount; ++k) {
        if (m_scopes[k]->isChecked()) {
            // The first checked radio wins; if none were checked, m_flagByte would keep its
            // earlier value (0 on a new dialog).
            m_flagByte = kApplyToFlagBytes[k];
            break;
        }
    }
    QDialog::accept();
}

} // namespace zal::bulk
