/*
 * Makes and mounts a temporary NTFS volume with mkntfs and ntfs-3g for tests that need that
 * filesystem, and shares one such volume across a test program. createAt first checks the
 * prerequisites, then makes an image file of the requested size in a temporary folder, formats it
 * and mounts it. unmount retries, remount can switch to read-only, and the destructor unmounts.
 * sharedNtfsVolume builds a shared 64 MiB volume on first use and registers a gtest environment
 * that destroys it at the end, and freshFolder hands out an emptied folder on it.
 */
#include "tests/support/ntfs_volume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Runs a tool with its output and errors merged, waiting up to two minutes. A timeout, a crash or
// a non-zero exit counts as failure and, when error is given, fills it with the tool's output and
// Qt's error text.
bool runTool(const QString& program, const QStringList& args, QString* error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QLatin1String(" failed: ") + QString::fromLocal8Bit(p.readAll()) +
                     p.errorString();
        return false;
    }
    return true;
}

// Looks on PATH first, then in the sbin and bin folders, which catches tools that PATH leaves out.
QString findTool(const char* name)
{
    QString found = QStandardPaths::findExecutable(QLatin1String(name));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            QLatin1String(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                  QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    return found;
}

std::unique_ptr<NtfsVolume>& sharedSlot()
{
    // A function-local static holds the shared volume between calls.
    static std::unique_ptr<NtfsVolume> volume;
    return volume;
}

// Unmounts the shared volume when the test program ends, also after failed cases.
class SharedVolumeEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { sharedSlot().reset(); }
};

} // namespace

QString ntfsUnavailableReason()
{
    // Returns an empty string when all is in place, otherwise the first missing prerequisite,
    // checking root, then the FUSE device, then the two tools.
    if (geteuid() != 0)
        return QStringLiteral("needs root");
    if (!QFile::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("no /dev/fuse");
    if (findTool("mkntfs").isEmpty() || findTool("ntfs-3g").isEmpty())
        return QStringLiteral("mkntfs or ntfs-3g missing (package ntfs-3g)");
    return {};
}

std::unique_ptr<NtfsVolume> NtfsVolume::create(int sizeMiB, QString* error)
{
    return createAt(sizeMiB, QString(), error);
}

std::unique_ptr<NtfsVolume> NtfsVolume::createAt(int sizeMiB, const QString& mountPoint,
                                                 QString* error)
{
    const QString why = ntfsUnavailableReason();
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return nullptr;
    }
    std::unique_ptr<NtfsVolume> v(new NtfsVolume);
    if (!v->m_dir.isValid()) {
        if (error)
            *error = QStringLiteral("cannot make a temporary folder");
        return nullptr;
    }
    v->m_image = v->m_dir.filePath(QStringLiteral("volume.img"));
    // An empty mountPoint means a mnt folder inside the temporary folder.
    v->m_mount = mountPoint.isEmpty() ? v->m_dir.filePath(QStringLiteral("mnt")) : mountPoint;
    QDir().mkpath(v->m_mount);
    {
        // Lets scripts/ntfs-cleanup.sh tell a volume left by a dead test from one in use.
        QFile owner(v->m_dir.filePath(QStringLiteral("owner.pid")));
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(qint64(getpid())));
    }
    {
        QFile image(v->m_image);
        // The image length is sizeMiB times 1 MiB, so 64 gives 67108864 bytes; the qint64 cast
        // keeps the product from overflowing int.
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(sizeMiB) * 1024 * 1024)) {
            if (error)
                *error = QStringLiteral("cannot make the image file");
            return nullptr;
        }
    }
    // -F lets mkntfs format a plain file instead of a device, -f makes the format quick and -q
    // quiet.
    if (!runTool(findTool("mkntfs"),
                 {QStringLiteral("-F"), QStringLiteral("-f"), QStringLiteral("-q"), v->m_image},
                 error))
        return nullptr;
    // The permissions option makes ntfs-3g apply Unix ownership and modes on the mount.
    if (!runTool(findTool("ntfs-3g"),
                 {QStringLiteral("-o"), QStringLiteral("permissions"), v->m_image, v->m_mount},
                 error))
        return nullptr;
    v->m_mounted = true;
    return v;
}

bool NtfsVolume::unmount()
{
    // A volume that is not mounted counts as unmounted, so a second call does nothing and returns
    // true.
    if (!m_mounted)
        return true;
    // ntfs-3g keeps writing in the background for a moment after a busy test; retry briefly.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Either umount or the FUSE helper may succeed; up to 50 tries 100 ms apart wait about
        // five seconds in all.
        if (runTool(QStringLiteral("umount"), {m_mount}, nullptr) ||
            runTool(QStringLiteral("fusermount3"), {QStringLiteral("-u"), m_mount}, nullptr)) {
            m_mounted = false;
            return true;
        }
        usleep(100 * 1000);
    }
    // After all tries, a lazy unmount detaches the mount point anyway; the volume then counts as
    // unmounted, but the call reports failure.
    runTool(QStringLiteral("umount"), {QStringLiteral("-l"), m_mount}, nullptr);
    m_mounted = false;
    return false;
}

bool NtfsVolume::remount(bool readOnly, QString* error)
{
    if (!unmount()) {
        if (error)
            *error = QStringLiteral("cannot unmount ") + m_mount;
        return false;
    }
    const QString options =
        readOnly ? QStringLiteral("permissions,ro") : QStringLiteral("permissions");
    // With ro added the volume comes back read-only, on the same image and mount point.
    if (!runTool(findTool("ntfs-3g"), {QStringLiteral("-o"), options, m_image, m_mount}, error))
        return false;
    m_mounted = true;
    return true;
}

NtfsVolume::~NtfsVolume()
{
    // The destructor body runs before m_dir is destroyed, so the mount is released before its
    // folder is deleted.
    unmount();
}

NtfsVolume* sharedNtfsVolume()
{
    // tried makes the first attempt final: after a failed creation, later calls return null
    // without trying again.
    static bool tried = false;
    if (!tried) {
        tried = true;
        QString error;
        sharedSlot() = NtfsVolume::create(64, &error);
        if (sharedSlot())
            ::testing::AddGlobalTestEnvironment(new SharedVolumeEnvironment);
        else
            qWarning("NTFS test volume: %s", qPrintable(error));
    }
    return sharedSlot().get();
}

QString freshFolder(const QString& name)
{
    NtfsVolume* v = sharedNtfsVolume();
    if (!v)
        return {};
    const QString path = v->path(name);
    // The folder is removed with everything in it and made again, so each caller starts empty;
    // without a volume the result is an empty string.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

} // namespace testsupport
