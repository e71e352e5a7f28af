// The sub-rows under a layer with smart filters: the stack's own row with its
// eye and shared mask, then one row per filter, top filter (applied last)
// first, each with its eye, name, edit button and a menu of actions.
#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/panels/layers/layer_row_widget.h"
#include "ui/panels/thumbnails/thumbnail_painting.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

// The string is built once on first use and shared by the buttons of the sub-rows. The menu
// button, which needs one more rule, appends to a copy, so the shared text stays unchanged.
QString const& sub_row_button_style()
{
    static QString const style = QStringLiteral(
        "QToolButton { background: transparent; border: 1px solid transparent; border-radius: 3px; padding: 0; "
        "min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; } QToolButton:hover { background: "
        "#30343a; border-color: #59636f; } QToolButton:disabled { background: transparent; border-color: "
        "transparent; }");
    return style;
}

// 2.50 -> "2.5", 3.00 -> "3", 0.25 -> "0.25".
QString radius_text(double radius)
{
    // Two fixed decimals put a point into the text of a finite radius, and that point is what
    // stops the zero-stripping loop: 10.00 becomes "10." and then "10". With a format that leaves
    // out the point, the loop would eat the zeros of the whole number and turn 10 into "1".
    QString text = QString::number(radius, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

// Says whether the sub-row controls may be used and, if not, why. The eye handlers capture a copy,
// because they set their tool tip again long after add_smart_filter_rows has returned.
struct ControlsState {
    bool enabled = true;
    // Meaningful only while enabled is false; a usable stack gets a text here too, so check
    // enabled before showing it.
    QString reason;
};

// Judges the stack as a whole: a non-zero unsupported value, a preview-only smart object or a
// pixel lock disables the controls on all of its sub-rows, not just on one entry.
ControlsState smart_filter_controls_state(Layer const& layer, SmartFilterStack const& stack,
    LayerRowState const& state)
{
    // The layer's own lock bits are or-ed with those inherited from its folders before the bit of
    // value 2 is tested. A layer with own flags 0 inside a folder that passes down 2 therefore
    // counts as locked.
    bool const pixels_locked = ((layer_lock_flags(layer) | state.inherited_lock_flags) & 2U) != 0;
    bool const preview_locked = smart_object_is_preview_only(layer);
    ControlsState controls;
    controls.enabled = stack.unsupported == 0 && !preview_locked && !pixels_locked;
    // Only one reason is shown when several apply. The pixel lock comes first, then unsupported
    // data, and the preview lock is what remains. The last branch also runs when nothing blocks
    // the controls, where its text goes unused.
    if (pixels_locked) {
        controls.reason = WindowTexts::tr("Layer pixels are locked.");
    } else if (stack.unsupported != 0) {
        controls.reason
            = WindowTexts::tr("This Smart Filter stack contains unsupported Photoshop data. Velmor preserves it "
                              "unchanged, so the controls are disabled.");
    } else {
        controls.reason
            = WindowTexts::tr("This Smart Object is preview-locked. Its Smart Filters are preserved unchanged.");
    }
    return controls;
}

// Appends one empty strip to the row's layout and returns it with its own layout, which the caller
// fills from left to right. Strips appear in call order, so the caller must add the stack's row
// before the entries.
std::pair<QWidget*, QHBoxLayout*> add_smart_filter_sub_row(QWidget* row, QString const& name, int extra_indent,
    int depth, ControlsState const& controls, QListWidget* list)
{
    auto* sub_row = new QWidget(row);
    sub_row->setObjectName(name);
    sub_row->setFixedHeight(layer_smart_filter_row_height);
    sub_row->setAutoFillBackground(false);
    // A disabled strip explains itself over its whole area, including the gaps between the
    // controls.
    if (!controls.enabled) {
        sub_row->setToolTip(controls.reason);
    }
    // Mouse events on the strip must reach the list's own handling. Any other kind of list simply
    // gets no filter.
    if (auto* layers = dynamic_cast<LayerListWidget*>(list)) {
        sub_row->installEventFilter(layers);
    }
    auto* layout = new QHBoxLayout(sub_row);
    // Each folder level indents by 22, on top of a fixed 58. An entry row (extra indent 14) at
    // depth 2 starts at 14 + 44 + 58 = 116, the stack's row at 102. A negative depth counts as 0.
    layout->setContentsMargins(extra_indent + 22 * std::max(depth, 0) + 58, 1, 8, 1);
    layout->setSpacing(5);
    // The cast is unchecked: the row must already have a QVBoxLayout when its sub-rows are added.
    static_cast<QVBoxLayout*>(row->layout())->addWidget(sub_row);
    return {sub_row, layout};
}

// Shared by the first set-up and the toggled handlers, so that icon and tool tip follow the same
// rule in both. While the controls are disabled, the reason replaces the visible or hidden text.
void apply_smart_filter_eye(QToolButton* button, bool checked, QString const& visible_text,
    QString const& hidden_text, ControlsState const& controls)
{
    button->setIcon(checked ? simple_icon(QStringLiteral("eye"), QColor(228, 236, 246))
                            : simple_icon(QStringLiteral("eyeOff"), QColor(118, 126, 136)));
    button->setToolTip(controls.enabled ? (checked ? visible_text : hidden_text) : controls.reason);
}

// Sets up a stack or entry eye that the caller has already created and named. Connect toggled only
// after this call: setChecked emits that signal for an enabled filter, and a handler connected
// earlier would take it for a user's click.
QToolButton* configure_smart_filter_eye(QToolButton* button, bool checked, QString const& visible_text,
    QString const& hidden_text, ControlsState const& controls, bool parent_visible)
{
    button->setCheckable(true);
    button->setChecked(checked);
    button->setText(QString());
    apply_smart_filter_eye(button, checked, visible_text, hidden_text, controls);
    button->setIconSize(QSize(15, 15));
    button->setFixedSize(20, 20);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(sub_row_button_style());
    // A hidden enclosing folder disables the eye, but hiding the layer itself does not, so its
    // filters can still be switched while it is hidden.
    button->setEnabled(controls.enabled && parent_visible);
    return button;
}

// Guards the std::get calls in smart_filter_entry_text, which throw when the variant holds another
// type. It relies on the enumerators of SmartFilterKind having the same numbers as the positions
// of their settings types in the variant; reordering either one breaks the match.
bool settings_match_kind(SmartFilterEntry const& entry)
{
    return static_cast<int>(entry.settings.index()) == static_cast<int>(entry.kind);
}

} // namespace

// A known kind whose settings do not match keeps its translated name and only loses the parameters
// in brackets. Other kinds leave the switch and use the name stored in the entry, or a general
// text when that name is empty.
QString smart_filter_entry_text(SmartFilterEntry const& entry)
{
    bool const suffix = settings_match_kind(entry);
    switch (entry.kind) {
    case SmartFilterKind::gaussian_blur: {
        QString text = WindowTexts::tr("Gaussian Blur");
        if (suffix) {
            text += WindowTexts::tr(" (%1 px)")
                        .arg(radius_text(std::get<SmartFilterGaussianBlur>(entry.settings).radius));
        }
        return text;
    }
    case SmartFilterKind::high_pass: {
        QString text = WindowTexts::tr("High Pass");
        if (suffix) {
            text += WindowTexts::tr(" (%1 px)").arg(radius_text(std::get<SmartFilterHighPass>(entry.settings).radius));
        }
        return text;
    }
    case SmartFilterKind::median: {
        QString text = WindowTexts::tr("Median");
        if (suffix) {
            text += WindowTexts::tr(" (%1 px)").arg(radius_text(std::get<SmartFilterMedian>(entry.settings).radius));
        }
        return text;
    }
    case SmartFilterKind::dust_and_scratches: {
        QString text = WindowTexts::tr("Dust & Scratches");
        if (suffix) {
            auto const& settings = std::get<SmartFilterDustAndScratches>(entry.settings);
            text += WindowTexts::tr(" (Radius %1 px, Threshold %2)").arg(settings.radius).arg(settings.threshold);
        }
        return text;
    }
    case SmartFilterKind::surface_blur: {
        QString text = WindowTexts::tr("Surface Blur");
        if (suffix) {
            auto const& settings = std::get<SmartFilterSurfaceBlur>(entry.settings);
            text += WindowTexts::tr(" (Radius %1 px, Threshold %2)")
                        .arg(radius_text(settings.radius))
                        .arg(settings.threshold);
        }
        return text;
    }
    default:
        break;
    }
    QString const name = QString::fromStdString(entry.name);
    return name.isEmpty() ? WindowTexts::tr("Unsupported Smart Filter") : name;
}

// Starts from the mask's fill value and overwrites it with nearest-neighbour samples if there are
// 8-bit grey pixels. Without such pixels the thumbnail stays a flat grey of the fill value.
QPixmap render_smart_filter_mask_thumbnail(SmartFilterMask const& mask)
{
    constexpr int size = 22;
    std::uint8_t const fill = mask.fill_value;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(fill, fill, fill));
    PixelBuffer const& pixels = mask.pixels;
    if (!pixels.empty() && pixels.format() == PixelFormat::gray8()) {
        int const w = pixels.width();
        int const h = pixels.height();
        for (int y = 0; y < size; ++y) {
            // Scales the thumbnail position to the source and cuts off the fraction: with 100
            // source rows, y = 21 reads row 95 (21 / 22 * 100 = 95.45). The clamp keeps the index
            // inside the buffer.
            int const sy = std::clamp(static_cast<int>(static_cast<double>(y) / size * h), 0, std::max(h, 1) - 1);
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size; ++x) {
                int const sx = std::clamp(static_cast<int>(static_cast<double>(x) / size * w), 0, std::max(w, 1) - 1);
                int const grey = *pixels.pixel(sx, sy);
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    {
        QPainter painter(&pixmap);
        painter.setPen(QPen(thumbnail_border_color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(0, 0, 20, 20);
    }
    if (!mask.enabled) {
        draw_disabled_mask_cross(pixmap);
    }
    return pixmap;
}

// Does nothing for a layer without a stack. Handlers capture the layer id and the entry index by
// value, never the layer or stack, because a click can come after either has changed.
void add_smart_filter_rows(QWidget* row, Layer const& layer, QListWidget* list, LayerRowState const& state,
    LayerRowCallbacks const& callbacks)
{
    SmartFilterStack const* stack = layer.smart_filter_stack();
    if (stack == nullptr) {
        return;
    }
    std::uint64_t const id = layer.id();
    // Dims labels and mask only. Buttons look at state.parent_visible instead, so they stay usable
    // on a layer that is itself hidden.
    bool const visible = state.parent_visible && layer.visible();
    ControlsState const controls = smart_filter_controls_state(layer, *stack, state);

    auto [stack_row, stack_layout] = add_smart_filter_sub_row(row, QStringLiteral("layerSmartFiltersRow"), 0,
        state.depth, controls, list);
    auto* stack_eye = new QToolButton(stack_row);
    stack_eye->setObjectName(QStringLiteral("layerSmartFiltersVisibilityButton"));
    QString const stack_visible = WindowTexts::tr("Smart Filters visible. Click to hide.");
    QString const stack_hidden = WindowTexts::tr("Smart Filters hidden. Click to show.");
    configure_smart_filter_eye(stack_eye, stack->enabled, stack_visible, stack_hidden, controls, state.parent_visible);
    // The eye is redrawn at once, while the model changes later through the posted action. Marking
    // the row unsynced covers the case where the command refuses: the next rebuild then replaces
    // the row and shows the real state. The captured row is an ancestor of the eye, so it outlives
    // this connection.
    QObject::connect(stack_eye, &QToolButton::toggled, stack_eye,
        [row, stack_eye, stack_visible, stack_hidden, controls, list, callback = callbacks.on_smart_filters_enabled,
            id](bool checked) {
            apply_smart_filter_eye(stack_eye, checked, stack_visible, stack_hidden, controls);
            mark_layer_row_unsynced(row);
            if (callback) {
                post_row_action(list, [callback, id, checked] { callback(id, checked); });
            }
        });
    stack_layout->addWidget(stack_eye, 0, Qt::AlignVCenter);
    QLabel* stack_label = make_layer_row_eliding_label(WindowTexts::tr("Smart Filters"), stack_row);
    stack_label->setObjectName(QStringLiteral("layerSmartFiltersLabel"));
    stack_label->setStyleSheet(QStringLiteral("background: transparent;"));
    QFont bold = stack_label->font();
    bold.setWeight(QFont::Bold);
    stack_label->setFont(bold);
    stack_label->setEnabled(visible);
    stack_layout->addWidget(stack_label, 1, Qt::AlignVCenter);
    // A mask that has only a fill value and no pixels gets no thumbnail in the row.
    if (!stack->mask.pixels.empty()) {
        auto* mask = new QLabel(stack_row);
        mask->setObjectName(QStringLiteral("layerSmartFilterMaskThumbnail"));
        mask->setFixedSize(22, 22);
        mask->setPixmap(render_smart_filter_mask_thumbnail(stack->mask));
        mask->setStyleSheet(QStringLiteral("background: transparent;"));
        bool const editable = state.smart_filter_mask_editing_supported;
        // The editing limit is reported ahead of the lock reasons, since it would remain after a
        // lock is lifted.
        mask->setToolTip(!editable ? WindowTexts::tr("This Smart Filter mask can only be preserved, not edited")
                : controls.enabled
                ? WindowTexts::tr("Shared Smart Filter mask. Click to edit it, Ctrl-click to load it as a "
                                  "selection, Alt-click to view it, or Shift-click to disable it.")
                : controls.reason);
        mask->setProperty("layerTargetActive", state.smart_filter_mask_target);
        mask->setEnabled(editable && controls.enabled && visible);
        stack_layout->addWidget(mask, 0, Qt::AlignVCenter);
    }

    std::size_t const count = stack->entries.size();
    // Entries are stored in execution order, so walking backwards puts the filter applied last on
    // top. The test compares before it decrements: for three entries n is 2, 1, 0, and an empty
    // stack never enters the loop although n is unsigned.
    for (std::size_t n = count; n-- > 0;) {
        SmartFilterEntry const& entry = stack->entries[n];
        // This is the position in stack->entries, not the row's place on screen: of three entries,
        // the top row carries 2. The row, its label, buttons and menu actions carry the same
        // value, so code that gets one of them can tell which filter it belongs to.
        QVariant const index_value = QVariant::fromValue<qulonglong>(n);
        auto [entry_row, entry_layout] = add_smart_filter_sub_row(row, QStringLiteral("layerSmartFilterEntryRow"), 14,
            state.depth, controls, list);
        entry_row->setProperty("smartFilterExecutionIndex", index_value);

        auto* eye = new QToolButton(entry_row);
        eye->setObjectName(QStringLiteral("layerSmartFilterVisibilityButton"));
        eye->setProperty("smartFilterExecutionIndex", index_value);
        QString const shown_text = WindowTexts::tr("Smart Filter visible. Click to hide.");
        QString const hidden_text = WindowTexts::tr("Smart Filter hidden. Click to show.");
        configure_smart_filter_eye(eye, entry.enabled, shown_text, hidden_text, controls, state.parent_visible);
        QObject::connect(eye, &QToolButton::toggled, eye,
            [row, eye, shown_text, hidden_text, controls, list, callback = callbacks.on_smart_filter_enabled, id,
                n](bool checked) {
                apply_smart_filter_eye(eye, checked, shown_text, hidden_text, controls);
                mark_layer_row_unsynced(row);
                if (callback) {
                    post_row_action(list, [callback, id, n, checked] { callback(id, n, checked); });
                }
            });
        entry_layout->addWidget(eye, 0, Qt::AlignVCenter);

        QString const text = smart_filter_entry_text(entry);
        QLabel* label = make_layer_row_eliding_label(text, entry_row);
        label->setObjectName(QStringLiteral("layerSmartFilterEntryLabel"));
        label->setProperty("smartFilterExecutionIndex", index_value);
        label->setStyleSheet(QStringLiteral("background: transparent;"));
        // An entry reads as active only if it really takes effect, which needs the layer and its
        // folders visible and both the stack and the entry switched on.
        label->setEnabled(visible && entry.enabled && stack->enabled);
        label->setToolTip(controls.enabled ? text : controls.reason);
        entry_layout->addWidget(label, 1, Qt::AlignVCenter);

        bool const actions_enabled = state.parent_visible && controls.enabled;
        auto* edit = new QToolButton(entry_row);
        edit->setObjectName(QStringLiteral("layerSmartFilterEditButton"));
        edit->setProperty("smartFilterExecutionIndex", index_value);
        edit->setIcon(simple_icon(QStringLiteral("RN"), QColor(220, 226, 235)));
        edit->setIconSize(QSize(15, 15));
        edit->setFixedSize(20, 20);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setStyleSheet(sub_row_button_style());
        edit->setToolTip(controls.enabled ? WindowTexts::tr("Edit Smart Filter") : controls.reason);
        edit->setEnabled(actions_enabled);
        QObject::connect(edit, &QToolButton::clicked, edit, [list, callback = callbacks.on_edit_smart_filter, id, n] {
            if (callback) {
                post_row_action(list, [callback, id, n] { callback(id, n); });
            }
        });
        entry_layout->addWidget(edit, 0, Qt::AlignVCenter);

        auto* more = new QToolButton(entry_row);
        more->setObjectName(QStringLiteral("layerSmartFilterMoreButton"));
        more->setProperty("smartFilterExecutionIndex", index_value);
        more->setText(QStringLiteral("\u22EF"));
        QFont more_font = more->font();
        more_font.setWeight(QFont::Bold);
        // pointSizeF gives -1 for a font sized in pixels, so such a font also ends up at 11 points
        // here.
        if (more_font.pointSizeF() < 11) {
            more_font.setPointSizeF(11);
        }
        more->setFont(more_font);
        more->setFixedSize(20, 20);
        more->setFocusPolicy(Qt::NoFocus);
        more->setStyleSheet(sub_row_button_style() + QStringLiteral(" QToolButton::menu-indicator { image: none; width: 0px; }"));
        more->setToolTip(controls.enabled ? WindowTexts::tr("Smart Filter actions") : controls.reason);
        more->setEnabled(actions_enabled);
        // The button has no click action of its own; pressing it opens the menu straight away.
        more->setPopupMode(QToolButton::InstantPopup);
        // setMenu does not take ownership, so the button must be the parent for the menu to be
        // deleted with the row.
        auto* menu = new QMenu(more);
        // Captures by reference are fine for this helper, as it runs only inside this loop pass.
        // What outlives the pass, list and run, is copied into the triggered handler. The action
        // is posted, because running it directly could delete the menu that is still emitting the
        // signal.
        auto add_action = [&](char const* action_text, char const* name, bool enabled, std::function<void()> run) {
            QAction* action = menu->addAction(WindowTexts::tr(action_text));
            action->setObjectName(QString::fromLatin1(name));
            action->setProperty("smartFilterExecutionIndex", index_value);
            action->setEnabled(enabled);
            QObject::connect(action, &QAction::triggered, action, [list, run] { post_row_action(list, run); });
        };
        // Copies of the callbacks are taken because the menu outlives the callbacks argument. Each
        // action checks its own copy when it runs, so an unset callback leaves a menu entry that
        // does nothing.
        auto const blending = callbacks.on_edit_smart_filter_blending;
        auto const duplicate = callbacks.on_duplicate_smart_filter;
        auto const move = callbacks.on_move_smart_filter;
        auto const remove = callbacks.on_delete_smart_filter;
        add_action(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Edit Blending Options..."),
            "layerSmartFilterBlendingAction", actions_enabled, [blending, id, n] {
                if (blending) {
                    blending(id, n);
                }
            });
        menu->addSeparator();
        add_action(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Duplicate Smart Filter"),
            "layerSmartFilterDuplicateAction", actions_enabled, [duplicate, id, n] {
                if (duplicate) {
                    duplicate(id, n);
                }
            });
        // Up on screen means a higher index, so the top row, n = count - 1, cannot move up. With a
        // single entry both move actions are disabled.
        add_action(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Move Smart Filter up"), "layerSmartFilterMoveUpAction",
            actions_enabled && n + 1 < count, [move, id, n] {
                if (move) {
                    move(id, n, -1);
                }
            });
        // The bottom row is index 0, the filter applied first, and has nothing below it.
        add_action(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Move Smart Filter down"),
            "layerSmartFilterMoveDownAction", actions_enabled && n > 0, [move, id, n] {
                if (move) {
                    move(id, n, 1);
                }
            });
        menu->addSeparator();
        add_action(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Delete Smart Filter"), "layerSmartFilterDeleteAction",
            actions_enabled, [remove, id, n] {
                if (remove) {
                    remove(id, n);
                }
            });
        more->setMenu(menu);
        entry_layout->addWidget(more, 0, Qt::AlignVCenter);
    }
}

} // namespace velmor::ui
