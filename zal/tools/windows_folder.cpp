/*
 * Builds the account hives of a small installation folder. Each hive starts as an empty file from
 * writeEmptyHive, is reopened with HiveEditor, filled by a lambda through key() and the set calls,
 * and committed only when every fill step succeeded. writeWindowsFolder makes the config folder,
 * then writes SAM always, SOFTWARE only with profiles and SYSTEM only with a machine name,
 * stopping at the first failure. All steps share one error string whose first message wins.
 */
#include "zal/tools/windows_folder.h"

#include "zal/platform/le_bytes.h"
#include "zal/tools/hive_writer.h"

#include <QDir>

namespace zal::tools {

namespace {

// Keeps a message already set by writeEmptyHive or HiveEditor::open, so the generic text never
// hides a more precise one; always false so callers can return it directly.
bool failed(QString* error, const QString& what)
{
    if (error && error->isEmpty())
        *error = what;
    return false;
}

// Makes path an empty hive and hands it to fill; commits when fill succeeded.
template <typename Fill>
bool writeHive(const QString& path, const QString& rootName, QString* error, Fill fill)
{
    // Any file already at path is truncated here.
    if (!writeEmptyHive(path, rootName, error))
        return false;
    auto hive = HiveEditor::open(path, error);
    if (!hive)
        return failed(error, path + QStringLiteral(": not editable"));
    // Without commit the editor's changes never reach the file, which stays the empty hive written
    // above.
    if (!fill(*hive))
        return failed(error, path + QStringLiteral(": a key or value was refused"));
    return hive->commit(error);
}

bool addNames(HiveEditor& hive, const QString& kind, const QList<WindowsFolderLayout::Named>& list)
{
    // Made first so the Names key exists even for an empty list.
    const size_t names =
        hive.key(QStringLiteral("SAM\\Domains\\Account\\") + kind + QStringLiteral("\\Names"));
    if (names == 0)
        return false;
    for (const auto& n : list) {
        // key() reuses an existing key, so a repeated name overwrites its earlier value.
        const size_t key = hive.key(QStringLiteral("SAM\\Domains\\Account\\") + kind +
                                    QStringLiteral("\\Names\\") + n.name);
        // The default value carries no data; its type is the relative id.
        if (key == 0 || !hive.setValue(key, QString(), n.rid, {}))
            return false;
    }
    return true;
}

} // namespace

bool writeSamHive(const QString& path, const WindowsFolderLayout& layout, QString* error)
{
    return writeHive(path, QStringLiteral("SAM"), error, [&](HiveEditor& hive) {
        const size_t account = hive.key(QStringLiteral("SAM\\Domains\\Account"));
        // "V": the domain's variable part, its SID in the last 24 bytes.
        QByteArray v(0x40, '\0');
        // Size: 0x40 zero bytes + 2 + 6 + 4 sub-authorities of 4 bytes = 88 bytes, the SID taking
        // bytes 64 to 87.
        v.append(char(1)).append(char(4));
        v.append(QByteArray("\0\0\0\0\0\x05", 6));
        for (const quint32 sub : {21u, layout.domain[0], layout.domain[1], layout.domain[2]})
            le::put32(v, sub);
        // The && chain stops at the first refused step, which makes writeHive skip the commit.
        return account != 0 && hive.setValue(account, QStringLiteral("V"), RegBinary, v) &&
               addNames(hive, QStringLiteral("Users"), layout.users) &&
               addNames(hive, QStringLiteral("Groups"), layout.groups) &&
               addNames(hive, QStringLiteral("Aliases"), layout.aliases);
    });
}

bool writeSoftwareHive(const QString& path, const WindowsFolderLayout& layout, QString* error)
{
    return writeHive(path, QStringLiteral("SOFTWARE"), error, [&](HiveEditor& hive) {
        const QString list = QStringLiteral("Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
        // Called directly with no profiles, this still writes the empty ProfileList key.
        if (hive.key(list) == 0)
            return false;
        for (const auto& p : layout.profiles) {
            // The SID string becomes a key name as given, without parsing.
            const size_t key = hive.key(list + QLatin1Char('\\') + p.sid);
            if (key == 0 ||
                !hive.setString(key, QStringLiteral("ProfileImagePath"), p.imagePath, RegExpandSz))
                return false;
        }
        return true;
    });
}

bool writeSystemHive(const QString& path, const WindowsFolderLayout& layout, QString* error)
{
    return writeHive(path, QStringLiteral("SYSTEM"), error, [&](HiveEditor& hive) {
        // Current = 1 selects ControlSet001, where the name is written.
        const size_t select = hive.key(QStringLiteral("Select"));
        const size_t name =
            hive.key(QStringLiteral("ControlSet001\\Control\\ComputerName\\ComputerName"));
        return select != 0 && name != 0 && hive.setDword(select, QStringLiteral("Current"), 1) &&
               hive.setString(name, QStringLiteral("ComputerName"), layout.machineName);
    });
}

bool writeWindowsFolder(const QString& root, const WindowsFolderLayout& layout, QString* error)
{
    const QString config =
        root + QLatin1Char('/') + layout.folderName + QStringLiteral("/System32/config");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(config))
        return failed(error, config + QStringLiteral(": cannot make the folder"));
    if (!writeSamHive(config + QStringLiteral("/SAM"), layout, error))
        return false;
    // A skipped hive is not written, so an older file at that path stays.
    if (!layout.profiles.isEmpty() &&
        !writeSoftwareHive(config + QStringLiteral("/SOFTWARE"), layout, error))
        return false;
    if (!layout.machineName.isEmpty() &&
        !writeSystemHive(config + QStringLiteral("/SYSTEM"), layout, error))
        return false;
    return true;
}

} // namespace zal::tools
