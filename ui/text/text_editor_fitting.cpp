/*
 * Compares renderings of text with stored pixels in two independent ways. The first scores row
 * bands and searches for the metric scale with the lowest score, getting its renderings through a
 * callback, so it needs no editor. The second compares ink rectangles and turns their distance
 * into a transform, which it writes to the editor's properties together with the ink it measured.
 * Both report that no adjustment applies through an empty or false result.
 */
#include "ui/text/text_editor_fitting.h"

#include "core/model/text_layer_keys.h"
#include "core/pixels/visible_alpha.h"
#include "ui/text/text_editor_data.h"
#include "ui/text/text_editor_placement.h"
#include "ui/text/text_layer_geometry.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_rasterizer.h"

#include <QTextEdit>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmor::ui {

// Bands are (start, end) rows from top to bottom, and heights count as at least 1 so that no
// division by zero occurs. Stored bands 0-10 and 20-30 against rendered 0-10, 20-30 and 40-50 give
// heights 30 and 50: 180 x 20 / 30 = 120, plus 1000 for the extra line, 1120 in all.
double text_band_cost(TextRowBands const& rendered, TextRowBands const& stored)
{
    if (rendered.empty() || stored.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    double const hk = std::max(rendered.back().second - rendered.front().first, 1);
    double const hr = std::max(stored.back().second - stored.front().first, 1);
    double const count_penalty = stored.size() < rendered.size() ? 1000.0 : 650.0;
    double cost = 180.0 * std::abs(hk - hr) / hr
        + count_penalty * std::abs(double(rendered.size()) - double(stored.size()));
    // Lines are paired by index from the top, so surplus lines cost only through the count and the
    // overall height. A line of 12 rows against a stored 10 adds 12 x 2 / 10 = 2.4.
    std::size_t const common = std::min(rendered.size(), stored.size());
    for (std::size_t i = 0; i < common; ++i) {
        double const h_rendered = std::max(rendered[i].second - rendered[i].first, 1);
        double const h_stored = std::max(stored[i].second - stored[i].first, 1);
        cost += 12.0 * std::abs(h_rendered - h_stored) / h_stored;
    }
    return cost;
}

std::optional<double> fit_text_metric_scale(
    TextRowBands const& stored, std::function<TextRowBands(double)> const& bands_at)
{
    if (stored.size() < 2 || !bands_at) {
        return std::nullopt;
    }
    TextRowBands const natural = bands_at(1.0);
    double const u0 = text_band_cost(natural, stored);
    // Infinite here means that the rendering at scale 1 has no bands; returning now keeps front()
    // and back() below off an empty vector.
    if (!std::isfinite(u0)) {
        return std::nullopt;
    }
    double const hk = std::max(natural.back().second - natural.front().first, 1);
    double const hr = std::max(stored.back().second - stored.front().first, 1);
    // Scale 1 stands when it gives no more lines than stored and its height is within a tenth: a
    // stored height of 200 accepts 180 to 220.
    if (stored.size() >= natural.size() && std::abs(hk - hr) <= 0.1 * hr) {
        return std::nullopt;
    }
    double best = 1.0;
    double u = u0;
    for (int i = 1; i <= 35; ++i) {
        // (100 - i) / 100 lands exactly on 0.65 for the last candidate; the
        // plain 1 - 0.01 i falls just below it without a fused multiply-add.
        double const m = (100 - i) / 100.0;
        if (m < 0.65) {
            break;
        }
        TextRowBands const bands = bands_at(m);
        // An empty rendering drops only this candidate; the search goes on with smaller scales.
        if (bands.empty()) {
            continue;
        }
        // The surcharge is 2 at scale 0.9 and 7 at 0.65. With the strict comparison below, a tie
        // keeps the larger scale, as candidates run downwards.
        double const v = text_band_cost(bands, stored) + 20.0 * std::max(1.0 - m, 0.0);
        if (v < u) {
            best = m;
            u = v;
        }
    }
    // With a cost of 100 at scale 1, a best of 85 is refused and one of 79 accepted.
    if (best < 0.995 && u + 20.0 < u0) {
        return std::clamp(best, 0.5, 1.5);
    }
    return std::nullopt;
}

std::optional<PixelBuffer> render_text_editor_point_pixels(QTextEdit const* editor, QColor const& fallback, double zoom)
{
    if (editor == nullptr || editor->toPlainText().trimmed().isEmpty()
        || is_box_text_flow(editor->property("velmor.documentTextFlow").toString())
        || editor->property("velmor.usesPsdTextFrame").toBool()) {
        return std::nullopt;
    }
    EditorTextData const text = editor_text_data(editor, zoom, fallback.isValid() ? fallback : QColor(Qt::black));
    // An unset width reads as 0, so the minimum side applies.
    int const width = std::max(editor->property("velmor.documentTextWidth").toInt(), min_text_box_side);
    RenderedTextPixels const rendered = render_text_layer_pixels(text.data, text.color, width, text.data.paragraph_runs,
        text.data.runs, std::nullopt, 1.0, 1.0, QTransform());
    if (rendered.pixels.empty()) {
        return std::nullopt;
    }
    return rendered.pixels;
}

// The imported frame's alignment is tried first; the code inside the `!aligned` branch is the
// fallback for point text. Every false return comes before the first property is written, so a
// failed alignment leaves the editor as it was.
bool align_text_editor_to_layer_ink(QObject* editor, Layer const& layer, PixelBuffer const& pixels, bool box_flow)
{
    if (editor == nullptr) {
        return false;
    }
    double const a = text_alignment_anchor_fraction(qobject_cast<QTextEdit const*>(editor));
    std::optional<std::array<double, 6>> aligned = aligned_psd_text_transform(layer, pixels, box_flow, a);
    if (!aligned) {
        if (box_flow || layer.metadata().count(psd_text_transform_key) == 0) {
            return false;
        }
        std::optional<std::array<double, 6>> const t = text_layer_transform(layer);
        if (!t) {
            return false;
        }
        QTransform const m((*t)[0], (*t)[1], (*t)[2], (*t)[3], (*t)[4], (*t)[5]);
        if (!transform_changes_shape(m)) {
            return false;
        }
        std::optional<Rect> const stored = visible_alpha_local_bounds(layer.pixels());
        std::optional<Rect> const fresh = visible_alpha_local_bounds(pixels);
        if (!stored || !fresh) {
            return false;
        }
        QRectF const mapped = m.mapRect(QRectF(fresh->x, fresh->y, fresh->width, fresh->height));
        // Written as a negated comparison so that NaN is refused along with zero; both sides are
        // divisors below.
        if (!(mapped.width() > 0) || !(mapped.height() > 0)) {
            return false;
        }
        // The anchor is the mapped point on the fresh ink's top edge at the alignment fraction,
        // and the target has the same relative place in the stored ink. With mapped x from 100 to
        // 300 and the anchor at 150, a quarter of the way, stored ink 80 wide starting at 40 gives
        // a target x of 60. The layer's bounds are added because `stored` is relative to its
        // pixels.
        QPointF const anchor = m.map(QPointF(fresh->x + a * fresh->width, fresh->y));
        QPointF const target(layer.bounds().x + stored->x + stored->width * (anchor.x() - mapped.x()) / mapped.width(),
            layer.bounds().y + stored->y + stored->height * (anchor.y() - mapped.y()) / mapped.height());
        QPointF const shift = target - anchor;
        double const det = m.m11() * m.m22() - m.m12() * m.m21();
        if (!std::isfinite(det) || std::abs(det) < 1e-12) {
            return false;
        }
        // The inverse of the linear part (x' = m11 x + m21 y, y' = m12 x + m22 y).
        double const u = (m.m22() * shift.x() - m.m21() * shift.y()) / det;
        double const v = (-m.m12() * shift.x() + m.m11() * shift.y()) / det;
        if (!std::isfinite(u) || !std::isfinite(v)) {
            return false;
        }
        // Only the translation changes, so scale, rotation and shear stay as imported. For a plain
        // scale of 2, a shift of 10 becomes u = 5 and adds 2 x 5 = 10 to dx.
        aligned = std::array<double, 6>{m.m11(), m.m12(), m.m21(), m.m22(), m.dx() + m.m11() * u + m.m21() * v,
            m.dy() + m.m12() * u + m.m22() * v};
    }
    set_text_editor_transform_override(editor, *aligned);
    // Without ink the property keeps its former value, though the override is already set and the
    // result is still true.
    if (std::optional<Rect> const ink = visible_alpha_local_bounds(pixels)) {
        editor->setProperty(
            "velmor.textVisibleLocalRect", QRectF(ink->x, ink->y, std::max(ink->width, 1), std::max(ink->height, 1)));
    }
    return true;
}

} // namespace velmor::ui
