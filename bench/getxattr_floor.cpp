// The cost of reading every descriptor of a large folder with nothing but the two getxattr calls
// (size query, then the read): the floor below which no listing of security can go.
#include "tests/support/ntfs_volume.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FileCount = 10000;

struct Folder
{
    std::unique_ptr<testsupport::NtfsVolume> volume;
    std::vector<QByteArray> files;
    QString error;
};

Folder& folder()
{
    // The lambda runs once, on the first call, so the files exist before the first timed
    // iteration. Later calls reuse the same volume and paths.
    static Folder f = [] {
        Folder made;
        made.volume = testsupport::NtfsVolume::create(256, &made.error);
        if (!made.volume)
            return made;
        const QString dir = made.volume->path(QStringLiteral("many"));
        QDir().mkpath(dir);
        made.files.reserve(FileCount);
        for (int i = 0; i < FileCount; ++i) {
            const QByteArray path = QFile::encodeName(dir + QStringLiteral("/file%1.txt").arg(i));
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                made.error = QStringLiteral("cannot create ") + QString::fromLocal8Bit(path);
                // Dropping the volume is how failure reaches BM_GetxattrFloor, which tests only
                // volume. The reason stays in error.
                made.volume.reset();
                return made;
            }
            ::close(fd);
            made.files.push_back(path);
        }
        return made;
    }();
    return f;
}

void BM_GetxattrFloor(benchmark::State& state)
{
    Folder& f = folder();
    if (!f.volume) {
        state.SkipWithError(("no NTFS volume: " + f.error.toStdString()).c_str());
        return;
    }
    std::vector<char> buffer;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const QByteArray& path : f.files) {
            // With a null buffer and size 0, getxattr returns the descriptor's length without
            // copying it. The second call then reads exactly that many bytes.
            const ssize_t size = ::getxattr(path.constData(), "system.ntfs_acl", nullptr, 0);
            if (size <= 0) {
                state.SkipWithError("size query failed");
                return;
            }
            // Growing or shrinking the vector keeps its capacity, so once the largest descriptor
            // has been seen the loop allocates nothing more.
            buffer.resize(size_t(size));
            const ssize_t got =
                ::getxattr(path.constData(), "system.ntfs_acl", buffer.data(), buffer.size());
            if (got <= 0) {
                state.SkipWithError("read failed");
                return;
            }
            // Adds up over every iteration, matching the total time that SetBytesProcessed divides
            // by to give a byte rate.
            bytes += size_t(got);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["files"] = FileCount;
}
BENCHMARK(BM_GetxattrFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
