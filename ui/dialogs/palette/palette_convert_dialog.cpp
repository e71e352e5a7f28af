/*
 * Asks how to turn an image into indexed colour and shows the result in a preview that pans and
 * zooms. A changed control starts a short timer; when it fires, refresh picks the palette, fills
 * the shared state and hands the preview a converted copy of its reduced source. At higher zoom
 * the preview calls the same converter on full-resolution regions while it paints, so the state
 * has to be filled before set_converted is called. On OK the palette is worked out again from the
 * controls and returned with the dither and alpha settings; a cancelled dialog or an empty palette
 * returns nothing.
 */
#include "ui/dialogs/palette/palette_convert_dialog.h"

#include "core/palette/palette_lut.h"
#include "core/palette/palette_quantize.h"
#include "core/pixels/pixel_buffer.h"
#include "core/presets/builtin_palette_presets.h"
#include "ui/canvas/render/canvas_painting.h"
#include "ui/dialogs/palette/palette_convert_view.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/dialogs/reason_sentence.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct PaletteConvertText {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::PaletteConvertDialog)
};

// These are positions in the source combo, so its items have to be added in this order. The
// built-in presets start at 3 and the file entry follows the last of them: 5 presets would take 3
// to 7 and leave 8 for the file.
enum SourceIndex : int { optimized_source = 0, exact_source = 1, current_source = 2, first_preset_source = 3 };

// Straight alpha stays with the picture, so the preview shows where the
// conversion leaves the image transparent.
QImage qimage_of_buffer(PixelBuffer const& buffer)
{
    // Three bytes are read for each pixel, so the buffer needs at least three 8-bit channels. The
    // image format chosen from the count later tells pixels_of_image whether there is alpha to
    // keep.
    int const channels = buffer.format().channels;
    QImage image(buffer.width(), buffer.height(), channels >= 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t const* from = buffer.row(y).data();
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < buffer.width(); ++x, from += channels) {
            to[x] = qRgba(from[0], from[1], from[2], channels >= 4 ? from[3] : 255);
        }
    }
    return image;
}

// RGBA8 when the image has alpha, for the mapping's alpha threshold; else RGB8.
PixelBuffer pixels_of_image(QImage const& image)
{
    bool const alpha = image.hasAlphaChannel();
    // A 32-bit format lets the scan lines be read as QRgb whatever format the image came in.
    // ARGB32 is not premultiplied, so the colour bytes can be copied as they are.
    QImage const argb = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    int const channels = alpha ? 4 : 3;
    PixelBuffer buffer(argb.width(), argb.height(), alpha ? PixelFormat::rgba8() : PixelFormat::rgb8());
    for (int y = 0; y < argb.height(); ++y) {
        auto const* from = reinterpret_cast<QRgb const*>(argb.constScanLine(y));
        std::uint8_t* to = buffer.row(y).data();
        for (int x = 0; x < argb.width(); ++x, to += channels) {
            to[0] = static_cast<std::uint8_t>(qRed(from[x]));
            to[1] = static_cast<std::uint8_t>(qGreen(from[x]));
            to[2] = static_cast<std::uint8_t>(qBlue(from[x]));
            if (alpha) {
                to[3] = static_cast<std::uint8_t>(qAlpha(from[x]));
            }
        }
    }
    return buffer;
}

// The settings the preview's converter uses, shared by the dialog's routines.
struct ConvertPreviewState {
    // The table, dither and threshold are written together in refresh, not as soon as a control
    // changes. A repaint before the timer fires therefore converts its detail with the settings of
    // the picture already shown.
    PaletteLut lut;
    // False while there is no palette to convert with; the converter then returns a null image and
    // does not read the table.
    bool ready = false;
    PaletteDither dither = PaletteDither::none;
    unsigned char alpha_threshold = 128;
    // Set by a successful load and cleared by a failed one. Cancelling the file dialog leaves the
    // earlier palette in place.
    std::optional<std::vector<RgbColor>> file_palette;
    QString file_name;
};

// Holds the full image, a source of preview size and the converted copy of that source. The view
// is a centre in full-image pixels plus a scale, so a new conversion does not move what is in
// view. The scale follows the widget's size while fit_ is set and is zoom_ otherwise.
class ConvertPreviewWidget : public QWidget {
public:
    ConvertPreviewWidget(QImage full, std::function<QImage(QImage const&)> converter, QWidget* parent)
        : QWidget(parent)
        , full_(std::move(full))
        , converter_(std::move(converter))
    {
        QSize const source_size = convert_preview_source_size(full_.size());
        source_ = source_size == full_.size()
                      ? full_
                      : full_.scaled(source_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        center_x_ = full_.width() / 2.0;
        center_y_ = full_.height() / 2.0;
    }

    void set_zoom_changed_callback(std::function<void()> callback) { zoom_changed_ = std::move(callback); }
    QImage const& preview_source() const { return source_; }

    // A new conversion of the preview source; the detail cache is dropped.
    void set_converted(QImage converted)
    {
        converted_ = std::move(converted);
        // The detail was made with the old settings; if it were kept, a zoomed view would go on
        // showing the old colours.
        detail_ = QImage();
        detail_rect_ = QRect();
        publish();
        update();
    }

    double fit_scale() const { return convert_preview_fit_scale(full_.size(), size()); }
    double scale() const { return fit_ ? fit_scale() : zoom_; }

    void set_fit()
    {
        fit_ = true;
        center_x_ = full_.width() / 2.0;
        center_y_ = full_.height() / 2.0;
        publish();
        update();
    }

    // Changes the scale while holding the image point under the anchor still; without an anchor
    // the centre stays. With the anchor 100 pixels right of the middle, going from scale 1 to 2
    // moves the centre by 100 - 50 = 50. The point is then 50 image pixels from the centre, which
    // is 100 on the screen again. Near an edge the clamp may still shift it.
    void set_zoom(std::optional<QPointF> anchor, double factor)
    {
        factor = clamp_convert_preview_zoom(factor, fit_scale());
        // The old scale has to be read before fit_ and zoom_ are changed, because scale() depends
        // on both.
        double const s = scale();
        if (anchor && s > 0) {
            QPointF const d = *anchor - QPointF(width() / 2.0, height() / 2.0);
            center_x_ += d.x() / s - d.x() / factor;
            center_y_ += d.y() / s - d.y() / factor;
        }
        fit_ = false;
        zoom_ = factor;
        clamp_center();
        publish();
        update();
    }

    void step_zoom(int direction, std::optional<QPointF> anchor)
    {
        set_zoom(anchor, convert_preview_zoom_step(scale(), direction, fit_scale()));
    }

    void publish()
    {
        // The properties are set before the callback runs, since the dialog's callback builds the
        // zoom label from them.
        setProperty("previewZoomPercent", static_cast<int>(std::lround(scale() * 100.0)));
        setProperty("previewFitMode", fit_);
        if (zoom_changed_) {
            zoom_changed_();
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        dragging_ = true;
        press_ = event->position();
        press_center_x_ = center_x_;
        press_center_y_ = center_y_;
        setCursor(Qt::ClosedHandCursor);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && dragging_) {
            dragging_ = false;
            setCursor(Qt::OpenHandCursor);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        // Switches between fit and 100% around the pointer. Qt sends this event in place of the
        // second press, so no drag starts here.
        if (fit_) {
            set_zoom(event->position(), 1.0);
        } else {
            set_fit();
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || !dragging_) {
            return;
        }
        double const s = scale();
        if (s <= 0) {
            return;
        }
        // Each move is measured from the press, not from the move before, so after dragging beyond
        // the clamped edge the view returns as the pointer does. At scale 2, moving 30 pixels
        // right shifts the centre 15 image pixels left.
        QPointF const moved = event->position() - press_;
        center_x_ = press_center_x_ - moved.x() / s;
        center_y_ = press_center_y_ - moved.y() / s;
        clamp_center();
        update();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        int const delta = event->angleDelta().y();
        // A purely horizontal wheel movement has no vertical delta and is left to the parent.
        // Otherwise the sign alone counts, so deltas of 120 and 15 both make one step.
        if (delta == 0) {
            event->ignore();
            return;
        }
        step_zoom(delta > 0 ? 1 : -1, event->position());
        event->accept();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x22, 0x24, 0x28));
        double const s = scale();
        if (full_.isNull() || converted_.isNull() || s <= 0) {
            return;
        }
        // Widget position of the image's top left corner: with a widget 400 wide, a centre at 500
        // and a scale of 0.4 it is 200 - 200 = 0.
        QPointF const origin(width() / 2.0 - center_x_ * s, height() / 2.0 - center_y_ * s);
        QRectF const target(origin, QSizeF(full_.width() * s, full_.height() * s));
        // Source pixels per image pixel: a source 1000 wide for an image 4000 wide gives 0.25.
        // Above that scale the source would be enlarged, so full-resolution detail is tried first.
        // The small margin below keeps a rounding difference from triggering that work when the
        // two are equal.
        double const source_ratio = static_cast<double>(source_.width()) / full_.width();
        bool drawn = false;
        draw_checkerboard(painter, target, rect());
        if (converter_ && s > source_ratio * 1.0001) {
            drawn = paint_detail(painter, origin, s);
        }
        if (!drawn) {
            // Also the fallback when no detail was drawn. Hard pixel edges are kept when the
            // source is the full image and is not being reduced; in other cases scaling is
            // smoothed.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, !(source_ratio >= 1 && s >= 1));
            painter.drawImage(target, converted_);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(0x14, 0x16, 0x1a));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target.adjusted(-1, -1, 0, 0));
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // A larger widget spans more of the image, so a centre that was in range may no longer be.
        // In fit mode the scale changes too, which is why the zoom is published again.
        clamp_center();
        publish();
    }

private:
    // Keeps the view inside the image, each axis on its own. When the widget spans 400 pixels of
    // an image 1000 wide, the centre stays between 200 and 800; when it spans 1000 or more, the
    // image is centred.
    void clamp_center()
    {
        double const s = scale();
        if (s <= 0) {
            return;
        }
        auto clamp_axis = [](double center, double span, double size) {
            if (span >= size) {
                return size / 2.0;
            }
            // The span is smaller than the size here, so the lower bound stays below the upper
            // one, as std::clamp requires.
            return std::clamp(center, span / 2.0, size - span / 2.0);
        };
        center_x_ = clamp_axis(center_x_, width() / s, full_.width());
        center_y_ = clamp_axis(center_y_, height() / s, full_.height());
    }

    // Draws converted full-resolution pixels where the screen shows more
    // detail than the preview source holds; false when it drew nothing.
    bool paint_detail(QPainter& painter, QPointF origin, double s)
    {
        QRect const image_rect(QPoint(0, 0), full_.size());
        // Floor and ceil take in pixels that are partly visible. With an origin of -50, scale 2
        // and a widget 400 wide, left is 25 and right is 225. QRect includes both corner points,
        // hence the - 1, which gives columns 25 to 224.
        int const left = static_cast<int>(std::floor((0 - origin.x()) / s));
        int const top = static_cast<int>(std::floor((0 - origin.y()) / s));
        int const right = static_cast<int>(std::ceil((width() - origin.x()) / s));
        int const bottom = static_cast<int>(std::ceil((height() - origin.y()) / s));
        QRect const visible = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(image_rect);
        if (visible.isEmpty()) {
            return false;
        }
        // The cached region serves as long as it covers everything visible, so a short pan needs
        // no new conversion.
        if (detail_.isNull() || !detail_rect_.contains(visible)) {
            QRect region = image_rect;
            // An image of up to this many pixels is converted whole and then serves every pan
            // until the settings change; 1600 x 1200 is 1,920,000 and fits. Larger images are
            // converted one region at a time.
            constexpr qint64 detail_limit = 2'000'000;
            if (static_cast<qint64>(full_.width()) * full_.height() > detail_limit) {
                // The margin leaves room to pan before the next conversion. Left and top are then
                // lowered to a multiple of 8, so that a region starts on a whole tile of the 4x4
                // and 8x8 ordered patterns. A visible left of 300 becomes 172 and then 168.
                QRect grown = visible.adjusted(-128, -128, 128, 128);
                grown.setLeft(std::max(0, grown.left() / 8 * 8));
                grown.setTop(std::max(0, grown.top() / 8 * 8));
                grown = grown.intersected(image_rect);
                if (static_cast<qint64>(grown.width()) * grown.height() > detail_limit) {
                    // Too many pixels are in view to convert during a paint, so paintEvent draws
                    // the enlarged preview conversion instead.
                    return false;
                }
                region = grown;
            }
            QImage converted = converter_(full_.copy(region));
            if (converted.isNull()) {
                return false;
            }
            detail_ = std::move(converted);
            detail_rect_ = region;
        }
        QRectF const at(origin.x() + detail_rect_.x() * s, origin.y() + detail_rect_.y() * s, detail_rect_.width() * s,
            detail_rect_.height() * s);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, s < 1);
        painter.drawImage(at, detail_);
        return true;
    }

    // The centre, detail_rect_ and the scale all refer to this image's pixels; converted_ is
    // stretched over its area when painted.
    QImage full_;
    QImage source_;
    QImage converted_;
    QImage detail_;
    QRect detail_rect_;
    std::function<QImage(QImage const&)> converter_;
    std::function<void()> zoom_changed_;
    double center_x_ = 0;
    double center_y_ = 0;
    QPointF press_;
    double press_center_x_ = 0;
    double press_center_y_ = 0;
    double zoom_ = 1.0;
    bool fit_ = true;
    bool dragging_ = false;
};

QToolButton* new_zoom_button(QWidget* parent, QString const& text, char const* object_name, QString const& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(object_name));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // Clicking a zoom button leaves the keyboard focus in the control being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Only covered pixels count as image colours (threshold 1 on RGBA input).
constexpr unsigned char counted_alpha = 1;

// Gives the colours for a combo index, or an empty list when there are none to use, such as for an
// empty image, too many exact colours or a file entry with nothing loaded. Both refresh and the
// final result come through here and treat empty as having no palette. The caller passes the full
// image, not the preview source, so colours that vanish in the reduced copy still count.
std::vector<RgbColor> palette_for_convert_settings(PixelBuffer const& image, int source, int colors,
    std::optional<Palette> const& current, ConvertPreviewState const& state)
{
    auto const presets = builtin_palette_presets();
    // Has to equal the index of the combo's last item, which the dialog takes from the item count.
    int const file_index = first_preset_source + static_cast<int>(presets.size());
    if (source == optimized_source) {
        bool const any = image.width() > 0 && image.height() > 0;
        if (!any) {
            return {};
        }
        std::vector<RgbColor> palette = quantize_to_palette(image, static_cast<unsigned long>(colors), counted_alpha);
        return palette;
    }
    if (source == exact_source) {
        return exact_palette_from_pixels(image, 256, counted_alpha).value_or(std::vector<RgbColor>{});
    }
    if (source == current_source) {
        return current ? current->colors : std::vector<RgbColor>{};
    }
    if (source >= first_preset_source && source < file_index) {
        auto const span = presets[static_cast<std::size_t>(source - first_preset_source)].color_span();
        return std::vector<RgbColor>(span.begin(), span.end());
    }
    if (source == file_index && state.file_palette) {
        return *state.file_palette;
    }
    return {};
}

} // namespace

std::optional<PaletteConvertSettings> request_palette_convert_settings(
    QWidget* parent, PixelBuffer const& image, std::optional<Palette> const& current_palette)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("paletteConvertDialog"));
    dialog.setWindowTitle(PaletteConvertText::tr("Convert to Indexed (Palette)"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);
    auto* source_combo = new QComboBox(&dialog);
    source_combo->setObjectName(QStringLiteral("paletteConvertSourceCombo"));
    source_combo->addItem(PaletteConvertText::tr("Optimized (median cut)"));
    source_combo->addItem(PaletteConvertText::tr("Exact image colors"));
    source_combo->addItem(PaletteConvertText::tr("Current palette"));
    bool const has_current = current_palette.has_value() && !current_palette->colors.empty();
    if (!has_current) {
        if (auto* model = qobject_cast<QStandardItemModel*>(source_combo->model())) {
            // The item is disabled rather than left out, so the indexes after it still match
            // SourceIndex.
            model->item(current_source)->setEnabled(false);
        }
    }
    for (BuiltinPalettePreset const& preset : builtin_palette_presets()) {
        // The names are looked up in the palette panel's translation context, not in this dialog's
        // own.
        source_combo->addItem(QCoreApplication::translate("velmor::ui::PalettePanel", preset.name));
    }
    source_combo->addItem(PaletteConvertText::tr("From file..."));
    int const file_index = source_combo->count() - 1;
    form->addRow(PaletteConvertText::tr("Palette:"), source_combo);

    auto* colors_spin = new QSpinBox(&dialog);
    colors_spin->setObjectName(QStringLiteral("paletteConvertColorsSpin"));
    colors_spin->setRange(2, 256);
    colors_spin->setValue(16);
    form->addRow(PaletteConvertText::tr("Colors:"), colors_spin);
    // A document that has a palette of its own (opened with one, or set from
    // a preset or a file) converts with it unless the person picks another.
    if (has_current) {
        // setCurrentIndex does not emit activated, so the colour count, which matters to the
        // optimized source alone, has to be disabled here as well.
        source_combo->setCurrentIndex(current_source);
        colors_spin->setEnabled(false);
    }

    auto* dither_combo = new QComboBox(&dialog);
    dither_combo->setObjectName(QStringLiteral("paletteConvertDitherCombo"));
    // The item data is cast to PaletteDither later, so these numbers have to match the values of
    // that enum.
    dither_combo->addItem(PaletteConvertText::tr("None"), 0);
    dither_combo->addItem(PaletteConvertText::tr("Floyd-Steinberg"), 1);
    dither_combo->addItem(PaletteConvertText::tr("Ordered 4x4"), 2);
    dither_combo->addItem(PaletteConvertText::tr("Ordered 8x8"), 3);
    form->addRow(PaletteConvertText::tr("Dither:"), dither_combo);

    auto* alpha_spin = new QSpinBox(&dialog);
    alpha_spin->setObjectName(QStringLiteral("paletteConvertAlphaSpin"));
    alpha_spin->setRange(1, 255);
    alpha_spin->setValue(128);
    alpha_spin->setToolTip(
        PaletteConvertText::tr("Pixels with alpha below this become fully transparent; the rest become opaque"));
    form->addRow(PaletteConvertText::tr("Alpha threshold:"), alpha_spin);
    layout->addLayout(form);

    // Shared because the preview keeps a copy of the converter. The dialog is declared first and
    // so is destroyed last, together with the preview, when this local pointer is already gone.
    auto state = std::make_shared<ConvertPreviewState>();
    auto converter = [state](QImage const& source) -> QImage {
        if (!state->ready) {
            return QImage();
        }
        PixelBuffer buffer = pixels_of_image(source);
        apply_palette_to_pixels(buffer, state->lut, state->dither, state->alpha_threshold);
        return qimage_of_buffer(buffer);
    };
    auto* preview = new ConvertPreviewWidget(qimage_of_buffer(image), converter, &dialog);
    preview->setObjectName(QStringLiteral("paletteConvertPreview"));
    preview->setMinimumSize(420, 300);
    preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    preview->setCursor(Qt::OpenHandCursor);
    preview->setToolTip(PaletteConvertText::tr("Drag to pan. The mouse wheel zooms."));
    layout->addWidget(preview, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* info = new QLabel(&dialog);
    info->setObjectName(QStringLiteral("paletteConvertPreviewInfo"));
    // A long message wraps inside the dialog's width instead of widening it.
    info->setWordWrap(true);
    info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(info, 1);
    QToolButton* fit = new_zoom_button(&dialog, PaletteConvertText::tr("Fit"), "paletteConvertZoomFit",
        PaletteConvertText::tr("Fit the image in the preview"));
    QToolButton* actual = new_zoom_button(&dialog, QStringLiteral("100%"), "paletteConvertZoom100",
        PaletteConvertText::tr("Zoom to 100% (1 image pixel = 1 screen pixel)"));
    QToolButton* out
        = new_zoom_button(&dialog, QStringLiteral("-"), "paletteConvertZoomOut", PaletteConvertText::tr("Zoom out"));
    QToolButton* in
        = new_zoom_button(&dialog, QStringLiteral("+"), "paletteConvertZoomIn", PaletteConvertText::tr("Zoom in"));
    auto* zoom_label = new QLabel(&dialog);
    zoom_label->setObjectName(QStringLiteral("paletteConvertZoomLabel"));
    zoom_label->setMinimumWidth(72);
    zoom_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* widget : {static_cast<QWidget*>(fit), static_cast<QWidget*>(actual), static_cast<QWidget*>(out),
             static_cast<QWidget*>(in), static_cast<QWidget*>(zoom_label)}) {
        row->addWidget(widget);
    }
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setStyleSheet(dialog.styleSheet() + dialog_spinbox_button_style());

    // Reads the controls at the moment of the call. It holds references to this function's locals,
    // so it must not be kept beyond the function.
    auto current_palette_now = [&] {
        return palette_for_convert_settings(image, source_combo->currentIndex(), colors_spin->value(), current_palette,
            *state);
    };
    auto refresh = [&] {
        std::vector<RgbColor> const palette = current_palette_now();
        if (palette.empty()) {
            // Clearing the flag and the picture together leaves the preview blank, with no earlier
            // conversion showing above the message.
            state->ready = false;
            preview->set_converted(QImage());
            info->setText(source_combo->currentIndex() == exact_source
                    ? PaletteConvertText::tr("The image has more than 256 colors; choose Optimized instead.")
                    : PaletteConvertText::tr("Choose a palette."));
            return;
        }
        // The state has to be complete before the converter runs. set_converted comes last, as it
        // also drops the detail made with the old table.
        state->lut.build(palette);
        state->ready = true;
        state->dither = static_cast<PaletteDither>(dither_combo->currentData().toInt());
        state->alpha_threshold = static_cast<unsigned char>(alpha_spin->value());
        preview->set_converted(converter(preview->preview_source()));
        info->setText(PaletteConvertText::tr("%n color(s)", nullptr, static_cast<int>(palette.size())));
    };

    auto* debounce = new QTimer(&dialog);
    debounce->setObjectName(QStringLiteral("paletteConvertRefreshTimer"));
    debounce->setSingleShot(true);
    // Each start() begins the wait again, so a quick run of changes leads to one conversion, 180
    // ms after the last of them.
    debounce->setInterval(180);
    QObject::connect(debounce, &QTimer::timeout, &dialog, refresh);
    preview->set_zoom_changed_callback([preview, zoom_label] {
        int const percent = preview->property("previewZoomPercent").toInt();
        zoom_label->setText(preview->property("previewFitMode").toBool()
                ? PaletteConvertText::tr("Fit (%1%)").arg(percent)
                : PaletteConvertText::tr("%1%").arg(percent));
    });
    // activated is emitted when the user picks an item, even the one already selected, so choosing
    // the file entry again lets them load another file.
    QObject::connect(source_combo, qOverload<int>(&QComboBox::activated), &dialog, [&, file_index](int index) {
        colors_spin->setEnabled(index == optimized_source);
        if (index == file_index) {
            QString const path = get_open_file_name(&dialog, PaletteConvertText::tr("Load Palette"), QString(),
                PaletteConvertText::tr("Palette Files (*.pal *.gpl *.hex *.act *.aco *.ase *.bmp);;All Files (*)"));
            if (!path.isEmpty()) {
                QByteArray bytes;
                // A file that cannot be opened leaves the bytes empty and they still go to the
                // reader; an exception from it and a palette without colours both end in the catch
                // below.
                if (QFile file(path); file.open(QIODevice::ReadOnly)) {
                    bytes = file.readAll();
                }
                try {
                    Palette const loaded = palette_io::read_palette_bytes(std::span<std::uint8_t const>(
                        reinterpret_cast<std::uint8_t const*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
                    if (loaded.colors.empty()) {
                        throw std::runtime_error(
                            PaletteConvertText::tr("The palette file contains no colors").toStdString());
                    }
                    state->file_palette = loaded.colors;
                    state->file_name = QFileInfo(path).fileName();
                } catch (std::exception const& error) {
                    // A failed load also drops a palette loaded before it, so the entry goes back
                    // to its plain text and the refresh finds no palette.
                    state->file_palette.reset();
                    state->file_name.clear();
                    show_warning_message(&dialog, PaletteConvertText::tr("Load Palette"),
                        PaletteConvertText::tr("Could not load the palette file.\n%1")
                            .arg(reason_sentence(QString::fromUtf8(error.what()))));
                }
            }
            // Runs after a cancelled file dialog too, where an earlier file's name stays in the
            // entry.
            source_combo->setItemText(file_index,
                state->file_palette ? PaletteConvertText::tr("From file: %1").arg(state->file_name)
                                    : PaletteConvertText::tr("From file..."));
        }
        debounce->start();
    });
    QObject::connect(colors_spin, qOverload<int>(&QSpinBox::valueChanged), debounce, qOverload<>(&QTimer::start));
    QObject::connect(alpha_spin, qOverload<int>(&QSpinBox::valueChanged), debounce, qOverload<>(&QTimer::start));
    QObject::connect(dither_combo, qOverload<int>(&QComboBox::currentIndexChanged), debounce,
        qOverload<>(&QTimer::start));
    QObject::connect(fit, &QToolButton::clicked, preview, [preview] { preview->set_fit(); });
    // The buttons pass no anchor, so zooming keeps the centre of the view.
    QObject::connect(actual, &QToolButton::clicked, preview, [preview] { preview->set_zoom(std::nullopt, 1.0); });
    QObject::connect(out, &QToolButton::clicked, preview, [preview] { preview->step_zoom(-1, std::nullopt); });
    QObject::connect(in, &QToolButton::clicked, preview, [preview] { preview->step_zoom(1, std::nullopt); });

    // The first conversion is made directly, without the timer, so the preview is filled before
    // the dialog runs.
    refresh();
    preview->publish();
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // OK can be pressed before the timer has fired, while the state still holds older settings.
    // Palette, dither and threshold are therefore read from the controls again.
    std::vector<RgbColor> palette = current_palette_now();
    // OK with no usable palette ends like a cancel, so a caller that gets settings has at least
    // one colour.
    if (palette.empty()) {
        return std::nullopt;
    }
    PaletteConvertSettings settings;
    settings.palette.colors = std::move(palette);
    settings.dither = static_cast<PaletteDither>(dither_combo->currentData().toInt());
    settings.alpha_threshold = alpha_spin->value();
    return settings;
}

} // namespace velmor::ui
