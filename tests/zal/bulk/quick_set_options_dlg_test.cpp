// The quick-set "Options" dialog: defaults, title by kind, the trustee menu, scopes, files only.
#include "tests/support/popup_choice.h"
#include "zal/bulk/quick_set_options_dlg.h"
#include "zal/res/menu_158.h"
#include "zal/ui/dialog_units.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/qor_ex_button.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace zal;
using namespace zal::bulk;

namespace {

// Runs the dialog modally; `act` runs once it is shown and ends it.
int RunWith(CQuickSetOptionsDlg& dialog, std::function<void()> act)
{
    // The zero-time single shot runs inside exec()'s loop. QTRY_VERIFY waits until the dialog is
    // shown, and act must end the dialog, or exec() never returns.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        QTRY_VERIFY(dialog.isVisible());
        act();
    });
    return dialog.exec();
}

QPushButton* Button(CQuickSetOptionsDlg& dialog, const QString& text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    // A null return means no button carries that text.
    return nullptr;
}

} // namespace

class QuickSetOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void okAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("allow") << 0 << "Options - Allow Access";
        QTest::newRow("read only") << 1 << "Options - Read Only";
        QTest::newRow("deny") << 2 << "Options - Deny Access";
    }
    void okAtOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        CQuickSetOptionsDlg dialog;
        dialog.kind = QuickSetKind(kind);
        QString shownTitle;
        const int result = RunWith(dialog, [&] {
            shownTitle = dialog.windowTitle();
            // The first scope radio is checked by default. OK pressed at once gives the trustee
            // Everyone and flag byte 0x00.
            QVERIFY(dialog.ScopeRadio(0)->isChecked());
            QTest::mouseClick(Button(dialog, QStringLiteral("OK")), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shownTitle, title);
        QCOMPARE(dialog.TrusteeName(), QStringLiteral("Everyone"));
        QCOMPARE(int(dialog.FlagByte()), 0x00);
    }

    void scopes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("flags");
        // Each radio position maps to the byte at the same index: radio 1 gives 0x03, and radio 6
        // gives 0x09.
        const int expected[] = {0x00, 0x03, 0x02, 0x01, 0x0B, 0x0A, 0x09};
        for (int k = 0; k < 7; ++k)
            QTest::addRow("radio %d", k) << k << expected[k];
    }
    void scopes()
    {
        QFETCH(int, position);
        QFETCH(int, flags);
        CQuickSetOptionsDlg dialog;
        RunWith(dialog, [&] {
            QRadioButton* radio = dialog.ScopeRadio(position);
            // Clicks 6 pixels in from the left at mid height, so the click lands inside the radio.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            QTest::mouseClick(Button(dialog, QStringLiteral("OK")), Qt::LeftButton);
        });
        QCOMPARE(int(dialog.FlagByte()), flags);
    }

    void filesOnlyDisableTheScopes()
    {
        CQuickSetOptionsDlg dialog;
        // With allFiles set, all seven scope radios are disabled, and the flag byte stays 0x00
        // after accept.
        dialog.allFiles = true;
        bool anyEnabled = true;
        RunWith(dialog, [&] {
            // Cleared only once the dialog is shown, so the check still fails if act never runs.
            anyEnabled = false;
            for (int k = 0; k < 7; ++k)
                anyEnabled = anyEnabled || dialog.ScopeRadio(k)->isEnabled();
            dialog.accept();
        });
        QVERIFY(!anyEnabled);
        QCOMPARE(int(dialog.FlagByte()), 0x00);
    }

    void trusteeMenuChoices_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("TrustedInstaller")
            << int(res::kCmdTrusteeTrustedInstaller) << "NT Service\\TrustedInstaller";
        QTest::newRow("SYSTEM") << int(res::kCmdTrusteeSystem) << "SYSTEM";
        QTest::newRow("Administrators") << int(res::kCmdTrusteeAdministrators) << "Administrators";
    }
    // The pick button opens the trustee menu; the chosen item names the trustee.
    void trusteeMenuChoices()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        CQuickSetOptionsDlg dialog;
        QString label;
        RunWith(dialog, [&] {
            // The popup choice is set up before the click, because the click opens the trustee
            // menu.
            testsupport::ChoosePopupItemLater(id);
            QTest::mouseClick(dialog.PickButton(), Qt::LeftButton);
            label = dialog.NameLabel()->text();
            QTest::mouseClick(Button(dialog, QStringLiteral("OK")), Qt::LeftButton);
        });
        QCOMPARE(label, name);
        QCOMPARE(dialog.TrusteeName(), name);
    }

    void cancelledPickerKeepsTheName()
    {
        CQuickSetOptionsDlg dialog;
        RunWith(dialog, [&] {
            // Choosing SYSTEM sets the name; the Advanced choice then opens a modal picker.
            dialog.ChooseTrustee(res::kCmdTrusteeSystem);
            // Posted before ChooseTrustee opens the picker, so that it runs inside the picker's
            // own loop and rejects it. The name then stays SYSTEM.
            QTimer::singleShot(0, &dialog, [] {
                if (QWidget* picker = QApplication::activeModalWidget())
                    qobject_cast<QDialog*>(picker)->reject();
            });
            dialog.ChooseTrustee(res::kCmdTrusteeAdvanced);
            dialog.accept();
        });
        QCOMPARE(dialog.TrusteeName(), QStringLiteral("SYSTEM"));
    }

    void cancelGivesNoResult()
    {
        CQuickSetOptionsDlg dialog;
        const int result = RunWith(dialog, [&] {
            dialog.ChooseTrustee(res::kCmdTrusteeSystem);
            QTest::mouseClick(Button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        // After Cancel, TrusteeName() is empty, even though SYSTEM was chosen first.
        QCOMPARE(dialog.TrusteeName(), QString());
    }

    void laidOutInDialogUnits()
    {
        CQuickSetOptionsDlg dialog;
        // Every geometry is compared in dialog units derived from the dialog's own font.
        const ui::DialogUnits du(dialog.font());
        QCOMPARE(dialog.size(), du.Size(213, 249));
        QCOMPARE(Button(dialog, QStringLiteral("OK"))->geometry(), du.Rect(63, 223, 66, 17));
        QCOMPARE(Button(dialog, QStringLiteral("Cancel"))->geometry(), du.Rect(138, 223, 66, 17));
        QCOMPARE(dialog.NameLabel()->geometry(), du.Rect(44, 12, 136, 16));
        QCOMPARE(dialog.PickButton()->geometry(), du.Rect(184, 12, 20, 16));
        // The seventh scope radio's top is 65 + 120 = 185 dialog units.
        QCOMPARE(dialog.ScopeRadio(6)->geometry(), du.Rect(37, 65 + 120, 170, 14));
    }
};

QTEST_MAIN(QuickSetOptionsTest)
#include "quick_set_options_dlg_test.moc"
