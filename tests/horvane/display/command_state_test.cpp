/*
 * Checks GetCommandUi, which turns a CommandContext and a command id into the enabled flag, label
 * and check state shown for that command. Each test starts from a default-constructed context and
 * sets only the fields its rule depends on. The results therefore also pin down what the defaults
 * allow.
 */
#include "horvane/display/command_state.h"
#include "horvane/res/resource_ids.h"

#include <QTest>

using namespace horvane;
using namespace horvane::res;

class CommandStateTest : public QObject
{
    Q_OBJECT

private slots:
    void correctClockText_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("text");
        // A positive offset picks the "system behind" wording and a negative one the "system
        // ahead" wording, each with the size printed to three decimals. Zero gets neither word.
        QTest::newRow("behind") << 2.5 << "更改系統時間(系統落後 2.500 秒)";
        QTest::newRow("ahead") << -0.25 << "更改系統時間(系統超前 0.250 秒)";
        QTest::newRow("none") << 0.0 << "更改系統時間( 0.000 秒)";
        // -1.9996 must come out as 2.000: the milliseconds round up to 1000 and carry into the
        // whole seconds.
        QTest::newRow("milliseconds round up to 1000")
            << -1.9996 << "更改系統時間(系統超前 2.000 秒)";
    }
    void correctClockText()
    {
        QFETCH(double, offset);
        QFETCH(QString, text);
        CommandContext c;
        c.autoCorrect = false;
        c.offset = offset;
        const CommandUi ui = GetCommandUi(ID_CORRECT_CLOCK, c);
        QVERIFY(ui.enabled);
        QCOMPARE(ui.text, text);
    }

    void correctClockGreyedWithAutomaticCorrection()
    {
        CommandContext c;
        c.autoCorrect = true;
        c.offset = 2.5;
        const CommandUi ui = GetCommandUi(ID_CORRECT_CLOCK, c);
        // With automatic correction on, the command is disabled, and the label leaves the offset
        // out even though one is set.
        QVERIFY(!ui.enabled);
        QCOMPARE(ui.text, QStringLiteral("更改系統時間"));
    }

    void queriesNeedTheNetwork()
    {
        CommandContext c;
        c.network = false;
        c.autoCorrect = false;
        QVERIFY(!GetCommandUi(ID_QUERY_TIME, c).enabled);
        QVERIFY(!GetCommandUi(ID_CORRECT_CLOCK, c).enabled);
        c.network = true;
        // Setting network alone enables the query, so the default context counts as idle. Clearing
        // idle then disables it again.
        QVERIFY(GetCommandUi(ID_QUERY_TIME, c).enabled);
        c.idle = false;
        QVERIFY(!GetCommandUi(ID_QUERY_TIME, c).enabled);
    }

    void settingsDialogOnlyOnce()
    {
        CommandContext c;
        QVERIFY(GetCommandUi(ID_TIME_SETTINGS, c).enabled);
        c.settingsOpen = true;
        QVERIFY(!GetCommandUi(ID_TIME_SETTINGS, c).enabled);
    }

    void checkMarks_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("checked");
        QTest::newRow("title bar") << ID_TITLE_BAR << true;
        QTest::newRow("topmost") << ID_TOPMOST << false;
        QTest::newRow("top left") << ID_TOP_LEFT << false;
        QTest::newRow("bottom left") << ID_BOTTOM_LEFT << false;
        QTest::newRow("top right") << ID_TOP_RIGHT << false;
        QTest::newRow("bottom right") << ID_BOTTOM_RIGHT << true;
        QTest::newRow("minimised") << ID_MINIMIZE << true;
    }
    void checkMarks()
    {
        QFETCH(int, id);
        QFETCH(bool, checked);
        CommandContext c;
        // One context drives every row. Position "BottomRight" checks only that corner's item,
        // titleBar and hidden check their items, and topmost false leaves its item unchecked. All
        // seven items stay checkable and enabled.
        c.titleBar = true;
        c.topmost = false;
        c.position = QStringLiteral("BottomRight");
        c.hidden = true;
        const CommandUi ui = GetCommandUi(id, c);
        QVERIFY(ui.checkable);
        QCOMPARE(ui.checked, checked);
        QVERIFY(ui.enabled);
    }

    void hidingNeedsATrayToComeBack()
    {
        CommandContext c;
        c.trayAvailable = false;
        // Without a tray there would be no way to bring a hidden window back, so hiding is
        // refused.
        QVERIFY(!GetCommandUi(ID_MINIMIZE, c).enabled);
        c.hidden = true; // showing again is always possible
        QVERIFY(GetCommandUi(ID_MINIMIZE, c).enabled);
    }
};

QTEST_GUILESS_MAIN(CommandStateTest)
#include "command_state_test.moc"
