#pragma once

#include "core/model/document.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>

class QTimer;

namespace velmor::ui {

// "Seamless Tile Preview": the document repeated three by three, so seams at
// its edges show. It asks its provider for the document at every refresh (a
// few times a second) and shows nothing while the provider has none.
class TilePreviewWindow : public QDialog {
    Q_OBJECT

public:
    TilePreviewWindow(std::function<Document const*()> provider, QWidget* parent);

    // The picture last drawn from the provider's document; null without one.
    QImage const& tile() const { return tile_; }
    // Asks the provider now instead of at the next tick.
    void refresh();

signals:
    void preview_closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<Document const*()> provider_;
    QTimer* timer_ = nullptr;
    QImage tile_;
    Document const* shown_document_ = nullptr;
    std::uint64_t shown_stamp_ = 0;
};

} // namespace velmor::ui
