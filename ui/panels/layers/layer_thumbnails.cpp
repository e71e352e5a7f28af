/*
 * Draws the small pictures of the Layers panel and keeps them up to date without rebuilding the
 * rows. A layer's picture is chosen by its kind and metadata: a folder, a letter in the text
 * colour, an icon that reflects adjustment settings, or its scaled pixels; masks have a drawing of
 * their own. LayerThumbnailCache keeps one content and one mask picture per layer id and draws
 * again when the layer's content revision changes. The refresh pass compares that revision with
 * the one stamped on each label, takes stale pictures from the cache and finally prunes it.
 */
#include "ui/panels/layers/layer_thumbnails.h"

#include "core/adjust/adjustment_layer.h"
#include "core/adjust/curves.h"
#include "core/adjust/levels.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/text_layer_keys.h"
#include "ui/panels/thumbnails/thumbnail_painting.h"

#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace velmor::ui {
namespace {

constexpr int size = layer_thumbnail_size;

// Nearest-neighbour mapping from a thumbnail position to a source row or column. An extent of 0
// yields index 0, which is not a readable pixel, so callers must rule out an empty buffer first.
int clamped_source_index(int thumbnail_index, int extent)
{
    int const index = static_cast<int>(std::floor(static_cast<double>(thumbnail_index) / size * extent));
    return std::clamp(index, 0, std::max(extent, 1) - 1);
}

// Builds a closed outline from a compact table. The first step only sets the starting point, so
// its last two numbers are ignored.
QPainterPath folder_path(std::initializer_list<std::array<double, 4>> steps)
{
    // Each step: a line to (x, y) when the control point is NaN, else a quad.
    QPainterPath path;
    bool first = true;
    for (auto const& step : steps) {
        if (first) {
            path.moveTo(step[0], step[1]);
            first = false;
        } else if (std::isnan(step[2])) {
            path.lineTo(step[0], step[1]);
        } else {
            path.quadTo(step[0], step[1], step[2], step[3]);
        }
    }
    path.closeSubpath();
    return path;
}

// Marks a step as a straight line. NaN can never be a real coordinate, and since it compares
// unequal even to itself, folder_path has to test for it with std::isnan.
constexpr double L = std::numeric_limits<double>::quiet_NaN();

// The folder is drawn from back to front: shadow, back, flap, pocket, then the highlights and
// outlines. Later shapes cover earlier ones, so the order matters. The background stays
// transparent and no border is added, unlike the other thumbnails here.
QPixmap render_group_thumbnail()
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Quads are written (control x, control y, end x, end y).
    QPainterPath const shadow = folder_path({{4.6, 23.2, L, L}, {4.6, 9.2, L, L}, {4.6, 7.7, 6.1, 7.7},
        {11.8, 7.7, L, L}, {14, 5, L, L}, {23, 5, L, L}, {24.6, 5, 24.6, 6.6}, {24.6, 23.2, L, L}});
    QPainterPath const back = folder_path({{4.6, 22.6, L, L}, {4.6, 9, L, L}, {4.6, 7.6, 6, 7.6},
        {11.9, 7.6, L, L}, {14.2, 4.8, L, L}, {22.7, 4.8, L, L}, {24.2, 4.8, 24.2, 6.3}, {24.2, 22.6, L, L}});
    QPainterPath const flap = folder_path({{3.7, 13.4, L, L}, {25.2, 13.4, L, L}, {22.9, 23.3, L, L},
        {22.6, 24.6, 21.1, 24.6}, {5.4, 24.6, L, L}, {4.2, 24.6, 3.9, 23.3}});
    QPainterPath const pocket
        = folder_path({{5.7, 15.4, L, L}, {23, 15.4, L, L}, {21.3, 22.3, L, L}, {6.3, 22.3, L, L}});
    painter.fillPath(shadow.translated(1.2, 1.4), QColor(0, 0, 0, 90));
    QLinearGradient back_fill(QPointF(5, 5), QPointF(24, 22));
    back_fill.setColorAt(0, QColor(255, 218, 105));
    back_fill.setColorAt(1, QColor(190, 128, 32));
    painter.fillPath(back, back_fill);
    painter.fillPath(flap, QColor(246, 200, 84));
    QLinearGradient pocket_fill(QPointF(5, 14), QPointF(23, 23));
    pocket_fill.setColorAt(0, QColor(104, 76, 31));
    pocket_fill.setColorAt(1, QColor(56, 46, 29));
    painter.fillPath(pocket, pocket_fill);
    painter.fillRect(QRectF(6, 14.6, 17.1, 1), QColor(255, 233, 132));
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(back, QPen(QColor(255, 223, 108), 1));
    painter.strokePath(flap, QPen(QColor(255, 231, 132), 1));
    return pixmap;
}

// Weighted brightness from 0 to 255. The weights add up to 1, so grey keeps its value, while pure
// green gives 182 and pure red only 54.
int luma(QColor const& colour)
{
    return static_cast<int>(std::lround(0.2126 * colour.red() + 0.7152 * colour.green() + 0.0722 * colour.blue()));
}

// Shows a letter in the layer's own text colour if that can be read on the dark background. A
// colour that is missing, cannot be parsed or has too little contrast leaves the default glyph
// colour.
QPixmap render_text_thumbnail(Layer const& layer)
{
    QColor const background(35, 38, 44);
    QPixmap pixmap(size, size);
    pixmap.fill(background);
    QColor glyph = luma(background) < 128 ? QColor(238, 244, 252) : QColor(32, 38, 48);
    auto const colour_entry = layer.metadata().find(text_color_key);
    if (colour_entry != layer.metadata().end()) {
        QColor const requested(QString::fromStdString(colour_entry->second));
        // The background has a luma of 38, so a colour needs at least 134 to be used. Pure green
        // (182) passes; pure red (54) differs by only 16 and is replaced by the light default.
        if (requested.isValid() && std::abs(luma(requested) - luma(background)) >= 96) {
            glyph = requested;
        }
    }

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    // A size in pixels keeps the letter the same on screens with different DPI.
    font.setPixelSize(20);

    // Centre the ink, not the font's box: glyph metrics differ between fonts.
    QImage scratch(56, 56, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter scratch_painter(&scratch);
        scratch_painter.setFont(font);
        scratch_painter.setPen(Qt::white);
        scratch_painter.drawText(QPointF(14, 42), QStringLiteral("T"));
    }
    // The limits start inverted, so the first inked pixel sets all four. If nothing is inked,
    // right stays below left and the offsets remain 0.
    int left = scratch.width(), top = scratch.height(), right = -1, bottom = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        auto const* line = reinterpret_cast<QRgb const*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            // Faint antialiased fringe pixels are ignored, as they would widen the box and shift
            // the letter.
            if (qAlpha(line[x]) > 32) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    int dx = 0, dy = 0;
    if (right >= left && bottom >= top) {
        // The offsets move the measured ink box to the middle. Ink in columns 15 to 26 is 12 wide,
        // so dx = (size - 12) / 2 - 15. They are added to the same origin (14, 42) as in the trial
        // drawing; changing one origin without the other puts the letter off centre.
        dx = static_cast<int>((size - (right - left + 1)) / 2.0) - left;
        dy = static_cast<int>((size - (bottom - top + 1)) / 2.0) - top;
    }
    painter.setFont(font);
    // A dark copy one pixel to the right and below acts as a shadow, so it has to be drawn before
    // the letter.
    painter.setPen(QColor(12, 14, 18, 180));
    painter.drawText(QPointF(14 + dx + 1, 42 + dy + 1), QStringLiteral("T"));
    painter.setPen(glyph);
    painter.drawText(QPointF(14 + dx, 42 + dy), QStringLiteral("T"));
    // The painter must be finished before another function draws on the same pixmap.
    painter.end();
    draw_thumbnail_border(pixmap);
    return pixmap;
}

// Only the black and white markers follow the layer's master record. The histogram and the middle
// marker are fixed decoration and say nothing about the image or its gamma.
void paint_levels_icon(QPainter& painter, LevelsAdjustment const& levels, QColor const& accent)
{
    painter.fillRect(QRectF(5, 6, 18, 16), QColor(28, 34, 42));
    painter.setPen(QPen(QColor(82, 92, 106), 1));
    painter.drawLine(QPointF(5, 14), QPointF(23, 14));
    painter.drawLine(QPointF(14, 6), QPointF(14, 22));
    struct Bar {
        double x, top, height;
        int hue;
    };
    // In each bar top + height is 22, the lower edge of the dark field, so keep that sum when
    // changing a height.
    static constexpr Bar bars[] = {{6, 18, 4, 205}, {7.9, 14, 8, 195}, {9.8, 9, 13, 185}, {11.7, 6, 16, 175},
        {13.6, 8, 14, 165}, {15.5, 11, 11, 155}, {17.4, 14, 8, 145}, {19.3, 16, 6, 135}, {21.2, 18, 4, 125}};
    for (Bar const& bar : bars) {
        painter.fillRect(QRectF(bar.x, bar.top, 1.25, bar.height), QColor::fromHsv(bar.hue, 80, 240));
    }
    painter.setPen(Qt::NoPen);
    auto triangle = [&](double x, QColor const& colour) {
        QPolygonF const shape{QPointF(x, 23), QPointF(x - 2.2, 26), QPointF(x + 2.2, 26)};
        painter.setBrush(colour);
        painter.drawPolygon(shape);
    };
    LevelsRecord const& master = levels.master;
    // Maps 0 to 255 onto the field from x = 5 to x = 23; an input of 51 lands at 8.6. Clamping
    // keeps the marker on the scale for values outside that range.
    triangle(5 + 18.0 * std::clamp(master.black_input, 0, 255) / 255.0, QColor(8, 10, 13));
    triangle(14, accent.lighter(130));
    triangle(5 + 18.0 * std::clamp(master.white_input, 0, 255) / 255.0, QColor(245, 248, 252));
}

// Maps a curve point to the 18 x 18 plot. The y axis is flipped because painter coordinates grow
// downwards: (0, 0) lands at (5, 24), the lower left corner, and (255, 255) at (23, 6), the upper
// right.
QPointF curve_point(int index, int value)
{
    return QPointF(5 + 18.0 * index / 255.0, 24 - 18.0 * value / 255.0);
}

// Layers the drawing so that the important parts stay on top: grid, neutral diagonal, three
// translucent channel curves, the composite curve with its shadow, and last the control points.
void paint_curves_icon(QPainter& painter, CurvesAdjustment const& curves, QColor const& accent)
{
    painter.fillRect(QRectF(5, 6, 18, 18), QColor(26, 32, 40));
    painter.setPen(QPen(QColor(83, 95, 110), 1));
    for (double x : {11.0, 17.0}) {
        painter.drawLine(QPointF(x, 6), QPointF(x, 24));
    }
    for (double y : {12.0, 18.0}) {
        painter.drawLine(QPointF(5, y), QPointF(23, y));
    }
    painter.setPen(QPen(QColor(210, 216, 225, 100), 1));
    painter.drawLine(QPointF(5, 24), QPointF(23, 6));

    CurvesLut const channels = build_curves_lut(curves);
    QColor const channel_colours[] = {QColor(235, 82, 82, 130), QColor(76, 218, 126, 130), QColor(82, 139, 244, 130)};
    for (int c = 0; c < 3; ++c) {
        QPolygonF line;
        for (int i = 0; i < 256; ++i) {
            // The table holds one block of 256 values per channel, one after another, so entry 5
            // of the third channel is at 2 * 256 + 5 = 517.
            line << curve_point(i, channels[static_cast<std::size_t>(c * 256 + i)]);
        }
        painter.setPen(QPen(channel_colours[c], 1, Qt::SolidLine, Qt::RoundCap));
        painter.drawPolyline(line);
    }
    // This line comes from the rgb curve alone, whose control points are marked below; the points
    // of the single channels get no marker.
    CurveLut const composite = build_curve_lut(curves.rgb);
    QPolygonF line;
    for (int i = 0; i < 256; ++i) {
        line << curve_point(i, composite[static_cast<std::size_t>(i)]);
    }
    painter.setPen(QPen(QColor(8, 13, 11, 160), 3));
    painter.drawPolyline(line.translated(0, 1));
    painter.setPen(QPen(accent.lighter(135), 2));
    painter.drawPolyline(line);
    painter.setPen(QPen(QColor(18, 34, 24), 1));
    painter.setBrush(QColor(238, 246, 241));
    for (CurveControlPoint const& point : curves.rgb) {
        // Points are clamped before mapping, so one outside 0 to 255 is shown at the edge of the
        // plot.
        QPointF const centre = curve_point(std::clamp(point.input, 0, 255), std::clamp(point.output, 0, 255));
        painter.drawEllipse(centre, 1.7, 1.7);
    }
}

// Draws a colour disc whose stripes react to all three settings: the hue shift turns the colours,
// and the two deltas change how strong and how bright they are.
void paint_hue_saturation_icon(QPainter& painter, HueSaturationAdjustment const& settings, QColor const& accent)
{
    QPainterPath clip;
    clip.addEllipse(QRectF(5, 5, 18, 18));
    painter.setClipPath(clip);
    // Amounts to saturation_delta + 210 held between 80 and 255. The pieces join without a jump:
    // -130 gives 80 and 44 gives 254. The lower limit keeps the hues recognisable at strong
    // desaturation.
    int const saturation = settings.saturation_delta < -130 ? 80
        : settings.saturation_delta < 45                    ? settings.saturation_delta + 210
                                                            : 255;
    // The same scheme with an offset of 235 and a lower limit of 120, so the disc never turns
    // black.
    int const value = settings.lightness_delta < -115 ? 120
        : settings.lightness_delta < 20                   ? settings.lightness_delta + 235
                                                          : 255;
    for (int k = 0; k < 6; ++k) {
        // The remainder of a negative number is negative in C++, hence the second + 360 and % 360.
        // A shift of -400 gives -40 for the first stripe and then 320, a hue that QColor accepts.
        int const hue = ((settings.hue_shift + 360 + 60 * k) % 360 + 360) % 360;
        // Stripes are 3 apart but 3.2 wide; the small overlap hides seams that antialiasing would
        // leave between them.
        painter.fillRect(QRectF(5 + 3 * k, 5, 3.2, 18),
            QColor::fromHsv(hue, std::clamp(saturation, 0, 255), std::clamp(value, 0, 255)));
    }
    // The stripes needed the round clip; the rings drawn next must not be cut by it.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(246, 249, 252), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(6, 6, 16, 16));
    painter.setPen(QPen(accent.lighter(140), 1));
    painter.setBrush(QColor(35, 41, 50));
    painter.drawEllipse(QRectF(10, 10, 8, 8));
}

// Draws a track that fades from one colour through light grey to its opposite, with a knob at the
// setting's value.
void paint_balance_slider(QPainter& painter, double y, QColor const& left, QColor const& right, int value)
{
    QLinearGradient fill(QPointF(6, y), QPointF(22, y));
    fill.setColorAt(0, left);
    fill.setColorAt(0.5, QColor(220, 224, 230));
    fill.setColorAt(1, right);
    painter.setPen(QPen(QColor(20, 25, 32), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(6, y - 1.5, 16, 3), 1.5, 1.5);
    // Values from -100 to 100 cover x = 6 to x = 22, so 0 sits in the middle at 14 and 50 at 18.
    // Values beyond that stop at the ends.
    double const knob_x = 6 + 16.0 * (std::clamp(value, -100, 100) + 100) / 200.0;
    painter.setPen(QPen(QColor(31, 37, 46), 1));
    painter.setBrush(QColor(250, 252, 255));
    painter.drawEllipse(QPointF(knob_x, y), 2.1, 2.1);
}

void paint_color_balance_icon(QPainter& painter, AdjustmentSettings const& settings)
{
    paint_balance_slider(painter, 9, QColor(0, 210, 230), QColor(255, 82, 82), settings.cyan_red);
    paint_balance_slider(painter, 15, QColor(235, 72, 220), QColor(70, 220, 105), settings.magenta_green);
    paint_balance_slider(painter, 21, QColor(248, 222, 72), QColor(85, 130, 255), settings.yellow_blue);
}

// A half light, half dark disc that shows no settings. It stands for layers whose settings cannot
// be read and for kinds without an icon of their own.
void paint_generic_adjustment_icon(QPainter& painter, QColor const& accent)
{
    QPainterPath clip;
    clip.addEllipse(QRectF(6, 6, 16, 16));
    painter.setClipPath(clip);
    painter.fillRect(QRectF(6, 6, 8, 16), QColor(238, 243, 248));
    painter.fillRect(QRectF(14, 6, 8, 16), QColor(31, 37, 46));
    painter.setClipping(false);
    painter.setPen(QPen(accent.lighter(135), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(7, 7, 14, 14));
}

QPixmap render_adjustment_thumbnail(Layer const& layer)
{
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(35, 41, 50));
    std::optional<AdjustmentSettings> const settings = adjustment_settings_from_layer(layer);
    static QColor const accents[] = {QColor(115, 180, 255), QColor(130, 210, 155), QColor(215, 135, 255),
        QColor(245, 190, 100), QColor(145, 175, 215)};
    // Without settings the index is 4, the neutral accent. The next line sends kinds outside 0 to
    // 3 there as well, so a new kind cannot read past the array. The first four colours depend on
    // the numeric order of AdjustmentKind.
    int const kind = settings ? static_cast<int>(settings->kind) : 4;
    QColor const accent = accents[(kind >= 0 && kind <= 3) ? kind : 4];
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient backdrop(QPointF(0, 0), QPointF(0, size));
        backdrop.setColorAt(0, QColor(68, 76, 87));
        backdrop.setColorAt(1, QColor(35, 41, 50));
        painter.fillRect(QRect(0, 0, size, size), backdrop);
        painter.fillRect(QRect(0, 0, size, 4), accent);
        painter.fillRect(QRect(0, 4, 4, 24), accent.darker(118));
        if (!settings) {
            paint_generic_adjustment_icon(painter, accent);
        } else {
            switch (settings->kind) {
            case AdjustmentKind::levels:
                paint_levels_icon(painter, settings->levels, accent);
                break;
            case AdjustmentKind::curves:
                paint_curves_icon(painter, settings->curves, accent);
                break;
            case AdjustmentKind::hue_saturation:
                paint_hue_saturation_icon(painter, settings->hue_saturation, accent);
                break;
            case AdjustmentKind::color_balance:
                paint_color_balance_icon(painter, *settings);
                break;
            default:
                paint_generic_adjustment_icon(painter, accent);
                break;
            }
        }
        painter.setBrush(Qt::NoBrush);
    }
    draw_thumbnail_border(pixmap);
    return pixmap;
}

// Blends the scaled pixels over a checkerboard, so transparent areas show as such. An empty
// buffer, a bit depth other than 8 or fewer than three channels leaves the plain checkerboard.
QPixmap render_pixel_thumbnail(Layer const& layer)
{
    QImage image = thumbnail_checkerboard_image(size, size);
    PixelBuffer const& pixels = layer.pixels();
    PixelFormat const format = pixels.format();
    if (!pixels.empty() && format.bit_depth == BitDepth::bits_8 && format.channels > 2) {
        int const channels = format.channels;
        for (int y = 0; y < size; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::uint8_t const* source_row = pixels.row(clamped_source_index(y, pixels.height())).data();
            for (int x = 0; x < size; ++x) {
                std::uint8_t const* source
                    = source_row + static_cast<std::size_t>(clamped_source_index(x, pixels.width())) * channels;
                // With three channels there is no alpha, so the pixel counts as opaque and hides
                // the checkerboard.
                int const a = channels >= 4 ? source[3] : 255;
                QRgb const checker = line[x];
                // Integer blend by alpha: 100 over a checker value of 200 at alpha 51 gives (200 *
                // 204 + 100 * 51) / 255 = 180. Alpha 0 returns the checker value and 255 the
                // source value exactly.
                auto mix = [&](int under, int over) { return (under * (255 - a) + over * a) / 255; };
                line[x] = qRgb(mix(qRed(checker), source[0]), mix(qGreen(checker), source[1]),
                    mix(qBlue(checker), source[2]));
            }
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    draw_thumbnail_border(pixmap);
    return pixmap;
}

} // namespace

// The order of the tests decides the picture. A group is a folder whatever its metadata says, and
// the text key comes before the remaining kinds, so a text layer shows its letter rather than its
// pixels.
QPixmap render_layer_thumbnail(Layer const& layer)
{
    if (layer.kind() == LayerKind::group) {
        return render_group_thumbnail();
    }
    if (layer.metadata().contains(layer_text_key)) {
        return render_text_thumbnail(layer);
    }
    if (layer.kind() == LayerKind::adjustment) {
        return render_adjustment_thumbnail(layer);
    }
    return render_pixel_thumbnail(layer);
}

// Shows the mask's grey pixels stretched over the whole thumbnail. If there are none, or they are
// not 8-bit grey, a flat field of the default colour stays visible.
QPixmap render_layer_mask_thumbnail(LayerMask const& mask)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(mask.default_color, mask.default_color, mask.default_color));
    PixelBuffer const& pixels = mask.pixels;
    if (!pixels.empty() && pixels.format() == PixelFormat::gray8()) {
        for (int y = 0; y < size; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::uint8_t const* source_row = pixels.row(clamped_source_index(y, pixels.height())).data();
            for (int x = 0; x < size; ++x) {
                int const grey = source_row[clamped_source_index(x, pixels.width())];
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    draw_thumbnail_border(pixmap);
    // The cross goes on last so that the border does not cover it.
    if (mask.disabled) {
        draw_disabled_mask_cross(pixmap);
    }
    return pixmap;
}

// Returns the stored picture while the revision matches and draws it again otherwise. A new entry
// has a null pixmap, so its first request draws whatever the revision is. renders_ counts real
// drawings, not requests.
QPixmap LayerThumbnailCache::content(Layer const& layer)
{
    LayerThumbnailEntry& entry = entries_[layer.id()];
    if (entry.content.isNull() || entry.content_revision != layer.content_revision()) {
        entry.content = render_layer_thumbnail(layer);
        entry.content_revision = layer.content_revision();
        ++renders_;
    }
    return entry.content;
}

// Works like content, but returns a null pixmap for a layer without a mask and does so before
// touching entries_, so no empty entry is created.
QPixmap LayerThumbnailCache::mask(Layer const& layer)
{
    if (!layer.mask()) {
        return {};
    }
    LayerThumbnailEntry& entry = entries_[layer.id()];
    // Masks have no revision of their own: any change of the layer's content revision, even one
    // that left the mask alone, draws the mask again.
    if (entry.mask.isNull() || entry.mask_revision != layer.content_revision()) {
        entry.mask = render_layer_mask_thumbnail(*layer.mask());
        entry.mask_revision = layer.content_revision();
        ++renders_;
    }
    return entry.mask;
}

// An entry goes only if its layer is neither in the list nor in the document. Layers in the
// document without a row therefore keep their pictures.
void LayerThumbnailCache::prune(Document const& document, std::vector<std::uint64_t> const& shown)
{
    std::unordered_set<std::uint64_t> const shown_ids(shown.begin(), shown.end());
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!shown_ids.contains(it.key()) && document.find_layer(it.key()) == nullptr) {
            // erase returns the next entry, so the iterator must not be advanced in this branch as
            // well.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Updates the labels inside existing row widgets, which keeps the rows and their state in place.
// The counts tell how many labels were replaced or already current; rows without a layer, widget
// or matching label are counted nowhere. A null list returns zeros and leaves the cache unpruned.
LayerThumbnailRefreshCounts refresh_layer_row_thumbnails(QListWidget* list, Document const& document,
    LayerThumbnailCache& cache)
{
    LayerThumbnailRefreshCounts counts;
    if (list == nullptr) {
        return counts;
    }
    std::vector<std::uint64_t> shown;
    shown.reserve(static_cast<std::size_t>(list->count()));
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        std::uint64_t const id = item->data(Qt::UserRole).toULongLong();
        // Recorded before the checks below, so that rows skipped by them still protect their cache
        // entries from pruning.
        shown.push_back(id);
        Layer const* layer = document.find_layer(id);
        QWidget* row_widget = list->itemWidget(item);
        if (layer == nullptr || row_widget == nullptr) {
            continue;
        }
        std::uint64_t const revision = layer->content_revision();
        QVariant const revision_value = QVariant::fromValue<qulonglong>(revision);
        // Folders and adjustment layers are left out: this pass does not touch their content
        // thumbnails, though it still refreshes their masks.
        bool const follows_pixels = layer->kind() == LayerKind::pixel || layer->metadata().contains(layer_text_key);
        if (follows_pixels) {
            if (auto* label = row_widget->findChild<QLabel*>(QStringLiteral("layerContentThumbnail"))) {
                // The stamp lives on the label, so a row that was built anew is judged by its own
                // stamp and not by what the cache holds. A label without the property reads as
                // revision 0.
                if (label->property("velmorContentRevision").toULongLong() == revision) {
                    ++counts.content_skipped;
                } else {
                    label->setPixmap(cache.content(*layer));
                    // Stamped together with the new picture; without this the label would be
                    // refreshed on every pass.
                    label->setProperty("velmorContentRevision", revision_value);
                    ++counts.content_refreshed;
                }
            }
        }
        if (layer->mask()) {
            if (auto* label = row_widget->findChild<QLabel*>(QStringLiteral("layerMaskThumbnail"))) {
                if (label->property("velmorMaskRevision").toULongLong() == revision) {
                    ++counts.mask_skipped;
                } else {
                    label->setPixmap(cache.mask(*layer));
                    label->setProperty("velmorMaskRevision", revision_value);
                    ++counts.mask_refreshed;
                }
            }
        }
    }
    // Runs after the loop because prune needs the complete list of shown ids; a partial list could
    // drop pictures that rows still use.
    cache.prune(document, shown);
    return counts;
}

// Puts the four counts into one line of fixed, untranslated key=value pairs.
QString layer_thumbnail_refresh_detail(LayerThumbnailRefreshCounts const& counts)
{
    return QStringLiteral("content_refreshed=%1 content_skipped=%2 mask_refreshed=%3 mask_skipped=%4")
        .arg(counts.content_refreshed)
        .arg(counts.content_skipped)
        .arg(counts.mask_refreshed)
        .arg(counts.mask_skipped);
}

} // namespace velmor::ui
