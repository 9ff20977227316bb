/*
 * Makes the disabled and hot versions of a button icon pixel by pixel, on ARGB32 copies so the
 * input image is left as it is.
 */
#include "zal/ui/image_effects.h"

#include <array>
#include <cmath>

namespace zal::ui {

QImage DisabledLook(const QImage& image)
{
    if (image.isNull())
        return {};
    // Unpremultiplied ARGB32 keeps colour and alpha apart, so scaling alpha does not change the
    // grey. Opaque red becomes grey 76 at alpha 153.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int grey = qRound(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
            line[x] = qRgba(grey, grey, grey, qRound(qAlpha(p) * 0.6));
        }
    }
    return out;
}

QImage HotLook(const QImage& image)
{
    if (image.isNull())
        return {};
    // The curve is computed once into a 256-entry table. A channel of 128 maps to 169, while 0 and
    // 255 stay put.
    static const std::array<uchar, 256> table = [] {
        std::array<uchar, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = uchar(qRound(255.0 * std::pow(i / 255.0, 0.6)));
        return t;
    }();
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
        }
    }
    return out;
}

} // namespace zal::ui
