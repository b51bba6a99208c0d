#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrove {

// Accumulates a hash from values fed in order. Values that compare equal must be fed the same
// way; the record coder and JSONValue feed their parts through one of these.
class Hasher {
public:
    void feed(std::uint64_t word) noexcept
    {
        state_ = (std::rotl(state_, 23) ^ word) * 0x9E3779B97F4A7C15ull;
    }

    void feedBool(bool value) noexcept { feed(value ? 1u : 0u); }

    // -0 feeds as +0 so that the two, which compare equal, hash alike.
    void feedDouble(double value) noexcept
    {
        if (value == 0.0)
            value = 0.0;
        feed(std::bit_cast<std::uint64_t>(value));
    }

    // Feeds the length first, so that ("ab", "c") and ("a", "bc") differ.
    void feedBytes(std::string_view bytes) noexcept
    {
        feed(bytes.size());
        const char* p = bytes.data();
        std::size_t n = bytes.size();
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            feed(word);
        }
        if (n > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            feed(word);
        }
    }

    std::uint64_t result() const noexcept
    {
        std::uint64_t h = state_;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB93FE53E5A85ull;
        h ^= h >> 33;
        return h;
    }

private:
    std::uint64_t state_ = 0x243F6A8885A308D3ull;
};

} // namespace kestrove
