/*
 * Checks how ChooseDateTimeTool picks the program and arguments for the running desktop's
 * date-and-time settings. The lookup lambda stands in for a search on the path. It turns each name
 * listed as installed into a /usr/bin path and any other name into an empty string, which the
 * chooser treats as absent.
 */
#include "horvane/display/date_time_tool.h"

#include <QSet>
#include <QTest>

class DateTimeToolTest : public QObject
{
    Q_OBJECT

private slots:
    void choose_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        const QStringList all{"gnome-control-center", "systemsettings", "time-admin"};
        QTest::newRow("GNOME") << "GNOME" << all << "/usr/bin/gnome-control-center"
                               << QStringList{"datetime"};
        // The desktop value may be a colon-separated list; the GNOME entry after "ubuntu" still
        // selects the GNOME tool.
        QTest::newRow("Ubuntu's list")
            << "ubuntu:GNOME" << all << "/usr/bin/gnome-control-center" << QStringList{"datetime"};
        QTest::newRow("KDE") << "KDE" << all << "/usr/bin/systemsettings"
                             << QStringList{"kcm_clock"};
        // With systemsettings absent, KDE falls back to kcmshell5 with the "clock" module.
        QTest::newRow("KDE 5") << "KDE" << QStringList{"kcmshell5", "gnome-control-center"}
                               << "/usr/bin/kcmshell5" << QStringList{"clock"};
        QTest::newRow("Xfce") << "XFCE" << all << "/usr/bin/time-admin" << QStringList{};
        // When the desktop's own tool is missing, another installed tool is used instead of giving
        // up.
        QTest::newRow("own tool missing: another one")
            << "XFCE" << QStringList{"gnome-control-center"} << "/usr/bin/gnome-control-center"
            << QStringList{"datetime"};
        QTest::newRow("no desktop")
            << "" << QStringList{"lxqt-admin-time"} << "/usr/bin/lxqt-admin-time" << QStringList{};
        QTest::newRow("nothing installed") << "GNOME" << QStringList{} << "" << QStringList{};
    }
    void choose()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const QSet<QString> present(installed.begin(), installed.end());
        const auto tool = horvane::ChooseDateTimeTool(desktop, [&](const QString& name) {
            return present.contains(name) ? "/usr/bin/" + name : QString();
        });
        // An empty expected program marks the row where no tool is found, so the result must be
        // empty.
        if (program.isEmpty()) {
            QVERIFY(!tool);
            return;
        }
        QVERIFY(tool);
        QCOMPARE(tool->program, program);
        QCOMPARE(tool->arguments, arguments);
    }
};

QTEST_GUILESS_MAIN(DateTimeToolTest)
#include "date_time_tool_test.moc"
