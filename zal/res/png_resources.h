#pragma once

#include <QString>
#include <span>

namespace zal::res {

// One PNG image resource, addressed by its number.
struct PngResourceInfo
{
    int id;
    int width; // natural size in pixels
    int height;
    const char* use;
};

// Every PNG resource the program draws, in number order.
std::span<const PngResourceInfo> PngResources();

// Qt resource path of PNG resource `id` (":/zal/png/<id>"); the file may not exist.
QString PngResourcePath(int id);

// Qt resource path of the program icon (icon resource 128) drawn at `edge` pixels; the
// sizes drawn are 16, 32, 48 and 256.
QString AppIconPath(int edge);

// Makes the image resources reachable through QFile; cheap after the first call. The resource
// data lives in a static library, so nothing would pull it in without this reference.
void EnsureImageResources();

} // namespace zal::res
