#include "tests/support/ntfs_volume.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>

// The fixture itself: the volume answers the descriptor attribute that the platform layer reads.
TEST(NtfsVolume, MountedVolumeAnswersDescriptorAttribute)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("fixture"));
    ASSERT_FALSE(folder.isEmpty());
    QFile f(folder + QStringLiteral("/file.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const ssize_t size =
        getxattr(QFile::encodeName(f.fileName()).constData(), "system.ntfs_acl", nullptr, 0);
    EXPECT_GE(size, 20);
}
