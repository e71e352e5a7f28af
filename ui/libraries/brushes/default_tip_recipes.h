#pragma once

// The drawing of each factory tip into its canvas, one function per tip, in
// the factory order. Every function draws into an all-zero canvas of its
// tip's size and uses its own fixed seeds.

#include "ui/libraries/brushes/tip_raster.h"

namespace velmor::ui::tip_recipes {

using tip_raster::TipCanvas;

// Textured and scattered tips.
void chalk(TipCanvas& canvas);
void charcoal(TipCanvas& canvas);
void pastel(TipCanvas& canvas);
void bristle(TipCanvas& canvas);
void sponge(TipCanvas& canvas);
void canvas_weave(TipCanvas& canvas);
void smoke(TipCanvas& canvas);
void spray(TipCanvas& canvas);
void spatter(TipCanvas& canvas);
void stipple(TipCanvas& canvas);
void ink_splat(TipCanvas& canvas);
void grunge(TipCanvas& canvas);
void grass(TipCanvas& canvas);

// Shapes.
void square(TipCanvas& canvas);
void calligraphy(TipCanvas& canvas);
void star(TipCanvas& canvas);
void dotted_line(TipCanvas& canvas);
void dashed_line(TipCanvas& canvas);
void stitches(TipCanvas& canvas);
void chain(TipCanvas& canvas);
void rope(TipCanvas& canvas);
void arrow(TipCanvas& canvas);
void brick_road(TipCanvas& canvas);
void cobblestone(TipCanvas& canvas);
void leaf(TipCanvas& canvas);
void snowflake(TipCanvas& canvas);
void rain(TipCanvas& canvas);
void bubbles(TipCanvas& canvas);
void flower(TipCanvas& canvas);
void sparkle(TipCanvas& canvas);
void heart(TipCanvas& canvas);
void confetti(TipCanvas& canvas);
void paw_prints(TipCanvas& canvas);
void footprints(TipCanvas& canvas);
void crosshatch(TipCanvas& canvas);
void maker_logo(TipCanvas& canvas);

} // namespace velmor::ui::tip_recipes
