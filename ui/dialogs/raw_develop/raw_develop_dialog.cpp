/*
 * Runs a modal dialog that develops a raw file and returns the document with the settings used.
 * Control changes start a short timer; when it fires, the controls are read and a half-size
 * preview is submitted to the shared job state, whose callbacks bring back file info, images and
 * errors. Open submits the final develop, and the dialog is accepted only when its document
 * arrives. The handlers share one RawDevelopRun on the stack of run_raw_develop_dialog, so the job
 * state is closed before that function returns or throws.
 */
#include "ui/dialogs/raw_develop/raw_develop_dialog.h"

#include "ui/dialogs/preview/zoomable_image_preview.h"
#include "ui/dialogs/raw_develop/raw_develop_controls.h"
#include "ui/dialogs/raw_develop/raw_develop_settings.h"
#include "ui/dialogs/raw_develop/raw_preview_jobs.h"
#include "ui/shell/dialogs/dialog_position.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct RawDialogText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

QString camera_line(raw::RawFileInfo const& info)
{
    QString const make = QString::fromStdString(info.make);
    QString const model = QString::fromStdString(info.model);
    if (make.isEmpty() || model.isEmpty()) {
        return make.isEmpty() ? model : make;
    }
    return make + QLatin1Char(' ') + model;
}

// Values that are zero or negative count as unknown and are left out, which also keeps the shutter
// division away from zero. An exposure of 0.004 s becomes "1/250 s", while 2.5 s stays "2.5 s".
QString shooting_line(raw::RawFileInfo const& info)
{
    QStringList parts;
    if (info.iso > 0) {
        parts << RawDialogText::tr("ISO %1").arg(std::lround(info.iso));
    }
    if (info.shutter_seconds > 0) {
        parts << (info.shutter_seconds >= 1.0
                ? RawDialogText::tr("%1 s").arg(QString::number(info.shutter_seconds, 'g', 3))
                : RawDialogText::tr("1/%1 s").arg(std::lround(1.0 / info.shutter_seconds)));
    }
    if (info.aperture > 0) {
        parts << RawDialogText::tr("f/%1").arg(QString::number(info.aperture, 'f', 1));
    }
    if (info.focal_length_mm > 0) {
        parts << RawDialogText::tr("%1 mm").arg(std::lround(info.focal_length_mm));
    }
    return parts.join(QStringLiteral("   "));
}

QString info_text(raw::RawFileInfo const& info)
{
    QStringList lines;
    if (QString const camera = camera_line(info); !camera.isEmpty()) {
        lines << camera;
    }
    if (!info.lens.empty()) {
        lines << QString::fromStdString(info.lens);
    }
    if (QString const shooting = shooting_line(info); !shooting.isEmpty()) {
        lines << shooting;
    }
    double const megapixels = static_cast<double>(info.width) * info.height / 1000000.0;
    lines << RawDialogText::tr("%1 x %2 (%3 MP)")
                 .arg(info.width)
                 .arg(info.height)
                 .arg(QString::number(megapixels, 'f', 1));
    if (info.timestamp > 0) {
        lines << QLocale().toString(QDateTime::fromSecsSinceEpoch(info.timestamp), QLocale::ShortFormat);
    }
    return lines.join(QLatin1Char('\n'));
}

// One run of the dialog: its widgets and what its handlers share.
struct RawDevelopRun {
    QDialog* dialog = nullptr;
    ZoomableImagePreview* preview = nullptr;
    QLabel* status = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* open = nullptr;
    QTimer* debounce = nullptr;
    RawDevelopControls controls;
    std::shared_ptr<RawPreviewState> jobs;

    // The settings as last loaded, reset or read from the controls; edits still waiting for the
    // timer are not in it yet.
    raw::DevelopParams current;
    raw::DevelopParams final_params;
    std::optional<raw::WhiteBalance> as_shot;
    bool loading = false;
    // Set by the first developed preview; from then on a thumbnail that arrives late can't replace
    // the developed image.
    bool preview_shown = false;
    bool final_running = false;
    int preview_requests = 0;
    QString fatal_error;
    std::optional<RawDevelopResult> result;

    void load_controls()
    {
        loading = true;
        load_raw_develop_controls(controls, current, as_shot);
        loading = false;
    }

    void restart_debounce()
    {
        if (!loading) {
            debounce->start();
        }
    }

    // Half size is forced only on the copy, so current keeps the user's own choice for the final
    // develop.
    void request_preview()
    {
        read_raw_develop_controls(controls, current);
        raw::DevelopParams preview_params = current;
        preview_params.half_size = true;
        status->setText(RawDialogText::tr("Developing preview..."));
        dialog->setProperty("previewRequestCount", ++preview_requests);
        submit_raw_develop_request(jobs, preview_params, false);
    }

    // Cancel is not touched, so the dialog can still be closed while the final develop runs.
    void set_editing_enabled(bool enabled)
    {
        for (QGroupBox* group : controls.groups) {
            group->setEnabled(enabled);
        }
        reset->setEnabled(enabled);
        open->setEnabled(enabled);
    }

    // Ignores a second press while a final develop is running. The settings are frozen in
    // final_params, which later goes into the result, so the caller gets the settings the document
    // was made with.
    void start_final_develop()
    {
        if (final_running) {
            return;
        }
        final_running = true;
        read_raw_develop_controls(controls, current);
        final_params = current;
        set_editing_enabled(false);
        status->setText(final_params.half_size ? RawDialogText::tr("Developing half size...")
                                               : RawDialogText::tr("Developing full resolution..."));
        // A timer still pending would submit a preview after the final request and overwrite the
        // status text.
        debounce->stop();
        submit_raw_develop_request(jobs, final_params, true);
    }

    void white_balance_slider_moved()
    {
        if (loading) {
            return;
        }
        // read_raw_develop_controls ignores the sliders for as shot and auto, so without the
        // switch to custom a move would have no effect there, and a preset's name would stay
        // beside values that are no longer its own. The blocker keeps the switch from running
        // white_balance_chosen.
        if (controls.white_balance->currentData().toString() != QLatin1String("custom")) {
            QSignalBlocker const quiet(controls.white_balance);
            controls.white_balance->setCurrentIndex(
                raw_combo_index_for_token(*controls.white_balance, QStringLiteral("custom")));
        }
        refresh_raw_develop_value_labels(controls);
        debounce->start();
    }

    // The sliders are muted because white_balance_slider_moved would switch the combo from the new
    // choice straight back to custom. Their labels are stale until the caller refreshes them.
    void set_white_balance_sliders(double temperature, double tint)
    {
        QSignalBlocker const quiet_temperature(controls.temperature);
        QSignalBlocker const quiet_tint(controls.tint);
        controls.temperature->setValue(raw_slider_for_temperature(temperature));
        controls.tint->setValue(static_cast<int>(std::lround(std::clamp(tint, -150.0, 150.0))));
    }

    // A preset or a known as-shot balance moves the sliders. Auto, custom, and as shot without
    // camera data leave them where they are, so custom starts from the values last shown.
    void white_balance_chosen()
    {
        if (loading) {
            return;
        }
        QString const token = controls.white_balance->currentData().toString();
        if (token.startsWith(QLatin1String("preset:"))) {
            bool ok = false;
            int const index = token.mid(7).toInt(&ok);
            auto const presets = raw_white_balance_presets();
            if (ok && index >= 0 && index < static_cast<int>(presets.size())) {
                set_white_balance_sliders(presets[index].temperature, presets[index].tint);
            }
        } else if (token == QLatin1String("asShot") && as_shot) {
            set_white_balance_sliders(as_shot->temperature, as_shot->tint);
        }
        refresh_raw_develop_value_labels(controls);
        debounce->start();
    }

    void show_info(raw::RawFileInfo const& info, QImage const& thumbnail)
    {
        // Must be assigned before load_controls, which passes it on to show the camera's
        // temperature and tint in as-shot mode.
        as_shot = info.as_shot;
        controls.info->setText(info_text(info));
        if (!preview_shown && !thumbnail.isNull()) {
            preview->set_image(thumbnail);
        }
        if (current.white_balance_mode == raw::WhiteBalanceMode::as_shot) {
            load_controls();
        }
    }

    void complete(RawPreviewState::Completion const& completion)
    {
        if (!completion.full_resolution) {
            preview_shown = true;
            preview->set_image(completion.image);
            status->clear();
        } else if (completion.document) {
            // run_raw_develop_dialog treats an accepted dialog without a result like a cancelled
            // one, so the result is stored before accept.
            result = RawDevelopResult{*completion.document, final_params};
            dialog->accept();
        }
    }

    // A fatal error is only stored here and thrown after the dialog has closed, as exceptions must
    // not pass through Qt's event loop. After any other error in a final develop the controls come
    // back, so the user can change them and try again.
    void fail(QString const& text, bool fatal)
    {
        if (fatal) {
            fatal_error = text;
            dialog->reject();
            return;
        }
        status->setText(text);
        if (final_running) {
            final_running = false;
            set_editing_enabled(true);
        }
    }
};

void build_dialog(RawDevelopRun& run, QDialog& dialog, QString const& path)
{
    run.dialog = &dialog;
    dialog.setObjectName(QStringLiteral("rawDevelopDialog"));
    dialog.setWindowTitle(RawDialogText::tr("Develop Raw - %1").arg(QFileInfo(path).fileName()));
    dialog.resize(1120, 760);
    dialog.setStyleSheet(dialog.styleSheet() +
        QStringLiteral("QScrollArea#rawDevelopControlsScroll,QWidget#rawDevelopControlsPage { background: transparent; }"));
    auto* outer = new QVBoxLayout(&dialog);

    auto* body = new QHBoxLayout;
    run.preview = new ZoomableImagePreview;
    run.preview->setObjectName(QStringLiteral("rawDevelopPreview"));
    run.preview->setMinimumSize(420, 320);
    body->addWidget(run.preview, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("rawDevelopControlsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(390);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("rawDevelopControlsPage"));
    run.controls = build_raw_develop_controls(*page);
    scroll->setWidget(page);
    body->addWidget(scroll, 0);
    outer->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    run.status = new QLabel;
    run.status->setObjectName(QStringLiteral("rawDevelopStatus"));
    bottom->addWidget(run.status, 1);
    auto* buttons = new QDialogButtonBox;
    run.reset = buttons->addButton(RawDialogText::tr("Reset"), QDialogButtonBox::ResetRole);
    run.reset->setObjectName(QStringLiteral("rawResetButton"));
    // A click on Open does not close the dialog: the button box's accepted signal is left
    // unconnected, and the click starts the final develop instead.
    run.open = buttons->addButton(RawDialogText::tr("Open"), QDialogButtonBox::AcceptRole);
    run.open->setObjectName(QStringLiteral("rawOpenButton"));
    run.open->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    bottom->addWidget(buttons);
    outer->addLayout(bottom);

    run.debounce = new QTimer(&dialog);
    run.debounce->setObjectName(QStringLiteral("rawDevelopPreviewTimer"));
    // Starting a running timer sets it back to the full interval, so a drag that changes a value
    // every 50 ms yields one preview, 200 ms after the last change.
    run.debounce->setSingleShot(true);
    run.debounce->setInterval(200);
}

void connect_controls(RawDevelopRun& run)
{
    RawDevelopControls const& c = run.controls;
    for (QSlider* slider : {c.temperature, c.tint}) {
        QObject::connect(slider, &QSlider::valueChanged, run.dialog, [&run] { run.white_balance_slider_moved(); });
    }
    QObject::connect(c.white_balance, &QComboBox::currentIndexChanged, run.dialog, [&run] { run.white_balance_chosen(); });
    for (QSlider* slider :
        {c.exposure, c.contrast, c.tone_highlights, c.shadows, c.brightness, c.saturation, c.vibrance, c.denoise}) {
        QObject::connect(slider, &QSlider::valueChanged, run.dialog, [&run] {
            refresh_raw_develop_value_labels(run.controls);
            run.restart_debounce();
        });
    }
    for (QComboBox* combo : {c.highlights, c.demosaic, c.fbdd}) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, run.dialog, [&run] { run.restart_debounce(); });
    }
    // The half-size box has no handler: previews are half size whatever it says, and
    // start_final_develop reads it from the control.
    QObject::connect(c.auto_brighten, &QCheckBox::toggled, run.dialog, [&run] { run.restart_debounce(); });
    QObject::connect(run.debounce, &QTimer::timeout, run.dialog, [&run] { run.request_preview(); });
    QObject::connect(run.reset, &QPushButton::clicked, run.dialog, [&run] {
        // Returns to the default settings, not to those saved last. Loading them sends no signals,
        // so the timer has to be started explicitly.
        run.current = raw::DevelopParams{};
        run.load_controls();
        run.debounce->start();
    });
    QObject::connect(run.open, &QPushButton::clicked, run.dialog, [&run] { run.start_final_develop(); });
}

} // namespace

std::optional<RawDevelopResult> run_raw_develop_dialog(QWidget* parent, QString const& path)
{
    QDialog dialog(parent);
    RawDevelopRun run;
    build_dialog(run, dialog, path);
    connect_controls(run);

    run.jobs = std::make_shared<RawPreviewState>();
    run.jobs->path = path;
    std::weak_ptr<RawPreviewState> const jobs_handle = run.jobs;
    // Weak, since the state holds this callback: closing lets it go.
    run.jobs->start_work = [jobs_handle](RawPreviewState::Work const& work) {
        if (auto jobs = jobs_handle.lock()) {
            start_raw_develop_job(jobs, work);
        }
    };
    run.jobs->on_info = [&run](raw::RawFileInfo const& info, QImage const& thumbnail) { run.show_info(info, thumbnail); };
    run.jobs->on_complete = [&run](RawPreviewState::Completion const& completion) { run.complete(completion); };
    run.jobs->on_error = [&run](QString const& text, bool fatal) { run.fail(text, fatal); };

    run.current = saved_raw_develop_params();
    run.load_controls();
    // The first preview is requested directly, since loading the controls starts no timer. The job
    // state and its callbacks have to be set up by now.
    run.request_preview();
    int const code = exec_dialog(dialog);
    // Closed while run is still alive and before any return or throw, because the callbacks hold
    // run by reference and the jobs were handed the shared state.
    close_raw_preview_state(*run.jobs);

    // Tested first because a fatal error also ends in reject and would otherwise look like a
    // cancel.
    if (!run.fatal_error.isEmpty()) {
        throw std::runtime_error(run.fatal_error.toStdString());
    }
    if (code != QDialog::Accepted || !run.result) {
        return std::nullopt;
    }
    // Reached only with a developed document, so cancelling or failing leaves the stored settings
    // as they were. It has to come before the move below, which hands the params over to the
    // caller.
    save_raw_develop_params(run.result->params);
    return std::move(run.result);
}

} // namespace velmor::ui
