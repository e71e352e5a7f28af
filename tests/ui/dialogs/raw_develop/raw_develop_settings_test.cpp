/*
 * Checks how a record of develop parameters is written to the settings store and read back. The
 * two directions are not symmetrical: numbers are written as they are and brought into range on
 * reading, while modes are stored as text tokens and fall back to a default in both directions.
 * Tests either plant single values under a key or save a whole record, then read everything
 * through saved_raw_develop_params. The store keeps its values between calls, so it is cleared
 * before each test and between the rows of a table.
 */
#include "ui/dialogs/raw_develop/raw_develop_settings.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace velmor;
using namespace velmor::ui;

class RawDevelopSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        test::clear_test_settings();
    }
};

// Writes around save_raw_develop_params, so a test can plant values that function would not
// produce, such as the word "warm" for a temperature. The key is joined without a separator:
// "Tint" becomes "imports/rawDevelopTint".
void store_raw_setting(char const* key, QVariant const& value)
{
    app_settings().setValue(QStringLiteral("imports/rawDevelop") + QLatin1String(key), value);
}

// A missing key gives the field's default, which is not the same as a value that cannot be read:
// no temperature key gives 5500, while a stored "warm" ends up at 2000.
TEST_F(RawDevelopSettingsTest, AnEmptyStoreReadsTheDefaultRecord)
{
    raw::DevelopParams const read = saved_raw_develop_params();
    EXPECT_EQ(read.white_balance_mode, raw::WhiteBalanceMode::as_shot);
    EXPECT_EQ(read.white_balance.temperature, 5500.0);
    EXPECT_EQ(read.white_balance.tint, 0.0);
    EXPECT_EQ(read.exposure_ev, 0.0);
    EXPECT_EQ(read.highlights, raw::HighlightMode::clip);
    EXPECT_FALSE(read.auto_brighten);
    EXPECT_EQ(read.brightness, 1.0);
    EXPECT_EQ(read.tone.contrast, 0.0);
    EXPECT_EQ(read.tone.highlights, 0.0);
    EXPECT_EQ(read.tone.shadows, 0.0);
    EXPECT_EQ(read.saturation, 0.0);
    EXPECT_EQ(read.vibrance, 0.0);
    EXPECT_EQ(read.demosaic, raw::DemosaicMethod::ahd);
    EXPECT_EQ(read.denoise, 0);
    EXPECT_EQ(read.fbdd, raw::FbddMode::off);
    EXPECT_FALSE(read.half_size);
}

TEST_F(RawDevelopSettingsTest, SavingWritesTheSixteenKeys)
{
    // Even a record made up of defaults is written in full. Later saves rely on this to replace
    // older values.
    save_raw_develop_params(raw::DevelopParams{});
    QStringList keys = app_settings().allKeys();
    // The store promises no useful order, so the keys are sorted and the expected list is
    // alphabetical; a new key has to go in at its sorted place.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"imports/rawDevelopAutoBrighten", "imports/rawDevelopBrightness",
                        "imports/rawDevelopContrast", "imports/rawDevelopDemosaic", "imports/rawDevelopDenoise",
                        "imports/rawDevelopExposure", "imports/rawDevelopFbdd", "imports/rawDevelopHalfSize",
                        "imports/rawDevelopHighlights", "imports/rawDevelopSaturation", "imports/rawDevelopTemperature",
                        "imports/rawDevelopTint", "imports/rawDevelopToneHighlights", "imports/rawDevelopToneShadows",
                        "imports/rawDevelopVibrance", "imports/rawDevelopWhiteBalance"}));
    // Modes are stored as words and not as enum numbers.
    EXPECT_EQ(app_settings().value("imports/rawDevelopWhiteBalance").toString(), "asShot");
    EXPECT_EQ(app_settings().value("imports/rawDevelopDemosaic").toString(), "ahd");
}

TEST_F(RawDevelopSettingsTest, NumbersReadBackInsideTheirSliderRanges)
{
    struct Case {
        char const* key;
        QVariant stored;
        double expected;
        // A plain function pointer, so the lambdas below can be used only as long as they capture
        // nothing.
        double (*field)(raw::DevelopParams const&);
    };
    auto temperature = [](raw::DevelopParams const& p) { return p.white_balance.temperature; };
    auto tint = [](raw::DevelopParams const& p) { return p.white_balance.tint; };
    auto exposure = [](raw::DevelopParams const& p) { return p.exposure_ev; };
    auto brightness = [](raw::DevelopParams const& p) { return p.brightness; };
    auto contrast = [](raw::DevelopParams const& p) { return p.tone.contrast; };
    // Denoise is an integer; the cast lets it share one signature with the other fields.
    auto denoise = [](raw::DevelopParams const& p) { return static_cast<double>(p.denoise); };
    // Stored numbers are in the field's own unit and not in slider steps: an exposure of -5 means
    // -5 EV and is raised to the lower end, -2. The rows for temperature and denoise try both ends
    // of the range.
    Case const cases[] = {
        {"Temperature", 1500, 2000, temperature},
        {"Temperature", 30000, 25000, temperature},
        {"Temperature", "warm", 2000, temperature}, // no number reads as 0, then clamped
        {"Tint", 200, 150, tint},
        {"Exposure", -5, -2, exposure},
        {"Brightness", 0.1, 0.25, brightness},
        {"Contrast", 250, 100, contrast},
        {"Denoise", -3, 0, denoise},
        {"Denoise", 5000, 1000, denoise},
    };
    for (Case const& c : cases) {
        // Leaves the row's own key as the only one in the store.
        test::clear_test_settings();
        store_raw_setting(c.key, c.stored);
        EXPECT_EQ(c.field(saved_raw_develop_params()), c.expected) << c.key << " " << c.stored.toString().toStdString();
    }
}

TEST_F(RawDevelopSettingsTest, TokensAreComparedExactly)
{
    struct Case {
        char const* key;
        char const* stored;
        int expected;
        int (*field)(raw::DevelopParams const&);
    };
    auto white = [](raw::DevelopParams const& p) { return static_cast<int>(p.white_balance_mode); };
    auto demosaic = [](raw::DevelopParams const& p) { return static_cast<int>(p.demosaic); };
    auto highlights = [](raw::DevelopParams const& p) { return static_cast<int>(p.highlights); };
    auto fbdd = [](raw::DevelopParams const& p) { return static_cast<int>(p.fbdd); };
    // The numbers are enum values, so reordering an enum breaks these rows. An unknown token gives
    // the default, which need not be 0: "AAHD" in capitals falls back to 3, while "aahd" is 6 and
    // "linear" is a real 0. "preset:3" is a token of the dialog's combo box and not a stored mode,
    // so it reads as 0, as shot.
    Case const cases[] = {
        {"WhiteBalance", "custom", 2, white},
        {"WhiteBalance", "auto", 1, white},
        {"WhiteBalance", "Auto", 0, white},
        {"WhiteBalance", "Custom", 0, white},
        {"WhiteBalance", "preset:3", 0, white},
        {"WhiteBalance", "", 0, white},
        {"Demosaic", "AAHD", 3, demosaic},
        {"Demosaic", "aahd", 6, demosaic},
        {"Demosaic", "dht", 5, demosaic},
        {"Demosaic", "linear", 0, demosaic},
        {"Highlights", "rebuild", 3, highlights},
        {"Highlights", "Blend", 0, highlights},
        {"Fbdd", "full", 2, fbdd},
        {"Fbdd", "FULL", 0, fbdd},
    };
    for (Case const& c : cases) {
        test::clear_test_settings();
        store_raw_setting(c.key, QString::fromLatin1(c.stored));
        EXPECT_EQ(c.field(saved_raw_develop_params()), c.expected) << c.key << " " << c.stored;
    }
    // A null token takes the same fallback as an unknown one.
    EXPECT_EQ(demosaic_from_token(QString()), 3);
    EXPECT_EQ(demosaic_from_token("vng"), 1);
}

TEST_F(RawDevelopSettingsTest, ValuesOutsideATableWriteItsDefaultToken)
{
    // One value lies above the token table and one below it, so both ends of the lookup are tried.
    for (int demosaic : {9, -1}) {
        raw::DevelopParams params;
        params.demosaic = static_cast<raw::DemosaicMethod>(demosaic);
        params.highlights = static_cast<raw::HighlightMode>(7);
        params.white_balance_mode = static_cast<raw::WhiteBalanceMode>(5);
        params.fbdd = static_cast<raw::FbddMode>(3);
        save_raw_develop_params(params);
        EXPECT_EQ(app_settings().value("imports/rawDevelopDemosaic").toString(), "ahd");
        EXPECT_EQ(app_settings().value("imports/rawDevelopHighlights").toString(), "clip");
        EXPECT_EQ(app_settings().value("imports/rawDevelopWhiteBalance").toString(), "asShot");
        EXPECT_EQ(app_settings().value("imports/rawDevelopFbdd").toString(), "off");
    }
    // Saving does not clamp: 30000 reaches the store unchanged, and only reading brings it down to
    // 25000.
    raw::DevelopParams hot;
    hot.white_balance.temperature = 30000;
    save_raw_develop_params(hot);
    EXPECT_EQ(app_settings().value("imports/rawDevelopTemperature").toDouble(), 30000.0);
    EXPECT_EQ(saved_raw_develop_params().white_balance.temperature, 25000.0);
}

TEST_F(RawDevelopSettingsTest, RecordsInsideTheRangesRoundTrip)
{
    raw::DevelopParams first;
    first.white_balance_mode = raw::WhiteBalanceMode::custom;
    // Fractions are used on purpose: values between slider steps must come back exactly, as
    // EXPECT_EQ allows no tolerance.
    first.white_balance = {3217.5, -42.25};
    first.exposure_ev = 1.37;
    first.highlights = raw::HighlightMode::rebuild;
    first.auto_brighten = true;
    first.brightness = 2.5;
    first.tone = {-12.5, 33, 99};
    first.saturation = -100;
    first.vibrance = 64;
    first.demosaic = raw::DemosaicMethod::aahd;
    first.denoise = 750;
    first.fbdd = raw::FbddMode::light;
    first.half_size = true;
    // Sets modes the first record does not use and leaves every number at its default.
    raw::DevelopParams second;
    second.white_balance_mode = raw::WhiteBalanceMode::automatic;
    second.demosaic = raw::DemosaicMethod::dht;
    second.fbdd = raw::FbddMode::full;
    second.highlights = raw::HighlightMode::blend;
    // The store is not cleared between the two records. The second must therefore overwrite all
    // that the first left behind; if defaults were skipped on saving, its saturation would read
    // back as -100 and not 0.
    for (raw::DevelopParams const& params : {first, second}) {
        save_raw_develop_params(params);
        raw::DevelopParams const read = saved_raw_develop_params();
        EXPECT_EQ(read.white_balance_mode, params.white_balance_mode);
        EXPECT_EQ(read.white_balance.temperature, params.white_balance.temperature);
        EXPECT_EQ(read.white_balance.tint, params.white_balance.tint);
        EXPECT_EQ(read.exposure_ev, params.exposure_ev);
        EXPECT_EQ(read.highlights, params.highlights);
        EXPECT_EQ(read.auto_brighten, params.auto_brighten);
        EXPECT_EQ(read.brightness, params.brightness);
        EXPECT_EQ(read.tone.contrast, params.tone.contrast);
        EXPECT_EQ(read.tone.highlights, params.tone.highlights);
        EXPECT_EQ(read.tone.shadows, params.tone.shadows);
        EXPECT_EQ(read.saturation, params.saturation);
        EXPECT_EQ(read.vibrance, params.vibrance);
        EXPECT_EQ(read.demosaic, params.demosaic);
        EXPECT_EQ(read.denoise, params.denoise);
        EXPECT_EQ(read.fbdd, params.fbdd);
        EXPECT_EQ(read.half_size, params.half_size);
    }
}

} // namespace
