/*
 * Checks how the time zone name is found. The target of a localtime symlink is used first, then a
 * name passed in, and otherwise a fixed "Unknown Time Zone" text.
 */
#include "horvane/platform/time_zone_name.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace horvane::platform;

TEST(TimeZoneName, ZoneIdFromTheLinkTarget)
{
    struct Case
    {
        const char* target;
        const char* id;
    };
    // The id is whatever follows zoneinfo/, with a leading posix/ dropped. Relative targets work
    // too, and a target outside zoneinfo yields an empty id.
    const Case cases[] = {
        {"/usr/share/zoneinfo/Asia/Taipei", "Asia/Taipei"},
        {"../usr/share/zoneinfo/Europe/Paris", "Europe/Paris"},
        {"/usr/share/zoneinfo/posix/America/New_York", "America/New_York"},
        {"/usr/share/zoneinfo/Etc/UTC", "Etc/UTC"},
        {"/usr/share/zoneinfo/UTC", "UTC"},
        {"/etc/some-file", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoneIdFromLinkTarget(QString::fromLatin1(c.target)), QString::fromLatin1(c.id))
            << c.target;
    }
}

TEST(TimeZoneName, LinkFirstThenTheSystemsNameThenUnknown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("localtime"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/zoneinfo/Asia/Taipei"), link));
    // The link's target wins over the passed name Europe/Berlin.
    EXPECT_EQ(TimeZoneName(link, "Europe/Berlin"), QStringLiteral("Asia/Taipei"));

    const QString copy = dir.filePath(QStringLiteral("copied"));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file has no link target, so the passed name is used. With an empty name the fallback
    // text is returned.
    EXPECT_EQ(TimeZoneName(copy, "Europe/Berlin"), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(TimeZoneName(copy, QByteArray()), QStringLiteral("Unknown Time Zone"));
    EXPECT_FALSE(SystemTimeZoneName().isEmpty());
}
