#pragma once

#include <QImage>

#include <string>
#include <string_view>

namespace velmor {
class Document;
}

namespace velmor::ui {

// Which command rebinds: a refresh from changed contents (a committed child
// tab, a saved or re-read linked file), a relink to another linked file, or
// a replacement by other embedded contents.
enum class SmartObjectRebindMode { refresh, relink, replace };

struct SmartObjectRebind {
    SmartObjectRebindMode mode = SmartObjectRebindMode::refresh;
    // The source the layers to rebind show now.
    std::string source_uuid;
    // The new contents, straight RGBA8888.
    QImage picture;
    // Their resolution; 0 or less keeps each layer's (refresh, relink).
    double source_dpi = 0.0;
    // Refresh only: linked layers (lock reason "external") are rebound too.
    bool include_linked = false;
    // Refresh only: the contents are new data, so each layer takes a new
    // placed-layer id and a layer that cannot be rebound fails the walk.
    bool renew_placed_ids = false;
    // The source the layers show afterwards; empty keeps it (refresh only).
    std::string new_source_uuid;
    // Relink and replace: layers whose names begin with the old file's base
    // name take the new one's.
    std::string old_base;
    std::string new_base;
};

// A file name without its folder and its last extension ("photo.jpg" gives
// "photo"), the part of a layer name that names its contents.
std::string smart_object_file_base_name(std::string const& file_name);

// Renders every layer of the document that shows the source again from the
// new picture, rescaling placements and warps that no longer fit it and
// re-keying them as asked. False when a layer that must be rebound cannot
// be; the layers already handled stay changed, so callers work on a copy of
// the document and keep it only on true.
bool rebind_smart_object_layers(Document& document, SmartObjectRebind const& rebind);

// A refresh of every layer of `document` (a working copy the caller owns)
// that shows the source, from `picture`; false when one that must be
// rebound cannot be.
bool refresh_smart_object_layers_for_source(Document& document, std::string const& source_uuid,
    QImage const& picture, double source_dpi, bool include_linked, bool renew_placed_ids,
    std::string_view new_source_uuid);

} // namespace velmor::ui
