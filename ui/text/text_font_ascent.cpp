#include "ui/text/text_font_ascent.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <mutex>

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

double measure_ascent_ratio(QFont const& font)
{
    QRawFont const raw = QRawFont::fromFont(font, QFontDatabase::Any);
    if (raw.isValid()) {
        QByteArray const table = raw.fontTable("OS/2");
        double const units_per_em = raw.unitsPerEm();
        if (table.size() >= 70 && units_per_em > 0.0) {
            auto const high = std::uint8_t(table[68]);
            auto const low = std::uint8_t(table[69]);
            auto const ascender = std::int16_t(std::uint16_t((high << 8) | low));
            if (ascender >= 1) {
                double const ratio = ascender / units_per_em;
                if (ratio > 0.0 && ratio <= 2.0) {
                    return ratio;
                }
            }
        }
    }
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
