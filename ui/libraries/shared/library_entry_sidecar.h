#pragma once

#include <QByteArray>
#include <QString>

namespace velmor::ui {

// The sidecar of a pattern or a style: "id" and "name" always, "sourceId"
// and "folder" only when set (the folder trimmed). Indented JSON.
QByteArray library_entry_sidecar_bytes(QString const& id, QString const& source_id, QString const& name,
    QString const& folder);

// Applies a sidecar (of a gradient, a pattern or a style) to the values its
// payload file gave: a non-empty "id"
// replaces the id as it stands, "sourceId" is taken as it stands, a name not
// blank replaces the name trimmed, "folder" is taken trimmed. Missing or
// non-string values read as empty. False when the bytes are not a JSON
// object: the values then stay as they were.
bool read_library_entry_sidecar(QByteArray const& bytes, QString& id, QString& source_id, QString& name,
    QString& folder);

} // namespace velmor::ui
