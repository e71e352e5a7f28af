#include "ui/dialogs/export/tile_preview_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/dialogs/export/tile_view_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document tile_test_document(int width, int height, std::uint8_t red)
{
    Document document(width, height, PixelFormat::rgba8());
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = red;
            p[3] = 255;
        }
    }
    document.add_pixel_layer("Layer 1", pixels);
    return document;
}

class TilePreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        test::clear_test_settings();
        window = std::make_unique<TilePreviewWindow>([this]() -> Document const* { return shown ? &*shown : nullptr; }, nullptr);
        view = window->findChild<TileViewWidget*>(QStringLiteral("tilePreviewView"));
        status = window->findChild<QLabel*>(QStringLiteral("tilePreviewStatusLabel"));
        zoom = window->findChild<QComboBox*>(QStringLiteral("tilePreviewZoomCombo"));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(status, nullptr);
        ASSERT_NE(zoom, nullptr);
    }

    int shown_red() const { return view->image().isNull() ? -1 : view->image().pixelColor(0, 0).red(); }

    void paint_shown(std::uint8_t red) { shown->layers()[0].pixels().pixel(0, 0)[0] = red; }

    void wheel(int delta)
    {
        QPointF const at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
    }

    std::optional<Document> shown;
    std::unique_ptr<TilePreviewWindow> window;
    TileViewWidget* view = nullptr;
    QLabel* status = nullptr;
    QComboBox* zoom = nullptr;
};

TEST_F(TilePreview, FollowsDocumentsUpToAMillionPixelsLive)
{
    window->show();
    EXPECT_EQ(status->text(), QStringLiteral("No document"));
    EXPECT_TRUE(view->image().isNull());

    shown = tile_test_document(1000, 1000, 10);
    window->tick();
    EXPECT_EQ(status->text(), QStringLiteral("1000 x 1000, live"));
    EXPECT_EQ(shown_red(), 10);
    paint_shown(20);
    window->tick();
    EXPECT_EQ(shown_red(), 20);
    shown->layers()[0].set_visible(false);
    window->tick();
    EXPECT_EQ(view->image().pixelColor(0, 0).alpha(), 0);

    shown.reset();
    window->tick();
    EXPECT_EQ(status->text(), QStringLiteral("No document"));
    EXPECT_TRUE(view->image().isNull());
}

TEST_F(TilePreview, LargerDocumentsWaitForRefresh)
{
    shown = tile_test_document(1001, 1000, 10);
    window->show();
    EXPECT_EQ(status->text(), QStringLiteral("Large document: use Refresh to update"));
    EXPECT_EQ(shown_red(), 10);
    paint_shown(30);
    window->tick();
    EXPECT_EQ(shown_red(), 10);
    window->findChild<QPushButton*>(QStringLiteral("tilePreviewRefreshButton"))->click();
    EXPECT_EQ(shown_red(), 30);
}

TEST_F(TilePreview, ProbesOnlyWhileShown)
{
    shown = tile_test_document(8, 8, 10);
    auto* timer = window->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    window->show();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 150);
    EXPECT_EQ(shown_red(), 10);
    paint_shown(40);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown_red() == 40; }, 2000));
    window->hide();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(TilePreview, WheelZoomsInQuarterStepsAndTheComboFollows)
{
    shown = tile_test_document(64, 64, 10);
    window->resize(480, 560);
    window->show();
    zoom->setCurrentIndex(zoom->findData(100));
    EXPECT_EQ(view->property("zoomPercent").toInt(), 100);
    for (int expected : {125, 156, 195}) {
        wheel(120);
        EXPECT_EQ(view->property("zoomPercent").toInt(), expected);
    }
    EXPECT_EQ(zoom->currentIndex(), -1);
    EXPECT_EQ(zoom->placeholderText(), QStringLiteral("195%"));
    zoom->setCurrentIndex(zoom->findData(100));
    for (int expected : {80, 64, 51}) {
        wheel(-120);
        EXPECT_EQ(view->property("zoomPercent").toInt(), expected);
    }
    // Back on a listed zoom the combo shows its item again.
    zoom->setCurrentIndex(zoom->findData(400));
    wheel(-120);
    wheel(-120);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(view->property("zoomPercent").toInt(), 164);
    zoom->setCurrentIndex(zoom->findData(200));
    EXPECT_EQ(zoom->currentText(), QStringLiteral("200%"));
}

TEST_F(TilePreview, ZoomingOutStopsAtTwentyFourTilesAcross)
{
    shown = tile_test_document(10, 10, 10);
    window->show();
    view->setFixedSize(480, 480);
    zoom->setCurrentIndex(zoom->findData(400));
    for (int i = 0; i < 10; ++i) {
        wheel(-120);
    }
    EXPECT_EQ(view->property("zoomPercent").toInt(), 200);
}

TEST_F(TilePreview, DragsPanWithTheButtonThatStartedThem)
{
    shown = tile_test_document(32, 32, 10);
    window->show();
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(130, 90));
    EXPECT_EQ(view->property("panOffset").toPoint(), QPoint(30, -10));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(130, 90));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(130, 90));
    QTest::mouseMove(view, QPoint(140, 95));
    EXPECT_EQ(view->property("panOffset").toPoint(), QPoint(40, -5)) << "the left button neither restarted nor ended it";
    QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(140, 95));
    QTest::mouseMove(view, QPoint(200, 200));
    EXPECT_EQ(view->property("panOffset").toPoint(), QPoint(40, -5));

    zoom->setCurrentIndex(zoom->findData(200));
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(view->property("panOffset").toPoint(), QPoint(0, 0));
    EXPECT_EQ(view->property("zoomPercent").toInt(), 200);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("200%"));
}

TEST_F(TilePreview, RemembersItsSizeAcrossWindows)
{
    EXPECT_EQ(window->size(), QSize(420, 460));
    int closed = 0;
    QObject::connect(window.get(), &TilePreviewWindow::preview_closed, [&] { ++closed; });
    window->show();
    window->resize(500, 530);
    window->close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").value("ui/tilePreviewWindowSize").toSize(),
        QSize(500, 530));
    TilePreviewWindow restored([] { return nullptr; }, nullptr);
    EXPECT_EQ(restored.size(), QSize(500, 530));

    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").setValue("ui/tilePreviewWindowSize", QSize(0, 0));
    TilePreviewWindow unsized([] { return nullptr; }, nullptr);
    EXPECT_EQ(unsized.size(), QSize(420, 460));
}

} // namespace
