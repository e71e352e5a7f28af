#pragma once

#include <QImage>
#include <QRect>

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

} // namespace velmor::ui
