#pragma once

#include <QByteArrayView>

namespace zal {

// Numbers of the binary (RCDATA) resources: the built-in default security descriptors.
namespace RcDataId {
constexpr int RootDescriptor = 185;             // root of a drive other than the Windows drive
constexpr int SystemFolderDescriptor = 186;     // Windows folder, System32, SysWOW64
constexpr int WindowsDriveRootDescriptor = 187; // root of the drive holding the Windows folder
} // namespace RcDataId

// The bytes of a binary resource (a self-relative security descriptor); empty when there is no
// such number. The data is constant and lives for the whole run.
QByteArrayView LoadResData(int id);

} // namespace zal
