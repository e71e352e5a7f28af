#include "ui/text/text_font_ascent.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>

#ifdef VELMOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace velmor::ui {

namespace {

struct AscentRatioCache {
    std::mutex mutex;
    QHash<QString, double> ratios;
};

AscentRatioCache& ascent_ratio_cache()
{
    static AscentRatioCache cache;
    return cache;
}

std::optional<double> typo_ascender_ratio(QRawFont const& raw)
{
    if (!raw.isValid()) {
        return std::nullopt;
    }
    QByteArray const table = raw.fontTable("OS/2");
    double const units_per_em = raw.unitsPerEm();
    if (table.size() < 70 || units_per_em <= 0.0) {
        return std::nullopt;
    }
    auto const high = std::uint8_t(table[68]);
    auto const low = std::uint8_t(table[69]);
    auto const ascender = std::int16_t(std::uint16_t((high << 8) | low));
    double const ratio = ascender / units_per_em;
    if (ascender < 1 || ratio <= 0.0 || ratio > 2.0) {
        return std::nullopt;
    }
    return ratio;
}

#ifdef VELMOR_HAVE_FONTCONFIG
// A face the toolkit drew from a Type 1 file has no OS/2 table, and its
// metrics ascent is the font's bounding box, well above its letters; the
// same face installed as OpenType (as the URW fonts are, beside their Type 1
// files) holds the ascender that typesetters place the first line by.
std::optional<double> installed_sfnt_ascender_ratio(QRawFont const& raw)
{
    if (!raw.isValid() || raw.familyName().isEmpty()) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return std::nullopt;
    }
    QByteArray const family = raw.familyName().toUtf8();
    QByteArray const style = raw.styleName().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.constData()));
    if (!style.isEmpty()) {
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<FcChar8 const*>(style.constData()));
    }
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* fonts = objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    std::optional<double> ratio;
    for (int i = 0; fonts != nullptr && i < fonts->nfont && !ratio; ++i) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch) {
            continue;
        }
        if (FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) {
            index = 0;
        }
        QByteArray const kind(reinterpret_cast<char const*>(format));
        // A file of several faces would be read at its first only.
        if (index != 0 || (kind != "TrueType" && kind != "CFF")) {
            continue;
        }
        ratio = typo_ascender_ratio(QRawFont(QString::fromUtf8(reinterpret_cast<char const*>(file)), 12.0));
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    if (objects != nullptr) {
        FcObjectSetDestroy(objects);
    }
    FcPatternDestroy(pattern);
    return ratio;
}
#endif

double measure_ascent_ratio(QFont const& font)
{
    QRawFont const raw = QRawFont::fromFont(font, QFontDatabase::Any);
    if (std::optional<double> const ratio = typo_ascender_ratio(raw)) {
        return *ratio;
    }
#ifdef VELMOR_HAVE_FONTCONFIG
    if (std::optional<double> const ratio = installed_sfnt_ascender_ratio(raw)) {
        return *ratio;
    }
#endif
    QFontMetricsF const metrics(font);
    double const em = font.pixelSize() >= 1 ? double(font.pixelSize()) : std::max(metrics.height(), 1.0);
    return std::clamp(metrics.ascent() / em, 0.5, 1.2);
}

} // namespace

QString font_ascent_ratio_key(QFont const& font)
{
    QStringList const families = font.families().isEmpty() ? QStringList{font.family()} : font.families();
    return families.join(QLatin1Char('|')) + QLatin1Char('#') + font.styleName() + QLatin1Char('#')
        + QString::number(int(font.weight())) + (font.style() != QFont::StyleNormal ? QLatin1Char('i') : QLatin1Char('r'));
}

double font_ascent_ratio(QFont const& font)
{
    QString const key = font_ascent_ratio_key(font);
    AscentRatioCache& cache = ascent_ratio_cache();
    {
        std::lock_guard const lock(cache.mutex);
        if (auto it = cache.ratios.constFind(key); it != cache.ratios.cend()) {
            return it.value();
        }
    }
    double const ratio = measure_ascent_ratio(font);
    std::lock_guard const lock(cache.mutex);
    cache.ratios.insert(key, ratio);
    return ratio;
}

} // namespace velmor::ui
