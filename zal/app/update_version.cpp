#include "zal/app/update_version.h"

#include "zal/platform/profile_file.h"
#include "zal/res/string_table.h"

#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

namespace zal {
namespace {

constexpr int kNewChars = 259;   // "New" is read into 260 characters with the terminator
constexpr int kInfoChars = 1039; // "Info" into 1040

// Leading sign and decimal digits after blanks, as the C runtime reads a number; 0 otherwise.
qint64 FieldNumber(const QStringList& fields, int i)
{
    if (i >= fields.size())
        return 0;
    const QString field = fields[i].trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < field.size() && (field[pos] == u'-' || field[pos] == u'+'))
        negative = field[pos++] == u'-';
    qint64 value = 0;
    for (; pos < field.size() && field[pos] >= u'0' && field[pos] <= u'9'; ++pos)
        value = std::min<qint64>(value * 10 + (field[pos].unicode() - u'0'), qint64(1) << 40);
    return negative ? -value : value;
}

// Replaces the next "%s" of `text` from `from` on; returns where the search goes on.
qsizetype FillNext(QString& text, qsizetype from, const QString& value)
{
    const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
    if (at < 0)
        return text.size();
    text.replace(at, 2, value);
    return at + value.size();
}

} // namespace

bool IsNewerVersion(const QString& remote, const QString& local)
{
    const QStringList r = remote.split(u'.');
    const QStringList l = local.split(u'.');
    for (int i = 0; i < 4; ++i) {
        const qint64 rv = FieldNumber(r, i);
        const qint64 lv = FieldNumber(l, i);
        if (rv != lv)
            return rv > lv;
    }
    return false;
}

VersionFile ParseVersionFile(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    ProfileFile profile;
    profile.parse(decoder(bytes));
    const QString section = QStringLiteral("VER");
    VersionFile file;
    file.newVersion =
        profile.readString(section, QStringLiteral("New"), QStringLiteral("1")).left(kNewChars);
    file.info = profile.readString(section, QStringLiteral("Info")).left(kInfoChars);
    file.info.replace(u';', QStringLiteral("\n\r"));
    return file;
}

QString NewVersionText(const VersionFile& file)
{
    QString text = LoadResString(StringId::NewVersionQuestion);
    // Filled one after the other, so that a "%s" in the notes stays as it is.
    const qsizetype next = FillNext(text, 0, file.newVersion);
    FillNext(text, next, file.info);
    return text;
}

QString NoNewVersionText()
{
    return LoadResString(StringId::NoNewVersion);
}

QString MessageBoxText(QString text)
{
    return text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

} // namespace zal
