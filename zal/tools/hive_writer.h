#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct hive_h;

namespace zal::tools {

// Registry value types used here.
inline constexpr quint32 RegSz = 1;
inline constexpr quint32 RegExpandSz = 2;
inline constexpr quint32 RegBinary = 3;
inline constexpr quint32 RegDword = 4;

// Writes an empty hive file: the 4096-byte base block and one 4096-byte bin holding the root key
// and its security cell (hivex edits hives but cannot start one).
bool writeEmptyHive(const QString& path, const QString& rootName, QString* error);

// A hive opened for editing with hivex; changes reach the file on commit().
class HiveEditor
{
public:
    static std::unique_ptr<HiveEditor> open(const QString& path, QString* error);
    ~HiveEditor();

    HiveEditor(const HiveEditor&) = delete;
    HiveEditor& operator=(const HiveEditor&) = delete;

    // The key at a backslash-separated path below the root, made where missing; 0 on failure.
    size_t key(const QString& path);
    bool setValue(size_t key, const QString& name, quint32 type, const QByteArray& data);
    // Stored as UTF-16LE with its terminating NUL.
    bool setString(size_t key, const QString& name, const QString& text, quint32 type = RegSz);
    bool setDword(size_t key, const QString& name, quint32 value);
    bool commit(QString* error);

private:
    explicit HiveEditor(hive_h* h, const QString& path) : m_hive(h), m_path(path) {}
    hive_h* m_hive;
    QString m_path;
};

} // namespace zal::tools
