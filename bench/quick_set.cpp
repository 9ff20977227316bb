// A quick set over 10,000 selected files against a bare setxattr loop writing the same
// descriptor: the engine's one read and one write per object against the write alone.

#include "zal/security/quick_set.h"

#include "tests/support/ntfs_volume.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/stored_form.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Both the number of files created and the item count of each iteration.
constexpr int kFileCount = 10000;

struct Folder
{
    std::unique_ptr<testsupport::NtfsVolume> volume;
    // paths and native list the same files in the same order. QuickSet takes the QString, and the
    // bare loop takes the encoded bytes, so no encoding happens inside timed code.
    QStringList paths;
    std::vector<QByteArray> native;
    QString error;
};

Folder& TestFolder()
{
    static Folder folder = [] {
        Folder f;
        f.volume = testsupport::NtfsVolume::create(128, &f.error);
        if (!f.volume)
            return f;
        const QString dir = f.volume->path(QStringLiteral("selected"));
        QDir().mkpath(dir);
        for (int i = 0; i < kFileCount; ++i) {
            const QString path = dir + QStringLiteral("/file%1.txt").arg(i);
            const QByteArray native = QFile::encodeName(path);
            const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                f.error = QStringLiteral("cannot create ") + path;
                // Dropping the volume makes both benchmarks skip, since they test only volume.
                f.volume.reset();
                return f;
            }
            ::close(fd);
            f.paths.append(path);
            f.native.push_back(native);
        }
        return f;
    }();
    return folder;
}

// What a quick set "Allow Access" for Everyone leaves on a file created by root.
QByteArray AllowEveryoneDescriptor()
{
    // Owner and group are Administrators, and the DACL holds one allow entry for Everyone with
    // GENERIC_ALL.
    zal::SecurityDescriptor sd;
    sd.setOwner(zal::Sid::administrators());
    sd.setGroup(zal::Sid::administrators());
    sd.setDacl(
        zal::storedForm(zal::Acl({zal::Ace::allow(zal::Sid::everyone(), zal::GENERIC_ALL)})));
    sd.setControl(zal::SE_DACL_PRESENT | zal::SE_DACL_DEFAULTED | zal::SE_DACL_PROTECTED |
                  zal::SE_DACL_AUTO_INHERITED | zal::SE_DACL_AUTO_INHERIT_REQ);
    return sd.bytes();
}

void BM_SetxattrLoop(benchmark::State& state)
{
    Folder& f = TestFolder();
    if (!f.volume) {
        state.SkipWithError(("no NTFS volume: " + f.error.toStdString()).c_str());
        return;
    }
    // Built once, outside the timed loop, so each iteration times only setxattr.
    const QByteArray bytes = AllowEveryoneDescriptor();
    for (auto _ : state) {
        for (const QByteArray& path : f.native) {
            // Flags 0 lets setxattr either create the attribute or replace an existing one, so
            // repeated iterations on the same files keep succeeding.
            if (::setxattr(path.constData(), "system.ntfs_acl", bytes.constData(),
                           size_t(bytes.size()), 0) != 0) {
                state.SkipWithError("setxattr failed");
                return;
            }
        }
    }
    // Reported per file, like BM_QuickSetAllow, so the two per-item times compare directly.
    state.SetItemsProcessed(state.iterations() * kFileCount);
}

void BM_QuickSetAllow(benchmark::State& state)
{
    Folder& f = TestFolder();
    if (!f.volume) {
        state.SkipWithError(("no NTFS volume: " + f.error.toStdString()).c_str());
        return;
    }
    const QString everyone = QStringLiteral("Everyone");
    for (auto _ : state) {
        for (const QString& path : f.paths) {
            // Called once per path with the account name Everyone and the Allow kind. A false
            // result stops the whole run.
            if (!zal::QuickSet(path, everyone, zal::QuickSetKind::Allow, 0)) {
                state.SkipWithError("quick set failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kFileCount);
}

} // namespace

// Same run, side by side: the goal is at most 1.5 times the bare loop.
BENCHMARK(BM_SetxattrLoop)->Unit(benchmark::kMillisecond);
// Registered after the bare loop, in the same process and on the same files, so the two times come
// from one run.
BENCHMARK(BM_QuickSetAllow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
