/*
 * Builds the inheritance warning with three full-width buttons and a warning icon sized to fit its
 * dialog-unit box. Each button ends the dialog with its own Result. reject() maps Escape and
 * closing the window to kDoNotModify, so exec() yields only one of the three results. Button()
 * gives callers each button by its result.
 */
#include "zal/bulk/remove_inherit_tip_dlg.h"

#include "zal/ui/dialog_units.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zal::bulk {

CRemoveInheritTipDlg::CRemoveInheritTipDlg(QWidget* parent)
    : QDialog(parent), m_icon(new QLabel(this)),
      m_convert(new QPushButton(QStringLiteral("Convert and add inherited parent permissions as "
                                               "explicit permissions on this object"),
                                this)),
      m_remove(new QPushButton(
          QStringLiteral("Remove inherited parent permissions from this object"), this)),
      m_keep(
          new QPushButton(QStringLiteral("Do not modify inheritance settings at this time"), this))
{
    setWindowTitle(QStringLiteral("Windows Security"));
    setFont(ui::DialogFont());
    const ui::DialogUnits du(font());
    setFixedSize(du.Size(316, 133));

    const QRect iconRect = du.Rect(13, 17, 21, 20);
    m_icon->setGeometry(iconRect);
    m_icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The icon is square and takes the smaller side of the converted 21 by 20 box, so it fits
    // whatever the font's width-to-height ratio.
    const int side = qMin(iconRect.width(), iconRect.height());
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));

    auto* warning = new QLabel(QStringLiteral("Warning: If you proceed, inheritable parent "
                                              "permissions will no longer propagate to this "
                                              "object."),
                               this);
    warning->setGeometry(du.Rect(47, 18, 259, 27));
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_convert->setGeometry(du.Rect(12, 56, 292, 20));
    m_remove->setGeometry(du.Rect(12, 78, 292, 20));
    m_keep->setGeometry(du.Rect(12, 100, 292, 20));
    // done() makes the enum value exec()'s return value; kDoNotModify is 2, not QDialog::Rejected
    // (0).
    connect(m_convert, &QPushButton::clicked, this, [this] { done(kConvert); });
    connect(m_remove, &QPushButton::clicked, this, [this] { done(kRemove); });
    connect(m_keep, &QPushButton::clicked, this, [this] { done(kDoNotModify); });
}

QPushButton* CRemoveInheritTipDlg::Button(Result result) const
{
    switch (result) {
    case kConvert:
        return m_convert;
    case kDoNotModify:
        return m_keep;
    case kRemove:
        return m_remove;
    }
    // Reached only for a value outside the three enumerators, such as Button(Result(0)).
    return nullptr;
}

void CRemoveInheritTipDlg::reject()
{
    // Escape and the close box return the same value as the third button, so callers handle one
    // "keep" case.
    done(kDoNotModify);
}

} // namespace zal::bulk
