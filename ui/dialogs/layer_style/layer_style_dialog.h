#pragma once

#include "ui/dialogs/layer_style/gradient_editor_form.h"
#include "ui/dialogs/layer_style/layer_style_controls.h"
#include "ui/dialogs/layer_style/layer_style_effect_kind.h"
#include "ui/dialogs/layer_style/layer_style_settings.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QFormLayout;
class QVBoxLayout;

namespace velmor::ui {

class StyleBrowserWidget;

// The three spin boxes and the swatch of an effect colour.
struct EffectColorBlock {
    QSpinBox* red = nullptr;
    QSpinBox* green = nullptr;
    QSpinBox* blue = nullptr;
    QWidget* swatch = nullptr;
};

// The controls of one effect page; a page uses the ones its effect has.
struct EffectPageControls {
    QComboBox* blend_mode = nullptr;
    QSpinBox* opacity = nullptr;
    QSpinBox* angle = nullptr;
    QSpinBox* distance = nullptr;
    QSpinBox* size = nullptr;
    QSpinBox* spread = nullptr; // spread or choke
    QComboBox* choice = nullptr; // stroke position, inner glow source
    QCheckBox* invert = nullptr;
    EffectColorBlock color;
};

// The "Layer Style" dialog: edits one layer's effects (any number of
// instances per kind), blending options and Blend If, and sends every change
// to the preview callback. It never changes the layer; it only adopts
// re-keyed patterns into the document's store.
class LayerStyleDialog : public QDialog {
    // Without a meta-object of its own the dialog's tr() would be QDialog's;
    // this gives its texts their own context, the one the translation tools see.
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::LayerStyleDialog)

public:
    LayerStyleDialog(QWidget* parent, Layer const& layer, LayerStylePreview preview, PatternStore* pattern_store,
        PatternLibrary* pattern_library, StyleLibrary* style_library, OpenPatternAsImage open_pattern,
        GradientLibrary* gradient_library, RgbColor foreground, RgbColor background);
    // Opens at once on libraries that may still be in the making, and takes
    // them when they are made or when a page or command first needs them.
    LayerStyleDialog(QWidget* parent, Layer const& layer, LayerStylePreview preview, PatternStore* pattern_store,
        DeferredLayerStyleLibraries libraries, OpenPatternAsImage open_pattern, RgbColor foreground,
        RgbColor background);
    ~LayerStyleDialog() override;

    // True while the dialog waits for libraries still in the making.
    bool libraries_deferred() const { return deferred_libraries_.has_value(); }

    // The options stack's page of the style presets, after the effect pages.
    static constexpr int styles_page = 13;

    // The effect and style pages are built the first time they are shown, or
    // on the dialog's idle turns once it has painted, so that it opens at once.
    // Makes sure the page at that index of the options stack is built.
    void ensure_page_built(int page);
    void ensure_all_pages_built();
    bool page_built(int page) const { return page_built_[static_cast<std::size_t>(page)]; }
    // A control of any page by object name, building the pages first when it
    // is not among the built ones: for whoever looks up a page's control
    // before the user has shown that page.
    template <class T>
    T* control(QString const& name)
    {
        T* found = findChild<T*>(name);
        if (found == nullptr) {
            ensure_all_pages_built();
            found = findChild<T*>(name);
        }
        return found;
    }

    // The settings the controls describe, with `row`'s page read into its
    // instance. Changes nothing.
    LayerStyleSettings read_back_settings(int row) const;
    // What Accept hands back.
    LayerStyleSettings accepted_settings();

    void rebuild_category_list(LayerStyleEffectKind kind, int index);
    void load_row_page(int row);
    void refresh_and_preview(bool immediate);
    // A value changed on the shown effect's page: the effect turns on, as
    // the person plainly means to use it, and the preview follows.
    void page_value_changed(bool immediate);
    void send_preview(LayerStyleSettings const& settings);
    void remove_selected_instance();
    void add_instance_from_page(LayerStyleEffectKind default_kind);
    void on_row_add_clicked(int row);
    void show_blend_if_channel();
    void reset_blend_if_channel();
    void replace_blend_if_with_defaults();
    void store_blend_if_edit(bool this_layer, BlendIfThresholds thresholds, bool immediate);
    void snap_offsets_to_origin(bool texture);
    void show_stroke_fill_controls();
    void choose_effect_color(EffectColorBlock const& block, QString const& title);
    void choose_bevel_color(bool highlight);
    // The gradient form of the current row: the gradient overlay's, or the
    // stroke's while its fill is "Gradient"; null otherwise.
    GradientEditorForm* active_gradient_form() const;
    bool gradient_drag_enabled() const { return active_gradient_form() != nullptr; }
    // Adds the offsets, each rounded, to the active form's offset boxes.
    void nudge_gradient_offset(float dx, float dy);

    // Style presets and pattern bookkeeping.
    void apply_style_preset(QString const& storage_id);
    void apply_no_style();
    void manage_styles();
    void save_new_style();
    void manage_patterns(PatternPickerCombo* picker);
    std::vector<PatternResource> const& pending_patterns() const { return pending_patterns_; }

    LayerStyle const& working_style() const { return working_style_; }

protected:
    bool event(QEvent* event) override;

private:
    struct RowInfo {
        int page = 0;
        LayerStyleEffectKind kind = LayerStyleEffectKind::None;
        int instance = -1;
    };
    RowInfo row_info(int row) const;

    void build(QWidget* parent, Layer const& layer);
    // Takes deferred libraries, waiting for them when they are not made yet,
    // and fills what needs them as the dialog's construction would have.
    void take_deferred_libraries();
    void adopt_libraries(LayerStyleLibraries const& libraries);

    void build_banners(QVBoxLayout* content, Layer const& layer);
    QWidget* build_blending_page();
    void build_effect_page(LayerStyleEffectKind kind);
    // Builds the page unless built; with `fill` it shows the first instance
    // of its kind, as a page the dialog opened with did.
    void build_page_if_needed(int page, bool fill);
    void connect_page_change_slots(int page);
    void fit_options_width();
    void show_page_at_its_own_height(int page);
    void build_next_page_when_idle();
    QWidget* make_page(int index, QString const& name);
    QFormLayout* add_group(QWidget* page, QString const& title);
    QSpinBox* add_slider(QFormLayout* form, QWidget* parent, QString const& label, QString const& name,
        int minimum, int maximum, QString const& suffix = {});
    QComboBox* add_blend_combo(QFormLayout* form, QWidget* parent, QString const& name);
    QComboBox* add_combo(QFormLayout* form, QWidget* parent, QString const& label, QString const& name,
        std::initializer_list<std::pair<QString, QVariant>> items);
    QCheckBox* add_check(QFormLayout* form, QWidget* parent, QString const& text, QString const& name);
    EffectColorBlock add_color_block(QFormLayout* form, QWidget* parent, QString const& word, QString const& title,
        bool label_swatch);
    QComboBox* build_contour_combo(QWidget* parent, QString const& name, StyleContour const& initial);
    void add_instance_buttons(QFormLayout* form, QWidget* parent, LayerStyleEffectKind kind, QString const& word,
        QString const& add_tip, QString const& remove_tip);
    void restyle_rows();
    void on_category_row_changed(int current);
    void on_category_item_changed(QListWidgetItem* item);
    void repaint_swatches();
    void load_page(RowInfo const& info);
    void read_page_into(RowInfo const& info, LayerStyle& style) const;
    void select_contour(QComboBox* combo, StyleContour const& contour, StyleContour& custom);
    StyleContour contour_from_combo(QComboBox const* combo, StyleContour const& custom) const;
    BlendIfThresholds& blend_if_thresholds(int channel, bool this_layer);
    int blend_if_channel() const;
    void connect_dialog_change_slots();
    void build_styles_page();
    PatternResource rekeyed_pattern(PatternResource resource);
    void update_missing_pattern_banner();

    LayerStylePreview preview_;
    PatternStore* pattern_store_ = nullptr;
    PatternLibrary* pattern_library_ = nullptr;
    StyleLibrary* style_library_ = nullptr;
    OpenPatternAsImage open_pattern_;
    GradientLibrary* gradient_library_ = nullptr;
    std::optional<DeferredLayerStyleLibraries> deferred_libraries_;
    QTimer* deferred_libraries_timer_ = nullptr;
    RgbColor foreground_;
    RgbColor background_;
    bool layer_is_group_ = false;

    LayerStyleSettings entry_settings_;
    LayerStyle working_style_;
    LayerBlendIf blend_if_state_;
    BlendIfPayloadStatus payload_status_ = BlendIfPayloadStatus::none;
    bool replace_blend_if_payload_ = false;
    std::vector<PatternResource> pending_patterns_;
    bool loading_page_ = false;
    bool rebuilding_list_ = false;
    bool syncing_blend_if_ = false;
    // The row whose page the controls show.
    int shown_row_ = -1;

    RgbColor bevel_highlight_color_{255, 255, 255};
    RgbColor bevel_shadow_color_{0, 0, 0};
    StyleContour custom_gloss_contour_;
    StyleContour custom_contour_;
    BevelEffect shown_bevel_;
    PatternOverlayEffect shown_pattern_overlay_;

    QTimer* preview_timer_ = nullptr;
    std::optional<LayerStyleSettings> pending_preview_;

    QListWidget* category_list_ = nullptr;
    QScrollArea* options_scroll_ = nullptr;
    QStackedWidget* options_stack_ = nullptr;
    std::array<bool, 14> page_built_{};
    bool idle_building_started_ = false;
    QPushButton* remove_instance_button_ = nullptr;
    QCheckBox* preview_check_ = nullptr;
    StyleBrowserWidget* styles_browser_ = nullptr;

    // Blending options.
    QComboBox* blend_mode_combo_ = nullptr;
    QSpinBox* opacity_spin_ = nullptr;
    QSpinBox* fill_opacity_spin_ = nullptr;
    QCheckBox* show_effects_check_ = nullptr;
    QCheckBox* mask_hides_effects_check_ = nullptr;
    QWidget* blend_if_group_ = nullptr;
    QComboBox* blend_if_channel_combo_ = nullptr;
    BlendIfRowWidgets this_layer_row_;
    BlendIfRowWidgets underlying_row_;
    QLabel* blend_if_unsupported_label_ = nullptr;
    QPushButton* blend_if_replace_button_ = nullptr;
    QLabel* missing_pattern_banner_ = nullptr;

    // Effect pages, indexed by kind.
    std::array<EffectPageControls, 13> pages_{};
    // Bevel & Emboss, Contour, Texture.
    QComboBox* bevel_style_combo_ = nullptr;
    QComboBox* bevel_technique_combo_ = nullptr;
    QSpinBox* bevel_size_spin_ = nullptr;
    QSpinBox* bevel_soften_spin_ = nullptr;
    QSpinBox* bevel_depth_spin_ = nullptr;
    QSpinBox* bevel_angle_spin_ = nullptr;
    QSpinBox* bevel_altitude_spin_ = nullptr;
    QComboBox* bevel_direction_combo_ = nullptr;
    QComboBox* bevel_gloss_contour_combo_ = nullptr;
    QCheckBox* bevel_gloss_anti_aliased_check_ = nullptr;
    QComboBox* bevel_highlight_blend_combo_ = nullptr;
    QSpinBox* bevel_highlight_opacity_spin_ = nullptr;
    QPushButton* bevel_highlight_color_button_ = nullptr;
    QComboBox* bevel_shadow_blend_combo_ = nullptr;
    QSpinBox* bevel_shadow_opacity_spin_ = nullptr;
    QPushButton* bevel_shadow_color_button_ = nullptr;
    QComboBox* bevel_contour_combo_ = nullptr;
    QCheckBox* bevel_contour_anti_aliased_check_ = nullptr;
    QSpinBox* bevel_contour_range_spin_ = nullptr;
    PatternPickerCombo* texture_pattern_picker_ = nullptr;
    QSpinBox* texture_scale_spin_ = nullptr;
    QSpinBox* texture_depth_spin_ = nullptr;
    QCheckBox* texture_invert_check_ = nullptr;
    QCheckBox* texture_link_check_ = nullptr;
    // Stroke.
    QComboBox* stroke_fill_combo_ = nullptr;
    QWidget* stroke_color_row_ = nullptr;
    QWidget* stroke_gradient_group_ = nullptr;
    std::unique_ptr<GradientEditorForm> stroke_gradient_form_;
    // Gradient overlay.
    std::unique_ptr<GradientEditorForm> overlay_gradient_form_;
    // Pattern overlay.
    PatternPickerCombo* overlay_pattern_picker_ = nullptr;
    QSpinBox* overlay_pattern_angle_spin_ = nullptr;
    QSpinBox* overlay_pattern_scale_spin_ = nullptr;
    QCheckBox* overlay_pattern_link_check_ = nullptr;
};

} // namespace velmor::ui
