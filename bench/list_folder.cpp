// Listing a large folder as the main lists fill their rows: for every entry the owner's name and
// the logged-on user's access state, each read from the volume again.

#include "tests/support/ntfs_volume.h"
#include "zal/platform/security_services.h"
#include "zal/security/account_names.h"
#include "zal/security/effective_access.h"
#include "zal/security/user_values.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFileCount = 10000;

struct Folder
{
    std::unique_ptr<testsupport::NtfsVolume> volume;
    QString path;
    QString error;
};

// One volume for the whole run, with a folder of kFileCount empty files as ntfs-3g creates them.
Folder& TestFolder()
{
    static Folder folder = [] {
        Folder f;
        f.volume = testsupport::NtfsVolume::create(128, &f.error);
        if (!f.volume)
            return f;
        f.path = f.volume->path(QStringLiteral("many"));
        QDir().mkpath(f.path);
        const QByteArray base = QFile::encodeName(f.path) + '/';
        for (int i = 0; i < kFileCount; ++i) {
            const QByteArray name = base + "file" + QByteArray::number(i) + ".txt";
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                f.error = QStringLiteral("cannot create ") + QString::fromLocal8Bit(name);
                return f;
            }
            ::close(fd);
        }
        zal::SetCurrentUserName(zal::QueryCurrentUserName());
        zal::SetCurrentUserGroups(zal::QueryCurrentUserGroups(zal::CurrentUserName()));
        return f;
    }();
    return folder;
}

template <typename PerEntry>
int ForEachEntry(const QString& folder, PerEntry perEntry)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return -1;
    int count = 0;
    const QString prefix = folder + QLatin1Char('/');
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        perEntry(prefix + QFile::decodeName(entry->d_name));
        ++count;
    }
    ::closedir(dir);
    return count;
}

// Lists the test folder once per iteration, calling perFile for every entry.
template <typename PerFile>
void RunListing(benchmark::State& state, PerFile perFile, bool requireAll = false)
{
    Folder& f = TestFolder();
    if (!f.error.isEmpty()) {
        state.SkipWithError(f.error.toUtf8().constData());
        return;
    }
    int count = 0;
    for (auto _ : state)
        count = ForEachEntry(f.path, perFile);
    if (requireAll && count != kFileCount)
        state.SkipWithError("folder listing incomplete");
    state.SetItemsProcessed(state.iterations() * count);
}

// The directory walk alone, for comparison.
void BM_ListNamesOnly(benchmark::State& state)
{
    RunListing(state, [](const QString& path) { benchmark::DoNotOptimize(path); });
}

void BM_ListWithOwnerAndAccessState(benchmark::State& state)
{
    RunListing(
        state,
        [](const QString& path) {
            benchmark::DoNotOptimize(zal::GetOwnerName(path));
            benchmark::DoNotOptimize(zal::GetAccessState(path));
        },
        true);
}

// What the lists do for a row: owner and access state from one descriptor read.
void BM_ListWithOwnerAndAccessStateOneRead(benchmark::State& state)
{
    RunListing(
        state,
        [](const QString& path) { benchmark::DoNotOptimize(zal::GetOwnerAndAccessState(path)); },
        true);
}

// The floor of the same walk: one getxattr per file into a buffer large enough for any
// descriptor, nothing parsed.
void BM_ListGetxattrFloor(benchmark::State& state)
{
    std::vector<char> buffer(64 * 1024);
    RunListing(
        state,
        [&](const QString& path) {
            const QByteArray native = QFile::encodeName(path);
            benchmark::DoNotOptimize(
                ::getxattr(native.constData(), "system.ntfs_acl", buffer.data(), buffer.size()));
        },
        true);
}

// The pieces, to see where a listing's time goes.
void BM_ListWithOwnerOnly(benchmark::State& state)
{
    RunListing(state,
               [](const QString& path) { benchmark::DoNotOptimize(zal::GetOwnerName(path)); });
}

void BM_ListWithAccessStateOnly(benchmark::State& state)
{
    RunListing(state,
               [](const QString& path) { benchmark::DoNotOptimize(zal::GetAccessState(path)); });
}

void BM_ReadDaclOnly(benchmark::State& state)
{
    RunListing(state, [](const QString& path) {
        QByteArray bytes;
        benchmark::DoNotOptimize(zal::securityServices().getFileDacl(path, &bytes));
    });
}

// The user's account look-up that every access state starts with.
void BM_LookupUserAccount(benchmark::State& state)
{
    const QString name = zal::QueryCurrentUserName();
    for (auto _ : state) {
        zal::Account account;
        benchmark::DoNotOptimize(zal::securityServices().lookupAccountName(name, &account));
    }
}

} // namespace

BENCHMARK(BM_ListWithOwnerOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWithAccessStateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDaclOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupUserAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListNamesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWithOwnerAndAccessState)->Unit(benchmark::kMillisecond);
// Same run, side by side: the goal is at most 1.2 times the floor.
BENCHMARK(BM_ListGetxattrFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWithOwnerAndAccessStateOneRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
