#pragma once

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

namespace velmor::ui {

class VelmorColorPickerPrivate;

// The one colour chooser of the window layer: a saturation/value square with
// a hue strip, a hue wheel, channel sliders, spin boxes and a hexadecimal
// entry kept in step, sixteen remembered custom colours, a swatch palette,
// screen picking, and colour exchange with the clipboard and by drag and
// drop. Every colour it holds is RGB with alpha 255.
class VelmorColorPicker : public QWidget {
    Q_OBJECT

public:
    // Setting the initial colour never emits; an invalid one leaves black.
    explicit VelmorColorPicker(QColor initial, QWidget* parent = nullptr);
    ~VelmorColorPicker() override;

    QColor currentColor() const;

    // Always the current colour, never a custom box.
    QColor copy_color_to_clipboard();
    // With a custom box selected its colour goes to the clipboard and the box
    // turns white (`cut` true); otherwise the current colour is copied and
    // `cut` is false. Returns the colour put on the clipboard.
    QColor cut_color_to_clipboard(bool& cut);
    // Empty, changing nothing, when the clipboard holds no usable colour.
    std::optional<QColor> paste_color_from_clipboard();

    VelmorColorPickerPrivate& private_state() { return *d; }

public slots:
    void setCurrentColor(QColor color);

signals:
    // After the model and every control follow, only on a real change.
    void currentColorChanged(QColor color);

private:
    friend class VelmorColorPickerPrivate;
    std::unique_ptr<VelmorColorPickerPrivate> d;
};

} // namespace velmor::ui
