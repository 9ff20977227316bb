/*
 * Shows a filter line above a four-column list of accounts and hides rows whose account does not
 * match the trimmed text. Each row stores its index into m_accounts under kAccountIndexRole, so
 * hidden rows still map back to their account. accept picks in a fixed order: the first selected
 * visible row; then empty text, which rejects; then typed text resolved through SecurityServices.
 * Text that resolves to nothing brings up a refusal and keeps the dialog open. NameFor turns the
 * chosen account into the name returned by ChosenName.
 */
#include "zal/ui/select_account_dlg.h"

#include "zal/platform/security_services.h"
#include "zal/ui/dialog_units.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zal::ui {
namespace {

// The index into m_accounts is stored in the Name column of each row.
constexpr int kAccountIndexRole = Qt::UserRole + 1;

QString TypeText(SidNameUse use)
{
    // Group and Alias both show as "Group"; any kind not listed shows as "Account".
    switch (use) {
    case SidNameUse::User:
        return QStringLiteral("User");
    case SidNameUse::Group:
    case SidNameUse::Alias:
        return QStringLiteral("Group");
    case SidNameUse::WellKnownGroup:
        return QStringLiteral("Well-known group");
    case SidNameUse::Computer:
        return QStringLiteral("Computer");
    default:
        return QStringLiteral("Account");
    }
}

bool Matches(const Account& account, const QString& text)
{
    // Empty text matches every row. The name and the qualified name match anywhere, but the SID
    // matches only as a prefix: "S-1-5-32" matches "S-1-5-32-544", while "32-544" does not.
    return text.isEmpty() || account.name.contains(text, Qt::CaseInsensitive) ||
           account.qualifiedName().contains(text, Qt::CaseInsensitive) ||
           account.sid.toString().startsWith(text, Qt::CaseInsensitive);
}

} // namespace

CSelectAccountDlg::CSelectAccountDlg(QWidget* parent)
    : CSelectAccountDlg(securityServices().knownAccounts(), securityServices(), parent)
{}

CSelectAccountDlg::CSelectAccountDlg(const QList<Account>& accounts, SecurityServices& services,
                                     QWidget* parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("Select User or Group"));
    setFont(DialogFont());
    Build(accounts);
    // The size is computed after setFont, because dialog units are derived from the font.
    const DialogUnits du(font());
    resize(du.Size(330, 230));
}

void CSelectAccountDlg::Build(const QList<Account>& accounts)
{
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Enter the object name to select:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(QStringLiteral("name, DOMAIN\\name or S-1-5-..."));
    prompt->setBuddy(m_edit);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(kColumnCount);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Domain"),
                             QStringLiteral("Type"), QStringLiteral("SID")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAllColumnsShowFocus(true);
    QList<QTreeWidgetItem*> rows;
    for (const Account& account : accounts) {
        // Rows without a valid SID or a name are skipped and never added to m_accounts, so the
        // stored indices stay dense.
        if (!account.sid.isValid() || account.name.isEmpty())
            continue;
        auto* row = new QTreeWidgetItem(
            {account.name, account.domain, TypeText(account.use), account.sid.toString()});
        // The index is taken before the append, so it equals the position the account is about to
        // get.
        row->setData(kColName, kAccountIndexRole, int(m_accounts.size()));
        m_accounts.append(account);
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
    m_list->header()->setStretchLastSection(true);
    // Every column before SID is sized to its contents; the SID column is last and stretches.
    for (int c = 0; c < kColSid; ++c)
        m_list->resizeColumnToContents(c);
    layout->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectAccountDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires only for the user's edits, so setting the text from code does not refilter.
    connect(m_edit, &QLineEdit::textEdited, this, &CSelectAccountDlg::ApplyFilter);
    // A double click selects the row before this runs, so accept takes that row through
    // FirstSelectedRow.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    m_edit->setFocus();
}

void CSelectAccountDlg::ApplyFilter(const QString& text)
{
    const QString wanted = text.trimmed();
    // What was selected under another filter is no longer what the user looks at.
    m_list->clearSelection();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        // The row's stored index, not its position in the list, finds the account.
        const Account& account = m_accounts.at(row->data(kColName, kAccountIndexRole).toInt());
        row->setHidden(!Matches(account, wanted));
    }
}

int CSelectAccountDlg::VisibleRowCount() const
{
    int n = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        n += m_list->topLevelItem(i)->isHidden() ? 0 : 1;
    return n;
}

QTreeWidgetItem* CSelectAccountDlg::FirstSelectedRow() const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        // Hidden rows are skipped even when they are selected.
        if (row->isSelected() && !row->isHidden())
            return row;
    }
    return nullptr;
}

std::optional<Account> CSelectAccountDlg::Resolve(const QString& text) const
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    Account account;
    // Text that starts with "S-" and parses as a SID is looked up only by SID, and a failed lookup
    // gives nothing. Text that does not parse falls through to the name lookup.
    if (typed.startsWith(QLatin1String("S-"), Qt::CaseInsensitive)) {
        if (const std::optional<Sid> sid = Sid::fromString(typed)) {
            if (m_services.lookupAccountSid(*sid, &account) == ERROR_SUCCESS)
                return account;
            return std::nullopt;
        }
    }
    if (m_services.lookupAccountName(typed, &account) == ERROR_SUCCESS)
        return account;
    return std::nullopt;
}

QString CSelectAccountDlg::NameFor(const Account& account) const
{
    Account bare;
    // The bare name is returned only when looking it up alone gives back the same SID; otherwise
    // the qualified name is returned.
    if (m_services.lookupAccountName(account.name, &bare) == ERROR_SUCCESS &&
        bare.sid == account.sid)
        return bare.name;
    return account.qualifiedName();
}

QString CSelectAccountDlg::UnknownNameText(const QString& text)
{
    return QStringLiteral("No user or group named \"%1\" was found.\nCheck the name, or choose "
                          "an account from the list.")
        .arg(text.trimmed());
}

void CSelectAccountDlg::accept()
{
    // A selected row wins over whatever is typed.
    if (QTreeWidgetItem* row = FirstSelectedRow()) {
        m_chosen = NameFor(m_accounts.at(row->data(kColName, kAccountIndexRole).toInt()));
        QDialog::accept();
        return;
    }
    const QString typed = m_edit->text();
    // Text made only of spaces counts as empty.
    if (typed.trimmed().isEmpty()) {
        // Nothing chosen and nothing typed: OK is taken as "no account", like Cancel.
        m_chosen.clear();
        QDialog::reject();
        return;
    }
    if (const std::optional<Account> account = Resolve(typed)) {
        m_chosen = NameFor(*account);
        QDialog::accept();
        return;
    }
    const QString text = UnknownNameText(typed);
    // Neither accept nor reject is called on this path, so the dialog stays open with the text
    // selected for retyping.
    if (m_messageSink)
        m_messageSink(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
    m_edit->setFocus();
    m_edit->selectAll();
}

} // namespace zal::ui
