#include "ui/main_window/commands/layers/preset_library_load.h"

#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/styles/style_library.h"

#include <QCoreApplication>
#include <QThread>

namespace velmor::ui {

PatternLibrary* make_pattern_library(int version, bool& complete)
{
    auto* library = new PatternLibrary(QString());
    if (version <= 1) {
        library->restore_default_patterns(version);
    }
    complete = library->has_all_default_patterns_introduced_after(version);
    return library;
}

StyleLibrary* make_style_library(int version, bool& complete)
{
    auto* library = new StyleLibrary(QString());
    if (version <= 1) {
        library->restore_default_styles(version);
    }
    complete = library->has_all_default_styles_introduced_after(version);
    return library;
}

GradientLibrary* make_gradient_library(int version, bool& complete)
{
    auto* library = new GradientLibrary(QString());
    if (version <= 0) {
        library->restore_default_gradients(version);
    }
    complete = library->has_all_default_gradients_introduced_after(version);
    return library;
}

PresetLibraryLoad::PresetLibraryLoad(QObject* window, Wanted wanted, PresetLibraryVersions versions,
    std::function<void(MadePresetLibraries const&)> adopt)
    : QObject(window)
    , shared_(std::make_shared<Shared>())
    , adopt_(std::move(adopt))
{
    QThread* const gui = QCoreApplication::instance()->thread();
    std::shared_ptr<Shared> const shared = shared_;
    // A thread of its own rather than one of the pool's: drawing the previews
    // gives a thread the toolkit's per-thread font and glyph caches, which
    // must go when the thread ends, while the toolkit is still there. The
    // pool's workers end only as the program exits, after the toolkit.
    thread_.reset(QThread::create([this, shared, wanted, versions, gui] {
        MadePresetLibraries made;
        // The libraries are GUI-thread objects once handed over; here they
        // only read and write their own folders. Their previews are pixmaps
        // made off the GUI thread, which every platform the editor runs on
        // (xcb, wayland, offscreen) allows.
        try {
            if (wanted.patterns) {
                made.patterns = make_pattern_library(versions.patterns, made.patterns_complete);
                made.patterns->moveToThread(gui);
            }
            if (wanted.styles) {
                made.styles = make_style_library(versions.styles, made.styles_complete);
                made.styles->moveToThread(gui);
            }
            if (wanted.gradients) {
                made.gradients = make_gradient_library(versions.gradients, made.gradients_complete);
                made.gradients->moveToThread(gui);
            }
        } catch (...) {
            // A library that could not be made is made again, and its error
            // raised, where the window first needs it.
        }
        // Queued before `done` is set: until then the destructor waits, so
        // `this` is alive; a report still queued when it goes is dropped.
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
        {
            std::lock_guard lock(shared->mutex);
            shared->libraries = made;
            shared->done = true;
        }
        shared->done_changed.notify_all();
    }));
    thread_->setObjectName(QStringLiteral("presetLibraryLoad"));
    thread_->start();
}

PresetLibraryLoad::~PresetLibraryLoad()
{
    // The thread ends right after its report; its caches go with it.
    thread_->wait();
    if (!adopted_) {
        delete shared_->libraries.patterns;
        delete shared_->libraries.styles;
        delete shared_->libraries.gradients;
    }
}

bool PresetLibraryLoad::made() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->done;
}

void PresetLibraryLoad::finish()
{
    if (adopted_) {
        return;
    }
    MadePresetLibraries made;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->done_changed.wait(lock, [this] { return shared_->done; });
        made = shared_->libraries;
    }
    adopted_ = true;
    adopt_(made);
}

} // namespace velmor::ui
