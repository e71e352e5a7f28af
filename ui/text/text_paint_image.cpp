#include "ui/text/text_paint_image.h"

#include <array>
#include <utility>

namespace velmor::ui {

namespace {

// Three sizes: a warped render paints its text twice, at the layer's size
// and supersampled, and resamples it into a third.
constexpr int kept_image_count = 3;
// 4096 by 2048 pixels: larger renders are rare enough to pay for their pages.
constexpr qsizetype kept_image_bytes_limit = qsizetype(32) << 20;

struct KeptTextPaintImages {
    std::array<QImage, kept_image_count> images;
    int next_slot = 0;
};

KeptTextPaintImages& kept_text_paint_images()
{
    thread_local KeptTextPaintImages kept;
    return kept;
}

} // namespace

QImage take_text_paint_image(int width, int height)
{
    KeptTextPaintImages& kept = kept_text_paint_images();
    for (QImage& image : kept.images) {
        if (!image.isNull() && image.width() == width && image.height() == height) {
            QImage taken = std::move(image);
            image = QImage();
            taken.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
            taken.fill(Qt::transparent);
            return taken;
        }
    }
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (!image.isNull()) {
        image.fill(Qt::transparent);
    }
    return image;
}

void give_back_text_paint_image(QImage&& image)
{
    QImage given = std::move(image);
    image = QImage();
    if (given.isNull() || !given.isDetached() || given.sizeInBytes() > kept_image_bytes_limit
        || given.depth() != 32) {
        return;
    }
    KeptTextPaintImages& kept = kept_text_paint_images();
    for (QImage& slot : kept.images) {
        if (slot.isNull()) {
            slot = std::move(given);
            return;
        }
    }
    kept.images[kept.next_slot] = std::move(given);
    kept.next_slot = (kept.next_slot + 1) % kept_image_count;
}

} // namespace velmor::ui
