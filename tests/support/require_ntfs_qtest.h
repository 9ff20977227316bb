#pragma once

#include "tests/support/ntfs_volume.h"

#include <QTest>

// For Qt Test cases that need the shared NTFS volume: skips without one, fails under CI=true.
#define REQUIRE_NTFS()                                                                             \
    do {                                                                                           \
        if (testsupport::sharedNtfsVolume() == nullptr) {                                          \
            const QString why = testsupport::ntfsUnavailableReason();                              \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL(qPrintable(QStringLiteral("NTFS test volume unavailable in CI: ") + why));   \
            QSKIP(qPrintable(QStringLiteral("NTFS test volume unavailable: ") + why));             \
        }                                                                                          \
    } while (0)
