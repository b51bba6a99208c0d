/*
 * Turns a list of fields into one hash by feeding them to a single Hasher, with feedValue()
 * choosing the encoding by type and recursing into optionals and vectors.
 */
#pragma once

#include "KestroveKit/Wire/Hasher.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace kestrove::design {

// Feeds the fields of a value in order, so that the hashes of the planners' value types
// agree with their field-by-field equality.
template <class T>
void feedValue(Hasher& hasher, const T& value);
// Declared before the definitions so that nested types, such as an optional of a vector, find
// these overloads instead of the general template.
template <class T>
void feedValue(Hasher& hasher, const std::optional<T>& value);
template <class T>
void feedValue(Hasher& hasher, const std::vector<T>& values);

template <class T>
void feedValue(Hasher& hasher, const std::optional<T>& value)
{
    hasher.feedBool(value.has_value());
    if (value)
        feedValue(hasher, *value);
}

template <class T>
void feedValue(Hasher& hasher, const std::vector<T>& values)
{
    // The size goes first so that {1}, {2, 3} and {1, 2}, {3} feed different sequences.
    hasher.feed(values.size());
    for (const T& value : values)
        feedValue(hasher, value);
}

template <class T>
void feedValue(Hasher& hasher, const T& value)
{
    // bool is also an integral type, so it must be tested first. A type that matches no branch
    // needs its own std::hash.
    if constexpr (std::same_as<T, bool>)
        hasher.feedBool(value);
    else if constexpr (std::floating_point<T>)
        hasher.feedDouble(static_cast<double>(value));
    else if constexpr (std::integral<T> || std::is_enum_v<T>)
        hasher.feed(static_cast<std::uint64_t>(value));
    else if constexpr (std::same_as<T, std::string>)
        hasher.feedBytes(value);
    else
        hasher.feed(std::hash<T>{}(value));
}

template <class... Fields>
std::size_t hashValues(const Fields&... fields)
{
    Hasher hasher;
    (feedValue(hasher, fields), ...);
    return static_cast<std::size_t>(hasher.result());
}

} // namespace kestrove::design
