#include "ui/shell/dialogs/scrolled_page_wheel.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>

namespace velmor::ui {

namespace {

// A control whose value the wheel changes; the scroll bars are the page's own.
bool takes_values_by_wheel(QObject const* object)
{
    return (qobject_cast<QAbstractSlider const*>(object) != nullptr && qobject_cast<QScrollBar const*>(object) == nullptr)
        || qobject_cast<QAbstractSpinBox const*>(object) != nullptr || qobject_cast<QComboBox const*>(object) != nullptr;
}

bool in_a_dialog(QWidget const& widget)
{
    return qobject_cast<QDialog const*>(widget.window()) != nullptr;
}

// The nearest page around the control that can scroll down or up; null when
// there is none.
QAbstractScrollArea* scrolling_page_around(QWidget const& control)
{
    for (QWidget* parent = control.parentWidget(); parent != nullptr && !parent->isWindow();
         parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
            if (area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum()) {
                return area;
            }
        }
    }
    return nullptr;
}

class ScrolledPageWheel final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && takes_values_by_wheel(watched)) {
            // A wheel turned over a field on its way down the page must not
            // take the keyboard to it.
            auto* control = static_cast<QWidget*>(watched);
            if (in_a_dialog(*control) && control->focusPolicy() == Qt::WheelFocus) {
                control->setFocusPolicy(Qt::StrongFocus);
            }
            return false;
        }
        if (event->type() != QEvent::Wheel || !takes_values_by_wheel(watched)) {
            return false;
        }
        auto* control = static_cast<QWidget*>(watched);
        if (control->hasFocus() || !in_a_dialog(*control)) {
            return false;
        }
        QAbstractScrollArea* page = scrolling_page_around(*control);
        if (page == nullptr) {
            return false;
        }
        QCoreApplication::sendEvent(page->viewport(), event);
        return true;
    }
};

} // namespace

void let_scrolled_dialog_pages_take_the_wheel(QObject& owner)
{
    static QPointer<QObject> installed;
    if (qApp == nullptr || installed != nullptr) {
        return;
    }
    installed = new ScrolledPageWheel(&owner);
    qApp->installEventFilter(installed);
}

} // namespace velmor::ui
