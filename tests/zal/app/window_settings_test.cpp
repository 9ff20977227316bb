/*
 * Tests of the [STATE] section of ZAL.ini and of window placement. Each read test writes an INI
 * into a temporary folder, reads it with WindowSettings::read and compares single fields, while
 * the write tests check the exact file text and that other sections survive. A line break in the
 * open path must leave the stored file as it was. The placement tests apply settings to a bare
 * QWidget through CZALDlg::ApplyPlacement and check its size, its maximised state and its
 * centring.
 */
#include "zal/app/window_settings.h"
#include "zal/app/zal_dlg.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using zal::WindowSettings;

class WindowSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingFileGivesBrowseMode()
    {
        QTemporaryDir dir;
        const WindowSettings s = WindowSettings::read(dir.filePath(QStringLiteral("ZAL.ini")));
        QCOMPARE(s, WindowSettings{});
        // The default WindowSettings, also returned for a missing file, has view mode 2.
        QCOMPARE(int(s.viewMode), 2);
    }

    // Each row is the whole INI text with the view mode, left edge and open path expected back.
    // "kept in one byte" stores 258, and 258 mod 256 = 2. In the line-break row, the stray "lines"
    // line costs OPENPATH its value, while VIEWMODE=1 after it is still read. In "path cut to
    // 259", "/" plus 300 letters keeps "/" plus 258, so 259 characters in all.
    void readsKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("openPath");
        QTest::newRow("edit mode") << "[STATE]\nVIEWMODE=1\nWND_LEFT=20\n" << 1 << 20 << "";
        QTest::newRow("any other mode") << "[STATE]\nVIEWMODE=7\n" << 7 << 0 << "";
        QTest::newRow("kept in one byte") << "[STATE]\nVIEWMODE=258\n" << 2 << 0 << "";
        QTest::newRow("keys missing, no mode") << "[STATE]\nOPENPATH=/data\n" << 2 << 0 << "/data";
        QTest::newRow("value cut by a line break is not taken")
            << "[STATE]\nOPENPATH=/data/two\nlines\nVIEWMODE=1\n"
            << 1 << 0 << "";
        QTest::newRow("comment after a value") << "[STATE]\nOPENPATH=/data\n; note\n"
                                               << 2 << 0 << "/data";
        QTest::newRow("path cut to 259")
            << "[STATE]\nOPENPATH=/" + QString(300, u'a') << 2 << 0 << "/" + QString(258, u'a');
    }
    void readsKeys()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZAL.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text is written as UTF-8, so the 300-letter row is plain ASCII on disk.
        f.write(text.toUtf8());
        f.close();
        const WindowSettings s = WindowSettings::read(path);
        QTEST(int(s.viewMode), "viewMode");
        QTEST(s.left, "left");
        QTEST(s.openPath, "openPath");
    }

    void writesAllSevenKeysKeepingOtherSections()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZAL.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file starts with a section of its own, which must stay ahead of the rewritten
        // [STATE].
        f.write("[OTHER]\nA=1\n");
        f.close();
        WindowSettings s;
        s.viewMode = 1;
        // setRect keeps edges, not a width and height: left 10 plus width 300 gives WND_RIGHT=310,
        // and top 20 plus height 400 gives WND_BOTTOM=420.
        s.setRect(QRect(10, 20, 300, 400));
        s.isMax = 1;
        QVERIFY(s.write(path));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("[OTHER]\nA=1\n[STATE]\nVIEWMODE=1\nWND_LEFT=10\nWND_TOP=20\n"
                                "WND_RIGHT=310\nWND_BOTTOM=420\nWND_ISMAX=1\nOPENPATH=\n"));
        // Reading the written file back gives a value equal to s, field for field.
        QCOMPARE(WindowSettings::read(path), s);
    }

    // A folder name with a line break can't be stored: the old value stays, the file stays whole.
    void openPathWithLineBreakKeepsTheOldValue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("LF") << "/data/a\nVIEWMODE=9";
        QTest::newRow("CR") << "/data/a\r[OTHER]";
    }
    void openPathWithLineBreakKeepsTheOldValue()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("ZAL.ini"));
        WindowSettings s;
        s.viewMode = 1;
        s.setOpenPath(QStringLiteral("/data/old"));
        QVERIFY(s.write(ini));
        s.setOpenPath(path);
        // The result is not checked; the read below decides what was stored.
        s.write(ini);
        const WindowSettings back = WindowSettings::read(ini);
        // The old path survives, and the "VIEWMODE=9" smuggled into the LF row does not replace
        // view mode 1.
        QCOMPARE(back.openPath, QStringLiteral("/data/old"));
        QCOMPARE(int(back.viewMode), 1);
    }

    void unwritableFileIsLostSilently()
    {
        WindowSettings s;
        // The folder does not exist, so write returns false.
        QVERIFY(!s.write(QStringLiteral("/proc/nonexistent/ZAL.ini")));
    }

    // With nothing stored, the window gets 1150 by 688 and is centred. A stored width of 8 is
    // raised to the widget's minimum width of 320, while the stored height of 400 is kept. With
    // isMax set, only the maximised state is checked, not the size.
    void placement_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<int>("isMax");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("nothing stored") << QRect() << 0 << QSize(1150, 688) << false;
        QTest::newRow("narrow but tall is kept")
            << QRect(5, 5, 8, 400) << 0 << QSize(320, 400) << false;
        QTest::newRow("stored rectangle")
            << QRect(40, 50, 700, 500) << 0 << QSize(700, 500) << false;
        QTest::newRow("maximised") << QRect(40, 50, 700, 500) << 1 << QSize() << true;
    }
    void placement()
    {
        QFETCH(QRect, stored);
        QFETCH(int, isMax);
        QFETCH(QSize, expectedSize);
        QFETCH(bool, maximized);
        WindowSettings s;
        // An invalid rectangle is not stored, which gives the "nothing stored" case.
        if (stored.isValid())
            s.setRect(stored);
        s.isMax = isMax;
        QWidget w;
        // This minimum size is what raises the narrow rectangle's width to 320.
        w.setMinimumSize(320, 300);
        zal::CZALDlg::ApplyPlacement(&w, s);
        QCOMPARE(w.isMaximized() || (w.windowState() & Qt::WindowMaximized), maximized);
        if (!maximized)
            QCOMPARE(w.size(), expectedSize);
        if (!stored.isValid()) {
            const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
            // The window's centre may sit up to 2 pixels, counted as a Manhattan distance, from
            // the centre of the screen's available area.
            QVERIFY((w.geometry().center() - centre).manhattanLength() <= 2);
        }
    }
};

// QTEST_MAIN builds a QApplication, which QWidget and primaryScreen() need.
QTEST_MAIN(WindowSettingsTest)
#include "window_settings_test.moc"
