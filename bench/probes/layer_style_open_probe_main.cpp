// The Layer Style dialog as a user opens it after starting the editor: the
// program's own application set-up and window, a document with one styled
// layer, then `edit_active_layer_style()` twice from the event loop. Each open
// prints the milliseconds from the call to the end of the dialog's first
// paint as a VELMOR_UI_PROFILE line ("layer_style.first_open", then
// "layer_style.second_open") and is cancelled right after. The benchmark
// starts this program once per run with settings folders of its choosing.
#include "app/startup.h"
#include "app/velmor_application.h"
#include "core/model/document.h"
#include "ui/main_window/main_window.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

using namespace velmor;

// Waits for the first paint of the Layer Style dialog; once that paint has
// run to its end, logs the time and cancels the dialog.
class FirstPaintOfDialog : public QObject {
public:
    FirstPaintOfDialog(QElapsedTimer const& clock, char const* stage)
        : clock_(clock)
        , stage_(stage)
    {
        qApp->installEventFilter(this);
    }

    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painted_ || watched->objectName() != "velmorLayerStyleDialog") {
            return false;
        }
        painted_ = true;
        qApp->removeEventFilter(this);
        QPointer<QDialog> dialog(qobject_cast<QDialog*>(watched));
        // Posted, so the time includes the rest of this paint: every child
        // of the first page is drawn before the line is written.
        QTimer::singleShot(0, this, [this, dialog] {
            std::fprintf(stderr, "VELMOR_UI_PROFILE stage=%s elapsed_ms=%f\n", stage_,
                static_cast<double>(clock_.nsecsElapsed()) / 1e6);
            std::fflush(stderr);
            if (dialog) {
                dialog->reject();
            }
        });
        return false;
    }

private:
    QElapsedTimer const& clock_;
    char const* stage_;
    bool painted_ = false;
};

Layer styled_layer()
{
    PixelBuffer pixels(400, 300, PixelFormat::rgba8());
    pixels.clear(200);
    Layer layer(2, "Styled", std::move(pixels));
    layer.layer_style().drop_shadows.push_back({});
    layer.layer_style().strokes.push_back({});
    layer.layer_style().bevels.push_back({});
    return layer;
}

bool open_layer_style(ui::MainWindow& window, char const* stage)
{
    QElapsedTimer clock;
    FirstPaintOfDialog probe(clock, stage);
    clock.start();
    window.edit_active_layer_style();
    return probe.painted();
}

} // namespace

int main(int argc, char** argv)
{
    app::VelmorApplication application(argc, argv);
    QApplication::setStyle(new app::InteractionHintsStyle);
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QSet<QString> font_folders_seen;
    QString const program_dir = QFileInfo(QStringLiteral(VELMOR_EXECUTABLE)).absolutePath();
    for (QString const& folder : app::application_font_folders(program_dir)) {
        app::register_font_folder(QDir(folder), font_folders_seen);
    }
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    ui::MainWindow window;
    window.show();
    window.reset_document(800, 600, Qt::white, QStringLiteral("Styled"), 72);
    window.document().add_layer(styled_layer());
    window.document().set_active_layer(2);
    window.refresh_layer_list();

    int exit_code = 1;
    // The window settles first, as it has by the time a user reaches the menu.
    QTimer::singleShot(500, &window, [&] {
        bool const first = open_layer_style(window, "layer_style.first_open");
        bool const second = first && open_layer_style(window, "layer_style.second_open");
        exit_code = first && second ? 0 : 1;
        QCoreApplication::quit();
    });
    QTimer::singleShot(60000, &window, [] { QCoreApplication::exit(1); });
    QApplication::exec();
    return exit_code;
}
