#pragma once

#include <QByteArray>
#include <QString>

namespace zal {

// The version this program reports to the update check.
inline constexpr char kBuiltInVersion[] = "1.3.0.129";

// True when `remote` is newer than `local`: their first four "."-separated decimal fields are
// compared in order (a missing or non-numeric field counts as 0); equal versions are not newer.
bool IsNewerVersion(const QString& remote, const QString& local);

// The version file: section "VER", key "New" (default "1") and key "Info" (release notes, ";"
// standing for a line break, returned as "\n\r").
struct VersionFile
{
    QString newVersion = QStringLiteral("1");
    QString info;
};
VersionFile ParseVersionFile(const QByteArray& bytes);

// String 198 with the version and the notes, or string 199, as the message box shows them.
QString NewVersionText(const VersionFile& file);
QString NoNewVersionText();

// A message text with its "\n\r" pairs made single line breaks, as a message box shows them.
QString MessageBoxText(QString text);

} // namespace zal
