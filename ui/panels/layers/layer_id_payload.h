#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QMimeData;

namespace velmor::ui {

// Every layer drag carries the ids of the dragged layers as ASCII decimal,
// one a line, top to bottom, with no line feed after the last.
inline QString const layer_ids_mime_type = QStringLiteral("application/x-velmor-layer-ids");

// Names the list a drag came from. Ids mean something only inside the
// document they were taken from, so a drop is a move only when this token
// is the receiving list's own; a drag from another window or another running
// copy carries the ids but not the token.
inline QString const layer_drag_source_mime_type = QStringLiteral("application/x-velmor-layer-drag-source");

// Zeros are skipped.
QByteArray layer_ids_to_mime_data(std::vector<std::uint64_t> const& ids);

// Empty for a null pointer or data without the format; pieces that are not
// decimal numbers, and zeros, are skipped; order and duplicates are kept.
std::vector<std::uint64_t> layer_ids_from_mime_data(QMimeData const* data);

// A token unique to one list in one process: never reused while the
// process runs, and not guessable by another process.
QByteArray make_layer_drag_source_token();

// True when the data carries the source token and it equals `token`.
bool mime_data_from_layer_drag_source(QMimeData const* data, QByteArray const& token);

} // namespace velmor::ui
