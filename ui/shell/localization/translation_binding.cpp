/*
 * Stores a text's untranslated source and context as dynamic properties of the object that shows
 * it, and makes the shown text from them on demand. The bind functions write the properties;
 * apply_bound_translation reads them back through translate_source and sets the results on the
 * object. After a language change, applying again is enough, since the properties keep the source
 * and not the translation.
 */
#include "ui/shell/localization/translation_binding.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVariant>

namespace velmor::ui {

namespace {

QString from_utf8(char const* text)
{
    return text == nullptr ? QString() : QString::fromUtf8(text);
}

// An object has one context property for its main text, tool tip and status tip. The latest
// binding sets it for all three, so they have to share a context.
void bind(QObject* object, char const* property, char const* source, char const* context)
{
    if (object == nullptr) {
        return;
    }
    object->setProperty(translation_context_property, from_utf8(context));
    object->setProperty(property, from_utf8(source));
}

// A property that was never set is invalid, while a bound empty text is valid. An empty binding
// therefore clears the shown text, and an object without a binding keeps what it has.
bool has_binding(QObject const* object, char const* property)
{
    return object->property(property).isValid();
}

// The kinds tested here do not derive from one another, so their order does not matter. An object
// of another kind is left unchanged.
void set_main_text(QObject* object, QString const& text)
{
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(text);
    } else if (auto* dock = qobject_cast<QDockWidget*>(object)) {
        dock->setWindowTitle(text);
    } else if (auto* bar = qobject_cast<QToolBar*>(object)) {
        bar->setWindowTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(text);
    }
}

} // namespace

QString translate_source(QObject const* object, char const* property)
{
    if (object == nullptr) {
        return {};
    }
    QByteArray const source = object->property(property).toString().toUtf8();
    if (source.isEmpty()) {
        return {};
    }
    QByteArray context = object->property(translation_context_property).toString().toUtf8();
    if (context.isEmpty()) {
        context = default_translation_context;
    }
    // Neither a disambiguation nor a count is passed, so a %n in a bound source stays unfilled.
    return QCoreApplication::translate(context.constData(), source.constData());
}

void bind_translated_text(QObject* object, char const* source, char const* context)
{
    bind(object, translation_text_property, source, context);
}

void bind_translated_tooltip(QObject* object, char const* source, char const* context)
{
    bind(object, translation_tooltip_property, source, context);
}

void apply_bound_translation(QObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (has_binding(object, translation_text_property)) {
        set_main_text(object, translate_source(object, translation_text_property));
    }
    if (has_binding(object, translation_tooltip_property)) {
        QString const tip = translate_source(object, translation_tooltip_property);
        // An action is not a widget, so its tool tip needs a branch of its own.
        if (auto* action = qobject_cast<QAction*>(object)) {
            action->setToolTip(tip);
        } else if (auto* widget = qobject_cast<QWidget*>(object)) {
            widget->setToolTip(tip);
        }
    }
    if (has_binding(object, translation_status_tip_property)) {
        if (auto* action = qobject_cast<QAction*>(object)) {
            action->setStatusTip(translate_source(object, translation_status_tip_property));
        }
    }
}

// Applying refreshes whatever is bound to the action, so a tool tip or status tip bound earlier is
// shown again too.
void bind_action_text(QAction* action, char const* source)
{
    bind_translated_text(action, source, default_translation_context);
    apply_bound_translation(action);
}

void bind_action_status_tip(QAction* action, char const* source)
{
    bind(action, translation_status_tip_property, source, default_translation_context);
}

void bind_widget_text(QObject* object, char const* source)
{
    bind_translated_text(object, source, default_translation_context);
    apply_bound_translation(object);
}

void bind_tooltip(QObject* object, char const* source)
{
    bind_translated_tooltip(object, source, default_translation_context);
    apply_bound_translation(object);
}

} // namespace velmor::ui
