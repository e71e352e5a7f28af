#include "ui/dialogs/filter_gallery/visual_filter_gallery.h"

#include "tests/ui/dialogs/filter_gallery/gallery_test_support.h"
#include "ui/main_window/frame/window_style_sheet.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/settings/app_settings.h"

#include <QPainter>
#include <QSignalBlocker>

#include <string>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::choose_gallery_filter;
using velmor::test::GalleryRunOptions;
using velmor::test::GalleryTestFilters;
using velmor::test::run_gallery;

namespace {

// The span of columns, in device pixels, where two pictures differ clearly:
// the ink a row's text adds to it.
std::pair<int, int> differing_columns(QImage const& a, QImage const& b)
{
    int left = a.width();
    int right = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QColor const p = a.pixelColor(x, y);
            QColor const q = b.pixelColor(x, y);
            int const step = std::max(
                {std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
            if (step >= 48) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

// The width, in device pixels, of the text's ink drawn plainly in the font.
int plain_ink_width(QString const& text, QFont const& font, int scale)
{
    QFontMetrics const metrics(font);
    QImage picture(QSize(metrics.horizontalAdvance(text) + 20, metrics.height() + 8) * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(10, 4 + metrics.ascent()), text);
    }
    QImage blank(picture.size(), QImage::Format_RGB32);
    blank.fill(Qt::black);
    auto const [left, right] = differing_columns(picture, blank);
    return right - left + 1;
}

// The row drawn at the scale, with its text and with none: the text's ink
// must be as wide as the text drawn plainly. A first letter under the check
// box or outside the text's rectangle makes it narrower.
std::string clipped_row_text(QListWidget& list, int row, int scale)
{
    QListWidgetItem* item = list.item(row);
    QString const text = item->text();
    QRect const rect = list.visualItemRect(item);
    auto picture = [&] {
        QImage whole(list.viewport()->size() * scale, QImage::Format_RGB32);
        whole.setDevicePixelRatio(scale);
        whole.fill(Qt::black);
        list.viewport()->render(&whole);
        return whole.copy(QRect(rect.topLeft() * scale, rect.size() * scale));
    };
    QImage const with_text = picture();
    QImage without_text;
    {
        QSignalBlocker const quiet(&list);
        item->setText(QString());
        without_text = picture();
        item->setText(text);
    }
    auto const [left, right] = differing_columns(with_text, without_text);
    int const drawn = right - left + 1;
    int const expected = plain_ink_width(text, list.font(), scale);
    if (drawn + scale < expected) {
        return list.objectName().toStdString() + " row \"" + text.toStdString() + "\" at scale "
            + std::to_string(scale) + ": " + std::to_string(drawn) + " of " + std::to_string(expected)
            + " pixels of text drawn\n";
    }
    return {};
}

} // namespace

// The applied effects and the filter browser under the window's style sheet,
// with short names whose first letter the check box would hide: every row
// shows its whole name at scale 1 and 2.
TEST(GalleryRowText, AppliedEffectsAndBrowserRowsShowTheirWholeNames)
{
    test::test_application();
    test::clear_test_settings();
    ensure_icon_resources();
    FilterRegistry registry = GalleryTestFilters::registry();
    for (auto const& [id, name] : {std::pair{"test.noir", "Noir"}, std::pair{"test.wave", "Wave"},
             std::pair{"test.ink", "Ink Outlines"}}) {
        registry.register_filter(
            GalleryTestFilters::make(id, name, FilterCategory::photo_looks, GalleryTestFilters::invert));
    }
    QWidget window;
    window.setStyleSheet(main_window_style_sheet());
    GalleryRunOptions options;
    options.parent = &window;
    run_gallery(registry, [&](QDialog& dialog) {
        auto* applied = dialog.findChild<QListWidget*>("filterGalleryAppliedEffectsList");
        auto* browser = dialog.findChild<QListWidget*>("filterGalleryLooksList");
        ASSERT_NE(applied, nullptr);
        ASSERT_NE(browser, nullptr);
        for (char const* id : {"test.noir", "test.wave", "test.ink"}) {
            choose_gallery_filter(dialog, id);
            dialog.findChild<QPushButton*>("filterGalleryDuplicateEffectButton")->click();
        }
        ASSERT_GE(applied->count(), 3);
        // One switched off, so both looks of the box stand beside a name.
        applied->item(1)->setCheckState(Qt::Unchecked);
        for (int const scale : {1, 2}) {
            std::string clipped;
            for (QListWidget* list : {applied, browser}) {
                for (int row = 0; row < list->count(); ++row) {
                    QRect const shown = list->visualItemRect(list->item(row));
                    if (!list->item(row)->isHidden() && list->viewport()->rect().contains(shown)) {
                        clipped += clipped_row_text(*list, row, scale);
                    }
                }
            }
            EXPECT_EQ(clipped, "");
        }
    }, options);
}
