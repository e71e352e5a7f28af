#include "ui/main_window/files/open_progress.h"

#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProgressDialog>

#include <chrono>
#include <future>
#include <memory>

namespace velmor::ui {

namespace {

// Closes the busy dialog on every way out of the wait, so that no message box
// ever appears under it.
struct BusyDialogCloser {
    QProgressDialog* dialog;
    ~BusyDialogCloser()
    {
        dialog->close();
        QCoreApplication::processEvents();
    }
};

} // namespace

OpenDocumentResult load_behind_busy_dialog(QWidget* parent, QString const& path,
    std::function<OpenDocumentResult(QString const&)> load)
{
    QString const name = QFileInfo(path).fileName();
    auto dialog
        = std::make_unique<QProgressDialog>(WindowTexts::tr("Opening %1...").arg(name), QString(), 0, 0, parent);
    dialog->setObjectName(QStringLiteral("openProgressDialog"));
    int const width = std::max(dialog->sizeHint().width(), 320) - 140;
    dialog->setWindowTitle(
        WindowTexts::tr("Opening %1").arg(QFontMetrics(dialog->font()).elidedText(name, Qt::ElideMiddle, width)));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setCancelButton(nullptr);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    remember_dialog_position(*dialog);
    // Building the dialog and showing it are each a few milliseconds under
    // the window's style sheet; events run between them so that together
    // they never hold the event loop longer than one wait slice.
    QCoreApplication::processEvents();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    QCoreApplication::processEvents();

    std::future<OpenDocumentResult> task = std::async(std::launch::async, std::move(load), QString(path));
    {
        BusyDialogCloser const closer{dialog.get()};
        while (task.wait_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(open_wait_slice_ms))
            != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, open_event_slice_ms);
        }
    }
    dialog.reset();
    return task.get();
}

void show_open_failed_message(QWidget* parent, QString const& message, QString const& file_name)
{
    QString text = message;
    for (QLatin1String const marker : {QLatin1String("[heif-package-missing]"), QLatin1String("[hevc-package-missing]")}) {
        if (text.startsWith(marker)) {
            text = text.mid(marker.size()).trimmed();
            break;
        }
    }
    // Readers and the toolkit report in terse phrases; the box speaks in
    // whole sentences.
    if (!text.isEmpty() && !QStringLiteral(".!?\u3002").contains(text.back())) {
        text += QLatin1Char('.');
    }
    if (!file_name.isEmpty()) {
        text = WindowTexts::tr("Could not open “%1”: %2").arg(file_name, text);
    }
    show_critical_message(parent, WindowTexts::tr("Open failed"), text, QStringLiteral("openFailedMessageBox"));
}

QString open_status_message(QString const& path, QString const& title, QStringList const& notes)
{
    if (notes.isEmpty()) {
        return WindowTexts::tr("Opened %1").arg(path);
    }
    QString text = notes.first();
    if (notes.size() >= 2) {
        text += WindowTexts::tr(" (+%n more import note(s))", nullptr, static_cast<int>(notes.size() - 1));
    }
    return WindowTexts::tr("Opened %1. %2").arg(title, text);
}

} // namespace velmor::ui
