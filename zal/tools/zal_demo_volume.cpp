// Makes a small NTFS volume for trying ZAL: an image formatted with mkntfs, mounted with ntfs-3g,
// holding folders and files with varied owners, allow and deny entries and inherited entries, and
// a small Windows folder whose two local accounts own some of them.
//
//   zal-demo-volume IMAGE MOUNTPOINT
//
// The caller unmounts it (scripts/run.sh does when ZAL ends).

#include "zal/platform/ace.h"
#include "zal/platform/acl.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/platform/sid.h"
#include "zal/tools/windows_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

using namespace zal;

namespace {

// Looks on PATH first, then in /usr/sbin and /sbin; when nothing is found the bare name is started
// and QProcess fails on it. Success needs a normal exit with code 0 within 60 seconds; otherwise
// the process output is printed to stderr.
bool run(const QString& program, const QStringList& args)
{
    QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    QProcess p;
    // Merged so readAll below returns both the program's output and its errors.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path.isEmpty() ? program : path, args);
    const bool ok =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "%s", p.readAll().constData());
    return ok;
}

struct Item
{
    const char* path;
    bool folder;
    Sid owner;
    // Explicit entries; with inherit set the parent's inheritable entries are added after them.
    QList<Ace> entries;
    bool inherit;
    // Null sets no DACL at all, while Present with no entries sets an empty one, as the last two
    // items show.
    DaclState state = DaclState::Present;
};

// Both inheritance flags, so an entry reaches files and subfolders alike.
constexpr quint8 kTree = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
constexpr quint32 kFull = 0x1F01FF;
constexpr quint32 kRead = 0x1200A9;

bool apply(const QString& root, const Item& item)
{
    // Paths are relative to the mount with '/' separators; a file is only opened, so its folder
    // must already exist.
    const QString path = root + QLatin1Char('/') + QString::fromUtf8(item.path);
    if (item.folder) {
        if (!QDir().mkpath(path))
            return false;
    } else {
        QFile f(path);
        // Creates the file or truncates it.
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("Sample file for trying out permissions.\n");
    }
    SecurityServices& services = securityServices();
    WinError result;
    if (item.state == DaclState::Null) {
        result = services.setDacl(path, nullptr, PROTECTED_DACL_SECURITY_INFORMATION);
    } else {
        const Acl acl(item.entries);
        // Without inherit the DACL is protected, so the parent's inheritable entries do not flow
        // in.
        result = services.setDacl(path, &acl,
                                  item.inherit ? UNPROTECTED_DACL_SECURITY_INFORMATION
                                               : PROTECTED_DACL_SECURITY_INFORMATION);
    }
    // The owner is set only after the DACL succeeded; either error code is printed with the item's
    // path.
    if (result == ERROR_SUCCESS)
        result = services.setOwner(path, item.owner);
    if (result != ERROR_SUCCESS) {
        std::fprintf(stderr, "zal-demo-volume: %s: error %u\n", item.path, unsigned(result));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts, so exactly two operands are required.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zal-demo-volume IMAGE MOUNTPOINT\n");
        return 2;
    }
    const QString image = QFileInfo(args[1]).absoluteFilePath();
    const QString mount = QFileInfo(args[2]).absoluteFilePath();
    {
        QFile f(image);
        // 32 * 1024 * 1024 = 33554432 bytes; an existing image is truncated first.
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(32) * 1024 * 1024)) {
            std::fprintf(stderr, "zal-demo-volume: cannot make %s\n", qPrintable(image));
            return 1;
        }
    }
    // Mounting runs only after formatting succeeded, and nothing is written unless both did.
    if (!run(QStringLiteral("mkntfs"),
             {QStringLiteral("-F"), QStringLiteral("-f"), QStringLiteral("-q"),
              QStringLiteral("-L"), QStringLiteral("Demo"), image}) ||
        !run(QStringLiteral("ntfs-3g"),
             {QStringLiteral("-o"), QStringLiteral("permissions"), image, mount})) {
        std::fprintf(stderr, "zal-demo-volume: cannot make or mount the volume\n");
        return 1;
    }

    const Sid admins = Sid::administrators();
    const Sid system = Sid::localSystem();
    const Sid users = Sid::users();
    const Sid everyone = Sid::everyone();
    // An account that no longer exists: its owner shows no name, its entries the SID string.
    const Sid deleted = *Sid::fromString(u"S-1-5-21-3623811015-3361044348-30300820-1013");

    // The installation's two local accounts, named through its SAM hive.
    tools::WindowsFolderLayout windows;
    windows.machineName = QStringLiteral("DEMO-PC");
    windows.domain[0] = 1870215530u;
    windows.domain[1] = 2471236457u;
    windows.domain[2] = 3316154221u;
    windows.users = {{QStringLiteral("Ana"), 1001}, {QStringLiteral("Ben"), 1002}};
    windows.profiles = {{QStringLiteral("S-1-5-21-1870215530-2471236457-3316154221-1001"),
                         QStringLiteral("C:\\Users\\Ana")},
                        {QStringLiteral("S-1-5-21-1870215530-2471236457-3316154221-1002"),
                         QStringLiteral("C:\\Users\\Ben")}};
    // The profile SIDs repeat the three domain numbers and the rids 1001 and 1002; changing one
    // side alone makes them disagree.
    if (QString error; !tools::writeWindowsFolder(mount, windows, &error)) {
        std::fprintf(stderr, "zal-demo-volume: Windows folder: %s\n", qPrintable(error));
        return 1;
    }
    // The profile strings are fixed, so the parse is expected to succeed before dereferencing.
    const Sid ana = *Sid::fromString(windows.profiles[0].sid);
    const Sid ben = *Sid::fromString(windows.profiles[1].sid);

    // Order matters: every folder comes before its contents, because files are created only in
    // existing folders and an inheriting item takes entries its parent received earlier in this
    // loop.
    const QList<Item> items = {
        {"Projects",
         true,
         admins,
         {Ace::allow(admins, kFull, kTree), Ace::allow(system, kFull, kTree),
          Ace::allow(users, kRead, kTree), Ace::allow(Sid::creatorOwner(), 0x10000000, 0x0B)},
         false},
        {"Projects/Plan.txt", false, admins, {}, true},
        {"Projects/Budget.csv", false, users, {Ace::deny(everyone, 0x116)}, true},
        {"Projects/Archive", true, system, {}, true},
        {"Projects/Archive/2025.txt", false, system, {}, true},
        {"Public", true, users, {Ace::allow(everyone, kFull, kTree)}, false},
        {"Public/Readme.txt", false, users, {}, true},
        {"Read Only",
         true,
         admins,
         {Ace::allow(everyone, kRead, kTree), Ace::allow(admins, kFull, kTree)},
         false},
        {"Read Only/Manual.txt", false, admins, {}, true},
        {"Private",
         true,
         Sid::trustedInstaller(),
         {Ace::deny(everyone, 0x1, kTree), Ace::allow(system, kFull, kTree)},
         false},
        {"Private/Secret.txt", false, Sid::trustedInstaller(), {}, true},
        {"Orphan.txt",
         false,
         deleted,
         {Ace::allow(deleted, kFull), Ace::allow(admins, kFull)},
         false},
        {"Users",
         true,
         admins,
         {Ace::allow(admins, kFull, kTree), Ace::allow(system, kFull, kTree),
          Ace::allow(users, kRead, kTree)},
         false},
        {"Users/Ana", true, ana, {Ace::allow(ana, kFull, kTree)}, true},
        {"Users/Ana/Notes.txt", false, ana, {}, true},
        {"Users/Ben",
         true,
         ben,
         {Ace::allow(ben, kFull, kTree), Ace::allow(ana, kRead, kTree)},
         true},
        {"Users/Ben/Todo.txt", false, ben, {}, true},
        {"Null DACL.txt", false, admins, {}, false, DaclState::Null},
        {"Empty DACL.txt", false, admins, {}, false},
    };
    // Stops at the first failing item, leaving the volume mounted and partly filled.
    for (const Item& item : items)
        if (!apply(mount, item))
            return 1;
    // The volume stays mounted for the caller to unmount.
    return 0;
}
