// Row order, toolbar arrangements, control layout and address-bar entries, without a window.
#include "zal/app/address_entries.h"
#include "zal/app/main_layout.h"
#include "zal/app/object_item.h"

#include <QTest>

using namespace zal;

namespace {

// Builds a row under /v/ with only kind, name and owner filled. The kind may be negated, as it is
// for gone.txt below.
ObjectRow Row(int kind, const QString& name, const QString& owner)
{
    ObjectRow r;
    r.item.path = QStringLiteral("/v/") + name;
    r.item.kind = kind;
    r.texts[kColName] = name;
    r.texts[kColOwner] = owner;
    return r;
}

// stable_sort keeps rows that CompareRows ranks equal in their input order; the sorted names are
// then returned.
QStringList Sorted(QList<ObjectRow> rows, int column, bool ascending)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const ObjectRow& a, const ObjectRow& b) {
        return CompareRows(a, b, column, ascending) < 0;
    });
    QStringList names;
    for (const ObjectRow& r : rows)
        names.append(r.texts[kColName]);
    return names;
}

} // namespace

class ListLogicTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compareRowsGroupsByKindExceptForLastColumns()
    {
        const QList<ObjectRow> rows = {
            Row(kKindFile, QStringLiteral("a.txt"), QStringLiteral("Users")),
            Row(kKindFolder, QStringLiteral("zdir"), QStringLiteral("Administrators")),
            Row(kKindRoot, QStringLiteral("vol"), QStringLiteral("SYSTEM")),
            Row(-kKindFile, QStringLiteral("gone.txt"), QStringLiteral("???")),
            Row(kKindFile, QStringLiteral("b.txt"), QStringLiteral("Administrators")),
        };
        // By name, rows group by kind before name: the negated kind comes first, then root, folder
        // and file. Descending reverses the whole order, kinds included.
        QCOMPARE(Sorted(rows, kColName, true),
                 QStringList({"gone.txt", "vol", "zdir", "a.txt", "b.txt"}));
        QCOMPARE(Sorted(rows, kColName, false),
                 QStringList({"b.txt", "a.txt", "zdir", "vol", "gone.txt"}));
        // Owner is one of the last two columns: kinds mix.
        QCOMPARE(Sorted(rows, kColOwner, true),
                 QStringList({"gone.txt", "zdir", "b.txt", "vol", "a.txt"}));
    }

    void fileWithoutExtensionGetsIconZero()
    {
        RowContext c; // no icon table: every index 0
        QCOMPARE(GetItemIconIndex(QStringLiteral("/v/README"), kKindFile, c), 0);
    }

    void fileSystemByLongestMountPoint()
    {
        const QList<Volume> volumes = {{QStringLiteral("/"), QStringLiteral("ext4"), {}, {}},
                                       {QStringLiteral("/mnt/d"), QStringLiteral("NTFS"), {}, {}}};
        // The longest mount point that is a whole-component prefix wins: /mnt/d/x lies on /mnt/d,
        // but /mnt/data does not and falls back to /. A relative path matches nothing and gives an
        // empty string.
        QCOMPARE(FileSystemForPath(QStringLiteral("/mnt/d/x"), volumes), QStringLiteral("NTFS"));
        QCOMPARE(FileSystemForPath(QStringLiteral("/mnt/data"), volumes), QStringLiteral("ext4"));
        QCOMPARE(FileSystemForPath(QStringLiteral("relative"), volumes), QString());
    }

    void arrangementByWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("arrangement");
        // Widths above 750 use arrangement 0, widths from 571 to 750 use 1, and 570 or less use 2.
        QTest::newRow("800") << 800 << 0;
        QTest::newRow("751") << 751 << 0;
        QTest::newRow("750") << 750 << 1;
        QTest::newRow("571") << 571 << 1;
        QTest::newRow("570") << 570 << 2;
    }
    void arrangementByWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, arrangement);
        QCOMPARE(ToolbarArrangements::ChooseArrangement(width), arrangement);
    }

    void arrangementsPackButtons()
    {
        ToolbarArrangements::Rects r0;
        // Six buttons in a row from x=2, each 44 high, with a 25-pixel gap after the first and the
        // fourth; for example, button 1 starts at 2+150+25=177.
        const int widths[6] = {150, 115, 100, 110, 120, 100};
        int x = 2;
        for (int k = 0; k < 6; ++k) {
            r0[k] = QRect(x, 2, widths[k], 44);
            x += widths[k] + ((k == 0 || k == 3) ? 25 : 0);
        }
        const ToolbarArrangements a(r0);
        const auto& r1 = a.Arrangement(1);
        // Arrangement 1 shrinks button 0 to a 44 square, pulling later buttons left by 150-44=106.
        // Button 4 also shrinks to 44, so button 5 moves left a further 120-44=76.
        QCOMPARE(r1[0], QRect(2, 2, 44, 44));
        QCOMPARE(r1[1].left(), r0[1].left() - 106);
        QCOMPARE(r1[4].width(), 44);
        QCOMPARE(r1[5], QRect(r0[5].left() - 106 - 76, 2, 44, 44));
        const auto& r2 = a.Arrangement(2);
        // Arrangement 2 packs all six buttons as 44 squares with no gaps, button k at 2+44k.
        for (int k = 0; k < 6; ++k)
            QCOMPARE(r2[k], QRect(2 + k * 44, 2, 44, 44));
    }

    void layoutOfTheControls()
    {
        // For an 800x600 client and a 44-pixel toolbar, the edit list starts just below the
        // toolbar at 45 and the browse list at 81, leaving room for the address bar. Both end at
        // 575, above the 24-pixel status area at 576.
        const MainLayout l = MainLayout::Compute(QSize(800, 600), 44);
        QCOMPARE(l.editList, QRect(0, 45, 800, 575 - 45));
        QCOMPARE(l.browseList, QRect(0, 81, 800, 575 - 81));
        QCOMPARE(l.addressBar.topLeft(), QPoint(30, 52));
        QCOMPARE(l.status, QRect(180, 576, 615, 24));
    }

    void addressBarKeepsOneFolderEntry()
    {
        AddressEntries e(QStringLiteral("/home/u/Desktop"),
                         {QStringLiteral("/"), QStringLiteral("/mnt/c"), QStringLiteral("/mnt/d")});
        // Only one folder entry exists at a time, placed right after its drive. Syncing to a
        // folder on /mnt/d removes the /mnt/c one, so the count stays 6; syncing to a drive itself
        // leaves 5 entries with the drive selected.
        e.Sync(QStringLiteral("/mnt/c/Temp"), QStringLiteral("/mnt/c"));
        QCOMPARE(e.Entries().at(4).path, QStringLiteral("/mnt/c/Temp"));
        QCOMPARE(e.Selected(), 4);
        e.Sync(QStringLiteral("/mnt/d/Data"), QStringLiteral("/mnt/d"));
        QCOMPARE(e.Entries().size(), 6);
        QCOMPARE(e.Entries().at(4).path, QStringLiteral("/mnt/d"));
        QCOMPARE(e.Entries().at(5).path, QStringLiteral("/mnt/d/Data"));
        QCOMPARE(e.Entries().at(5).indent, 3);
        QCOMPARE(e.Selected(), 5);
        e.Sync(QStringLiteral("/mnt/c"), QStringLiteral("/mnt/c"));
        QCOMPARE(e.Entries().size(), 5);
        QCOMPARE(e.Selected(), 3);
        // A folder on a mount the drives view leaves out goes below the drive holding it.
        e.Sync(QStringLiteral("/elsewhere/x"), QStringLiteral("/elsewhere"));
        QCOMPARE(e.Entries().at(3).path, QStringLiteral("/elsewhere/x"));
        QCOMPARE(e.Entries().at(3).kind, AddressEntry::Folder);
        QCOMPARE(e.Selected(), 3);
        // The mount /mnt/c/deep is not a drive, so the folder goes below /mnt/c, at index 4.
        e.Sync(QStringLiteral("/mnt/c/deep/x"), QStringLiteral("/mnt/c/deep"));
        QCOMPARE(e.Entries().at(4).path, QStringLiteral("/mnt/c/deep/x"));
        QCOMPARE(e.Selected(), 4);
        QCOMPARE(e.Entries().size(), 6);
    }

    void addressBarDrivesShowTheirNames()
    {
        AddressEntries e(QStringLiteral("/home/u/Desktop"),
                         {QStringLiteral("/"), QStringLiteral("/mnt/c")},
                         {QStringLiteral("/"), QStringLiteral("Data (/mnt/c)")});
        // The optional third list gives a display text for each drive in the same order, while
        // path stays the mount point.
        QCOMPARE(e.Entries().at(3).text, QStringLiteral("Data (/mnt/c)"));
        QCOMPARE(e.Entries().at(3).path, QStringLiteral("/mnt/c"));
        // Without a drive holding the path the selection stays.
        AddressEntries only(QStringLiteral("/d"), {QStringLiteral("/mnt/c")});
        only.Select(2);
        // The only drive, /mnt/c, does not hold /elsewhere/x, so no entry is added and the count
        // stays 3.
        only.Sync(QStringLiteral("/elsewhere/x"), QStringLiteral("/elsewhere"));
        QCOMPARE(only.Selected(), 2);
        QCOMPARE(only.Entries().size(), 3);
    }
};

QTEST_GUILESS_MAIN(ListLogicTest)
#include "list_logic_test.moc"
