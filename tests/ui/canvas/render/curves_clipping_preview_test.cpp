/*
 * Sends single pixels through the clipping preview and compares the marked colour for each mode
 * and channel choice, then checks how colours and pixel buffers convert for dialogs. The two tests
 * share no state.
 */
#include "ui/canvas/render/curves_clipping_preview.h"
#include "ui/shell/imaging/image_conversion.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

QColor clipped(QColor in, CurvesClippingMode mode, std::optional<CurvesChannel> channel)
{
    // Opaque colours go in without an alpha channel and translucent ones with it, so the table
    // covers both pixel layouts.
    QImage image(1, 1, in.alpha() == 255 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    image.setPixelColor(0, 0, in);
    return render_curves_clipping_preview(image, mode, channel).pixelColor(0, 0);
}

TEST(CurvesClippingPreview, MarksClippedValuesPerModeAndChannel)
{
    using Mode = CurvesClippingMode;
    struct Case {
        QColor in;
        Mode mode;
        std::optional<CurvesChannel> channel;
        QColor out;
    };
    // Shadows keeps a 0 and raises other values to 255; Highlights keeps a 255 and drops others to
    // 0; Both turns unclipped values to 128. Naming one channel ignores the rest: with green
    // chosen, (255, 10, 255) gives black although red and blue are clipped.
    for (Case const& c : {Case{QColor(0, 10, 255), Mode::Shadows, std::nullopt, QColor(0, 255, 255)},
             Case{QColor(0, 10, 255), Mode::Shadows, CurvesChannel::red, QColor(0, 255, 255)},
             Case{QColor(10, 255, 255), Mode::Shadows, CurvesChannel::red, QColor(255, 255, 255)},
             Case{QColor(255, 10, 255), Mode::Highlights, CurvesChannel::rgb, QColor(255, 0, 255)},
             Case{QColor(255, 10, 255), Mode::Highlights, CurvesChannel::green, QColor(0, 0, 0)},
             Case{QColor(0, 128, 255), Mode::Both, std::nullopt, QColor(0, 128, 255)},
             Case{QColor(10, 200, 255), Mode::Both, std::nullopt, QColor(128, 128, 255)},
             Case{QColor(0, 10, 255, 77), Mode::Shadows, std::nullopt, QColor(0, 255, 255, 77)}}) {
        EXPECT_EQ(clipped(c.in, c.mode, c.channel), c.out) << c.in.name().toStdString();
    }
    EXPECT_TRUE(render_curves_clipping_preview(QImage(), Mode::Both, std::nullopt).isNull());
}

TEST(DialogImageConversion, ColoursAndBuffers)
{
    // Full transparency is raised to an alpha of 1, while other alphas such as 200 pass unchanged.
    EXPECT_EQ(edit_color(QColor(0, 0, 0, 0)), (EditColor{0, 0, 0, 1}));
    EXPECT_EQ(edit_color(QColor(1, 2, 3, 200)), (EditColor{1, 2, 3, 200}));
    PixelBuffer rgb(2, 1, PixelFormat::rgb8());
    rgb.pixel(1, 0)[0] = 9;
    QImage const image = qimage_from_pixel_buffer(rgb);
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(image.pixelColor(1, 0), QColor(9, 0, 0, 255));
    QImage const gray = qimage_from_pixel_buffer(PixelBuffer(3, 2, PixelFormat::gray8()));
    EXPECT_EQ(gray.size(), QSize(3, 2));
    EXPECT_EQ(gray.pixelColor(0, 0).alpha(), 0);
}

} // namespace
