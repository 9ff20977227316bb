/*
 * Reads one Windows installation's accounts and machine name from its registry hive files, finding
 * each path step without regard to case. read() opens SYSTEM first so the machine name is in place
 * before readSam() and readProfiles() copy it into each account. It opens SAM before SOFTWARE so
 * readProfiles() can skip SIDs that SAM already named. openHive() logs and yields null for a
 * missing or unparsable file, and each reader logs and returns early when its key is absent.
 */
#include "zal/platform/windows_installation.h"

#include "zal/platform/logging.h"
#include "zal/platform/registry_hive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zal::windows_installation {

namespace {

// Two of the hives' layouts, relative to the hive's root key.
constexpr char AccountDomainKey[] = "SAM\\Domains\\Account";
constexpr char ProfileListKey[] = "Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr qsizetype DomainSidLength = 24; // S-1-5-21-a-b-c in binary: 8 + 4 * 4 bytes

std::unique_ptr<RegistryHive> openHive(const QString& windowsFolder, const QString& hive)
{
    const QString path = hivePath(windowsFolder, hive);
    if (path.isEmpty()) {
        qCInfo(lcAccounts) << windowsFolder << ": no" << hive << "hive";
        return nullptr;
    }
    QString error;
    auto opened = RegistryHive::open(path, &error);
    if (!opened)
        qCWarning(lcAccounts) << path << "unreadable as a hive:" << error;
    return opened;
}

QString machineNameOf(const RegistryHive& system, const QString& path)
{
    const auto root = system.root();
    // Select\Current picks the control set, 1 when it is absent; padded to three digits, so 1
    // gives ControlSet001.
    const quint32 current =
        system.dword(system.find(root, u"Select"), QStringLiteral("Current")).value_or(1);
    const QString controlSet = QStringLiteral("ControlSet%1").arg(current, 3, 10, QLatin1Char('0'));
    const auto key = system.find(
        root, QString(controlSet + QStringLiteral("\\Control\\ComputerName\\ComputerName")));
    const auto name = key ? system.string(key, QStringLiteral("ComputerName")) : std::nullopt;
    // An absent or empty ComputerName leaves machineName empty.
    if (!name || name->isEmpty()) {
        qCWarning(lcAccounts) << path << ": no ComputerName under" << controlSet;
        return {};
    }
    return *name;
}

// Names\<name> keys whose default value's type is the relative id.
void addNamed(const RegistryHive& sam, RegistryHive::Node domainKey, const char* kind,
              SidNameUse use, const Sid& domain, WindowsInstallation* out)
{
    const auto names =
        sam.find(domainKey, QString(QLatin1String(kind) + QStringLiteral("\\Names")));
    // find() gives 0 for a missing key, so an installation without this kind's Names key adds
    // nothing.
    if (names == 0)
        return;
    // sub is the domain's sub-authorities plus one slot for the relative id, overwritten for each
    // child.
    QList<quint32> sub = domain.subAuthorities();
    sub.append(0);
    for (const auto child : sam.children(names)) {
        const QString name = sam.name(child);
        const auto rid = sam.value(child, QString());
        if (name.isEmpty() || !rid) {
            qCWarning(lcAccounts) << out->windowsFolder << ": account" << name << "without id";
            continue;
        }
        // The relative id is the default value's type field, not its data; e.g. type 1001 under
        // S-1-5-21-a-b-c gives S-1-5-21-a-b-c-1001.
        sub.last() = rid->type;
        out->accounts.append(Account{Sid(domain.identifierAuthority(), sub), name, out->machineName,
                                     use, out->windowsFolder, false});
    }
}

void readSam(const RegistryHive& sam, const QString& path, WindowsInstallation* out)
{
    const auto domainKey = sam.find(sam.root(), QString::fromLatin1(AccountDomainKey));
    const auto v = domainKey ? sam.value(domainKey, QStringLiteral("V")) : std::nullopt;
    // The domain SID is taken from the last 24 bytes of V; a shorter V yields no domain.
    const auto domain =
        v && v->data.size() >= DomainSidLength
            ? Sid::fromBytes(QByteArrayView(v->data).sliced(v->data.size() - DomainSidLength))
            : std::nullopt;
    // Only a SID shaped S-1-5-21-x-y-z is accepted: authority 5, four sub-authorities, the first
    // of them 21.
    if (!domain || domain->identifierAuthority() != 5 || domain->subAuthorities().size() != 4 ||
        domain->subAuthorities().first() != 21) {
        qCWarning(lcAccounts) << path << ": no account domain SID in" << AccountDomainKey;
        return;
    }
    // Users, then groups, then aliases: this order is the hive order in which the accounts are
    // listed.
    addNamed(sam, domainKey, "Users", SidNameUse::User, *domain, out);
    addNamed(sam, domainKey, "Groups", SidNameUse::Group, *domain, out);
    addNamed(sam, domainKey, "Aliases", SidNameUse::Alias, *domain, out);
}

void readProfiles(const RegistryHive& software, const QString& path, WindowsInstallation* out)
{
    const auto list = software.find(software.root(), QString::fromLatin1(ProfileListKey));
    if (list == 0) {
        qCWarning(lcAccounts) << path << ": no" << ProfileListKey;
        return;
    }
    // named starts with SAM's SIDs and the well-known ones, and grows with each profile added, so
    // a repeated SID is added once.
    QSet<Sid> named;
    for (const Account& a : out->accounts)
        named.insert(a.sid);
    for (const Account& a : accounts::wellKnown())
        named.insert(a.sid);
    for (const auto child : software.children(list)) {
        // "S-1-5-21-...-1001"; copies such as "...-1001.bak" are left out.
        const auto sid = Sid::fromString(software.name(child));
        if (!sid || named.contains(*sid))
            continue;
        const auto image = software.string(child, QStringLiteral("ProfileImagePath"));
        QString folder = image.value_or(QString());
        while (folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        const QString name = folder.section(QLatin1Char('\\'), -1);
        if (name.isEmpty() || name.contains(QLatin1Char('%'))) {
            qCWarning(lcAccounts) << path << ": profile" << sid->toString() << "without a folder";
            continue;
        }
        named.insert(*sid);
        out->accounts.append(
            Account{*sid, name, out->machineName, SidNameUse::User, out->windowsFolder, true});
    }
}

QString joined(const QString& folder, const QString& name)
{
    // Avoids doubling the slash when folder already ends in one, as "/" does.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString childIgnoringCase(const QString& folder, const QString& name)
{
    const QString exact = joined(folder, name);
    // The exact name is tried first, so the common case needs no directory listing.
    if (QFileInfo::exists(exact))
        return exact;
    // Hidden and system entries are listed too; among entries differing only by case, the first in
    // listing order wins.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joined(folder, entry);
    }
    return {};
}

QString hivePath(const QString& windowsFolder, const QString& hive)
{
    QString path = windowsFolder;
    // Each step is matched ignoring case, so system32/CONFIG/sam is found too; any missing step
    // gives an empty path.
    for (const QString& part : {QStringLiteral("System32"), QStringLiteral("config"), hive}) {
        path = childIgnoringCase(path, part);
        if (path.isEmpty())
            return {};
    }
    // A directory named like the hive does not count.
    return QFileInfo(path).isFile() ? path : QString();
}

QString windowsFolderOf(const QString& volumeRoot)
{
    const QString folder = childIgnoringCase(volumeRoot, QStringLiteral("Windows"));
    // An entry called Windows that is not a directory gives no folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir::cleanPath(folder);
}

WindowsInstallation read(const QString& windowsFolder)
{
    WindowsInstallation out;
    out.windowsFolder = windowsFolder;
    if (auto system = openHive(windowsFolder, QStringLiteral("SYSTEM")))
        out.machineName = machineNameOf(*system, hivePath(windowsFolder, QStringLiteral("SYSTEM")));
    if (auto sam = openHive(windowsFolder, QStringLiteral("SAM")))
        readSam(*sam, hivePath(windowsFolder, QStringLiteral("SAM")), &out);
    if (auto software = openHive(windowsFolder, QStringLiteral("SOFTWARE")))
        readProfiles(*software, hivePath(windowsFolder, QStringLiteral("SOFTWARE")), &out);
    qCInfo(lcAccounts) << windowsFolder << ": machine" << out.machineName << ","
                       << out.accounts.size() << "accounts";
    return out;
}

} // namespace zal::windows_installation
