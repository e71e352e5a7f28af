/*
 * Builds the factory brush tips from one constant table. Each row gives a source name, canvas
 * size, spacing, version, drawing function and the dynamics that differ from the defaults.
 * generate_default_brush_tips() walks the rows in order, lets the function draw into a fresh
 * canvas, quantizes that into the tip's coverage and translates the name. No state is kept between
 * calls, so the result depends only on the table, the recipes and the active translation.
 */
#include "ui/libraries/brushes/default_brush_tips.h"

#include "ui/libraries/brushes/default_tip_recipes.h"

#include <QCoreApplication>

namespace velmor::ui {
namespace {

using tip_raster::TipCanvas;
using Control = BrushDynamicsControl;

// How a factory tip's dynamics differ from the defaults.
struct FactoryDynamics {
    // The table sets these by designated initializers, which C++ requires in declaration order, so
    // moving a field breaks rows that name it. dynamics_of() copies the plain values without a
    // test, so the defaults here, not those of BrushDynamics, apply to a field that a row leaves
    // out.
    double size_jitter = 0.0;
    double minimum_diameter = 0.0;
    double angle_jitter = 0.0;
    // A plain switch instead of a control value: true selects the direction control for the angle,
    // false leaves the angle control untouched.
    bool follows_direction = false;
    bool flip_x = false;
    bool flip_y = false;
    double scatter = 0.0;
    bool scatter_both_axes = false;
    int count = 1;
    double count_jitter = 0.0;
    double opacity_jitter = 0.0;
};

// One row of the table, filled by position up to the dynamics, so a new field in the middle would
// shift the values of each row.
struct FactoryTip {
    char const* name;
    // Width and height size both the canvas and the finished tip. The recipe receives nothing but
    // the canvas, so a changed size has to suit its drawing; Charcoal, for one, is 156 wide and 96
    // high.
    int width;
    int height;
    double spacing;
    // Handed on as introduced_in_version. Nothing here filters by it: tips of both versions are
    // generated.
    int version;
    void (*draw)(TipCanvas&);
    FactoryDynamics dynamics;
};

// Shared by the rows whose one change is to follow the stroke. Grass also follows it but adds
// jitter, scatter and count, so it spells out its own set.
constexpr FactoryDynamics along_stroke{.follows_direction = true};

// The factory order; names are English source texts for translation.
FactoryTip const factory_tips[] = {
    {QT_TRANSLATE_NOOP("QObject", "Chalk"), 128, 128, 0.08, 1, tip_recipes::chalk,
        {.angle_jitter = 0.08, .opacity_jitter = 0.1}},
    {QT_TRANSLATE_NOOP("QObject", "Charcoal"), 156, 96, 0.06, 1, tip_recipes::charcoal,
        {.angle_jitter = 0.06, .opacity_jitter = 0.15}},
    {QT_TRANSLATE_NOOP("QObject", "Pastel"), 128, 128, 0.08, 1, tip_recipes::pastel,
        {.angle_jitter = 0.1, .opacity_jitter = 0.1}},
    {QT_TRANSLATE_NOOP("QObject", "Bristle"), 128, 128, 0.03, 1, tip_recipes::bristle, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Sponge"), 128, 128, 0.15, 1, tip_recipes::sponge,
        {.size_jitter = 0.15, .angle_jitter = 1.0, .opacity_jitter = 0.15}},
    {QT_TRANSLATE_NOOP("QObject", "Canvas"), 128, 128, 0.1, 1, tip_recipes::canvas_weave, {}},
    {QT_TRANSLATE_NOOP("QObject", "Smoke"), 144, 144, 0.12, 1, tip_recipes::smoke,
        {.size_jitter = 0.25, .angle_jitter = 1.0, .scatter = 0.35, .opacity_jitter = 0.35}},
    {QT_TRANSLATE_NOOP("QObject", "Spray"), 128, 128, 0.05, 1, tip_recipes::spray,
        {.size_jitter = 0.5, .angle_jitter = 1.0, .scatter = 0.5, .scatter_both_axes = true, .opacity_jitter = 0.3}},
    {QT_TRANSLATE_NOOP("QObject", "Spatter"), 128, 128, 0.4, 1, tip_recipes::spatter,
        {.size_jitter = 0.5, .angle_jitter = 1.0, .scatter = 1.5, .count = 2, .count_jitter = 0.5,
            .opacity_jitter = 0.25}},
    {QT_TRANSLATE_NOOP("QObject", "Stipple"), 128, 128, 0.6, 1, tip_recipes::stipple,
        {.size_jitter = 0.35, .angle_jitter = 1.0, .scatter = 1.2, .scatter_both_axes = true, .count = 3,
            .count_jitter = 0.5, .opacity_jitter = 0.3}},
    {QT_TRANSLATE_NOOP("QObject", "Ink Splat"), 160, 160, 1.5, 1, tip_recipes::ink_splat,
        {.size_jitter = 0.6, .angle_jitter = 1.0, .scatter = 0.8, .opacity_jitter = 0.2}},
    {QT_TRANSLATE_NOOP("QObject", "Grunge"), 144, 144, 0.8, 1, tip_recipes::grunge,
        {.size_jitter = 0.25, .angle_jitter = 1.0, .opacity_jitter = 0.25}},
    {QT_TRANSLATE_NOOP("QObject", "Square"), 96, 96, 0.05, 1, tip_recipes::square, {}},
    {QT_TRANSLATE_NOOP("QObject", "Calligraphy"), 128, 128, 0.04, 1, tip_recipes::calligraphy, {}},
    {QT_TRANSLATE_NOOP("QObject", "Star"), 128, 128, 1.3, 1, tip_recipes::star,
        {.size_jitter = 0.6, .angle_jitter = 1.0, .scatter = 2.0, .scatter_both_axes = true, .count = 2,
            .count_jitter = 0.5, .opacity_jitter = 0.15}},
    {QT_TRANSLATE_NOOP("QObject", "Grass"), 128, 128, 0.6, 1, tip_recipes::grass,
        {.size_jitter = 0.4, .angle_jitter = 0.06, .follows_direction = true, .scatter = 0.5, .count = 2,
            .count_jitter = 0.5}},
    {QT_TRANSLATE_NOOP("QObject", "Dotted Line"), 96, 96, 2.5, 3, tip_recipes::dotted_line, {}},
    {QT_TRANSLATE_NOOP("QObject", "Dashed Line"), 144, 48, 2.0, 3, tip_recipes::dashed_line, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Stitches"), 48, 128, 1.5, 3, tip_recipes::stitches, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Chain"), 128, 88, 0.85, 3, tip_recipes::chain, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Rope"), 128, 64, 1.0, 3, tip_recipes::rope, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Arrow"), 128, 96, 2.2, 3, tip_recipes::arrow, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Brick Road"), 128, 128, 1.0, 3, tip_recipes::brick_road, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Cobblestone"), 128, 128, 0.95, 3, tip_recipes::cobblestone, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Leaf"), 128, 128, 1.2, 3, tip_recipes::leaf,
        {.size_jitter = 0.4, .minimum_diameter = 0.3, .angle_jitter = 1.0, .flip_x = true, .scatter = 1.5,
            .scatter_both_axes = true, .count = 2, .count_jitter = 0.5, .opacity_jitter = 0.15}},
    {QT_TRANSLATE_NOOP("QObject", "Snowflake"), 144, 144, 2.0, 3, tip_recipes::snowflake,
        {.size_jitter = 0.6, .minimum_diameter = 0.2, .angle_jitter = 1.0, .scatter = 3.0, .scatter_both_axes = true,
            .count = 2, .count_jitter = 0.5, .opacity_jitter = 0.3}},
    {QT_TRANSLATE_NOOP("QObject", "Rain"), 64, 128, 1.5, 3, tip_recipes::rain,
        {.size_jitter = 0.4, .minimum_diameter = 0.4, .scatter = 2.5, .scatter_both_axes = true, .count = 2,
            .count_jitter = 0.5, .opacity_jitter = 0.4}},
    {QT_TRANSLATE_NOOP("QObject", "Bubbles"), 112, 112, 1.4, 3, tip_recipes::bubbles,
        {.size_jitter = 0.6, .minimum_diameter = 0.15, .scatter = 2.5, .scatter_both_axes = true, .count = 2,
            .count_jitter = 0.5, .opacity_jitter = 0.25}},
    {QT_TRANSLATE_NOOP("QObject", "Flower"), 144, 144, 1.7, 3, tip_recipes::flower,
        {.size_jitter = 0.5, .minimum_diameter = 0.25, .angle_jitter = 1.0, .scatter = 2.0,
            .scatter_both_axes = true, .opacity_jitter = 0.15}},
    {QT_TRANSLATE_NOOP("QObject", "Sparkle"), 128, 128, 1.8, 3, tip_recipes::sparkle,
        {.size_jitter = 0.7, .minimum_diameter = 0.1, .angle_jitter = 0.05, .scatter = 2.0,
            .scatter_both_axes = true, .count = 2, .count_jitter = 0.5, .opacity_jitter = 0.4}},
    {QT_TRANSLATE_NOOP("QObject", "Heart"), 128, 120, 1.5, 3, tip_recipes::heart,
        {.size_jitter = 0.4, .minimum_diameter = 0.3, .angle_jitter = 0.08, .scatter = 1.5,
            .scatter_both_axes = true, .opacity_jitter = 0.1}},
    {QT_TRANSLATE_NOOP("QObject", "Confetti"), 64, 64, 1.0, 3, tip_recipes::confetti,
        {.size_jitter = 0.5, .minimum_diameter = 0.2, .angle_jitter = 1.0, .scatter = 4.0, .scatter_both_axes = true,
            .count = 3, .count_jitter = 0.5, .opacity_jitter = 0.3}},
    {QT_TRANSLATE_NOOP("QObject", "Paw Prints"), 128, 128, 2.0, 3, tip_recipes::paw_prints, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Footprints"), 128, 128, 2.2, 3, tip_recipes::footprints, along_stroke},
    {QT_TRANSLATE_NOOP("QObject", "Crosshatch"), 128, 128, 0.5, 3, tip_recipes::crosshatch,
        {.size_jitter = 0.15, .angle_jitter = 0.03, .flip_x = true, .flip_y = true, .opacity_jitter = 0.2}},
    {QT_TRANSLATE_NOOP("QObject", "Wexlan Logo"), 120, 198, 1.3, 3, tip_recipes::maker_logo, {}},
};

// Expands a row's short form into full dynamics. Grass, for example, gets size jitter 0.4, angle
// jitter 0.06, the direction control, scatter 0.5, count 2 and count jitter 0.5, while its minimum
// diameter and opacity jitter are 0 and both flips are off. A field added to FactoryDynamics has
// no effect until it is copied here.
BrushDynamics dynamics_of(FactoryDynamics const& f)
{
    BrushDynamics d;
    d.size_jitter = f.size_jitter;
    d.minimum_diameter = f.minimum_diameter;
    d.angle_jitter = f.angle_jitter;
    // Without this flag the angle control stays as BrushDynamics sets it, as for Chalk, which has
    // angle jitter alone.
    if (f.follows_direction) {
        d.angle_control = Control::direction;
    }
    d.flip_x_jitter = f.flip_x;
    d.flip_y_jitter = f.flip_y;
    d.scatter = f.scatter;
    d.scatter_both_axes = f.scatter_both_axes;
    d.count = f.count;
    d.count_jitter = f.count_jitter;
    d.opacity_jitter = f.opacity_jitter;
    return d;
}

} // namespace

QString default_brush_tips_folder_name()
{
    // Translated at each call, so the text follows the active language. A name stored earlier
    // under another language need not equal it.
    return QCoreApplication::translate("QObject", "Velmor Defaults");
}

std::vector<DefaultBrushTip> generate_default_brush_tips()
{
    std::vector<DefaultBrushTip> tips;
    // Room for all rows up front, so the vector never reallocates while the tips are added.
    tips.reserve(std::size(factory_tips));
    for (FactoryTip const& factory : factory_tips) {
        // A new canvas for each row, because the recipes expect one that is all zero; a reused one
        // would carry the previous tip's marks into the next.
        TipCanvas canvas(factory.width, factory.height);
        factory.draw(canvas);
        DefaultBrushTip tip;
        // QT_TRANSLATE_NOOP only marks the table's names for extraction and leaves the English
        // text in place; the lookup happens here. The "QObject" context must be the same in both
        // places, or the name stays English.
        tip.name = QCoreApplication::translate("QObject", factory.name);
        tip.spacing = factory.spacing;
        tip.tip.width = factory.width;
        tip.tip.height = factory.height;
        // Must follow the draw call, since it reads the finished canvas. Its result belongs to the
        // width and height set just above, which are the canvas's own.
        tip.tip.coverage = tip_raster::quantize_tip_canvas(canvas);
        // The same row value goes into the outer and the inner spacing, 0.08 in both for Chalk,
        // which keeps the two equal as the struct promises.
        tip.tip.spacing = factory.spacing;
        tip.dynamics = dynamics_of(factory.dynamics);
        tip.introduced_in_version = factory.version;
        // Moved, so the coverage need not be copied; `tip` is declared anew in the next round and
        // not read again.
        tips.push_back(std::move(tip));
    }
    return tips;
}

} // namespace velmor::ui
