/*
 * Collects the sentences that tell where an opened PSD may look or export differently elsewhere,
 * and shows them in a dialog. Document-wide checks run first, then a recursive walk visits the
 * layers; helpers either return a sentence or append to one shared list. A helper with nothing to
 * say returns an empty string, which the walk appends all the same, so the raw list holds blanks
 * and repeats until the last pass of compatibility_warnings_for_document drops them. The document
 * is read through const references, and the dialog is built after the list is known to hold
 * something.
 */
#include "ui/main_window/report/compatibility_report.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/text_layer_keys.h"
#include "core/pixels/blend_if.h"
#include "formats/psd/image_resources.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string_view>

namespace velmor::ui {
namespace {

QString name_of(Layer const& layer)
{
    return QString::fromStdString(layer.name());
}

// Gives an empty string both for a missing key and for a key stored with an empty value. A caller
// that must tell the two apart passes `present`, which may be null.
std::string metadata_value(Layer const& layer, char const* key, bool* present = nullptr)
{
    auto const found = layer.metadata().find(key);
    if (present != nullptr) {
        *present = found != layer.metadata().end();
    }
    return found == layer.metadata().end() ? std::string() : found->second;
}

// A document without the color mode entry is treated like an RGB one and gets no sentence.
QString color_mode_warning(Document const& document)
{
    auto const& values = document.metadata().values;
    auto const mode = values.find("psd.color_mode");
    if (mode == values.end() || mode->second == "RGB") {
        return {};
    }
    if (mode->second == "CMYK") {
        return QObject::tr(
            "The source color mode is CMYK; Velmor converted the pixels to RGB/RGBA for editing and will "
            "export RGB PSD data from this document.");
    }
    // Other modes are named by their stored text, so a value of "Lab" gives "The source color mode
    // is Lab; ...".
    return QObject::tr("The source color mode is %1; Velmor currently edits through RGB/RGBA workflows.")
        .arg(QString::fromStdString(mode->second));
}

void add_smart_object_source_warning(Document const& document, QList<QString>& warnings)
{
    // Each source counts, with or without data, but the size adds up just the data that is held.
    // Two sources of 1572864 and 1048576 bytes make 2621440 bytes, which divided by 1048576 is
    // shown as "2 ... (2.5 MB)".
    long long count = 0;
    double bytes = 0.0;
    for (SmartObjectLinkBlock const& block : document.metadata().smart_objects.blocks) {
        for (SmartObjectSource const& source : block.sources) {
            ++count;
            if (source.data) {
                bytes += static_cast<double>(source.data->size());
            }
        }
    }
    if (count != 0) {
        warnings.append(
            QObject::tr("The document embeds %1 smart object source file(s) (%2 MB); they round-trip byte-for-byte.")
                .arg(count)
                .arg(bytes / 1048576.0, 0, 'f', 1));
    }
}

// Says how a text layer's pixels came about, or returns an empty string when neither a source
// block nor the placeholder status is found.
QString text_layer_warning(Layer const& layer)
{
    bool has_source_key = false;
    std::string source = metadata_value(layer, text_source_block_key, &has_source_key);
    // The raw blocks are searched when the metadata lacks the key. A key that is present but empty
    // stops the search and leaves `source` empty.
    if (!has_source_key) {
        for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
            if (block.key == "TySh" || block.key == "tySh") {
                source = block.key;
                break;
            }
        }
    }
    // The placeholder case is tested first: such a layer may have a source block as well, and the
    // sentence below would then wrongly say that its pixels come from the PSD preview.
    if (metadata_value(layer, text_raster_status_key) == text_raster_placeholder) {
        QString const from = source.empty() ? QObject::tr("text data") : QString::fromStdString(source);
        // Both values go into one arg call, which replaces the markers in a single pass, so a
        // layer named "%2" keeps its name.
        return QObject::tr("%1: extracted editable PSD text from %2, but Velmor generated a placeholder raster preview "
                           "because the PSD text pixels were not visible.")
            .arg(name_of(layer), from);
    }
    if (!source.empty()) {
        return QObject::tr(
            "%1: extracted editable PSD text from %2 and preserved the original PSD text block; the current "
            "pixels use the PSD raster preview until the text is edited.")
            .arg(name_of(layer), QString::fromStdString(source));
    }
    return {};
}

// Turns the lock reason into a sentence. An empty reason means there is nothing to report; a
// reason without a sentence of its own ends in the last one, which shows the reason's raw text in
// brackets.
QString smart_object_warning(Layer const& layer)
{
    std::string const reason = smart_object_lock_reason(layer);
    if (reason.empty()) {
        return {};
    }
    if (reason == "filters") {
        return QObject::tr(
            "%1 is a smart object with Smart Filters; Velmor preserves them and shows Photoshop's preview "
            "(rasterize the layer to edit it here).")
            .arg(name_of(layer));
    }
    if (reason == "external") {
        return QObject::tr(
            "%1 is a smart object linked to an external file; Velmor preserves it and can update it from disk "
            "when the source file is available.")
            .arg(name_of(layer));
    }
    if (reason == "non_affine" || reason == "warp") {
        return QObject::tr("%1 is a smart object with a warp or perspective transform; Velmor preserves it and shows "
                           "Photoshop's preview (rasterize the layer to edit it here).")
            .arg(name_of(layer));
    }
    return QObject::tr("%1 is a smart object Velmor can only preserve, not edit (%2).")
        .arg(name_of(layer), QString::fromStdString(reason));
}

// Groups don't get here, because add_layer_warnings returns before this call for them. Without
// that, they would fall into the "unsupported layer kind" sentence.
QString kind_warning(Layer const& layer)
{
    if (layer.kind() == LayerKind::adjustment) {
        std::optional<AdjustmentSettings> const settings = adjustment_settings_from_layer(layer);
        // An adjustment layer whose settings can't be read gets the warning too; the missing value
        // is tested first, so `settings` isn't dereferenced when empty.
        if (!settings || (settings->kind != AdjustmentKind::levels && settings->kind != AdjustmentKind::hue_saturation)) {
            return QObject::tr(
                "%1 is a Velmor-native adjustment layer; it round-trips in Velmor PSDs but may appear as an "
                "unsupported adjustment in other editors.")
                .arg(name_of(layer));
        }
        return {};
    }
    if (layer.kind() != LayerKind::pixel && layer.kind() != LayerKind::text) {
        return QObject::tr("%1 uses an unsupported layer kind and may not export as editable PSD data.")
            .arg(name_of(layer));
    }
    return {};
}

void add_unknown_block_warning(Layer const& layer, QList<QString>& warnings)
{
    if (int const count = unknown_psd_layer_block_count(layer); count > 0) {
        warnings.append(QObject::tr("%1 preserves %2 unknown PSD layer block(s).").arg(name_of(layer)).arg(count));
    }
}

// Appends the lines of one layer and, for a group, of everything below it. The checks above the
// group branch hold for groups and plain layers alike; those after it concern text, smart objects
// and pixels, which are asked of non-group layers.
void add_layer_warnings(Layer const& layer, QList<QString>& warnings)
{
    bool const group = layer.kind() == LayerKind::group;
    if (group && !layer.layer_style().empty()) {
        warnings.append(
            QObject::tr("%1 is a group with layer effects. Velmor preserves them for PSD round-trip but does not "
                        "render group layer effects yet.")
                .arg(name_of(layer)));
    }
    auto const& satins = layer.layer_style().satins;
    if (std::any_of(satins.begin(), satins.end(), [](SatinEffect const& satin) { return satin.custom_contour_preserved; })) {
        warnings.append(
            QObject::tr("%1 contains Photoshop Satin contour settings that Velmor cannot render or edit (a custom "
                        "curve or anti-aliasing). Velmor preserves them until layer styles are edited, then uses the "
                        "non-anti-aliased Linear contour.")
                .arg(name_of(layer)));
    }
    // Both tests are needed: a layer that carries no raw ranges stays silent whatever its status
    // says.
    if (!layer.raw_psd_blending_ranges().empty() && layer.blend_if_payload_status() == BlendIfPayloadStatus::unsupported) {
        warnings.append(
            QObject::tr("%1 contains Photoshop Blend If data for an unsupported color mode or payload shape. Velmor "
                        "preserves it for PSD round-trip but does not render or edit it.")
                .arg(name_of(layer)));
    }
    auto const& boundary = layer.raw_psd_group_boundary_blending_ranges();
    // Boundary data that is well formed and changes nothing is left out, so ordinary groups don't
    // fill the report.
    if (!boundary.empty() && blend_if_payload_has_non_identity_or_unsupported(boundary)) {
        warnings.append(
            QObject::tr("%1 contains Blend If data on a Photoshop group-boundary record. Velmor preserves that "
                        "boundary data but does not render or edit it.")
                .arg(name_of(layer)));
    }
    if (group) {
        add_unknown_block_warning(layer, warnings);
        // The children follow the group's own lines, which gives the report its order; the
        // recursion goes as deep as the groups are nested.
        for (Layer const& child : layer.children()) {
            add_layer_warnings(child, warnings);
        }
        return;
    }
    // These three calls may append empty strings; the caller's last pass removes them.
    if (layer_is_text(layer)) {
        warnings.append(text_layer_warning(layer));
    }
    warnings.append(smart_object_warning(layer));
    warnings.append(kind_warning(layer));
    if (layer.kind() == LayerKind::pixel && !layer.pixels().empty()) {
        PixelFormat const format = layer.pixels().format();
        // Passes 8-bit pixels with three or more channels. An 8-bit layer with one channel is
        // reported, and so is a 16-bit one with four.
        if (format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
            warnings.append(
                QObject::tr("%1 uses a pixel format that can render but is not fully editable in this build.")
                    .arg(name_of(layer)));
        }
    }
    add_unknown_block_warning(layer, warnings);
}

} // namespace

int unknown_psd_layer_block_count(Layer const& layer)
{
    // A block whose key is in this list is not counted. A key the program learns to read or write
    // must be added here, or the report goes on calling it unknown.
    static constexpr std::array<std::string_view, 13> read_here{
        "luni", "vmFX", "vmAD", "levl", "hue2", "lfx2", "lrFX", "lsct", "lsdk", "SoLd", "SoLE", "PlLd", "plLd"};
    int count = 0;
    for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
        // For example, the blocks "luni", "iOpa" with 4 bytes of data, "iOpa" with 5 bytes and
        // "abcd" add 0, 0, 1 and 1, which makes 2.
        if (block.key.size() != 4) {
            ++count;
        } else if (block.key == "iOpa") {
            count += block.data.size() != 4 ? 1 : 0;
        } else if (std::find(read_here.begin(), read_here.end(), block.key) == read_here.end()) {
            ++count;
        }
    }
    return count;
}

QList<QString> compatibility_warnings_for_document(Document const& document)
{
    QList<QString> warnings;
    warnings.append(color_mode_warning(document));
    auto const& resources = document.metadata().raw_image_resources;
    if (std::size_t const kept = psd::kept_unknown_image_resource_count(resources); kept > 0) {
        warnings.append(
            QObject::tr("The document preserves %1 unknown PSD image resource(s).").arg(static_cast<qulonglong>(kept)));
    }
    add_smart_object_source_warning(document, warnings);
    for (Layer const& layer : document.layers()) {
        add_layer_warnings(layer, warnings);
    }

    // The first appearance of a sentence keeps its place and later equal ones are dropped. Two
    // layers with the same name and the same trouble therefore share one line, since the sentence
    // holds nothing else to tell them apart.
    QList<QString> result;
    QSet<QString> seen;
    for (QString const& warning : warnings) {
        // Trimming serves the blank test alone; the sentence is kept as it was built.
        if (warning.trimmed().isEmpty() || seen.contains(warning)) {
            continue;
        }
        seen.insert(warning);
        result.append(warning);
    }
    return result;
}

void show_compatibility_report(QWidget* parent, Document const& document, QString const& name)
{
    // The list is made before any widget, so a document with nothing to report opens no dialog.
    QList<QString> const warnings = compatibility_warnings_for_document(document);
    if (warnings.isEmpty()) {
        return;
    }
    // The dialog lives on the stack and its widgets are its children, so they all go when the
    // function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("velmorCompatibilityReportDialog"));
    dialog.setWindowTitle(QObject::tr("PSD Compatibility Report"));
    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    QString const shown_name = name.isEmpty() ? QObject::tr("document") : name;
    QVBoxLayout* content = install_dark_dialog_chrome(
        dialog, outer, QObject::tr("Compatibility: %1").arg(shown_name), DialogChromeCloseMode::Close);
    // A file may be called "<b>x</b>.psd": the header shows it as it is.
    if (auto* title = dialog.findChild<QLabel*>(QStringLiteral("dialogChromeTitleLabel"))) {
        title->setTextFormat(Qt::PlainText);
    }

    auto* intro
        = new QLabel(QObject::tr("Velmor preserved the editable data it understands and flagged areas that may differ "
                                 "from Photoshop or other PSD editors."),
            &dialog);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    content->addWidget(intro);

    QString text;
    for (QString const& warning : warnings) {
        text += QStringLiteral("- ") + warning + QLatin1Char('\n');
    }
    // A plain text edit shows layer names as typed, even those that look like markup, and
    // read-only text can still be selected and copied.
    auto* list = new QPlainTextEdit(&dialog);
    list->setObjectName(QStringLiteral("compatibilityReportText"));
    list->setReadOnly(true);
    list->setMinimumSize(520, 220);
    list->setPlainText(text.trimmed());
    content->addWidget(list, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    content->addWidget(buttons);
    exec_dialog(dialog);
}

} // namespace velmor::ui
