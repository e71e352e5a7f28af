/*
 * Seeds a random engine and spells its outputs as UUID-shaped text.
 */
#include "core/model/random_id.h"

namespace velmor::detail {

std::mt19937_64 engine_seeded_from_system_random_device()
{
    std::random_device device("/dev/urandom");
    return std::mt19937_64(static_cast<std::mt19937_64::result_type>(device()));
}

std::string random_uuid_text(std::mt19937_64& engine)
{
    static constexpr char digits[] = "0123456789abcdef";
    static constexpr int group_lengths[] = {8, 4, 4, 4, 12};
    std::string text;
    text.reserve(36);
    for (int group = 0; group < 5; ++group) {
        if (group > 0)
            text.push_back('-');
        // Every digit is random, with none fixed for a UUID version or variant. An output ending
        // in hex 1a gives digit 10, an "a".
        for (int i = 0; i < group_lengths[group]; ++i)
            text.push_back(digits[engine() & 15]);
    }
    return text;
}

} // namespace velmor::detail
