/*
 * Checks the pure geometry helpers behind the clock window: default and restored placement, naming
 * and snapping to screen corners, and the layout of the child areas. It also covers the background
 * tile offset and edge-drag resizing. WinRect holds left, top, right and bottom, and every case
 * that needs a fixed screen uses 1024 x 768.
 */
#include "horvane/display/window_geometry.h"

#include <QTest>

using horvane::WinRect;

// Registered so that WinRect can serve as a QTest data column.
Q_DECLARE_METATYPE(WinRect)

namespace {
const WinRect kScreen1024{0, 0, 1024, 768};
}

class WindowGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultRect_data()
    {
        QTest::addColumn<WinRect>("screen");
        QTest::addColumn<WinRect>("expected");
        // The rows fit a width of max(270, screen width / 4) and a height of screen height / 6,
        // placed at the bottom left. For 1024 x 768, 1024 / 4 = 256 is raised to 270, and 768 / 6
        // = 128 puts the top at 640.
        QTest::newRow("1024x768") << kScreen1024 << WinRect{0, 640, 270, 768};
        QTest::newRow("1600x1200") << WinRect{0, 0, 1600, 1200} << WinRect{0, 1000, 400, 1200};
        QTest::newRow("narrow screen keeps 270")
            << WinRect{0, 0, 800, 600} << WinRect{0, 500, 270, 600};
    }
    void defaultRect()
    {
        QFETCH(WinRect, screen);
        QFETCH(WinRect, expected);
        const WinRect rect = horvane::DefaultRect(screen);
        QCOMPARE(rect, expected);
        // The default placement must read back as BottomLeft.
        QCOMPARE(horvane::GetPositionName(rect, screen), QStringLiteral("BottomLeft"));
    }

    void storedRect_data()
    {
        QTest::addColumn<WinRect>("stored");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<WinRect>("expected");
        QTest::newRow("on screen")
            << WinRect{100, 100, 400, 228} << true << WinRect{100, 100, 400, 228};
        // Swapped corners are put back in order before the other checks.
        QTest::newRow("reversed is normalised")
            << WinRect{400, 228, 100, 100} << true << WinRect{100, 100, 400, 228};
        // A rect that still overlaps the screen is kept as stored, even where it runs past the
        // edge.
        QTest::newRow("partly off screen")
            << WinRect{900, 700, 1200, 900} << true << WinRect{900, 700, 1200, 900};
        QTest::newRow("off screen") << WinRect{1100, 100, 1300, 200} << false << WinRect{};
        // A left side at 1024 shares only the edge with the screen, which is not enough to make
        // the rect usable.
        QTest::newRow("touching the right edge only")
            << WinRect{1024, 100, 1300, 200} << false << WinRect{};
        // A -999 in any field marks a value never stored and rejects the whole rect.
        QTest::newRow("never stored") << WinRect{-999, -999, -999, -999} << false << WinRect{};
        QTest::newRow("one value missing") << WinRect{100, 100, -999, 228} << false << WinRect{};
        QTest::newRow("no area") << WinRect{100, 100, 100, 228} << false << WinRect{};
    }
    void storedRect()
    {
        QFETCH(WinRect, stored);
        QFETCH(bool, usable);
        QFETCH(WinRect, expected);
        const auto rect = horvane::UsableStoredRect(stored, kScreen1024);
        QCOMPARE(rect.has_value(), usable);
        if (usable)
            QCOMPARE(*rect, expected);
    }

    void positionName_data()
    {
        QTest::addColumn<WinRect>("window");
        QTest::addColumn<QString>("name");
        // The rows show that a side counts as at the screen edge within 3 pixels: 2 and 3 match, 4
        // does not. A top of -5, past the edge, still matches.
        QTest::newRow("top left") << WinRect{2, 2, 300, 120} << "TopLeft";
        // The right side is within reach of the edge, but a top of 300 is near neither the top nor
        // the bottom, so no corner matches.
        QTest::newRow("right edge at W-2, top 300") << WinRect{722, 300, 1022, 400} << "AnyPlace";
        QTest::newRow("bottom left") << WinRect{3, 640, 273, 765} << "BottomLeft";
        QTest::newRow("top right") << WinRect{754, -5, 1021, 100} << "TopRight";
        QTest::newRow("bottom right") << WinRect{754, 640, 1024, 768} << "BottomRight";
        QTest::newRow("4 pixels off") << WinRect{4, 4, 300, 120} << "AnyPlace";
        // A full-screen rect matches every corner, so TopLeft wins by being checked first.
        QTest::newRow("covering the screen is top left first") << kScreen1024 << "TopLeft";
    }
    void positionName()
    {
        QFETCH(WinRect, window);
        QFETCH(QString, name);
        QCOMPARE(horvane::GetPositionName(window, kScreen1024), name);
    }

    void cornerMove_data()
    {
        QTest::addColumn<QString>("corner");
        QTest::addColumn<WinRect>("expected");
        QTest::newRow("BottomRight") << "BottomRight" << WinRect{754, 640, 1024, 768};
        QTest::newRow("TopRight") << "TopRight" << WinRect{754, 0, 1024, 128};
        QTest::newRow("TopLeft") << "TopLeft" << WinRect{0, 0, 270, 128};
        QTest::newRow("BottomLeft") << "BottomLeft" << WinRect{0, 640, 270, 768};
        QTest::newRow("unknown stays") << "AnyPlace" << WinRect{300, 200, 570, 328};
    }
    void cornerMove()
    {
        QFETCH(QString, corner);
        QFETCH(WinRect, expected);
        const WinRect window{300, 200, 570, 328}; // 270 x 128
        // Moving keeps the size and puts the rect flush in the named corner; an unknown name
        // leaves the rect where it is.
        const WinRect moved = horvane::CornerRect(window, corner, kScreen1024);
        QCOMPARE(moved, expected);
        if (corner != "AnyPlace")
            QCOMPARE(horvane::GetPositionName(moved, kScreen1024), corner);
    }

    void childLayout()
    {
        // Client 270 x 128: R = (19, 3, 259, 125).
        const auto withDate = horvane::LayoutForClient({270, 128}, true);
        QCOMPARE(withDate.status, (WinRect{1, 35, 19, 125}));
        // The time area takes three fifths of R's height of 122 with integer division: 3 + 366 / 5
        // = 3 + 73.
        const int split = 3 + (3 * 122) / 5; // 76
        QCOMPARE(withDate.time, (WinRect{19, 3, 259, split}));
        QVERIFY(withDate.date.has_value());
        // The date area starts one pixel below the split and ends at R's bottom.
        QCOMPARE(*withDate.date, (WinRect{19, split + 1, 259, 125}));

        const auto withoutDate = horvane::LayoutForClient({270, 128}, false);
        // Without a date, the time area fills all of R.
        QCOMPARE(withoutDate.time, (WinRect{19, 3, 259, 125}));
        QVERIFY(!withoutDate.date.has_value());
    }

    void tileOffset_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("offset");
        // A tile corner lies at (W/2 - 24, H/2 - 24); the offset is where the client's corner
        // falls inside a tile.
        QTest::newRow("270x128") << QSize(270, 128) << QPoint(33, 8);
        QTest::newRow("centred exactly") << QSize(48, 48) << QPoint(0, 0);
        // For a client smaller than a tile the corner lies at (-14, -19), so the offset is (14,
        // 19).
        QTest::newRow("smaller than a tile") << QSize(20, 10) << QPoint(14, 19);
    }
    void tileOffset()
    {
        QFETCH(QSize, client);
        QFETCH(QPoint, offset);
        const QPoint got = horvane::TileOffset(client, QSize(48, 48));
        QCOMPARE(got, offset);
        // The tile corner the rule asks for is a multiple of the tile away from the offset.
        const int x0 = client.width() / 2 - 24;
        // Adding 48 before the second modulo keeps the check right when x0 is negative, because %
        // in C++ keeps the sign of its left operand.
        QCOMPARE(((x0 + got.x()) % 48 + 48) % 48, 0);
    }

    void keepInside_data()
    {
        QTest::addColumn<WinRect>("window");
        QTest::addColumn<WinRect>("expected");
        QTest::newRow("inside") << WinRect{10, 10, 280, 138} << WinRect{10, 10, 280, 138};
        // A rect past the bottom right is shifted back with its 270 x 128 size kept, so it ends at
        // 754, 640.
        QTest::newRow("below and right")
            << WinRect{900, 700, 1170, 828} << WinRect{754, 640, 1024, 768};
        QTest::newRow("above and left") << WinRect{-50, -20, 220, 108} << WinRect{0, 0, 270, 128};
        // A rect larger than the screen is cut down to the screen itself.
        QTest::newRow("larger than the screen")
            << WinRect{-10, 0, 1100, 800} << WinRect{0, 0, 1024, 768};
    }
    void keepInside()
    {
        QFETCH(WinRect, window);
        QFETCH(WinRect, expected);
        QCOMPARE(horvane::KeepInside(window, kScreen1024), expected);
    }

    void resizeEdges_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("edges");
        QTest::newRow("middle") << QPoint(100, 60) << 0;
        QTest::newRow("left") << QPoint(0, 60) << int(Qt::LeftEdge);
        // With a 4-pixel band on a 270-wide client, x = 266 falls inside the right band, while x =
        // 270 lies past the client and gives no edge.
        QTest::newRow("right") << QPoint(266, 60) << int(Qt::RightEdge);
        QTest::newRow("top") << QPoint(100, 3) << int(Qt::TopEdge);
        QTest::newRow("bottom right") << QPoint(269, 127) << int(Qt::RightEdge | Qt::BottomEdge);
        QTest::newRow("top left") << QPoint(1, 1) << int(Qt::LeftEdge | Qt::TopEdge);
        QTest::newRow("outside") << QPoint(270, 60) << 0;
    }
    void resizeEdges()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, edges);
        QCOMPARE(int(horvane::ResizeEdgesAt(pos, QSize(270, 128), 4)), edges);
        // A band of 0 gives no resize edge at any point.
        QCOMPARE(int(horvane::ResizeEdgesAt(pos, QSize(270, 128), 0)), 0); // title bar on
    }

    void resizedGeometry()
    {
        const QRect start(100, 100, 270, 128);
        // Dragging the right and bottom edges by (30, 20) grows the size and leaves the origin
        // alone.
        QCOMPARE(
            horvane::ResizedGeometry(start, Qt::RightEdge | Qt::BottomEdge, {30, 20}, {60, 40}),
            QRect(100, 100, 300, 148));
        // Dragging the left and top edges moves x and y by the delta and changes the size by the
        // opposite amount: 270 + 10 = 280 and 128 - 5 = 123.
        QCOMPARE(horvane::ResizedGeometry(start, Qt::LeftEdge | Qt::TopEdge, {-10, 5}, {60, 40}),
                 QRect(90, 105, 280, 123));
        // No smaller than the minimum, the opposite edge staying put.
        QCOMPARE(horvane::ResizedGeometry(start, Qt::Edges(Qt::LeftEdge), {500, 0}, {60, 40}),
                 QRect(310, 100, 60, 128));
        // In the left-edge case above, a width of 270 - 500 is held at 60 with the right side
        // fixed at 370, so x = 310. Here the bottom moved up by 500 likewise stops at the 40-pixel
        // minimum height, with the top staying at 100.
        QCOMPARE(horvane::ResizedGeometry(start, Qt::Edges(Qt::BottomEdge), {0, -500}, {60, 40}),
                 QRect(100, 100, 270, 40));
    }
};

QTEST_GUILESS_MAIN(WindowGeometryTest)
#include "window_geometry_test.moc"
