// The effect pages and the style presets page of the Layer Style dialog:
// their controls, how a page is filled from an effect instance and read back
// into one, presets from the style library, "New Style…", and patterns from
// the pattern library whose ids clash with different embedded pixels.

#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "core/presets/builtin_patterns.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/patterns/pattern_manager.h"
#include "ui/libraries/styles/style_browser_widget.h"
#include "ui/libraries/styles/style_library.h"
#include "ui/libraries/styles/style_manager.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/numeric_field_typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace velmor::ui {

namespace {

// Turns a stored fraction into the whole percentage a spin box shows. 0.756 becomes 76, and
// reading the page back then stores 0.76, so a page holds fractions to the nearest hundredth only.
int shown_percent(float fraction)
{
    return static_cast<int>(std::lround(fraction * 100.0f));
}

// Rounds halves away from zero: 2.5 shows as 3 and -2.5 as -3. The fractional part is lost once
// the control is read back.
int shown_whole(float value)
{
    return static_cast<int>(std::lround(value));
}

// Selects by item data, not by position, so items can be reordered without changing what is
// stored. A value that no item carries selects item 0, because index -1 would leave the combo
// without a current item.
void select_item_data(QComboBox* combo, QVariant const& value)
{
    int const index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// The casts rely on the three spins staying within 0 to 255; a value of 256 would wrap to 0.
RgbColor color_of_block(EffectColorBlock const& block)
{
    return RgbColor{static_cast<std::uint8_t>(block.red->value()), static_cast<std::uint8_t>(block.green->value()),
        static_cast<std::uint8_t>(block.blue->value())};
}

// Fills the controls that several pages have in common. Each requires test is settled at compile
// time, so a field the effect type lacks drops its branch. Blend mode and opacity are used without
// such a test, so an effect type passed here must have both. read_common_fields is the mirror
// image, and a field added to one belongs in the other too.
template <class Effect>
void load_common_fields(EffectPageControls const& page, Effect const& effect)
{
    if (page.blend_mode != nullptr) {
        select_item_data(page.blend_mode, static_cast<int>(effect.blend_mode));
    }
    if (page.opacity != nullptr) {
        page.opacity->setValue(shown_percent(effect.opacity));
    }
    // There is no null check on the colour spins: a page whose effect type has a color member must
    // have had its colour block built before it is loaded.
    if constexpr (requires { effect.color; }) {
        page.color.red->setValue(effect.color.r);
        page.color.green->setValue(effect.color.g);
        page.color.blue->setValue(effect.color.b);
    }
    if constexpr (requires { effect.angle; }) {
        // The angle is checked at run time as well, because an effect type can have an angle while
        // its page keeps that control elsewhere. The pattern overlay page does so with
        // overlay_pattern_angle_spin_.
        if (page.angle != nullptr) {
            page.angle->setValue(shown_whole(effect.angle));
        }
    }
    // Distance, size and spread are used without a null check, so the flags given to basic_page in
    // build_effect_page have to agree with the members of the effect type.
    if constexpr (requires { effect.distance; }) {
        page.distance->setValue(shown_whole(effect.distance));
    }
    if constexpr (requires { effect.size; }) {
        page.size->setValue(shown_whole(effect.size));
    }
    if constexpr (requires { effect.spread; }) {
        page.spread->setValue(shown_whole(effect.spread));
    }
    // Choke and spread share the one spread control of the page; only its label and object name
    // differ between inner and outer effects.
    if constexpr (requires { effect.choke; }) {
        page.spread->setValue(shown_whole(effect.choke));
    }
}

// Writes the shared controls back into an effect and leaves the fields without a control here,
// such as enabled, as they were in the target.
template <class Effect>
void read_common_fields(EffectPageControls const& page, Effect& effect)
{
    if (page.blend_mode != nullptr) {
        effect.blend_mode = static_cast<BlendMode>(page.blend_mode->currentData().toInt());
    }
    if (page.opacity != nullptr) {
        // Undoes shown_percent: 76 on the spin is stored as 0.76.
        effect.opacity = static_cast<float>(page.opacity->value()) / 100.0f;
    }
    if constexpr (requires { effect.color; }) {
        effect.color = color_of_block(page.color);
    }
    if constexpr (requires { effect.angle; }) {
        // Without an angle control here, the effect keeps its angle and the caller reads it from
        // its own control.
        if (page.angle != nullptr) {
            effect.angle = static_cast<float>(page.angle->value());
        }
    }
    if constexpr (requires { effect.distance; }) {
        effect.distance = static_cast<float>(page.distance->value());
    }
    if constexpr (requires { effect.size; }) {
        effect.size = static_cast<float>(page.size->value());
    }
    if constexpr (requires { effect.spread; }) {
        effect.spread = static_cast<float>(page.spread->value());
    }
    if constexpr (requires { effect.choke; }) {
        effect.choke = static_cast<float>(page.spread->value());
    }
}

} // namespace

// Creates the controls of one page inside the widget that options_stack_ already holds for it. The
// pointers land either in the kind's slot of pages_ or in dedicated members, and load_page and
// read_page_into dereference them, so a page has to be built before either runs for its kind.
// Object names are put together from fixed words, and adopt_libraries finds buttons by them.
void LayerStyleDialog::build_effect_page(LayerStyleEffectKind kind)
{
    // The helper lambdas capture locals by reference, which is fine because they run only during
    // this call. The handlers passed to connect outlive it and therefore capture by value.
    auto page_of = [this](LayerStyleEffectKind of) { return options_stack_->widget(effect_kind_page(of)); };
    auto group_widget = [](QFormLayout* form) { return form->parentWidget(); };

    // Shadows, glows, satin and colour overlay share their rows.
    auto basic_page = [&](LayerStyleEffectKind basic, QString const& word, bool has_angle, bool has_distance,
                          bool has_size, QString const& spread_label) {
        QFormLayout* form = add_group(page_of(basic), effect_kind_row_text(basic));
        QWidget* group = group_widget(form);
        // The kind's numeric value is the slot, so DropShadow uses slot 9. The controls skipped
        // below are the ones load_common_fields must not need for this effect type.
        EffectPageControls& page = pages_[static_cast<std::size_t>(basic)];
        page.blend_mode = add_blend_combo(form, group, QStringLiteral("layerStyle%1BlendModeCombo").arg(word));
        page.opacity = add_slider(form, group, tr("Opacity"), QStringLiteral("layerStyle%1OpacitySpin").arg(word), 0,
            100, QStringLiteral("%"));
        if (has_angle) {
            page.angle = add_slider(form, group, tr("Angle"), QStringLiteral("layerStyle%1AngleSpin").arg(word), -180, 180);
            wrap_typed_angles(page.angle);
        }
        if (has_distance) {
            page.distance
                = add_slider(form, group, tr("Distance"), QStringLiteral("layerStyle%1DistanceSpin").arg(word), 0, 1000);
        }
        if (has_size) {
            page.size = add_slider(form, group, tr("Size"), QStringLiteral("layerStyle%1SizeSpin").arg(word), 0, 1000);
        }
        // An empty label means no such row. Otherwise the label also picks the word in the object
        // name: InnerShadow with Choke gives layerStyleInnerShadowChokeSpin, and DropShadow with
        // Spread gives layerStyleDropShadowSpreadSpin.
        if (!spread_label.isEmpty()) {
            page.spread = add_slider(form, group, spread_label,
                QStringLiteral("layerStyle%1%2Spin").arg(word, spread_label == tr("Choke") ? QStringLiteral("Choke")
                                                                                            : QStringLiteral("Spread")),
                0, 100, QStringLiteral("%"));
        }
        return form;
    };

    // Builds the picker and its manager button as one form row and returns the picker, so that the
    // caller can keep it in the member of its own page.
    auto pattern_row = [&](QFormLayout* form, QWidget* group, QString const& picker_name, QString const& manage_name) {
        auto* row = new QWidget(group);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* picker = new PatternPickerCombo(row);
        picker->setObjectName(picker_name);
        auto* manage = new QPushButton(tr("Manage…"), row);
        manage->setObjectName(manage_name);
        manage->setToolTip(tr("Open Pattern Manager"));
        // The page can be built before a pattern library is known. adopt_libraries then enables
        // this button, looking it up by its object name.
        manage->setEnabled(pattern_library_ != nullptr);
        // The picker is captured by value so that manage_patterns knows which of the two pickers
        // receives the chosen pattern.
        connect(manage, &QPushButton::clicked, this, [this, picker] { manage_patterns(picker); });
        layout->addWidget(picker, 1);
        layout->addWidget(manage);
        form->addRow(tr("Pattern"), row);
        return picker;
    };
    auto link_check = [&](QFormLayout* form, QWidget* group, QString const& name) {
        QCheckBox* check = add_check(form, group, tr("Link with Layer"), name);
        check->setToolTip(tr("Anchor the pattern to the layer so it follows when the layer moves"));
        return check;
    };
    auto snap_button = [&](QFormLayout* form, QWidget* group, QString const& name, bool texture) {
        auto* button = new QPushButton(tr("Snap to Origin"), group);
        button->setObjectName(name);
        form->addRow(QString(), button);
        // The flag tells the handler whose phase to reset: the bevel texture's when true, the
        // pattern overlay's when false.
        connect(button, &QPushButton::clicked, this, [this, texture] { snap_offsets_to_origin(texture); });
    };

    switch (kind) {
    case LayerStyleEffectKind::None:
        return;
    // The bevel has two blend modes, two opacities and two colours, which do not fit the shared
    // slot layout, so its controls are kept in members of their own.
    case LayerStyleEffectKind::BevelEmboss: {
        QFormLayout* form = add_group(page_of(LayerStyleEffectKind::BevelEmboss), tr("Bevel & Emboss"));
        QWidget* group = group_widget(form);
        bevel_style_combo_ = add_combo(form, group, tr("Style"), QStringLiteral("layerStyleBevelStyleCombo"),
            {{tr("Inner Bevel"), 0}, {tr("Outer Bevel"), 1}, {tr("Emboss"), 2}, {tr("Pillow Emboss"), 3},
                {tr("Stroke Emboss"), 4}});
        bevel_technique_combo_ = add_combo(form, group, tr("Technique"), QStringLiteral("layerStyleBevelTechniqueCombo"),
            {{tr("Smooth"), 0}, {tr("Chisel Hard"), 1}, {tr("Chisel Soft"), 2}});
        bevel_size_spin_ = add_slider(form, group, tr("Size"), QStringLiteral("layerStyleBevelSizeSpin"), 1, 250);
        bevel_soften_spin_ = add_slider(form, group, tr("Soften"), QStringLiteral("layerStyleBevelSoftenSpin"), 0, 16);
        bevel_depth_spin_
            = add_slider(form, group, tr("Depth"), QStringLiteral("layerStyleBevelDepthSpin"), 1, 1000, QStringLiteral("%"));
        bevel_angle_spin_ = add_slider(form, group, tr("Angle"), QStringLiteral("layerStyleBevelAngleSpin"), -180, 180);
        wrap_typed_angles(bevel_angle_spin_);
        bevel_altitude_spin_ = add_slider(form, group, tr("Altitude"), QStringLiteral("layerStyleBevelAltitudeSpin"), 0, 90);
        // load_page and read_page_into use the item position here, 0 for up and 1 for down, so the
        // order of these two items matters.
        bevel_direction_combo_ = add_combo(form, group, tr("Direction"), QStringLiteral("layerStyleBevelDirectionCombo"),
            {{tr("Up"), true}, {tr("Down"), false}});
        auto* gloss_row = new QWidget(group);
        auto* gloss_layout = new QHBoxLayout(gloss_row);
        gloss_layout->setContentsMargins(0, 0, 0, 0);
        gloss_layout->setSpacing(8);
        // The gloss contour and the contour page each keep their own custom shape, so loading one
        // cannot overwrite the other.
        bevel_gloss_contour_combo_
            = build_contour_combo(gloss_row, QStringLiteral("layerStyleBevelGlossContourCombo"), custom_gloss_contour_);
        bevel_gloss_anti_aliased_check_ = new QCheckBox(tr("Anti-aliased"), gloss_row);
        bevel_gloss_anti_aliased_check_->setObjectName(QStringLiteral("layerStyleBevelGlossAntiAliasedCheck"));
        gloss_layout->addWidget(bevel_gloss_contour_combo_, 1);
        gloss_layout->addWidget(bevel_gloss_anti_aliased_check_);
        form->addRow(tr("Gloss Contour"), gloss_row);
        // Builds the highlight and shadow groups with the same code. The control pointers are
        // passed by reference, so the assignments inside fill the dialog's members directly.
        auto tone_group = [&](QString const& title, QString const& word, QComboBox*& blend, QSpinBox*& opacity,
                              QPushButton*& button, bool highlight) {
            auto* tone = new QGroupBox(title, group);
            auto* tone_form = new QFormLayout(tone);
            blend = add_blend_combo(tone_form, tone, QStringLiteral("layerStyleBevel%1BlendModeCombo").arg(word));
            opacity = add_slider(tone_form, tone, tr("Opacity"), QStringLiteral("layerStyleBevel%1OpacitySpin").arg(word),
                0, 100, QStringLiteral("%"));
            button = new QPushButton(tone);
            button->setObjectName(QStringLiteral("layerStyleBevel%1ColorButton").arg(word));
            button->setFixedSize(34, 24);
            button->setToolTip(tr("Choose Color..."));
            tone_form->addRow(tr("Color"), button);
            // highlight is captured by value because the click comes long after tone_group has
            // returned.
            connect(button, &QPushButton::clicked, this, [this, highlight] { choose_bevel_color(highlight); });
            form->addRow(tone);
        };
        tone_group(tr("Highlight"), QStringLiteral("Highlight"), bevel_highlight_blend_combo_,
            bevel_highlight_opacity_spin_, bevel_highlight_color_button_, true);
        tone_group(tr("Shadow"), QStringLiteral("Shadow"), bevel_shadow_blend_combo_, bevel_shadow_opacity_spin_,
            bevel_shadow_color_button_, false);
        break;
    }
    case LayerStyleEffectKind::Stroke: {
        QFormLayout* form = add_group(page_of(LayerStyleEffectKind::Stroke), tr("Stroke"));
        QWidget* group = group_widget(form);
        EffectPageControls& page = pages_[static_cast<std::size_t>(LayerStyleEffectKind::Stroke)];
        page.size = add_slider(form, group, tr("Size"), QStringLiteral("layerStyleStrokeSizeSpin"), 1, 250);
        page.choice = add_combo(form, group, tr("Position"), QStringLiteral("layerStyleStrokePositionCombo"),
            {{tr("Outside"), 0}, {tr("Inside"), 1}, {tr("Center"), 2}});
        page.blend_mode = add_blend_combo(form, group, QStringLiteral("layerStyleStrokeBlendModeCombo"));
        page.opacity = add_slider(
            form, group, tr("Opacity"), QStringLiteral("layerStyleStrokeOpacitySpin"), 0, 100, QStringLiteral("%"));
        // Position and data agree here: item 0 carries false and item 1 carries true. load_page
        // selects by position while read_page_into reads the data, so the two must be changed
        // together.
        stroke_fill_combo_ = add_combo(
            form, group, tr("Fill"), QStringLiteral("layerStyleStrokeFillCombo"), {{tr("Color"), false}, {tr("Gradient"), true}});
        page.color = add_color_block(form, group, QStringLiteral("Stroke"), tr("Choose Stroke Color"), false);
        // Picks up the widget of the row that add_color_block has just appended. It has to stay
        // directly after that call, since another row added in between would be taken for the
        // colour row.
        stroke_color_row_ = form->itemAt(form->rowCount() - 1, QFormLayout::FieldRole)->widget();
        auto* gradient_group = new QGroupBox(tr("Gradient"), group);
        gradient_group->setObjectName(QStringLiteral("layerStyleStrokeGradientGroup"));
        auto* gradient_form = new QFormLayout(gradient_group);
        // The gradient the form starts from is the one the dialog opened on,
        // whenever the page is first shown.
        LayerStyle const& entry_style = entry_settings_.layer_style;
        // Copied by value, since front() must not be called on an empty list; a style without
        // strokes starts from a default stroke.
        StrokeEffect const first = entry_style.strokes.empty() ? StrokeEffect{} : entry_style.strokes.front();
        LayerStyleGradient initial = first.gradient;
        // Only a stroke that is filled with a gradient gets the default stops. With a colour fill,
        // an empty gradient is passed on as it is.
        if (first.fill_type == StrokeFillType::gradient && initial.color_stops.empty()) {
            initial = default_gradient_overlay_gradient();
        }
        stroke_gradient_form_ = add_gradient_editor_form(gradient_form, gradient_group,
            QStringLiteral("layerStyleStrokeGradient"), initial,
            {gradient_library_, foreground_, background_, this, tr("Choose Gradient Stop Color")});
        form->addRow(gradient_group);
        stroke_gradient_group_ = gradient_group;
        // Works only after addRow, because the form finds the row through its widget. The group
        // starts hidden, and load_page calls show_stroke_fill_controls once it has set the fill
        // type.
        form->setRowVisible(stroke_gradient_group_, false);
        break;
    }
    case LayerStyleEffectKind::InnerShadow: {
        QFormLayout* form = basic_page(LayerStyleEffectKind::InnerShadow, QStringLiteral("InnerShadow"), true,
            true, true, tr("Choke"));
        QWidget* group = group_widget(form);
        pages_[static_cast<std::size_t>(LayerStyleEffectKind::InnerShadow)].color
            = add_color_block(form, group, QStringLiteral("InnerShadow"), tr("Choose Inner Shadow Color"), false);
        add_instance_buttons(form, group, LayerStyleEffectKind::InnerShadow, QStringLiteral("InnerShadow"),
            tr("Add Inner Shadow"), tr("Remove Inner Shadow"));
        break;
    }
    case LayerStyleEffectKind::InnerGlow: {
        QFormLayout* form = basic_page(LayerStyleEffectKind::InnerGlow, QStringLiteral("InnerGlow"), false,
            false, true, tr("Choke"));
        QWidget* group = group_widget(form);
        EffectPageControls& page = pages_[static_cast<std::size_t>(LayerStyleEffectKind::InnerGlow)];
        // Edge carries 1 and comes first, so it is also what select_item_data falls back to. The
        // data, not the position, decides the stored source_edge.
        page.choice = add_combo(form, group, tr("Source"), QStringLiteral("layerStyleInnerGlowSourceCombo"),
            {{tr("Edge"), 1}, {tr("Center"), 0}});
        page.color = add_color_block(form, group, QStringLiteral("InnerGlow"), tr("Choose Inner Glow Color"), false);
        add_instance_buttons(form, group, LayerStyleEffectKind::InnerGlow, QStringLiteral("InnerGlow"),
            tr("Add Inner Glow"), tr("Remove Inner Glow"));
        break;
    }
    case LayerStyleEffectKind::Satin: {
        // Satin has angle, distance and size but neither spread nor choke, hence the empty label.
        QFormLayout* form
            = basic_page(LayerStyleEffectKind::Satin, QStringLiteral("Satin"), true, true, true, {});
        QWidget* group = group_widget(form);
        EffectPageControls& page = pages_[static_cast<std::size_t>(LayerStyleEffectKind::Satin)];
        page.invert = add_check(form, group, tr("Invert"), QStringLiteral("layerStyleSatinInvertCheck"));
        page.color = add_color_block(form, group, QStringLiteral("Satin"), tr("Choose Satin Color"), false);
        break;
    }
    case LayerStyleEffectKind::ColorOverlay: {
        QFormLayout* form = basic_page(
            LayerStyleEffectKind::ColorOverlay, QStringLiteral("ColorOverlay"), false, false, false, {});
        pages_[static_cast<std::size_t>(LayerStyleEffectKind::ColorOverlay)].color = add_color_block(
            form, group_widget(form), QStringLiteral("ColorOverlay"), tr("Choose Color Overlay Color"), true);
        break;
    }
    case LayerStyleEffectKind::GradientOverlay: {
        QFormLayout* form = add_group(page_of(LayerStyleEffectKind::GradientOverlay), tr("Gradient Overlay"));
        QWidget* group = group_widget(form);
        EffectPageControls& page = pages_[static_cast<std::size_t>(LayerStyleEffectKind::GradientOverlay)];
        page.blend_mode = add_blend_combo(form, group, QStringLiteral("layerStyleGradientBlendModeCombo"));
        page.opacity = add_slider(
            form, group, tr("Opacity"), QStringLiteral("layerStyleGradientOpacitySpin"), 0, 100, QStringLiteral("%"));
        LayerStyle const& entry_style = entry_settings_.layer_style;
        LayerStyleGradient initial = entry_style.gradient_overlays.empty()
            ? default_gradient_overlay_gradient()
            : entry_style.gradient_overlays.front().gradient;
        // A second check is needed because an existing overlay can itself hold a gradient without
        // stops, and the editor would then have nothing to start from.
        if (initial.color_stops.empty()) {
            initial = default_gradient_overlay_gradient();
        }
        overlay_gradient_form_ = add_gradient_editor_form(form, group, QStringLiteral("layerStyleGradient"), initial,
            {gradient_library_, foreground_, background_, this, tr("Choose Gradient Stop Color")});
        break;
    }
    case LayerStyleEffectKind::OuterGlow: {
        QFormLayout* form = basic_page(
            LayerStyleEffectKind::OuterGlow, QStringLiteral("OuterGlow"), false, false, true, tr("Spread"));
        pages_[static_cast<std::size_t>(LayerStyleEffectKind::OuterGlow)].color = add_color_block(
            form, group_widget(form), QStringLiteral("OuterGlow"), tr("Choose Outer Glow Color"), false);
        break;
    }
    case LayerStyleEffectKind::DropShadow: {
        QFormLayout* form = basic_page(
            LayerStyleEffectKind::DropShadow, QStringLiteral("DropShadow"), true, true, true, tr("Spread"));
        pages_[static_cast<std::size_t>(LayerStyleEffectKind::DropShadow)].color = add_color_block(
            form, group_widget(form), QStringLiteral("DropShadow"), tr("Choose Drop Shadow Color"), false);
        break;
    }
    case LayerStyleEffectKind::PatternOverlay: {
        QFormLayout* form = add_group(page_of(LayerStyleEffectKind::PatternOverlay), tr("Pattern Overlay"));
        QWidget* group = group_widget(form);
        EffectPageControls& page = pages_[static_cast<std::size_t>(LayerStyleEffectKind::PatternOverlay)];
        page.blend_mode = add_blend_combo(form, group, QStringLiteral("layerStylePatternOverlayBlendModeCombo"));
        page.opacity = add_slider(form, group, tr("Opacity"), QStringLiteral("layerStylePatternOverlayOpacitySpin"), 0,
            100, QStringLiteral("%"));
        overlay_pattern_picker_ = pattern_row(form, group, QStringLiteral("layerStylePatternOverlayPatternCombo"),
            QStringLiteral("layerStylePatternOverlayManageButton"));
        // Kept outside pages_, so the shared load and read functions find no angle control and
        // leave the angle to the PatternOverlay cases.
        overlay_pattern_angle_spin_
            = add_slider(form, group, tr("Angle"), QStringLiteral("layerStylePatternOverlayAngleSpin"), -180, 180);
        wrap_typed_angles(overlay_pattern_angle_spin_);
        overlay_pattern_scale_spin_ = add_slider(
            form, group, tr("Scale"), QStringLiteral("layerStylePatternOverlayScaleSpin"), 1, 1000, QStringLiteral("%"));
        overlay_pattern_link_check_ = link_check(form, group, QStringLiteral("layerStylePatternOverlayLinkCheck"));
        snap_button(form, group, QStringLiteral("layerStylePatternOverlaySnapOriginButton"), false);
        break;
    }
    case LayerStyleEffectKind::BevelContour: {
        QFormLayout* form = add_group(page_of(LayerStyleEffectKind::BevelContour), tr("Contour"));
        QWidget* group = group_widget(form);
        auto* row = new QWidget(group);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        // This combo belongs to the first bevel's contour and is kept in step with
        // custom_contour_, which holds any shape that matches no built-in preset.
        bevel_contour_combo_ = build_contour_combo(row, QStringLiteral("layerStyleBevelContourCombo"), custom_contour_);
        bevel_contour_anti_aliased_check_ = new QCheckBox(tr("Anti-aliased"), row);
        bevel_contour_anti_aliased_check_->setObjectName(QStringLiteral("layerStyleBevelContourAntiAliasedCheck"));
        layout->addWidget(bevel_contour_combo_, 1);
        layout->addWidget(bevel_contour_anti_aliased_check_);
        form->addRow(tr("Contour"), row);
        bevel_contour_range_spin_ = add_slider(
            form, group, tr("Range"), QStringLiteral("layerStyleBevelContourRangeSpin"), 1, 100, QStringLiteral("%"));
        break;
    }
    case LayerStyleEffectKind::BevelTexture: {
        QFormLayout* form = add_group(page_of(LayerStyleEffectKind::BevelTexture), tr("Texture"));
        QWidget* group = group_widget(form);
        texture_pattern_picker_ = pattern_row(form, group, QStringLiteral("layerStyleBevelTexturePatternCombo"),
            QStringLiteral("layerStyleBevelTextureManageButton"));
        texture_scale_spin_ = add_slider(
            form, group, tr("Scale"), QStringLiteral("layerStyleBevelTextureScaleSpin"), 1, 1000, QStringLiteral("%"));
        // Unlike the other percentages on these pages, this one may be negative; -1000 on the spin
        // is stored as -10.0.
        texture_depth_spin_ = add_slider(
            form, group, tr("Depth"), QStringLiteral("layerStyleBevelTextureDepthSpin"), -1000, 1000, QStringLiteral("%"));
        texture_invert_check_ = add_check(form, group, tr("Invert"), QStringLiteral("layerStyleBevelTextureInvertCheck"));
        texture_link_check_ = link_check(form, group, QStringLiteral("layerStyleBevelTextureLinkCheck"));
        snap_button(form, group, QStringLiteral("layerStyleBevelTextureSnapOriginButton"), true);
        break;
    }
    }
}

// Takes over library pointers that arrive after the dialog exists. A null library is accepted and
// leaves the matching buttons disabled. The members are set first, because everything below,
// including load_page, reads them.
void LayerStyleDialog::adopt_libraries(LayerStyleLibraries const& libraries)
{
    pattern_library_ = libraries.patterns;
    style_library_ = libraries.styles;
    gradient_library_ = libraries.gradients;
    // Pages built from now on take the libraries as they are built; those
    // built already are brought up to date here.
    if (styles_browser_ != nullptr) {
        styles_browser_->set_library(style_library_);
        styles_browser_->reload({});
    }
    // Buttons are looked up by name since their page may not exist yet; findChild then returns
    // null and the button takes its state when the page is built.
    for (char const* name : {"layerStyleNewStyleButton", "layerStyleManageStylesButton"}) {
        if (auto* button = findChild<QPushButton*>(QLatin1String(name))) {
            button->setEnabled(style_library_ != nullptr);
        }
    }
    for (char const* name : {"layerStylePatternOverlayManageButton", "layerStyleBevelTextureManageButton"}) {
        if (auto* button = findChild<QPushButton*>(QLatin1String(name))) {
            button->setEnabled(pattern_library_ != nullptr);
        }
    }
    // get() yields null for a gradient page that has not been built, and the loop passes over it.
    for (GradientEditorForm* form : {overlay_gradient_form_.get(), stroke_gradient_form_.get()}) {
        if (form != nullptr) {
            set_gradient_form_library(*form, gradient_library_);
        }
    }
    // Neither pattern page has been shown yet (showing one takes the
    // libraries first): those built meanwhile are filled now, from the first
    // instance as every page is.
    bool const was_loading = loading_page_;
    // Raised while controls are filled by code and not by the user. The earlier value is put back
    // afterwards instead of a plain false, so a load that is already under way stays marked as
    // one.
    loading_page_ = true;
    for (LayerStyleEffectKind kind : {LayerStyleEffectKind::PatternOverlay, LayerStyleEffectKind::BevelTexture}) {
        // load_page would dereference null pickers on a page that has not been built.
        if (page_built_[static_cast<std::size_t>(effect_kind_page(kind))]) {
            load_page(RowInfo{static_cast<int>(kind), kind, 0});
        }
    }
    loading_page_ = was_loading;
}

// Shows a contour in a combo whose items are presets. A contour that equals a built-in preset
// selects that preset; any other is stored in custom, which has to be the same member that
// contour_from_combo later gets for this combo.
void LayerStyleDialog::select_contour(QComboBox* combo, StyleContour const& contour, StyleContour& custom)
{
    BuiltinContourPreset const* preset = find_builtin_contour_preset(contour);
    if (preset == nullptr) {
        custom = contour;
        // The "Custom" item stands for the kept contour: without it the combo
        // would show item 0 and the next read-back would store that preset.
        int index = combo->findData(QStringLiteral("custom"));
        if (index < 0) {
            combo->insertItem(0, contour_preview_icon(custom), tr("Custom"), QStringLiteral("custom"));
            index = 0;
        } else {
            // The item is reused when another custom contour is loaded, so a combo holds at most
            // one added by this function, and only its icon has to follow the new shape.
            combo->setItemIcon(index, contour_preview_icon(custom));
        }
        combo->setCurrentIndex(index);
        return;
    }
    select_item_data(combo, QString::fromLatin1(preset->id));
}

// Reverses select_contour. An id without a built-in preset, which includes "custom", returns the
// kept contour, so a shape that is not a preset survives being loaded and read back unchanged.
StyleContour LayerStyleDialog::contour_from_combo(QComboBox const* combo, StyleContour const& custom) const
{
    QString const id = combo->currentData().toString();
    if (BuiltinContourPreset const* preset = find_builtin_contour_preset(id.toStdString())) {
        return preset->contour;
    }
    return custom;
}

// Fills one page from an instance in working_style_, which is not modified. The page must be
// built. Values without a control of their own are put into members, so that read_page_into can
// return them unchanged.
void LayerStyleDialog::load_page(RowInfo const& info)
{
    // A negative instance number is treated as the first instance; cast directly, -1 would become
    // a huge index.
    std::size_t const index = static_cast<std::size_t>(std::max(info.instance, 0));
    // Looked up before the switch, so pages_ needs a slot for every kind value from 0 to 12,
    // including None and the bevel kinds that do not use it.
    EffectPageControls const& page = pages_[static_cast<std::size_t>(info.kind)];
    // Returns a copy, or a default effect when the index is past the end. A page can therefore be
    // shown for an effect the style does not have yet, without adding it to the list.
    auto instance_or_default = [&](auto const& list) {
        using Effect = typename std::decay_t<decltype(list)>::value_type;
        return index < list.size() ? list[index] : Effect{};
    };
    PatternSources const sources{pattern_store_, pattern_library_};
    switch (info.kind) {
    case LayerStyleEffectKind::None:
        return;
    case LayerStyleEffectKind::BevelEmboss: {
        BevelEffect const bevel = instance_or_default(working_style_.bevels);
        select_item_data(bevel_style_combo_, static_cast<int>(bevel.bevel_style));
        select_item_data(bevel_technique_combo_, static_cast<int>(bevel.technique));
        bevel_size_spin_->setValue(shown_whole(bevel.size));
        bevel_soften_spin_->setValue(shown_whole(bevel.soften));
        bevel_depth_spin_->setValue(shown_percent(bevel.depth));
        bevel_angle_spin_->setValue(shown_whole(bevel.angle));
        bevel_altitude_spin_->setValue(shown_whole(bevel.altitude));
        bevel_direction_combo_->setCurrentIndex(bevel.direction_up ? 0 : 1);
        select_contour(bevel_gloss_contour_combo_, bevel.gloss_contour, custom_gloss_contour_);
        bevel_gloss_anti_aliased_check_->setChecked(bevel.gloss_anti_aliased);
        select_item_data(bevel_highlight_blend_combo_, static_cast<int>(bevel.highlight_blend_mode));
        bevel_highlight_opacity_spin_->setValue(shown_percent(bevel.highlight_opacity));
        select_item_data(bevel_shadow_blend_combo_, static_cast<int>(bevel.shadow_blend_mode));
        bevel_shadow_opacity_spin_->setValue(shown_percent(bevel.shadow_opacity));
        // The bevel colours have no spins. These members are the only record of them on the page;
        // the buttons merely display them.
        bevel_highlight_color_ = bevel.highlight_color;
        bevel_shadow_color_ = bevel.shadow_color;
        break;
    }
    case LayerStyleEffectKind::BevelContour: {
        BevelEffect const bevel = instance_or_default(working_style_.bevels);
        select_contour(bevel_contour_combo_, bevel.contour, custom_contour_);
        bevel_contour_anti_aliased_check_->setChecked(bevel.contour_anti_aliased);
        // The clamp matches the range of the spin. A stored range of 0.004 rounds to 0 and is
        // shown as 1, which reads back as 0.01.
        bevel_contour_range_spin_->setValue(std::clamp(shown_percent(bevel.contour_range), 1, 100));
        break;
    }
    case LayerStyleEffectKind::BevelTexture: {
        BevelEffect const bevel = instance_or_default(working_style_.bevels);
        fill_pattern_picker(sources, texture_pattern_picker_, bevel.texture_pattern_id, bevel.texture_pattern_name);
        texture_scale_spin_->setValue(std::clamp(shown_percent(bevel.texture_scale), 1, 1000));
        texture_depth_spin_->setValue(std::clamp(shown_percent(bevel.texture_depth), -1000, 1000));
        texture_invert_check_->setChecked(bevel.texture_invert);
        texture_link_check_->setChecked(bevel.texture_link_with_layer);
        // The phase has no control on the page. It is remembered here for read_page_into and set
        // to zero by snap_offsets_to_origin.
        shown_bevel_.texture_phase_x = bevel.texture_phase_x;
        shown_bevel_.texture_phase_y = bevel.texture_phase_y;
        break;
    }
    case LayerStyleEffectKind::Stroke: {
        StrokeEffect const stroke = instance_or_default(working_style_.strokes);
        load_common_fields(page, stroke);
        select_item_data(page.choice, static_cast<int>(stroke.position));
        stroke_fill_combo_->setCurrentIndex(stroke.fill_type == StrokeFillType::gradient ? 1 : 0);
        stroke_gradient_form_->load(stroke.gradient);
        // Runs after the fill combo has been set, so the rows can match the fill type of this
        // stroke and not that of the one shown before.
        show_stroke_fill_controls();
        break;
    }
    case LayerStyleEffectKind::InnerShadow:
        load_common_fields(page, instance_or_default(working_style_.inner_shadows));
        break;
    case LayerStyleEffectKind::InnerGlow: {
        InnerGlowEffect const glow = instance_or_default(working_style_.inner_glows);
        load_common_fields(page, glow);
        select_item_data(page.choice, glow.source_edge ? 1 : 0);
        break;
    }
    case LayerStyleEffectKind::Satin: {
        SatinEffect const satin = instance_or_default(working_style_.satins);
        load_common_fields(page, satin);
        page.invert->setChecked(satin.invert);
        break;
    }
    case LayerStyleEffectKind::ColorOverlay:
        load_common_fields(page, instance_or_default(working_style_.color_overlays));
        break;
    case LayerStyleEffectKind::GradientOverlay: {
        GradientOverlayEffect const overlay = instance_or_default(working_style_.gradient_overlays);
        load_common_fields(page, overlay);
        // An overlay without stops is shown with the default gradient, and reading the page back
        // stores those stops.
        overlay_gradient_form_->load(
            overlay.gradient.color_stops.empty() ? default_gradient_overlay_gradient() : overlay.gradient);
        break;
    }
    case LayerStyleEffectKind::OuterGlow:
        load_common_fields(page, instance_or_default(working_style_.outer_glows));
        break;
    case LayerStyleEffectKind::DropShadow:
        load_common_fields(page, instance_or_default(working_style_.drop_shadows));
        break;
    case LayerStyleEffectKind::PatternOverlay: {
        PatternOverlayEffect const overlay = instance_or_default(working_style_.pattern_overlays);
        load_common_fields(page, overlay);
        // Gets the stored name along with the id and both pattern sources, so the picker can be
        // set for the id this overlay refers to.
        fill_pattern_picker(sources, overlay_pattern_picker_, overlay.pattern_id, overlay.pattern_name);
        overlay_pattern_angle_spin_->setValue(std::clamp(shown_whole(overlay.angle), -180, 180));
        overlay_pattern_scale_spin_->setValue(std::clamp(shown_percent(overlay.scale), 1, 1000));
        overlay_pattern_link_check_->setChecked(overlay.link_with_layer);
        // The whole effect is kept, though read_page_into takes only the two phase values from it.
        shown_pattern_overlay_ = overlay;
        break;
    }
    }
}

// Writes the controls of one page into the given style and changes nothing in the dialog. The info
// must describe the instance the page was last loaded from, or one instance's values end up in
// another. Unlike load_page there is no fallback to a default: the instance has to exist in the
// style, because the lists are indexed unchecked.
void LayerStyleDialog::read_page_into(RowInfo const& info, LayerStyle& style) const
{
    std::size_t const index = static_cast<std::size_t>(std::max(info.instance, 0));
    EffectPageControls const& page = pages_[static_cast<std::size_t>(info.kind)];
    switch (info.kind) {
    case LayerStyleEffectKind::None:
        return;
    case LayerStyleEffectKind::BevelEmboss: {
        BevelEffect& bevel = style.bevels[index];
        bevel.bevel_style = static_cast<BevelStyle>(bevel_style_combo_->currentData().toInt());
        bevel.technique = static_cast<BevelTechnique>(bevel_technique_combo_->currentData().toInt());
        bevel.size = static_cast<float>(bevel_size_spin_->value());
        bevel.soften = static_cast<float>(bevel_soften_spin_->value());
        bevel.depth = static_cast<float>(bevel_depth_spin_->value()) / 100.0f;
        bevel.angle = static_cast<float>(bevel_angle_spin_->value());
        bevel.altitude = static_cast<float>(bevel_altitude_spin_->value());
        bevel.direction_up = bevel_direction_combo_->currentIndex() == 0;
        bevel.gloss_contour = contour_from_combo(bevel_gloss_contour_combo_, custom_gloss_contour_);
        bevel.gloss_anti_aliased = bevel_gloss_anti_aliased_check_->isChecked();
        bevel.highlight_blend_mode = static_cast<BlendMode>(bevel_highlight_blend_combo_->currentData().toInt());
        bevel.highlight_opacity = static_cast<float>(bevel_highlight_opacity_spin_->value()) / 100.0f;
        // Taken from the member that load_page and choose_bevel_color maintain, not from the
        // button.
        bevel.highlight_color = bevel_highlight_color_;
        bevel.shadow_blend_mode = static_cast<BlendMode>(bevel_shadow_blend_combo_->currentData().toInt());
        bevel.shadow_opacity = static_cast<float>(bevel_shadow_opacity_spin_->value()) / 100.0f;
        bevel.shadow_color = bevel_shadow_color_;
        break;
    }
    case LayerStyleEffectKind::BevelContour: {
        // Contour and texture belong to the first bevel whatever the instance number says, and
        // front() requires the list to hold at least one. Whether the texture is switched on is
        // not decided here; use_texture stays as it was in the style.
        BevelEffect& bevel = style.bevels.front();
        bevel.contour = contour_from_combo(bevel_contour_combo_, custom_contour_);
        bevel.contour_anti_aliased = bevel_contour_anti_aliased_check_->isChecked();
        bevel.contour_range = static_cast<float>(bevel_contour_range_spin_->value()) / 100.0f;
        break;
    }
    case LayerStyleEffectKind::BevelTexture: {
        BevelEffect& bevel = style.bevels.front();
        bevel.texture_pattern_id = texture_pattern_picker_->current_pattern_id();
        bevel.texture_pattern_name = texture_pattern_picker_->current_pattern_name();
        bevel.texture_scale = static_cast<float>(texture_scale_spin_->value()) / 100.0f;
        bevel.texture_depth = static_cast<float>(texture_depth_spin_->value()) / 100.0f;
        bevel.texture_invert = texture_invert_check_->isChecked();
        bevel.texture_link_with_layer = texture_link_check_->isChecked();
        // Returns the remembered phase, which is either the loaded one or zero after a snap to the
        // origin.
        bevel.texture_phase_x = shown_bevel_.texture_phase_x;
        bevel.texture_phase_y = shown_bevel_.texture_phase_y;
        break;
    }
    case LayerStyleEffectKind::Stroke: {
        StrokeEffect& stroke = style.strokes[index];
        read_common_fields(page, stroke);
        stroke.position = static_cast<StrokePosition>(page.choice->currentData().toInt());
        stroke.fill_type = stroke_fill_combo_->currentData().toBool() ? StrokeFillType::gradient : StrokeFillType::color;
        // The gradient is stored with a colour fill too, so switching the fill type back and forth
        // does not lose it.
        stroke.gradient = gradient_from_editor_form(*stroke_gradient_form_);
        break;
    }
    case LayerStyleEffectKind::InnerShadow:
        read_common_fields(page, style.inner_shadows[index]);
        break;
    case LayerStyleEffectKind::InnerGlow:
        read_common_fields(page, style.inner_glows[index]);
        // Compares the item data: 1 stands for Edge and 0 for Center.
        style.inner_glows[index].source_edge = page.choice->currentData().toInt() == 1;
        break;
    case LayerStyleEffectKind::Satin:
        read_common_fields(page, style.satins[index]);
        style.satins[index].invert = page.invert->isChecked();
        break;
    case LayerStyleEffectKind::ColorOverlay:
        read_common_fields(page, style.color_overlays[index]);
        break;
    case LayerStyleEffectKind::GradientOverlay:
        read_common_fields(page, style.gradient_overlays[index]);
        style.gradient_overlays[index].gradient = gradient_from_editor_form(*overlay_gradient_form_);
        break;
    case LayerStyleEffectKind::OuterGlow:
        read_common_fields(page, style.outer_glows[index]);
        break;
    case LayerStyleEffectKind::DropShadow:
        read_common_fields(page, style.drop_shadows[index]);
        break;
    case LayerStyleEffectKind::PatternOverlay: {
        PatternOverlayEffect& overlay = style.pattern_overlays[index];
        read_common_fields(page, overlay);
        overlay.pattern_id = overlay_pattern_picker_->current_pattern_id();
        overlay.pattern_name = overlay_pattern_picker_->current_pattern_name();
        // Has to be read here, since read_common_fields finds no angle control in this page's
        // slot.
        overlay.angle = static_cast<float>(overlay_pattern_angle_spin_->value());
        overlay.scale = static_cast<float>(overlay_pattern_scale_spin_->value()) / 100.0f;
        overlay.link_with_layer = overlay_pattern_link_check_->isChecked();
        overlay.phase_x = shown_pattern_overlay_.phase_x;
        overlay.phase_y = shown_pattern_overlay_.phase_y;
        break;
    }
    }
}

// Redraws the colour previews from the current values. It can be called at any time, because pages
// that are not built are passed over.
void LayerStyleDialog::repaint_swatches()
{
    for (EffectPageControls const& page : pages_) {
        if (page.color.swatch != nullptr) {
            apply_color_swatch_style(page.color.swatch, page.color.red->value(), page.color.green->value(),
                page.color.blue->value());
        }
    }
    // Both bevel buttons are created in the same build step, so testing one of them is enough.
    if (bevel_highlight_color_button_ != nullptr) {
        apply_color_swatch_style(bevel_highlight_color_button_, bevel_highlight_color_.r, bevel_highlight_color_.g,
            bevel_highlight_color_.b);
        apply_color_swatch_style(
            bevel_shadow_color_button_, bevel_shadow_color_.r, bevel_shadow_color_.g, bevel_shadow_color_.b);
    }
}

// Resets the phase in the remembered copies, not in working_style_. The new value gets into a
// style when read_page_into copies it from there, which is why a change is reported at the end
// although no control has moved.
void LayerStyleDialog::snap_offsets_to_origin(bool texture)
{
    if (texture) {
        shown_bevel_.texture_phase_x = 0.0f;
        shown_bevel_.texture_phase_y = 0.0f;
    } else {
        shown_pattern_overlay_.phase_x = 0.0f;
        shown_pattern_overlay_.phase_y = 0.0f;
    }
    page_value_changed(true);
}

// Lets the user pick a colour for one page and writes it into the spins, from which
// read_common_fields takes it. No callback is passed, so nothing changes until the request
// returns.
void LayerStyleDialog::choose_effect_color(EffectColorBlock const& block, QString const& title)
{
    RgbColor const current = color_of_block(block);
    std::optional<QColor> const chosen = request_velmor_color(this, QColor(current.r, current.g, current.b), title);
    if (!chosen) {
        return;
    }
    block.red->setValue(chosen->red());
    block.green->setValue(chosen->green());
    block.blue->setValue(chosen->blue());
    // Called after all three channels are set, so this refresh sees the complete new colour and
    // not a mix of old and new.
    refresh_and_preview(true);
}

// Picks the highlight or shadow colour with a live preview. The colour is kept in a member, so
// every path has to repaint the swatches itself.
void LayerStyleDialog::choose_bevel_color(bool highlight)
{
    RgbColor& target = highlight ? bevel_highlight_color_ : bevel_shadow_color_;
    // A copy is needed because the callback overwrites target while the request is still open; it
    // is what a cancel restores.
    RgbColor const before = target;
    auto to_rgb = [](QColor const& color) {
        return RgbColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
    };
    // The callback may capture target by reference, since target names a member of the dialog and
    // not a local object. It passes false to the preview for a passing colour, while the final
    // calls below pass true.
    std::optional<QColor> const chosen = request_velmor_color(this, QColor(before.r, before.g, before.b),
        highlight ? tr("Choose Highlight Color") : tr("Choose Shadow Color"), [this, &target, to_rgb](QColor color) {
            target = to_rgb(color);
            repaint_swatches();
            refresh_and_preview(false);
        });
    // Assigned again on both paths: an accepted colour may differ from the last one previewed, and
    // a cancelled request must undo the preview.
    target = chosen ? to_rgb(*chosen) : before;
    repaint_swatches();
    // Only an accepted colour counts as a changed value. After a cancel, a refresh is enough to
    // bring the preview back to the old colour.
    chosen ? page_value_changed(true) : refresh_and_preview(true);
}

// Style presets and pattern bookkeeping.


namespace {

// Decides whether two patterns with the same id really are the same picture, which is the test for
// an id clash.
bool identical_pixels(PixelBuffer const& a, PixelBuffer const& b)
{
    // Equal bytes are not enough: a 2 by 8 and a 4 by 4 buffer of one colour hold the same data
    // but tile differently.
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) {
        return false;
    }
    auto const da = a.data();
    auto const db = b.data();
    // The form with both end iterators also compares the lengths, so it never reads past the
    // shorter buffer.
    return std::equal(da.begin(), da.end(), db.begin(), db.end());
}

// Changes every reference to the old id, in disabled effects as well, so that an effect switched
// on later still finds its pattern. Both kinds of reference are covered: pattern overlays and
// bevel textures.
void rename_pattern_references(LayerStyle& style, std::string const& from, std::string const& to)
{
    for (PatternOverlayEffect& overlay : style.pattern_overlays) {
        if (overlay.pattern_id == from) {
            overlay.pattern_id = to;
        }
    }
    for (BevelEffect& bevel : style.bevels) {
        if (bevel.texture_pattern_id == from) {
            bevel.texture_pattern_id = to;
        }
    }
}

} // namespace

void LayerStyleDialog::build_styles_page()
{
    QWidget* page = options_stack_->widget(styles_page);
    // The cast is unchecked, so the page must have been given a QVBoxLayout when the stack was set
    // up.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* hint = new QLabel(tr("Click a preset to replace the current effects. Right-click a folder or style to "
                               "export it as a Photoshop .asl file."),
        page);
    hint->setObjectName(QStringLiteral("layerStyleStylesHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    styles_browser_ = new StyleBrowserWidget(style_library_, page);
    styles_browser_->setObjectName(QStringLiteral("layerStyleStylesBrowser"));
    styles_browser_->set_icon_extent(48);
    styles_browser_->set_show_no_style_entry(true);
    styles_browser_->reload({});
    layout->addWidget(styles_browser_, 1);
    auto* row = new QHBoxLayout;
    auto* new_style = new QPushButton(tr("New Style…"), page);
    new_style->setObjectName(QStringLiteral("layerStyleNewStyleButton"));
    new_style->setToolTip(tr("Save the current effects (and optionally blending options) as a preset"));
    auto* manage = new QPushButton(tr("Manage Styles…"), page);
    manage->setObjectName(QStringLiteral("layerStyleManageStylesButton"));
    // With no library yet, both buttons start disabled; adopt_libraries finds them by the object
    // names set above and updates them.
    new_style->setEnabled(style_library_ != nullptr);
    manage->setEnabled(style_library_ != nullptr);
    row->addWidget(new_style);
    row->addWidget(manage);
    row->addStretch(1);
    layout->addLayout(row);
    // Single and double clicks lead to the same action, and the preset is named by its storage id,
    // which apply_style_preset looks up again.
    connect(styles_browser_, &StyleBrowserWidget::style_clicked, this,
        [this](QString const& id) { apply_style_preset(id); });
    connect(styles_browser_, &StyleBrowserWidget::style_double_clicked, this,
        [this](QString const& id) { apply_style_preset(id); });
    connect(styles_browser_, &StyleBrowserWidget::no_style_clicked, this, [this] { apply_no_style(); });
    connect(new_style, &QPushButton::clicked, this, [this] { save_new_style(); });
    connect(manage, &QPushButton::clicked, this, [this] { manage_styles(); });
}

// Gives a pattern an id of its own when its present one is taken by different pixels. It returns
// the resource with the id to use; the caller still has to adopt it into the store and redirect
// any references.
PatternResource LayerStyleDialog::rekeyed_pattern(PatternResource resource)
{
    // A pattern given a new id earlier is recognised by name and pixels and gets that id again.
    // Applying the same preset twice therefore does not add a second copy under another id.
    for (PatternResource const& pending : pending_patterns_) {
        if (pending.name == resource.name && identical_pixels(pending.pixels, resource.pixels)) {
            resource.id = pending.id;
            return resource;
        }
    }
    std::string id;
    // Draws ids until one is unknown to both the document's store and the library. A source that
    // is null counts as not containing the id.
    do {
        id = generate_pattern_uuid();
    } while ((pattern_store_ != nullptr && pattern_store_->find(id) != nullptr)
        || (pattern_library_ != nullptr
            && pattern_library_->find_entry_by_pattern_id(QString::fromStdString(id)) != nullptr));
    resource.id = id;
    // Recorded with its new id, so that the search above finds it the next time.
    pending_patterns_.push_back(resource);
    return resource;
}

// Replaces the working style with a preset from the library. The order matters: patterns are
// settled first, because their ids may change inside the style; then the style and blending values
// are set; last, the list, the page and the preview are rebuilt from them.
void LayerStyleDialog::apply_style_preset(QString const& storage_id)
{
    // Must come before the null check, as the library pointer may only be set by this call.
    take_deferred_libraries();
    if (style_library_ == nullptr) {
        return;
    }
    StyleLibraryEntry const* entry = style_library_->find_entry(storage_id);
    if (entry == nullptr) {
        return;
    }
    // A copy, because the renaming below must not alter the preset in the library.
    LayerStyle style = entry->style;
    std::optional<psd::AslBlendSettings> const blend = entry->blend_settings;
    if (pattern_store_ != nullptr) {
        for (PatternResource pattern : style_library_->patterns_for_entry(storage_id)) {
            PatternResource const* stored = pattern_store_->find(pattern.id);
            // Suppose the store holds id A with one picture and the preset brings A with another.
            // The preset's pattern gets a new id B and its references change from A to B, while
            // layers that use A keep their picture. Without the renaming, the preset would draw
            // the stored A.
            if (stored != nullptr && !identical_pixels(stored->pixels, pattern.pixels)) {
                // Saved first, since the next line moves the pattern away and replaces its id.
                std::string const old_id = pattern.id;
                pattern = rekeyed_pattern(std::move(pattern));
                rename_pattern_references(style, old_id, pattern.id);
            }
            pattern_store_->adopt(pattern);
        }
    }
    // Applying a preset always turns effects on, while the mask option keeps the dialog's current
    // setting instead of the preset's.
    style.show_effects = true;
    style.mask_hides_effects = mask_hides_effects_check_->isChecked();
    // Marks the control changes below as made by code, since the working style, the blending
    // controls and the current page do not agree with each other until all are set.
    loading_page_ = true;
    show_effects_check_->setChecked(true);
    working_style_ = std::move(style);
    // A preset saved without blending options leaves opacity, fill opacity and blend mode as they
    // are.
    if (blend) {
        opacity_spin_->setValue(blend->opacity);
        fill_opacity_spin_->setValue(blend->fill_opacity);
        int const index = blend_mode_combo_->findData(static_cast<int>(blend->blend_mode));
        blend_mode_combo_->setCurrentIndex(index >= 0 ? index : 0);
    }
    loading_page_ = false;
    // A Blend If payload marked as unsupported is kept, unless the dialog has already been told to
    // replace it.
    if (blend && (payload_status_ != BlendIfPayloadStatus::unsupported || replace_blend_if_payload_)) {
        blend_if_state_ = blend->blend_if;
        show_blend_if_channel();
    }
    // The list is rebuilt from the new working style before its current row is read, since the old
    // rows may stand for instances that no longer exist.
    rebuild_category_list(LayerStyleEffectKind::None, -2);
    load_row_page(category_list_->currentRow());
    refresh_and_preview(true);
}

// Clears all effects but keeps the two style-wide switches as the dialog shows them. Opacity,
// blend mode and Blend If are not touched.
void LayerStyleDialog::apply_no_style()
{
    working_style_ = LayerStyle{};
    working_style_.show_effects = show_effects_check_->isChecked();
    working_style_.mask_hides_effects = mask_hides_effects_check_->isChecked();
    // Same sequence as for a preset: rows first, then the page of the current row, then the
    // preview.
    rebuild_category_list(LayerStyleEffectKind::None, -2);
    load_row_page(category_list_->currentRow());
    refresh_and_preview(true);
}

// Opens the style manager and applies the style chosen there. An empty result changes nothing in
// the dialog.
void LayerStyleDialog::manage_styles()
{
    take_deferred_libraries();
    if (style_library_ == nullptr) {
        return;
    }
    QString const chosen = request_style_manager(this, *style_library_, {});
    if (!chosen.isEmpty()) {
        // The styles page may not exist yet, and styles_browser_ is null until it is built.
        ensure_page_built(styles_page);
        styles_browser_->reload(chosen);
        apply_style_preset(chosen);
    }
}

// Asks for a name and folder, then stores the current effects together with the patterns they use,
// so the preset does not depend on this document.
void LayerStyleDialog::save_new_style()
{
    take_deferred_libraries();
    if (style_library_ == nullptr) {
        return;
    }
    // Lives on the stack and owns its child widgets, so name, folder and include_blend can still
    // be read after exec has returned.
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("layerStyleNewStyleDialog"));
    ask.setWindowTitle(tr("New Style"));
    auto* form = new QFormLayout(&ask);
    // The suggestion comes from the number of entries: with four styles in the library it is
    // "Style 5".
    auto* name = new QLineEdit(tr("Style %1").arg(style_library_->entries().size() + 1), &ask);
    name->setObjectName(QStringLiteral("layerStyleNewStyleNameEdit"));
    name->selectAll();
    form->addRow(tr("Name:"), name);
    auto* folder = new QComboBox(&ask);
    folder->setObjectName(QStringLiteral("layerStyleNewStyleFolderCombo"));
    // Editable, so a folder that does not exist yet can be typed in as well as picked.
    folder->setEditable(true);
    folder->addItem(QString());
    folder->addItems(style_library_->folders());
    form->addRow(tr("Folder:"), folder);
    auto* include_blend
        = new QCheckBox(tr("Include blending options (opacity, Fill, blend mode, Blend If)"), &ask);
    include_blend->setObjectName(QStringLiteral("layerStyleNewStyleIncludeBlendCheck"));
    form->addRow(include_blend);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(buttons);
    // A name made only of spaces is treated like a cancel, and nothing is saved.
    if (ask.exec() != QDialog::Accepted || name->text().trimmed().isEmpty()) {
        return;
    }
    // Read back through the current row instead of taken from working_style_, so that edits on the
    // visible page are part of the preset.
    LayerStyleSettings const settings = read_back_settings(category_list_->currentRow());
    std::optional<psd::AslBlendSettings> blend;
    if (include_blend->isChecked()) {
        blend = psd::AslBlendSettings{settings.opacity, settings.blend_mode, settings.blend_if, settings.fill_opacity};
    }
    std::vector<std::string> ids;
    collect_referenced_pattern_ids(settings.layer_style, ids);
    std::vector<PatternResource> patterns;
    for (std::string const& id : ids) {
        // The document's store is asked first, because its pixels are the ones the layer is using;
        // the library and then the bundled patterns fill the gaps. An id found in none of them is
        // left out, and the style is saved without that pattern.
        if (PatternResource const* stored = pattern_store_ != nullptr ? pattern_store_->find(id) : nullptr) {
            patterns.push_back(*stored);
        } else if (std::optional<PatternResource> library
                   = pattern_library_ != nullptr ? pattern_library_->resource(QString::fromStdString(id)) : std::nullopt) {
            patterns.push_back(*library);
        } else if (std::optional<PatternResource> bundled = bundled_pattern_resource(id)) {
            patterns.push_back(*bundled);
        }
    }
    QString const added = style_library_->add_style(name->text(), settings.layer_style, blend, patterns, folder->currentText());
    // An empty id is how the library reports a failure; the browser is then left as it was.
    if (added.isEmpty()) {
        show_warning_message(
            this, tr("New Style"), tr("Could not save the style. Check that the style library folder is writable."));
        return;
    }
    ensure_page_built(styles_page);
    styles_browser_->reload(added);
}

// Opens the pattern manager for one of the two pickers and puts the chosen pattern into it. The
// other picker keeps its pattern, but its items are refreshed too.
void LayerStyleDialog::manage_patterns(PatternPickerCombo* picker)
{
    take_deferred_libraries();
    if (pattern_library_ == nullptr) {
        return;
    }
    // Both pickers are refilled from the library the manager may change.
    ensure_page_built(effect_kind_page(LayerStyleEffectKind::PatternOverlay));
    ensure_page_built(effect_kind_page(LayerStyleEffectKind::BevelTexture));
    // Remembered before the manager opens, because refilling the pickers needs the id and name
    // each had selected.
    std::string const texture_id = texture_pattern_picker_->current_pattern_id();
    std::string const texture_name = texture_pattern_picker_->current_pattern_name();
    std::string const overlay_id = overlay_pattern_picker_->current_pattern_id();
    std::string const overlay_name = overlay_pattern_picker_->current_pattern_name();
    QString const chosen = request_pattern_manager(
        this, *pattern_library_, QString::fromStdString(picker->current_pattern_id()), open_pattern_);
    std::optional<PatternResource> resource;
    QString chosen_name;
    if (!chosen.isEmpty()) {
        // The chosen value identifies a library entry, not a pattern id, so the entry is looked up
        // to get both its name and its pixels.
        if (PatternLibraryEntry const* entry = pattern_library_->find_entry(chosen)) {
            chosen_name = entry->name;
            resource = pattern_library_->resource_for_entry(chosen);
        }
    }
    if (resource && pattern_store_ != nullptr) {
        PatternResource const* stored = pattern_store_->find(resource->id);
        // The library pattern shares its id with a stored one but looks different. It gets a new
        // id and goes into the store at once, since the library does not know that id and the
        // picker could not find it there.
        if (stored != nullptr && !identical_pixels(stored->pixels, resource->pixels)) {
            resource = rekeyed_pattern(std::move(*resource));
            pattern_store_->adopt(*resource);
        }
    }
    PatternSources const sources{pattern_store_, pattern_library_};
    // Done after a cancel as well, because patterns may have been added or removed in the manager
    // without one being chosen.
    fill_pattern_picker(sources, texture_pattern_picker_, texture_id, texture_name);
    fill_pattern_picker(sources, overlay_pattern_picker_, overlay_id, overlay_name);
    if (resource) {
        // Keeps the picker silent while its selection is changed by code; the single refresh
        // further down covers the whole change.
        QSignalBlocker blocker(picker);
        int index = picker->findData(QString::fromStdString(resource->id), Qt::UserRole);
        // If the refilled list has no item for this id, the picker is filled once more with the id
        // as its selection, and the resulting current index is used.
        if (index < 0) {
            fill_pattern_picker(sources, picker, resource->id, chosen_name.toStdString());
            index = picker->currentIndex();
        }
        picker->setCurrentIndex(index);
        if (!chosen_name.isEmpty()) {
            // The role after Qt::UserRole holds the pattern name, while Qt::UserRole itself holds
            // the id searched for above. Here the name is set to that of the library entry.
            picker->setItemData(index, chosen_name, Qt::UserRole + 1);
        }
    }
    // Runs on every path that got as far as the manager, so the preview and the banner also follow
    // a pattern that was removed there.
    refresh_and_preview(true);
    update_missing_pattern_banner();
}

// Shows the banner when an effect in use refers to a pattern that neither the store nor the
// library can supply.
void LayerStyleDialog::update_missing_pattern_banner()
{
    if (missing_pattern_banner_ == nullptr) {
        return;
    }
    // Uses the settings as read back from the current row, so a pattern just picked on the visible
    // page is already taken into account.
    LayerStyle const style = read_back_settings(category_list_->currentRow()).layer_style;
    PatternSources const sources{pattern_store_, pattern_library_};
    bool missing = false;
    for (PatternOverlayEffect const& overlay : style.pattern_overlays) {
        // A disabled overlay or one without a pattern id does not count, as nothing would be drawn
        // from it.
        missing = missing || (overlay.enabled && !overlay.pattern_id.empty() && !pattern_id_is_available(sources, overlay.pattern_id));
    }
    for (BevelEffect const& bevel : style.bevels) {
        // A bevel needs its texture switched on as well: one that is enabled with use_texture off
        // does not raise the banner, even if its pattern id is unknown.
        missing = missing
            || (bevel.enabled && bevel.use_texture && !bevel.texture_pattern_id.empty()
                && !pattern_id_is_available(sources, bevel.texture_pattern_id));
    }
    missing_pattern_banner_->setVisible(missing);
}

} // namespace velmor::ui
