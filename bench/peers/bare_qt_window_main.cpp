// The start-up benchmark's peer: a bare toolkit window with a menu bar, a
// tab widget and five docks, which prints the same first-frame profile line
// the editor prints, timed from the start of main().
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

// Measures the time to a window's first paint: main starts the clock before QApplication exists,
// builds the window, and installs this filter just before show(). The first Paint event posts the
// printing of the line, once, and the window then stays open until it is closed.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QElapsedTimer const& clock)
        : clock_(clock)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !logged_) {
            logged_ = true;
            watched->removeEventFilter(this);
            // The filter sees the event before the window does, so printing at once would leave
            // out the paint; the zero timer fires after control returns to the event loop.
            QTimer::singleShot(0, this, [this] {
                std::fprintf(stderr, "VELMOR_UI_PROFILE stage=startup.first_frame elapsed_ms=%f\n",
                    static_cast<double>(clock_.nsecsElapsed()) / 1e6);
                std::fflush(stderr);
            });
        }
        // False passes the event on; true would swallow the paint.
        return false;
    }

private:
    // Held by reference, so the clock must outlive this object.
    QElapsedTimer const& clock_;
    bool logged_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication application(argc, argv);
    QMainWindow window;
    for (char const* title : {"File", "Edit", "Image", "Layer", "Select", "Filter", "View", "Window", "Help"}) {
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    }
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QLabel(QStringLiteral("Document")), QStringLiteral("Untitled-1"));
    window.setCentralWidget(tabs);
    for (char const* title : {"Layers", "Channels", "History", "Properties", "Info"}) {
        auto* dock = new QDockWidget(QString::fromLatin1(title), &window);
        dock->setWidget(new QLabel(QString::fromLatin1(title)));
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1280, 860);
    FirstFrame probe(clock);
    // Only events sent to the window itself arrive here, not those of its docks or tabs.
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
