/*
 * Checks the mount-table helpers in layers. parseMountInfo turns mountinfo-formatted text into
 * MountEntry records, and unescapeMountField decodes the octal escapes in path fields. fromEntries
 * reduces the entries to the visible volume list, using an NTFS probe the caller passes in.
 * ThisSystem then queries the live machine through the same module, so its expectations hold only
 * on a Linux system with /proc mounted.
 */
#include "zal/platform/volumes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace zal;

namespace {

// The sample has fourteen lines, of which twelve parse: the garbage line and the last line, whose
// mount point is relative, are dropped. entries[6] is the fuseblk line and entries[11] is the bind
// mount with root /sub.
const char SampleMountInfo[] =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "25 24 0:23 / /sys/fs/cgroup rw shared:3 - cgroup2 cgroup2 rw\n"
    "26 22 0:5 / /dev rw,nosuid master:4 - devtmpfs udev rw,size=4000k\n"
    "27 26 0:24 / /dev/pts rw - devpts devpts rw,gid=5\n"
    "40 22 8:17 / /media/My\\040Disk rw,relatime shared:30 - fuseblk /dev/sdb1 "
    "rw,user_id=0,group_id=0,allow_other\n"
    "41 22 8:18 / /mnt/data rw - ntfs3 /dev/sdb2 rw,uid=0\n"
    "42 22 8:19 / /mnt/usb rw - vfat /dev/sdc1 rw,fmask=0022\n"
    "43 22 0:40 / /mnt/usb rw - tmpfs tmpfs rw\n"
    "44 22 0:41 / /run/user/0/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "45 22 0:42 /sub /srv/bind\\134dir rw - ext4 /dev/sda2 rw\n"
    "garbage line without separator\n"
    "46 22 0:43 / relative rw - ext4 /dev/sda3 rw\n";

TEST(Volumes, ParsesMountInfo)
{
    const QList<MountEntry> entries = volumes::parseMountInfo(SampleMountInfo);
    ASSERT_EQ(entries.size(), 12);
    EXPECT_EQ(entries[0].mountId, 22);
    EXPECT_EQ(entries[0].parentId, 1);
    EXPECT_EQ(entries[0].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(entries[0].fsType, QStringLiteral("ext4"));
    EXPECT_EQ(entries[0].source, QStringLiteral("/dev/sda2"));
    // The major:minor field 8:2 becomes the dev_t that makedev builds, so entries can be matched
    // against a stat st_dev.
    EXPECT_EQ(entries[0].device, makedev(8, 2));
    EXPECT_EQ(entries[11].device, makedev(0, 42));
    // The \040 escape in the field is a space, so the stored mount point comes out already
    // unescaped.
    EXPECT_EQ(entries[6].mountPoint, QStringLiteral("/media/My Disk"));
    EXPECT_EQ(entries[6].fsType, QStringLiteral("fuseblk"));
    EXPECT_EQ(entries[11].root, QStringLiteral("/sub"));
    // Here \134 is an escaped backslash; the C++ literal's doubled backslash is that single
    // character.
    EXPECT_EQ(entries[11].mountPoint, QStringLiteral("/srv/bind\\dir"));
}

TEST(Volumes, Unescapes)
{
    EXPECT_EQ(volumes::unescapeMountField("a\\040b\\011c\\012d\\134e"),
              QStringLiteral("a b\tc\nd\\e"));
    // An escape cut short to two digits, or one with non-octal digits, is kept literally rather
    // than rejected.
    EXPECT_EQ(volumes::unescapeMountField("end\\04"), QStringLiteral("end\\04"));
    EXPECT_EQ(volumes::unescapeMountField("\\999"), QStringLiteral("\\999"));
}

// Reports NTFS only for the fuseblk mount, so /media/My Disk shows as NTFS through the probe,
// while /mnt/data, of type ntfs3, shows as NTFS even though the probe rejects its path.
bool fakeNtfsProbe(const QString& mountPoint)
{
    return mountPoint == QLatin1String("/media/My Disk");
}

TEST(Volumes, ListsRealVolumesInMountOrder)
{
    const QList<Volume> list =
        volumes::fromEntries(volumes::parseMountInfo(SampleMountInfo), fakeNtfsProbe);
    QStringList seen;
    for (const Volume& v : list)
        seen << v.mountPoint + QLatin1Char('=') + v.fileSystem;
    // Mount order is kept. The proc, sysfs, cgroup2, devtmpfs and devpts mounts are gone, and
    // /mnt/usb appears once with the type of the tmpfs mounted over the vfat. The gvfs FUSE mount
    // keeps its raw type, and the bind mount of /dev/sda2 stays a volume of its own.
    EXPECT_EQ(seen,
              (QStringList{"/=ext4", "/media/My Disk=NTFS", "/mnt/data=NTFS", "/mnt/usb=tmpfs",
                           "/run/user/0/gvfs=fuse.gvfsd-fuse", "/srv/bind\\dir=ext4"}));
}

TEST(Volumes, ThisSystem)
{
    EXPECT_TRUE(volumes::isMountPoint(QStringLiteral("/")));
    EXPECT_EQ(volumes::mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
    // A relative path gives an empty mount point rather than being resolved against the working
    // directory.
    EXPECT_TRUE(volumes::mountPointOf(QStringLiteral("relative/path")).isEmpty());
    EXPECT_TRUE(volumes::isMountPoint(QStringLiteral("/proc")));
    EXPECT_EQ(volumes::mountPointOf(QStringLiteral("/proc/self/status")), QStringLiteral("/proc"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // On an ordinary system, a fresh temporary directory is expected not to be a mount of its own.
    EXPECT_FALSE(volumes::isMountPoint(dir.path()));
    // A path that does not exist yet belongs to the volume of its nearest existing ancestor.
    EXPECT_EQ(volumes::mountPointOf(dir.filePath(QStringLiteral("not/yet"))),
              volumes::mountPointOf(dir.path()));
    EXPECT_FALSE(volumes::fileSystemOf(dir.path()).isEmpty());
    EXPECT_FALSE(volumes::isNtfs(dir.path()));

    // A file's device names the same kind of file system as its path does.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &st), 0);
    // The temporary directory's device may have no entry in the table, so the comparison runs only
    // when one is found; the /proc/self device below is asserted to resolve.
    if (const auto byDevice = volumes::mountEntryOfDevice(st.st_dev))
        EXPECT_EQ(byDevice->fsType, volumes::mountEntryOf(dir.path())->fsType);
    ASSERT_EQ(::stat("/proc/self", &st), 0);
    ASSERT_TRUE(volumes::mountEntryOfDevice(st.st_dev));
    EXPECT_EQ(volumes::mountEntryOfDevice(st.st_dev)->fsType, QStringLiteral("proc"));

    const QList<Volume> list = volumes::list();
    ASSERT_FALSE(list.isEmpty());
    // Whatever the live machine mounts, no listed volume may carry a pseudo file-system type.
    for (const Volume& v : list)
        EXPECT_FALSE(volumes::isPseudoFileSystem(v.fsType)) << v.mountPoint.toStdString();
}

} // namespace
