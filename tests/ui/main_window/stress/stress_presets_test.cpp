/*
 * Checks the small pure helpers behind the stress scene with tables of inputs and expected values:
 * preset names and sizes, the scaling of fractions to pixels, and the facts read about the
 * machine. Parsing is tested on fixed text, while values that depend on the host are only checked
 * for being plausible.
 */
#include "ui/main_window/stress/stress_geometry.h"
#include "ui/main_window/stress/stress_machine_facts.h"
#include "ui/main_window/stress/stress_presets.h"

#include <gtest/gtest.h>

namespace velmor::ui {
namespace {

TEST(StressPresets, NamesAreLowerCasedButNotTrimmed)
{
    struct Case {
        char const* text;
        std::optional<StressPreset> preset;
    };
    // Case is folded but spaces are kept, so " quick" and "quick " give nullopt, as the unknown
    // word "medium" does, and not the Quick preset.
    Case const cases[] = {{"", StressPreset::Quick}, {"QUICK", StressPreset::Quick}, {"Huge", StressPreset::Huge},
        {"smoke", StressPreset::Smoke}, {"SMALL", StressPreset::Small}, {"standard", StressPreset::Standard},
        {" quick", std::nullopt}, {"medium", std::nullopt}, {"quick ", std::nullopt}};
    for (Case const& c : cases) {
        EXPECT_EQ(stress_preset_from_string(QString::fromLatin1(c.text)), c.preset) << c.text;
    }
}

TEST(StressPresets, TokensAndCanvasEdgesWithTheQuickFallback)
{
    struct Case {
        int value;
        char const* token;
        int edge;
    };
    Case const cases[] = {{0, "smoke", 512}, {1, "quick", 1024}, {2, "small", 2048}, {3, "standard", 4096},
        {4, "huge", 8192}, {7, "quick", 1024}, {-1, "quick", 1024}};
    for (Case const& c : cases) {
        // The cast lets 7 and -1, which name no preset, reach both functions; each must then
        // answer as for quick, with edge 1024.
        auto const preset = static_cast<StressPreset>(c.value);
        EXPECT_EQ(stress_preset_token(preset), QString::fromLatin1(c.token)) << c.value;
        EXPECT_EQ(stress_preset_canvas_size(preset), c.edge) << c.value;
    }
}

TEST(StressGeometry, FractionsOfTheEdgeRoundHalvesAwayAndStartAtPixelOne)
{
    // The screen rectangle of the scene at the Quick size.
    QRect const screen = stress_rect(0.2, 0.185, 0.36, 0.345, 1024);
    EXPECT_EQ(screen.topLeft(), QPoint(205, 189));
    // QRect's bottom right is inclusive: the height 0.345 × 1024 = 353.28 rounds to 353, and 189 +
    // 353 - 1 = 541.
    EXPECT_EQ(screen.bottomRight(), QPoint(573, 541));
    EXPECT_EQ(stress_point(0.0, 0.7, 1024), QPoint(1, 717)); // a zero fraction lands on pixel 1
    EXPECT_EQ(stress_length(0.004, 512, 2), 2);              // 2.048 rounds to 2
    EXPECT_EQ(stress_length(0.0015, 1024), 2);               // 1.536
    EXPECT_EQ(stress_length(0.5, 5), 3);                     // 2.5 away from zero
    EXPECT_EQ(stress_band(512, 4, 6, 8, 12), 4);
    EXPECT_EQ(stress_band(1024, 4, 6, 8, 12), 6);
    EXPECT_EQ(stress_band(8192, 4, 6, 8, 12), 12);
    // A drag's moves land on whole pixels and its last one on the end point.
    EXPECT_EQ(stress_interpolated_offset(1, 4, 10), 3); // 2.5 away from zero
    EXPECT_EQ(stress_interpolated_offset(1, 4, -10), -3);
    EXPECT_EQ(stress_interpolated_offset(4, 4, -7), -7);
}

TEST(StressMachineFacts, ProcessorNameComesFromTheFirstModelNameLine)
{
    // The first model name has extra spaces on both sides, which must be trimmed, and a second one
    // that must be ignored.
    QByteArray const cpuinfo = "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t:  AMD EPYC 7B13  \n"
                               "processor\t: 1\nmodel name\t: other\n";
    EXPECT_EQ(stress_cpu_name_from_cpuinfo(cpuinfo), QStringLiteral("AMD EPYC 7B13"));
    EXPECT_TRUE(stress_cpu_name_from_cpuinfo("processor\t: 0\nHardware\t: BCM2835\n").isEmpty());
    // These read the real machine, so no exact value can be expected.
    EXPECT_FALSE(stress_cpu_name().isEmpty());
    EXPECT_GT(stress_ram_mb(), 0);
    EXPECT_GT(stress_peak_working_set_mb(), 0);
}

TEST(StressMachineFacts, BuildTypeIsTheConfiguredOneInLowerCase)
{
    QString const type = stress_build_type();
    EXPECT_FALSE(type.isEmpty());
    EXPECT_EQ(type, type.toLower());
}

} // namespace
} // namespace velmor::ui
