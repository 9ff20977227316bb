// A labelled NTFS image as the drives view shows it.
#include "tests/support/ntfs_volume.h"
#include "zal/platform/drives.h"

#include <gtest/gtest.h>

using namespace zal;

namespace {

TEST(DrivesOnNtfs, ALabelledImageReadsLabelAndMountPoint)
{
    REQUIRE_NTFS_VOLUME();
    QString error;
    auto labelled = testsupport::NtfsVolume::create(8, &error, QStringLiteral("Projects"));
    ASSERT_TRUE(labelled) << error.toStdString();
    auto plain = testsupport::NtfsVolume::create(8, &error);
    ASSERT_TRUE(plain) << error.toStdString();

    const QString mp = labelled->mountPoint();
    EXPECT_EQ(drives::displayName(mp), QStringLiteral("Projects (") + mp + QLatin1Char(')'));
    EXPECT_EQ(drives::displayName(plain->mountPoint()), plain->mountPoint());
    // An image file is neither a fixed nor a removable disk.
    EXPECT_EQ(drives::typeText(drives::typeOf(mp)), QStringLiteral("Volume"));
    // A folder below the mount point is no drive.
    EXPECT_EQ(drives::displayName(labelled->path(QStringLiteral("x"))),
              labelled->path(QStringLiteral("x")));

    QStringList shown;
    for (const Volume& v : drives::list())
        shown.append(v.mountPoint);
    EXPECT_TRUE(shown.contains(mp));
    EXPECT_TRUE(shown.contains(plain->mountPoint()));
    EXPECT_EQ(shown.value(0), QStringLiteral("/"));
}

} // namespace
