// ZAL.ini and Bookmark as anyone may have edited them: parse, read every key, write back; what
// was written reads back with the same sections, keys and values (stray carriage returns may
// go, nothing that a reader sees).
#include "fuzz_check.h"
#include "zal/platform/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    zal::ProfileFile profile;
    profile.parse(text);
    zal::ProfileFile again;
    again.parse(profile.render());
    const QStringList sections = profile.sectionNames();
    FUZZ_CHECK(again.sectionNames() == sections);
    for (const QString& section : sections) {
        const QStringList keys = profile.keys(section);
        FUZZ_CHECK(again.keys(section) == keys);
        for (const QString& key : keys) {
            FUZZ_CHECK(again.readString(section, key) == profile.readString(section, key));
            FUZZ_CHECK(again.readInt(section, key, 0) == profile.readInt(section, key, 0));
        }
    }
    return 0;
}
