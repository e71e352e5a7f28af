/*
 * Runs the Layer Style dialog, or the installed runner in its place, and returns the accepted
 * settings or nothing. Both overloads keep the same order: try the runner, record the pattern ids
 * in the document's store, build the dialog, run it. The ids have to be taken before the dialog is
 * built, because a pattern adopted from then on must count as new if the run is cancelled.
 */
#include "ui/dialogs/layer_style/layer_style_settings.h"

#include "ui/dialogs/layer_style/layer_style_dialog.h"
#include "ui/shell/dialogs/dialog_position.h"

#include <string>
#include <unordered_set>

namespace velmor::ui {

namespace {

LayerStyleDialogRunner& runner()
{
    // Built on first use, so a runner can be installed even while other static objects are still
    // being set up.
    static LayerStyleDialogRunner installed;
    return installed;
}

} // namespace

void set_layer_style_dialog_runner(LayerStyleDialogRunner installed)
{
    runner() = std::move(installed);
}

namespace {

std::unordered_set<std::string> pattern_ids_of(PatternStore const* store)
{
    std::unordered_set<std::string> ids;
    if (store != nullptr) {
        for (PatternResource const& pattern : store->patterns) {
            ids.insert(pattern.id);
        }
    }
    return ids;
}

std::optional<LayerStyleSettings> run_layer_style_dialog(LayerStyleDialog& dialog, PatternStore* document_patterns,
    std::unordered_set<std::string> const& ids_at_open)
{
    if (run_non_modal_dialog(dialog) != QDialog::Accepted) {
        if (document_patterns != nullptr) {
            // Patterns are told apart by id alone: with a and b at opening and a, b and c on
            // cancel, c is erased. One removed during the run is not put back.
            std::erase_if(document_patterns->patterns,
                [&](PatternResource const& pattern) { return !ids_at_open.contains(pattern.id); });
        }
        return std::nullopt;
    }
    return dialog.accepted_settings();
}

} // namespace

std::optional<LayerStyleSettings> request_layer_style_settings(QWidget* parent, Layer const& layer,
    LayerStylePreview const& preview, PatternStore* document_patterns, PatternLibrary* pattern_library,
    StyleLibrary* style_library, OpenPatternAsImage const& open_pattern, GradientLibrary* gradient_library,
    RgbColor foreground, RgbColor background)
{
    if (runner()) {
        return runner()(layer, preview, open_pattern);
    }
    // Previews and presets adopt patterns into the document's store outside
    // undo; a cancelled run takes back those it added.
    std::unordered_set<std::string> const ids_at_open = pattern_ids_of(document_patterns);
    LayerStyleDialog dialog(parent, layer, preview, document_patterns, pattern_library, style_library, open_pattern,
        gradient_library, foreground, background);
    return run_layer_style_dialog(dialog, document_patterns, ids_at_open);
}

std::optional<LayerStyleSettings> request_layer_style_settings(QWidget* parent, Layer const& layer,
    LayerStylePreview const& preview, PatternStore* document_patterns, DeferredLayerStyleLibraries const& libraries,
    OpenPatternAsImage const& open_pattern, RgbColor foreground, RgbColor background, QRect const& previewed_area)
{
    // The runner returns before the store is read, so patterns it adds are not taken back here.
    if (runner()) {
        return runner()(layer, preview, open_pattern);
    }
    std::unordered_set<std::string> const ids_at_open = pattern_ids_of(document_patterns);
    LayerStyleDialog dialog(parent, layer, preview, document_patterns, libraries, open_pattern, foreground, background);
    // The preview is what the person watches: the dialog opens beside it.
    set_dialog_keep_clear_of(dialog, previewed_area);
    return run_layer_style_dialog(dialog, document_patterns, ids_at_open);
}

} // namespace velmor::ui
