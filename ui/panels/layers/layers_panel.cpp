/*
 * Builds the Layers panel's widget tree, hands the caller pointers to its controls, and switches
 * them between a roomy and a compact layout. create_layers_panel makes the controls with small
 * factory helpers, collects them in a Parts value and passes that to a LayerControlsArrangement.
 * The arrangement is a child of the panel and watches it through an event filter, so setting the
 * compact property on the panel is what triggers a new layout. Order matters: the action buttons
 * must exist before the menu that mirrors them, and the arrangement comes last because its
 * constructor already places everything.
 */
#include "ui/panels/layers/layers_panel.h"

#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/helpers/compact_controls.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace velmor::ui {
namespace {

// The panel's captions and tips follow a language change like the dock title.
QLabel* bound_label(QWidget* panel, char const* source, char const* context = default_translation_context)
{
    // The source text must be marked with QT_TRANSLATE_NOOP under the same context that is passed
    // here, or the lookup finds no translation for it.
    auto* label = new QLabel(panel);
    bind_translated_text(label, source, context);
    apply_bound_translation(label);
    return label;
}

// Makes a slider and a spin box that share the range 0 to 100 and start at 100. Both have the
// panel as parent but belong to no layout yet; the arrangement places them.
std::pair<QSlider*, QSpinBox*> add_percent_pair(QWidget* panel, char const* slider_name, char const* spin_name)
{
    auto* slider = new QSlider(Qt::Horizontal, panel);
    slider->setObjectName(QString::fromLatin1(slider_name));
    slider->setRange(0, 100);
    slider->setValue(100);
    auto* spin = new QSpinBox(panel);
    spin->setObjectName(QString::fromLatin1(spin_name));
    spin->setRange(0, 100);
    spin->setValue(100);
    spin->setSuffix(QStringLiteral("%"));
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->setFixedWidth(54);
    // Each follows the other, so a slider drag reaches the spin box's handler.
    QObject::connect(slider, &QSlider::valueChanged, spin, [spin](int value) {
        // The test ends the round trip: a drag to 40 sets the spin box to 40, whose own signal
        // then finds the slider already at 40 and stops.
        if (spin->value() != value) {
            spin->setValue(value);
        }
    });
    // Naming the slider as the receiver ties the lambda to its lifetime, so the captured pointer
    // is not used once the slider is destroyed.
    QObject::connect(spin, &QSpinBox::valueChanged, slider, [slider](int value) {
        if (slider->value() != value) {
            slider->setValue(value);
        }
    });
    return {slider, spin};
}

// The flag is a bit mask kept as a property on the button, so a handler can read from the button
// itself which locks it stands for. Nothing is connected to the toggling here.
QToolButton* add_lock_button(QWidget* parent, QHBoxLayout* row, char const* name, char const* icon, char const* tip,
    unsigned int flag)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("layerLockControl", true);
    button->setProperty("layerLockFlag", flag);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(simple_icon(QString::fromLatin1(icon), QColor(226, 232, 240)));
    button->setIconSize(QSize(15, 15));
    bind_tooltip(button, tip);
    button->setFixedSize(24, 24);
    row->addWidget(button);
    return button;
}

// Button is a template parameter because an action that opens a menu needs QToolButton's popup
// mode, while the others are plain push buttons. The button joins the row in call order.
template <typename Button>
Button* add_action_button(QWidget* parent, QHBoxLayout* row, char const* name, char const* icon, QColor colour,
    char const* tip, char const* drop_action)
{
    auto* button = new Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("layerActionButton", true);
    button->setIcon(simple_icon(QString::fromLatin1(icon), colour));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 34);
    bind_tooltip(button, tip);
    // Null marks a button that takes no drops. setAcceptDrops merely lets drag events reach the
    // button; the property is what tells a drop handler which action the button stands for.
    if (drop_action != nullptr) {
        button->setProperty("layerDropAction", QString::fromLatin1(drop_action));
        button->setAcceptDrops(true);
    }
    row->addWidget(button);
    return button;
}

// While the button's menu is up it holds the pointer, and the window system
// reports no leave for the button meanwhile: it would keep its hover look
// until the pointer crossed it again, whatever the menu's entry opened. Once
// the menu has closed, a button the pointer is no longer over is told so.
void leave_button_after_its_menu(QToolButton* button, QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, button, [button] {
        // aboutToHide is emitted while the menu is still up, so the test waits for the next turn
        // of the event loop. The button as context cancels the call if it is destroyed first.
        QTimer::singleShot(0, button, [button] {
            // underMouse reports the remembered hover state and the cursor position the real one.
            // The event is sent when they disagree, so a button still under the pointer keeps its
            // hover look.
            if (button->underMouse() && !button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(button, &leave);
                button->update();
            }
        });
    });
}

// The action row's commands as one menu, for when the row folds away: each
// entry clicks its button, so it does what the button does and is enabled
// as the button is.
QToolButton* new_actions_menu_button(QWidget* panel, QList<QAbstractButton*> const& buttons, QMenu* adjustment_menu)
{
    // The buttons are captured as bare pointers, so they must live as long as this menu; here they
    // are all children of the same panel.
    auto* button = new QToolButton(panel);
    button->setObjectName(QStringLiteral("layerActionsMenuButton"));
    button->setIcon(simple_icon(QStringLiteral("new"), QColor(220, 226, 235)));
    button->setIconSize(QSize(15, 15));
    button->setFixedSize(34, 24);
    bind_translated_tooltip(button, QT_TRANSLATE_NOOP("velmor::ui::LayersPanel", "Layer actions"), "velmor::ui::LayersPanel");
    apply_bound_translation(button);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("layerActionsMenu"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->hide();
    leave_button_after_its_menu(button, menu);
    // Built as it opens, in the language and states of that moment.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, buttons, adjustment_menu] {
        // Clearing deletes the plain entries, which this menu owns, along with their connections.
        // The adjustment menu's action belongs to that menu, so it is just taken out and can be
        // added again below.
        menu->clear();
        for (QAbstractButton* action_button : buttons) {
            // The adjustment menu must not be null: a tool button without a menu would then match
            // and be treated as the submenu.
            if (qobject_cast<QToolButton*>(action_button) != nullptr
                && static_cast<QToolButton*>(action_button)->menu() == adjustment_menu) {
                // The submenu is the very menu the button opens, so both ways offer the same
                // entries. It gets its title here, from the button's tooltip.
                adjustment_menu->setTitle(action_button->toolTip());
                adjustment_menu->setEnabled(action_button->isEnabled());
                menu->addMenu(adjustment_menu);
                continue;
            }
            QAction* entry = menu->addAction(action_button->icon(), action_button->toolTip());
            // The name derives from the button's: layerNewButton gives layerNewButtonMenuAction.
            entry->setObjectName(action_button->objectName() + QStringLiteral("MenuAction"));
            entry->setEnabled(action_button->isEnabled());
            // click() works on a hidden button too, which this relies on, since the row is hidden
            // whenever this menu can be reached.
            QObject::connect(entry, &QAction::triggered, action_button, [action_button] { action_button->click(); });
        }
    });
    return button;
}

// The controls grid in two arrangements. As built: mode, opacity, fill and
// locks on four lines. Compact, while the column is short: the locks share
// the mode's line, and opacity and fill share one line as their fields
// alone, so the list keeps more of the height.
class LayerControlsArrangement : public QObject {
public:
    // Pointers to widgets and layouts owned elsewhere. All of them must be set before
    // construction, because arrange uses them without a null test.
    struct Parts {
        QGridLayout* grid = nullptr;
        QLabel* mode_label = nullptr;
        QComboBox* mode = nullptr;
        QLabel* opacity_label = nullptr;
        QSlider* opacity_slider = nullptr;
        QSpinBox* opacity = nullptr;
        QLabel* fill_label = nullptr;
        QSlider* fill_slider = nullptr;
        QSpinBox* fill = nullptr;
        QLabel* lock_label = nullptr;
        QHBoxLayout* locks = nullptr;
        QVBoxLayout* panel_layout = nullptr;
        QList<QAbstractButton*> action_buttons;
        QToolButton* actions_menu_button = nullptr;
    };

    // The panel is the parent, so the arrangement is destroyed with it and no one needs to hold a
    // pointer to it.
    LayerControlsArrangement(QWidget* panel, Parts parts)
        : QObject(panel)
        , panel_(panel)
        , parts_(parts)
    {
        // Read before the first arrange, which may overwrite it; this is the policy the roomy
        // layout restores.
        built_mode_policy_ = parts.mode->sizePolicy();
        // Written before the filter is installed, so the first layout comes from the direct call
        // below and not from a property event.
        panel->setProperty(compact_controls_property, false);
        panel->installEventFilter(this);
        arrange(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type has to be tested before the cast. The name is compared as well, because any
        // other dynamic property set on the panel sends the same event.
        if (watched == panel_ && event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == compact_controls_property) {
            // A property that was removed reads as an invalid value, hence false, and brings back
            // the roomy layout.
            bool const compact = panel_->property(compact_controls_property).toBool();
            if (compact != compact_) {
                arrange(compact);
            }
        }
        // The event is observed, not consumed, so the panel still receives it.
        return QObject::eventFilter(watched, event);
    }

private:
    void arrange(bool compact)
    {
        compact_ = compact;
        QGridLayout* grid = parts_.grid;
        // The mode list would ask for the width of its longest name beside
        // the locks, and the column would widen: it asks for a short name's
        // room while they share its line (narrowed before they join it,
        // widened only after they left it).
        if (compact) {
            parts_.mode->setSizePolicy(QSizePolicy::Ignored, built_mode_policy_.verticalPolicy());
            // An ignored policy drops the width hint altogether, so without this floor the combo
            // box could be squeezed to nothing.
            parts_.mode->setMinimumWidth(60);
        }
        for (QWidget* widget : std::initializer_list<QWidget*>{parts_.mode_label, parts_.mode, parts_.opacity_label,
                 parts_.opacity_slider, parts_.opacity, parts_.fill_label, parts_.fill_slider, parts_.fill,
                 parts_.lock_label}) {
            // On the first call none of these is in the grid yet and the removal has no effect.
            grid->removeWidget(widget);
        }
        // Takes the locks' layout out without deleting it or its buttons. It must leave its old
        // parent first, because addLayout rejects a layout that still has one; both branches below
        // add it back.
        grid->removeItem(parts_.locks);
        grid->addWidget(parts_.mode_label, 0, 0);
        grid->addWidget(parts_.mode, 0, 1, 1, 2);
        grid->addWidget(parts_.opacity_label, 1, 0);
        if (compact) {
            grid->addLayout(parts_.locks, 0, 3, 1, 2);
            grid->addWidget(parts_.opacity, 1, 1);
            grid->addWidget(parts_.fill_label, 1, 3, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(parts_.fill, 1, 4);
        } else {
            grid->addWidget(parts_.opacity_slider, 1, 1);
            grid->addWidget(parts_.opacity, 1, 2);
            grid->addWidget(parts_.fill_label, 2, 0);
            grid->addWidget(parts_.fill_slider, 2, 1);
            grid->addWidget(parts_.fill, 2, 2);
            grid->addWidget(parts_.lock_label, 3, 0);
            grid->addLayout(parts_.locks, 3, 1, 1, 2);
        }
        if (!compact) {
            parts_.mode->setMinimumWidth(0);
            parts_.mode->setSizePolicy(built_mode_policy_);
        }
        // In compact form column 2 takes the spare width, which widens the mode box and keeps the
        // number fields at their own size. Otherwise the sliders in column 1 absorb it.
        grid->setColumnStretch(2, compact ? 1 : 0);
        // Widgets left out of the grid are still children of the panel and would be painted at
        // their old place, so they are hidden. A hidden slider stays linked to its spin box and
        // shows the right value when it returns.
        parts_.opacity_slider->setVisible(!compact);
        parts_.fill_slider->setVisible(!compact);
        parts_.lock_label->setVisible(!compact);
        // The action row folds into a menu at the end of the locks, on the
        // mode's line.
        for (QAbstractButton* button : parts_.action_buttons) {
            button->setVisible(!compact);
        }
        parts_.actions_menu_button->setVisible(compact);
        parts_.panel_layout->setContentsMargins(6, compact ? 3 : 6, 6, compact ? 3 : 6);
        parts_.panel_layout->setSpacing(compact ? 2 : 6);
        grid->setVerticalSpacing(compact ? 2 : 4);
        // The container the panel is built into keeps no margin above and
        // below it either.
        if (QLayout* outer = panel_->parentWidget() != nullptr ? panel_->parentWidget()->layout() : nullptr) {
            // Remembered once, before the first write. Reading the margins on every call would
            // pick up the zeros set by compact: with 9 above and below, compact sets 0 and the
            // return would keep 0 instead of 9.
            if (!outer_margins_) {
                outer_margins_ = outer->contentsMargins();
            }
            QMargins const kept = *outer_margins_;
            outer->setContentsMargins(kept.left(), compact ? 0 : kept.top(), kept.right(), compact ? 0 : kept.bottom());
        }
        grid->invalidate();
    }

    QWidget* panel_;
    Parts parts_;
    // The layout now in place, which the filter compares with so that only a real change
    // rearranges the grid.
    bool compact_ = false;
    QSizePolicy built_mode_policy_;
    // Empty until a call finds a layout on the panel's parent.
    std::optional<QMargins> outer_margins_;
};

} // namespace

// These are the buttons created with a drop action; the list must be kept in step with those
// arguments in create_layers_panel.
QList<QAbstractButton*> LayersPanelWidgets::drop_buttons() const
{
    return {new_layer, new_folder, duplicate, delete_layer};
}

// In the order of the row, so their flags run 1, 2, 4, 7.
QList<QToolButton*> LayersPanelWidgets::lock_buttons() const
{
    return {lock_transparent, lock_pixels, lock_position, lock_all};
}

// The returned pointers own nothing: the widgets belong to the panel, and the panel to the
// container. With a null container the panel has no parent and the caller must take care of it.
LayersPanelWidgets create_layers_panel(QWidget* container)
{
    LayersPanelWidgets widgets;
    auto* panel = new QWidget(container);
    panel->setObjectName(QStringLiteral("layersPanel"));
    panel->setMinimumHeight(240);
    widgets.panel = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    // Stays without cells here; the arrangement fills it at the end.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    LayerControlsArrangement::Parts parts;
    parts.grid = grid;
    parts.mode_label = bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Mode"));
    widgets.blend_combo = new QComboBox(panel);
    widgets.blend_combo->setObjectName(QStringLiteral("layerBlendModeCombo"));
    add_blend_mode_items(widgets.blend_combo);
    parts.mode = widgets.blend_combo;
    parts.opacity_label = bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Opacity"));
    std::tie(widgets.opacity_slider, widgets.opacity_spin) = add_percent_pair(panel, "layerOpacitySlider", "layerOpacitySpin");
    // Fill opacity, not the Fill tool or command, which share the English word.
    parts.fill_label = bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::LayersPanel", "Fill"), "velmor::ui::LayersPanel");
    std::tie(widgets.fill_slider, widgets.fill_spin) = add_percent_pair(panel, "layerFillOpacitySlider", "layerFillOpacitySpin");
    parts.lock_label = bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock"));
    auto* locks = new QHBoxLayout;
    locks->setContentsMargins(0, 0, 0, 0);
    locks->setSpacing(4);
    widgets.lock_transparent = add_lock_button(panel, locks, "layerLockTransparentButton", "AL",
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock transparent pixels"), 1);
    widgets.lock_pixels = add_lock_button(panel, locks, "layerLockPixelsButton", "fill",
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock image pixels"), 2);
    widgets.lock_position = add_lock_button(
        panel, locks, "layerLockPositionButton", "TR", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock position"), 4);
    // 7 is 1 + 2 + 4, so this flag covers the three single locks.
    widgets.lock_all = add_lock_button(
        panel, locks, "layerLockAllButton", "lock", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock all"), 7);
    // The stretch keeps the lock buttons at the left and pushes the menu button, added after it
    // further down, to the right end.
    locks->addStretch(1);
    parts.opacity_slider = widgets.opacity_slider;
    parts.opacity = widgets.opacity_spin;
    parts.fill_slider = widgets.fill_slider;
    parts.fill = widgets.fill_spin;
    parts.locks = locks;
    layout->addLayout(grid, 0);

    widgets.list = new LayerListWidget(panel);
    configure_layer_list(widgets.list);
    // The list is the one item with a stretch factor, so extra height goes to it.
    layout->addWidget(widgets.list, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(10);
    QColor const plain(220, 226, 235);
    // A drop here carries the same action as one on the Duplicate button.
    widgets.new_layer = add_action_button<QPushButton>(panel, actions, "layerNewButton", "new", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Layer"), "duplicate");
    widgets.new_folder = add_action_button<QPushButton>(panel, actions, "layerNewFolderButton", "dir",
        QColor(245, 205, 105), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Folder"), "folder");
    widgets.new_adjustment = add_action_button<QToolButton>(panel, actions, "layerNewAdjustmentButton", "ADJ",
        QColor(190, 220, 255), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Adjustment Layer"), nullptr);
    // Created without entries; the caller can reach it through the button's menu().
    auto* adjustment_menu = new QMenu(widgets.new_adjustment);
    adjustment_menu->setObjectName(QStringLiteral("layerNewAdjustmentButtonMenu"));
    widgets.new_adjustment->setMenu(adjustment_menu);
    widgets.new_adjustment->setPopupMode(QToolButton::InstantPopup);
    leave_button_after_its_menu(widgets.new_adjustment, adjustment_menu);
    widgets.duplicate = add_action_button<QPushButton>(panel, actions, "layerDuplicateButton", "dup", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Duplicate Layer"), "duplicate");
    widgets.rename = add_action_button<QPushButton>(panel, actions, "layerRenameButton", "RN", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Rename Layer"), nullptr);
    widgets.delete_layer = add_action_button<QPushButton>(panel, actions, "layerDeleteButton", "trash", plain,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Delete Layer"), "delete");
    actions->addStretch(1);
    layout->addLayout(actions, 0);
    parts.panel_layout = layout;
    // This order is also the order of the entries in the folded menu.
    parts.action_buttons = {widgets.new_layer, widgets.new_folder, widgets.new_adjustment, widgets.duplicate,
        widgets.rename, widgets.delete_layer};
    parts.actions_menu_button = new_actions_menu_button(panel, parts.action_buttons, adjustment_menu);
    locks->addWidget(parts.actions_menu_button);
    new LayerControlsArrangement(panel, parts);

    // Without a layout on the container the panel is still its child, but its size and position
    // are left to the caller.
    if (container != nullptr && container->layout() != nullptr) {
        container->layout()->addWidget(panel);
    }
    return widgets;
}

} // namespace velmor::ui
