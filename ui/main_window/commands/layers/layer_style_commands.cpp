// Layer styles from the window's side: the Layer Style dialog with a live
// preview and one undo step, the style clipboard, deleting styles, the
// actions' states, and the preset libraries.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "ui/main_window/commands/layers/preset_library_load.h"

#include "core/model/layer_bounds.h"
#include "core/pixels/visible_alpha.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"
#include "ui/dialogs/layer_style/layer_style_settings.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/patterns/pattern_library_entry.h"
#include "ui/libraries/styles/style_library.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QSettings>
#include <QStatusBar>
#include <QPointer>
#include <QTextEdit>

#include <cmath>
#include <functional>

namespace velmor::ui {

namespace {

// Keeps the three colour channels and drops the alpha.
RgbColor rgb_of(QColor const& color)
{
    return RgbColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue())};
}

// Where the layer shows on the screen, as far as the canvas shows it; empty
// where it does not show.
QRect layer_on_screen(CanvasWidget const* canvas, Layer const& layer)
{
    if (canvas == nullptr || !canvas->isVisible()) {
        return {};
    }
    // What the layer paints, not its whole buffer (often the document's size).
    std::optional<Rect> const painted = layer_visible_alpha_bounds(layer, layer.bounds());
    // If no visible alpha is found, the layer's render bounds stand in for it.
    Rect const bounds = painted ? layer_bounds_with_effects(layer, *painted) : layer_render_bounds(layer);
    // Cut to the canvas in widget coordinates first, then moved to screen coordinates. A layer
    // reaching from x = -50 to 150 in the widget is reported as 150 wide, beginning at the
    // canvas's left edge.
    QRect const shown = canvas->widget_rect_for_document_rect(to_qrect(bounds)) & canvas->rect();
    return shown.isEmpty() ? QRect() : QRect(canvas->mapToGlobal(shown.topLeft()), shown.size());
}

// Holds Blend If twice: the decoded thresholds to compare with the dialog's answer, and the raw
// payload to write back when they are unchanged.
struct SavedBlendIf {
    LayerBlendIf thresholds;
    std::vector<std::uint8_t> payload;
    bool rgb_compatible = true;
};

// The layer as the dialog found it, and the document's patterns then.
struct SavedLayerStyleValues {
    // Document and canvas are borrowed, so both must outlive this record. The layer is kept by id
    // and looked up again at each use, and a layer that has gone is skipped.
    Document* document = nullptr;
    CanvasWidget* canvas = nullptr;
    unsigned long long layer_id = 0;
    float opacity = 1.0f;
    float fill_opacity = 1.0f;
    BlendMode blend_mode = BlendMode::normal;
    LayerStyle style;
    SavedBlendIf blend_if;
    std::vector<PatternResource> patterns;
};

// A pattern the user asked to open as an image. It waits here until the dialog has closed, because
// opening it adds another document session, while the running edit still works on the present
// document.
struct PendingPatternImage {
    QString name;
    PixelBuffer pixels;
};

// Writes the dialog's values to the layer, for the live preview as well as for the accepted
// result. Percentages become fractions and are clamped, so 45 gives 0.45 and 130 gives 1.0. As
// every value is set anew, one preview does not build on the one before.
void apply_layer_style_settings(SavedBlendIf const& saved, Layer& layer, LayerStyleSettings const& settings)
{
    layer.set_opacity(std::clamp(static_cast<float>(settings.opacity) / 100.0f, 0.0f, 1.0f));
    layer.set_fill_opacity(std::clamp(static_cast<float>(settings.fill_opacity) / 100.0f, 0.0f, 1.0f));
    layer.set_blend_mode(settings.blend_mode);
    layer.layer_style() = settings.layer_style;
    // New thresholds are written when the user changed them or asked to replace a payload that is
    // not supported.
    if (settings.replace_unsupported_blend_if || !(settings.blend_if == saved.thresholds)) {
        layer.set_blend_if(settings.blend_if, settings.replace_unsupported_blend_if);
    } else {
        // Untouched, even an undecodable payload comes back byte for byte.
        layer.set_blend_if_payload(saved.payload, saved.rgb_compatible);
    }
}

// Whether OK would leave the layer as the dialog found it. The dialog shows
// opacities in whole percent, so a file's 50.2 % taken back as 50 is no change.
bool layer_style_settings_change_layer(SavedLayerStyleValues const& saved, LayerStyleSettings const& settings)
{
    // Rounds to the nearest percent: a stored 0.496 counts as 50, where cutting off the fraction
    // would give 49 and report a change nobody made.
    auto const percent = [](float opacity) { return static_cast<int>(std::lround(opacity * 100.0f)); };
    return settings.opacity != percent(saved.opacity) || settings.fill_opacity != percent(saved.fill_opacity)
        || settings.blend_mode != saved.blend_mode || !(settings.layer_style == saved.style)
        || settings.replace_unsupported_blend_if || !(settings.blend_if == saved.blend_if.thresholds);
}

// Undoes whatever the preview wrote. It is noexcept because it also runs from a destructor,
// possibly while another exception is already on its way.
void restore_saved_layer_style_values(SavedLayerStyleValues const& saved) noexcept
{
    // The patterns are put back before the layer is looked up, so they return even when the layer
    // no longer exists.
    saved.document->metadata().patterns.patterns = saved.patterns;
    Layer* layer = saved.document->find_layer(saved.layer_id);
    if (layer == nullptr) {
        return;
    }
    // Measured while the previewed style is still on the layer, so the repaint also covers effects
    // that reached further than the restored ones.
    Rect const before = layer_render_bounds(*layer);
    layer->set_opacity(saved.opacity);
    layer->set_fill_opacity(saved.fill_opacity);
    layer->set_blend_mode(saved.blend_mode);
    layer->layer_style() = saved.style;
    layer->set_blend_if_payload(saved.blend_if.payload, saved.blend_if.rgb_compatible);
    if (saved.canvas != nullptr) {
        saved.canvas->document_changed(changed_qrect(unite_rect(before, layer_render_bounds(*layer))));
    }
}

// Puts the layer back as the dialog found it on every way out, exceptions
// included, unless the accepted result was written.
class RestoreOnExit {
public:
    // Keeps a reference to the saved values, which therefore have to be declared before the guard
    // and outlive it.
    explicit RestoreOnExit(SavedLayerStyleValues const& saved) : saved_(saved) {}
    ~RestoreOnExit()
    {
        if (armed_) {
            restore_saved_layer_style_values(saved_);
        }
    }
    // A copy would restore a second time, possibly over an accepted result.
    RestoreOnExit(RestoreOnExit const&) = delete;
    RestoreOnExit& operator=(RestoreOnExit const&) = delete;
    void disarm() { armed_ = false; }

private:
    SavedLayerStyleValues const& saved_;
    bool armed_ = true;
};

// `library` is asked only for a pattern neither the document nor `first`
// holds: the window's library may still be in the making, and a live preview
// must not wait for it when the document has every pattern already.
void ensure_style_patterns(Document& document, LayerStyle const& style,
    std::function<PatternLibrary*()> const& library, std::vector<PatternResource> const* first)
{
    // For each pattern the style uses, the sources are asked in a fixed order: the document,
    // `first`, the window's library, then the bundled patterns. An id found in none of them is
    // passed over without a message, and the style keeps its reference.
    std::vector<std::string> ids;
    collect_referenced_pattern_ids(style, ids);
    PatternStore& store = document.metadata().patterns;
    for (std::string const& id : ids) {
        if (store.find(id) != nullptr) {
            continue;
        }
        if (first != nullptr) {
            auto found = std::find_if(
                first->begin(), first->end(), [&](PatternResource const& resource) { return resource.id == id; });
            if (found != first->end()) {
                store.adopt(*found);
                continue;
            }
        }
        // This call can block until a running library load has finished, so it comes after the two
        // sources already at hand.
        if (PatternLibrary const* made = library()) {
            if (std::optional<PatternResource> resource = made->resource(QString::fromStdString(id))) {
                store.adopt(*resource);
                continue;
            }
        }
        if (std::optional<PatternResource> bundled = bundled_pattern_resource(id)) {
            store.adopt(*bundled);
        }
    }
}

void open_pending_pattern_images(
    LayerWindowHooks const& hooks, WindowServices& services, std::vector<PendingPatternImage>& pending)
{
    // Each image becomes a document of its own with one layer. The session asked for next is taken
    // to be the one just added, and its stacks are emptied so that its history begins with the
    // opened image and undo cannot go behind it.
    for (PendingPatternImage& entry : pending) {
        Document document(entry.pixels.width(), entry.pixels.height(), PixelFormat::rgba8());
        document.add_pixel_layer(entry.name.toStdString(), entry.pixels);
        hooks.add_document_session(std::move(document), entry.name);
        DocumentSession& session = services.session();
        session.undo_stack.clear();
        session.redo_stack.clear();
        hooks.clear_history_list();
        hooks.update_history(QCoreApplication::translate("velmor::ui::MainWindow", "Open pattern as image"));
        services.update_undo_redo_actions();
        services.show_status(
            QCoreApplication::translate("velmor::ui::MainWindow", "Opened pattern \"%1\" as a new image").arg(entry.name));
    }
    pending.clear();
}

} // namespace

namespace {

// The window's library load in flight, if any: adopting it first keeps every
// use seeing the libraries a first open started to make.
void finish_preset_library_load(QObject& window)
{
    // Looks among the window's direct children only, where the background load is placed when it
    // is created. With no load running, nothing happens.
    if (auto* load = window.findChild<PresetLibraryLoad*>(QString(), Qt::FindDirectChildrenOnly)) {
        load->finish();
    }
}

int preset_version(char const* key)
{
    // Gives 0 when no version has been recorded yet.
    return app_settings().value(QString::fromLatin1(key), 0).toInt();
}

void record_preset_version(char const* key, int version)
{
    QSettings settings = app_settings();
    settings.setValue(QString::fromLatin1(key), version);
}

// The version written under each key, 2 for patterns, 2 for styles and 1 for gradients, stands
// both in the background load's callback and in the library getters. The two places have to agree,
// otherwise the recorded number would depend on which path made the library.
constexpr char const* patterns_version_key = "patterns/defaultPatternsVersion";
constexpr char const* styles_version_key = "styles/defaultStylesVersion";
constexpr char const* gradients_version_key = "gradients/defaultGradientsVersion";

} // namespace

// The preview writes into the real layer, so the order matters: save the values, lock other edits,
// run the dialog, restore, take the snapshot, and then write the accepted settings. A snapshot
// taken before the restore would record a previewed style as the state to return to.
void LayerCommands::edit_active_layer_style()
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    if (!services_.has_active_document()) {
        return;
    }
    // An open text edit is committed before the layer is looked up, so the values saved below
    // already include its outcome.
    if (canvas() != nullptr && canvas()->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) != nullptr
        && hooks_.commit_active_text_editor()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Document& doc = services_.document();
    // Edits the active layer alone, even when several are selected, unlike pasting and deleting
    // styles.
    Layer const* layer = doc.active_layer_id() ? doc.find_layer(*doc.active_layer_id()) : nullptr;
    if (layer == nullptr) {
        return;
    }
    SavedLayerStyleValues saved;
    saved.document = &doc;
    saved.canvas = canvas();
    saved.layer_id = layer->id();
    saved.opacity = layer->opacity();
    saved.fill_opacity = layer->fill_opacity();
    saved.blend_mode = layer->blend_mode();
    saved.style = layer->layer_style();
    saved.blend_if = {layer->blend_if(), layer->raw_psd_blending_ranges(), layer->blend_if_rgb_compatible()};
    // A full copy of the list, because previewing can add patterns to the document that must
    // disappear again on Cancel.
    saved.patterns = doc.metadata().patterns.patterns;
    std::vector<PendingPatternImage> pending;

    // The libraries the window lacks are made on a worker while the dialog
    // opens on its first page, which shows none of them; the dialog takes
    // them when they are made or the moment it needs them.
    auto layer_style_libraries_in_background = [this] {
        // A load still running from an earlier opening is used again, so two workers do not make
        // the same libraries.
        auto* load = window_.findChild<PresetLibraryLoad*>(QString(), Qt::FindDirectChildrenOnly);
        if (load == nullptr && (pattern_library_ == nullptr || style_library_ == nullptr || gradient_library_ == nullptr)) {
            PresetLibraryLoad::Wanted const wanted{
                pattern_library_ == nullptr, style_library_ == nullptr, gradient_library_ == nullptr};
            PresetLibraryVersions const versions{preset_version(patterns_version_key),
                preset_version(styles_version_key), preset_version(gradients_version_key)};
            load = new PresetLibraryLoad(&window_, wanted, versions, [this](MadePresetLibraries const& made) {
                // A library the worker could not make stays null and is made
                // where it is first needed.
                auto take = [this](auto*& slot, auto* library, bool complete, char const* key, int version) {
                    // The slot is tested again because the library may have been made elsewhere
                    // while the worker ran. A second one is deleted, so the pointer held by the
                    // window's commands does not change under its users. A null result also ends
                    // in the delete, which does nothing then.
                    if (library != nullptr && slot == nullptr) {
                        slot = library;
                        // From here on the window owns the library and destroys it with its other
                        // children.
                        slot->setParent(&window_);
                        // An incomplete library is used, but its version is not recorded, so the
                        // next making is given the old number again.
                        if (complete) {
                            record_preset_version(key, version);
                        }
                    } else {
                        delete library;
                    }
                };
                take(pattern_library_, made.patterns, made.patterns_complete, patterns_version_key, 2);
                take(style_library_, made.styles, made.styles_complete, styles_version_key, 2);
                take(gradient_library_, made.gradients, made.gradients_complete, gradients_version_key, 1);
                // Deleted later and not at once, because the load's own callback is still running
                // at this point.
                if (auto* done = window_.findChild<PresetLibraryLoad*>(QString(), Qt::FindDirectChildrenOnly)) {
                    done->deleteLater();
                }
            });
        }
        // Becomes null when the load is deleted, and is null from the start when no library was
        // missing. In both cases `ready` answers true, as there is nothing left to wait for.
        QPointer<PresetLibraryLoad> const guarded(load);
        DeferredLayerStyleLibraries deferred;
        deferred.ready = [guarded] { return guarded == nullptr || guarded->made(); };
        // The getters finish a running load first and then make whatever is still missing, so this
        // can block the dialog for a while.
        deferred.wait = [this] { return LayerStyleLibraries{pattern_library(), style_library(), gradient_library()}; };
        return deferred;
    };

    std::optional<LayerStyleSettings> accepted;
    {
        // While this is held, commands that ask for the lock, such as deleting layers, refuse to
        // run. It is declared before the restore guard, so on an exception the guard is destroyed
        // first and the layer is put back with the lock still in place.
        PreviewDialogEditLock lock = services_.lock_preview_dialog_edits();
        RestoreOnExit restore(saved);
        LayerStylePreview preview = [this, &saved](LayerStyleSettings const& settings) {
            Layer* target = saved.document->find_layer(saved.layer_id);
            if (target == nullptr) {
                return;
            }
            // Every preview starts again from the saved patterns, so those of styles tried and
            // dropped do not pile up. With A saved and B added by the last preview, the list
            // returns to A, and B comes back from `current` only if the new style uses it, without
            // asking the library.
            std::vector<PatternResource> const current = saved.document->metadata().patterns.patterns;
            saved.document->metadata().patterns.patterns = saved.patterns;
            ensure_style_patterns(*saved.document, settings.layer_style, [this] { return pattern_library(); }, &current);
            apply_layer_style_settings(saved.blend_if, *target, settings);
            if (saved.canvas != nullptr) {
                // Repaints through the canvas's preview call, unlike the restore and the final
                // write, which name the changed rectangle.
                saved.canvas->document_changed_async_preview();
            }
        };
        OpenPatternAsImage open_pattern = [this, &pending](QString const& name, PixelBuffer const& pixels) {
            // Copies the pixels, so the request does not depend on anything the dialog owns.
            pending.push_back({name, pixels});
            services_.show_status(
                tr("\"%1\" will open as a new image when the Layer Style dialog closes").arg(name));
        };
        // Without a canvas, black and white stand in for the user's colours.
        QColor const foreground = canvas() != nullptr ? canvas()->primary_color() : QColor(Qt::black);
        QColor const background = canvas() != nullptr ? canvas()->secondary_color() : QColor(Qt::white);
        accepted = request_layer_style_settings(services_.dialog_parent(), *layer, preview, &doc.metadata().patterns,
            layer_style_libraries_in_background(), open_pattern, rgb_of(foreground), rgb_of(background),
            layer_on_screen(canvas(), *layer));
        // Copied before the restore takes these patterns out of the document again. The final
        // write finds the patterns of the accepted style here.
        std::vector<PatternResource> const previewed = doc.metadata().patterns.patterns;
        // The restore runs here, before the snapshot, on every way out: the
        // snapshot holds the layer exactly as the dialog found it.
        restore_saved_layer_style_values(saved);
        // The restore has just been done by hand. Left armed, the guard would run at the end of
        // the block and overwrite the accepted settings.
        restore.disarm();
        lock.release();
        // Pressing OK without a change is treated like Cancel: no undo step, no status message.
        if (accepted && !layer_style_settings_change_layer(saved, *accepted)) {
            accepted.reset();
        }
        if (accepted) {
            services_.push_undo_snapshot(tr("Layer style"));
            if (Layer* target = services_.document().find_layer(saved.layer_id)) {
                // Done here and not in the preview, because the restore puts the style back but
                // not this source data. A cancelled dialog would otherwise lose it.
                clear_layer_psd_style_source(*target);
                ensure_style_patterns(
                    services_.document(), accepted->layer_style, [this] { return pattern_library(); }, &previewed);
                Rect const before = layer_render_bounds(*target);
                // Blend If is compared with the saved thresholds, so when they were left alone the
                // original payload is written again.
                apply_layer_style_settings(saved.blend_if, *target, *accepted);
                if (canvas() != nullptr) {
                    canvas()->document_changed(changed_qrect(unite_rect(before, layer_render_bounds(*target))));
                }
            }
        }
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (accepted) {
        services_.show_status(tr("Updated layer style"));
    }
    // Comes last, after the lock is released and the edited document is finished, because it adds
    // new sessions.
    open_pending_pattern_images(hooks_, services_, pending);
}

// Needs exactly one selected layer. With none or several the clipboard keeps what it had, and just
// the actions' states are refreshed.
void LayerCommands::copy_active_layer_style()
{
    if (!services_.has_active_document()) {
        return;
    }
    Document const& doc = services_.document();
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    Layer const* layer = ids.size() == 1 ? doc.find_layer(ids.front()) : nullptr;
    if (layer == nullptr) {
        refresh_layer_style_action_states();
        return;
    }
    LayerStyleClipboard clipboard;
    clipboard.style = layer->layer_style();
    // Blend If that could not be decoded is not taken along. Pasting then leaves the target's own
    // Blend If as it is.
    clipboard.has_blend_if = layer->blend_if_payload_status() != BlendIfPayloadStatus::unsupported;
    if (clipboard.has_blend_if) {
        clipboard.blend_if = layer->blend_if();
    }
    // The patterns travel with the style, so it can be pasted into a document that does not have
    // them. One missing from this document is left out here and searched for again when pasting.
    std::vector<std::string> pattern_ids;
    collect_referenced_pattern_ids(clipboard.style, pattern_ids);
    for (std::string const& id : pattern_ids) {
        if (PatternResource const* resource = doc.metadata().patterns.find(id)) {
            clipboard.patterns.push_back(*resource);
        }
    }
    // Pasting writes the style from the model, so a marker kept only to write
    // the source's own effect block back unedited would lie about it.
    for (SatinEffect& satin : clipboard.style.satins) {
        satin.custom_contour_preserved = false;
    }
    layer_style_clipboard_ = std::move(clipboard);
    hooks_.update_history(tr("Copy layer style"));
    services_.show_status(tr("Copied layer style"));
    refresh_layer_style_action_states();
}

// Replaces the style of every target and, if the clipboard holds it, the Blend If. Opacity, fill
// opacity and blend mode are not pasted.
void LayerCommands::paste_layer_style_to_selected_layers()
{
    if (!services_.has_active_document() || !layer_style_clipboard_) {
        refresh_layer_style_action_states();
        return;
    }
    // Ids without a layer are sorted out before the snapshot, so a paste that would reach nothing
    // adds no undo step.
    std::vector<unsigned long long> targets;
    for (std::uint64_t id : selected_or_active_layer_ids()) {
        if (services_.document().find_layer(id) != nullptr) {
            targets.push_back(id);
        }
    }
    if (targets.empty()) {
        refresh_layer_style_action_states();
        return;
    }
    services_.push_undo_snapshot(tr("Paste layer style"));
    Document& doc = services_.document();
    // The clipboard's own patterns go in first. What the style still lacks is then taken from the
    // library or the bundled patterns, with no further list to search, hence the null.
    for (PatternResource const& pattern : layer_style_clipboard_->patterns) {
        doc.metadata().patterns.adopt(pattern);
    }
    ensure_style_patterns(doc, layer_style_clipboard_->style, [this] { return pattern_library(); }, nullptr);
    Rect changed;
    int count = 0;
    for (unsigned long long id : targets) {
        Layer* layer = doc.find_layer(id);
        if (layer == nullptr) {
            continue;
        }
        // Joined with the bounds after the change below, so a long shadow that is replaced by a
        // short one is cleared over its whole length.
        changed = unite_rect(changed, layer_render_bounds(*layer));
        clear_layer_psd_style_source(*layer);
        layer->layer_style() = layer_style_clipboard_->style;
        if (layer_style_clipboard_->has_blend_if) {
            // The second argument is the one the dialog fills from its choice to replace
            // unsupported Blend If; here the target's payload is replaced without asking.
            layer->set_blend_if(layer_style_clipboard_->blend_if, true);
        }
        changed = unite_rect(changed, layer_render_bounds(*layer));
        ++count;
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed(changed_qrect(changed));
    }
    services_.show_status(tr("Pasted layer style to %1 layer(s)").arg(count));
}

void LayerCommands::delete_selected_layer_styles()
{
    if (!services_.has_active_document()) {
        return;
    }
    // Layers with an empty style are left out, so the count in the message covers just those that
    // lost one, and an undo step is made only if there is something to delete.
    std::vector<unsigned long long> targets;
    for (std::uint64_t id : selected_or_active_layer_ids()) {
        Layer const* layer = services_.document().find_layer(id);
        if (layer != nullptr && !layer->layer_style().empty()) {
            targets.push_back(id);
        }
    }
    if (targets.empty()) {
        refresh_layer_style_action_states();
        return;
    }
    services_.push_undo_snapshot(tr("Delete layer style"));
    Rect changed;
    int count = 0;
    for (unsigned long long id : targets) {
        Layer* layer = services_.document().find_layer(id);
        if (layer == nullptr || layer->layer_style().empty()) {
            continue;
        }
        changed = unite_rect(changed, layer_render_bounds(*layer));
        clear_layer_psd_style_source(*layer);
        // Only the effects go; opacity, fill opacity and Blend If stay on the layer.
        layer->layer_style() = LayerStyle{};
        changed = unite_rect(changed, layer_render_bounds(*layer));
        ++count;
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed(changed_qrect(changed));
    }
    services_.show_status(tr("Deleted layer style from %1 layer(s)").arg(count));
}

// Sets the three style actions from the selection and the clipboard. All of them are off without a
// document and while a preview dialog holds the edit lock, so this has to be called again whenever
// one of those changes.
void LayerCommands::refresh_layer_style_action_states()
{
    bool copy = false;
    bool paste = false;
    bool remove = false;
    if (services_.has_active_document() && !services_.preview_dialog_edit_locked()) {
        std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
        int existing = 0;
        for (std::uint64_t id : ids) {
            if (Layer const* layer = services_.document().find_layer(id)) {
                ++existing;
                remove = remove || !layer->layer_style().empty();
            }
        }
        // Both counts are needed: two selected ids of which one no longer exists give existing ==
        // 1, yet copying would refuse them.
        copy = ids.size() == 1 && existing == 1;
        paste = existing > 0 && layer_style_clipboard_.has_value();
    }
    auto set = [this](char const* name, bool enabled) {
        // Actions are found by object name, and one that does not exist is passed over, so a
        // renamed action would silently stop being updated.
        if (QAction* action = window_.findChild<QAction*>(QString::fromLatin1(name))) {
            action->setEnabled(enabled);
        }
    };
    set("layerCopyStyleAction", copy);
    set("layerPasteStyleAction", paste);
    set("layerDeleteStyleAction", remove);
}

// Makes the library on first use and returns the same one afterwards; the window owns it. A
// running background load is finished first, as its result may fill the slot and save making a
// second library here.
PatternLibrary* LayerCommands::pattern_library()
{
    finish_preset_library_load(window_);
    if (pattern_library_ == nullptr) {
        bool complete = false;
        // The recorded version is passed in, and the maker reports through `complete` whether the
        // new number may be stored.
        pattern_library_ = make_pattern_library(preset_version(patterns_version_key), complete);
        pattern_library_->setParent(&window_);
        if (complete) {
            record_preset_version(patterns_version_key, 2);
        }
    }
    return pattern_library_;
}

// Works like pattern_library, with its own slot and key. Finishing the load hands over all
// libraries it made, not just this one.
StyleLibrary* LayerCommands::style_library()
{
    finish_preset_library_load(window_);
    if (style_library_ == nullptr) {
        bool complete = false;
        style_library_ = make_style_library(preset_version(styles_version_key), complete);
        style_library_->setParent(&window_);
        if (complete) {
            record_preset_version(styles_version_key, 2);
        }
    }
    return style_library_;
}

GradientLibrary* LayerCommands::gradient_library()
{
    finish_preset_library_load(window_);
    // Still null here when the load did not include gradients or could not make them, so they are
    // made on the calling thread.
    if (gradient_library_ == nullptr) {
        bool complete = false;
        gradient_library_ = make_gradient_library(preset_version(gradients_version_key), complete);
        gradient_library_->setParent(&window_);
        if (complete) {
            record_preset_version(gradients_version_key, 1);
        }
    }
    return gradient_library_;
}

} // namespace velmor::ui
