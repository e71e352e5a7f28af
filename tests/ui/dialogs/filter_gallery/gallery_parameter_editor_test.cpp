#include "ui/dialogs/filter_gallery/visual_filter_gallery.h"
#include "ui/dialogs/preview/zoomable_image_preview.h"
#include "ui/libraries/looks/filter_look_library.h"

#include "tests/ui/dialogs/filter_gallery/gallery_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::choose_gallery_filter;
using velmor::test::GalleryRunOptions;
using velmor::test::GalleryTestFilters;
using velmor::test::run_gallery;
using velmor::test::wait_for_gallery_status;

namespace {

FilterParameterSpec editor_test_parameter(std::string key, FilterParameterType type, FilterValue value,
    FilterParameterRole role = FilterParameterRole::none)
{
    FilterParameterSpec spec;
    spec.key = key;
    spec.label = key;
    spec.object_name = "filter_" + key;
    spec.type = type;
    spec.default_value = std::move(value);
    spec.role = role;
    return spec;
}

// A twirl-like filter: a centre with a radius, and one row of every kind.
FilterRegistry editor_test_registry()
{
    FilterRegistry registry = GalleryTestFilters::registry();
    FilterParameterSpec angle = editor_test_parameter("angle", FilterParameterType::integer, std::int64_t{45},
        FilterParameterRole::angle);
    angle.minimum = -720;
    angle.maximum = 720;
    angle.unit = FilterParameterUnit::degrees;
    FilterParameterSpec cx = editor_test_parameter("center_x", FilterParameterType::real, 50.0, FilterParameterRole::center_x);
    FilterParameterSpec cy = editor_test_parameter("center_y", FilterParameterType::real, 25.0, FilterParameterRole::center_y);
    for (FilterParameterSpec* centre : {&cx, &cy}) {
        centre->minimum = 0;
        centre->maximum = 100;
        centre->step = 0.1;
    }
    FilterParameterSpec radius = editor_test_parameter("radius", FilterParameterType::integer, std::int64_t{40},
        FilterParameterRole::radius);
    radius.minimum = 1;
    radius.maximum = 100;
    FilterParameterSpec strength = editor_test_parameter("strength", FilterParameterType::real, 1.5);
    strength.minimum = 0;
    strength.maximum = 10;
    strength.step = 0.25;
    FilterParameterSpec smooth = editor_test_parameter("smooth", FilterParameterType::boolean, true);
    FilterParameterSpec mode = editor_test_parameter("mode", FilterParameterType::choice, std::string("b"));
    mode.choices = {{"a", "First"}, {"b", "Second"}};
    registry.register_filter(GalleryTestFilters::make("test.twirl", "Twirl Test", FilterCategory::distort,
        GalleryTestFilters::invert, {angle, cx, cy, radius, strength, smooth, mode}));
    return registry;
}

} // namespace

TEST(GalleryParameterEditor, RowsShowTheInvocationAndCommitOnlyUserEdits)
{
    velmor::test::clear_test_settings();
    QTemporaryDir looks_dir;
    FilterLookLibrary looks(looks_dir.filePath("looks"));
    GalleryRunOptions options;
    options.looks = &looks;
    FilterRegistry const registry = editor_test_registry();
    auto const record = run_gallery(registry, [&](QDialog& dialog) {
        auto* editor = dialog.findChild<QWidget*>("filterGalleryParameterEditor");
        ASSERT_NE(editor->findChild<QLabel*>(), nullptr);
        EXPECT_EQ(editor->findChild<QLabel*>()->text(), "Choose a filter to adjust its settings.");
        choose_gallery_filter(dialog, "test.twirl");
        auto* angle = editor->findChild<QSpinBox*>("filter_angleSpin");
        auto* angle_slider = editor->findChild<QSlider*>("filter_angleSlider");
        auto* strength = editor->findChild<QDoubleSpinBox*>("filter_strengthSpin");
        auto* strength_slider = editor->findChild<QSlider*>("filter_strengthSlider");
        auto* center = editor->findChild<QDoubleSpinBox*>("filter_center_xSpin");
        auto* smooth = editor->findChild<QCheckBox*>("filter_smoothCheck");
        auto* mode = editor->findChild<QComboBox*>("filter_modeCombo");
        ASSERT_TRUE(angle && angle_slider && strength && strength_slider && center && smooth && mode);
        EXPECT_EQ(angle->value(), 45);
        EXPECT_EQ(angle->suffix(), " deg");
        EXPECT_EQ(angle_slider->minimum(), -720);
        EXPECT_EQ(strength->decimals(), 2) << "step 0.25";
        EXPECT_EQ(center->decimals(), 1) << "step 0.1";
        EXPECT_EQ(strength_slider->maximum(), 40);
        EXPECT_EQ(strength_slider->value(), 6);
        EXPECT_TRUE(smooth->isChecked());
        EXPECT_EQ(mode->currentData().toString(), "b");

        // Building the form committed nothing: the thumbnail stays as rendered.
        QListWidgetItem* item = velmor::test::gallery_browser_item(dialog, "test.twirl");
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->data(Qt::UserRole + 2).toBool(); }, 10000));
        strength_slider->setValue(8);
        EXPECT_DOUBLE_EQ(strength->value(), 2.0);
        EXPECT_FALSE(item->data(Qt::UserRole + 2).toBool()) << "an edit makes the thumbnail stale";
        angle->setValue(-90);
        EXPECT_EQ(angle_slider->value(), -90);
        smooth->setChecked(false);
        mode->setCurrentIndex(0);

        // The centre overlay follows the parameters once a render reported
        // the effect's input: x 50% of 40 pixels, y 25% of 20.
        ASSERT_TRUE(wait_for_gallery_status(dialog, "Ready"));
        auto* preview = dialog.findChild<ZoomableImagePreview*>("filterGalleryPreview");
        ASSERT_TRUE(preview->center_radius_overlay().has_value());
        EXPECT_DOUBLE_EQ(preview->center_radius_overlay()->center.x(), 0.5);
        EXPECT_DOUBLE_EQ(preview->center_radius_overlay()->center.y(), 0.25);
        EXPECT_DOUBLE_EQ(*preview->center_radius_overlay()->radius, 0.4);

        // Another filter for the effect, then back: the edits were remembered.
        choose_gallery_filter(dialog, "test.invert");
        choose_gallery_filter(dialog, "test.twirl");
        EXPECT_EQ(editor->findChild<QSpinBox*>("filter_angleSpin")->value(), -90);
        dialog.findChild<QDialogButtonBox*>("filterGalleryButtonBox")->button(QDialogButtonBox::Ok)->click();
    }, options);
    ASSERT_EQ(record.result.outcome, VisualFilterGalleryOutcome::Recipe);
    auto const& parameters = record.result.recipe->entries.front().invocation.parameters;
    EXPECT_EQ(std::get<std::int64_t>(parameters.at("angle")), -90);
    EXPECT_DOUBLE_EQ(std::get<double>(parameters.at("strength")), 2.0);
    EXPECT_FALSE(std::get<bool>(parameters.at("smooth")));
    EXPECT_EQ(std::get<std::string>(parameters.at("mode")), "a");
}
