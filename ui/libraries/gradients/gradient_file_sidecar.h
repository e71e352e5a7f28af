#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace velmor::ui {

// What the library keeps about one gradient of a GRD file it never rewrites
// (a file of several gradients, or one it could not write back exactly): the
// name and folder the user gave it, or that the user removed it.
struct GradientFileMember {
    bool removed = false;
    QString name;   // a blank name leaves the file's own
    QString folder; // taken trimmed; empty is the top level
};

// The sidecar of such a file: {"gradients": [...]}, one object per gradient
// in file order, {"folder", "name"} or {"removed": true}. Indented JSON.
QByteArray gradient_file_sidecar_bytes(std::vector<GradientFileMember> const& members);

// Per gradient of the file, what its sidecar says; nothing for a gradient the
// sidecar has no object for. A sidecar of the one-gradient form ({"name",
// "folder"}) speaks for the first gradient. Nothing at all when the bytes are
// not a JSON object.
std::optional<std::vector<std::optional<GradientFileMember>>> read_gradient_file_sidecar(QByteArray const& bytes);

} // namespace velmor::ui
