// The drives view's rules over mount tables.
#include "zal/platform/drives.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zal;

namespace {

// fuse mounts whose mount point ends in "-ntfs" answer as ntfs-3g volumes.
bool ntfsProbe(const QString& mountPoint)
{
    return mountPoint.endsWith(QLatin1String("-ntfs"));
}

struct DriveCase
{
    const char* name;
    const char* mountInfo;
    QStringList expected;
    DeviceHintMap hints = {};
    bool withHints = false;
};

class DriveRules : public ::testing::TestWithParam<DriveCase>
{};

TEST_P(DriveRules, ListWhatAUserCallsDrives)
{
    const DriveCase& c = GetParam();
    const QList<Volume> all = volumes::fromEntries(volumes::parseMountInfo(c.mountInfo), ntfsProbe);
    QStringList shown;
    for (const Volume& v : drives::select(all, c.withHints ? &c.hints : nullptr))
        shown.append(v.mountPoint);
    EXPECT_EQ(shown, c.expected);
}

DeviceHints hint(bool ignore, bool system)
{
    DeviceHints h;
    h.ignore = ignore;
    h.system = system;
    return h;
}

INSTANTIATE_TEST_SUITE_P(
    MountTables, DriveRules,
    ::testing::Values(
        // A container as the programs' first window met it: root, a runtime folder deep under
        // /mnt, /dev/shm, cgroups and the NTFS volume the user came for.
        DriveCase{"Container",
                  "27 1 254:0 / / rw - ext4 /dev/vda rw\n"
                  "28 27 0:25 / /mnt/sandboxing/tools_env/v1/python ro - tmpfs tools ro\n"
                  "25 23 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
                  "31 22 0:28 / /sys/fs/cgroup rw - tmpfs tmpfs rw,mode=755\n"
                  "45 27 0:40 / /tmp/zal-demo/demo-ntfs rw - fuse /tmp/zal-demo/demo.img rw\n",
                  {"/", "/tmp/zal-demo/demo-ntfs"}},
        DriveCase{"Desktop",
                  "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                  "23 22 8:3 / /home rw - ext4 /dev/sda3 rw\n"
                  "24 22 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
                  "25 22 8:4 / /boot rw - ext4 /dev/sda4 rw\n"
                  "26 22 0:30 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                  "27 26 0:31 / /run/user/1000/doc rw - fuse.portal portal rw\n"
                  "28 22 8:17 / /run/media/alice/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
                  "29 22 7:0 / /snap/core/123 ro - squashfs /dev/loop0 ro\n"
                  "30 22 8:33 / /media/alice/DATA rw - ntfs3 /dev/sdc1 rw\n"
                  "31 22 0:32 / /tmp rw - tmpfs tmpfs rw\n"
                  "32 22 8:5 / /var rw - ext4 /dev/sda5 rw\n",
                  {"/", "/home", "/run/media/alice/USB STICK", "/media/alice/DATA"}},
        // Bind mounts of folders of a shown device go; a device shown only through a folder
        // keeps it; a second mount of a whole file system goes.
        DriveCase{"BindMounts",
                  "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                  "23 22 8:1 /var/data /data rw - ext4 /dev/sda1 rw\n"
                  "24 22 8:1 /home/bob/share /mnt/share rw - ext4 /dev/sda1 rw\n"
                  "25 22 8:17 / /mnt/disk2 rw - ext4 /dev/sdb1 rw\n"
                  "26 22 8:17 / /mnt/disk2-again rw - ext4 /dev/sdb1 rw\n"
                  "27 22 8:33 /photos /media/photos rw - ext4 /dev/sdc1 rw\n"
                  "28 22 8:17 /sub /media/sub rw - ext4 /dev/sdb1 rw\n",
                  {"/", "/mnt/disk2", "/media/photos"}},
        // Of several mounts on one point the last shows; deep mounts below user places are
        // parts of a drive, not drives.
        DriveCase{"ShadowedAndDeep",
                  "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                  "23 22 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
                  "24 22 8:18 / /mnt/usb rw - vfat /dev/sdb2 rw\n"
                  "25 22 8:19 / /media/a/b/c rw - ext4 /dev/sdb3 rw\n"
                  "26 22 0:40 / /mnt/ram rw - tmpfs tmpfs rw\n"
                  "27 22 0:41 / /scratch rw - tmpfs tmpfs rw\n"
                  "28 22 8:20 / /srv rw - xfs /dev/sdb4 rw\n"
                  "29 22 8:21 / /srv/www rw - xfs /dev/sdb5 rw\n",
                  {"/", "/mnt/usb", "/mnt/ram", "/srv"}},
        DriveCase{"OverlayRoot",
                  "500 400 0:50 / / rw - overlay overlay rw,lowerdir=/a\n"
                  "501 500 254:1 /docker/hosts /etc/hosts rw - ext4 /dev/vdb rw\n"
                  "502 500 0:51 / /dev rw - tmpfs tmpfs rw\n"
                  "503 500 254:1 /volumes/x /workspace rw - ext4 /dev/vdb rw\n",
                  {"/"}},
        // The disk service's word decides for the block devices it knows; NTFS stays.
        DriveCase{"WithDiskServiceHints",
                  "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                  "23 22 8:17 / /srv/usb rw - vfat /dev/sdb1 rw\n"
                  "24 22 8:33 / /media/x rw - ext4 /dev/sdc1 rw\n"
                  "25 22 8:49 / /opt/win-ntfs rw - fuseblk /dev/sdd1 rw\n"
                  "26 22 8:4 / /srv/internal rw - ext4 /dev/sda4 rw\n",
                  {"/", "/srv/usb", "/opt/win-ntfs"},
                  DeviceHintMap{{"/dev/sdb1", hint(false, false)},
                                {"/dev/sdc1", hint(true, false)},
                                {"/dev/sdd1", hint(true, true)},
                                {"/dev/sda4", hint(false, true)}},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveTypes, ReadLikeWindows)
{
    EXPECT_EQ(drives::typeText(DriveType::Fixed), QStringLiteral("Local Disk"));
    EXPECT_EQ(drives::typeText(DriveType::Removable), QStringLiteral("Removable Disk"));
    EXPECT_EQ(drives::typeText(DriveType::Unknown), QStringLiteral("Volume"));
}

} // namespace
