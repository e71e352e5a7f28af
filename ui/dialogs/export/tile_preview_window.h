#pragma once

#include "core/model/document.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace velmor::ui {

class TileViewWidget;
class VisibleSizeGrip;

// "Seamless Tile Preview": a tool window showing the provider's document
// tiled in every direction, so seams at its edges show. While shown it
// probes the document every 150 ms (sizes, revisions and counts, never
// pixels) and renders it again when the probe changes; documents above
// 1,000,000 pixels are rendered only by Refresh. It may be shown, raised and
// closed at any time; every close stores its size under
// "ui/tilePreviewWindowSize" and emits preview_closed().
class TilePreviewWindow : public QDialog {
    Q_OBJECT

public:
    TilePreviewWindow(std::function<Document const*()> provider, QWidget* parent);

    // Renders the provided document now; the Refresh button's action.
    void refresh_now();
    // One step of the probe timer.
    void tick();
    std::uint64_t document_probe(Document const* document) const;

    void done(int result) override;

signals:
    void preview_closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void show_wheel_zoom(int percent);

    std::function<Document const*()> document_provider_;
    QTimer* timer_ = nullptr;
    TileViewWidget* view_ = nullptr;
    QComboBox* zoom_combo_ = nullptr;
    QLabel* status_label_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
    VisibleSizeGrip* size_grip_ = nullptr;
    std::uint64_t last_probe_ = 0;
};

} // namespace velmor::ui
