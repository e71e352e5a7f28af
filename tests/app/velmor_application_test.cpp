/*
 * Sends file-open events to the application object and checks where the paths end up: in a queue
 * while no handler is set, in the handler once there is one. The second test asks the style for
 * its own interaction hints and compares a further hint with the base style.
 */
#include "app/velmor_application.h"

#include "tests/support/qt_test_application.h"

#include <QFileOpenEvent>
#include <QFormLayout>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

using velmor::app::InteractionHintsStyle;
using velmor::app::VelmorApplication;

bool send_file_open(QString const& path)
{
    QFileOpenEvent event(path);
    return QCoreApplication::sendEvent(qApp, &event);
}

TEST(VelmorApplication, QueuesFileOpensUntilAHandlerTakesThem)
{
    VelmorApplication& application = velmor::test::test_application<VelmorApplication>();
    // Queue and handler live on the application object, so both are reset before anything is
    // counted.
    application.pending_file_opens.clear();
    application.file_open_handler = nullptr;

    EXPECT_TRUE(send_file_open(QString())); // accepted, and nothing happens
    EXPECT_TRUE(send_file_open("/tmp/one.png"));
    EXPECT_TRUE(send_file_open("/tmp/two.psd"));
    EXPECT_EQ(application.pending_file_opens, (QList<QString>{"/tmp/one.png", "/tmp/two.psd"}));
    // The window's first call takes the command line's files first.
    EXPECT_EQ(application.take_start_files({"/cli/a.png"}), (QList<QString>{"/cli/a.png", "/tmp/one.png", "/tmp/two.psd"}));
    EXPECT_TRUE(application.pending_file_opens.isEmpty());
    // take_start_files emptied the queue. It is refilled so that the size check further down shows
    // that setting a handler does not replay queued paths.
    application.pending_file_opens = {"/tmp/one.png", "/tmp/two.psd"};

    QList<QString> handled;
    application.file_open_handler = [&](QString const& path) { handled.append(path); };
    EXPECT_TRUE(send_file_open("/tmp/three.png"));
    EXPECT_TRUE(send_file_open(QString()));
    EXPECT_EQ(handled, QList<QString>{"/tmp/three.png"});
    EXPECT_EQ(application.pending_file_opens.size(), 2);

    // Posted events arrive through the event loop the same way.
    QCoreApplication::postEvent(qApp, new QFileOpenEvent(QStringLiteral("/tmp/four.png")));
    // Qt's event queue owns a posted event and deletes it after delivery, hence the heap
    // allocation above.
    QCoreApplication::processEvents();
    EXPECT_EQ(handled.size(), 2);
    // The lambda refers to the local list, so it must not outlive this test.
    application.file_open_handler = nullptr;
}

TEST(InteractionHintsStyle, AnswersTheEditorsFourHintsAndPassesTheRest)
{
    velmor::test::test_application<VelmorApplication>();
    InteractionHintsStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolButton_PopupDelay), 300);
    EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
    EXPECT_EQ(style.styleHint(QStyle::SH_FormLayoutFieldGrowthPolicy), int(QFormLayout::AllNonFixedFieldsGrow));
    EXPECT_EQ(style.styleHint(QStyle::SH_FormLayoutLabelAlignment), 0x81);
    // The expected value is read from the base style because it depends on the platform.
    QStyle* base = style.baseStyle();
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_SubMenuPopupDelay), base->styleHint(QStyle::SH_Menu_SubMenuPopupDelay));
}

} // namespace
