/*
 * Turns the state of an inline text editor, held in its document, font and dynamic properties,
 * into layer data, and works out where rendered text lands. The placement code shares two optional
 * properties, a render rectangle and a visible anchor; their readers return nothing for missing or
 * non-finite values, and callers then take a simpler path. For a transformed text, a fresh
 * rendering under the transform is tried first, with transforming the flat pixels as the fallback.
 * The last two functions shorten a text into a layer name and recognise such a name later.
 */
#include "ui/text/text_editor_data.h"

#include "core/pixels/visible_alpha.h"
#include "ui/text/font_matching.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_editor_document.h"
#include "ui/text/text_editor_placement.h"
#include "ui/text/text_run_strings.h"
#include "ui/text/text_warp_render.h"

#include <QCoreApplication>
#include <QFont>
#include <QSizeF>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// An absent property reads as an invalid QVariant, whose conversion fails, so it yields the
// fallback just as a non-numeric value does.
int editor_int_property(QObject const* editor, char const* name, int fallback)
{
    bool ok = false;
    int const value = editor->property(name).toInt(&ok);
    return ok ? value : fallback;
}

bool finite_point(QPointF const& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

} // namespace

// The order of the steps matters: the base fields of the data are filled first because the run
// serializer receives them, and the html is built last from the finished runs.
EditorTextData editor_text_data(QTextEdit const* editor, double zoom, QColor const& fallback_color)
{
    EditorTextData result;
    if (editor == nullptr) {
        // Without an editor the result carries the fallback colour and otherwise default data.
        result.color = fallback_color;
        return result;
    }
    QColor const stored = editor->property("velmor.documentTextColor").value<QColor>();
    result.color = stored.isValid() ? stored : fallback_color;
    TextLayerData& data = result.data;
    data.text = editor->toPlainText();
    data.size = std::max(editor_int_property(editor, "velmor.documentTextSize", default_text_size), 1);
    QFont const font = editor->font();
    // A weight of 500 is still regular and 600 is bold. For the style, oblique counts as italic
    // too.
    data.bold = font.weight() > 500;
    data.italic = font.style() != QFont::StyleNormal;
    data.anti_alias = std::clamp(
        editor_int_property(editor, "velmor.documentTextAntiAlias", default_text_anti_alias), 0, max_text_anti_alias);
    data.box_flow = is_box_text_flow(editor->property("velmor.documentTextFlow").toString());
    data.box_width = std::max(editor_int_property(editor, "velmor.documentTextWidth", min_text_box_side), min_text_box_side);
    data.box_height
        = std::max(editor_int_property(editor, "velmor.documentTextHeight", min_text_box_side), min_text_box_side);
    data.layout_width = data.box_width;
    data.font_family = editor->property("velmor.documentTextFamily").toString();
    // A blank family property falls through to the format at the cursor, with the family of the
    // editor's font passed along as the next choice.
    if (data.font_family.trimmed().isEmpty()) {
        data.font_family = text_format_family(text_editor_char_format_at_cursor(editor), text_font_family(font));
    }
    data.photoshop_layout = text_editor_uses_photoshop_layout(editor);
    data.color = result.color;
    // Runs, paragraph runs and html all come from this one copy, so they describe the same
    // content, and the editor's own document is not the one being serialized.
    std::unique_ptr<QTextDocument> const copy = copy_text_editor_document(editor, zoom);
    data.runs = serialize_text_runs(copy.get(), data, result.color);
    data.paragraph_runs = serialize_paragraph_runs(copy.get());
    data.html = text_layer_html(copy->toPlainText(), data.runs, data, result.color);
    // The display scale applies only when both conditions hold; otherwise sizes count one to one.
    result.size_scale = data.photoshop_layout && editor->property("velmor.usesPsdTextFrame").toBool()
        ? text_editor_size_display_scale(editor)
        : 1.0;
    return result;
}

std::optional<QRectF> text_render_local_rect(QObject const* editor)
{
    if (editor == nullptr) {
        return std::nullopt;
    }
    QVariant const value = editor->property("velmor.textRenderLocalRect");
    if (!value.isValid()) {
        return std::nullopt;
    }
    // Normalizing turns a negative extent around, so x 10 with width -10 becomes x 0 with width 10
    // and is accepted.
    QRectF const rect = value.toRectF().normalized();
    // The extents are tested as not greater than 0, so an empty rectangle is refused along with a
    // non-finite one.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.right())
        || !std::isfinite(rect.bottom()) || !(rect.width() > 0) || !(rect.height() > 0)) {
        return std::nullopt;
    }
    return rect;
}

double text_metric_scale(QObject const* editor)
{
    if (editor == nullptr) {
        return 1.0;
    }
    bool ok = false;
    double const scale = editor->property("velmor.textMetricScale").toDouble(&ok);
    if (!ok || !std::isfinite(scale)) {
        return 1.0;
    }
    // A finite value out of range is pulled to the nearer bound and not dropped: 3 becomes 1.5 and
    // 0.2 becomes 0.5.
    return std::clamp(scale, 0.5, 1.5);
}

std::optional<QPointF> source_visible_anchor(QObject const* editor)
{
    if (editor == nullptr) {
        return std::nullopt;
    }
    QVariant const value = editor->property("velmor.sourceVisibleAnchor");
    if (!value.isValid()) {
        return std::nullopt;
    }
    QPointF const anchor = value.toPointF();
    return finite_point(anchor) ? std::optional<QPointF>(anchor) : std::nullopt;
}

// Gives the editor a pure translation that puts the first visible pixel of the buffer on the
// stored anchor. A null editor ends at the first test, since it has no anchor; a fully transparent
// buffer leaves the editor as it is.
void anchor_text_editor_to_source_pixels(QObject* editor, PixelBuffer const& pixels)
{
    std::optional<QPointF> anchor = source_visible_anchor(editor);
    if (!anchor) {
        return;
    }
    std::optional<Rect> const ink = visible_alpha_local_bounds(pixels);
    if (!ink) {
        return;
    }
    double const z = text_alignment_anchor_fraction(qobject_cast<QTextEdit const*>(editor));
    QSizeF const source = editor->property("velmor.sourceVisibleSize").toSizeF();
    if (z > 0 && std::isfinite(source.width()) && std::isfinite(source.height()) && source.width() > 0
        && source.height() > 0) {
        // Shifts the anchor by the aligned share of the width difference. With a fraction of 0.5,
        // a source width of 100 and ink 80 wide, it moves right by 10, so both share one centre.
        anchor->rx() += z * (source.width() - ink->width);
    }
    // The ink may begin inside the buffer, so its offset is taken off: an anchor at 50 with ink
    // starting at 3 puts the buffer at 47.
    set_text_editor_transform_override(editor, {1, 0, 0, 1, anchor->x() - ink->x, anchor->y() - ink->y});
    // Setting an invalid QVariant removes the dynamic property, so no rectangle from before the
    // new transform stays behind.
    editor->setProperty("velmor.textVisibleLocalRect", QVariant());
}

// Picks the position from the most specific information present. With a render rectangle, the ink
// is put on the anchor if both exist and the origin is ignored; without them, the rendering's own
// rectangle is moved by the origin. Without a render rectangle, the origin is used as it is.
Rect rendered_text_placement(QObject const* editor, QPoint origin, RenderedTextPixels const& rendering)
{
    int const w = rendering.pixels.width();
    int const h = rendering.pixels.height();
    if (text_render_local_rect(editor)) {
        std::optional<QPointF> const anchor = source_visible_anchor(editor);
        std::optional<Rect> const ink = anchor ? visible_alpha_local_bounds(rendering.pixels) : std::nullopt;
        if (anchor && ink) {
            // floor and not a plain cast, which would round toward zero: -0.5 has to become -1,
            // not 0.
            return Rect{int(std::floor(anchor->x() - ink->x)), int(std::floor(anchor->y() - ink->y)), w, h};
        }
        return Rect{int(std::floor(rendering.rect.x() + origin.x())), int(std::floor(rendering.rect.y() + origin.y())), w, h};
    }
    return Rect{origin.x(), origin.y(), w, h};
}

// An empty result means that no fresh rendering was made, and the caller has to transform existing
// pixels instead.
std::optional<TransformedTextRaster> render_text_editor_transformed(QObject const* editor, bool needs_override,
    bool skip_box, bool skip_offset, TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, QTransform const& transform)
{
    if (skip_box || skip_offset) {
        return std::nullopt;
    }
    auto near = [](double value, double target) { return std::abs(value - target) <= 1e-6; };
    // The translation entries are not compared, so a transform that merely moves the text counts
    // as needing no new rendering and returns here too.
    if (near(transform.m11(), 1) && near(transform.m12(), 0) && near(transform.m21(), 0) && near(transform.m22(), 1)
        && near(transform.m13(), 0) && near(transform.m23(), 0)) {
        return std::nullopt;
    }
    if (needs_override && !text_editor_transform_override(editor)) {
        return std::nullopt;
    }
    RenderedTextPixels const rendered = render_text_layer_pixels(data, color, layout_width, paragraph_runs, runs,
        text_render_local_rect(editor), text_metric_scale(editor), 1.0, transform);
    if (rendered.pixels.empty()) {
        return std::nullopt;
    }
    TransformedTextRaster raster;
    raster.pixels = rendered.pixels;
    raster.x = int(std::floor(rendered.rect.x()));
    raster.y = int(std::floor(rendered.rect.y()));
    raster.width = rendered.pixels.width();
    raster.height = rendered.pixels.height();
    return raster;
}

std::optional<TransformedTextRaster> text_editor_rendering_through_transform(QObject const* editor,
    bool needs_override, TextLayerData const& data, QColor const& color, RenderedTextPixels const& flat,
    QTransform const& transform)
{
    QTransform moved = transform;
    bool offset = false;
    double const px = flat.rect.x();
    double const py = flat.rect.y();
    // With a render rectangle, pixel 0,0 of the flat rendering lies at the rectangle's corner and
    // not at the text origin, so that offset has to enter the transform.
    if (text_render_local_rect(editor) && (std::abs(px) > 1e-4 || std::abs(py) > 1e-4)) {
        // The offset goes through the linear part before it joins the translation: at a scale of
        // 2, an offset of 3 and a dx of 10 give 16.
        moved = QTransform(transform.m11(), transform.m12(), transform.m21(), transform.m22(),
            transform.dx() + transform.m11() * px + transform.m21() * py,
            transform.dy() + transform.m12() * px + transform.m22() * py);
        offset = true;
    }
    // Box text and an offset rendering are both refused by this call, so they are served by
    // transforming the flat pixels below.
    std::optional<TransformedTextRaster> raster = render_text_editor_transformed(editor, needs_override,
        data.box_flow, offset, data, color, data.box_width, data.paragraph_runs, data.runs, moved);
    if (!raster) {
        raster = transform_rendered_pixels(flat.pixels, moved);
    }
    return raster;
}

QString text_layer_name_label(QString const& text)
{
    constexpr int limit = 24;
    QString const simplified = text.simplified();
    if (simplified.size() <= limit) {
        return simplified;
    }
    // A cut between the halves of a surrogate pair would store half a
    // character, which is no valid UTF-8 once the name is converted.
    int cut = limit;
    // Reading at the cut is in range because the text is longer than the limit here. When the cut
    // would split a pair, 23 units are kept instead of 24.
    if (simplified.at(cut - 1).isHighSurrogate() && simplified.at(cut).isLowSurrogate()) {
        --cut;
    }
    return simplified.left(cut) + QStringLiteral("...");
}

// Tells whether a layer's name still matches what its text would produce. An empty name counts as
// automatic; a non-empty name on a layer without text does not.
bool text_layer_name_is_automatic(Layer const& layer)
{
    QString const name = QString::fromStdString(layer.name()).trimmed();
    if (name.isEmpty()) {
        return true;
    }
    auto const text = layer.metadata().find("velmor.text");
    QString const label
        = text_layer_name_label(text != layer.metadata().end() ? QString::fromStdString(text->second) : QString());
    if (label.isEmpty()) {
        return false;
    }
    if (name == label) {
        return true;
    }
    // The placeholder is filled with nothing and the label appended, so the label comes last
    // whatever the translation's wording.
    QString const translated
        = QCoreApplication::translate("velmor::ui::MainWindow", "Text: %1").arg(QString()) + label;
    for (QString const& candidate : {QStringLiteral("Text: ") + label, translated}) {
        // The prefixed forms are compared without regard to case, while the bare label above has
        // to match exactly.
        if (!candidate.isEmpty() && name.compare(candidate, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace velmor::ui
