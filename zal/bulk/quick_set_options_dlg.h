#pragma once

#include "zal/security/quick_set.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QRadioButton;

namespace zal::ui {
class CQORExButton;
}

namespace zal::bulk {

// The "Options" dialog of the three quick sets: the trustee of the new entry (chosen through the
// trustee menu) and its "Apply To" scope.
class CQuickSetOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    enum ControlId
    {
        kIdPick = 1038,
        kIdFirstScope = 1039, // seven radios 1039..1045 in ApplyTo order
        kIdName = 1046,
    };
    static constexpr int kMaxTrusteeName = 299; // characters kept of the name

    explicit CQuickSetOptionsDlg(QWidget* parent = nullptr);

    // Set before the dialog runs.
    QuickSetKind kind = QuickSetKind::Allow;
    // Every selected item is a file: the scope radios are disabled.
    bool allFiles = false;

    // Results after OK.
    QString TrusteeName() const { return m_trusteeName; }
    std::uint8_t FlagByte() const { return m_flagByte; }

    // The caption of the main window's button for a kind ("Allow Access", "Read Only",
    // "Deny Access").
    static QString KindCaption(QuickSetKind kind);

    // Controls, for the command and tests.
    QLabel* NameLabel() const { return m_name; }
    ui::CQORExButton* PickButton() const { return m_pick; }
    QRadioButton* ScopeRadio(int position) const { return m_scopes.at(position); }
    // Applies the choice of trustee-menu command `id` to the name label.
    void ChooseTrustee(int id);

    int exec() override;

public slots:
    void accept() override;

private:
    void OnPick();

    QLabel* m_name = nullptr;
    ui::CQORExButton* m_pick = nullptr;
    std::array<QRadioButton*, 7> m_scopes{};
    QString m_trusteeName;
    std::uint8_t m_flagByte = 0;
};

} // namespace zal::bulk
