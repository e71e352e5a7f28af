#pragma once

#include "formats/registry/format_registry.h"

namespace velmor {

// Registers the nine built-in handlers, in this order: PSD, BMP, ICO, TGA,
// Aseprite, PCX, ILBM, HEIF (recognition only; its read always fails so the
// toolkit decodes the file) and camera raw (developed with default settings).
void register_builtin_formats(FormatRegistry& registry);

// The process-wide registry of the built-in handlers, built once on first use
// from any thread and never changed afterwards, so its handler pointers stay
// valid for the life of the process.
FormatRegistry& builtin_format_registry();

} // namespace velmor
