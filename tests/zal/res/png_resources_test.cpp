// Every PNG resource the program draws is present, decodes, has the size it is drawn for and
// an alpha channel; nothing else is packed under the PNG prefix.
#include "zal/res/png_resources.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace zal::res {
// Defined in the type's namespace so that gtest finds it by argument-dependent lookup when it
// prints a failing parameter.
void PrintTo(const PngResourceInfo& info, std::ostream* os)
{
    *os << "PNG " << info.id << " " << info.width << "x" << info.height;
}
} // namespace zal::res

using zal::res::PngResourceInfo;

namespace {

class PngResource : public testing::TestWithParam<PngResourceInfo>
{
protected:
    // Every test in this file calls EnsureImageResources before it resolves any path.
    void SetUp() override { zal::res::EnsureImageResources(); }
};

TEST_P(PngResource, DecodesAtItsSizeWithAlpha)
{
    const PngResourceInfo& info = GetParam();
    // A QImage built from a missing or undecodable file is null, which the first assertion
    // catches. Each failure message carries the image's use from the table.
    QImage image(zal::res::PngResourcePath(info.id));
    ASSERT_FALSE(image.isNull()) << info.use;
    EXPECT_EQ(image.width(), info.width) << info.use;
    EXPECT_EQ(image.height(), info.height) << info.use;
    EXPECT_TRUE(image.hasAlphaChannel()) << info.use;
}

INSTANTIATE_TEST_SUITE_P(All, PngResource,
                         testing::ValuesIn(zal::res::PngResources().begin(),
                                           zal::res::PngResources().end()),
                         [](const testing::TestParamInfo<PngResourceInfo>& info) {
                             return "Png" + std::to_string(info.param.id);
                         });

TEST(PngResources, TableNamesExactlyTheImagesTheProgramUses)
{
    zal::res::EnsureImageResources();
    // The same set is checked twice, against the ids in the table and against the file names under
    // the PNG prefix. Those names must be bare numbers, because toInt turns any other name into 0.
    const std::set<int> expected = {130, 131, 132, 133, 134, 136, 137, 147, 148, 149, 159,
                                    163, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181};
    std::set<int> table;
    for (const PngResourceInfo& info : zal::res::PngResources())
        table.insert(info.id);
    EXPECT_EQ(table, expected);

    std::set<int> packed;
    for (const QString& name : QDir(QStringLiteral(":/zal/png")).entryList())
        packed.insert(name.toInt());
    EXPECT_EQ(packed, expected);
}

TEST(PngResources, ProgramIconInEverySize)
{
    zal::res::EnsureImageResources();
    // Each icon must be square at the requested edge length.
    for (int edge : {16, 32, 48, 256}) {
        QImage icon(zal::res::AppIconPath(edge));
        EXPECT_EQ(icon.size(), QSize(edge, edge)) << edge;
    }
}

TEST(PngResources, MissingNumberHasNoFile)
{
    zal::res::EnsureImageResources();
    // 9999 is outside the table, so its path must not load.
    EXPECT_TRUE(QImage(zal::res::PngResourcePath(9999)).isNull());
}

} // namespace
