#pragma once

#include "core/model/layer.h"
#include "ui/main_window/files/open_document_result.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace velmor::ui {

// Reads one file by its extension: the Photoshop reader for psd and psb, a
// built-in format handler for the formats the program reads itself (falling
// back to the toolkit when the handler fails), the toolkit's image reader for
// everything else. Gives each format its defaults (72 ppi for icon, Targa
// and Aseprite files, which store none; a flat image's layer named after the file;
// partial alpha of a flat image as a layer mask) and picks the active layer.
// A Photoshop file's merged picture comes with it as the file stores it.
// Throws the reader's own exception, or std::runtime_error with the reader's
// sentence; nothing of a failed load survives. Touches no window state and is
// safe on any thread.
OpenDocumentResult load_document_for_open(QString const& path);

// A document read from `path` made ready to open: a flat image's
// transparency kept as its layer's own alpha (an opaque one as plain RGB),
// the active layer chosen, the file's name and extension.
OpenDocumentResult opened_document_result(Document document, QString const& path, QStringList notes);

// The whole file. Throws std::runtime_error "Unable to open file: %1" when it
// cannot be opened or read.
std::vector<std::uint8_t> read_import_file_bytes(QString const& path);

// Adds one for every group, at any depth, whose layer style is not empty.
void count_group_layers_with_effects(std::vector<Layer> const& layers, std::uint64_t& count);

// For every layer at any depth: first += 1 when it keeps a raw blending-ranges
// payload it cannot decode; second += 1 when its group-boundary payload is
// unsupported or not the identity.
void count_unsupported_blend_if_payloads(std::vector<Layer> const& layers,
    std::pair<std::uint64_t, std::uint64_t>& counts);

} // namespace velmor::ui
