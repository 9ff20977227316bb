/*
 * Wraps one owned QSettings to keep program settings in group "Settings", either in the platform's
 * per-user store or in a given INI file. The generic read helpers prefix the group and fall back
 * to a default when a value is missing or does not convert. Every write helper syncs at once and
 * counts the sync. The typed accessors add key names, defaults and the period clamp on top of
 * these helpers, and defaultHosts writes missing default hosts back while reading them.
 */
#include "horvane/settings/settings_store.h"

#include "horvane/settings/built_in_servers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace horvane::settings {

namespace {
// Joined with '/' to every name, for example "Settings/Host".
const QString kGroup = QStringLiteral("Settings");

// Without an application object, or with an empty file path, the application name set in Qt is
// used instead.
QString ProgramName()
{
    // The program file's name without its extension.
    if (QCoreApplication::instance() != nullptr) {
        const QString path = QCoreApplication::applicationFilePath();
        if (!path.isEmpty()) {
            // completeBaseName drops only the last suffix: "/x/horvane.exe" gives "horvane".
            // Renaming the program file therefore changes where its settings live.
            return QFileInfo(path).completeBaseName();
        }
    }
    return QCoreApplication::applicationName();
}

QString Name(const char* key)
{
    return QString::fromLatin1(key);
}
} // namespace

// NativeFormat with UserScope selects the platform's per-user settings location, named by
// ProgramName.
SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Tessmark"), ProgramName()))
{}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{}

// Defined here, where QSettings is a complete type, because unique_ptr must be able to destroy it.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

int SettingsStore::readInt(const QString& name, int defaultValue) const
{
    // A missing key gives an invalid QVariant, hence the default.
    const QVariant value = m_settings->value(kGroup + u'/' + name);
    if (!value.isValid()) {
        return defaultValue;
    }
    bool ok = false;
    // Text that is not a number, such as "abc", fails the conversion and also yields the default.
    const int number = value.toInt(&ok);
    return ok ? number : defaultValue;
}

QString SettingsStore::readString(const QString& name, const QString& defaultValue) const
{
    const QVariant value = m_settings->value(kGroup + u'/' + name);
    // A stored empty string is valid and is returned as empty, not replaced by the default.
    return value.isValid() ? value.toString() : defaultValue;
}

void SettingsStore::writeInt(const QString& name, int value)
{
    m_settings->setValue(kGroup + u'/' + name, value);
    // Each write syncs on its own, so n setter calls cost n syncs; setPanelRect batches its four
    // values into one.
    flush();
}

void SettingsStore::writeString(const QString& name, const QString& value)
{
    m_settings->setValue(kGroup + u'/' + name, value);
    flush();
}

void SettingsStore::flush()
{
    m_settings->sync();
    // Counted for every sync, including those from remove and setPanelRect.
    ++m_nFlushes;
}

bool SettingsStore::contains(const QString& name) const
{
    return m_settings->contains(kGroup + u'/' + name);
}

void SettingsStore::remove(const QString& name)
{
    m_settings->remove(kGroup + u'/' + name);
    flush();
}

bool SettingsStore::readFlag(const QString& name, bool defaultValue) const
{
    // Any non-zero integer is true, for example a stored 2; non-numeric text gives the default.
    return readInt(name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::writeFlag(const QString& name, bool on)
{
    writeInt(name, on ? 1 : 0);
}

QString SettingsStore::protocol() const
{
    return readString(Name(key::Protocol), Name(defaults::Protocol));
}

void SettingsStore::setProtocol(const QString& value)
{
    writeString(Name(key::Protocol), value);
}

QString SettingsStore::socketType() const
{
    return readString(Name(key::SocketType), Name(defaults::SocketType));
}

void SettingsStore::setSocketType(const QString& value)
{
    writeString(Name(key::SocketType), value);
}

QString SettingsStore::host() const
{
    // The default host is built-in entry 0 rather than a literal.
    return readString(Name(key::Host), BuiltInServer(0));
}

void SettingsStore::setHost(const QString& value)
{
    writeString(Name(key::Host), value);
}

bool SettingsStore::checkTimePeriodically() const
{
    return readFlag(Name(key::CheckTimePeriodically), defaults::CheckTimePeriodically);
}

void SettingsStore::setCheckTimePeriodically(bool on)
{
    writeFlag(Name(key::CheckTimePeriodically), on);
}

unsigned SettingsStore::checkTimePeriod() const
{
    // An unsigned 32-bit count of seconds.
    const QVariant value = m_settings->value(kGroup + u'/' + Name(key::CheckTimePeriod));
    bool ok = false;
    // Text that is not an unsigned number, such as "-5", gives the default 3600; convertible
    // values are then clamped, so 0 becomes 20 and 1000000 becomes 864000.
    const unsigned seconds = value.toUInt(&ok);
    if (!value.isValid() || !ok) {
        return defaults::CheckTimePeriod;
    }
    // A 0 written by hand or by an old version would ask the server about a thousand times a
    // second.
    return std::clamp(seconds, defaults::MinCheckPeriod, defaults::MaxCheckPeriod);
}

void SettingsStore::setCheckTimePeriod(unsigned seconds)
{
    // Written unclamped; the range is applied only when reading.
    m_settings->setValue(kGroup + u'/' + Name(key::CheckTimePeriod), seconds);
    flush();
}

bool SettingsStore::automaticallyCorrectSystemTime() const
{
    return readFlag(Name(key::AutomaticallyCorrectSystemTime),
                    defaults::AutomaticallyCorrectSystemTime);
}

void SettingsStore::setAutomaticallyCorrectSystemTime(bool on)
{
    writeFlag(Name(key::AutomaticallyCorrectSystemTime), on);
}

int SettingsStore::numberOfHosts() const
{
    return readInt(Name(key::NumberOfHosts), defaults::NumberOfHosts);
}

QString SettingsStore::userHost(int n) const
{
    return readString(QStringLiteral("Host%1").arg(n), QString());
}

void SettingsStore::saveUserHosts(const QStringList& userHosts)
{
    // Writes NumberOfHosts first, then one Host%d per non-empty name, each with its own sync (1 +
    // n syncs). A skipped index and any Host%d past the new count keep whatever was stored before;
    // HostList::Load reads only up to NumberOfHosts.
    writeInt(Name(key::NumberOfHosts), static_cast<int>(userHosts.size()));
    for (int i = 0; i < userHosts.size(); ++i) {
        if (!userHosts[i].isEmpty()) {
            writeString(QStringLiteral("Host%1").arg(i), userHosts[i]);
        }
    }
}

int SettingsStore::numberOfDefHosts() const
{
    return readInt(Name(key::NumberOfDefHosts), defaults::NumberOfDefHosts);
}

void SettingsStore::setNumberOfDefHosts(int count)
{
    writeInt(Name(key::NumberOfDefHosts), count);
}

QString SettingsStore::defHost(int i) const
{
    return readString(QStringLiteral("DefHost%1").arg(i), QString());
}

void SettingsStore::setDefHost(int i, const QString& name)
{
    writeString(QStringLiteral("DefHost%1").arg(i), name);
}

// Not const because reading may write: an unset or negative count and empty DefHost%d entries are
// filled in and stored.
QStringList SettingsStore::defaultHosts()
{
    // The unset default -1 takes this branch, so the first call stores 6.
    int count = numberOfDefHosts();
    if (count < 0) {
        count = kDefaultHostCount;
        setNumberOfDefHosts(count);
    }
    // DefHost%d falls back to built-in entry %d, so there can be no more than those.
    count = std::min(count, kBuiltInServerCount);
    QStringList hosts;
    for (int i = 0; i < count; ++i) {
        // An empty DefHost%d takes built-in entry i and writes it back, so later reads find it
        // set.
        QString name = defHost(i);
        if (name.isEmpty()) {
            name = BuiltInServer(i);
            setDefHost(i, name);
        }
        // Duplicates are dropped, so the list can be shorter than the count: DefHost2 equal to
        // DefHost0 leaves five names.
        if (!hosts.contains(name)) {
            hosts << name;
        }
    }
    return hosts;
}

QString SettingsStore::serverAddressHomePage() const
{
    return readString(Name(key::ServerAddressHomePage), DefaultServerListPage());
}

void SettingsStore::setServerAddressHomePage(const QString& url)
{
    writeString(Name(key::ServerAddressHomePage), url);
}

int SettingsStore::panelRectLeft() const
{
    // The default -999 marks each side as not stored.
    return readInt(Name(key::PanelRectLeft), defaults::PanelRect);
}

int SettingsStore::panelRectTop() const
{
    return readInt(Name(key::PanelRectTop), defaults::PanelRect);
}

int SettingsStore::panelRectRight() const
{
    return readInt(Name(key::PanelRectRight), defaults::PanelRect);
}

int SettingsStore::panelRectBottom() const
{
    return readInt(Name(key::PanelRectBottom), defaults::PanelRect);
}

void SettingsStore::setPanelRect(int left, int top, int right, int bottom)
{
    // setValue alone does not sync; the single flush below raises flushCount by one for all four
    // values.
    m_settings->setValue(kGroup + u'/' + Name(key::PanelRectLeft), left);
    m_settings->setValue(kGroup + u'/' + Name(key::PanelRectTop), top);
    m_settings->setValue(kGroup + u'/' + Name(key::PanelRectRight), right);
    m_settings->setValue(kGroup + u'/' + Name(key::PanelRectBottom), bottom);
    flush();
}

bool SettingsStore::showMinimized() const
{
    return readFlag(Name(key::ShowMinimized), defaults::ShowMinimized);
}

void SettingsStore::setShowMinimized(bool on)
{
    writeFlag(Name(key::ShowMinimized), on);
}

bool SettingsStore::showBgImg() const
{
    return readFlag(Name(key::ShowBgImg), defaults::ShowBgImg);
}

void SettingsStore::setShowBgImg(bool on)
{
    writeFlag(Name(key::ShowBgImg), on);
}

QString SettingsStore::timeFormat() const
{
    return readString(Name(key::TimeFormat), Name(defaults::TimeFormat));
}

void SettingsStore::setTimeFormat(const QString& sample)
{
    writeString(Name(key::TimeFormat), sample);
}

QString SettingsStore::dateFormat() const
{
    return readString(Name(key::DateFormat), Name(defaults::DateFormat));
}

void SettingsStore::setDateFormat(const QString& sample)
{
    writeString(Name(key::DateFormat), sample);
}

QString SettingsStore::fontface() const
{
    return readString(Name(key::Fontface), Name(defaults::Fontface));
}

void SettingsStore::setFontface(const QString& face)
{
    writeString(Name(key::Fontface), face);
}

bool SettingsStore::topmost() const
{
    return readFlag(Name(key::Topmost), defaults::Topmost);
}

void SettingsStore::setTopmost(bool on)
{
    writeFlag(Name(key::Topmost), on);
}

bool SettingsStore::titleBar() const
{
    return readFlag(Name(key::TitleBar), defaults::TitleBar);
}

void SettingsStore::setTitleBar(bool on)
{
    writeFlag(Name(key::TitleBar), on);
}

bool SettingsStore::showDate() const
{
    return readFlag(Name(key::ShowDate), defaults::ShowDate);
}

void SettingsStore::setShowDate(bool on)
{
    writeFlag(Name(key::ShowDate), on);
}

} // namespace horvane::settings
