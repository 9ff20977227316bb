// SID and name look-ups against a Windows installation of 1,000 local accounts on an NTFS volume:
// after the first read of the hive every answer comes from memory.

#include "tests/support/ntfs_volume.h"
#include "zal/platform/accounts.h"
#include "zal/tools/windows_folder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 kAccounts = 1000;
constexpr quint32 kFirstRid = 1001;
// Written into the layout's domain and reused by SidOf, so the SIDs built here match the accounts
// in the hive.
constexpr quint32 kDomain[3] = {3012345678u, 123456789u, 2987654321u};

struct Installation
{
    std::unique_ptr<testsupport::NtfsVolume> volume;
    QString error;
};

Installation& TheInstallation()
{
    // Built once. writeWindowsFolder can set error while the volume exists, which is why the
    // benchmarks check both.
    static Installation installation = [] {
        Installation i;
        i.volume = testsupport::NtfsVolume::create(32, &i.error);
        if (!i.volume)
            return i;
        zal::tools::WindowsFolderLayout layout;
        layout.machineName = QStringLiteral("BENCH-PC");
        std::copy(std::begin(kDomain), std::end(kDomain), layout.domain);
        for (quint32 n = 0; n < kAccounts; ++n)
            layout.users.append({QStringLiteral("user%1").arg(n), kFirstRid + n});
        zal::tools::writeWindowsFolder(i.volume->mountPoint(), layout, &i.error);
        return i;
    }();
    return installation;
}

zal::Sid SidOf(quint32 n)
{
    // n % kAccounts wraps the index, so n = 1000 gives RID 1001 again, the same account as n = 0.
    return zal::Sid(5, {21, kDomain[0], kDomain[1], kDomain[2], kFirstRid + n % kAccounts});
}

void BM_LookupSid(benchmark::State& state)
{
    if (!TheInstallation().volume || !TheInstallation().error.isEmpty()) {
        state.SkipWithError(qPrintable(TheInstallation().error));
        return;
    }
    // Advances every iteration and wraps inside SidOf, so the lookups cycle through all 1,000
    // accounts.
    quint32 n = 0;
    zal::Account account;
    for (auto _ : state) {
        if (zal::accounts::lookupSid(SidOf(n++), &account) != zal::ERROR_SUCCESS) {
            state.SkipWithError("a SID of the hive has no name");
            return;
        }
    }
}
BENCHMARK(BM_LookupSid);

void BM_LookupName(benchmark::State& state)
{
    if (!TheInstallation().volume || !TheInstallation().error.isEmpty()) {
        state.SkipWithError(qPrintable(TheInstallation().error));
        return;
    }
    quint32 n = 0;
    zal::Account account;
    for (auto _ : state) {
        // The name is qualified with the machine name given in the layout, and the index wraps as
        // in SidOf.
        const QString name = QStringLiteral("BENCH-PC\\user%1").arg(n++ % kAccounts);
        if (zal::accounts::lookupName(name, &account) != zal::ERROR_SUCCESS) {
            state.SkipWithError("a name of the hive does not resolve");
            return;
        }
    }
}
BENCHMARK(BM_LookupName);

} // namespace

BENCHMARK_MAIN();
