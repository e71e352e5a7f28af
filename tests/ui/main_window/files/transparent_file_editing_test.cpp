// A flat file with transparency opened through the window, then painted,
// transformed, filtered and saved as a person does it: its transparency is
// the layer's own, so every edit and every writer sees it as such.
#include "ui/main_window/main_window.h"

#include "render/flatten/flatten_rgba8.h"
#include "tests/formats/support/format_test_support.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QImage>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

namespace {

using namespace velmor;
using namespace velmor::ui;

constexpr int picture_width = 300;
constexpr int picture_height = 200;

// Clear, with a red and a blue square (20..60 and 100..140 across, 20..60
// down) and a green strip whose alpha climbs from 1 to 239 (rows 70..79,
// columns 20..139). Under the clear pixels the file stores grey.
QImage shapes_on_transparency()
{
    QImage image(picture_width, picture_height, QImage::Format_RGBA8888);
    image.fill(QColor(90, 90, 90, 0));
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 60; ++x) {
            image.setPixelColor(x, y, QColor(255, 0, 0));
            image.setPixelColor(x + 80, y, QColor(0, 0, 255));
        }
    }
    for (int y = 70; y < 80; ++y) {
        for (int x = 20; x < 140; ++x) {
            image.setPixelColor(x, y, QColor(0, 200, 0, 2 * (x - 20) + 1));
        }
    }
    return image;
}

class TransparentFileEditing : public test::WindowSuite<TransparentFileEditing> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<TransparentFileEditing>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(shapes_on_transparency().save(folder.filePath("shapes.png")));
        ASSERT_TRUE(window->open_document_path(folder.filePath("shapes.png")));
        window->activateWindow();
        test::release_buttons_left_down(handle());
        canvas()->set_zoom_centered(1.0);
        canvas()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    static QPoint in_window(QPointF document_point)
    {
        return canvas()->mapTo(window, canvas()->widget_position_f(document_point).toPoint());
    }
    static void drag_in_window(QPoint from, QPoint to)
    {
        QTest::mousePress(handle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(handle(), (from + to) / 2);
        QTest::mouseMove(handle(), to);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }
    // The History row of the state the document is in.
    static QString current_history_label()
    {
        QListWidget* list = window->history_list();
        return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
    }
    static std::array<int, 4> shown(int x, int y)
    {
        PixelBuffer const flat = flatten_document_rgba8(window->document());
        std::uint8_t const* p = flat.pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    QTemporaryDir folder;
};

TEST_F(TransparentFileEditing, OpensWithItsAlphaAsTheLayersOwn)
{
    Document const& document = window->document();
    ASSERT_EQ(document.layers().size(), 1u);
    Layer const& layer = document.layers().front();
    EXPECT_FALSE(layer.mask().has_value());
    ASSERT_EQ(layer.pixels().format(), PixelFormat::rgba8());
    EXPECT_EQ(shown(79, 75), (std::array<int, 4>{0, 200, 0, 119}));
}

TEST_F(TransparentFileEditing, ABrushStrokeOverTheClearAreaShows)
{
    window->activate_tool(CanvasTool::Brush);
    canvas()->set_primary_color(QColor(0, 160, 0));
    canvas()->set_brush_size(12);
    drag_in_window(in_window(QPointF(160, 150)), in_window(QPointF(280, 150)));
    EXPECT_EQ(current_history_label(), "Brush stroke");
    std::array<int, 4> const stroke = shown(220, 150);
    EXPECT_EQ(stroke[3], 255);
    EXPECT_NEAR(stroke[1], 160, 2);
    EXPECT_EQ(shown(220, 120)[3], 0) << "beside the stroke the picture stays clear";
}

TEST_F(TransparentFileEditing, FreeTransformScalesTheShapesAndTheirTransparencyTogether)
{
    window->activate_tool(CanvasTool::Move);
    QTest::keyClick(handle(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(canvas()->free_transform_active());
    ASSERT_EQ(canvas()->free_transform_state().box, QRectF(20, 20, 120, 60));
    // The bottom-right corner from (140, 80) to (200, 110): one and a half
    // times as large, the top-left corner staying.
    QPoint const corner = canvas()->mapTo(window, canvas()->transform_handle_position(TransformHandle::BottomRight).toPoint());
    drag_in_window(corner, corner + in_window(QPointF(200, 110)) - in_window(QPointF(140, 80)));
    QTest::keyClick(handle(), Qt::Key_Return);
    ASSERT_FALSE(canvas()->free_transform_active());
    EXPECT_EQ(current_history_label(), "Free Transform");

    struct Point {
        char const* where;
        int x;
        int y;
        std::array<int, 4> expected;
    };
    for (Point const& point : {Point{"inside the scaled red square", 50, 50, {255, 0, 0, 255}},
             Point{"between the scaled squares, where the blue one was", 110, 40, {0, 0, 0, 0}},
             Point{"inside the scaled blue square, beyond its old outline", 170, 50, {0, 0, 255, 255}},
             Point{"below the scaled strip", 100, 150, {0, 0, 0, 0}}}) {
        std::array<int, 4> const got = shown(point.x, point.y);
        EXPECT_EQ(got[3], point.expected[3]) << point.where;
        if (point.expected[3] == 255) {
            EXPECT_EQ(got, point.expected) << point.where;
        }
    }
}

TEST_F(TransparentFileEditing, GaussianBlurSoftensTheEdgesInTheShapesOwnColour)
{
    auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [](QDialog& dialog) {
        auto* radius = dialog.findChild<QSpinBox*>(QStringLiteral("filterRadiusSpin"));
        ASSERT_NE(radius, nullptr);
        radius->setValue(12);
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                    return;
                }
            }
        }
    });
    window->apply_filter(QStringLiteral("velmor.filters.gaussian_blur"));
    EXPECT_EQ(current_history_label(), "Filter: Gaussian Blur");
    // Across the red square's left edge at x = 20: the alpha falls off on both
    // sides of it, and wherever anything shows it is red, with no dark halo.
    std::array<int, 4> const outside = shown(14, 40);
    std::array<int, 4> const edge = shown(20, 40);
    EXPECT_GT(outside[3], 0);
    EXPECT_LT(edge[3], 255);
    EXPECT_GT(edge[3], outside[3]);
    for (std::array<int, 4> const& pixel : {outside, edge, shown(26, 40)}) {
        EXPECT_GE(pixel[0], 250);
        EXPECT_LE(pixel[1], 5);
        EXPECT_LE(pixel[2], 5);
    }
}

// Every lossless writer that keeps transparency gives back the alpha the file
// came with and the colour of its opaque pixels, to our reader and to
// ImageMagick.
TEST_F(TransparentFileEditing, SavesKeepTheFilesAlpha)
{
    VELMOR_REQUIRE_TOOL("convert");
    PixelBuffer const original = velmor::testing::qimage_rgba(shapes_on_transparency());
    struct Target {
        char const* name;
        bool imagemagick_reads;
    };
    for (Target const& target : {Target{"copy.png", true}, Target{"copy.tif", true}, Target{"copy.tga", true}, Target{"copy.bmp", true}, Target{"copy.psd", true},
             Target{"copy.aseprite", false}}) {
        QString const path = folder.filePath(QString::fromLatin1(target.name));
        ASSERT_TRUE(window->open_document_path(folder.filePath("shapes.png")));
        // An Aseprite file stores no resolution: the save names the file's
        // own, and goes on.
        auto const resolution_note = test::when_dialog_shown(QStringLiteral("discardAsepriteFeaturesMessageBox"),
            [](QDialog& dialog) { qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Save)->click(); });
        ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, false)) << target.name;
        // Closed first: a file already open is brought forward, not read again.
        ASSERT_TRUE(window->close_active_document()) << target.name;
        ASSERT_TRUE(window->open_document_path(path)) << target.name;
        PixelBuffer const ours = flatten_document_rgba8(window->document());
        std::vector<PixelBuffer> pictures{ours};
        if (target.imagemagick_reads) {
            std::filesystem::path const file
                = std::filesystem::path(path.toStdString() + (QString(target.name).endsWith("psd") ? "[0]" : ""));
            pictures.push_back(velmor::testing::imagemagick_rgba({file}, picture_width, picture_height).front());
        }
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            PixelBuffer const& picture = pictures[i];
            std::size_t alpha_differs = 0;
            std::size_t colour_differs = 0;
            for (int y = 0; y < picture_height; ++y) {
                for (int x = 0; x < picture_width; ++x) {
                    std::uint8_t const* a = original.pixel(x, y);
                    std::uint8_t const* b = picture.pixel(x, y);
                    alpha_differs += a[3] != b[3];
                    colour_differs += a[3] == 255 && (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]);
                }
            }
            char const* reader = i == 0 ? "our reader" : "ImageMagick";
            EXPECT_EQ(alpha_differs, 0u) << target.name << ", read by " << reader;
            EXPECT_EQ(colour_differs, 0u) << target.name << ", read by " << reader;
        }
    }
}

// An opened transparent file meets the transparency question exactly where
// the format or its options write every pixel opaque; an opaque picture
// meets none.
TEST_F(TransparentFileEditing, OnlyASaveThatCannotKeepTheTransparencyAsksAboutIt)
{
    struct Case {
        char const* name;
        std::optional<BmpEncoding> bitmap;
        bool asks;
    };
    for (Case const& c : {Case{"copy.jpg", std::nullopt, true}, Case{"copy24.bmp", BmpEncoding::rgb24, true},
             Case{"copy32.bmp", BmpEncoding::rgba32, false}, Case{"copy.tga", std::nullopt, false}}) {
        ASSERT_TRUE(window->open_document_path(folder.filePath("shapes.png")));
        std::optional<ImageSaveOptions> options;
        if (c.bitmap) {
            options = window->image_save_defaults_for_document();
            options->bmp_encoding = *c.bitmap;
        }
        bool asked = false;
        auto driver = test::when_dialog_shown(QStringLiteral("discardTransparencyMessageBox"), [&](QDialog& dialog) {
            asked = true;
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Cancel)->click();
        });
        QString const path = folder.filePath(QString::fromLatin1(c.name));
        EXPECT_EQ(window->save_document_to_path(path, options, false), !c.asks) << c.name;
        EXPECT_EQ(asked, c.asks) << c.name;
        EXPECT_EQ(QFile::exists(path), !c.asks) << c.name;
    }

    window->reset_document(64, 48, Qt::white, "Opaque", 72);
    bool asked = false;
    auto driver = test::when_dialog_shown(QStringLiteral("discardTransparencyMessageBox"), [&](QDialog& dialog) {
        asked = true;
        dialog.reject();
    });
    EXPECT_TRUE(window->save_document_to_path(folder.filePath("opaque.jpg"), std::nullopt, true));
    EXPECT_FALSE(asked);
}

} // namespace
