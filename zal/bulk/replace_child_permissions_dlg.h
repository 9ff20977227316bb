#pragma once

#include "zal/bulk/child_apply_mode.h"

#include <QDialog>

class QPushButton;

namespace zal::bulk {

// "Replace all child object permissions": asks how the children of a folder are to be rewritten.
// Either button sets Mode() and ends the dialog with OK; any other way out returns Cancel and
// leaves the mode kChildApplyNone.
class CReplaceChildPermissionsDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kIdReplaceWithInheritable = 1038;
    static constexpr int kIdCopySettings = 1039;

    explicit CReplaceChildPermissionsDlg(QWidget* parent = nullptr);

    ChildApplyMode Mode() const { return m_mode; }
    QPushButton* Button(int id) const;

private:
    ChildApplyMode m_mode = kChildApplyNone;
    QPushButton* m_replace;
    QPushButton* m_copy;
};

} // namespace zal::bulk
