#include "zal/platform/inheritance.h"

#include <algorithm>

namespace zal {

namespace {

// One entry the parent gives a child, with the index of the parent entry it comes from.
struct Produced
{
    Ace ace;
    qsizetype source;
};

Ace withInheritFlags(Ace ace, quint8 flags)
{
    ace.setFlags(flags);
    return ace;
}

// Inheritance of one level. With alsoUnsplit, an entry that is split into an effective and an
// inherit-only part is also offered whole, as some systems store it that way.
QList<Produced> produce(const Acl& parent, bool childIsContainer, const Sid& owner,
                        const Sid& group, bool alsoUnsplit)
{
    QList<Produced> out;
    const auto& entries = parent.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Ace& ace = entries[i];
        const quint8 f = ace.flags();
        const quint8 inherit = f & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        const bool effective =
            childIsContainer ? (f & CONTAINER_INHERIT_ACE) : (f & OBJECT_INHERIT_ACE);
        const bool propagate = childIsContainer && inherit && !(f & NO_PROPAGATE_INHERIT_ACE);
        if (!effective && !propagate)
            continue;

        const Ace passedOn = withInheritFlags(ace, inherit | INHERIT_ONLY_ACE | INHERITED_ACE);
        if (!effective) {
            out.append({passedOn, i});
            continue;
        }
        Ace applied = withInheritFlags(ace, INHERITED_ACE);
        if (ace.sid() == Sid::creatorOwner() && owner.isValid())
            applied.setSid(owner);
        else if (ace.sid() == Sid::creatorGroup() && group.isValid())
            applied.setSid(group);
        applied.setMask(mapGenericFileRights(ace.mask()));
        const bool changed = applied.sid() != ace.sid() || applied.mask() != ace.mask();
        const Ace whole = withInheritFlags(ace, inherit | INHERITED_ACE);
        if (propagate && !changed) {
            out.append({whole, i});
        } else {
            out.append({applied, i});
            if (propagate) {
                out.append({passedOn, i});
                if (alsoUnsplit)
                    out.append({whole, i});
            }
        }
    }
    return out;
}

// Same entry for inheritance-source purposes: generic rights compared after mapping.
bool sameEntry(const Ace& a, const Ace& b)
{
    constexpr quint8 inheritBits =
        OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | NO_PROPAGATE_INHERIT_ACE | INHERIT_ONLY_ACE;
    return a.type() == b.type() && a.sid() == b.sid() &&
           (a.flags() & inheritBits) == (b.flags() & inheritBits) &&
           mapGenericFileRights(a.mask()) == mapGenericFileRights(b.mask());
}

} // namespace

QList<Ace> inheritedEntries(const Acl& parentDacl, bool childIsContainer, const Sid& owner,
                            const Sid& group)
{
    QList<Ace> out;
    for (const Produced& p : produce(parentDacl, childIsContainer, owner, group, false))
        out.append(p.ace);
    return out;
}

QStringList inheritanceSources(const Acl& acl, bool isContainer, const Sid& owner, const Sid& group,
                               const AncestorLookup& ancestorAt)
{
    QStringList sources(acl.count());
    for (qsizetype i = 0; i < acl.count(); ++i) {
        if (!acl.entries()[i].isInherited())
            continue;
        Ace target = acl.entries()[i];
        bool childIsContainer = isContainer;
        for (qsizetype level = 0;; ++level) {
            const AncestorDacl* a = ancestorAt(level);
            if (!a || !a->dacl)
                break;
            // The object's own owner and group replace CREATOR OWNER / GROUP only one level up;
            // further up the sought entries are the inheritable ones, which keep them.
            const QList<Produced> produced =
                produce(*a->dacl, childIsContainer, level == 0 ? owner : Sid(),
                        level == 0 ? group : Sid(), true);
            const auto match =
                std::find_if(produced.begin(), produced.end(),
                             [&](const Produced& p) { return sameEntry(p.ace, target); });
            if (match == produced.end())
                break;
            sources[i] = a->path;
            const Ace& origin = a->dacl->entries()[match->source];
            if (!origin.isInherited())
                break;
            target = origin;
            childIsContainer = true;
        }
    }
    return sources;
}

} // namespace zal
