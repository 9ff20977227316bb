// Opening a 10,000-file folder in the main window until the last row shows its owner and access
// state, with the largest pause of the window's event loop meanwhile (its responsiveness).

#include "tests/support/ntfs_volume.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFileCount = 10000;

struct Setup
{
    std::unique_ptr<testsupport::NtfsVolume> volume;
    // Passed to CZALApp as its program directory. QTemporaryDir deletes it when the static Setup
    // is destroyed.
    QTemporaryDir programDir;
    std::unique_ptr<zal::CZALApp> app;
    QString folder;
    QString error;
};

Setup& TheSetup()
{
    // Built once, on first use. The app is created only after all files exist, so its first
    // listing sees the whole folder.
    static Setup s = [] {
        Setup s;
        s.volume = testsupport::NtfsVolume::create(128, &s.error);
        if (!s.volume)
            return s;
        s.folder = s.volume->path(QStringLiteral("many"));
        QDir().mkpath(s.folder);
        const QByteArray base = QFile::encodeName(s.folder) + '/';
        for (int i = 0; i < kFileCount; ++i) {
            const QByteArray name = base + "file" + QByteArray::number(i) + ".txt";
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                s.error = QStringLiteral("cannot create files");
                return s;
            }
            ::close(fd);
        }
        // Never reached when file creation fails, so app stays null then. BM_OpenFolderInWindow
        // checks error before it touches app.
        s.app = std::make_unique<zal::CZALApp>(s.programDir.path());
        s.app->InitInstance();
        return s;
    }();
    return s;
}

void BM_OpenFolderInWindow(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    zal::CZALDlg* dlg = s.app->mainWindow();
    // Switched once, before the loop, so every iteration opens the folder in the same browse list.
    dlg->SwitchView(zal::CZALDlg::kBrowseMode);
    zal::CMainList* list = dlg->BrowseList();
    qint64 maxGapMs = 0;
    for (auto _ : state) {
        QElapsedTimer gap;
        gap.start();
        QTimer ticker;
        // Ticks every 5 ms while the event loop runs freely. If the loop is blocked by one 40 ms
        // step, the next tick arrives late and gap.restart() records about 40 ms instead of 5.
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { maxGapMs = std::max(maxGapMs, gap.restart()); });
        ticker.start();
        dlg->OpenFolder(s.folder);
        while (list->IsFilling())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ticker.stop();
        const zal::MainListModel* m = list->Model();
        // The row count alone is not enough. The last row's owner and access texts must also be
        // filled, showing that the fill reached the end.
        if (m->rowCount() != kFileCount ||
            m->Row(m->rowCount() - 1).texts[zal::kColOwner].isEmpty() ||
            m->Row(m->rowCount() - 1).texts[zal::kColAccess].isEmpty()) {
            state.SkipWithError("listing incomplete");
            return;
        }
    }
    // maxGapMs is never reset between iterations, so the counter is the worst pause of the whole
    // run.
    state.counters["max_ui_pause_ms"] = double(maxGapMs);
}

} // namespace

BENCHMARK(BM_OpenFolderInWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed so the window runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static Setup would otherwise be destroyed after main returns, after the local
    // QApplication is gone. Resetting the app here destroys it while QApplication still exists.
    TheSetup().app.reset();
    return 0;
}
