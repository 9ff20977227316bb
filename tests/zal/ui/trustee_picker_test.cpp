// The trustee menu's names and the "Select User or Group" dialog: filter, typed names and SID
// strings, refusals, several rows selected, cancel.
#include "zal/platform/security_services.h"
#include "zal/res/menu_158.h"
#include "zal/ui/select_account_dlg.h"
#include "zal/ui/trustee_menu.h"
#include "zal/ui/ui_environment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace zal;
using namespace zal::ui;

namespace {

// Matches "DOMAIN\name", or the bare name when the domain is empty, exactly and with case, and
// returns null when no row matches. Callers dereference the result directly, so every name they
// pass must be listed.
QTreeWidgetItem* RowNamed(QTreeWidget* list, const QString& qualified)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        const QString domain = row->text(CSelectAccountDlg::kColDomain);
        const QString name = row->text(CSelectAccountDlg::kColName);
        if ((domain.isEmpty() ? name : domain + QLatin1Char('\\') + name) == qualified)
            return row;
    }
    return nullptr;
}

// Types `text` as a user does (each key edits the field and re-filters the list).
void Type(CSelectAccountDlg& dialog, const QString& text)
{
    // Select-all plus Backspace clears the field as one edit, so the new text replaces what was
    // there instead of appending.
    dialog.NameEdit()->selectAll();
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Backspace);
    QTest::keyClicks(dialog.NameEdit(), text);
}

} // namespace

class TrusteePickerTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a menu command with the name it must give; a command that is not a trustee
    // command gives an empty string.
    void menuCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("current user") << int(res::kCmdTrusteeCurrentUser) << "alice";
        QTest::newRow("Everyone") << int(res::kCmdTrusteeEveryone) << "Everyone";
        QTest::newRow("Administrators") << int(res::kCmdTrusteeAdministrators) << "Administrators";
        QTest::newRow("TrustedInstaller")
            << int(res::kCmdTrusteeTrustedInstaller) << "NT Service\\TrustedInstaller";
        QTest::newRow("SYSTEM") << int(res::kCmdTrusteeSystem) << "SYSTEM";
        QTest::newRow("not a trustee command") << int(res::kCmdRefresh) << "";
    }
    void menuCommands()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        // Fixes the current user's name so that its row has a known answer. A null owner is
        // enough, because none of these commands opens the dialog.
        Environment().currentUserName = QStringLiteral("alice");
        QCOMPARE(TrusteeFromCommand(id, nullptr), name);
    }

    // "Advanced..." runs the dialog; cancelling it gives no name and no message.
    void advancedCancelled()
    {
        QWidget owner;
        bool sawDialog = false;
        // TrusteeFromCommand runs the dialog modally and does not return until it closes. This
        // zero-delay timer therefore fires inside the dialog's event loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CSelectAccountDlg*>(QApplication::activeModalWidget());
            // Kept so the test can check afterwards that a dialog really opened; the empty result
            // alone would also pass without one.
            sawDialog = dialog != nullptr;
            if (dialog) {
                Type(*dialog, QStringLiteral("Everyone"));
                dialog->reject();
            }
        });
        QCOMPARE(TrusteeFromCommand(res::kCmdTrusteeAdvanced, &owner), QString());
        QVERIFY(sawDialog);
    }

    void advancedChosenRow()
    {
        QWidget owner;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CSelectAccountDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Clearing first leaves just one selected row, the one the command must return.
            dialog->AccountList()->clearSelection();
            RowNamed(dialog->AccountList(), QStringLiteral("NT AUTHORITY\\SYSTEM"))
                ->setSelected(true);
            dialog->accept();
        });
        // The row is listed as NT AUTHORITY\SYSTEM, yet the command gives the bare name.
        QCOMPARE(TrusteeFromCommand(res::kCmdTrusteeAdvanced, &owner), QStringLiteral("SYSTEM"));
    }

    void listsEveryAccount()
    {
        CSelectAccountDlg dialog;
        const QList<Account> all = securityServices().knownAccounts();
        // One row per account the security services know, none merged or dropped.
        QCOMPARE(dialog.AccountList()->topLevelItemCount(), all.size());
        QVERIFY(RowNamed(dialog.AccountList(), QStringLiteral("BUILTIN\\Administrators")));
        QVERIFY(RowNamed(dialog.AccountList(), QStringLiteral("Everyone")));
        QVERIFY(RowNamed(dialog.AccountList(), QStringLiteral("Unix Group\\root")));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("mustShow");
        QTest::addColumn<QStringList>("mustHide");
        // Each row holds the typed text, the qualified names that must stay visible and those that
        // must be hidden. Matching ignores case and takes parts of names, domain-qualified text
        // and SID prefixes.
        QTest::newRow("part of a name, any case")
            << "ADMINIS" << QStringList{"BUILTIN\\Administrators"}
            << QStringList{"Everyone", "NT AUTHORITY\\SYSTEM"};
        QTest::newRow("domain and name")
            << "nt authority\\sys" << QStringList{"NT AUTHORITY\\SYSTEM"}
            << QStringList{"BUILTIN\\Administrators"};
        QTest::newRow("SID prefix")
            << "S-1-5-32-54" << QStringList{"BUILTIN\\Administrators"} << QStringList{"Everyone"};
        QTest::newRow("nothing matches")
            << "zz-no-such-account" << QStringList{} << QStringList{"Everyone"};
        QTest::newRow("empty shows all")
            << "" << QStringList{"Everyone", "BUILTIN\\Administrators"} << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, mustShow);
        QFETCH(QStringList, mustHide);
        CSelectAccountDlg dialog;
        // Typing "x" first makes the next Type a real edit even for the empty row. Its Backspace
        // then clears a filtered list, which must show every row again.
        Type(dialog, QStringLiteral("x"));
        Type(dialog, text);
        for (const QString& name : mustShow)
            QVERIFY2(!RowNamed(dialog.AccountList(), name)->isHidden(), qPrintable(name));
        for (const QString& name : mustHide)
            QVERIFY2(RowNamed(dialog.AccountList(), name)->isHidden(), qPrintable(name));
        // When nothing should show, every row must be hidden, not only the listed ones.
        if (mustShow.isEmpty())
            QCOMPARE(dialog.VisibleRowCount(), 0);
    }

    // With no row selected OK takes the typed text.
    void typed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chosen"); // empty: refused
        // The expected names show that a typed domain-qualified name comes back bare when the bare
        // name finds the same account, and stays qualified when it would not.
        QTest::newRow("name, any case") << "everyone"
                                        << "Everyone";
        QTest::newRow("DOMAIN\\name") << "BUILTIN\\Users"
                                      << "Users";
        QTest::newRow("a name the bare form would not reach") << "Unix Group\\root"
                                                              << "Unix Group\\root";
        QTest::newRow("SID string") << "S-1-5-18"
                                    << "SYSTEM";
        QTest::newRow("SID string, lower case") << "s-1-5-32-544"
                                                << "Administrators";
        QTest::newRow("unknown name") << "no-such-account-here"
                                      << "";
        QTest::newRow("SID without an account") << "S-1-5-21-1-2-3-4242"
                                                << "";
        QTest::newRow("unknown domain") << "NOWHERE\\Administrators"
                                        << "";
    }
    void typed()
    {
        QFETCH(QString, text);
        QFETCH(QString, chosen);
        CSelectAccountDlg dialog;
        QStringList messages;
        // Messages go to this sink instead of a message box, so the test can read them and nothing
        // waits for a click.
        dialog.SetMessageSink([&](const QString& m) { messages.append(m); });
        // Shown, so that isVisible below tells whether OK closed the dialog.
        dialog.show();
        Type(dialog, text);
        // Return in the name field presses OK.
        QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
        if (chosen.isEmpty()) {
            // A refusal gives exactly one message, built from the typed text. The dialog stays
            // open and its result stays Rejected.
            QCOMPARE(messages, QStringList{CSelectAccountDlg::UnknownNameText(text)});
            QVERIFY(dialog.isVisible()); // the user can correct the name
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        } else {
            QVERIFY(messages.isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.ChosenName(), chosen);
        }
    }

    void severalSelectedGiveTheFirst()
    {
        CSelectAccountDlg dialog;
        // SYSTEM is selected first, so the expected result shows that list order decides, not
        // selection order.
        RowNamed(dialog.AccountList(), QStringLiteral("NT AUTHORITY\\SYSTEM"))->setSelected(true);
        RowNamed(dialog.AccountList(), QStringLiteral("Everyone"))->setSelected(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Everyone is listed before SYSTEM.
        QCOMPARE(dialog.ChosenName(), QStringLiteral("Everyone"));
    }

    void selectedRowHiddenByFilterIsNotTaken()
    {
        CSelectAccountDlg dialog;
        QStringList messages;
        dialog.SetMessageSink([&](const QString& m) { messages.append(m); });
        RowNamed(dialog.AccountList(), QStringLiteral("Everyone"))->setSelected(true);
        // Typing SYSTEM hides the selected Everyone row. The expected SYSTEM shows that the hidden
        // selection is passed over.
        Type(dialog, QStringLiteral("SYSTEM"));
        dialog.accept();
        QCOMPARE(dialog.ChosenName(), QStringLiteral("SYSTEM"));
        QVERIFY(messages.isEmpty());
    }

    void cancelGivesNothing()
    {
        CSelectAccountDlg dialog;
        QStringList messages;
        dialog.SetMessageSink([&](const QString& m) { messages.append(m); });
        RowNamed(dialog.AccountList(), QStringLiteral("Everyone"))->setSelected(true);
        // Cancelling with a row selected gives an empty name and posts no message.
        dialog.reject();
        QCOMPARE(dialog.ChosenName(), QString());
        QVERIFY(messages.isEmpty());
    }
};

QTEST_MAIN(TrusteePickerTest)
#include "trustee_picker_test.moc"
