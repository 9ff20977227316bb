/*
 * Lists the program's PNG images with their natural sizes and uses, builds Qt resource paths for
 * them and for the program icon, and registers the compiled image resources once.
 * EnsureImageResources must run before any of these paths is opened. The path helpers only format
 * strings and never check that a file exists.
 */
#include "zal/res/png_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE has to be invoked outside any namespace, so the registration sits in this
// file-scope helper rather than inside zal::res.
static void InitZalImages()
{
    Q_INIT_RESOURCE(zal_images);
}

namespace zal::res {
namespace {

constexpr PngResourceInfo kPngResources[] = {
    {130, 30, 30, "toolbar: Add Files or Folders"},
    {131, 30, 30, "toolbar: Advanced"},
    {132, 30, 30, "toolbar: Allow Access"},
    {133, 30, 30, "toolbar: Deny Access"},
    {134, 30, 30, "toolbar: Read Only"},
    {136, 188, 54, "About banner with the program's name"},
    {137, 16, 16, "back button"},
    {147, 16, 16, "advanced dialog: remove entry"},
    {148, 16, 16, "advanced dialog: reload"},
    {149, 16, 16, "advanced dialog: add entry; trustee button"},
    {159, 30, 30, "toolbar: Change Owner; trustee menu: Advanced..."},
    {163, 16, 16, "main menu button"},
    {172, 16, 16, "access state: Allowed"},
    {173, 16, 16, "access state: Denied"},
    {174, 16, 16, "access state: Read Only"},
    {175, 16, 16, "owner silhouette"},
    {176, 16, 16, "entry list: grey dot"},
    {177, 16, 16, "entry list: scope arrow"},
    {178, 16, 16, "entry list: check mark"},
    {179, 16, 16, "Clear Access Control List; Non-NTFS Volume"},
    {180, 16, 16, "bookmark"},
    {181, 16, 16, "security clipboard"},
};

} // namespace

std::span<const PngResourceInfo> PngResources()
{
    return kPngResources;
}

QString PngResourcePath(int id)
{
    // For example, id 137 gives ":/zal/png/137".
    return QStringLiteral(":/zal/png/%1").arg(id);
}

QString AppIconPath(int edge)
{
    return QStringLiteral(":/zal/icon/128/%1").arg(edge);
}

void EnsureImageResources()
{
    // A function-local static is initialized once, even when the first calls happen concurrently,
    // so the registration runs only on the first call.
    static const bool done = [] {
        InitZalImages();
        return true;
    }();
    // done exists only to run the initializer, and Q_UNUSED silences the unused-variable warning.
    Q_UNUSED(done);
}

} // namespace zal::res
