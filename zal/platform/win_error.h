#pragma once

#include <QtGlobal>

namespace zal {

// Windows system error code. The engine keeps the Windows vocabulary of results, so the layer
// reports failures with these numbers (0 = success).
using WinError = quint32;

inline constexpr WinError ERROR_SUCCESS = 0;
inline constexpr WinError ERROR_FILE_NOT_FOUND = 2;
inline constexpr WinError ERROR_PATH_NOT_FOUND = 3;
inline constexpr WinError ERROR_ACCESS_DENIED = 5;
inline constexpr WinError ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr WinError ERROR_WRITE_PROTECT = 19;
inline constexpr WinError ERROR_NOT_SUPPORTED = 50;
inline constexpr WinError ERROR_FILE_EXISTS = 80;
inline constexpr WinError ERROR_INVALID_PARAMETER = 87;
inline constexpr WinError ERROR_DISK_FULL = 112;
inline constexpr WinError ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr WinError ERROR_INVALID_NAME = 123;
inline constexpr WinError ERROR_DIR_NOT_EMPTY = 145;
inline constexpr WinError ERROR_BUSY = 170;
inline constexpr WinError ERROR_ALREADY_EXISTS = 183;
inline constexpr WinError ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr WinError ERROR_NO_MORE_ITEMS = 259;
inline constexpr WinError ERROR_DIRECTORY = 267;
inline constexpr WinError ERROR_NOT_ALL_ASSIGNED = 1300;
inline constexpr WinError ERROR_INVALID_OWNER = 1307;
inline constexpr WinError ERROR_NO_SUCH_PRIVILEGE = 1313;
inline constexpr WinError ERROR_PRIVILEGE_NOT_HELD = 1314;
inline constexpr WinError ERROR_NONE_MAPPED = 1332;
inline constexpr WinError ERROR_INVALID_ACL = 1336;
inline constexpr WinError ERROR_INVALID_SID = 1337;
inline constexpr WinError ERROR_INVALID_SECURITY_DESCR = 1338;
inline constexpr WinError ERROR_IO_DEVICE = 1117;

// Maps a POSIX errno to the Windows code a caller would have seen for the same failure.
// ENOENT gives ERROR_FILE_NOT_FOUND; use winErrorForMissingPath() where the parent matters.
WinError winErrorFromErrno(int errnoValue);

// ERROR_FILE_NOT_FOUND when the folder that should hold path exists, else ERROR_PATH_NOT_FOUND,
// as Windows distinguishes a missing last component from a missing folder on the way.
WinError winErrorForMissingPath(const char* path);

// Short English name of a code ("ERROR_ACCESS_DENIED"), for log lines.
const char* winErrorName(WinError error);

} // namespace zal
