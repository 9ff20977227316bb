/*
 * Tests the INI-backed settings store, one case at a time. It checks that defaults come back
 * without the file being made, and that each setter lands in the Settings group at once. It also
 * checks that stored text is parsed leniently and the check period is clamped. Further cases cover
 * the default and user host lists and where a store with no path puts its file. Each fixture case
 * gets its own temporary folder, so no two stores share a file.
 */
#include "horvane/settings/built_in_servers.h"
#include "horvane/settings/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace horvane::settings;

namespace {
// Gives each case a fresh temporary folder; path() names a file inside it that does not exist
// until something writes it.
class SettingsStoreTest : public ::testing::Test
{
protected:
    // ASSERT in SetUp stops the case before any store is built on an unusable folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("horvane.conf")); }
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(SettingsStoreTest, EverySettingHasItsDefault)
{
    SettingsStore store(path());
    EXPECT_EQ(store.protocol(), QStringLiteral("SNTP"));
    EXPECT_EQ(store.socketType(), QStringLiteral("UDP"));
    EXPECT_EQ(store.host(), BuiltInServer(0));
    EXPECT_TRUE(store.checkTimePeriodically());
    EXPECT_EQ(store.checkTimePeriod(), 3600u);
    EXPECT_TRUE(store.automaticallyCorrectSystemTime());
    EXPECT_EQ(store.numberOfHosts(), 0);
    EXPECT_EQ(store.userHost(0), QString());
    // The stored count is read as it stands, so -1 means none is stored yet; reading
    // defaultHosts() fills it in, as the DefaultHostsAreFilledIn case shows.
    EXPECT_EQ(store.numberOfDefHosts(), -1);
    EXPECT_EQ(store.defHost(0), QString());
    EXPECT_TRUE(store.serverAddressHomePage().startsWith(QStringLiteral("https://")));
    EXPECT_EQ(store.panelRectLeft(), -999);
    EXPECT_EQ(store.panelRectTop(), -999);
    EXPECT_EQ(store.panelRectRight(), -999);
    EXPECT_EQ(store.panelRectBottom(), -999);
    EXPECT_FALSE(store.showMinimized());
    EXPECT_TRUE(store.showBgImg());
    EXPECT_EQ(store.timeFormat(), QStringLiteral("23:59:59"));
    EXPECT_EQ(store.dateFormat(), QStringLiteral("1998/01/01"));
    EXPECT_EQ(store.fontface(), QStringLiteral("Times New Roman"));
    EXPECT_FALSE(store.topmost());
    EXPECT_FALSE(store.titleBar());
    EXPECT_TRUE(store.showDate());
    // Reading writes nothing.
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(SettingsStoreTest, WritesReachTheFileAtOnceInGroupSettings)
{
    SettingsStore store(path());
    store.setProtocol(QStringLiteral("Time"));
    store.setCheckTimePeriod(864000);
    store.setTopmost(true);
    store.setShowDate(false);
    store.setPanelRect(0, 640, 270, 768);
    // Another reader of the file, while the store is still open.
    QSettings file(path(), QSettings::IniFormat);
    // A separate QSettings on the same path already sees the values, so each setter has synced to
    // disk rather than waiting for the store to be destroyed.
    EXPECT_EQ(file.value("Settings/Protocol").toString(), QStringLiteral("Time"));
    EXPECT_EQ(file.value("Settings/CheckTimePeriod").toUInt(), 864000u);
    // Flags are stored as the strings 1 and 0, not as true and false.
    EXPECT_EQ(file.value("Settings/Topmost").toString(), QStringLiteral("1"));
    EXPECT_EQ(file.value("Settings/ShowDate").toString(), QStringLiteral("0"));
    EXPECT_EQ(file.value("Settings/PanelRectTop").toInt(), 640);
}

TEST_F(SettingsStoreTest, FlagsAreTrueWhenNonZeroAndUnreadableNumbersGiveTheDefault)
{
    {
        // The inner scope destroys this QSettings, so its writes are synced before the store opens
        // the file.
        QSettings file(path(), QSettings::IniFormat);
        file.setValue("Settings/TitleBar", 7);
        file.setValue("Settings/ShowBgImg", 0);
        file.setValue("Settings/CheckTimePeriod", "soon");
        file.setValue("Settings/PanelRectLeft", "x");
    }
    SettingsStore store(path());
    // 7 reads as true because any non-zero value counts, while text that is no number falls back
    // to that setting's default, 3600 and -999 here.
    EXPECT_TRUE(store.titleBar());
    EXPECT_FALSE(store.showBgImg());
    EXPECT_EQ(store.checkTimePeriod(), 3600u);
    EXPECT_EQ(store.panelRectLeft(), -999);
}

TEST_F(SettingsStoreTest, StoredCheckPeriodIsBroughtIntoTheOfferedRange)
{
    struct Case
    {
        const char* stored;
        unsigned read;
    };
    // 0 once made the engine ask the server about a thousand times a second.
    const Case cases[] = {
        {"0", 20u},      {"1", 20u},          {"19", 20u},         {"20", 20u},
        {"3601", 3601u}, {"864000", 864000u}, {"864001", 864000u}, {"4294967295", 864000u}};
    // Each stored value is written, then read through a new store: values below 20 read as 20 and
    // values above 864000 as 864000. Values in between are kept as they are, even off the slider's
    // steps, like 3601.
    for (const Case& c : cases) {
        {
            QSettings file(path(), QSettings::IniFormat);
            file.setValue("Settings/CheckTimePeriod", c.stored);
        }
        SettingsStore store(path());
        EXPECT_EQ(store.checkTimePeriod(), c.read) << c.stored;
    }
}

TEST_F(SettingsStoreTest, WindowRectangleIsWrittenWithOneFlush)
{
    SettingsStore store(path());
    const int before = store.flushCount();
    store.setPanelRect(10, 20, 410, 220);
    // The four sides are written together and then synced once, not once per side.
    EXPECT_EQ(store.flushCount() - before, 1);
    QSettings file(path(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Settings/PanelRectLeft").toInt(), 10);
    EXPECT_EQ(file.value("Settings/PanelRectTop").toInt(), 20);
    EXPECT_EQ(file.value("Settings/PanelRectRight").toInt(), 410);
    EXPECT_EQ(file.value("Settings/PanelRectBottom").toInt(), 220);
}

TEST_F(SettingsStoreTest, DefaultHostsAreFilledInAndWrittenWhenMissing)
{
    SettingsStore store(path());
    // With no stored list, the store fills in the first six built-in names and saves their count.
    const QStringList six = BuiltInServers().mid(0, 6);
    EXPECT_EQ(store.defaultHosts(), six);
    EXPECT_EQ(store.numberOfDefHosts(), 6);
    EXPECT_EQ(store.defHost(5), BuiltInServer(5));

    store.setDefHost(1, QStringLiteral("time.example"));
    store.setDefHost(2, QStringLiteral("time.example")); // listed once
    // Slot 2 now repeats slot 1, so it drops out, leaving five names in slot order.
    EXPECT_EQ(store.defaultHosts(),
              (QStringList{BuiltInServer(0), QStringLiteral("time.example"), BuiltInServer(3),
                           BuiltInServer(4), BuiltInServer(5)}));

    store.setNumberOfDefHosts(0);
    EXPECT_TRUE(store.defaultHosts().isEmpty());
    store.setNumberOfDefHosts(40); // no more than the built-in names
    // One fewer than the built-in count, because slots 1 and 2 still share one name; slot 10 holds
    // a built-in name and slot 11 none.
    EXPECT_EQ(store.defaultHosts().size(), kBuiltInServerCount - 1);
    EXPECT_EQ(store.defHost(10), BuiltInServer(10));
    EXPECT_EQ(store.defHost(11), QString());

    // With the stored count gone, the next read fills six slots again and writes the count back;
    // the shared name in slots 1 and 2 still drops out, giving five.
    store.remove(QStringLiteral("NumberOfDefHosts"));
    EXPECT_EQ(store.defaultHosts().size(), 5);
    EXPECT_EQ(store.numberOfDefHosts(), 6);
}

TEST_F(SettingsStoreTest, UserHostsAreSavedInListOrder)
{
    SettingsStore store(path());
    // The empty entry still counts toward the three hosts but writes no Host1 key, so c.example
    // keeps index 2.
    store.saveUserHosts({QStringLiteral("a.example"), QString(), QStringLiteral("c.example")});
    EXPECT_EQ(store.numberOfHosts(), 3);
    EXPECT_EQ(store.userHost(0), QStringLiteral("a.example"));
    EXPECT_FALSE(store.contains(QStringLiteral("Host1")));
    EXPECT_EQ(store.userHost(2), QStringLiteral("c.example"));
}

TEST(BuiltInServers, ElevenDistinctNames)
{
    QStringList names = BuiltInServers();
    ASSERT_EQ(names.size(), 11);
    // removeDuplicates returns how many it removed, so 0 means all eleven names differ.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_EQ(BuiltInServer(11), QString());
    EXPECT_EQ(BuiltInServer(-1), QString());
}

TEST(SettingsLocation, UserStoreIsTessmarkAndTheProgramName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Never the user's real configuration: the user scope is moved into the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    // The application is named after the program file, whatever argv[0] says.
    int argc = 1;
    char name[] = "another_name";
    char* argv[] = {name, nullptr};
    // The application must exist before a store is built with no path, since that store takes its
    // file name from the application.
    QCoreApplication app(argc, argv);
    {
        // A store with no path keeps its file in the redirected user scope, in a folder named
        // after the organisation with the program's name as file name; the braces destroy it so
        // its value is written before the second reader opens the file.
        SettingsStore store;
        EXPECT_EQ(
            QDir::cleanPath(store.fileName()),
            QDir::cleanPath(dir.filePath(QStringLiteral("Tessmark/horvane_settings_test.conf"))));
        store.setHost(QStringLiteral("ntp.example"));
    }
    QSettings file(dir.filePath(QStringLiteral("Tessmark/horvane_settings_test.conf")),
                   QSettings::IniFormat);
    EXPECT_EQ(file.value("Settings/Host").toString(), QStringLiteral("ntp.example"));
}
