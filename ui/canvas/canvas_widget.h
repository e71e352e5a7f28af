/*
 * Declares the widget that shows one open document and turns pointer, key and pen input into edits
 * of it. Events enter through the protected overrides, are mapped to document coordinates by the
 * view transform and reach the painting, selection, transform or Move routines, whose running
 * state sits in the private records. Changes leave through the document_changed family, which ties
 * the render cache to the host's notification. Several const queries fill mutable caches, so even
 * reading belongs on the GUI thread, as with any QWidget. A document has to be bound first; until
 * then the pointer is null.
 */
#pragma once

#include "core/model/document.h"
#include "core/paint/edit_options.h"
#include "core/paint/gradient_stops.h"
#include "ui/canvas/brush/brush_state.h"
#include "ui/canvas/brush/stroke_tracking.h"
#include "ui/canvas/core/canvas_info.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/canvas/core/processing_state.h"
#include "ui/canvas/core/view_transform.h"
#include "ui/canvas/guides/snapping.h"
#include "ui/canvas/guides/view_aid_settings.h"
#include "ui/canvas/input/pen_input.h"
#include "ui/canvas/input/pointer_state.h"
#include "ui/canvas/move/move_state.h"
#include "ui/canvas/paint_tools/paint_tool_state.h"
#include "ui/canvas/render/background_render.h"
#include "ui/canvas/render/mask_display.h"
#include "ui/canvas/render/render_cache.h"
#include "ui/canvas/selection/magnetic_lasso_state.h"
#include "ui/canvas/selection/selection_mode.h"
#include "ui/canvas/selection/selection_state.h"
#include "ui/canvas/transform/free_transform_state.h"
#include "ui/canvas/transform/transform_resampling.h"
#include "ui/canvas/transform/warp_state.h"
#include "ui/canvas/render/curves_clipping_preview.h"

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QPoint>
#include <QPolygon>
#include <QPolygonF>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Declared ahead only: these two appear here as pointers and references, so a source file that
// reads their members has to include the Qt header itself.
class QKeyEvent;
class QTabletEvent;

namespace velmor {
// An incomplete type is enough to declare a function returning it; whoever calls
// current_gradient_options needs the full definition.
struct GradientOptions;
// The fixed underlying type lets the enum be passed by value before its enumerators are known; the
// definition has to name the same type or it won't compile.
enum class ShapeKind : std::int32_t;
} // namespace velmor

namespace velmor::ui {

// Held through shared_ptr, whose deleter is chosen when the object is made, so the widget can be
// destroyed where this type is still incomplete. A unique_ptr would not allow that.
class RegionLookup;

// What a dialog that borrows the canvas for reading receives.
struct CanvasReadGesture {
    QPoint document_point;
    QPoint global_point;
    Qt::KeyboardModifiers modifiers;
    int phase = 0; // 0 press, 1 move, 2 release, 3 cancelled, 4 Escape without a gesture
};

// The view and tool host of one open document. The host binds the document
// (never owned), installs callbacks and drives the canvas through setters;
// the canvas reports back only through those callbacks. Its state lives in
// records of one concern each (view transform, render cache, edit target,
// pointer, pen, guides, Move) and its routines in one file per concern.
class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    // The reason travels with a change through active_edit_target_changed_impl,
    // document_changed_impl and notify_document_changed to the callback, so a listener can put off
    // costly work while StrokeInProgress keeps coming and do it at StrokeFinished.
    enum class DocumentChangeReason { Edit = 0, StrokeInProgress = 1, StrokeFinished = 2 };
    using LayerEditTarget = velmor::ui::LayerEditTarget;
    using MaskDisplayMode = velmor::ui::MaskDisplayMode;
    using SelectionMode = velmor::ui::SelectionMode;
    using PenInputSettings = velmor::ui::PenInputSettings;
    using PenInputSample = velmor::ui::PenInputSample;
    using EffectiveBrushInput = velmor::ui::EffectiveBrushInput;
    using MarqueeStyle = velmor::ui::MarqueeStyle;

    // Explicit so that a QWidget pointer doesn't turn into a canvas by conversion. A parent given
    // here owns the widget and deletes it, as usual in Qt.
    explicit CanvasWidget(QWidget* parent = nullptr);
    ~CanvasWidget() override;

    // Frame: binding, tool, lock, selected layers, callbacks, info.
    void set_document(Document* document);
    // The ways of binding differ in what set_document_internal can be told: it takes a history
    // flag as well as keep_display_cache, a choice that set_document doesn't offer its callers.
    void set_document_for_history_restore(Document* document, bool keep_display_cache);
    // Null until a document is bound. The pointer is borrowed, so the host has to keep the
    // document alive while it is bound here.
    Document* document() const { return document_; }
    void set_tool(CanvasTool tool);
    // The chosen tool. A running stroke keeps the tool it acts as in stroke_.tool, so the two can
    // differ.
    CanvasTool tool() const { return tool_; }
    void set_edit_locked(bool locked);
    bool edit_locked() const { return edit_locked_; }
    // Takes the list by value, so a caller may pass the vector it got from selected_layer_ids
    // without aliasing the member being replaced.
    void set_selected_layer_ids(std::vector<std::uint64_t> ids);
    // A reference to the live list: copy it before a loop that may change the selected layers,
    // since replacing the vector invalidates its iterators.
    std::vector<std::uint64_t> const& selected_layer_ids() const { return selected_layer_ids_; }
    void set_transient_read_interaction(std::function<void(CanvasReadGesture)> callback, QCursor cursor);
    // The stored function doubles as the on switch, so an empty callback means no interaction and
    // there is no second flag to keep in step.
    bool has_transient_read_interaction() const { return static_cast<bool>(read_interaction_); }
    void clear_transient_read_interaction();
    void emit_info_for_widget_position(QPoint widget) const;
    void refresh_info_display() const;
    // The Curves dialog's clipping display, shown in place of the composite.
    void set_curves_clipping_preview(std::optional<CurvesClippingMode> mode, std::optional<CurvesChannel> channel);
    std::optional<CurvesClippingMode> curves_clipping_preview_mode() const { return curves_mode_; }
    void refresh_curves_clipping_preview();

    // The slot holds a single function: a second call replaces the first callback rather than
    // adding a listener, and an empty function leaves the slot as it was at construction. The
    // inline setters below work the same way.
    void set_before_edit_callback(std::function<void(QString)> callback) { before_edit_callback_ = std::move(callback); }
    void set_status_callback(std::function<void(QString)> callback) { status_callback_ = std::move(callback); }
    void set_info_callback(std::function<void(CanvasInfoState)> callback) { info_callback_ = std::move(callback); }
    // There is a slot for each overload, document_changed_reason_callback_ and
    // document_changed_plain_callback_. A lambda picks by its parameter list; nullptr would fit
    // both and fail to compile as ambiguous.
    void set_document_changed_callback(std::function<void(DocumentChangeReason)> callback);
    void set_document_changed_callback(std::function<void()> callback);
    void set_view_changed_callback(std::function<void()> callback) { view_changed_callback_ = std::move(callback); }
    void set_quick_mask_changed_callback(std::function<void()> callback) { quick_mask_changed_callback_ = std::move(callback); }
    // The buffer and region come by value, so the receiver may keep or move them. The bool is the
    // host's answer to the canvas.
    void set_smart_filter_mask_committed_callback(std::function<bool(std::uint64_t, QString, PixelBuffer, QRegion)> callback)
    {
        smart_filter_mask_committed_callback_ = std::move(callback);
    }
    void set_selection_mode_changed_callback(std::function<void(SelectionMode)> callback) { selection_mode_changed_callback_ = std::move(callback); }
    void set_color_picked_callback(std::function<void(QColor)> callback) { color_picked_callback_ = std::move(callback); }
    void set_brush_settings_changed_callback(std::function<void()> callback) { brush_settings_changed_callback_ = std::move(callback); }
    void set_pen_button_action_callback(std::function<void(PenButtonAction)> callback) { pen_button_action_callback_ = std::move(callback); }
    void set_text_requested_callback(std::function<void(QPoint, QRect)> callback) { text_requested_callback_ = std::move(callback); }
    void set_active_layer_changed_callback(std::function<void(std::uint64_t)> callback) { active_layer_changed_callback_ = std::move(callback); }
    void set_transform_controls_changed_callback(std::function<void()> callback) { transform_controls_changed_callback_ = std::move(callback); }
    void set_text_layer_transform_render_callback(std::function<bool(std::uint64_t)> callback) { text_layer_transform_render_callback_ = std::move(callback); }
    void set_smart_object_transform_render_callback(std::function<bool(std::uint64_t)> callback) { smart_object_transform_render_callback_ = std::move(callback); }
    // The renderings a transform's preview mixes under a smart object's
    // filter mask (none when the host cannot render them).
    void set_smart_filter_mask_preview_callback(std::function<std::optional<SmartFilterMaskPreviewSources>(std::uint64_t)> callback) { smart_filter_mask_preview_callback_ = std::move(callback); }
    // The absolute folder of the bound document's file, empty for a document
    // never saved: where linked smart objects' files are looked for first.
    void set_document_folder_callback(std::function<QString()> callback) { document_folder_callback_ = std::move(callback); }
    // Without a callback the result is a null string, which reads as empty just like the folder of
    // a document never saved.
    QString document_folder() const { return document_folder_callback_ ? document_folder_callback_() : QString(); }
    void set_ruler_unit_change_requested_callback(std::function<void(MeasurementUnit)> callback) { ruler_unit_change_requested_callback_ = std::move(callback); }

    // View transform.
    double zoom() const { return view_.zoom(); }
    // The inline mapping functions below read nothing but view_, which holds this and the zoom, so
    // a mapped position goes stale as soon as either changes.
    QPointF pan_offset() const { return view_.pan(); }
    void set_zoom_centered(double zoom);
    void zoom_at_widget_point(QPointF widget_point, double factor);
    void fit_to_view();
    void center_document_in_view();
    void zoom_to_document_rect(QRect document_rect);
    bool constrain_pan();
    // True while the zoom and pan are those the last fit gave.
    bool view_is_fitted() const;
    void notify_view_changed();
    void set_wheel_zooms(bool zooms) { wheel_zooms_ = zooms; }
    bool wheel_zooms() const { return wheel_zooms_; }
    void set_spacebar_panning(bool held);
    // Panning works in screen coordinates while the zoom drag below takes widget points. Passing
    // one for the other would be off by the widget's place on the screen.
    bool begin_pan_at_global_position(QPoint global);
    bool pan_to_global_position(QPoint global);
    bool end_pan();
    bool panning() const { return panning_; }
    void begin_zoom_drag(QPointF widget_point);
    void update_zoom_drag(QPointF widget_point);
    void end_zoom_drag();
    bool zoom_drag_active() const { return zoom_drag_active_; }
    // Whole pixels; the _f variant keeps the fraction. Where one document pixel covers four widget
    // pixels, neighbouring widget points lie 0.25 of a pixel apart, which an integer position
    // can't express.
    QPoint document_position(QPoint const& widget) const;
    QPointF document_position_f(QPointF widget) const { return view_.document_position_f(widget); }
    QPoint widget_position(QPoint const& document) const { return view_.widget_position(document); }
    // Another name for widget_position: both forward to the same ViewTransform call, so they can't
    // differ.
    QPoint widget_position_for_document_point(QPoint document) const { return view_.widget_position(document); }
    QPointF widget_position_f(QPointF document) const { return view_.widget_position_f(document); }
    QRect widget_rect_for_document_rect(QRect rect) const { return view_.widget_rect_for_document_rect(rect); }
    // Chosen by the argument's type. Passing a QRect takes the integer overload above, so
    // fractional edges are kept only when the rectangle is a QRectF from the start.
    QRectF widget_rect_for_document_rect(QRectF rect) const { return view_.widget_rect_for_document_rect(rect); }
    QPoint layer_position(Layer const& layer, QPoint document) const;

    // Edit targets, locks and the smart-filter mask target.
    void set_layer_edit_target(LayerEditTarget target);
    // LayerPixels until something else is chosen, the value edit_target_ starts with.
    LayerEditTarget layer_edit_target() const { return edit_target_; }
    void set_document_channel_edit_target(std::uint64_t channel_id, MaskDisplayMode mode);
    void set_component_channel_preview(LayerEditTarget target);
    void set_mask_display_mode(MaskDisplayMode mode);
    MaskDisplayMode mask_display_mode() const { return mask_display_mode_; }
    void invalidate_mask_display();
    std::optional<std::uint64_t> active_document_channel_id() const;
    DocumentChannel const* active_document_channel_const() const;
    // Asks for the channel itself rather than its id, so an id alone does not count: a channel has
    // to be found behind it.
    bool editing_document_channel() const { return active_document_channel_const() != nullptr; }
    bool document_channel_is_editable() const;
    bool editing_layer_mask() const;
    bool editing_smart_filter_mask() const;
    bool editing_grayscale_target() const;
    // Not const, and it may return nothing: callers have to test the result before they read or
    // write through it.
    std::optional<GrayscaleEditTarget> active_grayscale_edit_target(QRect requested);
    bool set_smart_filter_mask_edit_target(std::uint64_t owner, PixelBuffer mask, MaskDisplayMode mode);
    bool resync_smart_filter_mask_edit_target(std::uint64_t owner, PixelBuffer mask);
    void finish_smart_filter_mask_edit();
    void cancel_smart_filter_mask_edit();
    void clear_smart_filter_mask_edit_target();
    QRect fill_smart_filter_mask(QColor color, QString const& label);
    QRect invert_smart_filter_mask(QString const& label);
    SmartFilterMaskTarget const& smart_filter_mask_target() const { return smart_filter_mask_; }
    // A change of the edit target's pixels: patches the mask view and, for a
    // smart-filter mask, records the dirty area.
    void active_edit_target_changed_impl(QRegion const& region, DocumentChangeReason reason);
    bool document_contains(QPoint point) const;
    // With no selection every pixel may be edited, so this is not the same question as
    // selection_contains.
    bool selection_allows(QPoint point) const;
    bool selection_clips_grayscale_edits() const;
    bool active_layer_locks_transparent_pixels() const;
    bool active_layer_locks_image_pixels() const;
    bool active_layer_locks_position() const;
    bool layer_effectively_locks_image_pixels(Layer const& layer) const;
    bool layer_effectively_locks_position(Layer const& layer) const;
    void show_layer_pixels_locked_message() const;
    void show_layer_position_locked_message() const;
    void show_edit_locked_message() const;
    // Points to a layer rather than copying it, so the result is good only while that layer
    // exists; null has to be expected where nothing is hit.
    Layer const* topmost_move_layer_at(QPoint point, bool skip_position_locked) const;
    Layer const* topmost_text_layer_at(QPoint point) const;
    void activate_layer(Layer const& layer);
    bool begin_edit(QString const& label);

    // Colours and options that feed the edit option block.
    void set_primary_color(QColor color);
    QColor primary_color() const { return primary_color_; }
    // The colour last asked for as the foreground, before palette mode
    // snapped it: what the person chose, which the palette may not hold yet.
    QColor requested_primary_color() const { return requested_primary_color_; }
    void set_secondary_color(QColor color);
    QColor secondary_color() const { return secondary_color_; }
    // The brush (ui/canvas/brush/).
    void set_brush_size(int size);
    int brush_size() const { return brush_.size; }
    void set_brush_opacity(int opacity);
    int brush_opacity() const { return brush_.opacity; }
    void set_brush_softness(int softness);
    int brush_softness() const { return brush_.softness; }
    // Only the flag is stored: no callback runs and nothing is repainted, so a caller whose
    // display shows it updates that itself.
    void set_brush_build_up(bool on) { brush_.build_up = on; }
    bool brush_build_up() const { return brush_.build_up; }
    // The tip is shared and const: holders of the same tip see one object and none of them can
    // change it through this pointer.
    void set_brush_tip(std::shared_ptr<BrushTip const> tip, QString const& id);
    QString brush_tip_id() const { return brush_.tip_id; }
    bool has_brush_tip() const { return static_cast<bool>(brush_.tip); }
    void set_brush_dynamics(BrushDynamics const& dynamics) { brush_.dynamics = dynamics; }
    BrushDynamics const& brush_dynamics() const { return brush_.dynamics; }
    void set_brush_base_shape(double angle_degrees, int roundness);
    double brush_base_angle_degrees() const { return brush_.base_angle; }
    int brush_base_roundness() const { return brush_.base_roundness; }
    void set_brush_dynamics_test_seed(std::optional<std::uint32_t> seed) { brush_.test_seed = seed; }
    // The shared_ptr keeps the scaled tip alive for its holder even if the cache behind
    // scaled_brush_tip_cache_keys lets it go.
    std::shared_ptr<ScaledBrushTip const> scaled_brush_tip_for(int size, int softness) const;
    std::vector<std::pair<int, int>> scaled_brush_tip_cache_keys() const { return brush_.cache.keys(); }
    // Writes into the caller's block. Once options.tip is set, compositor_round_dab_applies
    // refuses the dab and the round row painter is out of the question.
    void apply_brush_tip_to_options(EditOptions& options, int size, int softness) const;
    QImage brush_tip_stamp_image(int size, int softness) const;
    // Take it once for a segment and pass the same value to the three functions below that ask for
    // it, so that spacing, stroke kind and option block agree even if the pen reports a new sample
    // in between.
    EffectiveBrushInput effective_brush_input() const;
    double brush_stamp_spacing(EffectiveBrushInput const& input) const;
    bool brush_uses_dab_stroke(EffectiveBrushInput const& input, bool erase) const;
    EditOptions current_brush_edit_options(EffectiveBrushInput const& input) const;

    // Brush strokes and the stroke compositor.
    void clear_brush_stroke_tracking();
    void begin_axis_constrained_stroke(QPointF start);
    void reset_axis_constrained_stroke();
    QPointF axis_constrained_stroke_point(QPointF point, Qt::KeyboardModifiers modifiers);
    QPoint axis_constrained_stroke_point(QPoint point, Qt::KeyboardModifiers modifiers);
    // Smoothing runs begin, then advance for each further point, then finish. The curve so far
    // lives in stroke_, so an abandoned run has to be reset before another begins.
    void begin_brush_smoothing(QPointF point);
    void reset_brush_smoothing();
    QRect advance_smoothed_brush_stroke(QPointF point, bool erase);
    QRect draw_smoothed_brush_curve(QPointF start, QPointF control, QPointF end, bool erase, bool end_dab);
    QRect finish_smoothed_brush_stroke(QPointF point, bool erase);
    QRect draw_brush_segment(QPointF from, QPointF to, bool erase, bool end_dab);
    QRect draw_brush_at(QPoint point, bool erase);
    // The walk has to stay even across segments, which is what stroke_.last_dab and
    // carried_distance are for: with spacing 10, a segment of 25 that starts on a dab leaves 5 to
    // carry into the next.
    QRect draw_brush_segment_with_dabs(QPointF from, QPointF to, bool erase, EffectiveBrushInput const& input, bool end_dab);
    QRect draw_brush_dab(QPointF centre, bool erase, EditOptions const& options);
    // Changes the caller's block by adding the stroke's pixel filter and writer. A block treated
    // so no longer passes compositor_round_dab_applies, which is why a plain copy has to be kept
    // for the row painter.
    void install_brush_stroke_compositor(EditOptions& options, bool erase);
    StrokeTracking const& stroke_tracking() const { return stroke_; }
    // A borrowed pointer, and null is a valid answer: the round dab blends without snapping when
    // the context is null, has no lookup or has one without colours.
    PaletteSnapContext const* palette_snap_context();
    PaletteSnapContext const* palette_snap_for_edits();
    void quantize_image_for_palette_display(QImage& image);

    // Mask brush, smudge and clone stamp (ui/canvas/paint_tools/).
    QRect draw_mask_brush_segment(QPointF from, QPointF to, bool erase);
    // A single stamp is a segment whose ends coincide, so the segment routine has to paint even
    // when its length is 0; dividing by the length without a check would break clicks.
    QRect draw_mask_brush_at(QPoint point, bool erase) { return draw_mask_brush_segment(point, point, erase); }
    QRect smudge_brush_segment(QPoint from, QPoint to);
    void set_clone_source(QPoint point);
    // No value until a source point is set; a clone stroke has nothing to read from before that.
    std::optional<QPoint> clone_source() const { return clone_source_; }
    QPoint clone_offset() const { return clone_.clone_offset; }
    QRect clone_brush_at(QPoint point) { return clone_brush_segment(point, point); }
    QRect clone_brush_segment(QPoint from, QPoint to);

    // Shapes, lines, gradients, fill and colour picking.
    void set_fill_shapes(bool fill) { shapes_.fill = fill; }
    bool fill_shapes() const { return shapes_.fill; }
    void set_shape_corner_radius(int radius);
    int shape_corner_radius() const { return shapes_.corner_radius; }
    // Clamped to 1 to 100, so 0 becomes 1 and a shape can't be set to paint nothing.
    void set_fill_opacity(int opacity) { shapes_.fill_opacity = std::clamp(opacity, 1, 100); }
    int fill_opacity() const { return shapes_.fill_opacity; }
    void set_fill_softness(int softness) { shapes_.fill_softness = std::clamp(softness, 0, 100); }
    int fill_softness() const { return shapes_.fill_softness; }
    void set_shape_style(MarqueeStyle style) { shapes_.style = style; }
    MarqueeStyle shape_style() const { return shapes_.style; }
    void set_shape_fixed_size(int width, int height);
    QSize shape_fixed_size() const { return shapes_.fixed_size; }
    QRect shape_drag_rect(QPoint start, QPoint current) const;
    QRect draw_line(QPoint from, QPoint to, bool erase);
    QRect draw_rectangle(QPoint a, QPoint b, bool erase);
    QRect draw_ellipse(QPoint a, QPoint b, bool erase);
    QRect draw_gradient(QPoint start, QPoint end);
    void draw_pixel(Layer& layer, QPoint document_point, QColor colour, bool erase);
    QRect draw_mask_rectangle(QPoint a, QPoint b, bool erase);
    QRect draw_mask_ellipse(QPoint a, QPoint b, bool erase);
    QRect draw_mask_gradient(QPoint start, QPoint end);
    QRect render_mask_shape(QRect rect, bool erase, ShapeKind kind);
    GradientOptions current_gradient_options() const;
    QRect flood_fill(QPoint point);
    QRect flood_fill_mask(QPoint point);
    void begin_color_pick(QPoint widget, QPoint global);
    void update_color_pick(QPoint widget, QPoint global);
    void end_color_pick();
    void set_picked_color(QColor color);
    bool color_pick_active() const { return pointer_.color_pick_active; }

    // Brush outline, size-adjust drag and tool cursors.
    int active_outline_brush_size() const;
    QSize brush_outline_display_size() const;
    bool brush_outline_uses_overlay() const;
    QRect brush_hover_outline_rect() const;
    void invalidate_brush_hover_outline(QRect rect);
    void track_brush_hover_position(QPoint widget);
    bool apply_brush_tip_cursor();
    void begin_brush_adjust_drag(QPoint start, bool by_pen);
    void update_brush_adjust_drag(QPoint position);
    void end_brush_adjust_drag(bool keep);
    bool brush_adjust_drag_active() const { return outline_.adjust_active; }
    BrushOutlineState const& brush_outline_state() const { return outline_; }
    QPoint last_widget_pointer() const { return pointer_.last_pointer; }
    void refresh_tool_cursor();
    bool apply_selection_cursor_for_mode(SelectionMode mode);
    void apply_zoom_cursor(bool zoom_out);
    // Runs from 0 to 100, where the fill opacity above starts at 1: a gradient may be set to leave
    // nothing, and 250 becomes 100.
    void set_gradient_opacity(int opacity) { gradient_opacity_ = std::clamp(opacity, 0, 100); }
    int gradient_opacity() const { return gradient_opacity_; }
    void set_gradient_method(GradientMethod method) { gradient_method_ = method; }
    GradientMethod gradient_method() const { return gradient_method_; }
    void set_gradient_reverse(bool reverse) { gradient_reverse_ = reverse; }
    bool gradient_reverse() const { return gradient_reverse_; }
    // Fewer than two stops keep what the Gradient tool paints with now.
    void set_gradient_stops(std::optional<std::vector<GradientStop>> stops);
    // No value means that no custom stops are set; painting code can take
    // effective_gradient_stops, whose plain vector needs no such test.
    std::optional<std::vector<GradientStop>> const& gradient_stops() const { return gradient_stops_; }
    std::vector<GradientStop> effective_gradient_stops() const;
    // Changing it makes the next clone stroke measure a new offset.
    void set_clone_aligned(bool aligned);
    bool clone_aligned() const { return clone_aligned_; }
    void set_show_transform_controls(bool show);
    bool show_transform_controls() const { return show_transform_controls_; }
    void set_auto_select_layer(bool on);
    bool auto_select_layer() const { return auto_select_layer_; }
    // The selection: an empty region means none, and then every pixel may be
    // edited. Only the selection tools change it.
    QRegion const& selection_region() const { return selection_region_; }
    std::optional<QRect> selected_document_rect() const;
    // Same flag as quick_mask_active; the two names can't disagree.
    bool quick_mask_enabled() const { return quick_mask_.active; }

    // Selection: model, modes, tools, commands, history and the ants. The
    // routines live in ui/canvas/selection/.
    using SelectionSnapshot = velmor::ui::SelectionSnapshot;
    using TransformInterpolation = velmor::ui::TransformInterpolation;
    using TransformHandle = velmor::ui::TransformHandle;
    using TransformControlsState = velmor::ui::TransformControlsState;
    // The arguments line up with record_selection_history: the label, the snapshot from before the
    // change, and whether the step may be merged with its neighbour.
    void set_selection_history_callback(std::function<void(QString, SelectionSnapshot, bool)> callback)
    {
        selection_history_callback_ = std::move(callback);
    }
    // The same object as selection_region returns. The ants' outline is a region of its own,
    // returned by the next function.
    QRegion const& selected_document_region() const { return selection_region_; }
    QRegion const& selection_outline_region() const { return selection_tools_.outline_region; }
    // Says where the mask lies in the document, so a document point has to be shifted by its
    // corner before the mask is read: with the corner at 40, 30 the point 45, 32 falls on mask
    // pixel 5, 2.
    QRect selection_mask_rect() const { return selection_tools_.mask_rect; }
    QImage const& selection_mask() const { return selection_tools_.mask; }
    SelectionToolState const& selection_tool_state() const { return selection_tools_; }
    // Decided by the region alone: a mask without a region is no selection.
    bool has_selection() const { return !selection_region_.isEmpty(); }
    // A mask that is present counts as soft; its values aren't looked at. With a null mask the
    // region alone decides, and a pixel is fully in or out.
    bool selection_has_partial_alpha() const { return !selection_tools_.mask.isNull(); }
    int selection_alpha_at(QPoint point) const;
    bool selection_contains(QPoint point) const;
    // Point tests of the selection region that search its bands: the paint
    // tools ask for every pixel, and QRegion::contains walks all rectangles.
    // Built on first use after each change of the selection.
    std::shared_ptr<RegionLookup const> const& selection_lookup() const;
    // Works out a mode from the held keys without storing it, so the mode that was set is still
    // there once the keys are let go.
    SelectionMode selection_operation(Qt::KeyboardModifiers modifiers) const;
    SelectionMode effective_selection_mode() const;
    void set_selection_mode(SelectionMode mode);
    SelectionMode selection_mode() const { return selection_tools_.current_mode; }
    SelectionMode selection_mode_for_tool(CanvasTool tool) const;
    void set_selection_mode_for_tool(CanvasTool tool, SelectionMode mode);
    void notify_selection_mode_changed();
    void set_marquee_style(MarqueeStyle style) { selection_tools_.marquee_style = style; }
    MarqueeStyle marquee_style() const { return selection_tools_.marquee_style; }
    void set_marquee_fixed_size(int width, int height);
    QSize marquee_fixed_size() const { return selection_tools_.fixed_size; }
    // Held to 0 to 512 when set, so the drawing code gets no negative radius. A small marquee
    // still needs a limit of its own, for which there is marquee_effective_corner_radius.
    void set_marquee_corner_radius(int radius) { selection_tools_.corner_radius = std::clamp(radius, 0, 512); }
    int marquee_corner_radius() const { return selection_tools_.corner_radius; }
    // Limited to 0 to 250; 0 leaves the edge unfeathered.
    void set_selection_feather_radius(int radius) { selection_tools_.feather_radius = std::clamp(radius, 0, 250); }
    int selection_feather_radius() const { return selection_tools_.feather_radius; }
    void set_selection_antialias(bool on) { selection_tools_.antialias = on; }
    bool selection_antialias() const { return selection_tools_.antialias; }
    // Spans one 8-bit channel: the difference between two channel values can't pass 255, so a
    // larger tolerance would add nothing.
    void set_wand_tolerance(int tolerance) { selection_tools_.wand_tolerance = std::clamp(tolerance, 0, 255); }
    int wand_tolerance() const { return selection_tools_.wand_tolerance; }
    void set_wand_contiguous(bool on) { selection_tools_.wand_contiguous = on; }
    bool wand_contiguous() const { return selection_tools_.wand_contiguous; }
    void set_wand_sample_all_layers(bool on) { selection_tools_.wand_sample_all = on; }
    bool wand_sample_all_layers() const { return selection_tools_.wand_sample_all; }
    void set_selection_from_region(QRegion region);
    // Region, rectangle and mask describe one selection and have to be set together; a region left
    // from an older mask would make has_selection and the mask disagree.
    void set_selection_from_mask(QRegion region, QRect rect, QImage mask);
    void select_all();
    void clear_selection();
    void reselect();
    void invert_selection();
    void restore_selection_before_edit();
    QRect marquee_selection_rect(QPoint start, QPoint current) const;
    double marquee_effective_corner_radius(QRect rect) const;
    QRegion marquee_selection_region(QPoint start, QPoint current) const;
    // Hands back two results, the mask and, through rect, where it lies; the image is of no use
    // without the rectangle. The region version before it fits selections with hard edges.
    QImage marquee_selection_mask(QPoint start, QPoint current, QRect& rect) const;
    QImage lasso_selection_mask(QPolygon const& polygon, QRect& rect) const;
    // The float polygon keeps positions between pixels, which an antialiased edge needs; the
    // integer overload has already lost them.
    QImage lasso_selection_mask(QPolygonF const& polygon, QRect& rect) const;
    // Const: the combined region is returned and the selection left alone. The combine functions
    // below return nothing and act on the selection itself.
    QRegion combine_selection(QRegion const& shape) const;
    void combine_selection_from_region(QRegion const& shape);
    void combine_selection_from_mask(QRect rect, QImage mask);
    void combine_selection_from_mask(QRegion shape, QRect rect, QImage mask);
    void update_selection_square_constraint(Qt::KeyboardModifiers modifiers);
    void refresh_active_marquee_selection();
    bool can_move_selection_at(QPoint point, Qt::KeyboardModifiers modifiers) const;
    void apply_selection_move(QPoint delta);
    void nudge_selection(QPoint delta);
    void expand_selection(int pixels);
    void contract_selection(int pixels);
    void border_selection(int pixels);
    void grow_selection();
    void select_similar_to_selection();
    void select_layer_opaque_pixels(std::uint64_t layer_id);
    void select_active_layer_opaque_pixels();
    void select_layer_mask_pixels(std::uint64_t layer_id);
    PixelBuffer selection_as_grayscale() const;
    void apply_grayscale_to_selection(PixelBuffer const& buffer);
    void replace_selection_from_grayscale(PixelBuffer const& buffer, QString const& label);
    void magic_wand_select(QPoint document_point);
    void set_quick_select_size(int size);
    int quick_select_size() const { return selection_tools_.quick_select_size; }
    void set_quick_select_sample_all_layers(bool on) { selection_tools_.quick_select_sample_all = on; }
    bool quick_select_sample_all_layers() const { return selection_tools_.quick_select_sample_all; }
    void set_quick_select_enhance_edge(bool on) { selection_tools_.quick_select_enhance_edge = on; }
    bool quick_select_enhance_edge() const { return selection_tools_.quick_select_enhance_edge; }
    // A stroke opens here, grows through the extend call and ends in either finish or cancel. One
    // left open would still hold its state when the next press comes.
    void begin_quick_select_stroke(QPoint point);
    void extend_quick_select_stroke(QPoint point);
    void finish_quick_select_stroke();
    void cancel_quick_select_stroke();
    void stamp_quick_select_segment(QPoint from, QPoint to);
    QCursor quick_select_cursor(SelectionMode mode) const;
    void set_magnetic_lasso_width(int width);
    int magnetic_lasso_width() const { return magnetic_.width; }
    void set_magnetic_lasso_edge_contrast(int contrast);
    int magnetic_lasso_edge_contrast() const { return magnetic_.edge_contrast; }
    // Clamped to 0 to 100 on the way in, while width and edge contrast go through functions of
    // their own.
    void set_magnetic_lasso_frequency(int frequency) { magnetic_.frequency = std::clamp(frequency, 0, 100); }
    int magnetic_lasso_frequency() const { return magnetic_.frequency; }
    bool magnetic_lasso_active() const { return magnetic_.open; }
    int magnetic_lasso_anchor_count() const { return static_cast<int>(magnetic_.anchors.size()); }
    QPolygon const& magnetic_lasso_fixed_points() const { return magnetic_.fixed_points; }
    QPolygon const& magnetic_lasso_live_path() const { return magnetic_.live_path; }
    void start_magnetic_lasso(QPoint document_point, Qt::KeyboardModifiers modifiers);
    QPoint magnetic_snap(QPoint point) const;
    void extract_magnetic_live_path(QPoint document_point, bool snap);
    int magnetic_anchor_spacing() const;
    void cool_magnetic_live_path();
    void add_magnetic_anchor();
    void pop_magnetic_anchor();
    void cancel_magnetic_lasso();
    void finish_magnetic_lasso(bool close_along_edges);

    // Free transform of one layer's opaque pixels; routines in
    // ui/canvas/transform/.
    bool begin_free_transform();
    // Tells only of an open session. A changed warp that waits for the final commit is a separate
    // state, asked for through warp_pending.
    bool free_transform_active() const { return free_transform_.active; }
    FreeTransformState const& free_transform_state() const { return free_transform_; }
    void finish_free_transform();
    void cancel_free_transform();
    void commit_free_transform();
    bool prepare_free_transform_source();
    void reset_free_transform_session_state();
    std::optional<TransformControlsState> transform_controls_state() const;
    bool set_transform_controls_state(QPointF reference, double scale_x, double scale_y, double angle);
    void set_transform_interpolation(TransformInterpolation interpolation);
    TransformInterpolation transform_interpolation() const { return transform_interpolation_; }
    void set_transform_reference_point(CanvasAnchor anchor);
    CanvasAnchor transform_reference_point() const { return transform_reference_; }
    QPointF transform_reference_position(QRectF box, double angle) const;
    TransformHandle transform_handle_at(QPoint widget) const;
    // Takes the box and angle from the caller, so it can serve frames that aren't an open
    // transform, such as the Move tool's controls. The shorter overload above has no way to name a
    // box.
    TransformHandle transform_handle_at(QPoint widget, QRectF box, double angle) const;
    QPointF transform_handle_position(TransformHandle handle) const;
    QPointF transform_handle_position(TransformHandle handle, QRectF box, double angle) const;
    void set_transform_cursor_for_handle(TransformHandle handle);
    void update_free_transform_preview(QPointF document_point, Qt::KeyboardModifiers modifiers);
    void refresh_transform_composited_preview_cache();
    void refresh_free_transform_preview_caches();
    // The Move tool's transform controls: the box and handles around the
    // layer it took up; grabbing a handle opens a free transform.
    std::optional<QRectF> move_transform_controls_rect() const;
    std::optional<QRectF> transform_controls_rect_for_layer(Layer const& layer) const;
    void set_move_transform_controls_layer(std::optional<std::uint64_t> id);
    // The single panel-selected layer, or the active layer when none is
    // selected; none when several are.
    std::optional<std::uint64_t> move_transform_controls_target() const;
    // Shows the controls around the target at once while the Move tool is
    // chosen with the option on.
    void frame_move_transform_controls_target();
    TransformHandle move_transform_controls_handle_at(QPoint widget) const;

    // Warp of one pixel layer through a 4 x 4 mesh.
    bool begin_warp_transform();
    bool warp_transform_active() const { return warp_.active; }
    WarpState const& warp_state() const { return warp_; }
    void finish_warp_transform();
    void commit_warp_transform();
    void cancel_warp_transform();
    void reset_warp_state();
    void refresh_warp_preview_cache();
    void apply_warp_style_preset(QString const& style, double bend);
    QString warp_style_preset() const { return warp_.style; }
    double warp_style_preset_value() const { return warp_.style_value; }
    // Handles are numbered by index, so the last valid one is this count less 1; an empty mesh
    // gives 0 and then no index is valid.
    int warp_handle_count() const { return static_cast<int>(warp_.mesh.xs.size()); }
    QPointF warp_handle_document_position(int index) const;
    void set_warp_handle_document_position(int index, QPointF document_point);
    int warp_handle_at(QPoint widget) const;
    Quadrilateral warp_document_quad() const;
    void prepare_warp_source();
    // Hands an open warp to free transform; a changed warp stays pending and
    // is baked once at the final commit.
    bool switch_warp_to_free_transform();
    bool resume_pending_warp_session();
    // Needed because an open free transform can carry an unbaked warp: committing the transform by
    // itself would drop the mesh change. Baking both at once also resamples the pixels one time
    // instead of two.
    void commit_free_transform_with_pending_warp();
    void clear_pending_warp();
    bool warp_pending() const { return pending_warp_.present; }
    // Take this before a command changes the selection; the value is what record_selection_history
    // later wants as `before`, and it can't be recovered afterwards.
    SelectionSnapshot capture_selection_snapshot() const;
    // Returned by value, so the caller's snapshot stays as it is when the next edit replaces
    // edit_base.
    SelectionSnapshot selection_snapshot_before_edit() const { return selection_tools_.edit_base; }
    void record_selection_history(QString const& label, SelectionSnapshot const& before, bool coalescable);
    void run_selection_command(QString const& label, std::function<void()> const& command);
    void apply_selection_snapshot(SelectionSnapshot const& snapshot);
    void invalidate_selection_outline();
    void ensure_selection_outline_screen_path() const;
    void set_selection_dash_offset_for_testing(int offset);
    // Off: every frame strokes the ants' paths again (the reference the kept
    // ants image is compared with).
    void set_ants_overlay_enabled_for_testing(bool enabled);
    // Off, the document is painted from its halved levels as they are
    // rather than from their premultiplied copies.
    void set_display_painter_copies_enabled_for_testing(bool enabled) { cache_.set_painter_copies_enabled_for_testing(enabled); }
    // Off, an open free transform scales its background onto every frame
    // rather than drawing the kept copy of it at the present view.
    void set_free_transform_view_cache_enabled_for_testing(bool enabled) { free_transform_.background_view_enabled = enabled; }
    int selection_dash_phase() const { return pointer_.ants_phase; }
    QRect fill_active_layer_mask(QColor color);
    QRect clear_active_layer_mask();
    // Quick mask: the selection edited as grey pixels.
    bool quick_mask_active() const { return quick_mask_.active; }
    void set_quick_mask_active(bool on);
    PixelBuffer const& quick_mask_pixels() const { return quick_mask_.pixels; }
    std::uint64_t quick_mask_revision() const { return quick_mask_.revision; }
    void finish_quick_mask_edit();
    QRect fill_quick_mask(QColor color, QString const& label);
    void invalidate_quick_mask_display();

    // Processing operations and the busy overlay.
    void begin_processing_operation(QString const& label);
    void tick_processing_operation();
    void end_processing_operation();
    void show_processing_overlay(QString const& label);
    void hide_processing_overlay();
    // A depth rather than a flag, so operations can nest: with two open, ending the inner one
    // leaves a depth of 1 and the outer still counts as active. A begin without its end would
    // leave it active for good.
    bool processing_operation_active() const { return processing_.depth > 0; }
    bool processing_overlay_visible() const { return processing_.overlay_on; }
    bool wait_for_processing_operation(std::function<bool()> const& is_ready, bool show_progress);
    QString processing_label() const { return processing_.label; }

    // Change notification and the render cache.
    void document_changed();
    // A known rectangle spares the rest of the image; the call without arguments has no area to go
    // by and stands for the whole document.
    void document_changed(QRect rect);
    // A region keeps distant changes apart: two 10 x 10 squares in opposite corners of a 1000 x
    // 1000 document are 200 pixels here, but 1,000,000 as one bounding rectangle.
    void document_changed(QRegion const& region);
    // The layers changed but not one pixel of the composite (an empty layer
    // was added): the render cache stays and listeners hear of the edit.
    void document_changed_without_composite_change();
    void document_changed_effect_bounds(QRect rect);
    void document_changed_effect_bounds(QRegion const& region);
    // A change to a layer whose pixels change again straight away (the text
    // preview while typing): the patches work out layer-style masks for
    // themselves rather than over whole effect extents kept for reuse.
    // `region` already holds the effects' reach.
    void document_changed_in_passing(QRegion const& region);
    // already_padded says that the region covers the reach of layer effects. Set wrongly to true
    // it leaves old shadow or glow pixels beside the change; set wrongly to false it merely
    // redraws too much.
    void document_changed_impl(QRegion const& region, bool already_padded, DocumentChangeReason reason,
        bool shared_style_masks = true);
    void document_changed_async_preview();
    void notify_document_changed(DocumentChangeReason reason);
    void force_refresh();
    void cancel_async_render_cache_refresh();
    void invalidate_display_mip_cache() { cache_.invalidate_display_mips(); }
    void ensure_render_cache();
    bool should_defer_full_refresh_to_async() const;
    void start_async_render_cache_refresh();
    void refresh_render_cache_region(QRegion const& region, bool shared_style_masks = true);
    // Goes through the region version with its default, so a single rectangle uses the shared
    // style masks.
    void refresh_render_cache_rect(QRect rect) { refresh_render_cache_region(QRegion(rect)); }
    bool patch_render_cache_patches(std::vector<RenderedDocumentPatch> const& patches);
    QImage render_document_image_with_processing();
    // Both conditions are needed. The cache can be stale before a render has started, and a render
    // can still be running with a result to come; code that compares pixels has to wait for both.
    bool render_settled() const { return !cache_.stale() && !async_render_running_; }
    bool async_render_running() const { return async_render_running_; }
    bool render_cache_stale() const { return cache_.stale(); }
    // May show an older state while render_cache_stale is true. Copy the QImage to keep it: copies
    // share their pixels until one is written, whereas the reference follows the cache.
    QImage const& render_cache_image() const { return cache_.image(); }
    RenderCacheDiagnostics render_cache_diagnostics() const { return cache_.diagnostics(); }
    QColor compose_document_pixel(int x, int y) const;
    void refresh_mask_display_image(QRegion region);
    QImage const& mask_display_image() const { return mask_display_.image; }
    // The document without the layers of a running Move drag: what the drag
    // preview's patches are laid over, built once per drag.
    void ensure_move_base_cache();
    // The base belongs to one drag, so it has to go once the drag ends; a leftover would put old
    // pixels under the layers of the next one.
    void clear_move_base_cache();
    // The images painted at the current zoom: the source, or its halved copy.
    QImage const& move_base_display_image_for_zoom();
    QImage const& curves_clipping_display_image_for_zoom();

    // Pointer, keys and pen.
    CanvasTool effective_tool_for_input() const;
    bool handle_opacity_digit_key(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat);
    bool stroke_in_progress() const { return pointer_.stroke_in_progress; }
    void pick_color(QPoint document_point);
    void set_pen_input_settings(PenInputSettings settings);
    PenInputSettings const& pen_input_settings() const { return pen_.settings; }
    std::optional<PenInputSample> last_pen_input_sample() const { return pen_.last; }
    std::optional<PenInputSample> current_pen_input_sample() const { return pen_.current; }
    PenButtonAction pen_action_for_button(Qt::MouseButton button) const;
    bool pen_recently_in_proximity() const;
    bool tablet_event_should_pan(PenInputSample const& sample, QEvent::Type type) const;
    bool tablet_event_should_zoom(PenInputSample const& sample, QEvent::Type type) const;
    bool perform_pen_button_action(PenButtonAction action, PenInputSample const& sample);

    // Rulers, grid, guides and snapping.
    ViewAidSettings const& view_aids() const { return aids_; }
    void set_selection_edges_visible(bool visible);
    void toggle_selection_edges_visible();
    void set_rulers_visible(bool visible);
    void set_grid_visible(bool visible);
    void set_guides_visible(bool visible);
    void set_ruler_unit(MeasurementUnit unit);
    double ruler_pixels_per_unit(bool horizontal) const;
    void show_ruler_unit_menu(QPoint global_position);
    void set_guides_locked(bool locked);
    // The master switch and the five targets below it are stored separately, so turning snapping
    // off and on again brings back the same targets.
    void set_snap_enabled(bool on) { aids_.snap_enabled = on; }
    void set_snap_to_guides(bool on) { aids_.snap_to_guides = on; }
    void set_snap_to_grid(bool on) { aids_.snap_to_grid = on; }
    void set_snap_to_document(bool on) { aids_.snap_to_document = on; }
    void set_snap_to_layers(bool on) { aids_.snap_to_layers = on; }
    void set_snap_to_selection(bool on) { aids_.snap_to_selection = on; }
    void set_grid_subdivisions(int subdivisions);
    void set_grid_style(int style);
    void set_grid_color(QColor color);
    void set_guide_color(QColor color);
    void add_guide(GuideOrientation orientation, int position);
    void clear_guides();
    void clear_selected_guides();
    bool has_selected_guides() const;
    void clear_guide_selection();
    // Starts at -1, which is no valid index, so test before using it. Removing a guide shifts the
    // ones after it in a list, and an old index would then name another guide.
    int selected_guide_index() const { return selected_guide_; }
    GuideDragState const& guide_drag() const { return guide_drag_; }
    int guide_at_widget_position(QPoint widget) const;
    bool widget_position_in_ruler(QPoint widget) const;
    GuideOrientation guide_orientation_from_ruler(QPoint widget) const;
    // A drag starts from an existing guide here or as a new one in begin_new_guide_drag, and from
    // then on both go through the same update and finish or cancel.
    void begin_guide_drag(int index, QPoint widget);
    void begin_new_guide_drag(QPoint widget);
    void update_guide_drag(QPoint widget, Qt::KeyboardModifiers modifiers);
    void finish_guide_drag(QPoint widget, Qt::KeyboardModifiers modifiers);
    void cancel_guide_drag();
    SnapContext snap_context() const;
    QPoint snapped_document_point(QPoint point) const;
    QPointF snapped_document_point_f(QPointF point) const;
    // Snaps the marquee's moving edge rather than the pointer itself.
    QPoint snapped_marquee_current_point(QPoint anchor, QPoint current) const;
    QPoint snapped_rect_delta(QRect rect, QPoint delta) const;
    QPoint snapped_move_delta(QPoint delta) const;

    // Move tool.
    std::vector<std::uint64_t> movable_layer_ids() const;
    std::optional<QRect> move_hover_outline_rect_at(QPoint widget, Qt::KeyboardModifiers modifiers) const;
    void update_move_hover_outline(QPoint widget, Qt::KeyboardModifiers modifiers);
    void clear_move_hover_outline();
    std::optional<QRect> move_hover_outline() const { return move_.hover_outline; }
    MoveState const& move_state() const { return move_; }
    QRect moving_layer_outline_rect(MovingLayer const& layer, QPoint delta) const;
    std::vector<std::pair<unsigned long long, Rect>> moving_layer_bounds(QPoint delta) const;
    // Takes two offsets, since the layers have to be erased where they were and drawn where they
    // are. As a region the two places stay apart after a long jump; the rectangle version below
    // covers the gap as well.
    QRegion moving_layers_dirty_region(QPoint from, QPoint to) const;
    QRect moving_layers_dirty_rect(QPoint from, QPoint to) const;
    QRect moving_layers_outline_dirty_rect(QPoint from, QPoint to) const;
    bool moving_layers_should_use_outline_preview(QPoint from, QPoint to) const;
    QRegion move_active_layer_by(QPoint delta);

protected:
    // Qt brings the widget's events here first and passes them on to the handlers below through
    // QWidget::event; returning true without calling the base keeps those handlers from running.
    bool event(QEvent* event) override;
    // Returning true stops an event before the watched object sees it, so anything not handled has
    // to be answered false or passed to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // ants_timer_ needs this handler. The event carries a timer id, which has to be compared
    // before the ants are moved on, since other timers of the object arrive at the same place.
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Losing focus can swallow the release of a held key: a spacebar let go in another window
    // sends no keyReleaseEvent here, and spacebar_held_ would stay set if nothing cleared it.
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A QPainter on the widget is good only while this runs, so the draw functions take the
    // painter by reference and must not store it.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt follows a tablet event left unaccepted with a mouse event of its own. Where the canvas
    // synthesises the mouse event itself, the tablet event has to be accepted, or a press would
    // arrive twice.
    void tabletEvent(QTabletEvent* event) override;

private:
    void set_document_internal(Document* document, bool history_restore, bool keep_display_cache);
    void after_zoom_step();
    void accept_background_render(BackgroundRenderResult result);
    // A new composite for the whole cache, and the views read from it.
    void take_full_render(QImage image);
    // The region is in document pixels; QWidget::update wants widget coordinates, so it has to be
    // mapped through the view first.
    void repaint_region(QRegion const& document_region);
    void draw_document_image(QPainter& painter, QRectF const& target, QRect aligned, QRect exposed);
    void draw_document_sized_image(QPainter& painter, QImage const& image, QRectF const& target, QRect aligned, QRect exposed);
    void draw_mask_display_overlay(QPainter& painter, QRectF const& target, bool pixel_aligned, QRect aligned);
    void draw_spot_channel_inks(QPainter& painter, QRectF const& target, bool pixel_aligned, QRect aligned);
    void draw_move_preview(QPainter& painter, QRectF const& target, QRect aligned, QRect exposed);
    void draw_move_preview_patch(QPainter& painter, RenderedDocumentPatch const& patch, QRectF const& target, QRect exposed) const;
    void draw_move_overlays(QPainter& painter) const;
    // The document's one-pixel frame line round `target`.
    void draw_document_frame(QPainter& painter, QRectF const& target) const;
    void draw_clone_source_marker(QPainter& painter) const;
    void draw_processing_overlay(QPainter& painter) const;
    void schedule_waited_render();
    bool document_pixels_render_on_worker() const;
    // Whether re-rendering these changed pixels is large enough to go to a
    // worker behind the processing overlay.
    bool dirty_region_should_use_processing_wait(QRegion const& region) const;
    void draw_zoom_preview(QPainter& painter) const;
    QSize document_size() const;
    void update_tool_cursor();
    void set_painted_brush_cursor();
    void draw_brush_hover_outline(QPainter& painter);
    void draw_brush_adjust_overlay(QPainter& painter) const;
    void draw_brush_adjust_readout(QPainter& painter, QPointF centre, double radius) const;
    void draw_shape_preview(QPainter& painter, QRect exposed) const;
    bool shape_preview_is_one_channel() const;
    void paint_shape_preview_shapes(QPainter& painter, QPointF a, QPointF b, bool grey, QRectF document_area) const;
    void draw_one_channel_shape_preview(QPainter& painter, QPointF a, QPointF b, QRect exposed) const;
    void draw_drag_size_readout(QPainter& painter) const;
    void draw_text_rect_preview(QPainter& painter) const;
    void finish_shape_drag(QPoint document_point, Qt::KeyboardModifiers modifiers);
    void continue_stroke(QPoint document_point, QPointF document_point_f, Qt::KeyboardModifiers modifiers);
    void finish_stroke(QPoint document_point, QPointF document_point_f, Qt::KeyboardModifiers modifiers);
    // The rectangle can be empty, as when a dab finds its pixels already at the cap; such a change
    // has nothing to redraw.
    void report_stroke_change(QRect rect, DocumentChangeReason reason);
    // Needs the options twice. The row painter accepts the plain block, since
    // compositor_round_dab_applies refuses one with a filter or writer; the hooked block is for
    // the ordinary per-pixel path, where the filter and writer do the compositor's work.
    // Exchanging them would lay paint without the stroke's cap.
    QRect compositor_dab_or_plain(QPointF centre, bool erase, EditOptions const& plain, EditOptions const& hooked);
    void show_status(QString const& text) const;
    // Null has to be expected. Overload resolution picks this version in non-const functions, even
    // ones that merely read, so such code gets a writable layer.
    Layer* active_layer();
    void leave_to_layer_pixels();
    Layer const* active_layer() const;
    // `phase` uses the numbers of CanvasReadGesture: a press is 0 and a cancelled gesture 3.
    void send_read_gesture(QPoint widget, QPoint global, Qt::KeyboardModifiers modifiers, int phase);
    void end_stroke_without_region();
    // Gets the point twice, whole and fractional: a 1-pixel brush walks whole pixels, while a
    // larger one needs the fraction for evenly placed dabs.
    void start_stroke(CanvasTool tool, QPoint point, QPointF point_f, bool shift_line);
    void end_running_drags();
    bool dispatch_tablet_as_mouse(QTabletEvent* event, PenInputSample const& sample);
    // `button` is the one that changed and `buttons` those still held. In a release Qt leaves the
    // released button out of the second, and in a move the first is NoButton; handlers that test
    // buttons rely on it.
    void deliver_synthesized_mouse(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers);
    void move_press(QPoint widget, QPoint document_point);
    void move_drag(QPoint widget, Qt::KeyboardModifiers modifiers);
    void move_release(QPoint widget, Qt::KeyboardModifiers modifiers);
    // One place for the offset of a drag, fed by the same arguments that move_drag and
    // move_release get, so the layers can land where the preview showed them.
    QPoint move_delta_for(QPoint widget, Qt::KeyboardModifiers modifiers) const;
    void clear_move_state();
    void notify_transform_controls_changed();
    void notify_brush_settings_changed();
    // The selection tools' share of the pointer and key handlers: each
    // returns true when it took the event.
    bool selection_tool_press(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers);
    bool selection_tool_move(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers);
    bool selection_tool_release(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers);
    bool magnetic_lasso_key(QKeyEvent const& event);
    // A press-to-release drag of any tool is running: its release decides
    // what it leaves in the document.
    bool pointer_drag_running() const;
    // Backspace or Delete, whatever the modifiers, while a transform session
    // or a drag is open: the canvas keeps the key so that no Clear or Fill
    // runs under the open gesture.
    bool keeps_removal_key(QKeyEvent const& event) const;
    bool selection_tool_key(QKeyEvent* event, bool press);
    void end_selection_drags();
    void draw_selection_overlay(QPainter& painter) const;
    void set_selection_state(SelectionSnapshot const& state);
    bool selection_click(QPoint widget) const;
    // Quick-mask hooks of the edit gate and change notification: each
    // returns true when the quick mask took the call.
    bool quick_mask_begin_edit(QString const& label);
    bool quick_mask_target_changed(QRegion const& region, DocumentChangeReason reason);
    void quick_mask_changed();
    void draw_quick_mask_overlay(QPainter& painter, QRectF const& target) const;
    std::optional<QImage> selection_source_image(bool sample_all, QString const& refusal);
    void combine_found_region(QRegion const& shape);
    void draw_quick_select_stroke_overlay(QPainter& painter) const;
    void draw_magnetic_lasso_overlay(QPainter& painter) const;
    bool magnetic_lasso_press(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers);
    // A true result means the session took the event, and then the handlers of the chosen tool
    // have to be left out. Without that a drag on a handle would also paint or move.
    bool free_transform_press(QPoint widget, QPointF document_point);
    bool free_transform_move(QPoint widget, QPointF document_point, Qt::KeyboardModifiers modifiers);
    bool free_transform_release(QPoint widget, QPointF document_point, Qt::KeyboardModifiers modifiers);
    bool free_transform_key(QKeyEvent* event);
    // The transformed document, drawn where the document image goes, and
    // the box with its handles, drawn over the canvas's overlays.
    void draw_free_transform_image(QPainter& painter) const;
    void draw_free_transform(QPainter& painter) const;
    void draw_transform_controls(QPainter& painter, QRectF box, double angle) const;
    QTransform free_transform_image_transform() const;
    QTransform free_transform_document_transform() const;
    // Ends an edit that took a whole-document backup instead of an undo step:
    // a failure restores the backup, a success records the step under label.
    bool bake_warp_into_layer(Layer& layer, WarpMeshGrid const& mesh, Homography const& placement, double source_width,
        double source_height, ResampledImage const& warped, bool is_smart_object, Rect& bounds);
    // `carried_mask`, when there is one, becomes the layer's mask with the
    // warped pixels, in the same undo step.
    bool commit_baked_warp(Layer& layer, WarpMeshGrid const& mesh, Homography const& placement, double source_width,
        double source_height, ResampledImage const& warped, bool is_smart_object, Rect& bounds,
        std::optional<LayerMask> carried_mask);
    bool free_transform_needs_composited_preview(Layer const& layer) const;
    // The cursor, repaint, callback and hint that follow opening a session.
    void show_free_transform_opened();
    // `previous` is the frame drawn before the change. Both it and the new one have to be
    // repainted, or the old handles stay on the screen.
    void update_move_transform_controls_dirty(std::optional<QRectF> previous);
    void draw_move_transform_controls(QPainter& painter) const;
    bool grab_move_transform_controls_handle(QPoint widget, QPointF document_point);
    void start_free_transform_handle_drag(TransformHandle handle, QPointF document_point);
    void show_warp_opened();
    // The backup is optional and taken by value, so a whole document can be moved in. With
    // `failed` set and no backup there is nothing to go back to.
    void finish_guarded_layer_edit(std::optional<Document> backup, bool failed, QString const& label);
    bool warp_press(QPoint widget, QPointF document_point);
    bool warp_move(QPoint widget, QPointF document_point);
    bool warp_release(QPointF document_point);
    bool warp_key(QKeyEvent* event);
    void draw_warp_image(QPainter& painter) const;
    void draw_warp_transform(QPainter& painter) const;

    // Null while nothing is bound, so functions that can run before that, paintEvent among them,
    // have to test it.
    Document* document_ = nullptr;

    ViewTransform view_;
    // The zoom and pan of the last fit, and the document size the view was
    // last placed for: a view still as fitted is fitted again when the canvas
    // or the document changes size, any other keeps its centre.
    double fitted_zoom_ = 0.0;
    QPointF fitted_pan_;
    // Default-constructed as the invalid size -1 x -1, so the first document doesn't look already
    // placed.
    QSize placed_document_size_;
    bool wheel_zooms_ = true;
    bool panning_ = false;
    QPoint last_pan_point_;
    bool spacebar_held_ = false;
    bool zoom_drag_active_ = false;
    QPointF zoom_drag_anchor_;
    QPointF zoom_drag_last_point_;
    bool zoom_box_active_ = false;
    QPoint zoom_box_start_;
    QPoint zoom_box_end_;

    RenderCache cache_;
    BackgroundRenderer background_;
    // render_settled reads this flag, so it has to fall on every way a render can end, cancelling
    // included; left set, whoever waits for a settled image would wait for good.
    bool async_render_running_ = false;
    bool async_render_rerun_ = false;
    std::uint64_t async_render_generation_ = 0;
    ProcessingState processing_;
    // Input that reached the canvas while it waited for a render; posted
    // again once the wait ends, so no handler runs inside the wait.
    std::vector<std::unique_ptr<QEvent>> deferred_input_;
    bool waited_render_scheduled_ = false;

    CanvasTool tool_ = CanvasTool::Brush;
    bool edit_locked_ = false;
    std::vector<std::uint64_t> selected_layer_ids_;
    std::function<void(CanvasReadGesture)> read_interaction_;
    QCursor read_interaction_cursor_{Qt::CrossCursor};
    std::optional<CurvesClippingMode> curves_mode_;
    std::optional<CurvesChannel> curves_channel_;
    QImage curves_image_;
    KeyedDisplayMips curves_clipping_mips_;

    LayerEditTarget edit_target_ = LayerEditTarget::LayerPixels;
    std::uint64_t edit_channel_id_ = 0;
    MaskDisplayMode mask_display_mode_ = MaskDisplayMode::Off;
    MaskDisplayState mask_display_;
    // The printed ink of every spot channel, in document order.
    std::vector<MaskDisplayState> spot_inks_;
    SmartFilterMaskTarget smart_filter_mask_;

    QColor primary_color_{0, 0, 0};
    QColor requested_primary_color_{0, 0, 0};
    QColor secondary_color_{255, 255, 255};
    BrushState brush_;
    // Has to be cleared between strokes. A cell left in compositor_pixels at its cap would make
    // the next stroke skip that pixel, and a remembered `original` would bring back what the last
    // stroke covered.
    StrokeTracking stroke_;
    // stroke_.compositor holds a bare pointer to a snap context, so a context lent from here has
    // to stay in place while the stroke still lays dabs.
    PaletteSnapCache palette_;
    ShapeOptions shapes_;
    CloneSmudgeState clone_;
    BrushOutlineState outline_;
    BrushCursorCache brush_cursor_;
    int gradient_opacity_ = 100;
    GradientMethod gradient_method_ = GradientMethod::linear;
    bool gradient_reverse_ = false;
    std::optional<std::vector<GradientStop>> gradient_stops_;
    bool clone_aligned_ = true;
    // False makes the next clone stroke measure its offset. With the source at x = 100 and the
    // first dab at x = 160 the two lie 60 apart; while this stays true, later strokes read at that
    // same distance.
    bool clone_offset_valid_ = false;
    bool show_transform_controls_ = true;
    bool auto_select_layer_ = true;
    QRegion selection_region_;
    // Filled on demand by the const selection_lookup, hence mutable. Whatever assigns
    // selection_region_ has to drop it, or point tests would answer for the old selection.
    mutable std::shared_ptr<RegionLookup const> selection_lookup_;
    // Mutable for the ants' outline cache, which the paint event fills.
    mutable SelectionToolState selection_tools_;
    bool ants_overlay_enabled_ = true;
    mutable QuickMaskState quick_mask_;
    MagneticLassoState magnetic_;
    FreeTransformState free_transform_;
    WarpState warp_;
    PendingWarp pending_warp_;
    // The opaque rectangle the Move tool's controls frame, per layer state.
    struct MoveControlsCache {
        // Id, revision and bounds have to match together before `opaque` is reused. A moved layer
        // can keep its pixel revision while its bounds change, and the revision alone would return
        // the rectangle at the old place.
        std::uint64_t layer_id = 0;
        std::uint64_t pixel_revision = 0;
        Rect bounds{};
        std::optional<QRect> opaque;
    };
    mutable MoveControlsCache move_controls_cache_;
    TransformInterpolation transform_interpolation_ = TransformInterpolation::Bicubic;
    CanvasAnchor transform_reference_ = CanvasAnchor::center;
    std::optional<QPoint> clone_source_;

    PointerState pointer_;
    PenState pen_;
    ViewAidSettings aids_;
    int selected_guide_ = -1;
    GuideDragState guide_drag_;
    MoveState move_;
    QImage move_base_cache_;
    // Made from move_base_cache_, so the two have to be cleared together; halved copies of an
    // earlier base would show when zoomed out.
    KeyedDisplayMips move_base_mips_;
    // A QBasicTimer stops when it is destroyed, so the destructor needs no step for it.
    QBasicTimer ants_timer_;

    // The callback slots from here on are empty until the host fills them. Calling an empty
    // std::function throws std::bad_function_call, so a use has to test its slot first, as
    // document_folder does.
    std::function<void(QString)> before_edit_callback_;
    std::function<void(QString)> status_callback_;
    std::function<void(CanvasInfoState)> info_callback_;
    std::function<void(DocumentChangeReason)> document_changed_reason_callback_;
    std::function<void()> document_changed_plain_callback_;
    std::function<void()> view_changed_callback_;
    std::function<void()> quick_mask_changed_callback_;
    std::function<bool(std::uint64_t, QString, PixelBuffer, QRegion)> smart_filter_mask_committed_callback_;
    std::function<void(SelectionMode)> selection_mode_changed_callback_;
    std::function<void(QColor)> color_picked_callback_;
    std::function<void()> brush_settings_changed_callback_;
    std::function<void(PenButtonAction)> pen_button_action_callback_;
    std::function<void(QPoint, QRect)> text_requested_callback_;
    std::function<void(std::uint64_t)> active_layer_changed_callback_;
    std::function<void()> transform_controls_changed_callback_;
    std::function<bool(std::uint64_t)> text_layer_transform_render_callback_;
    std::function<bool(std::uint64_t)> smart_object_transform_render_callback_;
    std::function<std::optional<SmartFilterMaskPreviewSources>(std::uint64_t)> smart_filter_mask_preview_callback_;
    std::function<QString()> document_folder_callback_;
    std::function<void(MeasurementUnit)> ruler_unit_change_requested_callback_;
    std::function<void(QString, SelectionSnapshot, bool)> selection_history_callback_;
};

// The edit option block of every painting primitive, built from the canvas's
// colours and selection: opacity 0 still paints with alpha 1.
EditOptions edit_options(QColor primary, QColor secondary, int size, int opacity, int softness, bool fill,
    bool preserve_transparency, CanvasWidget const& canvas, int roundness, double angle);

} // namespace velmor::ui
