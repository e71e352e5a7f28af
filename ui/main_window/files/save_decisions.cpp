#include "ui/main_window/files/save_decisions.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/pixels/blend_if.h"
#include "formats/ico/ico_document_io.h"
#include "ui/main_window/files/file_format_table.h"
#include "ui/shell/helpers/file_dialog_folders.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <string>

namespace velmor::ui {

namespace {

bool blend_if_is_neutral(Layer const& layer)
{
    if (layer.blend_if_payload_status() == BlendIfPayloadStatus::unsupported) {
        return layer.raw_psd_blending_ranges().empty();
    }
    return blend_if_is_identity(layer.blend_if());
}

} // namespace

bool document_has_layer_structure(Document const& document)
{
    auto const& layers = document.layers();
    if (layers.empty()) {
        return false;
    }
    if (layers.size() >= 2) {
        return true;
    }
    Layer const& layer = layers.front();
    return layer.kind() != LayerKind::pixel || !layer.children().empty() || layer_is_text(layer)
        || layer_is_smart_object(layer) || (layer.mask() && !layer_mask_is_document_alpha(layer))
        || !blend_if_is_neutral(layer) || !layer.layer_style().empty();
}

bool layers_use_fill_opacity(std::vector<Layer> const& layers)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            if (layers_use_fill_opacity(layer.children())) {
                return true;
            }
        } else if (std::abs(static_cast<double>(layer.fill_opacity()) - 1.0) > 0.0001) {
            return true;
        }
    }
    return false;
}

bool layers_are_icon_sizes(std::vector<Layer> const& layers)
{
    if (layers.empty()) {
        return false;
    }
    for (Layer const& layer : layers) {
        if (!ico::is_icon_size_layer(layer)) {
            return false;
        }
    }
    return true;
}

bool save_keeps_layers(Document const& document, QString const& extension)
{
    if (!extension_keeps_layers(extension)) {
        return false;
    }
    if (extension == QLatin1String("ico") || extension == QLatin1String("cur")) {
        return layers_are_icon_sizes(document.layers());
    }
    return true;
}

bool save_is_flattening(Document const& document, QString const& extension)
{
    return !save_keeps_layers(document, extension) && document_has_layer_structure(document);
}

QString save_as_initial_path(Document const& document, QString const& session_path, QString const& title,
    QString const& untitled_name)
{
    QString const suggested = title.isEmpty() ? untitled_name : title;
    QString const initial = file_dialog_initial_path(session_path, suggested);
    QString const extension = lower_suffix(initial);
    if (!extension_is_read_only_format(extension) && !save_is_flattening(document, extension)) {
        return initial;
    }
    QFileInfo const info(initial);
    QString const base = is_known_image_extension(extension) ? info.completeBaseName() : info.fileName();
    return QDir(info.path()).filePath(base + QStringLiteral(".psd"));
}

QString flat_export_initial_path(QString const& title, QString const& untitled_title)
{
    QString const name = QFileInfo(title.isEmpty() ? untitled_title : title).completeBaseName();
    return file_dialog_initial_path(QString(), name + QStringLiteral(".png"));
}

ImageSaveOptions save_options_in_force(std::optional<ImageSaveOptions> const& given, QString const& path,
    QString const& extension, std::optional<ImageSaveOptions> const& remembered, QString const& remembered_path,
    QString const& remembered_extension, ImageSaveOptions const& defaults)
{
    if (given) {
        return *given;
    }
    if (image_save_options_apply_to_extension(extension) && remembered && remembered_path == path
        && remembered_extension == extension) {
        return *remembered;
    }
    return defaults;
}

bool paths_name_same_file(QString const& first, QString const& second)
{
    QFileInfo const a(first);
    QFileInfo const b(second);
    QString const canonical = a.canonicalFilePath();
    return canonical.isEmpty() ? a.absoluteFilePath() == b.absoluteFilePath() : canonical == b.canonicalFilePath();
}

} // namespace velmor::ui
