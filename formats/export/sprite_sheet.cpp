/*
 * Lays a document's visible top-level layers out as one grid image, and cuts such an image back
 * into a document with one layer per cell. Export renders each layer alone through a one-layer
 * copy of the document and copies its rows into the cell. Import converts the sheet to RGBA, walks
 * the cells in reading order and skips those whose alpha is zero throughout. Positions and sizes
 * are worked out in 64 bits and narrowed to int only after a bound is known.
 */
#include "formats/export/sprite_sheet.h"

#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor::ui {

namespace {

// The pointers refer into the document's own layer list, so they hold only while that list is
// unchanged.
std::vector<Layer const*> sprite_sheet_frames(Document const& document)
{
    std::vector<Layer const*> frames;
    for (Layer const& layer : document.layers()) {
        if (layer.visible()) {
            frames.push_back(&layer);
        }
    }
    return frames;
}

// The layer alone in a copy of the document, which keeps the patterns and
// smart-object contents its effects and placement refer to.
QImage render_sprite_frame(Document const& document, Layer const& layer)
{
    // `layer` belongs to the caller's document, not to this copy, so clearing the copy's list
    // leaves it valid to push back.
    Document single = document;
    single.layers().clear();
    single.layers().push_back(layer);
    single.layers().back().set_visible(true);
    return qimage_from_document(single, true).convertToFormat(QImage::Format_RGBA8888);
}

// Straight-alpha source over opaque white, rounded to nearest.
void put_frame_row_over_white(std::uint8_t* target, std::uint8_t const* source, int pixels)
{
    // Adding 127 before dividing by 255 rounds to nearest. A channel of 100 at alpha 128 gives
    // (12800 + 32385 + 127) / 255 = 177, and alpha 0 gives 255, plain white.
    for (int x = 0; x < pixels; ++x) {
        unsigned const alpha = source[3];
        for (int c = 0; c < 3; ++c) {
            target[c] = static_cast<std::uint8_t>((source[c] * alpha + 255u * (255u - alpha) + 127u) / 255u);
        }
        target[3] = 255;
        target += 4;
        source += 4;
    }
}

std::string sheet_size_text(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Expects four bytes a pixel with alpha last, and a rectangle that lies wholly inside the image,
// since nothing is bounds-checked here. Stops at the first pixel that is not clear.
bool cell_has_pixels(QImage const& image, int left, int top, int width, int height)
{
    for (int y = top; y < top + height; ++y) {
        uchar const* row = image.constScanLine(y) + static_cast<std::size_t>(left) * 4;
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

int whole_cells(int sheet, int margin, int spacing, int cell)
{
    std::int64_t const step = static_cast<std::int64_t>(cell) + spacing;
    if (step < 1) {
        return 0;
    }
    // The last cell needs no gap after it, so one spacing is added to the room. A sheet of 100
    // with margin 2, spacing 1 and cells of 31 has 100 - 4 + 1 = 97 of room and a step of 32,
    // which makes 3 cells. Margins wider than the sheet make this negative, and the clamp turns
    // that into 0.
    std::int64_t const room = static_cast<std::int64_t>(sheet) - 2 * static_cast<std::int64_t>(margin) + spacing;
    std::int64_t const count = room / step;
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
}

} // namespace

int sprite_sheet_frame_count(Document const& document)
{
    return static_cast<int>(sprite_sheet_frames(document).size());
}

QImage compose_sprite_sheet(Document const& document, SpriteSheetExportOptions const& options)
{
    std::vector<Layer const*> const frames = sprite_sheet_frames(document);
    if (frames.empty() || document.width() < 1 || document.height() < 1) {
        return {};
    }
    std::int64_t const count = static_cast<std::int64_t>(frames.size());
    // Must follow the empty check above: the clamp needs a count of at least 1, and the result is
    // then never 0 as a divisor.
    std::int64_t const columns = std::clamp<std::int64_t>(options.columns, 1, count);
    // Rounds up, so 5 frames in 2 columns take (5 + 1) / 2 = 3 rows, the last one partly filled.
    std::int64_t const rows = (count + columns - 1) / columns;
    std::int64_t const padding = std::max(0, options.padding);
    std::int64_t const frame_width = document.width();
    std::int64_t const frame_height = document.height();
    // There is one more strip of padding than there are columns: two frames of 32 with padding 2
    // take 2 * 3 + 64 = 70 pixels.
    std::int64_t const width = padding * (columns + 1) + columns * frame_width;
    std::int64_t const height = padding * (rows + 1) + rows * frame_height;
    // The toolkit's images keep their row length in bytes and their height in int.
    std::int64_t constexpr int_limit = std::numeric_limits<int>::max();
    if (width * 4 > int_limit || height > int_limit) {
        throw std::overflow_error("The sprite sheet would be " + sheet_size_text(width, height)
            + ", more than an image can hold. Use fewer columns or less padding, or export fewer layers.");
    }
    QImage sheet(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
    if (sheet.isNull()) {
        throw std::runtime_error(
            "There is not enough memory for a sprite sheet of " + sheet_size_text(width, height) + ".");
    }
    // A new QImage holds uninitialised pixels. This fill gives the padding and any unused cells of
    // the last row their background.
    sheet.fill(options.transparent_background ? Qt::transparent : Qt::white);
    for (std::int64_t i = 0; i < count; ++i) {
        QImage const frame = render_sprite_frame(document, *frames[static_cast<std::size_t>(i)]);
        if (frame.isNull()) {
            throw std::runtime_error("There is not enough memory to render the frames of the sprite sheet.");
        }
        // With 2 columns, frames of 32 and padding 2, frame 3 falls in column 1 of row 1, at 2 +
        // 34 = 36 both ways.
        std::int64_t const left = padding + (frame_width + padding) * (i % columns);
        std::int64_t const top = padding + (frame_height + padding) * (i / columns);
        for (int y = 0; y < frame.height(); ++y) {
            std::uint8_t* target = sheet.scanLine(static_cast<int>(top) + y) + left * 4;
            std::uint8_t const* source = frame.constScanLine(y);
            if (options.transparent_background) {
                // Source over fully transparent background is the source itself.
                std::memcpy(target, source, static_cast<std::size_t>(frame.width()) * 4);
            } else {
                put_frame_row_over_white(target, source, frame.width());
            }
        }
    }
    return sheet;
}

// Takes the margin off both sides, which the slicing does not. For a side of 98 with margin 2,
// spacing 1 and cells of 31 this gives 95 / 32 = 2, while the slicing also takes a third cell from
// 66 to 97.
SpriteSheetGrid count_sprite_sheet_cells(int sheet_width, int sheet_height, SpriteSheetImportOptions const& options)
{
    return SpriteSheetGrid{whole_cells(sheet_width, options.margin, options.spacing, options.cell_width),
        whole_cells(sheet_height, options.margin, options.spacing, options.cell_height)};
}

std::optional<Document> slice_sprite_sheet(
    QImage const& sheet, SpriteSheetImportOptions const& options, QString const& name_pattern)
{
    // These checks also make each step below at least 1, so both loops end.
    if (sheet.isNull() || options.cell_width < 1 || options.cell_height < 1 || options.margin < 0
        || options.spacing < 0) {
        return std::nullopt;
    }
    // The alpha test reads fixed byte positions, so the sheet is brought to RGBA8888 whatever its
    // own format.
    QImage const image = sheet.convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        throw std::runtime_error("There is not enough memory to read the cells of the sprite sheet.");
    }
    Document document(options.cell_width, options.cell_height, PixelFormat::rgba8());
    int frame = 0;
    // 64-bit steps: a huge cell or spacing must end the walk, not wrap round.
    std::int64_t const step_x = static_cast<std::int64_t>(options.cell_width) + options.spacing;
    std::int64_t const step_y = static_cast<std::int64_t>(options.cell_height) + options.spacing;
    for (std::int64_t top = options.margin; top + options.cell_height <= image.height(); top += step_y) {
        for (std::int64_t left = options.margin; left + options.cell_width <= image.width(); left += step_x) {
            int const x = static_cast<int>(left);
            int const y = static_cast<int>(top);
            if (!cell_has_pixels(image, x, y, options.cell_width, options.cell_height)) {
                continue;
            }
            // Counted only after the empty-cell test, which keeps the numbers without gaps and
            // makes the first kept cell the visible one.
            ++frame;
            PixelBuffer pixels =
                pixels_from_image_rgba(image.copy(x, y, options.cell_width, options.cell_height));
            Layer& layer = document.add_pixel_layer(name_pattern.arg(frame).toStdString(), std::move(pixels));
            layer.set_visible(frame == 1);
        }
    }
    if (frame == 0) {
        return std::nullopt;
    }
    return document;
}

} // namespace velmor::ui
