#include "ui/shell/localization/language_change_hook.h"

#include <QEvent>
#include <QObject>

namespace velmor::ui {

namespace {

class LanguageChangeHook : public QObject {
public:
    LanguageChangeHook(QObject* owner, std::function<void()> run)
        : QObject(owner)
        , run_(std::move(run))
    {
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange && run_) {
            run_();
        }
        return QObject::event(event);
    }

private:
    std::function<void()> run_;
};

} // namespace

void on_language_change(QObject* owner, std::function<void()> run)
{
    if (owner != nullptr) {
        new LanguageChangeHook(owner, std::move(run));
    }
}

} // namespace velmor::ui
