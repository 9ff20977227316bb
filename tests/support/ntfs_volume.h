#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A real NTFS volume for tests: an image made with mkntfs in a temporary folder, mounted with
// ntfs-3g -o permissions, unmounted and removed when the object goes.
class NtfsVolume
{
public:
    static std::unique_ptr<NtfsVolume> create(int sizeMiB, QString* error);
    // The same, mounted on an existing empty folder (e.g. inside another volume's tree).
    static std::unique_ptr<NtfsVolume> createAt(int sizeMiB, const QString& mountPoint,
                                                QString* error);
    ~NtfsVolume();

    NtfsVolume(const NtfsVolume&) = delete;
    NtfsVolume& operator=(const NtfsVolume&) = delete;

    QString mountPoint() const { return m_mount; }
    // Mounts the image again, read-only or writable (FUSE can't remount in place).
    bool remount(bool readOnly, QString* error);
    // Absolute path of a relative name on the volume.
    QString path(const QString& relative) const { return m_mount + QLatin1Char('/') + relative; }

private:
    NtfsVolume() = default;
    bool unmount();

    QTemporaryDir m_dir{QStringLiteral("/tmp/zal-ntfs-XXXXXX")};
    QString m_image;
    QString m_mount;
    bool m_mounted = false;
};

// Empty when NTFS test volumes can be made here, else why not (not root, no /dev/fuse, no tools).
QString ntfsUnavailableReason();

// One volume shared by all cases of a test program; made on first use, unmounted at exit.
// Null when unavailable (see ntfsUnavailableReason()).
NtfsVolume* sharedNtfsVolume();

// Makes a fresh empty folder on the shared volume for one case and returns its path.
QString freshFolder(const QString& name);

} // namespace testsupport

// In a GoogleTest case: skip when no NTFS volume can be made, but fail under CI, where these
// tests must run.
#define REQUIRE_NTFS_VOLUME()                                                                      \
    do {                                                                                           \
        if (::testsupport::sharedNtfsVolume() == nullptr) {                                        \
            const QString why = ::testsupport::ntfsUnavailableReason();                            \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                FAIL() << "NTFS test volume unavailable in CI: " << why.toStdString();             \
            GTEST_SKIP() << "NTFS test volume unavailable: " << why.toStdString();                 \
        }                                                                                          \
    } while (0)
