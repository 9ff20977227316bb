/*
 * Answers two questions about a mount source without the disk service. labelOf probes the
 * file-system superblock through libblkid. removableOf turns a device node into its sysfs folder
 * by major and minor number and reads the kernel's removable flag there. Both return nothing when
 * the source is not an absolute path, can't be stat'ed or is the wrong kind of file.
 */
#include "zal/platform/block_devices.h"

#include <QFile>
#include <QFileInfo>
#include <blkid/blkid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zal::block_devices {

namespace {

constexpr unsigned LoopMajor = 7;

// Lets unique_ptr free the probe on every return path of labelOf.
struct ProbeDeleter
{
    void operator()(blkid_struct_probe* p) const { blkid_free_probe(p); }
};

std::optional<QByteArray> readSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most 64 bytes and trims them, so a file holding "1\n" compares equal to "1".
    return f.read(64).trimmed();
}

} // namespace

QString labelOf(const QString& source)
{
    if (!source.startsWith(QLatin1Char('/')))
        return {};
    struct stat st
    {};
    const QByteArray path = QFile::encodeName(source);
    // Regular files are accepted as well as block devices, so an image file can be probed for its
    // label.
    if (::stat(path.constData(), &st) != 0 || !(S_ISBLK(st.st_mode) || S_ISREG(st.st_mode)))
        return {};
    std::unique_ptr<blkid_struct_probe, ProbeDeleter> probe(
        blkid_new_probe_from_filename(path.constData()));
    if (!probe)
        return {};
    blkid_probe_enable_superblocks(probe.get(), 1);
    // Only the label is requested from the superblock probe.
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    // Any result other than 0 (nothing found, an ambiguous result or an error) gives an empty
    // label.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return {};
    const char* label = nullptr;
    size_t length = 0;
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &label, &length) != 0 || !label)
        return {};
    return QString::fromUtf8(label).trimmed();
}

std::optional<bool> removableOf(const QString& source)
{
    struct stat st
    {};
    if (!source.startsWith(QLatin1String("/dev/")) ||
        ::stat(QFile::encodeName(source).constData(), &st) != 0 || !S_ISBLK(st.st_mode) ||
        major(st.st_rdev) == LoopMajor)
        return std::nullopt;
    // For example, /dev/sdb1 with numbers 8:17 gives /sys/dev/block/8:17. That folder has a
    // "partition" file, so the flag is read from 8:17/.., the disk's folder.
    const QString device =
        QStringLiteral("/sys/dev/block/%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    // A partition's folder has a "partition" file; its disk is the folder above.
    const QString disk = QFileInfo::exists(device + QStringLiteral("/partition"))
                             ? device + QStringLiteral("/..")
                             : device;
    const auto flag = readSmallFile(disk + QStringLiteral("/removable"));
    if (!flag || flag->isEmpty())
        return std::nullopt;
    // Only the exact content "1" counts as removable; any other non-empty content gives false.
    return *flag == "1";
}

} // namespace zal::block_devices
