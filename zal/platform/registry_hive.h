#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

struct hive_h;

namespace zal {

// A Windows registry hive file opened read-only (through hivex). Key and value names match without
// regard to case, as Windows matches them. Node 0 means "no such key".
class RegistryHive
{
public:
    using Node = size_t;

    // Nothing when the file is missing, unreadable or not a hive; *error then says why.
    static std::unique_ptr<RegistryHive> open(const QString& path, QString* error);
    ~RegistryHive();

    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    Node root() const;
    // The key at a backslash-separated path below from ("SAM\\Domains\\Account"); 0 when missing.
    Node find(Node from, QStringView path) const;
    QList<Node> children(Node node) const;
    QString name(Node node) const;

    struct Value
    {
        quint32 type = 0; // REG_SZ 1, REG_EXPAND_SZ 2, REG_BINARY 3, REG_DWORD 4 ... or any number
        QByteArray data;
    };
    // The value called name ("" = the key's default value); nothing when absent or unreadable.
    std::optional<Value> value(Node node, const QString& name) const;
    // A REG_SZ / REG_EXPAND_SZ value as text (UTF-16LE, up to its first NUL).
    std::optional<QString> string(Node node, const QString& name) const;
    // A REG_DWORD value.
    std::optional<quint32> dword(Node node, const QString& name) const;

private:
    explicit RegistryHive(hive_h* handle) : m_hive(handle) {}
    hive_h* m_hive;
};

} // namespace zal
