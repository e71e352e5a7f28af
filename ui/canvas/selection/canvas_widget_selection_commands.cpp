/*
 * Reshapes the current selection or builds a new one from colours, layer alpha, layer masks or
 * grayscale buffers. Expanding, contracting and bordering keep a feathered selection soft by
 * working on its coverage, while hard-edged ones use region arithmetic. Colour-based commands
 * compare the rendered composite with the mean colour under the selection and give hard-edged
 * results. For history, a snapshot is taken before the change and reported only if the selection
 * then differs; applying such a snapshot restores the selection and the quick mask together.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/selection/selection_geometry.h"
#include "ui/canvas/selection/soft_selection_bands.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace velmor::ui {

namespace {

constexpr int band_limit = 250;

// valid stays false when no pixel was counted, and the channels then mean nothing.
struct MeanColour {
    std::array<int, 4> channel{};
    bool valid = false;
};

// The straight RGBA mean of the composite under the region; coverage plays
// no part.
MeanColour mean_colour(QImage const& image, QRegion const& region)
{
    // Sums are 64-bit because some 8.4 million pixels at 255 would already exceed a 32-bit int.
    std::array<long long, 4> sums{};
    long long count = 0;
    // Clipping to the image keeps the row reads below inside its memory.
    for (QRect const& rect : region.intersected(image.rect())) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            uchar const* row = image.constScanLine(y);
            for (int x = rect.left(); x <= rect.right(); ++x) {
                for (int c = 0; c < 4; ++c) {
                    sums[static_cast<std::size_t>(c)] += row[4 * x + c];
                }
                ++count;
            }
        }
    }
    MeanColour mean;
    if (count < 1) {
        return mean;
    }
    for (int c = 0; c < 4; ++c) {
        // Integer division drops the fraction: values 100 and 101 average to 100.
        mean.channel[static_cast<std::size_t>(c)] = static_cast<int>(sums[static_cast<std::size_t>(c)] / count);
    }
    mean.valid = true;
    return mean;
}

// What grow and select similar compare against: the composite, the mean
// colour under the selection and the distance limit of the wand tolerance.
struct ColourReference {
    QImage image;
    MeanColour mean;
    long long limit = 0;
};

// Gives no value if the composite is missing, is not RGBA8888 or has no pixel under the selection.
// The callers then return with the selection unchanged.
std::optional<ColourReference> selection_colour_reference(CanvasWidget& canvas)
{
    canvas.ensure_render_cache();
    ColourReference reference;
    reference.image = canvas.render_cache_image();
    // The readers step four bytes per pixel, so no other format can be accepted.
    if (reference.image.isNull() || reference.image.format() != QImage::Format_RGBA8888) {
        return std::nullopt;
    }
    reference.mean = mean_colour(reference.image, canvas.selected_document_region());
    if (!reference.mean.valid) {
        return std::nullopt;
    }
    long long const t = canvas.wand_tolerance();
    // Squared distance with the tolerance allowed on all four channels. A tolerance of 10 gives
    // 400, which is met exactly by four channels that are each off by 10, or by one that is off by
    // 20.
    reference.limit = 4 * t * t;
    return reference;
}

// Compares squared distances, which avoids a square root. Alpha weighs as much as a colour
// channel, and a distance equal to the limit still matches.
bool colour_matches(uchar const* pixel, std::array<int, 4> const& reference, long long limit)
{
    long long distance = 0;
    for (int c = 0; c < 4; ++c) {
        int const d = pixel[c] - reference[static_cast<std::size_t>(c)];
        distance += static_cast<long long>(d) * d;
    }
    return distance <= limit;
}

// A feathered selection's coverage, or a null image for a hard-edged one.
CoverageMask soft_selection(CanvasWidget const& canvas)
{
    return {canvas.selection_mask(), canvas.selection_mask_rect()};
}

// A feathered result stays feathered: its region is every pixel it covers.
void set_selection_from_coverage(CanvasWidget& canvas, CoverageMask const& coverage)
{
    canvas.set_selection_from_mask(
        region_from_mask_threshold(coverage.image, coverage.rect, 1), coverage.rect, coverage.image);
}

bool snapshots_equal(SelectionSnapshot const& a, SelectionSnapshot const& b)
{
    if (a.region != b.region || a.mask_rect != b.mask_rect || a.mask != b.mask) {
        return false;
    }
    // A quick mask present on one side only counts as a difference, even if region and mask agree.
    if (a.quick_mask.has_value() != b.quick_mask.has_value()) {
        return false;
    }
    if (!a.quick_mask) {
        return true;
    }
    PixelBuffer const& p = *a.quick_mask;
    PixelBuffer const& q = *b.quick_mask;
    // Sizes and format are compared along with the bytes, since equal bytes in another layout
    // would be another mask.
    return p.width() == q.width() && p.height() == q.height() && p.format() == q.format()
        && std::equal(p.data().begin(), p.data().end(), q.data().begin(), q.data().end());
}

} // namespace

// Does nothing, without a message, when there is no document, no selection or a distance below 1.
void CanvasWidget::expand_selection(int pixels)
{
    if (document_ == nullptr || pixels < 1 || selection_region_.isEmpty()) {
        return;
    }
    QRect const bounds(0, 0, document_->width(), document_->height());
    if (!selection_mask().isNull()) { // feathered
        set_selection_from_coverage(*this, expanded_coverage(soft_selection(*this), pixels, bounds));
    } else {
        set_selection_from_region(dilate_region_square(selection_region_, pixels, bounds));
    }
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Expanded selection by %1 px").arg(pixels));
    update();
}

void CanvasWidget::contract_selection(int pixels)
{
    if (document_ == nullptr || pixels <= 0 || selection_region_.isEmpty()) {
        return;
    }
    // The distance is capped, and the status message reports the capped value: a request for 400
    // is carried out and shown as 250.
    int const d = std::min(pixels, band_limit);
    QRect const bounds(0, 0, document_->width(), document_->height());
    if (!selection_mask().isNull()) { // feathered
        set_selection_from_coverage(*this, contracted_coverage(soft_selection(*this), d, bounds));
    } else {
        // Contracting is done by growing the unselected outside and removing it. The frame is
        // widened by d so that the document's edge also counts as outside. In a 100 by 100
        // document with everything selected and d = 5, the outside ring grows inwards over columns
        // 0 to 4 and a 90 by 90 square remains.
        QRect const outer = bounds.adjusted(-d, -d, d, d);
        QRegion const outside = QRegion(outer).subtracted(selection_region_);
        set_selection_from_region(QRegion(bounds).subtracted(dilate_region_square(outside, d, outer)));
    }
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Contracted selection by %1 px").arg(d));
    update();
}

void CanvasWidget::border_selection(int pixels)
{
    if (document_ == nullptr || pixels <= 0 || selection_region_.isEmpty()) {
        return;
    }
    QRect const bounds(0, 0, document_->width(), document_->height());
    if (!selection_mask().isNull()) { // feathered
        set_selection_from_coverage(*this, border_coverage(soft_selection(*this), pixels, bounds));
    } else {
        // The band is the grown selection minus the shrunken one, so it lies on both sides of the
        // edge. For columns 20 to 59 and 3 pixels, outer spans 17 to 62 and inner 23 to 56,
        // leaving bands six pixels wide. Unlike contracting, the outside here stops at the
        // document bounds, so the document's own edge pulls nothing inwards.
        QRegion const outer = dilate_region_square(selection_region_, pixels, bounds);
        QRegion const inner = QRegion(bounds).subtracted(
            dilate_region_square(QRegion(bounds).subtracted(selection_region_), pixels, bounds));
        set_selection_from_region(outer.subtracted(inner));
    }
    // Select All's edges all lie on the document's edge, where no band runs.
    show_status(selection_region_.isEmpty()
            ? QCoreApplication::translate("velmor::ui::CanvasWidget",
                  "The selection has no edge inside the document, so its border is empty and nothing is selected.")
            : QCoreApplication::translate("velmor::ui::CanvasWidget", "Selected %1 px border").arg(pixels));
    update();
}

// Flood fill that starts from every selected pixel at once and spreads to the four direct
// neighbours. Each candidate is compared with the fixed mean, not with the pixel it was reached
// from, so a gradient cannot carry the fill further and further away. Pixels already selected stay
// in even if they do not match, and a feathered selection comes out hard-edged.
void CanvasWidget::grow_selection()
{
    if (document_ == nullptr || selection_region_.isEmpty()) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Make a selection before growing"));
        return;
    }
    std::optional<ColourReference> const reference = selection_colour_reference(*this);
    if (!reference) {
        return;
    }
    QImage const& image = reference->image;
    MeanColour const& mean = reference->mean;
    long long const limit = reference->limit;
    int const width = image.width();
    int const height = image.height();
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<int> queue;
    // Reserves at most a million entries up front to limit memory on large images; the vector
    // still grows beyond that if needed.
    queue.reserve(static_cast<std::size_t>(std::min<long long>(static_cast<long long>(width) * height, 1000000)));
    // Starting the box inside out lets the first marked pixel set all four sides.
    int min_x = width;
    int min_y = height;
    int max_x = -1;
    int max_y = -1;
    // Marks a pixel as visited at the moment it is queued, so none enters twice. Positions are
    // packed as y * width + x: at width 100, pixel (7, 2) is stored as 207 and unpacked again by
    // remainder and division.
    auto mark = [&](int x, int y) {
        visited[static_cast<std::size_t>(y) * width + x] = 1;
        queue.push_back(y * width + x);
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    };
    for (QRect const& rect : selection_region_.intersected(image.rect())) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                mark(x, y);
            }
        }
    }
    // Loops by index because mark appends to the queue during the pass, and a reallocation would
    // invalidate iterators. Entries are not removed, so the final size is also the pixel count
    // shown.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        int const x = queue[i] % width;
        int const y = queue[i] / width;
        std::array<QPoint, 4> const neighbours{QPoint(x + 1, y), QPoint(x - 1, y), QPoint(x, y + 1), QPoint(x, y - 1)};
        for (QPoint const& n : neighbours) {
            // The bounds test must come before the visited lookup, which would otherwise read
            // outside the vector.
            if (n.x() < 0 || n.y() < 0 || n.x() >= width || n.y() >= height
                || visited[static_cast<std::size_t>(n.y()) * width + n.x()] != 0) {
                continue;
            }
            if (colour_matches(image.constScanLine(n.y()) + 4 * n.x(), mean.channel, limit)) {
                mark(n.x(), n.y());
            }
        }
    }
    set_selection_from_region(banded_region(region_from_mask(visited, width, height, min_x, min_y, max_x, max_y)));
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Grew selection to %1 px").arg(static_cast<qulonglong>(queue.size())));
    update();
}

// Scans the whole composite, so matches need not touch the selection. The result replaces the
// selection, and pixels that were selected but differ from the mean drop out: half opaque black
// and half opaque white average to 127, and at a tolerance of 20 neither half matches.
void CanvasWidget::select_similar_to_selection()
{
    if (document_ == nullptr || selection_region_.isEmpty()) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Make a selection before selecting similar pixels"));
        return;
    }
    std::optional<ColourReference> const reference = selection_colour_reference(*this);
    if (!reference) {
        return;
    }
    QImage const& image = reference->image;
    MeanColour const& mean = reference->mean;
    long long const limit = reference->limit;
    int const width = image.width();
    int const height = image.height();
    std::vector<std::uint8_t> hits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    long long count = 0;
    for (int y = 0; y < height; ++y) {
        uchar const* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (colour_matches(row + 4 * x, mean.channel, limit)) {
                hits[static_cast<std::size_t>(y) * width + x] = 1;
                ++count;
            }
        }
    }
    set_selection_from_region(count == 0 ? QRegion() : banded_region(region_from_mask(hits, width, height, 0, 0, width - 1, height - 1)));
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Selected %1 similar px").arg(count));
    update();
}

// Turns a pixel layer's alpha into selection coverage, so half-transparent pixels become partly
// selected. A layer that lies outside the document or has no pixels clears the selection.
void CanvasWidget::select_layer_opaque_pixels(std::uint64_t layer_id)
{
    if (document_ == nullptr) {
        return;
    }
    Layer const* layer = document_->find_layer(layer_id);
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select a pixel layer first"));
        return;
    }
    Rect const b = layer->bounds();
    QRect const rect = QRect(b.x, b.y, b.width, b.height).intersected(QRect(0, 0, document_->width(), document_->height()));
    PixelBuffer const& pixels = layer->pixels();
    if (rect.isEmpty() || pixels.empty()) {
        set_selection_from_region(QRegion());
    } else {
        QImage mask(rect.size(), QImage::Format_Grayscale8);
        int const channels = pixels.format().channels;
        std::size_t const step = bytes_per_pixel(pixels.format());
        // Dividing the pixel size by the channel count gives the bytes per channel: 8-bit RGBA has
        // its alpha at byte 3, 16-bit RGBA at byte 6.
        std::size_t const alpha_offset = step / channels * 3; // the fourth channel's first byte
        for (int y = 0; y < rect.height(); ++y) {
            uchar* out = mask.scanLine(y);
            // Converts document rows to layer rows. For a layer placed at y = -20, document row 0
            // reads layer row 20.
            int const ly = rect.top() + y - b.y;
            for (int x = 0; x < rect.width(); ++x) {
                int const lx = rect.left() + x - b.x;
                // Without a fourth channel the layer counts as fully opaque. Where bounds reach
                // past the pixel buffer, coverage is 0 and the row read below is skipped.
                if (channels < 4 || ly >= pixels.height() || lx >= pixels.width()) {
                    out[x] = channels < 4 ? 255 : 0;
                    continue;
                }
                // Deep layers keep the high byte of their alpha.
                std::size_t const at = static_cast<std::size_t>(lx) * step + alpha_offset;
                std::size_t const bytes_per_channel = step / channels;
                // Takes the last byte of the alpha channel, which is byte 7 of a 16-bit RGBA
                // pixel.
                out[x] = pixels.row(ly)[at + bytes_per_channel - 1];
            }
        }
        set_selection_from_mask(region_from_mask_threshold(mask, rect, 1), rect, mask);
    }
    aids_.selection_edges_visible = true;
    show_status(selection_region_.isEmpty() ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Layer has no opaque pixels")
                                            : QCoreApplication::translate("velmor::ui::CanvasWidget", "Selected layer opacity"));
    update();
}

void CanvasWidget::select_active_layer_opaque_pixels()
{
    if (document_ == nullptr || !document_->active_layer_id()) {
        return;
    }
    select_layer_opaque_pixels(*document_->active_layer_id());
}

// Uses the layer mask's values directly as coverage, placed in document coordinates.
void CanvasWidget::select_layer_mask_pixels(std::uint64_t layer_id)
{
    if (document_ == nullptr) {
        return;
    }
    Layer const* layer = document_->find_layer(layer_id);
    if (layer == nullptr || !layer->mask()) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Layer has no mask"));
        return;
    }
    LayerMask const& mask = *layer->mask();
    QRect const bounds(0, 0, document_->width(), document_->height());
    QRect const mask_bounds(mask.bounds.x, mask.bounds.y, mask.bounds.width, mask.bounds.height);
    // A nonzero default colour also applies outside the mask's own bounds, so the selection must
    // then span the whole document. With a default of 0, nothing beyond those bounds can be
    // selected.
    QRect const rect = mask.default_color != 0 ? bounds : mask_bounds.intersected(bounds);
    if (rect.isEmpty()) {
        set_selection_from_region(QRegion());
    } else {
        QImage image(rect.size(), QImage::Format_Grayscale8);
        // Filling comes first, so that pixels the copy below does not reach keep the default.
        image.fill(mask.default_color);
        // The copy reads one byte per pixel, so it runs for gray8 masks only; another format
        // leaves just the default fill.
        if (mask.pixels.format() == PixelFormat::gray8()) {
            QRect const overlap = mask_bounds.intersected(rect);
            for (int y = overlap.top(); y <= overlap.bottom() && !overlap.isEmpty(); ++y) {
                int const my = y - mask_bounds.top();
                // The bounds can be taller than the stored pixels. Later rows would lie beyond the
                // buffer too, so the loop ends here.
                if (my >= mask.pixels.height()) {
                    break;
                }
                std::uint8_t const* source = mask.pixels.row(my).data();
                uchar* target = image.scanLine(y - rect.top());
                for (int x = overlap.left(); x <= overlap.right(); ++x) {
                    int const mx = x - mask_bounds.left();
                    if (mx < mask.pixels.width()) {
                        target[x - rect.left()] = source[mx];
                    }
                }
            }
        }
        set_selection_from_mask(region_from_mask_threshold(image, rect, 1), rect, image);
    }
    aids_.selection_edges_visible = true;
    show_status(selection_region_.isEmpty() ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Layer mask has no selected pixels")
                                            : QCoreApplication::translate("velmor::ui::CanvasWidget", "Selected layer mask"));
    update();
}

// Returns the selection as a gray8 buffer of the document's size. An active quick mask that is not
// empty takes precedence, and its pixels are returned instead of the stored selection.
PixelBuffer CanvasWidget::selection_as_grayscale() const
{
    if (document_ == nullptr) {
        return {};
    }
    if (quick_mask_.active && !quick_mask_.pixels.empty()) {
        return quick_mask_.pixels;
    }
    int const width = document_->width();
    int const height = document_->height();
    PixelBuffer buffer(width, height, PixelFormat::gray8());
    QRect const bounds(0, 0, width, height);
    if (selection_region_.isEmpty()) {
        return buffer;
    }
    if (selection_tools_.mask.isNull()) {
        for (QRect const& rect : selection_region_.intersected(bounds)) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                std::uint8_t* row = buffer.row(y).data();
                // QRect::right() is the last column inside, while std::fill stops before its end,
                // hence the + 1. A rectangle with left 2 and width 3 has right 4 and fills columns
                // 2 to 4.
                std::fill(row + rect.left(), row + rect.right() + 1, std::uint8_t{255});
            }
        }
        return buffer;
    }
    // A mask restored from a snapshot is not clipped, so it is cut to the document before rows are
    // copied.
    QRect const area = selection_tools_.mask_rect.intersected(bounds);
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y) {
        uchar const* source = selection_tools_.mask.constScanLine(y - selection_tools_.mask_rect.top());
        std::uint8_t* row = buffer.row(y).data();
        // Source columns count from the mask's left edge: with mask_rect starting at -5 and the
        // area at 0, copying begins at source column 5.
        std::memcpy(row + area.left(), source + (area.left() - selection_tools_.mask_rect.left()),
            static_cast<std::size_t>(area.width()));
    }
    return buffer;
}

// Accepts only a gray8 buffer of exactly the document's size; with anything else the selection
// stays as it was.
void CanvasWidget::apply_grayscale_to_selection(PixelBuffer const& buffer)
{
    if (document_ == nullptr || !(buffer.format() == PixelFormat::gray8()) || buffer.width() != document_->width()
        || buffer.height() != document_->height()) {
        return;
    }
    QRect const bounds(0, 0, buffer.width(), buffer.height());
    QImage image(bounds.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < bounds.height(); ++y) {
        // Copies row by row because QImage pads its scan lines to four bytes: a 10 pixel row takes
        // up 12.
        std::memcpy(image.scanLine(y), buffer.row(y).data(), static_cast<std::size_t>(bounds.width()));
    }
    set_selection_from_mask(region_from_mask_threshold(image, bounds, 1), bounds, image);
}

// The snapshot has to be taken before the buffer is applied. If the buffer is rejected, nothing
// has changed and no history step is reported.
void CanvasWidget::replace_selection_from_grayscale(PixelBuffer const& buffer, QString const& label)
{
    SelectionSnapshot const before = capture_selection_snapshot();
    apply_grayscale_to_selection(buffer);
    record_selection_history(label, before, false);
    refresh_info_display();
    update();
}

// Hands the callback the state from before the change, so it must be called once the new selection
// is in place. A command that left the selection as it was, such as clearing an empty one, adds no
// step.
void CanvasWidget::record_selection_history(QString const& label, SelectionSnapshot const& before, bool coalescable)
{
    if (!selection_history_callback_) {
        return;
    }
    if (snapshots_equal(capture_selection_snapshot(), before)) {
        return;
    }
    selection_history_callback_(label, before, coalescable);
}

// Runs a command as one history step and leaves the command's own last message in the status bar.
void CanvasWidget::run_selection_command(QString const& label, std::function<void()> const& command)
{
    SelectionSnapshot const before = capture_selection_snapshot();
    // The host shows the step's label as it records it; what the command
    // itself said ("Selected 20 px border") is the news, so it has the
    // status bar last.
    std::function<void(QString)> const host_status = status_callback_;
    std::optional<QString> said;
    status_callback_ = [&said, &host_status](QString text) {
        said = text;
        if (host_status) {
            host_status(std::move(text));
        }
    };
    // The destructor puts the host's callback back, even when the command throws.
    struct RestoreStatus {
        CanvasWidget& canvas;
        std::function<void(QString)> const& callback;
        ~RestoreStatus() { canvas.set_status_callback(callback); }
    };
    {
        // The inner block ends the interception before history is recorded, so a message the host
        // shows while recording cannot replace what the command said.
        RestoreStatus const restore{*this, host_status};
        command();
    }
    record_selection_history(label, before, false);
    if (said) {
        show_status(*said);
    }
}

// Restores region and mask first, then settles the quick mask, which depends on whether one is
// active now and whether the snapshot holds one.
void CanvasWidget::apply_selection_snapshot(SelectionSnapshot const& snapshot)
{
    set_selection_state(snapshot);
    if (quick_mask_.active) {
        if (snapshot.quick_mask) {
            quick_mask_.pixels = *snapshot.quick_mask;
        } else {
            // The snapshot's selection as grey, read with the quick mask off.
            quick_mask_.active = false;
            // With the flag still set, selection_as_grayscale would return the old quick mask
            // pixels instead of the selection just restored.
            quick_mask_.pixels = selection_as_grayscale();
            quick_mask_.active = true;
        }
        quick_mask_changed();
    } else if (snapshot.quick_mask) {
        // No quick mask is active now, so the snapshot's mask becomes the selection itself and
        // replaces the region and mask set above.
        apply_grayscale_to_selection(*snapshot.quick_mask);
    }
    refresh_info_display();
    update();
}

} // namespace velmor::ui
