#pragma once

#include "zal/platform/accounts.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zal {
class SecurityServices;
}

namespace zal::ui {

// The modal "Select User or Group" dialog: every account the platform layer can name (well-known
// accounts, Linux users and groups, accounts of other sources), filtered as the user types. OK
// takes the first selected row; with no row selected the typed text is taken as an account name
// ("name" or "DOMAIN\name") or a SID string ("S-1-5-32-544") and must resolve to an account.
class CSelectAccountDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column
    {
        kColName,
        kColDomain,
        kColType,
        kColSid,
        kColumnCount
    };

    // Lists the accounts of securityServices().
    explicit CSelectAccountDlg(QWidget* parent = nullptr);
    // Lists `accounts` and resolves typed text through `services`.
    CSelectAccountDlg(const QList<Account>& accounts, SecurityServices& services,
                      QWidget* parent = nullptr);

    // The chosen account's name after OK: the bare name when it alone names that account
    // ("Administrators"), else "DOMAIN\name".
    QString ChosenName() const { return m_chosen; }

    // Where refusals go; a message box over the dialog unless set.
    using MessageSink = std::function<void(const QString& text)>;
    void SetMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }

    QLineEdit* NameEdit() const { return m_edit; }
    QTreeWidget* AccountList() const { return m_list; }
    // Rows left visible by the filter.
    int VisibleRowCount() const;

    // The account typed text names: a SID string or an account name; nothing when none.
    std::optional<Account> Resolve(const QString& text) const;
    // The shortest name that still resolves to `account`.
    QString NameFor(const Account& account) const;

    // The refusal shown for text that names no account.
    static QString UnknownNameText(const QString& text);

public slots:
    void accept() override;

private:
    void Build(const QList<Account>& accounts);
    void ApplyFilter(const QString& text);
    QTreeWidgetItem* FirstSelectedRow() const;

    SecurityServices& m_services;
    QLineEdit* m_edit = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QList<Account> m_accounts; // in row order
    QString m_chosen;
    MessageSink m_messageSink;
};

} // namespace zal::ui
