#include "ui/canvas/render/curves_clipping_preview.h"

namespace velmor::ui {

namespace {

std::uint8_t judged(std::uint8_t value, CurvesClippingMode mode)
{
    switch (mode) {
    case CurvesClippingMode::Shadows: return value != 0 ? 255 : 0;
    case CurvesClippingMode::Highlights: return value == 255 ? 255 : 0;
    case CurvesClippingMode::Both: return value == 0 || value == 255 ? value : 128;
    }
    return value;
}

std::uint8_t fill_for(CurvesClippingMode mode)
{
    return mode == CurvesClippingMode::Shadows ? 255 : mode == CurvesClippingMode::Highlights ? 0 : 128;
}

} // namespace

QImage render_curves_clipping_preview(QImage const& image, CurvesClippingMode mode, std::optional<CurvesChannel> channel)
{
    if (image.isNull()) {
        return {};
    }
    QImage::Format const format = image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    QImage const work = image.format() == format ? image : image.convertToFormat(format);
    QImage result(work.size(), format);
    if (work.isNull() || result.isNull()) {
        return {};
    }
    int const stride = format == QImage::Format_RGBA8888 ? 4 : 3;
    int judged_channel = -1;
    if (channel && *channel != CurvesChannel::rgb) {
        judged_channel = static_cast<int>(*channel) - 1;
    }
    std::uint8_t const fill = fill_for(mode);
    for (int y = 0; y < work.height(); ++y) {
        std::uint8_t const* from = work.constScanLine(y);
        std::uint8_t* to = result.scanLine(y);
        for (int x = 0; x < work.width(); ++x) {
            std::uint8_t const* in = from + x * stride;
            std::uint8_t* out = to + x * stride;
            for (int c = 0; c < 3; ++c) {
                out[c] = judged_channel < 0 || judged_channel == c ? judged(in[c], mode) : fill;
            }
            if (stride == 4) {
                out[3] = in[3];
            }
        }
    }
    return result;
}

} // namespace velmor::ui
