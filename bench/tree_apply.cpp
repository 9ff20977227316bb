// Replacing the permissions of a 10,000-entry tree (100 folders of 99 files) in both modes, run
// by the real progress dialog, against the floor of one bare setxattr per entry in the same run.
// Counters: ratio to the floor (goal: under 2), the longest pause of the dialog's event loop
// (goal: under 50 ms) and the most folders the walk held at once (bounded by the widest folder).
#include "tests/support/ntfs_volume.h"
#include "zal/bulk/progress_dlg.h"
#include "zal/bulk/tree_walk.h"
#include "zal/platform/security_descriptor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// kEntries is 100 × (99 + 1) = 10,000: each folder counts as an entry, plus its files. It must
// equal both entries.size() and the dialog's Total().
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 99;
constexpr int kEntries = kFolders * (kFilesPerFolder + 1);

struct Setup
{
    std::unique_ptr<testsupport::NtfsVolume> volume;
    QString root;
    // Listed as each folder followed by its own files, in creation order.
    std::vector<QByteArray> entries; // every descendant, encoded
    QByteArray descriptor;           // what the floor writes
    QString error;
    // Mean seconds of one floor pass, written by BM_SetxattrFloor and read by BM_ReplaceChildren.
    // It stays 0 if the floor has not run, and the ratio counter is then left out.
    double floorSeconds = 0;
};

Setup& TheSetup()
{
    static Setup s = [] {
        Setup s;
        s.volume = testsupport::NtfsVolume::create(256, &s.error);
        if (!s.volume)
            return s;
        s.root = s.volume->path(QStringLiteral("tree"));
        for (int d = 0; d < kFolders; ++d) {
            const QString folder = s.root + QStringLiteral("/folder%1").arg(d);
            // mkpath also creates the tree root on the first pass.
            QDir().mkpath(folder);
            s.entries.push_back(QFile::encodeName(folder));
            for (int f = 0; f < kFilesPerFolder; ++f) {
                const QByteArray name =
                    QFile::encodeName(folder + QStringLiteral("/file%1.txt").arg(f));
                const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                if (fd < 0) {
                    s.error = QStringLiteral("cannot create files");
                    s.volume.reset();
                    return s;
                }
                ::close(fd);
                s.entries.push_back(name);
            }
        }
        zal::SecurityDescriptor sd;
        sd.setOwner(zal::Sid::users());
        sd.setGroup(zal::Sid::administrators());
        // Two allow entries, one for Users and one for Creator Owner, each with its own mask and
        // flags.
        sd.setDacl(zal::Acl({zal::Ace::allow(zal::Sid::users(), 0x1200A9, 0x03),
                             zal::Ace::allow(zal::Sid::creatorOwner(), zal::GENERIC_ALL, 0x0B)}));
        // Only SE_DACL_PROTECTED is set on this descriptor.
        sd.setControl(zal::SE_DACL_PROTECTED);
        s.descriptor = sd.bytes();
        ::setxattr(QFile::encodeName(s.root).constData(), "system.ntfs_acl", s.descriptor.data(),
                   size_t(s.descriptor.size()), 0);
        return s;
    }();
    return s;
}

void BM_SetxattrFloor(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (!s.volume) {
        state.SkipWithError(("no NTFS volume: " + s.error.toStdString()).c_str());
        return;
    }
    QElapsedTimer total;
    qint64 runs = 0;
    for (auto _ : state) {
        // Restarted each iteration so that only that iteration's write loop is timed.
        total.start();
        for (const QByteArray& path : s.entries) {
            if (::setxattr(path.constData(), "system.ntfs_acl", s.descriptor.data(),
                           size_t(s.descriptor.size()), 0) != 0) {
                state.SkipWithError("setxattr failed");
                return;
            }
        }
        s.floorSeconds += total.nsecsElapsed() / 1e9;
        ++runs;
    }
    s.floorSeconds /= double(runs);
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_ReplaceChildren(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (!s.volume) {
        state.SkipWithError(("no NTFS volume: " + s.error.toStdString()).c_str());
        return;
    }
    const auto mode = zal::bulk::ChildApplyMode(state.range(0));
    qint64 maxGapMs = 0;
    double seconds = 0;
    for (auto _ : state) {
        zal::bulk::CProgressDlg dialog;
        dialog.SetRoot(s.root);
        dialog.SetMode(mode);
        QElapsedTimer gap;
        QTimer ticker;
        ticker.setInterval(5);
        // While IsShownForWorker() is false, each tick only restarts gap, so time before the
        // dialog shows for the worker is never counted as a pause.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (dialog.IsShownForWorker())
                maxGapMs = std::max(maxGapMs, gap.restart());
            else
                gap.restart();
        });
        gap.start();
        ticker.start();
        QElapsedTimer run;
        run.start();
        // The worker starts before exec(). exec() then blocks in the dialog's own event loop,
        // which also delivers the ticker's timeouts, until the dialog closes.
        dialog.StartWorker();
        dialog.exec();
        seconds += run.nsecsElapsed() / 1e9;
        ticker.stop();
        // Every one of the 10,000 entries must be counted with none failed; otherwise the timing
        // would describe a partial write.
        if (dialog.Total() != kEntries || dialog.Failed() != 0) {
            state.SkipWithError("tree not written whole");
            return;
        }
    }
    // Includes the worker's wait (up to 100 ms) for the dialog to show.
    state.counters["max_ui_pause_ms"] = double(maxGapMs);
    // Mean seconds per run divided by the floor. Three runs totalling 2.4 s give 0.8 s, and
    // against a 0.5 s floor the ratio is 1.6.
    if (s.floorSeconds > 0)
        state.counters["ratio_to_setxattr_floor"] =
            seconds / double(state.iterations()) / s.floorSeconds;
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The walk's own memory: the folders it holds at once, never the tree's entries.
void BM_WalkQueue(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (!s.volume) {
        state.SkipWithError(("no NTFS volume: " + s.error.toStdString()).c_str());
        return;
    }
    // Never cancels and ignores every callback, so the walk's time and memory are its own.
    struct Quiet : zal::bulk::WalkListener
    {
        bool IsCancelled() const override { return false; }
        void OnEntry(const QString&, qint64) override {}
        void OnProcessed(qint64) override {}
    } listener;
    zal::bulk::WalkReport report;
    for (auto _ : state)
        zal::bulk::WalkTree(s.root, zal::bulk::WalkPass::Count, listener, &report);
    state.counters["max_queued_folders"] = double(report.maxQueued);
    // max(100, 99) = 100: the root holds 100 folders, and each folder holds 99 files.
    state.counters["widest_folder"] = double(std::max(kFolders, kFilesPerFolder));
}

} // namespace

// Registered first so that floorSeconds is set before BM_ReplaceChildren computes its ratio.
BENCHMARK(BM_SetxattrFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReplaceChildren)
    ->Arg(zal::bulk::kChildApplyInherit)
    ->Arg(zal::bulk::kChildApplyCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_WalkQueue)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Releases the volume explicitly in main instead of leaving it to static destruction after
    // main returns.
    TheSetup().volume.reset();
    return 0;
}
