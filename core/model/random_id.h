#pragma once

#include <random>
#include <string>

namespace velmor::detail {

// A 64-bit Mersenne Twister seeded with one 32-bit value from the system
// random device ("/dev/urandom").
std::mt19937_64 engine_seeded_from_system_random_device();

// 36 characters in 8-4-4-4-12 groups of lower-case hex digits, one engine
// output per digit (its low four bits), "-" between groups.
std::string random_uuid_text(std::mt19937_64& engine);

} // namespace velmor::detail
