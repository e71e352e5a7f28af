#include "ui/text/font_matching.h"

#include "ui/text/font_family_names.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_run_fields.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <vector>

namespace velmor::ui {

namespace {

QLatin1String const arabic_face("Noto Naskh Arabic");
QLatin1String const psd_placeholder_family("PSD Text");

// The database's families with their folded names and match keys, read
// again whenever the application says its fonts changed.
struct InstalledFamilies {
    QStringList names;
    QHash<QString, qsizetype> by_folded_name; // first index of each folded name
    QHash<QString, qsizetype> by_key;         // first index of each non-empty key
};

int& font_database_generation()
{
    static int generation = 0;
    return generation;
}

InstalledFamilies const& installed_families()
{
    static InstalledFamilies families;
    static int built_generation = -1;
    static bool watching = false;
    if (!watching && qGuiApp != nullptr) {
        watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
            [] { ++font_database_generation(); });
    }
    if (built_generation != font_database_generation() || !watching) {
        built_generation = font_database_generation();
        families = InstalledFamilies{};
        families.names = font_families_without_foundries(QFontDatabase::families());
        // Lookups keep the first entry of a name or key: the database's order.
        for (qsizetype i = 0; i < families.names.size(); ++i) {
            QString const& name = families.names[i];
            QString const folded = name.toCaseFolded();
            if (!families.by_folded_name.contains(folded)) {
                families.by_folded_name.insert(folded, i);
            }
            QString const key = font_family_match_key(name);
            if (!key.isEmpty() && !families.by_key.contains(key)) {
                families.by_key.insert(key, i);
            }
        }
    }
    return families;
}

bool family_names_equal(QString const& a, QString const& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool is_arabic_face(QString const& family)
{
    return family_names_equal(family.simplified(), arabic_face);
}

} // namespace

QString application_font_family()
{
    return font_family_without_foundry(QFontInfo(QGuiApplication::font()).family());
}

QStringList installed_font_families()
{
    return installed_families().names;
}

QString font_family_match_key(QString const& name)
{
    QString key;
    QString const folded = name.toCaseFolded();
    key.reserve(folded.size());
    for (QChar const c : folded) {
        if (c.unicode() < 128) {
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
                key.append(c);
            }
        } else if (c.isLetterOrNumber()) {
            key.append(c);
        }
    }
    return key;
}

std::optional<QString> find_installed_font_family(QString const& name)
{
    QString const trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    InstalledFamilies const& families = installed_families();
    if (auto it = families.by_folded_name.constFind(trimmed.toCaseFolded()); it != families.by_folded_name.cend()) {
        return families.names[it.value()];
    }
    QString const key = font_family_match_key(trimmed);
    if (!key.isEmpty()) {
        if (auto it = families.by_key.constFind(key); it != families.by_key.cend()) {
            return families.names[it.value()];
        }
    }
    return std::nullopt;
}

std::optional<FontFamilyStyleMatch> split_font_family_and_style(QString const& name)
{
    QString const trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    std::optional<FontFamilyStyleMatch> best;
    for (QString const& family : installed_families().names) {
        qsizetype const length = family.size();
        if (length == 0 || length >= trimmed.size() || !trimmed.startsWith(family, Qt::CaseInsensitive)) {
            continue;
        }
        QChar const separator = trimmed.at(length);
        if (separator != QLatin1Char('-') && separator != QLatin1Char(' ')) {
            continue;
        }
        if (best && best->family.size() >= length) {
            continue;
        }
        QString const style = trimmed.mid(length + 1).trimmed();
        if (style.isEmpty()) {
            continue;
        }
        for (QString const& listed : QFontDatabase::styles(family)) {
            if (family_names_equal(listed, style)) {
                best = FontFamilyStyleMatch{family, listed};
                break;
            }
        }
    }
    return best;
}

QString resolve_font_family(QString const& name)
{
    QString const trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return application_font_family();
    }
    return find_installed_font_family(trimmed).value_or(trimmed);
}

QStringList text_family_list(QString const& family)
{
    QString const resolved = resolve_font_family(family);
    if (!is_arabic_face(resolved)) {
        return {resolved};
    }
    static constexpr char const* companions[] = {
        "Adobe Arabic", "Adobe Clean Serif", "Minion Pro", "Times New Roman", "Georgia", "Noto Serif", "Arial"};
    InstalledFamilies const& families = installed_families();
    QString companion;
    for (char const* candidate : companions) {
        auto it = families.by_folded_name.constFind(QString::fromLatin1(candidate).toCaseFolded());
        if (it != families.by_folded_name.cend()) {
            companion = families.names[it.value()];
            break;
        }
    }
    if (companion.isEmpty()) {
        companion = application_font_family();
    }
    return {companion, resolved};
}

void apply_text_anti_alias_mode(QFont& font, int anti_alias)
{
    if (anti_alias < 1) {
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        return;
    }
    font.setStyleStrategy(QFont::PreferAntialias);
    switch (anti_alias) {
    case 1:
    case 4:
    case 5:
        font.setHintingPreference(QFont::PreferFullHinting);
        break;
    case 2:
    case 6:
        font.setHintingPreference(QFont::PreferVerticalHinting);
        break;
    default:
        font.setHintingPreference(QFont::PreferNoHinting);
        break;
    }
}

QFont make_text_run_font(QString const& family, int pixel_size, bool bold, bool italic, int anti_alias)
{
    QFont font;
    font.setFamilies(text_family_list(family));
    font.setPixelSize(std::clamp(pixel_size, 1, max_text_pixel_size));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    if (!find_installed_font_family(family)) {
        if (auto const split = split_font_family_and_style(family)) {
            font.setFamilies({split->family});
            font.setStyleName(split->style);
        }
    }
    apply_text_anti_alias_mode(font, anti_alias);
    return font;
}

namespace {

std::optional<QString> font_display_family(QFont const& font)
{
    QStringList const families = font.families();
    if (families.size() >= 2 && is_arabic_face(families[1])) {
        return families[1].simplified();
    }
    QString const family = font_family_without_foundry(font.family());
    if (!family.isEmpty()) {
        return family;
    }
    return std::nullopt;
}

} // namespace

QString text_format_family(QTextCharFormat const& format, QString const& fallback_family)
{
    QString const own = format.property(TextFamilyProperty).toString().trimmed();
    if (!own.isEmpty()) {
        return own;
    }
    if (auto const family = font_display_family(format.font())) {
        return *family;
    }
    QString const fallback = fallback_family.trimmed();
    return fallback.isEmpty() ? application_font_family() : fallback;
}

QString text_font_family(QFont const& font)
{
    return font_display_family(font).value_or(application_font_family());
}

QFont font_for_stored_family(QString const& name)
{
    if (find_installed_font_family(name)) {
        return QFont(name);
    }
    if (auto const split = split_font_family_and_style(name)) {
        return QFont(split->family);
    }
    return QFont(name);
}

bool font_family_is_missing(QString const& name)
{
    QString const trimmed = name.trimmed();
    return !trimmed.isEmpty() && !family_names_equal(trimmed, psd_placeholder_family)
        && !find_installed_font_family(trimmed) && !split_font_family_and_style(trimmed);
}

void append_missing_font_family(QStringList& missing, QString const& name)
{
    if (!font_family_is_missing(name)) {
        return;
    }
    QString const trimmed = name.trimmed();
    QString const key = font_family_match_key(trimmed);
    bool const listed = std::any_of(missing.cbegin(), missing.cend(), [&](QString const& entry) {
        return family_names_equal(entry, trimmed) || (!key.isEmpty() && font_family_match_key(entry) == key);
    });
    if (!listed) {
        missing.push_back(trimmed);
    }
}

QStringList missing_text_layer_fonts(QString const& base_family, QString const& runs)
{
    QStringList missing;
    append_missing_font_family(missing, base_family);
    for (QString const& raw : run_string_lines(runs)) {
        QString const line = raw.trimmed();
        if (line.isEmpty() || line == QLatin1String("v1")) {
            continue;
        }
        QStringList const fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 7) {
            append_missing_font_family(missing, decode_run_family(fields[6]));
        }
    }
    return missing;
}

} // namespace velmor::ui
