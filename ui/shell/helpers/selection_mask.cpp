#include "ui/shell/helpers/selection_mask.h"

#include <algorithm>
#include <cstring>

namespace velmor::ui {

PixelBuffer selection_mask_pixels(
    QRegion const& selected, std::function<std::uint8_t(int, int)> const& partial_alpha, QRect const& rect)
{
    // An inverted rectangle would make a negative size, which the buffer
    // refuses by throwing; a mask of nothing is the sound answer.
    if (rect.right() < rect.left() || rect.bottom() < rect.top()) {
        return PixelBuffer(0, 0, PixelFormat::gray8());
    }
    PixelBuffer mask(rect.width(), rect.height(), PixelFormat::gray8());
    if (partial_alpha) {
        for (int y = 0; y < rect.height(); ++y) {
            std::uint8_t* row = mask.row(y).data();
            for (int x = 0; x < rect.width(); ++x) {
                row[x] = partial_alpha(rect.left() + x, rect.top() + y);
            }
        }
        return mask;
    }
    for (QRect const& part : selected.intersected(rect)) {
        QRect const local = part.translated(-rect.topLeft()).intersected(QRect(0, 0, rect.width(), rect.height()));
        for (int y = local.top(); y <= local.bottom(); ++y) {
            std::memset(mask.pixel(local.left(), y), 255, static_cast<std::size_t>(local.width()));
        }
    }
    return mask;
}

} // namespace velmor::ui
