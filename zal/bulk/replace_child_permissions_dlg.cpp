/*
 * Builds the two-button choice of how a folder's children are rewritten. Each button records its
 * ChildApplyMode and then ends with ui::kIdOk, so Mode() is set only on that path. Button() maps
 * the two control ids to those buttons.
 */
#include "zal/bulk/replace_child_permissions_dlg.h"

#include "zal/ui/dialog_units.h"
#include "zal/ui/private_messages.h"

#include <QPushButton>

namespace zal::bulk {

CReplaceChildPermissionsDlg::CReplaceChildPermissionsDlg(QWidget* parent)
    : QDialog(parent),
      m_replace(new QPushButton(QStringLiteral("Replace all child object permissions with "
                                               "inheritable permissions from this object"),
                                this)),
      m_copy(new QPushButton(QStringLiteral("Copy security settings from this object"), this))
{
    setWindowTitle(QStringLiteral("Replace all child object permissions"));
    setFont(ui::DialogFont());
    const ui::DialogUnits du(font());
    setFixedSize(du.Size(316, 110));
    m_replace->setGeometry(du.Rect(11, 12, 294, 40));
    m_copy->setGeometry(du.Rect(11, 56, 294, 40));
    connect(m_replace, &QPushButton::clicked, this, [this] {
        // The mode is stored before done(), so it is already in place when exec() returns.
        m_mode = kChildApplyInherit;
        done(ui::kIdOk);
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        m_mode = kChildApplyCopy;
        done(ui::kIdOk);
    });
}

QPushButton* CReplaceChildPermissionsDlg::Button(int id) const
{
    switch (id) {
    case kIdReplaceWithInheritable:
        return m_replace;
    case kIdCopySettings:
        return m_copy;
    // Any id other than the two control ids yields null.
    default:
        return nullptr;
    }
}

} // namespace zal::bulk
