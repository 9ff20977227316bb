#pragma once

#include <QString>
#include <QStringList>

namespace zal {

// Asks the desktop's file manager (org.freedesktop.FileManager1 on the session bus, or on the
// bus at `busAddress` when given) to show its properties window for all `paths` at once. False
// when no service answers or it reports an error.
bool ShowItemProperties(const QStringList& paths, const QString& busAddress = QString());

// Said when no file manager answered.
QString NoPropertiesWindowText();

} // namespace zal
