/*
 * Reads a DACL, either the object's own or a supplied descriptor, and turns each entry into an
 * AceRecord with its account name and, for inherited entries, the ancestor it came from. The
 * descriptor is parsed first. Inheritance sources are then asked of the security services for the
 * object's path, and entries and sources are matched by position.
 */
#include "zal/security/ace_reader.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/res/string_table.h"
#include "zal/security/account_names.h"

#include <QFileInfo>

namespace zal {
namespace {

// An empty ancestor means its source was not named. A named ancestor gets a trailing '/', so
// "C:/Data" becomes "C:/Data/".
QString OriginText(const QString& ancestor)
{
    if (ancestor.isEmpty())
        return LoadResString(StringId::ParentObject);
    return ancestor.endsWith(QLatin1Char('/')) ? ancestor : ancestor + QLatin1Char('/');
}

} // namespace

int ReadAceRecords(const QString& path, std::optional<QByteArrayView> descriptor, bool isContainer,
                   AceRecordList* records)
{
    SecurityServices& services = securityServices();
    // Owns the bytes read from disk. The view stored in descriptor points into it, so it must
    // outlive the parse below.
    QByteArray ownBytes;
    if (!descriptor) {
        isContainer = QFileInfo(path).isDir();
        if (const WinError error = services.getFileDacl(path, &ownBytes); error != ERROR_SUCCESS) {
            qCDebug(lcSecurity) << "DACL of" << path << "unreadable:" << winErrorName(error);
            return kAceReadUnreadable;
        }
        descriptor = QByteArrayView(ownBytes);
    }

    const std::optional<SecurityDescriptor> parsed = SecurityDescriptor::fromBytes(*descriptor);
    if (!parsed) {
        qCDebug(lcSecurity) << "descriptor for" << path << "of" << descriptor->size()
                            << "bytes is malformed";
        return kAceReadUnreadable;
    }
    if (parsed->daclState() != DaclState::Present) {
        qCDebug(lcSecurity) << "descriptor for" << path << "has a null or no DACL";
        return kAceReadNoDacl;
    }
    const Acl& dacl = parsed->dacl();

    QStringList sources;
    // With an empty path no sources are asked, so every inherited entry reads Parent Object.
    if (!path.isEmpty()) {
        if (const WinError error = services.getInheritanceSource(path, isContainer, dacl, &sources);
            error != ERROR_SUCCESS) {
            qCDebug(lcSecurity) << "inheritance source of" << path
                                << "unknown:" << winErrorName(error);
            // Clears any partial result so that no entry gets a wrong origin; all inherited
            // entries then read Parent Object.
            sources.clear();
        }
    }

    int index = 0;
    for (const Ace& ace : dacl.entries()) {
        AceRecord record = MakeAceRecord(ace.type(), ace.flags(), ace.mask());
        record.name = SidToAccountName(ace.sid());
        if (record.inherited)
            record.inheritedFrom = OriginText(sources.value(index));
        records->append(record);
        ++index;
    }
    qCDebug(lcSecurity) << "read" << index << "entries for" << path;
    return index;
}

} // namespace zal
