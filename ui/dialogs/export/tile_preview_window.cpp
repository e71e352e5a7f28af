#include "ui/dialogs/export/tile_preview_window.h"

#include "core/model/document_change_probe.h"
#include "render/screen/document_render.h"
#include "ui/dialogs/export/tile_view_widget.h"
#include "ui/shell/dialogs/combo_choice_width.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/settings/app_settings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace velmor::ui {

namespace {

// Larger documents are not followed live: a render of them per change would
// stall painting.
constexpr long long tile_preview_live_pixels = 1'000'000;

QString const tile_preview_size_key = QStringLiteral("ui/tilePreviewWindowSize");

bool followed_live(Document const& document)
{
    return static_cast<long long>(document.width()) * document.height() <= tile_preview_live_pixels;
}

} // namespace

TilePreviewWindow::TilePreviewWindow(std::function<Document const*()> provider, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , document_provider_(std::move(provider))
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("tilePreviewWindow"));
    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* content =
        install_dark_dialog_chrome(*this, outer, tr("Seamless Tile Preview"), DialogChromeCloseMode::Close);
    content->setSpacing(8);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    zoom_combo_ = new QComboBox(this);
    zoom_combo_->setObjectName(QStringLiteral("tilePreviewZoomCombo"));
    zoom_combo_->addItem(tr("Fit"), 0);
    for (int percent : {100, 200, 400}) {
        zoom_combo_->addItem(QStringLiteral("%1%").arg(percent), percent);
    }
    keep_wide_enough_for_choices(zoom_combo_);
    refresh_button_ = new QPushButton(tr("Refresh"), this);
    refresh_button_->setObjectName(QStringLiteral("tilePreviewRefreshButton"));
    status_label_ = new QLabel(this);
    status_label_->setObjectName(QStringLiteral("tilePreviewStatusLabel"));
    row->addWidget(zoom_combo_);
    row->addWidget(refresh_button_);
    row->addWidget(status_label_, 1);
    content->addLayout(row);

    view_ = new TileViewWidget(this);
    view_->setObjectName(QStringLiteral("tilePreviewView"));
    view_->setToolTip(tr("Drag to pan. Mouse wheel zooms. Double-click to recenter."));
    content->addWidget(view_, 1);

    size_grip_ = new VisibleSizeGrip(this);
    size_grip_->setObjectName(QStringLiteral("tilePreviewSizeGrip"));

    connect(zoom_combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            view_->set_zoom_percent(zoom_combo_->itemData(index).toInt());
        }
    });
    connect(refresh_button_, &QPushButton::clicked, this, &TilePreviewWindow::refresh_now);
    timer_->setInterval(150);
    connect(timer_, &QTimer::timeout, this, &TilePreviewWindow::tick);
    view_->zoom_changed = [this](int percent) { show_wheel_zoom(percent); };

    resize(420, 460);
    QSize const stored = app_settings().value(tile_preview_size_key).toSize();
    if (stored.width() > 0 && stored.height() > 0) {
        resize(stored.expandedTo(minimumSizeHint()));
    }
}

void TilePreviewWindow::show_wheel_zoom(int percent)
{
    QSignalBlocker const quiet(zoom_combo_);
    zoom_combo_->setCurrentIndex(zoom_combo_->findData(percent));
    if (zoom_combo_->currentIndex() < 0) {
        zoom_combo_->setPlaceholderText(QStringLiteral("%1%").arg(percent));
    }
}

std::uint64_t TilePreviewWindow::document_probe(Document const* document) const
{
    return document_change_probe(document);
}

void TilePreviewWindow::refresh_now()
{
    Document const* document = document_provider_ ? document_provider_() : nullptr;
    if (document == nullptr || document->width() < 1 || document->height() < 1) {
        view_->set_image(QImage());
        status_label_->setText(tr("No document"));
        last_probe_ = 0;
        return;
    }
    last_probe_ = document_probe(document);
    try {
        view_->set_image(qimage_from_document(*document, true));
    } catch (std::exception const& error) {
        // Runs from the timer, where nothing could catch it: the window says
        // why it is empty and waits for the next change.
        view_->set_image(QImage());
        status_label_->setText(QString::fromUtf8(error.what()));
        return;
    }
    status_label_->setText(followed_live(*document)
            ? tr("%1 x %2, live").arg(document->width()).arg(document->height())
            : tr("Large document: use Refresh to update"));
}

void TilePreviewWindow::tick()
{
    Document const* document = document_provider_ ? document_provider_() : nullptr;
    if (document != nullptr && !followed_live(*document)) {
        return;
    }
    if (document_probe(document) != last_probe_) {
        refresh_now();
    }
}

void TilePreviewWindow::done(int result)
{
    timer_->stop();
    app_settings().setValue(tile_preview_size_key, size());
    QDialog::done(result);
    emit preview_closed();
}

void TilePreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    size_grip_->move(width() - size_grip_->width(), height() - size_grip_->height());
    size_grip_->raise();
}

void TilePreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refresh_now();
    timer_->start();
}

void TilePreviewWindow::hideEvent(QHideEvent* event)
{
    timer_->stop();
    QDialog::hideEvent(event);
}

} // namespace velmor::ui
