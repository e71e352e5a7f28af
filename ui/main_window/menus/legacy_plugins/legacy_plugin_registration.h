#pragma once

#include "ui/shell/plugins/legacy_plugin_probe.h"
#include "ui/shell/plugins/plugin_host.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmor::ui {

// Where the program's own test plug-ins live: a folder beside the executable.
QString bundled_legacy_plugin_folder();

// The readable ".8bf", ".8bi" and ".8li" files of a folder, as absolute paths
// sorted by name; a missing folder gives none.
QList<QString> legacy_plugin_files_in_folder(QString const& folder);

// "filter", "file-format", "automation" or "unknown": the report's kind word,
// never translated.
QString legacy_plugin_kind_word(int kind);

// The descriptor a classified candidate file is registered under: the id is
// "legacy.photoshop." plus the file name without its last extension.
PluginDescriptor legacy_plugin_descriptor(QString const& path, LegacyPluginProbeResult const& probe);

// Classifies the file (never loading or running it), appends one report line
// "<file>: <verdict> (<kind>, <architecture>)" when `report` is given, and
// registers a candidate unless its id is already known. Returns a copy of the
// registered descriptor, or nothing when the file is no candidate or the
// registry refused it.
std::optional<PluginDescriptor> register_legacy_plugin_file(PluginHost& host, QString const& path,
    QList<QString>* report);

} // namespace velmor::ui
