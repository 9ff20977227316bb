// The entry list without a dialog: child rows, the toggle rules, marks and masks, read-only and
// inherited rows, double clicks.
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/platform/ace.h"
#include "zal/security/access_rights.h"
#include "zal/security/apply_to.h"
#include "zal/ui/private_messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QWidget>

using namespace zal;

namespace {

// The full-control mask as collected back after a collapse; masksRoundTrip gives 0x1F01FF and gets
// this value.
constexpr std::uint32_t kFull = 0xF01FF;

// Counts the "marks changed" messages the list posts to its parent.
class MarksSpy : public QWidget
{
public:
    // Raised once per marks-changed message received; tests flush posted events before reading it.
    int count = 0;

protected:
    bool event(QEvent* event) override
    {
        // The message arrives as an event of a custom type number, compared after the cast;
        // accepting it keeps QWidget from handling it too.
        if (int(event->type()) == ui::kMsgAceMarksChanged) {
            ++count;
            return true;
        }
        return QWidget::event(event);
    }
};

// One entry for BUILTIN\Users over scope 0x03. A non-empty origin marks it inherited and becomes
// its inheritedFrom.
AceRecord Entry(std::uint32_t allow, std::uint32_t deny = 0, const QString& from = {})
{
    AceRecord r;
    r.name = QStringLiteral("BUILTIN\\Users");
    r.aceType = 0;
    r.applyTo = 0x03;
    r.allowMask = allow;
    r.denyMask = deny;
    r.inherited = from.isEmpty() ? 0 : 1;
    r.inheritedFrom = from;
    return r;
}

// Child row of a right (its position in the rights list) below parent row 0.
int ChildRow(int right, bool isFile)
{
    // Row 0 is the parent, so children start at row 1. A file has no delete-child row, so each
    // later right moves up one: with kDeleteChildRight at k, right k+1 is row k+1 for a file and
    // row k+2 for a folder.
    return 1 + ((isFile && right > kDeleteChildRight) ? right - 1 : right);
}

} // namespace

class AceTreeCtrlTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The spy is declared first and is the list's parent widget, so Qt deletes the list when
        // the spy goes.
        MarksSpy parent;
        CACETreeCtrl* list;
        explicit Fixture(bool isFile, bool readOnly = false)
        {
            list = new CACETreeCtrl(&parent);
            // Every test sets the object before inserting entries; isFile drops a column and the
            // delete-child row, and readOnly blocks mark changes.
            list->SetObject(QStringLiteral("/x"), isFile, readOnly);
            parent.resize(800, 500);
            list->resize(780, 480);
        }
        // Reads the first stored entry; tests collapse it first, since marks on child rows are
        // collected into the entry on collapse.
        std::uint32_t Allow() const { return list->EntryAt(0)->allowMask; }
        std::uint32_t Deny() const { return list->EntryAt(0)->denyMask; }
    };

private Q_SLOTS:
    void parentRowCells()
    {
        Fixture f(false);
        // The origin given to Entry shows in column 5, yet the stored entry's inheritedFrom must
        // be empty, and the name column shows Users without its domain part.
        f.list->InsertEntry(Entry(kFull, 0, QStringLiteral("/vol/a/")), 0);
        QCOMPARE(f.list->columnCount(), 7);
        QCOMPARE(f.list->CellText(0, 0), QStringLiteral("+"));
        QCOMPARE(f.list->CellText(0, 1), QStringLiteral("Allow"));
        QCOMPARE(f.list->CellText(0, 2), QStringLiteral("Users"));
        QCOMPARE(f.list->CellText(0, 5), QStringLiteral("/vol/a/"));
        QCOMPARE(f.list->CellText(0, 6), QStringLiteral("This folder,subfolders and files"));
        QVERIFY(f.list->EntryAt(0)->inheritedFrom.isEmpty());
        QCOMPARE(f.list->horizontalHeaderItem(5)->text(), QStringLiteral("Inherited From"));
        QCOMPARE(f.list->horizontalHeader()->sectionSize(2), 175);
    }

    // Where the list has room, the longest scope fits beside its arrow and "Inherited From" takes
    // the rest; a narrow list keeps the usual widths and scrolls.
    void textColumnsUseTheRoom_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<int>("width");
        QTest::newRow("folder, wide") << false << 900;
        QTest::newRow("folder, narrow") << false << 300;
        QTest::newRow("file, wide") << true << 900;
    }
    void textColumnsUseTheRoom()
    {
        QFETCH(bool, isFile);
        QFETCH(int, width);
        Fixture f(isFile);
        // Each data row sets its own width over the fixture's 780, and the window must be exposed
        // before the header is laid out.
        f.list->resize(width, 400);
        f.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
        const QHeaderView* header = f.list->horizontalHeader();
        if (!isFile) {
            int widest = 0;
            for (const QString& text : ApplyToTexts())
                widest = std::max(widest, f.list->fontMetrics().horizontalAdvance(text));
            // The apply-to column must be wider than the widest scope text by more than 22 pixels,
            // the room kept for its arrow.
            QVERIFY(header->sectionSize(CACETreeCtrl::kColApplyTo) > widest + 22);
        }
        const int inherited = header->sectionSize(CACETreeCtrl::kColInherited);
        QVERIFY(inherited >= 120);
        const int used = header->length();
        const int room = f.list->viewport()->width();
        // When the sections overflow the viewport, Inherited From keeps the larger of 120 and its
        // size hint; otherwise the header fills the viewport exactly.
        if (used > room)
            QCOMPARE(inherited,
                     std::max(120, header->sectionSizeHint(CACETreeCtrl::kColInherited)));
        else
            QCOMPARE(used, room);
    }

    void childRows_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("children");
        // A file shows one column and one child row fewer than a folder, because it has no
        // delete-child right.
        QTest::newRow("folder") << false << 7 << 14;
        QTest::newRow("file") << true << 6 << 13;
    }
    void childRows()
    {
        QFETCH(bool, isFile);
        QFETCH(int, columns);
        QFETCH(int, children);
        Fixture f(isFile);
        f.list->InsertEntry(Entry(0x1), 0);
        f.list->InsertEntry(Entry(0x2), 1);
        QCOMPARE(f.list->columnCount(), columns);
        // Expanding entry 0 puts its children directly below it, so entry 1 moves to row 1 +
        // children.
        f.list->ToggleExpand(0);
        QCOMPARE(f.list->rowCount(), 2 + children);
        QCOMPARE(f.list->CellText(0, 0), QStringLiteral("-"));
        QCOMPARE(f.list->CellText(1, 2), QStringLiteral("Full control"));
        QVERIFY(f.list->IsParentRow(1 + children));
        bool hasDeleteChild = false;
        for (int r = 1; r <= children; ++r)
            hasDeleteChild |=
                f.list->CellText(r, 2) == QStringLiteral("Delete subfolders and files");
        QCOMPARE(hasDeleteChild, !isFile);
        // Double click on a child row does nothing, on a parent row it collapses.
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {},
                           f.list->visualRect(f.list->model()->index(3, 2)).center());
        // Row 3 is a child row, so the double click leaves the row count unchanged.
        QCOMPARE(f.list->rowCount(), 2 + children);
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {},
                           f.list->visualRect(f.list->model()->index(0, 2)).center());
        QCOMPARE(f.list->rowCount(), 2);
        QCOMPARE(f.list->CellText(0, 0), QStringLiteral("+"));
    }

    void masksRoundTrip_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<uint>("given");
        QTest::addColumn<uint>("collected");
        QTest::addColumn<bool>("fullMarked");
        // given is put into both allow and deny, and collected is what each mask holds after
        // collapsing; fullMarked says whether child row 1, Full control, shows * in both columns.
        QTest::newRow("full with synchronize") << false << 0x1F01FFu << kFull << true;
        QTest::newRow("generic read mapped")
            << false << (GENERIC_READ | 0x20089u) << 0x20089u << false;
        QTest::newRow("generic all") << false << (GENERIC_ALL | kFull) << kFull << true;
        QTest::newRow("read and execute") << false << 0x1200A9u << 0x200A9u << false;
        // On a file the only right given has no child row, so nothing is collected back.
        QTest::newRow("file drops delete child") << true << 0x40u << 0u << false;
        QTest::newRow("file full") << true << 0x1F01FFu << kFull << true;
    }
    void masksRoundTrip()
    {
        QFETCH(bool, isFile);
        QFETCH(uint, given);
        QFETCH(uint, collected);
        QFETCH(bool, fullMarked);
        Fixture f(isFile);
        f.list->InsertEntry(Entry(given, given), 0);
        f.list->ToggleExpand(0);
        QCOMPARE(f.list->CellText(1, CACETreeCtrl::kColAllow) == QStringLiteral("*"), fullMarked);
        QCOMPARE(f.list->CellText(1, CACETreeCtrl::kColDeny) == QStringLiteral("*"), fullMarked);
        f.list->ToggleExpand(0);
        QCOMPARE(f.Allow(), collected);
        QCOMPARE(f.Deny(), collected);
    }

    // The four toggle rules and the one across columns, as masks after a collapse.
    void toggleRules_data()
    {
        QTest::addColumn<uint>("allow");
        QTest::addColumn<uint>("deny");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("column");
        QTest::addColumn<uint>("allowAfter");
        QTest::addColumn<uint>("denyAfter");
        // The clicked cell is at ChildRow(right), so right 0 is row 1, Full control; all five rows
        // are checked through the masks after a collapse.
        const int a = CACETreeCtrl::kColAllow;
        const int d = CACETreeCtrl::kColDeny;
        // Marked, not Full control: the right and Full control go.
        QTest::newRow("unmark one right of full") << kFull << 0u << 2 << a << (kFull & ~0x1u) << 0u;
        // Marked Full control: the whole column goes.
        QTest::newRow("unmark full") << kFull << 0x2u << 0 << a << 0u << 0x2u;
        // Not marked, not Full control: marked here, gone from the other column and its Full.
        QTest::newRow("allow over deny") << 0u << kFull << 2 << a << 0x1u << (kFull & ~0x1u);
        // Not marked Full control: whole column marked, other column cleared.
        QTest::newRow("deny full over allow") << 0x3u << 0x4u << 0 << d << 0u << kFull;
        // An unmarked right with nothing against it is simply added: 0x1 becomes 0x81.
        QTest::newRow("mark one right") << 0x1u << 0u << 3 << a << 0x81u << 0u;
    }
    void toggleRules()
    {
        QFETCH(uint, allow);
        QFETCH(uint, deny);
        QFETCH(int, right);
        QFETCH(int, column);
        QFETCH(uint, allowAfter);
        QFETCH(uint, denyAfter);
        Fixture f(false);
        f.list->InsertEntry(Entry(allow, deny), 0);
        f.list->ToggleExpand(0);
        const QRect cell =
            f.list->visualRect(f.list->model()->index(ChildRow(right, false), column));
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, cell.center());
        // The click posts the marks-changed message, and sendPostedEvents delivers it so the spy's
        // count is current.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.parent.count, 1);
        f.list->ToggleExpand(0);
        QCOMPARE(f.Allow(), allowAfter);
        QCOMPARE(f.Deny(), denyAfter);
    }

    void everyRightByHandIsFullControlAfterCollapse()
    {
        Fixture f(false);
        f.list->InsertEntry(Entry(0), 0);
        f.list->ToggleExpand(0);
        // Marks every right except Full control, right 0, one by one. Full control stays blank
        // while the entry is expanded, but the collapsed mask is kFull, and expanding again shows
        // Full control marked.
        for (int right = 1; right < kAccessRightCount; ++right)
            QVERIFY(f.list->ToggleMark(ChildRow(right, false), CACETreeCtrl::kColAllow));
        QCOMPARE(f.list->CellText(1, CACETreeCtrl::kColAllow), QString());
        f.list->ToggleExpand(0);
        QCOMPARE(f.Allow(), kFull);
        f.list->ToggleExpand(0);
        QCOMPARE(f.list->CellText(1, CACETreeCtrl::kColAllow), QStringLiteral("*"));
    }

    void marksThatCannotChange_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("origin");
        // An inherited entry and a read-only list both refuse changes: the click posts no message,
        // the marks stay as they were, and child rows show the origin.
        QTest::newRow("inherited entry") << false << QStringLiteral("/vol/");
        QTest::newRow("read-only view") << true << QString();
    }
    void marksThatCannotChange()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, origin);
        Fixture f(false, readOnly);
        f.list->InsertEntry(Entry(0x1, 0, origin), 0);
        f.list->ToggleExpand(0); // double click expands also when read-only
        // The parent row plus 14 child rows of a folder.
        QCOMPARE(f.list->rowCount(), 15);
        const QRect cell =
            f.list->visualRect(f.list->model()->index(ChildRow(2, false), CACETreeCtrl::kColDeny));
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.parent.count, 0);
        QCOMPARE(f.list->CellText(ChildRow(2, false), CACETreeCtrl::kColDeny), QString());
        QCOMPARE(f.list->CellText(ChildRow(2, false), CACETreeCtrl::kColAllow),
                 QStringLiteral("*"));
        QCOMPARE(f.list->CellText(ChildRow(2, false), CACETreeCtrl::kColInherited), origin);
    }

    void deleteEntries()
    {
        Fixture f(false);
        // Three entries with masks 0x1, 0x2 and 0x4 at rows 0, 1 and 2.
        for (int i = 0; i < 3; ++i)
            f.list->InsertEntry(Entry(1u << i), i);
        f.list->ToggleExpand(1);
        f.list->DeleteEntry(2); // a child row: nothing
        // There are 3 parent rows plus the 14 children of entry 1; deleting a child row removes
        // nothing.
        QCOMPARE(f.list->rowCount(), 17);
        // Deleting an expanded parent also removes its children, which leaves two rows, and the
        // entry with mask 0x4 is now the second one.
        f.list->DeleteEntry(1);
        QCOMPARE(f.list->rowCount(), 2);
        QCOMPARE(f.list->EntryAt(1)->allowMask, 0x4u);
        f.list->DeleteAllEntries();
        QCOMPARE(f.list->rowCount(), 0);
    }

    void busyFramesCycle()
    {
        Fixture f(false);
        f.list->InsertEntry(Entry(1), 0);
        f.list->SetBusy(true);
        QVERIFY(!f.list->isEnabled());
        QCOMPARE(f.list->BusyFrame(), 0);
        for (int i = 0; i < 6; ++i)
            f.list->AdvanceBusyFrame();
        QCOMPARE(f.list->BusyFrame(), 0);
        f.list->AdvanceBusyFrame();
        QCOMPARE(f.list->BusyFrame(), 1);
        // Marks can't change while busy.
        f.list->SetBusy(false);
        QVERIFY(f.list->isEnabled());
        f.list->SetBusy(true);
        f.list->ToggleExpand(0);
        // ToggleMark reports false while the list is busy.
        QVERIFY(!f.list->ToggleMark(1, CACETreeCtrl::kColAllow));
    }
};

QTEST_MAIN(AceTreeCtrlTest)
#include "ace_tree_ctrl_test.moc"
