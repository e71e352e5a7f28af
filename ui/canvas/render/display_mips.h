#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace velmor::ui {

// One level of the display mip chain: each pixel the alpha-weighted average
// of its 2 x 2 block of `source` (fewer at odd edges), sides rounding up.
// The same arithmetic serves rebuilds and patches, so a patched level is
// byte-equal to a rebuilt one.
QImage halved_display_image(QImage const& source);
// The rectangle of the next level down that a changed rectangle of a level
// reaches, within that level's `level_rect`.
QRect halved_changed_rect(QRect changed, QRect level_rect);
// Recomputes the pixels of `target_rect` of a level from the level above.
void halve_display_rect(QImage const& source, QImage& target, QRect target_rect);
// Brings the chain up to date where a rectangle of the full image changed.
void patch_display_mips(QImage const& source, std::vector<QImage>& mips, QRect changed);

// The halved copies of `source`: entry k - 1 is the source halved k times,
// each side rounding up, stopping at 1 x 1. Appends until `levels` exist.
void extend_display_mips(QImage const& source, std::vector<QImage>& mips, int levels);

// Halved copies of an image other than the render cache, valid while the
// image they were built from (by its cache key) is the one asked about.
struct KeyedDisplayMips {
    std::vector<QImage> mips;
    qint64 key = 0;
    // A premultiplied copy of the level last painted, which a painter
    // scales about twice as fast and to the same pixels.
    QImage painter_copy;
    qint64 painter_copy_key = 0;
    void clear()
    {
        mips.clear();
        key = 0;
        painter_copy = QImage();
        painter_copy_key = 0;
    }
};

// The image to draw at this zoom: `source` itself from 100 %, else its
// halved copy for the zoom's mip level, built on first use.
QImage const& keyed_display_image_for_zoom(QImage const& source, KeyedDisplayMips& mips, double zoom);
// What to paint for `shown`, the image keyed_display_image_for_zoom gave:
// the source itself, or the premultiplied copy of the halved level.
QImage const& keyed_painter_image(QImage const& shown, QImage const& source, KeyedDisplayMips& mips);

// `source` halved `levels` times as the mip chain halves (stopping at 1 x 1).
// A piece whose corner lies on a multiple of 2^levels, and whose sides are
// multiples of it or end at the image's edge, halves to the very pixels of
// the chain's level there.
QImage halved_display_image_times(QImage const& source, int levels);

// The size of an image of `size` halved `levels` times as the chain does.
QSize halved_display_size(QSize size, int levels);

} // namespace velmor::ui
