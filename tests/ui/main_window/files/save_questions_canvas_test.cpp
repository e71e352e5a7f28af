// A save to a flat format asks its questions while the canvas stays in view:
// the canvas shows the document that will be written, and a cancelled save
// leaves that document as it was.

#include "ui/main_window/main_window.h"

#include "formats/psd/document_io.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

class SaveQuestionsCanvas : public test::WindowSuite<SaveQuestionsCanvas> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<SaveQuestionsCanvas>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    void SetUp() override
    {
        // Placed smart objects over a white background; the embedded one,
        // a black square (96..159 both ways), is the active layer.
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/psd/placedLayer.psd"), document_path()));
        ASSERT_TRUE(window->open_document_path(document_path()));
        window->activateWindow();
        test::release_buttons_left_down(handle());
        canvas()->set_zoom_centered(1.0);
        canvas()->setFocus(Qt::MouseFocusReason);
        window->activate_tool(CanvasTool::Move);
        QCoreApplication::processEvents();
    }
    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    static QPoint in_window(QPointF document_point)
    {
        return canvas()->mapTo(window, canvas()->widget_position_f(document_point).toPoint());
    }
    static QImage shown() { return canvas()->grab().toImage(); }
    static psd::Bytes document_bytes() { return psd::DocumentIo::write_layered_rgb8(window->document(), {}); }
    // The open question answered as a person answers it, on its own window.
    static void answer(QDialog& dialog, QMessageBox::StandardButton button)
    {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_EQ(modal, &dialog);
        if (button == QMessageBox::Cancel) {
            QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
            return;
        }
        QAbstractButton* target = qobject_cast<QMessageBox*>(&dialog)->button(button);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(modal->windowHandle(), Qt::LeftButton, {}, target->mapTo(modal, target->rect().center()));
    }
    QString document_path() const { return folder.filePath("placed.psd"); }

    QTemporaryDir folder;
};

TEST_F(SaveQuestionsCanvas, ACancelledSaveShowsAndKeepsTheDocumentThroughItsQuestion)
{
    QImage const before = shown();
    psd::Bytes const bytes = document_bytes();
    bool asked = false;
    QImage during;
    auto driver = test::when_dialog_shown(QStringLiteral("flattenLayersMessageBox"), [&](QDialog& dialog) {
        asked = true;
        during = shown();
        answer(dialog, QMessageBox::Cancel);
    });
    QString const path = folder.filePath("copy.jpg");
    EXPECT_FALSE(window->save_document_to_path(path, std::nullopt, false));
    ASSERT_TRUE(asked);
    EXPECT_TRUE(during == before) << "the canvas changed its picture while the question was open";
    EXPECT_TRUE(shown() == before);
    EXPECT_TRUE(document_bytes() == bytes) << "the cancelled save changed the document";
    EXPECT_FALSE(QFile::exists(path));
}

// A Free Transform still open when the save starts ends first, as a tool
// switch ends it: the question shows the transformed object, and the file
// holds it where the canvas showed it.
TEST_F(SaveQuestionsCanvas, AnOpenTransformIsInTheFileTheCanvasShowedDuringTheQuestion)
{
    QTest::keyClick(handle(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(canvas()->free_transform_active());
    // The square's bottom-right corner from (160, 160) to (220, 220).
    QPoint const corner
        = canvas()->mapTo(window, canvas()->transform_handle_position(TransformHandle::BottomRight).toPoint());
    QPoint const to = corner + in_window(QPointF(220, 220)) - in_window(QPointF(160, 160));
    QTest::mousePress(handle(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(handle(), (corner + to) / 2);
    QTest::mouseMove(handle(), to);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    ASSERT_TRUE(canvas()->free_transform_active());

    bool asked = false;
    bool transform_open_during = true;
    auto driver = test::when_dialog_shown(QStringLiteral("flattenLayersMessageBox"), [&](QDialog& dialog) {
        asked = true;
        transform_open_during = canvas()->free_transform_active();
        answer(dialog, QMessageBox::Save);
    });
    QString const path = folder.filePath("copy.jpg");
    EXPECT_TRUE(window->save_document_to_path(path, std::nullopt, false));
    ASSERT_TRUE(asked);
    EXPECT_FALSE(transform_open_during) << "the canvas showed a transform the file would not hold";
    QImage const written(path);
    ASSERT_FALSE(written.isNull());
    struct Spot {
        char const* where;
        int x;
        int y;
        bool black;
    };
    for (Spot const& spot : {Spot{"inside the square where it was", 120, 120, true},
             Spot{"inside the stretched square, beyond its old corner", 200, 200, true},
             Spot{"outside the stretched square", 240, 240, false}}) {
        QColor const colour = written.pixelColor(spot.x, spot.y);
        EXPECT_EQ(colour.lightness() < 40, spot.black) << spot.where << ": " << colour.name().toStdString();
    }
}

} // namespace
