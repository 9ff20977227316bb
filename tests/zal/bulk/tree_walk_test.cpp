// The tree walk on real NTFS volumes: counting, both writing modes, what is not followed (a
// symbolic link to outside the tree, a second volume mounted inside it), cancel, refused writes.
#include "tests/support/ntfs_volume.h"
#include "tests/zal/security/raw_descriptor.h"
#include "tests/zal/security/services_hooks.h"
#include "zal/bulk/tree_walk.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/stored_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace zal;
using namespace zal::bulk;
using testsecurity::DescriptorBytes;
using testsecurity::HookedServices;
using testsecurity::ReadDescriptorAttribute;
using testsecurity::StoredDescriptor;
using testsecurity::WriteDescriptorAttribute;

const Sid kOldUser = Sid::unixUser(3000);

// The root passes Users read on to everything and full control to each object's creator.
const QList<Ace> kRootEntries = {
    Ace::allow(Sid::users(), 0x1200A9, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
    Ace::allow(Sid::everyone(), FILE_ALL_ACCESS),
    Ace::allow(Sid::creatorOwner(), GENERIC_ALL,
               OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE),
};

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// root/ a.txt b.txt sub1/ (c.txt sub2/ (d.txt)) link -> ../outside  file-link -> ../outside/o.txt
// and, when asked, inner/: a second NTFS volume holding x.txt. Every object starts with an
// explicit protected DACL of its own, owned by kOldUser (the root by Users).
class Tree
{
public:
    Tree(const QString& caseName, bool withInnerVolume)
    {
        base = testsupport::freshFolder(caseName);
        root = base + QStringLiteral("/root");
        outside = base + QStringLiteral("/outside");
        QDir().mkpath(root + QStringLiteral("/sub1/sub2"));
        QDir().mkpath(outside);
        Touch(root + QStringLiteral("/a.txt"));
        Touch(root + QStringLiteral("/b.txt"));
        Touch(root + QStringLiteral("/sub1/c.txt"));
        Touch(root + QStringLiteral("/sub1/sub2/d.txt"));
        Touch(outside + QStringLiteral("/o.txt"));
        EXPECT_EQ(::symlink("../outside", QFile::encodeName(root + "/link").constData()), 0);
        EXPECT_EQ(::symlink("../outside/o.txt", QFile::encodeName(root + "/file-link").constData()),
                  0);
        if (withInnerVolume) {
            QString error;
            inner = testsupport::NtfsVolume::createAt(8, root + QStringLiteral("/inner"), &error);
            EXPECT_TRUE(inner) << error.toStdString();
            if (inner)
                Touch(inner->path(QStringLiteral("x.txt")));
        }
        for (const QString& path : Descendants() + Untouchables()) {
            const QByteArray own = DescriptorBytes(
                kOldUser, {Ace::allow(kOldUser, FILE_ALL_ACCESS)}, SE_DACL_PROTECTED);
            EXPECT_EQ(WriteDescriptorAttribute(path, own), QString()) << path.toStdString();
        }
        EXPECT_EQ(WriteDescriptorAttribute(
                      root, DescriptorBytes(Sid::users(), kRootEntries, SE_DACL_PROTECTED)),
                  QString());
    }
    ~Tree()
    {
        inner.reset();
        QDir(base).removeRecursively();
    }

    QStringList Files() const
    {
        return {root + "/a.txt", root + "/b.txt", root + "/sub1/c.txt", root + "/sub1/sub2/d.txt"};
    }
    QStringList Folders() const { return {root + "/sub1", root + "/sub1/sub2"}; }
    QStringList Descendants() const { return Files() + Folders(); }
    // What the walk must leave alone: the root, the link targets outside, the inner volume.
    QStringList Untouchables() const
    {
        QStringList paths = {outside, outside + "/o.txt"};
        if (inner)
            paths << inner->mountPoint() << inner->path(QStringLiteral("x.txt"));
        return paths;
    }

    QMap<QString, QByteArray> Snapshot() const
    {
        QMap<QString, QByteArray> bytes;
        for (const QString& path : Descendants() + Untouchables() + QStringList{root})
            bytes[path] = ReadDescriptorAttribute(path);
        return bytes;
    }

    QString base, root, outside;
    std::unique_ptr<testsupport::NtfsVolume> inner;
};

// Cancels once a condition on the walk holds.
class Listener : public WalkListener
{
public:
    std::function<bool(qint64 asked, qint64 processed)> cancelWhen;
    QStringList names;

    bool IsCancelled() const override
    {
        ++m_asked;
        return cancelWhen && cancelWhen(m_asked, m_processed);
    }
    std::function<void(const QString& name)> onEntry;

    void OnEntry(const QString& name, qint64) override
    {
        names.append(name);
        if (onEntry)
            onEntry(name);
    }
    void OnProcessed(qint64 processed) override { m_processed = processed; }

private:
    mutable qint64 m_asked = 0;
    qint64 m_processed = 0;
};

// What Inherit must leave: files keep their owner and get Users read plus full control for
// their owner (CREATOR OWNER); folders become Administrators' and also pass both on.
QList<Ace> InheritedFileEntries(const Sid& owner)
{
    return {Ace::allow(Sid::users(), 0x1200A9, INHERITED_ACE),
            Ace::allow(owner, FILE_ALL_ACCESS, INHERITED_ACE)};
}
QList<Ace> InheritedFolderEntries()
{
    return {
        Ace::allow(Sid::users(), 0x1200A9,
                   OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERITED_ACE),
        Ace::allow(Sid::administrators(), FILE_ALL_ACCESS, INHERITED_ACE),
        Ace::allow(Sid::creatorOwner(), GENERIC_ALL,
                   OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE | INHERITED_ACE)};
}

bool HasInheritedForm(const QString& path, bool folder)
{
    const SecurityDescriptor sd = StoredDescriptor(path);
    const quint16 daclBits = sd.control() & (SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED);
    return sd.daclState() == DaclState::Present && daclBits == SE_DACL_AUTO_INHERITED &&
           sd.owner() == (folder ? Sid::administrators() : kOldUser) &&
           sd.group() == Sid::administrators() &&
           sd.dacl().entries() ==
               (folder ? InheritedFolderEntries() : InheritedFileEntries(kOldUser));
}

// The root's DACL part as a copy stores it: generic rights of the root's own entries mapped and
// split as Windows stores them.
QByteArray RootDaclAsStored(const QString& root)
{
    SecurityDescriptor part = StoredDescriptor(root).daclPart();
    part.setDacl(storedForm(part.dacl()));
    return part.bytes();
}

class TreeWalkTest : public ::testing::Test
{
protected:
    void SetUp() override { REQUIRE_NTFS_VOLUME(); }
};

TEST_F(TreeWalkTest, CountingFindsFilesAndFoldersAndChangesNothing)
{
    Tree tree(QStringLiteral("walk-count"), true);
    const auto before = tree.Snapshot();
    Listener listener;
    WalkReport report;
    EXPECT_EQ(WalkTree(tree.root, WalkPass::Count, listener, &report), 6);
    EXPECT_EQ(report.files, 4);
    EXPECT_EQ(report.folders, 2); // links and the inner volume are not counted
    EXPECT_FALSE(report.cancelled);
    EXPECT_TRUE(listener.names.isEmpty());
    EXPECT_EQ(tree.Snapshot(), before);
}

TEST_F(TreeWalkTest, InheritGivesEveryDescendantWhatItsNewParentPassesOn)
{
    Tree tree(QStringLiteral("walk-inherit"), true);
    const auto before = tree.Snapshot();
    Listener listener;
    WalkReport report;
    EXPECT_EQ(WalkTree(tree.root, WalkPass::Inherit, listener, &report), 6);
    EXPECT_EQ(report.failed, 0);
    for (const QString& file : tree.Files())
        EXPECT_TRUE(HasInheritedForm(file, false)) << file.toStdString();
    for (const QString& folder : tree.Folders())
        EXPECT_TRUE(HasInheritedForm(folder, true)) << folder.toStdString();
    const auto after = tree.Snapshot();
    for (const QString& path : tree.Untouchables() + QStringList{tree.root})
        EXPECT_EQ(after[path], before[path]) << path.toStdString();
    // Breadth-first: the root's entries first, sub2's content last.
    ASSERT_EQ(listener.names.size(), 6);
    EXPECT_EQ(listener.names.last(), QStringLiteral("d.txt"));
    EXPECT_EQ(QStringList(listener.names.mid(0, 3)).contains(QStringLiteral("sub1")), true);
}

TEST_F(TreeWalkTest, CopyGivesEveryDescendantTheRootsDaclAndKeepsItsOwner)
{
    Tree tree(QStringLiteral("walk-copy"), true);
    const auto before = tree.Snapshot();
    const QByteArray rootDacl = RootDaclAsStored(tree.root);
    Listener listener;
    WalkReport report;
    EXPECT_EQ(WalkTree(tree.root, WalkPass::Copy, listener, &report), 6);
    EXPECT_EQ(report.failed, 0);
    for (const QString& path : tree.Descendants()) {
        const SecurityDescriptor sd = StoredDescriptor(path);
        EXPECT_EQ(sd.daclPart().bytes(), rootDacl) << path.toStdString();
        EXPECT_EQ(sd.owner(), kOldUser) << path.toStdString();
        EXPECT_EQ(sd.group(), Sid::administrators()) << path.toStdString();
    }
    const auto after = tree.Snapshot();
    for (const QString& path : tree.Untouchables() + QStringList{tree.root})
        EXPECT_EQ(after[path], before[path]) << path.toStdString();
}

// A cancel stops between two entries: whatever was written is whole, the rest as before, and no
// object is ever left with a null DACL.
struct CancelCase
{
    const char* name;
    WalkPass pass;
    qint64 cancelAfterWrites; // -1: on the third entry, before it is looked at
    qint64 expectedWritten;
};

void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class TreeWalkCancelTest : public ::testing::TestWithParam<CancelCase>
{
protected:
    void SetUp() override { REQUIRE_NTFS_VOLUME(); }
};

TEST_P(TreeWalkCancelTest, LeavesOnlyWholeWrites)
{
    const CancelCase& c = GetParam();
    Tree tree(QStringLiteral("walk-cancel-") + QString::fromLatin1(c.name), false);
    const auto before = tree.Snapshot();
    const QByteArray rootDacl = RootDaclAsStored(tree.root);
    Listener listener;
    listener.cancelWhen = [&](qint64 asked, qint64 processed) {
        return c.cancelAfterWrites < 0 ? asked >= 3 : processed >= c.cancelAfterWrites;
    };
    WalkReport report;
    EXPECT_EQ(WalkTree(tree.root, c.pass, listener, &report), -1);
    EXPECT_TRUE(report.cancelled);

    const auto after = tree.Snapshot();
    int written = 0;
    for (const QString& path : tree.Descendants()) {
        const SecurityDescriptor sd = StoredDescriptor(path);
        EXPECT_NE(sd.daclState(), DaclState::Null) << path.toStdString();
        if (after[path] == before[path])
            continue;
        ++written;
        if (c.pass == WalkPass::Copy) {
            EXPECT_EQ(sd.daclPart().bytes(), rootDacl) << path.toStdString();
        } else {
            EXPECT_TRUE(HasInheritedForm(path, tree.Folders().contains(path)))
                << path.toStdString();
        }
    }
    EXPECT_EQ(written, c.expectedWritten);
    if (c.pass != WalkPass::Count) {
        EXPECT_EQ(report.processed, c.expectedWritten);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeWalkCancelTest,
                         ::testing::Values(CancelCase{"counting", WalkPass::Count, -1, 0},
                                           CancelCase{"inherit-after-3", WalkPass::Inherit, 3, 3},
                                           CancelCase{"copy-after-2", WalkPass::Copy, 2, 2},
                                           CancelCase{"copy-after-5", WalkPass::Copy, 5, 5}),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

TEST_F(TreeWalkTest, RefusedWritesAreCountedAndTheWalkGoesOn)
{
    Tree tree(QStringLiteral("walk-refused"), false);
    HookedServices hooks;
    hooks.onWriteSecurity = [](const QString& object, const SecurityDescriptor& sd) {
        // The walk writes through a path that names the object itself, not its name.
        const QString path = QFileInfo(object).canonicalFilePath();
        if (path.endsWith(QLatin1String("/b.txt")) || path.endsWith(QLatin1String("/sub2")))
            return ERROR_ACCESS_DENIED;
        return HookedServices::real().writeSecurity(object, sd);
    };
    Listener listener;
    WalkReport report;
    EXPECT_EQ(WalkTree(tree.root, WalkPass::Inherit, listener, &report), 6);
    EXPECT_EQ(report.failed, 2);
    EXPECT_TRUE(HasInheritedForm(tree.root + "/a.txt", false));
    EXPECT_TRUE(HasInheritedForm(tree.root + "/sub1", true));
    // sub2 kept its own DACL; its file still inherits from what sub2 holds.
    EXPECT_FALSE(HasInheritedForm(tree.root + "/sub1/sub2", true));
    const SecurityDescriptor d = StoredDescriptor(tree.root + "/sub1/sub2/d.txt");
    EXPECT_EQ(d.dacl().count(), 0); // sub2's own entry is not inheritable
    EXPECT_EQ(d.control() & SE_DACL_PROTECTED, 0);
}

// Someone who may change the tree replaces an entry by a link to outside it after the walk found
// the entry and before its write: the object found is written, the link's target is not, and a
// replaced folder is not entered.
struct SwapCase
{
    const char* name;
    WalkPass pass;
    const char* entry;  // replaced by a link
    const char* target; // what the link points to, relative to the root
};

void PrintTo(const SwapCase& c, std::ostream* os)
{
    *os << c.name;
}

class TreeWalkSwapTest : public ::testing::TestWithParam<SwapCase>
{
protected:
    void SetUp() override { REQUIRE_NTFS_VOLUME(); }
};

TEST_P(TreeWalkSwapTest, WritesTheObjectFoundNeverTheLinksTarget)
{
    const SwapCase& c = GetParam();
    Tree tree(QStringLiteral("walk-swap-") + QString::fromLatin1(c.name), false);
    const auto before = tree.Snapshot();
    const QString entry = tree.root + QLatin1Char('/') + QString::fromLatin1(c.entry);
    const QString moved = entry + QStringLiteral(".moved");
    const QStringList movedFiles =
        QString::fromLatin1(c.entry) == QLatin1String("sub1")
            ? QStringList{moved + "/c.txt", moved + "/sub2", moved + "/sub2/d.txt"}
            : QStringList{};
    Listener listener;
    listener.onEntry = [&](const QString& name) {
        if (name != QLatin1String(c.entry))
            return;
        // rename(2) itself: QFile::rename may copy a file and delete the original.
        ASSERT_EQ(
            ::rename(QFile::encodeName(entry).constData(), QFile::encodeName(moved).constData()),
            0);
        ASSERT_EQ(::symlink(c.target, QFile::encodeName(entry).constData()), 0);
    };
    WalkReport report;
    WalkTree(tree.root, c.pass, listener, &report);

    const auto after = tree.Snapshot();
    for (const QString& path : tree.Untouchables())
        EXPECT_EQ(after[path], before[path]) << path.toStdString();
    // The object found under the name was written, wherever it went.
    const SecurityDescriptor found = StoredDescriptor(moved);
    const bool isFolder = !movedFiles.isEmpty();
    if (c.pass == WalkPass::Copy)
        EXPECT_EQ(found.daclPart().bytes(), RootDaclAsStored(tree.root));
    else
        EXPECT_TRUE(HasInheritedForm(moved, isFolder));
    // A folder no longer at its place is not entered.
    for (const QString& path : movedFiles) {
        const QString original = QString(path).replace(moved, entry);
        EXPECT_EQ(ReadDescriptorAttribute(path), before[original]) << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeWalkSwapTest,
    ::testing::Values(SwapCase{"inherit_file", WalkPass::Inherit, "a.txt", "../outside/o.txt"},
                      SwapCase{"inherit_folder", WalkPass::Inherit, "sub1", "../outside"},
                      SwapCase{"copy_file", WalkPass::Copy, "a.txt", "../outside/o.txt"},
                      SwapCase{"copy_folder", WalkPass::Copy, "sub1", "../outside"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeWalkTest, CopyWritesNothingWhenTheRootCantBeRead)
{
    Tree tree(QStringLiteral("walk-unreadable-root"), false);
    const auto before = tree.Snapshot();
    HookedServices hooks;
    const QString root = tree.root;
    hooks.onReadSecurity = [root](const QString& path, SecurityDescriptor* sd) {
        if (path == root)
            return ERROR_ACCESS_DENIED;
        return HookedServices::real().readSecurity(path, sd);
    };
    Listener listener;
    WalkReport report;
    EXPECT_EQ(WalkTree(tree.root, WalkPass::Copy, listener, &report), 6);
    EXPECT_EQ(report.failed, 6);
    EXPECT_EQ(tree.Snapshot(), before);
}

TEST_F(TreeWalkTest, EmptyOrMissingFolderHasNothingToWalk)
{
    const QString empty = testsupport::freshFolder(QStringLiteral("walk-empty"));
    for (const QString& root : {empty, empty + QStringLiteral("/missing"), QString()}) {
        for (WalkPass pass : {WalkPass::Count, WalkPass::Inherit, WalkPass::Copy}) {
            Listener listener;
            WalkReport report;
            EXPECT_EQ(WalkTree(root, pass, listener, &report), 0) << root.toStdString();
            EXPECT_EQ(report.files + report.folders + report.failed, 0);
        }
    }
}

} // namespace
