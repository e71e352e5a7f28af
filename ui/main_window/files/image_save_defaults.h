#pragma once

#include "core/model/document.h"
#include "formats/export/image_save_options.h"

// The export options the save dialogs start from, kept in the settings under
// "saveOptions/" so that the next export of any document begins where the
// last one ended.
namespace velmor::ui {

// The stored defaults (the built-in ones where nothing is stored) adapted to
// the document: icon sizes no larger than its longer side (the smallest kept
// when every size is larger), the cursor hotspot from its metadata mapped
// into the largest of those sizes as the writer scales and centres the
// picture, and a
// palette document's BMP depth from its palette size (2-bit up to 4 colours,
// 4-bit up to 16, else 8-bit).
ImageSaveOptions image_save_defaults_for(Document const& document);

// Stores the options as the new defaults; for a palette document the BMP
// encoding and palette choice keep their stored values.
void store_image_save_defaults(ImageSaveOptions const& options, Document const* document);

} // namespace velmor::ui
