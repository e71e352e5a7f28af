#include "ui/canvas/render/render_cache.h"

#include "ui/canvas/core/view_transform.h"
#include "ui/canvas/render/display_mips.h"

#include <algorithm>
#include <cstring>

namespace velmor::ui {

void RenderCache::mark_stale()
{
    stale_ = true;
    invalidate_display_mips();
}

bool RenderCache::current(QSize document_size) const
{
    return !stale_ && !image_.isNull() && image_.size() == document_size;
}

void RenderCache::reset()
{
    image_ = QImage();
    stale_ = true;
    diagnostics_ = RenderCacheDiagnostics();
    invalidate_display_mips();
}

void RenderCache::set_full_image(QImage image)
{
    if (!image.isNull() && image.format() != QImage::Format_RGBA8888) {
        image.convertTo(QImage::Format_RGBA8888);
    }
    image_ = std::move(image);
    stale_ = image_.isNull();
    if (!stale_) {
        ++diagnostics_.full_refreshes;
    }
    invalidate_display_mips();
}

bool RenderCache::seed_from_stored_composite(Document& document)
{
    std::optional<PixelBuffer> composite = std::move(document.metadata().composite);
    document.metadata().composite.reset();
    invalidate_display_mips();
    if (!composite || composite->width() != document.width() || composite->height() != document.height()
        || composite->format().bit_depth != BitDepth::bits_8 || composite->format().channels < 4
        || document.width() <= 0 || document.height() <= 0) {
        return false;
    }
    QImage seeded(document.width(), document.height(), QImage::Format_RGBA8888);
    if (seeded.isNull()) {
        return false;
    }
    int const channels = composite->format().channels;
    for (int y = 0; y < seeded.height(); ++y) {
        std::uint8_t const* source = composite->row(y).data();
        uchar* target = seeded.scanLine(y);
        if (channels == 4) {
            std::memcpy(target, source, static_cast<std::size_t>(seeded.width()) * 4);
            continue;
        }
        for (int x = 0; x < seeded.width(); ++x) {
            std::memcpy(target + 4 * x, source + static_cast<std::size_t>(channels) * x, 4);
        }
    }
    image_ = std::move(seeded);
    stale_ = false;
    return true;
}

bool RenderCache::patch(std::vector<RenderedDocumentPatch> const& patches, QSize document_size)
{
    if (image_.isNull() || patches.empty()) {
        return false;
    }
    QRect const bounds(QPoint(0, 0), document_size);
    // Rows are copied byte for byte: a painter would premultiply and lose
    // the low-alpha values a full render keeps.
    int copied = 0;
    for (RenderedDocumentPatch const& piece : patches) {
        if (piece.image.isNull() || piece.rect.isEmpty() || !bounds.contains(piece.rect)
            || piece.image.size() != piece.rect.size()) {
            continue;
        }
        QImage const source = piece.image.format() == QImage::Format_RGBA8888
            ? piece.image
            : piece.image.convertToFormat(QImage::Format_RGBA8888);
        std::size_t const row_bytes = static_cast<std::size_t>(piece.rect.width()) * 4;
        for (int y = 0; y < piece.rect.height(); ++y) {
            std::memcpy(image_.scanLine(piece.rect.y() + y) + static_cast<std::size_t>(piece.rect.x()) * 4,
                source.constScanLine(y), row_bytes);
        }
        ++copied;
    }
    if (copied == 0) {
        return false;
    }
    stale_ = false;
    diagnostics_.partial_patches += copied;
    // The halved copies follow the patches block by block; rebuilding them
    // would cost more than a frame on a large document.
    if (!mips_.empty() && mips_source_size_ == image_.size()) {
        for (RenderedDocumentPatch const& piece : patches) {
            if (!piece.rect.isEmpty() && bounds.contains(piece.rect)) {
                patch_display_mips(image_, mips_, piece.rect);
                patch_painter_mips(piece.rect);
            }
        }
    } else {
        invalidate_display_mips();
    }
    return true;
}

void RenderCache::patch_painter_mips(QRect changed)
{
    QRect rect = changed;
    for (std::size_t level = 0; level < mips_.size() && !rect.isEmpty(); ++level) {
        rect = halved_changed_rect(rect, mips_[level].rect());
        if (level >= painter_mips_.size() || painter_mips_[level].isNull() || rect.isEmpty()) {
            continue;
        }
        // The same conversion as the whole copy's, so a patched copy is
        // byte-equal to one made anew.
        QImage const converted = mips_[level].copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage& copy = painter_mips_[level];
        if (converted.isNull()) {
            copy = QImage();
            continue;
        }
        for (int y = 0; y < rect.height(); ++y) {
            std::memcpy(copy.scanLine(rect.y() + y) + static_cast<std::size_t>(rect.x()) * 4, converted.constScanLine(y),
                static_cast<std::size_t>(rect.width()) * 4);
        }
    }
}

QImage const& RenderCache::painter_image_for_zoom(double zoom)
{
    QImage const& level_image = display_image_for_zoom(zoom);
    int const level = std::min<int>(display_mip_level_for_zoom(zoom), static_cast<int>(mips_.size()));
    if (!painter_copies_enabled_ || level <= 0 || &level_image == &image_) {
        return level_image;
    }
    std::size_t const index = static_cast<std::size_t>(level - 1);
    if (painter_mips_.size() < mips_.size()) {
        painter_mips_.resize(mips_.size());
    }
    QImage& copy = painter_mips_[index];
    if (copy.isNull() || copy.size() != level_image.size()) {
        copy = level_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return copy.isNull() ? level_image : copy;
}

void RenderCache::invalidate_display_mips()
{
    painter_mips_.clear();
    mips_.clear();
    mips_source_size_ = QSize(-1, -1);
}

QImage const& RenderCache::display_image_for_zoom(double zoom)
{
    if (image_.isNull() || zoom >= 1.0) {
        return image_;
    }
    ZoomTraceScope const trace("display_mips", zoom);
    if (mips_.empty() || mips_source_size_ != image_.size()) {
        mips_.clear();
        painter_mips_.clear();
        mips_source_size_ = image_.size();
    }
    int const wanted = display_mip_level_for_zoom(zoom);
    extend_display_mips(image_, mips_, wanted);
    int const level = std::min<int>(wanted, static_cast<int>(mips_.size()));
    return level > 0 ? mips_[static_cast<std::size_t>(level - 1)] : image_;
}

DocumentChangePlan plan_document_change(QRegion const& region, QSize document_size, int effect_padding)
{
    if (region.isEmpty()) {
        return {DocumentChangePlan::Kind::full, {}};
    }
    QRegion padded;
    if (effect_padding > 0) {
        for (QRect const& rect : region) {
            padded += rect.adjusted(-effect_padding, -effect_padding, effect_padding, effect_padding);
        }
    } else {
        padded = region;
    }
    padded &= QRect(QPoint(0, 0), document_size);
    if (padded.isEmpty()) {
        return {DocumentChangePlan::Kind::nothing, {}};
    }
    std::int64_t const area = static_cast<std::int64_t>(document_size.width()) * document_size.height();
    std::int64_t dirty = 0;
    for (QRect const& rect : padded) {
        dirty += static_cast<std::int64_t>(rect.width()) * rect.height();
    }
    if ((area > 0 && 2 * dirty > area) || padded.rectCount() > 64) {
        return {DocumentChangePlan::Kind::full, padded};
    }
    return {DocumentChangePlan::Kind::patch, padded};
}

} // namespace velmor::ui
