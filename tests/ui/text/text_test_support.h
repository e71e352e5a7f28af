#pragma once

// What the text tests share: an application whose default font is DejaVu
// Sans (whatever fontconfig would pick), and text layers built from
// metadata.

#include "core/model/layer.h"
#include "core/pixels/visible_alpha.h"
#include "tests/support/application_font_guard.h"
#include "tests/support/qt_test_application.h"

#include <QFont>
#include <QGuiApplication>

#include <initializer_list>
#include <string>
#include <utility>

namespace velmor::text_test {

// Keep the returned guard for the whole test: the 12 px font is put back to
// the widget tests' point-sized one when it goes, so later tests in the same
// process do not measure in pixels.
inline test::ApplicationFontGuard use_text_test_application()
{
    test::test_application();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return test::ApplicationFontGuard(font);
}

inline Layer text_layer_with(std::initializer_list<std::pair<char const*, std::string>> entries, Rect bounds = {})
{
    Layer layer(7, "Text", PixelBuffer());
    layer.set_bounds(bounds);
    for (auto const& [key, value] : entries) {
        layer.metadata()[key] = value;
    }
    return layer;
}

// Pixels with alpha above 0.
inline int inked_pixel_count(PixelBuffer const& pixels)
{
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        auto const row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            count += row[std::size_t(x) * 4 + 3] != 0 ? 1 : 0;
        }
    }
    return count;
}

} // namespace velmor::text_test
