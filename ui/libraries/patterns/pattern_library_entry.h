#pragma once

#include "core/model/pattern_store.h"
#include "core/pixels/pixel_buffer.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>
#include <string_view>

namespace velmor::ui {

// One pattern of the pattern library. Carries no pixels: the library reads
// them from the entry's PNG on demand.
struct PatternLibraryEntry {
    QString storage_id; // base name of its two files
    QString pattern_id; // what documents and layer styles refer to
    QString source_id;  // the id a re-identified import had in its file; usually empty
    QString name;       // trimmed, untranslated
    QString folder;     // trimmed; empty at the top level
    QSize size{-1, -1};
    QPixmap thumbnail; // 48 x 48
};

QString default_patterns_folder_name();
QString photo_patterns_folder_name();

// A stored pattern name as the user reads it: a Photoshop localisation key
// shows its English text.
QString shown_pattern_name(QString const& stored);

// A factory pattern that keeps its factory name shows it translated; any
// other entry its stored name as shown_pattern_name shows it.
QString pattern_library_entry_display_name(PatternLibraryEntry const& entry);

// The tile repeated at half size over a grey checkerboard, in a square of at
// least 8 pixels.
QPixmap pattern_thumbnail(PixelBuffer const& pixels, int size);

// A photographic factory texture from the embedded images, as RGBA8.
std::optional<PatternResource> photo_pattern_resource(std::string_view pattern_id);
bool is_bundled_pattern_id(std::string_view pattern_id);
// A factory pattern that exists without any library file: generated or photographic.
std::optional<PatternResource> bundled_pattern_resource(std::string_view pattern_id);

// Toolkit images and RGBA8 buffers both ways; nothing or a null image for
// empty, mistyped or unallocatable pixels.
std::optional<PixelBuffer> pattern_pixels_from_image(QImage const& image);
QImage pattern_image_from_pixels(PixelBuffer const& pixels);

} // namespace velmor::ui
