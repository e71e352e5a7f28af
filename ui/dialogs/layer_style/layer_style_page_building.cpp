// When the Layer Style dialog builds its pages. Building all fourteen and
// laying them out to find the widest would be most of the time between the
// command and the dialog's first frame, so the dialog builds the page it
// opens on, each other page the first time it is shown, and the rest on its
// idle turns once it has painted. It widens to the widest page built so far.
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "ui/dialogs/layer_style/gradient_editor_form.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace velmor::ui {

namespace {

// The pages whose pattern picker lists the pattern library.
bool effect_kind_lists_patterns(LayerStyleEffectKind kind)
{
    return kind == LayerStyleEffectKind::PatternOverlay || kind == LayerStyleEffectKind::BevelTexture;
}

} // namespace

void LayerStyleDialog::ensure_page_built(int page)
{
    build_page_if_needed(page, true);
}

void LayerStyleDialog::ensure_all_pages_built()
{
    for (int page = 0; page < static_cast<int>(page_built_.size()); ++page) {
        build_page_if_needed(page, true);
    }
}

void LayerStyleDialog::build_page_if_needed(int page, bool fill)
{
    if (page < 0 || page >= static_cast<int>(page_built_.size()) || page_built_[static_cast<std::size_t>(page)]) {
        return;
    }
    page_built_[static_cast<std::size_t>(page)] = true;
    // Building fills combos and boxes whose handlers all wait while this is set.
    bool const was_loading = loading_page_;
    loading_page_ = true;
    if (page == styles_page) {
        build_styles_page();
    } else {
        auto const kind = static_cast<LayerStyleEffectKind>(page);
        build_effect_page(kind);
        // Filled from the first instance of its list, so that a page looked up
        // before it is shown holds what it would show. The two pattern pages
        // wait for a pattern library still in the making, since without one
        // they would list the built-in set instead. A page built to be shown
        // is filled by its caller from the row's instance.
        if (fill && (!deferred_libraries_ || !effect_kind_lists_patterns(kind))) {
            load_page(RowInfo{page, kind, 0});
        }
        connect_page_change_slots(page);
    }
    loading_page_ = was_loading;
    repaint_swatches();
    fit_options_width();
}

void LayerStyleDialog::connect_page_change_slots(int page)
{
    // The gradient forms report their own changes through `changed`.
    auto in_gradient_form = [this](QWidget* widget) {
        for (GradientEditorForm const* form : {overlay_gradient_form_.get(), stroke_gradient_form_.get()}) {
            if (form != nullptr && std::find(form->controls.begin(), form->controls.end(), widget) != form->controls.end()) {
                return true;
            }
        }
        return false;
    };
    QWidget* widget = options_stack_->widget(page);
    for (QSpinBox* spin : widget->findChildren<QSpinBox*>()) {
        if (!in_gradient_form(spin)) {
            connect(spin, &QSpinBox::valueChanged, this, [this] { page_value_changed(false); });
        }
    }
    for (QComboBox* combo : widget->findChildren<QComboBox*>()) {
        if (!in_gradient_form(combo) && combo != stroke_fill_combo_) {
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { page_value_changed(true); });
        }
    }
    for (QCheckBox* check : widget->findChildren<QCheckBox*>()) {
        if (!in_gradient_form(check)) {
            connect(check, &QCheckBox::toggled, this, [this] { page_value_changed(true); });
        }
    }
    switch (static_cast<LayerStyleEffectKind>(page)) {
    case LayerStyleEffectKind::GradientOverlay:
        overlay_gradient_form_->changed = [this](bool immediate) { page_value_changed(immediate); };
        break;
    case LayerStyleEffectKind::Stroke:
        stroke_gradient_form_->changed = [this](bool immediate) { page_value_changed(immediate); };
        connect(stroke_fill_combo_, &QComboBox::currentIndexChanged, this, [this] {
            show_stroke_fill_controls();
            page_value_changed(true);
        });
        break;
    default:
        break;
    }
}

void LayerStyleDialog::fit_options_width()
{
    // Sizes only hold once a page's style sheet has been applied; a page
    // built after the dialog was polished has its new controls polished here.
    for (int page = 0; page < options_stack_->count(); ++page) {
        if (page_built_[static_cast<std::size_t>(page)]) {
            for (QWidget* child : options_stack_->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                child->ensurePolished();
            }
        }
    }
    // The pages scroll down but never sideways: where a page needs more room
    // than the dialog's first size gives it (longer labels in another
    // language), the dialog grows to fit it instead. The dialog's first
    // size holds the widest page in English and in Japanese, so no page
    // built later widens a dialog already shown.
    int const needed = options_stack_->minimumSizeHint().width()
        + options_scroll_->verticalScrollBar()->sizeHint().width() + 2 * options_scroll_->frameWidth();
    if (needed > options_scroll_->minimumWidth()) {
        options_scroll_->setMinimumWidth(needed);
    }
}

void LayerStyleDialog::show_page_at_its_own_height(int page)
{
    // A stack is as tall as its tallest page unless the others ignore their
    // height: then a short page fits the view, and a page that scrolls scrolls
    // only as far as its own controls reach. Every page opens at its top,
    // whatever the page before was scrolled to.
    for (int index = 0; index < options_stack_->count(); ++index) {
        QWidget* widget = options_stack_->widget(index);
        QSizePolicy policy = widget->sizePolicy();
        policy.setVerticalPolicy(index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        widget->setSizePolicy(policy);
    }
    options_stack_->updateGeometry();
    options_scroll_->verticalScrollBar()->setValue(0);
}

namespace {

// A control whose Return applies what was typed into it: a value field, a
// text field, or a list one can type into.
bool is_typed_field(QWidget const* widget)
{
    if (auto const* combo = qobject_cast<QComboBox const*>(widget)) {
        return combo->isEditable();
    }
    return qobject_cast<QAbstractSpinBox const*>(widget) != nullptr || qobject_cast<QLineEdit const*>(widget) != nullptr;
}

} // namespace

bool LayerStyleDialog::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Return in a field applies that field (it did so on its way here)
        // and keeps the dialog open: only its buttons, or Return where no
        // field has the focus, close it.
        auto const* key = static_cast<QKeyEvent const*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && is_typed_field(focusWidget())) {
            event->accept();
            return true;
        }
    }
    bool const handled = QDialog::event(event);
    if (event->type() == QEvent::Paint && !idle_building_started_) {
        // Once the first frame is drawn, the pages not yet shown are built
        // one per turn, in the order of their rows, so that a page the user
        // picks later shows at once.
        idle_building_started_ = true;
        build_next_page_when_idle();
    }
    return handled;
}

void LayerStyleDialog::build_next_page_when_idle()
{
    QTimer::singleShot(0, this, [this] {
        for (int row = 0; row < category_list_->count(); ++row) {
            int const page = row_info(row).page;
            if (!page_built(page)) {
                ensure_page_built(page);
                build_next_page_when_idle();
                return;
            }
        }
    });
}

} // namespace velmor::ui
