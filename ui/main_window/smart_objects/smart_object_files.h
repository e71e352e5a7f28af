#pragma once

#include "core/model/smart_object_source.h"
#include "core/model/smart_object_store.h"

#include <QString>

#include <optional>

namespace velmor::ui {

// The whole of a file a smart object takes its contents from, read as a
// document's linked files are: only a regular file within the linked-file
// size limit, so a path naming a pipe or a device cannot hang or exhaust
// memory. None when it cannot be read.
std::optional<SharedBytes> read_smart_object_file(QString const& path);

// Records the file's modification time (local time) and size on a linked
// source, and marks the record to be written from its fields.
void stamp_smart_object_file_date(SmartObjectSource& source, QString const& path);

// A copy of the source holding `bytes` as embedded contents, under the same
// name, so the name's extension still picks the decoder.
SmartObjectSource embedded_probe(SmartObjectSource const& source, SharedBytes bytes);

// Adds a linked source to the first readable "lnkE" block of the store, or
// to a new one after the others; that block is written anew.
void add_linked_smart_object_source(SmartObjectStore& store, SmartObjectSource source);

} // namespace velmor::ui
