#pragma once

#include "formats/export/image_save_options.h"

#include <QString>

// The export options as defaults kept in the settings under "saveOptions/",
// so that the next save of any document starts where the last one ended.
// Enumerations are stored as words ("rgb24", "paletteFile", "nearest"), which
// stay readable and survive a reordering of the enumerations.
namespace velmor::ui {

// The extension lower-cased, without one leading dot.
QString normalized_save_extension(QString const& extension);

// True for the extensions with an options dialog: jpg, jpeg, bmp, ico and
// cur, in any case and with or without one leading dot.
bool image_save_options_apply_to_extension(QString const& extension);

// The stored defaults, starting from a default record; unreadable values fall
// back to the default. The cursor hotspot and the export scale are not
// stored (the scale is remembered only by the dialog that asks for it).
ImageSaveOptions load_image_save_option_defaults();

// Stores the options as the new defaults. An empty palette path or icon size
// list leaves the stored one as it was.
void save_image_save_option_defaults(ImageSaveOptions const& options);

// The settings words of the enumerations.
QString bmp_encoding_token(BmpEncoding encoding);
QString bmp_palette_mode_token(BmpPaletteMode mode);
QString ico_resample_token(IcoResample resample);

} // namespace velmor::ui
