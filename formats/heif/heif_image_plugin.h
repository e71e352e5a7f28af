#pragma once

#include <QImageIOHandler>
#include <QImageIOPlugin>

namespace velmor::heif {

// Reads HEIF and HEIC pictures for the toolkit's image reader through
// libheif, since Debian's Qt has no HEIF plugin. Built as a static plugin:
// every executable that opens images imports it with
// Q_IMPORT_PLUGIN(VelmorHeifPlugin).
class HeifImageHandler : public QImageIOHandler {
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;

    static bool canRead(QIODevice* device);
};

} // namespace velmor::heif

class VelmorHeifPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif_image_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
