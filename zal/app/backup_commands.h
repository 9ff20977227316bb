#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zal {

// The file dialogs of the backup commands (save: create a backup; else: restore one). Returns the
// chosen path, empty when cancelled. Tests answer without a dialog; nullptr restores the real one.
using BackupFileAsker = std::function<QString(QWidget* parent, bool save)>;
void SetBackupFileAsker(BackupFileAsker asker);

} // namespace zal
