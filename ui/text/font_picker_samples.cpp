#include "ui/text/font_picker_samples.h"

#include "ui/text/font_picker_combo.h"

#include <QFont>
#include <QFontMetrics>

#include <array>
#include <utility>

namespace velmor::ui {

namespace {

using WS = QFontDatabase::WritingSystem;

// The toolkit's samples for these are a few letters of the alphabet; a word
// or a greeting shows the face better.
constexpr std::array<std::pair<WS, char16_t const*>, 15> built_in_samples = {{
    {QFontDatabase::Greek, u"Ελληνικά αλφάβητο"},
    {QFontDatabase::Cyrillic, u"Русский язык"},
    {QFontDatabase::Armenian, u"Հայերեն"},
    {QFontDatabase::Hebrew, u"עברית דג סקרן שט בים"},
    {QFontDatabase::Arabic, u"العربية أبجد هوز حطي"},
    {QFontDatabase::Devanagari, u"हिन्दी नमस्ते संसार"},
    {QFontDatabase::Bengali, u"বাংলা নমস্কার"},
    {QFontDatabase::Tamil, u"தமிழ் வணக்கம்"},
    {QFontDatabase::Thai, u"ไทย สวัสดีครับ"},
    {QFontDatabase::Georgian, u"ქართული"},
    {QFontDatabase::SimplifiedChinese, u"简体中文 字体样本"},
    {QFontDatabase::TraditionalChinese, u"繁體中文 字體樣本"},
    {QFontDatabase::Japanese, u"日本語 かなカナ漢字のサンプル"},
    {QFontDatabase::Korean, u"한국어 다람쥐 헌 쳇바퀴에 타고파"},
    {QFontDatabase::Vietnamese, u"Tiếng Việt"},
}};

} // namespace

QList<WS> const& preferred_writing_system_order()
{
    static QList<WS> const order = {QFontDatabase::Latin, QFontDatabase::Japanese, QFontDatabase::Korean,
        QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese, QFontDatabase::Cyrillic,
        QFontDatabase::Greek, QFontDatabase::Arabic, QFontDatabase::Hebrew, QFontDatabase::Thai,
        QFontDatabase::Devanagari, QFontDatabase::Vietnamese, QFontDatabase::Symbol};
    return order;
}

QList<WS> writing_systems_in_display_order(QList<WS> const& supported)
{
    QList<WS> ordered;
    for (WS system : preferred_writing_system_order()) {
        if (supported.contains(system)) {
            ordered.append(system);
        }
    }
    for (WS system : supported) {
        if (!ordered.contains(system)) {
            ordered.append(system);
        }
    }
    return ordered;
}

QString writing_system_sample(WS system)
{
    for (auto const& [known, sample] : built_in_samples) {
        if (known == system) {
            return QString::fromUtf16(sample);
        }
    }
    return QFontDatabase::writingSystemSample(system);
}

QString latin_font_sample()
{
    return FontPickerCombo::tr("The quick brown fox jumps over the lazy dog. 0123456789");
}

QString drawable_sample_characters(QString const& sample, QFont const& font)
{
    QFontMetrics const metrics(font);
    QString kept;
    kept.reserve(sample.size());
    for (QChar const c : sample) {
        if (c.isSpace() || (!c.isSurrogate() && metrics.inFont(c))) {
            kept.append(c);
        }
    }
    return kept;
}

qsizetype non_space_character_count(QString const& text)
{
    qsizetype count = 0;
    for (QChar const c : text) {
        count += c.isSpace() ? 0 : 1;
    }
    return count;
}

QString symbol_font_sample(QFont const& font)
{
    QString const own = drawable_sample_characters(QStringLiteral("ABCDEFGH abcdefgh 123"), font);
    if (non_space_character_count(own) > 5) {
        return own;
    }
    QString const toolkit = drawable_sample_characters(QFontDatabase::writingSystemSample(QFontDatabase::Symbol), font);
    return non_space_character_count(toolkit) >= 3 ? toolkit : QString();
}

} // namespace velmor::ui
