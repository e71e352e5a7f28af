#include "ui/dialogs/export/tile_preview_window.h"

#include "render/screen/document_render.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>

namespace velmor::ui {

namespace {

// A number that changes whenever anything the render shows may have changed.
void mix_layers(std::vector<Layer> const& layers, std::uint64_t& stamp)
{
    for (Layer const& layer : layers) {
        stamp = stamp * 1099511628211ull ^ layer.render_revision();
        stamp = stamp * 1099511628211ull ^ (layer.visible() ? 1u : 2u);
        mix_layers(layer.children(), stamp);
    }
}

std::uint64_t document_stamp(Document const& document)
{
    std::uint64_t stamp = 14695981039346656037ull;
    stamp = stamp * 1099511628211ull ^ static_cast<std::uint64_t>(document.width());
    stamp = stamp * 1099511628211ull ^ static_cast<std::uint64_t>(document.height());
    stamp = stamp * 1099511628211ull ^ document.layers().size();
    mix_layers(document.layers(), stamp);
    return stamp;
}

} // namespace

TilePreviewWindow::TilePreviewWindow(std::function<Document const*()> provider, QWidget* parent)
    : QDialog(parent)
    , provider_(std::move(provider))
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("tilePreviewWindow"));
    setWindowTitle(tr("Seamless Tile Preview"));
    resize(480, 480);
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, &TilePreviewWindow::refresh);
    timer_->start();
    refresh();
}

void TilePreviewWindow::refresh()
{
    Document const* document = provider_ ? provider_() : nullptr;
    if (document == nullptr || document->width() < 1 || document->height() < 1) {
        if (!tile_.isNull()) {
            tile_ = QImage();
            shown_document_ = nullptr;
            update();
        }
        return;
    }
    std::uint64_t const stamp = document_stamp(*document);
    if (document == shown_document_ && stamp == shown_stamp_ && !tile_.isNull()) {
        return;
    }
    tile_ = qimage_from_document(*document, true);
    shown_document_ = document;
    shown_stamp_ = stamp;
    update();
}

void TilePreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (tile_.isNull()) {
        return;
    }
    // Three by three copies, scaled together to fit the window.
    QSizeF const whole(tile_.width() * 3.0, tile_.height() * 3.0);
    double const scale = std::min(width() / whole.width(), height() / whole.height());
    QSizeF const cell(tile_.width() * scale, tile_.height() * scale);
    QPointF const origin((width() - cell.width() * 3) / 2, (height() - cell.height() * 3) / 2);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            painter.drawImage(QRectF(origin + QPointF(column * cell.width(), row * cell.height()), cell), tile_);
        }
    }
}

void TilePreviewWindow::closeEvent(QCloseEvent* event)
{
    timer_->stop();
    QDialog::closeEvent(event);
    emit preview_closed();
}

} // namespace velmor::ui
