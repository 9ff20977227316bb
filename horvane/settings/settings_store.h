#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace horvane::settings {

// Names of the stored values (group "Settings").
namespace key {
inline constexpr char Protocol[] = "Protocol";
inline constexpr char SocketType[] = "SocketType";
inline constexpr char Host[] = "Host";
inline constexpr char CheckTimePeriodically[] = "CheckTimePeriodically";
inline constexpr char CheckTimePeriod[] = "CheckTimePeriod";
inline constexpr char AutomaticallyCorrectSystemTime[] = "AutomaticallyCorrectSystemTime";
inline constexpr char NumberOfHosts[] = "NumberOfHosts";
inline constexpr char NumberOfDefHosts[] = "NumberOfDefHosts";
inline constexpr char ServerAddressHomePage[] = "ServerAddressHomePage";
inline constexpr char PanelRectLeft[] = "PanelRectLeft";
inline constexpr char PanelRectTop[] = "PanelRectTop";
inline constexpr char PanelRectRight[] = "PanelRectRight";
inline constexpr char PanelRectBottom[] = "PanelRectBottom";
inline constexpr char ShowMinimized[] = "ShowMinimized";
inline constexpr char ShowBgImg[] = "ShowBgImg";
inline constexpr char TimeFormat[] = "TimeFormat";
inline constexpr char DateFormat[] = "DateFormat";
inline constexpr char Fontface[] = "Fontface";
inline constexpr char Topmost[] = "Topmost";
inline constexpr char TitleBar[] = "TitleBar";
inline constexpr char ShowDate[] = "ShowDate";
} // namespace key

// Defaults of the stored values; Host's default is BuiltInServer(0).
namespace defaults {
inline constexpr char Protocol[] = "SNTP";
inline constexpr char SocketType[] = "UDP";
inline constexpr bool CheckTimePeriodically = true;
inline constexpr unsigned CheckTimePeriod = 3600; // seconds
// The periods the settings dialog offers; a stored period outside them is brought inside when it
// is read (RFC 4330 forbids asking a server more often than every 15 s).
inline constexpr unsigned MinCheckPeriod = 20;     // seconds
inline constexpr unsigned MaxCheckPeriod = 864000; // seconds, 10 days
inline constexpr bool AutomaticallyCorrectSystemTime = true;
inline constexpr int NumberOfHosts = 0;
inline constexpr int NumberOfDefHosts = -1; // "not set": 6 is written and used
inline constexpr int PanelRect = -999;      // each of the four: no stored rectangle
inline constexpr bool ShowMinimized = false;
inline constexpr bool ShowBgImg = true;
inline constexpr char TimeFormat[] = "23:59:59";
inline constexpr char DateFormat[] = "1998/01/01";
inline constexpr char Fontface[] = "Times New Roman";
inline constexpr bool Topmost = false;
inline constexpr bool TitleBar = false;
inline constexpr bool ShowDate = true;
} // namespace defaults

// Horvane's settings: QSettings, user scope, organisation "Tessmark", application = the program
// file's name, group "Settings". A missing or unreadable value gives its default; flags are true
// when non-zero and written as 0 or 1. Every write reaches the file at once (a killed program keeps
// it); a failed write is ignored. Several stores on the same file may live side by side.
class SettingsStore
{
public:
    SettingsStore();                                // the user's settings
    explicit SettingsStore(const QString& iniPath); // an INI file of its own (tests, tools)
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString fileName() const;
    // How many times the store has flushed to disk; the count lets tests see batched writes.
    int flushCount() const { return m_nFlushes; }

    // The four generic accessors; name is a value in group "Settings".
    int readInt(const QString& name, int defaultValue) const;
    QString readString(const QString& name, const QString& defaultValue) const;
    void writeInt(const QString& name, int value);
    void writeString(const QString& name, const QString& value);
    bool contains(const QString& name) const;
    void remove(const QString& name);

    // Query engine.
    QString protocol() const;
    void setProtocol(const QString& value);
    QString socketType() const;
    void setSocketType(const QString& value);
    QString host() const;
    void setHost(const QString& value);
    bool checkTimePeriodically() const;
    void setCheckTimePeriodically(bool on);
    unsigned checkTimePeriod() const; // seconds, within MinCheckPeriod..MaxCheckPeriod
    void setCheckTimePeriod(unsigned seconds);
    bool automaticallyCorrectSystemTime() const;
    void setAutomaticallyCorrectSystemTime(bool on);

    // Server list of the settings dialog.
    int numberOfHosts() const;
    QString userHost(int n) const; // "Host%d"
    // Writes NumberOfHosts = count of userHosts, then Host0.. from the list, skipping empty names.
    void saveUserHosts(const QStringList& userHosts);
    int numberOfDefHosts() const;
    void setNumberOfDefHosts(int count);
    QString defHost(int i) const; // "DefHost%d", empty when unset
    void setDefHost(int i, const QString& name);
    // The default hosts: NumberOfDefHosts (negative: 6 written and used; bounded by the 11
    // built-in names), each DefHost%d or, when empty, built-in entry i written as DefHost%d.
    QStringList defaultHosts();
    QString serverAddressHomePage() const;
    void setServerAddressHomePage(const QString& url);

    // Clock window.
    int panelRectLeft() const;
    int panelRectTop() const;
    int panelRectRight() const;
    int panelRectBottom() const;
    // The four values together, with one flush to disk.
    void setPanelRect(int left, int top, int right, int bottom);
    bool showMinimized() const;
    void setShowMinimized(bool on);
    bool showBgImg() const;
    void setShowBgImg(bool on);
    QString timeFormat() const; // a sample text of the time format table
    void setTimeFormat(const QString& sample);
    QString dateFormat() const; // a sample text of the date format table
    void setDateFormat(const QString& sample);
    QString fontface() const;
    void setFontface(const QString& face);
    bool topmost() const;
    void setTopmost(bool on);
    bool titleBar() const;
    void setTitleBar(bool on);
    bool showDate() const;
    void setShowDate(bool on);

private:
    bool readFlag(const QString& name, bool defaultValue) const;
    void writeFlag(const QString& name, bool on);
    void flush();

    std::unique_ptr<QSettings> m_settings;
    int m_nFlushes = 0;
};

} // namespace horvane::settings
