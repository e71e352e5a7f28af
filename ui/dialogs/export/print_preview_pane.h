#pragma once

#include "render/print/print_placement.h"

#include <QImage>
#include <QPageLayout>
#include <QWidget>

#include <cstdint>

namespace velmor::ui {

// The print dialog's page preview ("printPreviewPane"): the page scaled to
// fit the pane with a 16-pixel border, painted by the same routine that
// prints it. The rendered image is kept while the document and the printed
// source rectangle stay the same, so a repaint (a control change that only
// moves or scales the image, a resize) costs no render.
class PrintPreviewPane : public QWidget {
public:
    explicit PrintPreviewPane(QWidget* parent);
    ~PrintPreviewPane() override;

    // Non-owning; all three must outlive the pane or be reset before.
    void set_sources(Document const* document, PrintSettings const* settings, QPageLayout const* layout);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage const& page_image(PrintPlacement const& placement);

    Document const* document_ = nullptr;
    PrintSettings const* settings_ = nullptr;
    QPageLayout const* layout_ = nullptr;
    QImage image_;
    std::uint64_t image_probe_ = 0;
    QRect image_source_;
    bool has_image_ = false;
};

} // namespace velmor::ui
