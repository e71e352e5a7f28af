// The window hands its families records of callbacks, filled field by field.
// A field left empty compiles and does nothing when its control is used (the
// fx badge once did exactly that), so every field of every record the
// assembled window filled is checked here.
#include "ui/main_window/main_window.h"

#include "tests/support/callback_records.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/panels/layers/layer_row_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmor::test {
namespace {

// The check itself: a forgotten field is found wherever it stands, nested
// records included, and other members are passed over.
struct Nested {
    std::function<void()> inner;
};
struct Sample {
    std::function<void()> first;
    int number = 0;
    std::function<int(int)> second;
    Nested nested;
    QString text;
    std::function<void(QString const&)> third;
};

TEST(CallbackRecords, FindEveryEmptyCallbackByItsPlace)
{
    static_assert(record_field_count<Sample>() == 6);
    Sample full{[] {}, 1, [](int v) { return v; }, {[] {}}, QString(), [](QString const&) {}};
    EXPECT_TRUE(empty_callbacks(full).empty());
    Sample partial = full;
    partial.second = nullptr;
    partial.nested.inner = nullptr;
    EXPECT_EQ(empty_callbacks(partial), (std::vector<std::string>{"field 2", "field 3.field 0"}));
    EXPECT_EQ(empty_callbacks(Sample{}).size(), 4u);
}

class WindowCallbackRecords : public WindowSuite<WindowCallbackRecords> {};

// `seams`: fields a record documents as empty on purpose (a test's stand-in
// for a real dialog).
template <typename Record>
void expect_filled(char const* name, Record const& record, std::vector<std::string> const& seams = {})
{
    EXPECT_EQ(empty_callbacks(record), seams)
        << name << " has empty callbacks (fields counted from 0 in declaration order)";
}

TEST_F(WindowCallbackRecords, EveryCallbackTheAssembledWindowFillsIsSet)
{
    ui::MainWindow& w = *window;
    expect_filled("LayerRowCallbacks", w.layer_commands().layer_row_callbacks());
    expect_filled("LayerWindowHooks", w.layer_window_hooks());
    expect_filled("ChannelWindowHooks", w.channel_window_hooks());
    expect_filled("DocumentCommandHooks", w.document_command_hooks());
    expect_filled("SetupSessionHooks", w.setup_commands().hooks());
    expect_filled("FileWindowHooks", w.file_commands().hooks());
    expect_filled("SessionWindowHooks", w.document_sessions().hooks());
    expect_filled("FloatingWindowHooks", w.floating_windows().hooks());
    expect_filled("ToolWindowServices", w.tool_workbench().services());
    // request_text_warp: empty runs the real Warp Text dialog.
    expect_filled("TypeToolServices", w.type_tool_editor().services(), {"field 7"});
    expect_filled("AdjustmentWindowServices", w.adjustment_workbench().services());
    expect_filled("SmartObjectWindowServices", w.smart_object_commands().services());
    expect_filled("SmartObjectTabServices", w.smart_object_content_tabs().services());
    auto* palette = w.findChild<ui::PaletteWorkbench*>(QStringLiteral("paletteWorkbench"));
    ASSERT_NE(palette, nullptr);
    expect_filled("PaletteWindowServices", palette->services());
    expect_filled("StressWindowServices", w.stress_window_services());
    expect_filled("StressScenarioHooks", w.stress_scenario_hooks());
    expect_filled("PreferencesWindowHooks", w.preferences_hooks());
}

} // namespace
} // namespace velmor::test
