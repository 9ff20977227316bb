// PNG loading, the button's looks and the progress bar's drawing and notification.
#include "zal/ui/image_effects.h"
#include "zal/ui/list_setup.h"
#include "zal/ui/png_image.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/qor_progress_ctrl.h"
#include "zal/ui/sys_colors.h"
#include "zal/ui/ui_environment.h"

#include <QEnterEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

using namespace zal::ui;

namespace {

// Counts the "bar is full" messages it receives.
class Parent : public QWidget
{
public:
    // Rises by one for each event whose type is kMsgBarFull; tests read it after the event loop
    // has run.
    int barFull = 0;

protected:
    // Counts the notification and still hands every event on to QWidget::event, so normal widget
    // handling is unchanged.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Type(kMsgBarFull))
            ++barFull;
        return QWidget::event(e);
    }
};

QImage Grab(QWidget& w)
{
    // Converts to RGB32 so pixel checks compare opaque colours whatever format the grab produced.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of row `y` in [x0, x1) differ from `color`.
int Differing(const QImage& image, int y, int x0, int x1, QColor color)
{
    // Compares rgb() only, so alpha is ignored; the range is half open, so x1 itself is not
    // checked.
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += image.pixelColor(x, y).rgb() != color.rgb();
    return n;
}

} // namespace

class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test so a theme setting made by one test cannot carry into the next; tests
    // that never set it, such as the animation test, get the environment's default.
    void cleanup() { Environment().themeActive.reset(); }

    // Id 9999 names no PNG: it yields a null image and a false result, and the failed load must
    // leave the caller's image at its old 2 x 2 size. Id 172 loads as a 16 x 16 premultiplied
    // bitmap, and the app icon offers 4 sizes.
    void missingPngGivesNothing()
    {
        QVERIFY(LoadPngImage(9999).isNull());
        QImage untouched(2, 2, QImage::Format_RGB32);
        QVERIFY(!LoadPngBitmap(9999, &untouched));
        QCOMPARE(untouched.size(), QSize(2, 2));

        QImage bitmap;
        QVERIFY(LoadPngBitmap(172, &bitmap));
        QCOMPARE(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(bitmap.size(), QSize(16, 16));
        QCOMPARE(LoadAppIcon().availableSizes().size(), 4);
    }

    // Opaque red at opacity 128 over white keeps red at 255 and gives green 255 * (1 - 128/255),
    // about 127. Pixel (10, 10) lies inside the image drawn at (2, 2) to (17, 17); (0, 0) lies
    // outside and stays white. The null image must draw nothing.
    void blendUsesPixelAlphaTimesOpacity()
    {
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0, 255));
        QImage target(20, 20, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter p(&target);
            BlendImage16(p, red, 2, 2, 128);
            BlendImage16(p, QImage(), 0, 0, 255); // nothing to draw
        }
        const QColor c = target.pixelColor(10, 10);
        QCOMPARE(c.red(), 255);
        QVERIFY(qAbs(c.green() - 127) <= 1);
        QCOMPARE(target.pixelColor(0, 0), QColor(Qt::white));
    }

    // The rows expect the disabled look to keep 60% of the alpha (255 to 153, 100 to 60) and to
    // turn red into grey, while the hot look lightens mid grey from 128 to 169 but leaves black
    // and pure red as they are.
    void iconLooks_data()
    {
        QTest::addColumn<QColor>("in");
        QTest::addColumn<QColor>("disabled");
        QTest::addColumn<QColor>("hot");
        QTest::newRow("red") << QColor(255, 0, 0, 255) << QColor(76, 76, 76, 153)
                             << QColor(255, 0, 0, 255);
        QTest::newRow("mid grey, half alpha")
            << QColor(128, 128, 128, 100) << QColor(128, 128, 128, 60)
            << QColor(169, 169, 169, 100);
        QTest::newRow("black") << QColor(0, 0, 0, 255) << QColor(0, 0, 0, 153)
                               << QColor(0, 0, 0, 255);
    }
    void iconLooks()
    {
        QFETCH(QColor, in);
        QFETCH(QColor, disabled);
        QFETCH(QColor, hot);
        // A single pixel is enough, since both looks act on each pixel on its own.
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixelColor(0, 0, in);
        QCOMPARE(DisabledLook(image).pixelColor(0, 0), disabled);
        QCOMPARE(HotLook(image).pixelColor(0, 0), hot);
    }

    // With no icon loaded the layout still reserves the icon's 30 pixels plus 16, so columns 0 to
    // 45 must show only the face colour and the caption starts at column 46. Without text the
    // whole button is plain face.
    void buttonWithMissingImageDrawsFaceAndText()
    {
        CQORExButton button(QStringLiteral("Missing image"));
        button.SetPngIcon(9999, 30, true);
        QVERIFY(!button.HasIcon());
        button.resize(190, 44);
        const QColor face = GetSysColor(SysColor::BtnFace, &button);
        const QImage shot = Grab(button);
        // Face where the icon would be, text from icon size + 16 on.
        for (int y = 0; y < 44; ++y)
            QCOMPARE(Differing(shot, y, 0, 46, face), 0);
        int textPixels = 0;
        for (int y = 0; y < 44; ++y)
            textPixels += Differing(shot, y, 46, 190, face);
        // More than 50 differing pixels shows the caption was really drawn, not just a stray
        // pixel.
        QVERIFY(textPixels > 50);

        button.SetWithText(false);
        const QImage plain = Grab(button);
        for (int y = 0; y < 44; ++y)
            QCOMPARE(Differing(plain, y, 0, 190, face), 0);
    }

    void buttonLooksFollowState()
    {
        CQORExButton button(QStringLiteral("Allow Access"));
        // An icon size of -1 makes the button take the size from the image, 30 here.
        button.SetPngIcon(132, -1, true); // green disc, 30 x 30
        QCOMPARE(button.IconSize(), 30);
        button.resize(190, 44);
        // With the icon 30 pixels high in a 44-pixel button, the probe (23, 30) falls in its lower
        // half.
        const QPoint probe(8 + 15, 22 + 8); // lower half of the disc, away from the check mark

        const QColor normal = Grab(button).pixelColor(probe);
        QVERIFY(normal.green() > normal.red() + 40);

        // Sending the enter event directly sets the hot state without a real mouse.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.IsHot());
        const QColor hot = Grab(button).pixelColor(probe);
        QVERIFY(hot.lightness() > normal.lightness());

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.IsHot());

        button.setEnabled(false);
        const QColor grey = Grab(button).pixelColor(probe);
        // A grey pixel has all three channels within 2 of each other.
        QVERIFY(qAbs(grey.red() - grey.green()) <= 2 && qAbs(grey.green() - grey.blue()) <= 2);

        button.setEnabled(true);
        // Re-enabling must restore exactly the normal colour, so no look is left behind.
        QCOMPARE(Grab(button).pixelColor(probe), normal);
    }

    // Only positions whose integer part is 100 notify: 100.5 does, 99.5, 0, 101 and NaN do not.
    // Each call notifies again, so two calls give two events.
    void setPosNotifiesParentOncePerCall_data()
    {
        QTest::addColumn<float>("position");
        QTest::addColumn<int>("perCall");
        QTest::newRow("100") << 100.0f << 1;
        QTest::newRow("100.5 (integer part 100)") << 100.5f << 1;
        QTest::newRow("99.5") << 99.5f << 0;
        QTest::newRow("0") << 0.0f << 0;
        QTest::newRow("101") << 101.0f << 0;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
    }
    void setPosNotifiesParentOncePerCall()
    {
        QFETCH(float, position);
        QFETCH(int, perCall);
        Parent parent;
        // Parented to the stack object, the bar is deleted with it.
        auto* bar = new CQORProgressCtrl(&parent);
        bar->SetPos(position);
        bar->SetPos(position);
        // Lets any posted notification arrive before the count is read.
        QCoreApplication::processEvents();
        QCOMPARE(parent.barFull, 2 * perCall);
    }

    // Rows trace the formula: 33.3 of 0..100 over 200 pixels is 66.6, rounded to 67; 15 in 10..20
    // over 100 pixels is 50. Positions outside the range clamp to 0 or the full width, and an
    // empty range gives 0 instead of dividing by zero.
    void filledWidth_data()
    {
        QTest::addColumn<float>("position");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("filled");
        QTest::newRow("half") << 50.0f << 0.0f << 100.0f << 200 << 100;
        QTest::newRow("rounded") << 33.3f << 0.0f << 100.0f << 200 << 67;
        QTest::newRow("offset range") << 15.0f << 10.0f << 20.0f << 100 << 50;
        QTest::newRow("beyond the maximum") << 250.0f << 0.0f << 100.0f << 200 << 200;
        QTest::newRow("below the minimum") << -5.0f << 0.0f << 100.0f << 200 << 0;
        QTest::newRow("empty range") << 5.0f << 10.0f << 10.0f << 200 << 0;
    }
    void filledWidth()
    {
        QFETCH(float, position);
        QFETCH(float, minimum);
        QFETCH(float, maximum);
        QFETCH(int, width);
        QFETCH(int, filled);
        QCOMPARE(CQORProgressCtrl::FilledWidth(position, minimum, maximum, width), filled);
    }

    // The marquee starts one block width left of the bar, at -100, and each tick moves it 8: -100
    // + 13 * 8 = 4.
    void classicMarqueeBlockMovesAndWraps()
    {
        Environment().themeActive = false;
        CQORProgressCtrl bar;
        bar.resize(300, 20);
        QVERIFY(bar.IsMarquee());
        QCOMPARE(bar.Offset(), -100);
        for (int i = 0; i < 13; ++i)
            bar.Tick();
        QCOMPARE(bar.Offset(), 4);

        const QColor highlight = GetSysColor(SysColor::Highlight, &bar);
        const QImage shot = Grab(bar);
        // The block covers columns 4 to 103, and the columns just outside it on each side differ.
        QCOMPARE(Differing(shot, 10, 4, 104, highlight), 0);
        QCOMPARE(Differing(shot, 10, 3, 4, highlight), 1);
        QCOMPARE(Differing(shot, 10, 104, 105, highlight), 1);
        // Sunken frame: shadow on top, light at the bottom.
        QCOMPARE(shot.pixelColor(150, 0).rgb(), GetSysColor(SysColor::BtnShadow, &bar).rgb());
        QCOMPARE(shot.pixelColor(150, 19).rgb(), GetSysColor(SysColor::BtnHighlight, &bar).rgb());

        // Ticks until the offset drops, at most 100 times. From 4 it reaches 300 after 37 ticks;
        // the next step would give 308, past the width, so it wraps to -100, and the offset never
        // goes beyond 300.
        int previous = bar.Offset();
        for (int i = 0; i < 100 && bar.Offset() >= previous; ++i) {
            previous = bar.Offset();
            bar.Tick();
            QVERIFY(bar.Offset() <= 300);
        }
        QCOMPARE(bar.Offset(), -100);
        QVERIFY(previous + 8 > 300);
    }

    // At position 50 columns 1 to 100 are highlighted and the other 98 inner columns, 101 to 198,
    // are not; columns 0 and 199 hold the frame.
    void classicFillingBar()
    {
        Environment().themeActive = false;
        CQORProgressCtrl bar;
        bar.resize(200, 20);
        bar.SetMarquee(false);
        bar.SetPos(50);
        const QColor highlight = GetSysColor(SysColor::Highlight, &bar);
        const QImage shot = Grab(bar);
        QCOMPARE(Differing(shot, 10, 1, 101, highlight), 0);
        QCOMPARE(Differing(shot, 10, 101, 199, highlight), 98);
    }

    // With the theme active only a visible change between a filled and an empty bar is checked,
    // not the exact pixels.
    void themedBarDrawsWithoutErrors()
    {
        Environment().themeActive = true;
        CQORProgressCtrl bar;
        bar.resize(200, 20);
        bar.SetMarquee(false);
        bar.SetPos(60);
        const QImage filled = Grab(bar);
        bar.SetPos(0);
        const QImage empty = Grab(bar);
        QVERIFY(filled != empty);
    }

    void animationTimerMovesTheBlock()
    {
        CQORProgressCtrl bar;
        bar.resize(300, 20);
        bar.StartAnimation();
        QVERIFY(bar.IsAnimating());
        // QTRY_VERIFY keeps the event loop running until the timer has moved the block off its
        // start of -100.
        QTRY_VERIFY(bar.Offset() > -100);
        bar.StopAnimation();
        QVERIFY(!bar.IsAnimating());
    }

    void listSetUpGivesFixedRowsAndFullRowSelection()
    {
        QStandardItemModel model(3, 2);
        QTreeView tree;
        tree.setModel(&model);
        // kListHeaderDragDrop makes the header sections movable; the row height of 25 is checked
        // on every row below.
        SetupCustomDrawList(&tree, 25, kListHeaderDragDrop);
        tree.resize(300, 200);
        tree.show();
        for (int row = 0; row < 3; ++row)
            QCOMPARE(tree.visualRect(model.index(row, 0)).height(), 25);
        QCOMPARE(tree.selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(tree.header()->sectionsMovable());

        // qobject_cast gives null if the delegate is not a CFixedRowDelegate, which the next check
        // catches.
        auto* delegate = qobject_cast<CFixedRowDelegate*>(tree.itemDelegate());
        QVERIFY(delegate);
        // A second set-up must reuse the installed delegate, not replace it.
        SetupCustomDrawList(&tree, 25); // a second set-up keeps the list's delegate
        QCOMPARE(tree.itemDelegate(), delegate);
    }

    // A caption wider than its column widens the column; wide columns and hidden ones (width 0)
    // keep their width.
    void columnsFitTheirCaptions()
    {
        // Column 0 is narrower than its caption, column 1 is wider than its caption and column 2
        // is hidden with width 0.
        QStandardItemModel model(1, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("Access rights of current user"),
                                         QStringLiteral("Owner"), QStringLiteral("Hidden")});
        QTreeView tree;
        tree.setModel(&model);
        QHeaderView* header = tree.header();
        // Without this the view would stretch the last section and change the widths under test.
        header->setStretchLastSection(false);
        header->resizeSection(0, 40);
        header->resizeSection(1, 300);
        header->resizeSection(2, 0);
        FitColumnsToCaptions(header);
        const int captionWidth = header->fontMetrics().horizontalAdvance(
            QStringLiteral("Access rights of current user"));
        // The failure message prints the width that was actually set.
        QVERIFY2(header->sectionSize(0) > captionWidth,
                 qPrintable(QString::number(header->sectionSize(0))));
        QCOMPARE(header->sectionSize(1), 300);
        QCOMPARE(header->sectionSize(2), 0);

        // With a donor the list keeps its width.
        header->resizeSection(0, 40);
        // Column 1 acts as donor: what column 0 gains it gives up, so the two still add up to 40 +
        // 300 = 340.
        FitColumnsToCaptions(header, 1);
        QCOMPARE(header->sectionSize(0) + header->sectionSize(1), 340);
    }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
