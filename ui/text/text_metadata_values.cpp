#include "ui/text/text_metadata_values.h"

#include <algorithm>
#include <limits>

namespace velmor::ui {

std::optional<QString> find_metadata_text(LayerMetadata const& metadata, char const* key)
{
    auto const it = metadata.find(key);
    if (it == metadata.end()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->second);
}

QString metadata_text_or_empty(LayerMetadata const& metadata, char const* key)
{
    return find_metadata_text(metadata, key).value_or(QString());
}

int leading_decimal_integer(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'
               || text[i] == '\f' || text[i] == '\v')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), limit);
    }
    value = negative ? -value : value;
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int metadata_int_or(LayerMetadata const& metadata, char const* key, int fallback)
{
    auto const it = metadata.find(key);
    if (it == metadata.end()) {
        return fallback;
    }
    return std::max(leading_decimal_integer(it->second), 1);
}

} // namespace velmor::ui
