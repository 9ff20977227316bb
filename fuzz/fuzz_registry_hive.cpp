// Registry hives as anyone may have put them into a Windows folder. The input stands for each of
// the installation's hives (SAM, SOFTWARE and SYSTEM) while its accounts are read, then every key
// it holds is walked. Every account read names itself and carries a valid SID; SAM's accounts lie
// in the machine's account domain.
#include "fuzz_check.h"
#include "zal/platform/registry_hive.h"
#include "zal/platform/windows_installation.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// hivex opens files only; one folder for the whole run, the hive rewritten per input.
struct Installation
{
    QTemporaryDir dir;
    QString windows;
    QString sam;

    Installation()
    {
        windows = dir.path() + QStringLiteral("/Windows");
        const QString config = windows + QStringLiteral("/System32/config");
        sam = config + QStringLiteral("/SAM");
        if (!dir.isValid() || !QDir().mkpath(config) ||
            !QFile::link(sam, config + QStringLiteral("/SOFTWARE")) ||
            !QFile::link(sam, config + QStringLiteral("/system"))) {
            std::fprintf(stderr, "cannot lay out a Windows folder under %s\n",
                         qPrintable(dir.path()));
            std::abort();
        }
    }
};

Installation* installation;

// Keys reached more than once (a hive may list a key under itself) are walked once.
void walk(const zal::RegistryHive& hive)
{
    constexpr int MaxKeys = 4096;
    QSet<zal::RegistryHive::Node> seen;
    QList<zal::RegistryHive::Node> pending{hive.root()};
    while (!pending.isEmpty() && seen.size() < MaxKeys) {
        const auto node = pending.takeLast();
        if (node == 0 || seen.contains(node))
            continue;
        seen.insert(node);
        (void)hive.name(node);
        (void)hive.value(node, QString());
        (void)hive.string(node, QStringLiteral("ProfileImagePath"));
        (void)hive.dword(node, QStringLiteral("Current"));
        pending += hive.children(node);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A damaged hive is logged, once per input: noise at a hundred thousand inputs.
    QLoggingCategory::setFilterRules(QStringLiteral("zal.accounts=false"));
    installation = new Installation;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    QFile file(installation->sam);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(installation->sam));
        std::abort();
    }
    file.close();

    const zal::WindowsInstallation read = zal::windows_installation::read(installation->windows);
    FUZZ_CHECK(read.windowsFolder == installation->windows);
    for (const zal::Account& account : read.accounts) {
        FUZZ_CHECK(!account.name.isEmpty());
        FUZZ_CHECK(account.sid.isValid());
        FUZZ_CHECK(account.domain == read.machineName);
        FUZZ_CHECK(account.installation == read.windowsFolder);
        if (!account.profileOnly) {
            const QList<quint32> sub = account.sid.subAuthorities();
            FUZZ_CHECK(account.sid.identifierAuthority() == 5 && sub.size() == 5 && sub[0] == 21);
        }
    }

    QString error;
    if (const auto hive = zal::RegistryHive::open(installation->sam, &error))
        walk(*hive);
    else
        FUZZ_CHECK(!error.isEmpty());
    return 0;
}
