#pragma once

#include "zal/bulk/child_apply_mode.h"

#include <QString>

namespace zal::bulk {

// A pass over the tree below a folder: counting (changes nothing) or one of the two writing
// modes.
enum class WalkPass : quint8
{
    Count = 0,
    Inherit = kChildApplyInherit,
    Copy = kChildApplyCopy,
};

// What a walk found and did.
struct WalkReport
{
    qint64 processed = 0; // entries counted or handled, in walk order
    qint64 files = 0;
    qint64 folders = 0;
    qint64 failed = 0;      // writing passes: entries whose descriptor could not be written
    bool cancelled = false; // stopped between two entries
    qint64 maxQueued = 0;   // most folders waiting to be listed at once (the walk's memory)
};

// Told about the walk as it goes, on the walking thread. Implementations keep it cheap: it is
// called once per entry.
class WalkListener
{
public:
    virtual ~WalkListener() = default;
    // Asked before every entry; true stops the walk there.
    virtual bool IsCancelled() const = 0;
    // Writing passes: the entry `name` (no folder part) is about to be written; `processed`
    // entries were handled before it.
    virtual void OnEntry(const QString& name, qint64 processed) = 0;
    // Writing passes: the entry was handed to the writers; `processed` now includes it. Every
    // entry handed over is written (or refused) before WalkTree returns.
    virtual void OnProcessed(qint64 processed) = 0;
};

// Walks the tree below root breadth-first: every entry of a folder is handled before any of its
// subfolders is listed, and a subfolder is written before its contents are listed. The root
// itself is not written. Symbolic links (junctions included) and folders on another volume
// (mount points inside the tree) are neither counted, written nor entered. An entry is written as
// the object that was found under its name: one replaced by a link meanwhile is not written through
// the link, and a folder replaced is not entered.
//
// Count: counts files and folders, writes nothing.
// Inherit: each entry gets, in one write, a DACL of only the entries its (already rewritten)
//   parent folder passes on, unprotected; folders also get Administrators as owner, files keep
//   theirs.
// Copy: each entry gets, in one write, the root's DACL with its control bits; its owner, group and
//   SACL stay. When the root's descriptor can't be read nothing is written and every entry counts
//   as failed.
//
// Writes run on a few threads of the walk's own; the listener is called on the calling thread only.
// Cancel stops handing out entries; those already handed out are written whole before the
// return. Returns the processed count, or -1 when cancelled; *report (optional) gets the details.
qint64 WalkTree(const QString& root, WalkPass pass, WalkListener& listener,
                WalkReport* report = nullptr);

} // namespace zal::bulk
