// Backup files as anyone may have written them: every complete record read, nothing past the data;
// a file rebuilt from what was read reads back the same.
#include "fuzz_check.h"
#include "zal/backup/backup_format.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    zal::BackupContents contents;
    if (zal::ParseBackup(input, &contents) != zal::BackupReadStatus::Ok)
        return 0;
    FUZZ_CHECK(contents.items.size() <= qsizetype(contents.declaredCount));
    qsizetype bytes = zal::backup::kHeaderSize;
    for (const zal::BackupItem& item : contents.items)
        bytes += zal::backup::kRecordSize + item.descriptor.size();
    FUZZ_CHECK(bytes <= qsizetype(size));

    QByteArray rebuilt =
        zal::BuildBackupHeader(contents.creationTime, quint32(contents.items.size()));
    for (const zal::BackupItem& item : contents.items)
        rebuilt += zal::BuildBackupRecord(item.path, item.owner, item.descriptor);
    zal::BackupContents again;
    FUZZ_CHECK(zal::ParseBackup(rebuilt, &again) == zal::BackupReadStatus::Ok);
    FUZZ_CHECK(again.items.size() == contents.items.size());
    for (qsizetype i = 0; i < again.items.size(); ++i)
        FUZZ_CHECK(again.items[i].descriptor == contents.items[i].descriptor);
    return 0;
}
