#pragma once

#include "zal/platform/sid.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zal {

// The copied security of one object: its DACL descriptor and its owner. One per process, used
// only on the user-interface thread.
struct SecurityClipboard
{
    QByteArray descriptor;       // self-relative descriptor holding the DACL; empty: none
    QString ownerName;           // the owner's account name when copied
    std::optional<Sid> ownerSid; // the owner itself, when known (given back exactly)
    QString sourcePath;          // the object copied from, for the clipboard indicator

    qsizetype length() const { return descriptor.size(); }
    bool hasDescriptor() const { return !descriptor.isEmpty(); }
    // What the paste command asks for: a descriptor and a non-empty owner name.
    bool canPaste() const { return hasDescriptor() && !ownerName.isEmpty(); }
    void clear() { *this = SecurityClipboard(); }
};

// The process-wide clipboard, empty at start.
SecurityClipboard& TheSecurityClipboard();

// Copies the DACL and owner of an existing object into the clipboard (the previous content goes
// first), from one read; the object is not written. Returns the descriptor's size, 0 on failure
// (the clipboard is then empty).
qsizetype CopySecurity(const QString& path);
qsizetype CopySecurity(const QString& path, SecurityClipboard* clipboard);

// Gives an object the clipboard's DACL, with its control bits, and its owner. Nothing happens
// when the clipboard holds no descriptor or no owner name, or when the owner or the descriptor
// are not usable. The object's descriptor is read once and written once, so a refused write
// leaves it as it was. True when the object got the clipboard's security.
bool PasteSecurity(const QString& path);
bool PasteSecurity(const QString& path, const SecurityClipboard& clipboard);

} // namespace zal
