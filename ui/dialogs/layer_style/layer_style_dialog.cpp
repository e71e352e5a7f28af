/*
 * Runs the layer style dialog: a category list with a row per effect instance on the left, a stack
 * of option pages on the right, and a preview sent through a callback. working_style_ is the
 * edited copy of the style. An edit goes through refresh_and_preview, which reads the controls and
 * row checks back into working_style_ and sends the settings at once or after a short delay.
 * Changing the set of instances follows a fixed order: read back, change the lists, rebuild the
 * rows, load the page, refresh. loading_page_, rebuilding_list_ and syncing_blend_if_ mute the
 * handlers while code fills the controls.
 */
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "ui/dialogs/layer_style/blend_if_range_editor_widget.h"
#include "ui/dialogs/layer_style/layer_style_event_filters.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/patterns/pattern_library_entry.h"
#include "ui/libraries/styles/style_browser_widget.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/shown_text_retranslation.h"
#include "ui/shell/localization/text_origins.h"
#include "ui/shell/localization/translation_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// The wait restarts with each delayed edit, so a burst of changes less than 33 ms apart ends in a
// single preview of the last state.
constexpr int preview_delay_ms = 33;
// Long enough that libraries made quickly (saved ones, read back) come in
// after the first page has painted rather than in its way.
constexpr int deferred_libraries_poll_ms = 250;

// These three item roles tie a list row to its stack page, its effect kind and its position in
// that effect's list. row_info reads them back, so the code need not derive any of this from the
// row number.
constexpr int page_role = Qt::UserRole + 1;
constexpr int kind_role = Qt::UserRole + 2;
constexpr int instance_role = Qt::UserRole + 3;

QString const selected_row_style = QStringLiteral(
    "QWidget#layerStyleCategoryRow { background: #2d4c6d; border: 1px solid #4f91ca; }"
    "QWidget#layerStyleCategoryRow QLabel { background: transparent; color: #ffffff; font-weight: 600; }"
    "QWidget#layerStyleCategoryRow QCheckBox { background: transparent; }");
QString const plain_row_style = QStringLiteral(
    "QWidget#layerStyleCategoryRow { background: #2b2b2b; border: 0; border-bottom: 1px solid #3b3b3b; }"
    "QWidget#layerStyleCategoryRow QLabel { background: transparent; color: #e6e6e6; }"
    "QWidget#layerStyleCategoryRow QCheckBox { background: transparent; }");

// The selector uses the object name, so the label has to carry exactly this name for the style to
// apply.
QString banner_style(QString const& name)
{
    return QStringLiteral("QLabel#%1 { background: #4a3a1f; border: 1px solid #9a7430; border-radius: 3px; "
                          "color: #ffe0a3; padding: 7px 9px; }")
        .arg(name);
}

QString const blend_if_spin_style = QStringLiteral(
    "QSpinBox { background: #292929; color: #f0f0f0; border: 1px solid #171717; border-top-color: #5d5d5d; "
    "border-radius: 2px; padding: 0 5px; }"
    "QSpinBox:disabled { background: #2c2c2c; color: #767676; }");
QString const blend_if_button_style = QStringLiteral(
    "QPushButton { background: #3a3a3a; border: 1px solid #171717; border-top-color: #5d5d5d; border-radius: 2px; }"
    "QPushButton:hover { background: #4a4a4a; border-color: #696969; }"
    "QPushButton:pressed { background: #2f75bd; border-color: #6bb3ff; }"
    "QPushButton:disabled { background: #2e2e2e; border-top-color: #444444; }");

// Rounds to the nearest percent instead of cutting off: 0.498 becomes 50, not 49.
int style_percent_of(float fraction)
{
    return static_cast<int>(std::lround(fraction * 100.0f));
}

// Whether an enabled effect names a pattern that neither the document nor the
// built-in set holds, so that only the pattern library can tell whether the
// missing-pattern banner is due.
bool style_needs_pattern_library(LayerStyle const& style, PatternStore const* store)
{
    // An empty id means no pattern was chosen and is not a missing one. Without a store just the
    // bundled ids count as resolved.
    auto unresolved = [store](std::string const& id) {
        return !id.empty() && (store == nullptr || store->find(id) == nullptr) && !is_bundled_pattern_id(id);
    };
    // The conditions are those under which build_banners reports a pattern: a disabled overlay, or
    // a bevel whose texture is off, gives no reason to wait for the library.
    return std::any_of(style.pattern_overlays.begin(), style.pattern_overlays.end(),
               [&](PatternOverlayEffect const& overlay) { return overlay.enabled && unresolved(overlay.pattern_id); })
        || std::any_of(style.bevels.begin(), style.bevels.end(), [&](BevelEffect const& bevel) {
               return bevel.enabled && bevel.use_texture && unresolved(bevel.texture_pattern_id);
           });
}

// The pattern pickers, the gradient forms' "Preset..." and the style presets.
bool page_lists_a_library(int page)
{
    // The cast works because an effect's page number equals its enum value; a change to either
    // numbering must keep the two in step. The presets page belongs to no effect and is tested
    // apart.
    switch (static_cast<LayerStyleEffectKind>(page)) {
    case LayerStyleEffectKind::Stroke:
    case LayerStyleEffectKind::GradientOverlay:
    case LayerStyleEffectKind::PatternOverlay:
    case LayerStyleEffectKind::BevelTexture:
        return true;
    default:
        return page == LayerStyleDialog::styles_page;
    }
}

// A value the combo does not offer selects the first item, so the combo does not end up without a
// selection.
void select_style_combo_data(QComboBox* combo, QVariant const& value)
{
    int const index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// The list is as narrow as its English rows need, and wider where a language's
// row texts are longer; the row that is current shows its text in bold.
void fit_category_list_width(QListWidget* list)
{
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
        QWidget* widget = list->itemWidget(list->item(row));
        QLabel* label = widget != nullptr ? widget->findChild<QLabel*>() : nullptr;
        if (label == nullptr) {
            continue;
        }
        // Sizes only hold once the row's style sheet has been applied.
        widget->ensurePolished();
        QFont bold = label->font();
        bold.setWeight(QFont::DemiBold);
        // Measures how much wider the text gets in the selected row's heavier font. Reserving that
        // for every row keeps the list from needing more width when the selection moves.
        int const bold_extra = QFontMetrics(bold).horizontalAdvance(label->text())
            - label->fontMetrics().horizontalAdvance(label->text());
        widest = std::max(widest, widget->sizeHint().width() + std::max(0, bold_extra));
    }
    // Beside the frame and the scroll bar, the view keeps a few pixels of its
    // own around the row widgets.
    int const needed = widest + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 8;
    // The usual width lies between 210 and 230. A widest row of 180 with a 1 px frame and a 14 px
    // scroll bar needs 204 and changes nothing; a row of 220 needs 244, and both limits become
    // 244.
    list->setMinimumWidth(std::max(210, needed));
    list->setMaximumWidth(std::max(230, needed));
}

} // namespace

// For callers that already have the libraries. The store and libraries are kept as plain pointers
// and used on later events, so they must outlive the dialog.
LayerStyleDialog::LayerStyleDialog(QWidget* parent, Layer const& layer, LayerStylePreview preview,
    PatternStore* pattern_store, PatternLibrary* pattern_library, StyleLibrary* style_library,
    OpenPatternAsImage open_pattern, GradientLibrary* gradient_library, RgbColor foreground, RgbColor background)
    : QDialog(parent)
    , preview_(std::move(preview))
    , pattern_store_(pattern_store)
    , pattern_library_(pattern_library)
    , style_library_(style_library)
    , open_pattern_(std::move(open_pattern))
    , gradient_library_(gradient_library)
    , foreground_(foreground)
    , background_(background)
    , layer_is_group_(layer.kind() == LayerKind::group)
{
    build(parent, layer);
}

LayerStyleDialog::LayerStyleDialog(QWidget* parent, Layer const& layer, LayerStylePreview preview,
    PatternStore* pattern_store, DeferredLayerStyleLibraries libraries, OpenPatternAsImage open_pattern,
    RgbColor foreground, RgbColor background)
    : QDialog(parent)
    , preview_(std::move(preview))
    , pattern_store_(pattern_store)
    , open_pattern_(std::move(open_pattern))
    , foreground_(foreground)
    , background_(background)
    , layer_is_group_(layer.kind() == LayerKind::group)
{
    // Made already, or needed for the missing-pattern banner (a reference
    // only the pattern library can resolve): taken now, as the other
    // constructor's caller would have.
    if (libraries.ready() || style_needs_pattern_library(layer.layer_style(), pattern_store_)) {
        LayerStyleLibraries const made = libraries.wait();
        pattern_library_ = made.patterns;
        style_library_ = made.styles;
        gradient_library_ = made.gradients;
    } else {
        // The wait is put off: the timer below or the first page that lists a library collects
        // them, whichever comes first.
        deferred_libraries_ = std::move(libraries);
    }
    // The libraries are settled or stored before this call, because building the banners looks
    // patterns up and loading the first row may already ask for a library.
    build(parent, layer);
    if (deferred_libraries_) {
        // Checked on the dialog's own turns, so the libraries come in while
        // the user is still on the first page.
        deferred_libraries_timer_ = new QTimer(this);
        deferred_libraries_timer_->setInterval(deferred_libraries_poll_ms);
        connect(deferred_libraries_timer_, &QTimer::timeout, this, [this] {
            // The test comes before the take because waiting here would freeze the dialog; the
            // timer simply tries again 250 ms later.
            if (deferred_libraries_ && deferred_libraries_->ready()) {
                take_deferred_libraries();
            }
        });
        deferred_libraries_timer_->start();
    }
}

// Creates everything both constructors share. The order matters: the state is copied from the
// layer first, then the banners read it, the blending page is built before its controls are
// connected, and the list is filled last because loading its row needs the stack, the buttons and
// the timer.
void LayerStyleDialog::build(QWidget* parent, Layer const& layer)
{
    // Keeps the layer as it was on opening. refresh_and_preview sends this copy while the Preview
    // box is off, which puts the canvas back without losing the edits.
    entry_settings_.opacity = style_percent_of(layer.opacity());
    entry_settings_.fill_opacity = style_percent_of(layer.fill_opacity());
    entry_settings_.blend_mode = layer.blend_mode();
    entry_settings_.layer_style = layer.layer_style();
    entry_settings_.blend_if = layer.blend_if();
    working_style_ = layer.layer_style();
    blend_if_state_ = layer.blend_if();
    payload_status_ = layer.blend_if_payload_status();

    // The remembered bevel, contours, colours and overlay start from the first instance, or from
    // defaults when the style has none, so they hold usable values before any effect page is
    // built.
    BevelEffect const first_bevel = working_style_.bevels.empty() ? BevelEffect{} : working_style_.bevels.front();
    shown_bevel_ = first_bevel;
    custom_gloss_contour_ = first_bevel.gloss_contour;
    custom_contour_ = first_bevel.contour;
    bevel_highlight_color_ = first_bevel.highlight_color;
    bevel_shadow_color_ = first_bevel.shadow_color;
    shown_pattern_overlay_
        = working_style_.pattern_overlays.empty() ? PatternOverlayEffect{} : working_style_.pattern_overlays.front();

    setObjectName(QStringLiteral("velmorLayerStyleDialog"));
    resize(840, 680);
    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* content = install_dark_dialog_chrome(*this, outer, tr("Layer Style"), DialogChromeCloseMode::ApplyAndClose);

    auto* name_row = new QHBoxLayout;
    name_row->addWidget(new QLabel(tr("Name:"), this));
    auto* name_edit = new QLineEdit(QString::fromStdString(layer.name()), this);
    name_edit->setObjectName(QStringLiteral("layerStyleLayerNameEdit"));
    name_edit->setReadOnly(true);
    name_row->addWidget(name_edit, 1);
    content->addLayout(name_row);

    build_banners(content, layer);

    auto* main_row = new QHBoxLayout;
    auto* column = new QWidget(this);
    auto* column_layout = new QVBoxLayout(column);
    column_layout->setContentsMargins(0, 0, 0, 0);
    column_layout->setSpacing(6);
    category_list_ = new QListWidget(column);
    category_list_->setObjectName(QStringLiteral("layerStyleCategoryList"));
    category_list_->setMinimumWidth(210);
    category_list_->setMaximumWidth(230);
    column_layout->addWidget(category_list_, 1);
    auto* remove_row = new QHBoxLayout;
    remove_row->setContentsMargins(0, 0, 0, 0);
    remove_row->setSpacing(4);
    remove_row->addStretch(1);
    remove_instance_button_ = new QPushButton(column);
    remove_instance_button_->setObjectName(QStringLiteral("layerStyleRemoveSelectedInstanceButton"));
    QIcon trash = style()->standardIcon(QStyle::SP_TrashIcon);
    if (trash.isNull()) {
        // Without an icon theme (offscreen, Fusion) the style has none.
        ensure_icon_resources();
        trash = QIcon(QStringLiteral(":/velmor/icons/trash.svg"));
    }
    remove_instance_button_->setIcon(trash);
    remove_instance_button_->setFixedSize(26, 24);
    remove_instance_button_->setToolTip(tr("Remove Selected Instance"));
    remove_row->addWidget(remove_instance_button_);
    column_layout->addLayout(remove_row);
    main_row->addWidget(column);
    // The tallest pages (Bevel & Emboss, the gradient forms) scroll rather
    // than grow the dialog past its size; the stack takes the height of the
    // page it shows (`show_page_at_its_own_height`), so a page that fits shows
    // no scroll bar.
    options_scroll_ = new QScrollArea(this);
    options_scroll_->setWidgetResizable(true);
    options_scroll_->setFrameShape(QFrame::NoFrame);
    options_stack_ = new QStackedWidget(options_scroll_);
    options_stack_->setObjectName(QStringLiteral("layerStyleOptionsStack"));
    options_scroll_->setWidget(options_stack_);
    main_row->addWidget(options_scroll_, 1);
    content->addLayout(main_row, 1);

    auto* bottom = new QHBoxLayout;
    preview_check_ = new QCheckBox(tr("Preview"), this);
    preview_check_->setObjectName(QStringLiteral("layerStylePreviewCheck"));
    preview_check_->setChecked(true);
    bottom->addWidget(preview_check_);
    bottom->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    content->addLayout(bottom);

    preview_timer_ = new QTimer(this);
    preview_timer_->setSingleShot(true);
    preview_timer_->setInterval(preview_delay_ms);
    // The pending settings are moved out and cleared before the callback runs, so anything it
    // triggers finds no stale preview waiting.
    connect(preview_timer_, &QTimer::timeout, this, [this] {
        if (pending_preview_) {
            LayerStyleSettings settings = std::move(*pending_preview_);
            pending_preview_.reset();
            send_preview(settings);
        }
    });

    // The position in this array is the stack index that the list rows store, so the order is
    // fixed: 0 is blending, 11 and 12 are the bevel's sub-pages and 13 the presets. Empty pages
    // are inserted for all of them now, so setCurrentIndex works before a page has content.
    for (int index = 0; index < 14; ++index) {
        static char const* const names[14] = {"layerStyleBlendingPage", "layerStyleBevelEmbossPage",
            "layerStyleStrokePage", "layerStyleInnerShadowPage", "layerStyleInnerGlowPage", "layerStyleSatinPage",
            "layerStyleColorOverlayPage", "layerStyleGradientOverlayPage", "layerStyleOuterGlowPage",
            "layerStyleDropShadowPage", "layerStylePatternOverlayPage", "layerStyleBevelContourPage",
            "layerStyleBevelTexturePage", "layerStyleStylesPage"};
        make_page(index, QString::fromLatin1(names[index]));
    }
    // The first page shown; the others are built when first shown or idle.
    build_blending_page();
    // Marks the page as filled, so that later loads do not build its controls a second time.
    page_built_[0] = true;
    fit_options_width();

    connect(remove_instance_button_, &QPushButton::clicked, this, [this] { remove_selected_instance(); });
    connect(category_list_, &QListWidget::currentRowChanged, this, [this](int current) { on_category_row_changed(current); });
    connect(category_list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { on_category_item_changed(item); });
    connect(category_list_, &QListWidget::itemSelectionChanged, this, [this] { restyle_rows(); });
    // Dereferences the blending page's controls, so it has to follow build_blending_page. Their
    // initial values were set before this point and cause no preview.
    connect_dialog_change_slots();

    // Kind None with instance -1 is the Blending Options row; Style Presets shares the kind but
    // has instance -2. The rebuild blocks the list's signals, so the page must be loaded by the
    // explicit call that follows.
    rebuild_category_list(LayerStyleEffectKind::None, -1);
    load_row_page(category_list_->currentRow());
    // After a language switch the list and the pages widen where the new
    // language's texts are longer.
    refit_after_language_change(this, [this] {
        fit_category_list_width(category_list_);
        fit_options_width();
    });

    // Without a parent window or a visible canvas the dialog works as usual, and just dragging the
    // gradient on the canvas is left out. The two callbacks ask at the time of the drag whether a
    // gradient is being edited and pass the movement on.
    if (CanvasWidget* canvas = parent != nullptr ? first_visible_canvas(parent->window()) : nullptr) {
        new GradientCanvasRepositionFilter(
            canvas, layer.bounds(), [this] { return gradient_drag_enabled(); },
            [this](float dx, float dy) { nudge_gradient_offset(dx, dy); }, this);
    }
}

LayerStyleDialog::~LayerStyleDialog() = default;

// Can be called at any time and more than once; after the first take it returns at once. wait may
// block until the libraries exist, which is accepted when a page is about to list one.
void LayerStyleDialog::take_deferred_libraries()
{
    if (!deferred_libraries_) {
        return;
    }
    DeferredLayerStyleLibraries const deferred = std::move(*deferred_libraries_);
    // Cleared before the libraries are waited for and adopted, so a nested call finds nothing left
    // to take. The timer is still null when the first row is loaded from the constructor.
    deferred_libraries_.reset();
    if (deferred_libraries_timer_ != nullptr) {
        deferred_libraries_timer_->stop();
    }
    adopt_libraries(deferred.wait());
}

// Gives a page its name and an empty vertical layout. add_group and build_blending_page cast the
// page's layout to QVBoxLayout without a check and rely on this.
QWidget* LayerStyleDialog::make_page(int index, QString const& name)
{
    auto* page = new QWidget(options_stack_);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    options_stack_->insertWidget(index, page);
    return page;
}

// Adds a titled group to the page and returns its form for the caller to fill. The stretch after
// it takes the spare height, so the rows stay together at the top.
QFormLayout* LayerStyleDialog::add_group(QWidget* page, QString const& title)
{
    // Effect names carry ampersands ("Bevel & Emboss") that a group title
    // would read as a mnemonic mark.
    auto* group = new QGroupBox(literal_mnemonic_text(title), page);
    auto* form = new QFormLayout(group);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(group);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    return form;
}

// Adds the warnings that apply to the layer as it was opened, between the name and the main row.
// It runs once from build, so the pattern store and library have to be in place by then.
void LayerStyleDialog::build_banners(QVBoxLayout* content, Layer const& layer)
{
    // The object name goes to the label and into its style sheet alike, because banner_style
    // selects by that name.
    auto add_banner = [&](QString const& name, QString const& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setProperty("warningBanner", true);
        label->setStyleSheet(banner_style(name));
        content->addWidget(label);
        return label;
    };

    PatternSources const sources{pattern_store_, pattern_library_};
    QStringList missing;
    auto note_missing = [&](std::string const& id, std::string const& name) {
        if (id.empty() || pattern_id_is_available(sources, id)) {
            return;
        }
        QString const text = name.empty() ? QString::fromStdString(id) : shown_pattern_name(QString::fromStdString(name));
        // Names are collected once by their shown text, so two effects that use the same absent
        // pattern give one mention.
        if (!missing.contains(text)) {
            missing.push_back(text);
        }
    };
    for (PatternOverlayEffect const& overlay : working_style_.pattern_overlays) {
        if (overlay.enabled) {
            note_missing(overlay.pattern_id, overlay.pattern_name);
        }
    }
    for (BevelEffect const& bevel : working_style_.bevels) {
        if (bevel.enabled && bevel.use_texture) {
            note_missing(bevel.texture_pattern_id, bevel.texture_pattern_name);
        }
    }
    if (!missing.isEmpty()) {
        // The joined names close and reopen the quotes: A and B come out as Pattern "A", "B" in
        // one sentence.
        missing_pattern_banner_ = add_banner(QStringLiteral("layerStyleMissingPatternWarning"),
            tr("Pattern \"%1\" is not embedded in this document, so the effect that references it cannot render "
               "until you choose another pattern.")
                .arg(missing.join(QStringLiteral("\", \""))));
    }
    if (std::any_of(working_style_.satins.begin(), working_style_.satins.end(),
            [](SatinEffect const& satin) { return satin.custom_contour_preserved; })) {
        add_banner(QStringLiteral("layerStyleSatinContourWarning"),
            tr("Photoshop Satin custom contours and contour anti-aliasing are kept and saved back, also after "
               "you edit layer styles, but Velmor previews Satin with the non-anti-aliased Linear contour."));
    }
    if (layer_is_group_) {
        add_banner(QStringLiteral("layerStyleGroupEffectsWarning"),
            tr("Layer effects on groups are preserved for PSD round-trip but are not rendered yet. Satin controls "
               "remain editable, but Preview cannot show the group result."));
    }
    if (payload_status_ == BlendIfPayloadStatus::unsupported) {
        // This warning needs a button beside its text, so it is built as a row and not by
        // add_banner. The label and button are kept as members because
        // replace_blend_if_with_defaults changes both; they are not created for a supported
        // payload.
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("layerStyleBlendIfUnsupportedWarningRow"));
        row->setStyleSheet(QStringLiteral("QWidget#layerStyleBlendIfUnsupportedWarningRow { background: #4a3a1f; "
                                          "border: 1px solid #9a7430; border-radius: 3px; }"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 6, 8, 6);
        layout->setSpacing(8);
        blend_if_unsupported_label_ = new QLabel(
            tr("This layer contains Photoshop Blend If data for an unsupported color mode or payload shape. Velmor "
               "preserves it unchanged and does not preview it unless you replace it."),
            row);
        blend_if_unsupported_label_->setObjectName(QStringLiteral("layerStyleBlendIfUnsupportedWarning"));
        blend_if_unsupported_label_->setWordWrap(true);
        blend_if_unsupported_label_->setProperty("warningBanner", true);
        layout->addWidget(blend_if_unsupported_label_, 1);
        blend_if_replace_button_ = new QPushButton(tr("Replace with Editable Defaults"), row);
        blend_if_replace_button_->setObjectName(QStringLiteral("layerStyleBlendIfReplaceButton"));
        layout->addWidget(blend_if_replace_button_, 0, Qt::AlignVCenter);
        connect(blend_if_replace_button_, &QPushButton::clicked, this, [this] { replace_blend_if_with_defaults(); });
        content->addWidget(row);
    }
    std::vector<std::uint8_t> const& boundary = layer.raw_psd_group_boundary_blending_ranges();
    if (!boundary.empty()) {
        DecodedLayerBlendIf const decoded = decode_layer_blend_if(boundary);
        // A boundary record that decodes to the identity has no effect to warn about. One that
        // cannot be decoded is mentioned, since its effect is unknown.
        if (decoded.status == BlendIfPayloadStatus::unsupported || !blend_if_is_identity(decoded.blend_if)) {
            add_banner(QStringLiteral("layerStyleBlendIfBoundaryWarning"),
                tr("This folder's closing PSD record contains separate Blend If data. Velmor preserves that "
                   "boundary data unchanged; the controls below edit only the visible folder record."));
        }
    }
}

// The row starts at its minimum, so callers set the real value afterwards. The slider's name is
// derived from the box's name and can be used to find it again.
QSpinBox* LayerStyleDialog::add_slider(QFormLayout* form, QWidget* parent, QString const& label, QString const& name,
    int minimum, int maximum, QString const& suffix)
{
    return add_dialog_slider_spin_row(
        form, parent, label, slider_object_name_for_spin(name), name, minimum, maximum, minimum, suffix, 72, 8);
}

QComboBox* LayerStyleDialog::add_blend_combo(QFormLayout* form, QWidget* parent, QString const& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    add_blend_mode_items(combo);
    form->addRow(tr("Blend Mode"), combo);
    return combo;
}

// Each item carries its value as user data, which is what the pages select and read back by; the
// shown text can then be translated freely.
QComboBox* LayerStyleDialog::add_combo(QFormLayout* form, QWidget* parent, QString const& label, QString const& name,
    std::initializer_list<std::pair<QString, QVariant>> items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (auto const& [text, data] : items) {
        combo->addItem(text, data);
    }
    form->addRow(label, combo);
    return combo;
}

// The empty label puts the check box in the form's field column, in line with the controls above
// it.
QCheckBox* LayerStyleDialog::add_check(QFormLayout* form, QWidget* parent, QString const& text, QString const& name)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    form->addRow(QString(), check);
    return check;
}

// Builds three channel rows and a swatch that opens the colour chooser. The block it returns holds
// pointers to the boxes and the swatch. The word goes into the object names, so it has to differ
// between the blocks of the dialog.
EffectColorBlock LayerStyleDialog::add_color_block(
    QFormLayout* form, QWidget* parent, QString const& word, QString const& title, bool label_swatch)
{
    EffectColorBlock block;
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Lets the loop fill the three struct fields in order; the address of each field is written
    // through at the end of its pass.
    QSpinBox** targets[3] = {&block.red, &block.green, &block.blue};
    char const* const letters[3] = {QT_TR_NOOP("R"), QT_TR_NOOP("G"), QT_TR_NOOP("B")};
    // These words are parts of object names and stay untranslated; the letters above are what the
    // user sees.
    char const* const channels[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        auto* channel_row = new QWidget(holder);
        auto* channel_layout = new QHBoxLayout(channel_row);
        channel_layout->setContentsMargins(0, 0, 0, 0);
        channel_layout->setSpacing(8);
        auto* letter = new QLabel(channel_row);
        // Bound to its own source: the letter alone is also the text of the
        // window's right-alignment button, which reads otherwise in Japanese.
        bind_translated_text(letter, letters[i], "velmor::ui::LayerStyleDialog");
        apply_bound_translation(letter);
        letter->setFixedWidth(18);
        QString const spin_name = QStringLiteral("layerStyle%1%2Spin").arg(word, QString::fromLatin1(channels[i]));
        auto* slider = new QSlider(Qt::Horizontal, channel_row);
        slider->setObjectName(slider_object_name_for_spin(spin_name));
        slider->setRange(0, 255);
        auto* spin = new QSpinBox(channel_row);
        spin->setObjectName(spin_name);
        spin->setRange(0, 255);
        configure_dialog_spinbox(spin, 54);
        // The two connections form a loop that ends by itself, since neither control signals when
        // it is set to the value it already has.
        connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        channel_layout->addWidget(letter);
        channel_layout->addWidget(slider, 1);
        channel_layout->addWidget(spin);
        layout->addWidget(channel_row);
        *targets[i] = spin;
    }
    auto* swatch_row = new QWidget(holder);
    auto* swatch_layout = new QHBoxLayout(swatch_row);
    // The left margin of 26 is the letter's width of 18 plus the row spacing of 8, so the swatch
    // lines up with the sliders.
    swatch_layout->setContentsMargins(26, 0, 0, 0);
    swatch_layout->setSpacing(8);
    QString const swatch_name = QStringLiteral("layerStyle%1ColorPreview").arg(word);
    if (label_swatch) {
        auto* swatch = new QLabel(swatch_row);
        swatch->setObjectName(swatch_name);
        swatch->setFixedSize(34, 24);
        swatch->setToolTip(tr("Choose Color..."));
        auto* pick = new QPushButton(tr("Choose Color..."), swatch_row);
        pick->setObjectName(QStringLiteral("layerStyle%1PickColorButton").arg(word));
        swatch_layout->addWidget(swatch);
        swatch_layout->addWidget(pick);
        swatch->installEventFilter(new DoubleClickClicksButton(pick, swatch));
        // Set before the connection below, because its lambda takes a copy of the block and would
        // otherwise keep a null swatch.
        block.swatch = swatch;
        connect(pick, &QPushButton::clicked, this, [this, block, title] { choose_effect_color(block, title); });
    } else {
        auto* swatch = new QPushButton(swatch_row);
        swatch->setObjectName(swatch_name);
        swatch->setFixedSize(28, 22);
        swatch->setToolTip(tr("Choose Color..."));
        swatch_layout->addWidget(swatch);
        block.swatch = swatch;
        connect(swatch, &QPushButton::clicked, this, [this, block, title] { choose_effect_color(block, title); });
    }
    swatch_layout->addStretch(1);
    layout->addWidget(swatch_row);
    form->addRow(tr("Color RGB"), holder);
    return block;
}

QComboBox* LayerStyleDialog::build_contour_combo(QWidget* parent, QString const& name, StyleContour const& initial)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setIconSize(QSize(32, 24));
    // A contour that matches no preset gets a leading "Custom" entry with its own curve, so the
    // combo can show it. For a preset contour that entry is left out.
    if (find_builtin_contour_preset(initial) == nullptr) {
        combo->addItem(contour_preview_icon(initial), tr("Custom"), QStringLiteral("custom"));
    }
    for (BuiltinContourPreset const& preset : builtin_contour_presets()) {
        combo->addItem(contour_preview_icon(preset.contour), QCoreApplication::translate("QObject", preset.name),
            QString::fromLatin1(preset.id));
    }
    return combo;
}

// Adds "+" and "-" for pages whose effect may occur more than once. "+" uses the kind given here
// as a fallback, while "-" acts on the row that is current in the list.
void LayerStyleDialog::add_instance_buttons(QFormLayout* form, QWidget* parent, LayerStyleEffectKind kind,
    QString const& word, QString const& add_tip, QString const& remove_tip)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* add = new QPushButton(QStringLiteral("+"), row);
    add->setObjectName(QStringLiteral("layerStyleAdd%1Button").arg(word));
    add->setToolTip(add_tip);
    configure_compact_symbol_button(add);
    auto* remove = new QPushButton(QStringLiteral("-"), row);
    remove->setObjectName(QStringLiteral("layerStyleRemove%1Button").arg(word));
    remove->setToolTip(remove_tip);
    configure_compact_symbol_button(remove);
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addStretch(1);
    form->addRow(tr("Instances"), row);
    connect(add, &QPushButton::clicked, this, [this, kind] { add_instance_from_page(kind); });
    connect(remove, &QPushButton::clicked, this, [this] { remove_selected_instance(); });
}

// Fills page 0 with the general options and the two Blend If rows. read_back_settings reads these
// controls whatever row is shown, so the page must exist before the first refresh.
QWidget* LayerStyleDialog::build_blending_page()
{
    QWidget* page = options_stack_->widget(0);
    auto* page_layout = static_cast<QVBoxLayout*>(page->layout());
    auto* group = new QGroupBox(tr("Blending Options"), page);
    auto* form = new QFormLayout(group);
    blend_mode_combo_ = new QComboBox(group);
    blend_mode_combo_->setObjectName(QStringLiteral("layerStyleBlendModeCombo"));
    add_blend_mode_items(blend_mode_combo_);
    offer_pass_through_item(blend_mode_combo_, layer_is_group_);
    select_style_combo_data(blend_mode_combo_, static_cast<int>(entry_settings_.blend_mode));
    form->addRow(tr("Blend Mode"), blend_mode_combo_);
    opacity_spin_ = add_slider(form, group, tr("Opacity"), QStringLiteral("layerStyleOpacitySpin"), 0, 100, QStringLiteral("%"));
    opacity_spin_->setValue(entry_settings_.opacity);
    fill_opacity_spin_ = add_slider(
        form, group, tr("Fill Opacity"), QStringLiteral("layerStyleFillOpacitySpin"), 0, 100, QStringLiteral("%"));
    fill_opacity_spin_->setValue(entry_settings_.fill_opacity);
    if (layer_is_group_) {
        // A group cannot change its fill opacity here, but the box still holds the layer's value
        // and read_back_settings returns it unchanged.
        fill_opacity_spin_->setEnabled(false);
        // Finds the slider by the name add_slider derived from "layerStyleFillOpacitySpin".
        if (auto* slider = group->findChild<QWidget*>(QStringLiteral("layerStyleFillOpacitySlider"))) {
            slider->setEnabled(false);
        }
    }
    show_effects_check_ = add_check(form, group, tr("Show Effects"), QStringLiteral("layerStyleShowEffectsCheck"));
    show_effects_check_->setChecked(working_style_.show_effects);
    mask_hides_effects_check_
        = add_check(form, group, tr("Layer Mask Hides Effects"), QStringLiteral("layerStyleMaskHidesEffectsCheck"));
    mask_hides_effects_check_->setChecked(working_style_.mask_hides_effects);
    mask_hides_effects_check_->setToolTip(
        tr("Clip drop shadows, glows, and strokes with the layer mask instead of only shaping them"));
    page_layout->addWidget(group);

    auto* blend_if = new QGroupBox(tr("Blend If"), page);
    blend_if->setObjectName(QStringLiteral("layerStyleBlendIfGroup"));
    blend_if_group_ = blend_if;
    auto* blend_if_layout = new QVBoxLayout(blend_if);
    blend_if_layout->setSpacing(4);
    auto* channel_row = new QHBoxLayout;
    auto* channel_label = new QLabel(tr("Blend If:"), blend_if);
    blend_if_channel_combo_ = new QComboBox(blend_if);
    blend_if_channel_combo_->setObjectName(QStringLiteral("layerStyleBlendIfChannelCombo"));
    blend_if_channel_combo_->addItem(tr("Gray"), 0);
    blend_if_channel_combo_->addItem(tr("Red"), 1);
    blend_if_channel_combo_->addItem(tr("Green"), 2);
    blend_if_channel_combo_->addItem(tr("Blue"), 3);
    channel_label->setBuddy(blend_if_channel_combo_);
    auto* reset = new QPushButton(tr("Reset Channel"), blend_if);
    reset->setObjectName(QStringLiteral("layerStyleBlendIfResetChannelButton"));
    channel_row->addWidget(channel_label);
    channel_row->addWidget(blend_if_channel_combo_, 1);
    channel_row->addWidget(reset);
    blend_if_layout->addLayout(channel_row);

    // The origins look their texts up outside this class's tr, so the context has to be spelled
    // out and must match the class name.
    char const* const context = "velmor::ui::LayerStyleDialog";
    // Builds one row of ramp and four boxes into a member struct. The title is passed as source
    // text and not as a translation, because the boxes' names are put together from it again after
    // a language switch.
    auto build_row = [&](BlendIfRowWidgets& row, char const* title_source, QString const& prefix,
                         QString const& ramp_name, bool this_layer) {
        QString const title = tr(title_source);
        auto* heading = new QLabel(title, blend_if);
        heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
        blend_if_layout->addWidget(heading);
        row.ramp = new BlendIfRangeEditorWidget(blend_if);
        row.ramp->setObjectName(ramp_name);
        row.ramp->set_accessibility_text(tr("%1 Blend If range").arg(title),
            tr("Use Page Up or Page Down to select a handle, arrow keys to move it, and Alt/Option-drag to split a "
               "joined handle."));
        blend_if_layout->addWidget(row.ramp);
        // Black's pair above White's, their columns aligned: on one line the
        // four boxes would be wider than the dialog has room for on a small
        // screen.
        auto* lines = new QGridLayout;
        lines->setHorizontalSpacing(5);
        lines->setVerticalSpacing(4);
        auto spin = [&](QString const& name, char const* accessible) {
            return add_threshold_step_spin(blend_if, prefix + name,
                text_origin(context, accessible, {text_origin(context, title_source)}), blend_if_spin_style,
                blend_if_button_style);
        };
        row.black_low = spin(QStringLiteral("BlackLowSpin"), QT_TR_NOOP("%1 black transition start"));
        row.black_high = spin(QStringLiteral("BlackHighSpin"), QT_TR_NOOP("%1 black transition end"));
        row.white_low = spin(QStringLiteral("WhiteLowSpin"), QT_TR_NOOP("%1 white transition start"));
        row.white_high = spin(QStringLiteral("WhiteHighSpin"), QT_TR_NOOP("%1 white transition end"));
        auto* black = new QLabel(tr("Black"), blend_if);
        black->setBuddy(row.black_low.spin);
        auto* white = new QLabel(tr("White"), blend_if);
        white->setBuddy(row.white_low.spin);
        lines->addWidget(black, 0, 0);
        lines->addWidget(row.black_low.container, 0, 1);
        lines->addWidget(new QLabel(tr("to"), blend_if), 0, 2);
        lines->addWidget(row.black_high.container, 0, 3);
        lines->addWidget(white, 1, 0);
        lines->addWidget(row.white_low.container, 1, 1);
        lines->addWidget(new QLabel(tr("to"), blend_if), 1, 2);
        lines->addWidget(row.white_high.container, 1, 3);
        lines->setColumnStretch(4, 1);
        blend_if_layout->addLayout(lines);

        // The ramp's commit flag is passed on as `immediate`, so a committed edit is previewed at
        // once and the others wait for the timer, as edits in the boxes do.
        row.ramp->thresholds_requested = [this, this_layer](BlendIfThresholds thresholds, bool commit) {
            store_blend_if_edit(this_layer, thresholds, commit);
        };
        for (ThresholdStepSpin const* step : {&row.black_low, &row.black_high, &row.white_low, &row.white_high}) {
            // The row is captured by reference; it is a member of the dialog, which is also the
            // connection's context. All four boxes are read together, since a record is stored as
            // a whole.
            connect(step->spin, &QSpinBox::valueChanged, this, [this, this_layer, &row] {
                store_blend_if_edit(this_layer, blend_if_row_values(row), false);
            });
        }
    };
    build_row(this_layer_row_, QT_TR_NOOP("This Layer"), QStringLiteral("layerStyleBlendIfThis"),
        QStringLiteral("layerStyleBlendIfThisEditor"), true);
    build_row(underlying_row_, QT_TR_NOOP("Underlying Layer"), QStringLiteral("layerStyleBlendIfUnderlying"),
        QStringLiteral("layerStyleBlendIfUnderlyingEditor"), false);
    // With an unsupported payload the controls stay locked until the user asks for defaults, so
    // the preserved data is not edited by accident.
    blend_if->setEnabled(payload_status_ != BlendIfPayloadStatus::unsupported);
    page_layout->addWidget(blend_if);
    page_layout->addStretch(1);

    connect(blend_if_channel_combo_, &QComboBox::currentIndexChanged, this, [this] { show_blend_if_channel(); });
    connect(reset, &QPushButton::clicked, this, [this] { reset_blend_if_channel(); });
    show_blend_if_channel();
    return page;
}

// The combo's data are the numbers 0 to 3 for gray, red, green and blue. A combo without a current
// item gives 0, which is gray.
int LayerStyleDialog::blend_if_channel() const
{
    return std::clamp(blend_if_channel_combo_->currentData().toInt(), 0, 3);
}

// Returns a reference into blend_if_state_, so callers both read and assign through it. this_layer
// picks the source record, otherwise the underlying one; a channel outside 1..3 means gray.
BlendIfThresholds& LayerStyleDialog::blend_if_thresholds(int channel, bool this_layer)
{
    switch (channel) {
    case 1:
        return this_layer ? blend_if_state_.red_source : blend_if_state_.red_underlying;
    case 2:
        return this_layer ? blend_if_state_.green_source : blend_if_state_.green_underlying;
    case 3:
        return this_layer ? blend_if_state_.blue_source : blend_if_state_.blue_underlying;
    default:
        return this_layer ? blend_if_state_.gray_source : blend_if_state_.gray_underlying;
    }
}

// Shows the chosen channel's two records on the ramps and in the boxes. Nothing has to be saved
// from the channel being left, because edits are stored as they happen.
void LayerStyleDialog::show_blend_if_channel()
{
    int const channel = blend_if_channel();
    // Keeps store_blend_if_edit from taking the filling for an edit and writing half-loaded values
    // back.
    syncing_blend_if_ = true;
    this_layer_row_.ramp->set_ramp_channel(channel);
    underlying_row_.ramp->set_ramp_channel(channel);
    load_blend_if_row(this_layer_row_, blend_if_thresholds(channel, true));
    load_blend_if_row(underlying_row_, blend_if_thresholds(channel, false));
    syncing_blend_if_ = false;
}

// The entry for an edit from a ramp or a box. It writes the record of the shown channel and then
// loads the row again, because a moved threshold also changes its neighbours' ranges and the other
// control has to follow.
void LayerStyleDialog::store_blend_if_edit(bool this_layer, BlendIfThresholds thresholds, bool immediate)
{
    if (syncing_blend_if_) {
        return;
    }
    thresholds = normalized_blend_if_thresholds(thresholds);
    blend_if_thresholds(blend_if_channel(), this_layer) = thresholds;
    syncing_blend_if_ = true;
    load_blend_if_row(this_layer ? this_layer_row_ : underlying_row_, thresholds);
    syncing_blend_if_ = false;
    refresh_and_preview(immediate);
}

// Resets both rows of the shown channel and leaves the other three channels alone. The rows are
// reloaded from the state, since assigning the records does not touch the controls.
void LayerStyleDialog::reset_blend_if_channel()
{
    int const channel = blend_if_channel();
    blend_if_thresholds(channel, true) = BlendIfThresholds{};
    blend_if_thresholds(channel, false) = BlendIfThresholds{};
    show_blend_if_channel();
    refresh_and_preview(true);
}

// Starts over from default records and unlocks the group. The flag travels with the settings, so
// whoever applies them can tell a wanted replacement from untouched data. Nothing in the dialog
// clears it again except leaving with Cancel, which drops the settings.
void LayerStyleDialog::replace_blend_if_with_defaults()
{
    replace_blend_if_payload_ = true;
    blend_if_state_ = LayerBlendIf{};
    blend_if_group_->setEnabled(true);
    if (blend_if_replace_button_ != nullptr) {
        blend_if_replace_button_->setEnabled(false);
    }
    if (blend_if_unsupported_label_ != nullptr) {
        blend_if_unsupported_label_->setText(
            tr("The preserved Photoshop Blend If payload will be replaced with editable RGB defaults when you choose OK."));
    }
    show_blend_if_channel();
    refresh_and_preview(true);
}

// Turns a row number into the data stored on its item. A row of -1, which an empty selection
// reports, and a row past the end both give a default RowInfo.
LayerStyleDialog::RowInfo LayerStyleDialog::row_info(int row) const
{
    RowInfo info;
    QListWidgetItem const* item = row >= 0 ? category_list_->item(row) : nullptr;
    if (item == nullptr) {
        return info;
    }
    info.page = item->data(page_role).toInt();
    info.kind = static_cast<LayerStyleEffectKind>(item->data(kind_role).toInt());
    info.instance = item->data(instance_role).toInt();
    return info;
}

// Makes the rows anew from working_style_ and selects the one with the given kind and instance.
// Callers must have read the page back first, because checks and edits not yet in working_style_
// are lost. It does not load the page either; that is a separate call.
void LayerStyleDialog::rebuild_category_list(LayerStyleEffectKind kind, int index)
{
    rebuilding_list_ = true;
    {
        // Clearing and selecting would otherwise report row changes for a list that is half built.
        QSignalBlocker blocker(category_list_);
        for (int row = 0; row < category_list_->count(); ++row) {
            // No rebuild runs inside a row widget's own signal (the "+" of a row
            // rebuilds on a later turn), so the old widgets can go at once.
            QWidget* widget = category_list_->itemWidget(category_list_->item(row));
            category_list_->removeItemWidget(category_list_->item(row));
            delete widget;
        }
        category_list_->clear();

        // Adds an item that holds the state and a widget that shows it. The item's check state is
        // what read_back_settings reads; the visible check box is kept equal to it.
        auto add_row = [&](QString const& text, int page, LayerStyleEffectKind row_kind, int instance,
                           std::optional<bool> checked, bool indented) {
            auto* item = new QListWidgetItem(text);
            item->setData(page_role, page);
            item->setData(kind_role, static_cast<int>(row_kind));
            item->setData(instance_role, instance);
            item->setSizeHint(QSize(0, 30));
            if (checked) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(*checked ? Qt::Checked : Qt::Unchecked);
            }
            category_list_->addItem(item);
            auto* widget = new QWidget;
            widget->setObjectName(QStringLiteral("layerStyleCategoryRow"));
            widget->setAttribute(Qt::WA_StyledBackground);
            widget->setMinimumHeight(30);
            auto* layout = new QHBoxLayout(widget);
            layout->setContentsMargins(indented ? 28 : 10, 0, 10, 0);
            layout->setSpacing(4);
            // The first instance has no number in its object names and later ones count from 2, so
            // instance 1 ends in "2".
            QString const number = instance >= 1 ? QString::number(instance + 1) : QString();
            QString const word = effect_kind_object_word(row_kind);
            if (checked) {
                auto* check = new QCheckBox(widget);
                check->setObjectName(QStringLiteral("layerStyle%1CategoryCheck").arg(word) + number);
                check->setMinimumHeight(24);
                check->setChecked(*checked);
                layout->addWidget(check, 0, Qt::AlignVCenter);
                // The state goes to the item first, which refreshes the preview through
                // itemChanged; making the row current then loads its page. Ticking a box thus also
                // opens its options.
                connect(check, &QCheckBox::toggled, this, [this, item](bool on) {
                    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                    category_list_->setCurrentItem(item);
                });
            }
            auto* label = new QLabel(text, widget);
            label->setMinimumHeight(24);
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            layout->addWidget(label, 1, Qt::AlignVCenter);
            if (effect_kind_has_instances(row_kind)) {
                auto* add = new QPushButton(QStringLiteral("+"), widget);
                add->setObjectName(QStringLiteral("layerStyleAdd%1InstanceButton").arg(word) + number);
                configure_compact_symbol_button(add);
                add->setToolTip(tr("Add %1").arg(text));
                layout->addWidget(add, 0, Qt::AlignVCenter);
                // The item is captured and its row looked up at the click, so the handler does not
                // depend on a stored row number.
                connect(add, &QPushButton::clicked, this, [this, item] { on_row_add_clicked(category_list_->row(item)); });
            }
            category_list_->setItemWidget(item, widget);
        };

        // Both plain rows have kind None, so the negative instances -2 and -1 tell them apart when
        // a selection is searched for.
        add_row(tr("Style Presets"), 13, LayerStyleEffectKind::None, -2, std::nullopt, false);
        add_row(tr("Blending Options"), 0, LayerStyleEffectKind::None, -1, std::nullopt, false);
        BevelEffect const* bevel = working_style_.bevels.empty() ? nullptr : &working_style_.bevels.front();
        add_row(effect_kind_row_text(LayerStyleEffectKind::BevelEmboss), 1, LayerStyleEffectKind::BevelEmboss, 0,
            bevel != nullptr && bevel->enabled, false);
        add_row(effect_kind_row_text(LayerStyleEffectKind::BevelContour), 11, LayerStyleEffectKind::BevelContour, 0,
            bevel != nullptr && bevel->use_contour, true);
        add_row(effect_kind_row_text(LayerStyleEffectKind::BevelTexture), 12, LayerStyleEffectKind::BevelTexture, 0,
            bevel != nullptr && bevel->use_texture, true);
        for (LayerStyleEffectKind row_kind :
            {LayerStyleEffectKind::Stroke, LayerStyleEffectKind::InnerShadow, LayerStyleEffectKind::InnerGlow,
                LayerStyleEffectKind::Satin, LayerStyleEffectKind::ColorOverlay, LayerStyleEffectKind::GradientOverlay,
                LayerStyleEffectKind::PatternOverlay, LayerStyleEffectKind::OuterGlow, LayerStyleEffectKind::DropShadow}) {
            std::vector<bool> enabled;
            visit_effect_list(working_style_, row_kind, [&](auto const& list) {
                for (auto const& effect : list) {
                    enabled.push_back(effect.enabled);
                }
            });
            // An effect without instances still gets one unchecked row, so the user can turn it
            // on. That instance does not exist in the style until the row is checked.
            if (enabled.empty()) {
                enabled.push_back(false);
            }
            for (std::size_t i = 0; i < enabled.size(); ++i) {
                add_row(effect_kind_row_text(row_kind), effect_kind_page(row_kind), row_kind, static_cast<int>(i),
                    static_cast<bool>(enabled[i]), false);
            }
        }

        // If no row matches the wanted kind and instance, the selection falls back to the first
        // row.
        int current = 0;
        for (int row = 0; row < category_list_->count(); ++row) {
            RowInfo const info = row_info(row);
            if (info.kind == kind && info.instance == index) {
                current = row;
                break;
            }
        }
        category_list_->setCurrentRow(std::clamp(current, 0, category_list_->count() - 1));
    }
    // The selection handler that normally restyles the rows was blocked along with the other
    // signals.
    restyle_rows();
    fit_category_list_width(category_list_);
    rebuilding_list_ = false;
}

// Compares the sheets first, since setting one polishes the row widget again; on a selection
// change just the rows whose look differs are touched.
void LayerStyleDialog::restyle_rows()
{
    int const current = category_list_->currentRow();
    for (int row = 0; row < category_list_->count(); ++row) {
        if (QWidget* widget = category_list_->itemWidget(category_list_->item(row))) {
            QString const& sheet = row == current ? selected_row_style : plain_row_style;
            if (widget->styleSheet() != sheet) {
                widget->setStyleSheet(sheet);
            }
        }
    }
}

// The list is already on the new row when this runs, while the controls still show the old one.
// shown_row_ names the row that belongs to the controls, which is why it and not the current row
// is read back.
void LayerStyleDialog::on_category_row_changed(int current)
{
    if (loading_page_ || rebuilding_list_) {
        return;
    }
    // The page being left is read back first, so its edits survive.
    if (shown_row_ >= 0 && shown_row_ != current) {
        working_style_ = read_back_settings(shown_row_).layer_style;
    }
    load_row_page(current);
    refresh_and_preview(true);
}

// Copies the item's check state to the visible check box. The box is blocked meanwhile, as its
// toggled handler would set the item again and move the selection.
void LayerStyleDialog::on_category_item_changed(QListWidgetItem* item)
{
    if (rebuilding_list_) {
        return;
    }
    if (QWidget* widget = category_list_->itemWidget(item)) {
        if (auto* check = widget->findChild<QCheckBox*>()) {
            QSignalBlocker blocker(check);
            check->setChecked(item->checkState() == Qt::Checked);
        }
    }
    refresh_and_preview(true);
}

// Shows and fills the page of a row. It is the one place that sets shown_row_, and it does so
// after the filling. The libraries are taken before the page is built, so its lists are complete
// from the start.
void LayerStyleDialog::load_row_page(int row)
{
    RowInfo const info = row_info(row);
    // Libraries of a first start take seconds to write: only the pages that
    // list one wait for them.
    if (page_lists_a_library(info.page)) {
        take_deferred_libraries();
    }
    build_page_if_needed(info.page, false);
    loading_page_ = true;
    options_stack_->setCurrentIndex(info.page);
    show_page_at_its_own_height(info.page);
    // The size is tested as well as the kind, because an effect's placeholder row has no instance
    // that could be removed.
    remove_instance_button_->setEnabled(
        effect_kind_has_instances(info.kind) && effect_list_size(working_style_, info.kind) > 0);
    // Filling changes controls whose handlers all wait while `loading_page_` is set.
    load_page(info);
    shown_row_ = row;
    loading_page_ = false;
    repaint_swatches();
}

// Where edits end up: repaints what depends on the controls, reads the settings back and hands
// them to the preview. `immediate` is for single choices such as a check box; continuous edits
// pass false and are gathered by the timer.
void LayerStyleDialog::refresh_and_preview(bool immediate)
{
    if (loading_page_ || rebuilding_list_) {
        return;
    }
    repaint_swatches();
    for (GradientEditorForm* form : {overlay_gradient_form_.get(), stroke_gradient_form_.get()}) {
        // A form is null until the page that owns it has been built.
        if (form != nullptr) {
            form->refresh();
        }
    }
    LayerStyleSettings settings = read_back_settings(category_list_->currentRow());
    working_style_ = settings.layer_style;
    // With Preview off the opening settings are sent instead, so the canvas shows the unedited
    // layer. working_style_ has taken the edit by then, and turning Preview on again brings it
    // back.
    pending_preview_ = preview_check_->isChecked() ? std::move(settings) : entry_settings_;
    if (immediate) {
        // Stopping the timer keeps an older delayed edit from being sent after this one; its
        // values are already part of the settings read above.
        preview_timer_->stop();
        LayerStyleSettings now = std::move(*pending_preview_);
        pending_preview_.reset();
        send_preview(now);
    } else {
        preview_timer_->start();
    }
}

// Called for edits on an effect's page. Changing a value of an effect that is switched off
// switches it on, which runs through on_category_item_changed and refreshes there, so a second
// refresh is spared.
void LayerStyleDialog::page_value_changed(bool immediate)
{
    if (loading_page_ || rebuilding_list_) {
        return;
    }
    QListWidgetItem* item = category_list_->currentItem();
    if (item != nullptr && row_info(category_list_->currentRow()).kind != LayerStyleEffectKind::None
        && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() != Qt::Checked) {
        // The list's own change refreshes the preview at once, with the value.
        item->setCheckState(Qt::Checked);
        return;
    }
    refresh_and_preview(immediate);
}

// The patterns waiting in pending_patterns_ go into the store before the callback, so a style that
// refers to one can be resolved while it is drawn. Without a store or a callback that part is
// skipped.
void LayerStyleDialog::send_preview(LayerStyleSettings const& settings)
{
    if (pattern_store_ != nullptr) {
        for (PatternResource const& pattern : pending_patterns_) {
            pattern_store_->adopt(pattern);
        }
    }
    if (preview_) {
        preview_(settings);
    }
}

// Puts the settings together from three sources: working_style_ as the base, the row checks for
// what is enabled, and the controls of the given row's page for its values. It changes no member,
// so callers store the result themselves if they want to keep it.
LayerStyleSettings LayerStyleDialog::read_back_settings(int row) const
{
    LayerStyle style = working_style_;
    style.show_effects = show_effects_check_->isChecked();
    style.mask_hides_effects = mask_hides_effects_check_->isChecked();

    // Appends default instances until the index exists and tells whether it had to. An index of 0
    // on an empty list adds one; on a list that is long enough nothing happens.
    auto ensure_instance = [&](LayerStyleEffectKind kind, int index) {
        bool created = false;
        visit_effect_list(style, kind, [&](auto& list) {
            using Effect = typename std::decay_t<decltype(list)>::value_type;
            while (static_cast<int>(list.size()) <= index) {
                list.push_back(Effect{});
                created = true;
            }
        });
        return created;
    };
    for (int r = 0; r < category_list_->count(); ++r) {
        RowInfo const info = row_info(r);
        bool const checked = category_list_->item(r)->checkState() == Qt::Checked;
        int const i = std::max(info.instance, 0);
        switch (info.kind) {
        case LayerStyleEffectKind::None:
            break;
        case LayerStyleEffectKind::BevelEmboss:
            // An unchecked row for a bevel that does not exist must not create one, or opening the
            // dialog and choosing OK would add an effect to the style.
            if (checked || !style.bevels.empty()) {
                ensure_instance(info.kind, i);
                style.bevels[static_cast<std::size_t>(i)].enabled = checked;
            }
            break;
        case LayerStyleEffectKind::BevelContour:
        case LayerStyleEffectKind::BevelTexture:
            if (checked || !style.bevels.empty()) {
                // Contour or Texture checked without a bevel needs one to hold the flag. It is
                // kept disabled, because the Bevel & Emboss row itself is not checked.
                if (ensure_instance(info.kind, 0)) {
                    style.bevels.front().enabled = false;
                }
                (info.kind == LayerStyleEffectKind::BevelContour ? style.bevels.front().use_contour
                                                                 : style.bevels.front().use_texture)
                    = checked;
            }
            break;
        default:
            // An unchecked placeholder leaves the list empty, while an unchecked row of an
            // existing instance is written as disabled, so that its values are kept.
            if (checked || static_cast<std::size_t>(i) < effect_list_size(style, info.kind)) {
                ensure_instance(info.kind, i);
                visit_effect_list(style, info.kind, [&](auto& list) { list[static_cast<std::size_t>(i)].enabled = checked; });
            }
            break;
        }
    }

    RowInfo const info = row_info(row);
    if (info.kind != LayerStyleEffectKind::None && info.instance >= 0) {
        // The two sub-pages edit the one bevel, so they read into index 0.
        std::size_t const index = info.kind == LayerStyleEffectKind::BevelContour
                || info.kind == LayerStyleEffectKind::BevelTexture
            ? 0
            : static_cast<std::size_t>(info.instance);
        // A page never built has never been shown: its instance is as it was.
        if (index < effect_list_size(style, info.kind) && page_built(info.page)) {
            read_page_into(info, style);
        }
    }
    for (SatinEffect& satin : style.satins) {
        satin.custom_contour_preserved = false;
    }

    // These values come from the blending page's controls and from blend_if_state_, so they are
    // current whichever row was read back.
    LayerStyleSettings settings;
    settings.opacity = opacity_spin_->value();
    settings.blend_mode = static_cast<BlendMode>(blend_mode_combo_->currentData().toInt());
    settings.layer_style = std::move(style);
    settings.blend_if = blend_if_state_;
    settings.replace_unsupported_blend_if = replace_blend_if_payload_;
    settings.fill_opacity = fill_opacity_spin_->value();
    return settings;
}

// For use once the dialog has been accepted. It reads the controls afresh, so an edit whose
// delayed preview has not run yet is included, and it hands over the pending patterns in case no
// preview has done so.
LayerStyleSettings LayerStyleDialog::accepted_settings()
{
    if (pattern_store_ != nullptr) {
        for (PatternResource const& pattern : pending_patterns_) {
            pattern_store_->adopt(pattern);
        }
    }
    return read_back_settings(category_list_->currentRow());
}

// Everything needed is gathered now, while the row and the controls still belong together: the
// clicked row's data, since its number may not survive the rebuild, and the settings of the page
// that is shown.
void LayerStyleDialog::on_row_add_clicked(int row)
{
    RowInfo const clicked = row_info(row);
    LayerStyle const read_back = read_back_settings(category_list_->currentRow()).layer_style;
    // The rebuild deletes the button that was clicked: finish on a later turn.
    QTimer::singleShot(0, this, [this, clicked, read_back] {
        working_style_ = read_back;
        int const index = add_effect_instance(working_style_, clicked.kind, clicked.instance);
        rebuild_category_list(clicked.kind, index);
        load_row_page(category_list_->currentRow());
        refresh_and_preview(true);
    });
}

// The "+" on a page adds after the current instance, or after instance 0 when the row has none.
// The button is not part of a list row, so the rebuild can run at once, unlike in
// on_row_add_clicked.
void LayerStyleDialog::add_instance_from_page(LayerStyleEffectKind default_kind)
{
    RowInfo const current = row_info(category_list_->currentRow());
    LayerStyleEffectKind const kind = effect_kind_has_instances(current.kind) ? current.kind : default_kind;
    int const after = current.instance >= 0 ? current.instance : 0;
    working_style_ = read_back_settings(category_list_->currentRow()).layer_style;
    int const index = add_effect_instance(working_style_, kind, after);
    rebuild_category_list(kind, index);
    load_row_page(category_list_->currentRow());
    refresh_and_preview(true);
}

// Removes the current row's instance. The edits are read back first, so the other instances keep
// theirs; on a placeholder row the bounds test leaves the empty list as it is.
void LayerStyleDialog::remove_selected_instance()
{
    RowInfo const current = row_info(category_list_->currentRow());
    if (!effect_kind_has_instances(current.kind)) {
        return;
    }
    working_style_ = read_back_settings(category_list_->currentRow()).layer_style;
    int remaining = 0;
    visit_effect_list(working_style_, current.kind, [&](auto& list) {
        if (current.instance >= 0 && current.instance < static_cast<int>(list.size())) {
            list.erase(list.begin() + current.instance);
        }
        remaining = static_cast<int>(list.size());
    });
    // Selects the instance that moved into the gap, or the new last one: after removing instance 2
    // of three, two remain and 1 is selected. With none left, 0 is the placeholder row.
    int const select = remaining == 0 ? 0 : std::min(current.instance, remaining - 1);
    rebuild_category_list(current.kind, select);
    load_row_page(category_list_->currentRow());
    refresh_and_preview(true);
}

// Connects the controls that belong to the layer as a whole. They go straight to
// refresh_and_preview and not through page_value_changed, as there is no effect row for them to
// switch on.
void LayerStyleDialog::connect_dialog_change_slots()
{
    connect(opacity_spin_, &QSpinBox::valueChanged, this, [this] { refresh_and_preview(false); });
    connect(fill_opacity_spin_, &QSpinBox::valueChanged, this, [this] { refresh_and_preview(false); });
    connect(blend_mode_combo_, &QComboBox::currentIndexChanged, this, [this] { refresh_and_preview(true); });
    for (QCheckBox* check : {show_effects_check_, mask_hides_effects_check_, preview_check_}) {
        connect(check, &QCheckBox::toggled, this, [this] { refresh_and_preview(true); });
    }
}

// Gives the gradient form that the current row edits, or null when it edits none. A stroke counts
// just while its fill is set to gradient. The fill combo is used without a check, so the Stroke
// page has to be built by then; load_row_page does that when the row is shown.
GradientEditorForm* LayerStyleDialog::active_gradient_form() const
{
    switch (row_info(category_list_->currentRow()).kind) {
    case LayerStyleEffectKind::GradientOverlay:
        return overlay_gradient_form_.get();
    case LayerStyleEffectKind::Stroke:
        return stroke_fill_combo_->currentData().toBool() ? stroke_gradient_form_.get() : nullptr;
    default:
        return nullptr;
    }
}

// Receives a drag on the canvas and adds it to the offset boxes of the active form, rounded to
// whole steps: 2.6 moves a box by 3. Going through the boxes means the edit takes the same way as
// typing, including the switch-on of an unchecked effect.
void LayerStyleDialog::nudge_gradient_offset(float dx, float dy)
{
    GradientEditorForm* form = active_gradient_form();
    if (form == nullptr) {
        return;
    }
    // The boxes keep themselves within -100..100 and report the change as a
    // continuous edit; a larger step only needs to reach past that range.
    auto step = [](float delta) { return static_cast<int>(std::lround(std::clamp(delta, -1000.0f, 1000.0f))); };
    form->offset_x_spin->setValue(form->offset_x_spin->value() + step(dx));
    form->offset_y_spin->setValue(form->offset_y_spin->value() + step(dy));
}

// Shows either the colour row or the gradient group of the Stroke page. Hiding the form row takes
// its label along, which hiding the field alone would not. Both must sit in the same form, since
// it is found through the colour row's parent.
void LayerStyleDialog::show_stroke_fill_controls()
{
    bool const gradient = stroke_fill_combo_->currentData().toBool();
    auto* form = qobject_cast<QFormLayout*>(stroke_color_row_->parentWidget()->layout());
    if (form != nullptr) {
        form->setRowVisible(stroke_color_row_, !gradient);
        form->setRowVisible(stroke_gradient_group_, gradient);
    }
}

} // namespace velmor::ui
