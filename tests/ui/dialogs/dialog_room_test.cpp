// The small dialogs with a value to set, in English and Japanese: each is
// wide enough for its title beside the frame's buttons, and each slider is
// long enough to set its value by hand. So are the window's prompts and
// message boxes with a short text under a long title.
#include "filters/engine/builtin_filter.h"
#include "filters/engine/filter_registry.h"
#include "tests/support/language_for_test.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"
#include "ui/dialogs/adjustments/adjustment_settings_dialogs.h"
#include "ui/dialogs/adjustments/smart_filter_blending_dialog.h"
#include "ui/dialogs/filters/filter_dialog_rows.h"
#include "ui/dialogs/filters/filter_settings_dialog.h"
#include "ui/main_window/commands/selection_modify_dialogs.h"
#include "ui/main_window/main_window.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QAction>
#include <QDialog>
#include <QFontMetrics>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

struct Opening {
    QString object_name;
    std::function<void(QWidget*)> open;
};

std::vector<Opening> dialogs_to_open(FilterRegistry const& registry)
{
    std::vector<Opening> openings;
    for (SelectionModifyKind kind : {SelectionModifyKind::expand, SelectionModifyKind::contract,
             SelectionModifyKind::border}) {
        openings.push_back({selection_modify_texts(kind).object_name,
            [kind](QWidget* parent) { request_selection_modify_width(parent, kind); }});
    }
    openings.push_back({QStringLiteral("velmorHueSaturationDialog"),
        [](QWidget* parent) { request_hue_saturation_settings(parent, {}, HueSaturationSettings{}); }});
    openings.push_back({QStringLiteral("velmorColorBalanceDialog"),
        [](QWidget* parent) { request_color_balance_settings(parent, {}, ColorBalanceSettings{}); }});
    openings.push_back({QStringLiteral("smartFilterBlendingDialog"),
        [](QWidget* parent) { request_smart_filter_blending_settings(parent, {}, SmartFilterBlendingSettings{}); }});
    for (FilterDefinition const& definition : registry.filters()) {
        if (definition.catalog.parameters.empty()) {
            continue;
        }
        FilterDialogSpec const spec = filter_dialog_spec_for(definition);
        openings.push_back({QStringLiteral("velmorFilterDialog"),
            [spec](QWidget* parent) { request_filter_settings(parent, spec, {}, FilterInvocation{}); }});
    }
    return openings;
}

void expect_room_in_every_dialog()
{
    FilterRegistry registry;
    register_builtin_filters(registry);
    QWidget parent;
    parent.resize(1200, 800);
    parent.show();
    for (Opening const& opening : dialogs_to_open(registry)) {
        bool shown = false;
        test::when_adjustment_dialog_shown(opening.object_name, [&shown](QDialog& dialog) {
            shown = true;
            QCoreApplication::processEvents();
            std::string const title = dialog.windowTitle().toStdString();
            // A frame's title bar holds its icon and three buttons beside the
            // text, which window managers draw bold.
            QFont bold = dialog.font();
            bold.setBold(true);
            EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 120) << title;
            // At 200 pixels or more a drag of one pixel moves a hue (361
            // steps) by under two; a Hue slider of 85 moved it by five.
            for (QSlider* slider : dialog.findChildren<QSlider*>()) {
                if (slider->isVisible()) {
                    EXPECT_GE(slider->width(), 200) << title << ": " << slider->objectName().toStdString();
                }
            }
            dialog.reject();
        });
        opening.open(&parent);
        EXPECT_TRUE(shown) << opening.object_name.toStdString();
    }
}

int title_bar_width(QWidget const& dialog)
{
    QFont bold = dialog.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 120;
}

// The window's prompts and boxes, each opened as a person opens it, are as
// wide as their titles.
void expect_room_in_the_window_prompts()
{
    struct Prompt {
        char const* object_name;
        std::function<void(MainWindow&)> open;
    };
    std::vector<Prompt> const prompts {
        {"openFailedMessageBox",
            [](MainWindow& window) { window.open_document_path(QStringLiteral("/nonexistent/missing.png")); }},
        {"renameChannelDialog",
            [](MainWindow& window) {
                window.save_selection_as_channel();
                window.rename_active_channel();
            }},
        {"defineBrushTipDialog", [](MainWindow& window) { window.define_brush_tip_from_selection(); }},
    };
    for (Prompt const& prompt : prompts) {
        MainWindow window;
        window.show();
        window.reset_document(64, 48, Qt::black, QStringLiteral("Untitled"), 72);
        window.findChild<QAction*>(QStringLiteral("editSelectAllAction"))->trigger();
        bool shown = false;
        auto const driver = test::when_dialog_shown(QLatin1String(prompt.object_name), [&](QDialog& dialog) {
            shown = true;
            QCoreApplication::processEvents();
            EXPECT_GE(dialog.width(), title_bar_width(dialog)) << prompt.object_name;
            dialog.reject();
        });
        prompt.open(window);
        EXPECT_TRUE(shown) << prompt.object_name;
    }
}

TEST(DialogRoom, TitlesFitAndSlidersHaveAWorkingLength)
{
    test::test_application();
    expect_room_in_every_dialog();
    expect_room_in_the_window_prompts();
}

TEST(DialogRoom, TitlesFitAndSlidersHaveAWorkingLengthInJapanese)
{
    test::test_application();
    test::LanguageForTest const japanese(QStringLiteral("ja"));
    ASSERT_TRUE(japanese.chosen());
    expect_room_in_every_dialog();
    expect_room_in_the_window_prompts();
}

} // namespace
