#pragma once

#include <boost/preprocessor/seq/enum.hpp>
#include <boost/preprocessor/seq/transform.hpp>
#include <boost/preprocessor/tuple/elem.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

// Enumerations that travel as JSON texts, each case with a fixed raw text.
//
//   KESTROVE_STRING_ENUM(SetupStop, (connectAI, "connectAI"), (done, "done"))
//       strict: a text that names no case fails the decoding.
//   KESTROVE_FORWARD_COMPATIBLE_ENUM(StageCategory, (backlog, "backlog"),
//                                    (inProgress, "in_progress"), (unknown, "unknown"))
//       any text that names no case reads as `unknown`, which must be the last case.
//   KESTROVE_STRING_ENUM_WITH_FALLBACK(Kind, other, (note, "note"), (other, "other"))
//       any text that names no case reads as the named case.
//
// Each declares `enum class Name` at namespace scope (name nested types Outer_Inner or similar
// and alias them inside the record). rawValue(e), fromRawValue<E>(text) and allCases<E>() work
// for every such enumeration; the record coder reads and writes them; a JSON value that is no
// text always fails. Equality is by case; hashing feeds the raw text.

namespace kestrove {

struct StringEnumTable {
    std::string_view typeName;
    const std::string_view* texts; // indexed by the case's position
    std::size_t count;
    std::ptrdiff_t fallback; // the case for texts that name no case; -1 when they fail
};

template <class E>
concept StringEnum = std::is_enum_v<E> && requires(E* tag) {
    { kestroveStringEnumTable(tag) } -> std::same_as<StringEnumTable>;
};

template <StringEnum E>
constexpr StringEnumTable stringEnumTable() noexcept
{
    return kestroveStringEnumTable(static_cast<E*>(nullptr));
}

template <StringEnum E>
constexpr std::string_view rawValue(E value) noexcept
{
    return stringEnumTable<E>().texts[static_cast<std::size_t>(value)];
}

// Exact comparison: letter case counts, nothing is trimmed or converted.
template <StringEnum E>
constexpr std::optional<E> fromRawValue(std::string_view text) noexcept
{
    constexpr StringEnumTable table = stringEnumTable<E>();
    for (std::size_t i = 0; i < table.count; ++i)
        if (table.texts[i] == text)
            return static_cast<E>(i);
    return std::nullopt;
}

template <StringEnum E>
constexpr std::optional<E> fallbackCase() noexcept
{
    constexpr StringEnumTable table = stringEnumTable<E>();
    if constexpr (table.fallback < 0)
        return std::nullopt;
    else
        return static_cast<E>(table.fallback);
}

template <StringEnum E>
constexpr auto allCases() noexcept
{
    constexpr std::size_t count = stringEnumTable<E>().count;
    std::array<E, count> cases{};
    for (std::size_t i = 0; i < count; ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

namespace coding {

constexpr bool distinctTexts(const StringEnumTable& table) noexcept
{
    for (std::size_t i = 0; i < table.count; ++i)
        for (std::size_t j = i + 1; j < table.count; ++j)
            if (table.texts[i] == table.texts[j])
                return false;
    return true;
}

constexpr bool endsWithUnknown(const StringEnumTable& table) noexcept
{
    return table.count > 0 && table.texts[table.count - 1] == "unknown";
}

} // namespace coding
} // namespace kestrove

template <kestrove::StringEnum E>
struct std::hash<E> {
    std::size_t operator()(E value) const noexcept
    {
        return std::hash<std::string_view>{}(kestrove::rawValue(value));
    }
};

#define KESTROVE_DETAIL_ENUM_CASE_NAME(s, data, element) BOOST_PP_TUPLE_ELEM(2, 0, element)
#define KESTROVE_DETAIL_ENUM_CASE_TEXT(s, data, element) BOOST_PP_TUPLE_ELEM(2, 1, element)
#define KESTROVE_DETAIL_ENUM_CASES(what, ...)                                                                 \
    BOOST_PP_SEQ_ENUM(BOOST_PP_SEQ_TRANSFORM(what, _, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__)))

#define KESTROVE_DETAIL_STRING_ENUM(Name, fallbackIndex, ...)                                                 \
    enum class Name { KESTROVE_DETAIL_ENUM_CASES(KESTROVE_DETAIL_ENUM_CASE_NAME, __VA_ARGS__) };              \
    inline constexpr std::string_view kestroveStringEnumTexts_##Name[] = {                                   \
        KESTROVE_DETAIL_ENUM_CASES(KESTROVE_DETAIL_ENUM_CASE_TEXT, __VA_ARGS__)};                            \
    [[maybe_unused]] constexpr ::kestrove::StringEnumTable kestroveStringEnumTable(Name*) noexcept           \
    {                                                                                                         \
        return {#Name, kestroveStringEnumTexts_##Name, std::size(kestroveStringEnumTexts_##Name),             \
                static_cast<std::ptrdiff_t>(fallbackIndex)};                                                  \
    }                                                                                                         \
    static_assert(::kestrove::coding::distinctTexts(kestroveStringEnumTable(static_cast<Name*>(nullptr))),    \
                  #Name ": two cases share a raw text")

#define KESTROVE_STRING_ENUM(Name, ...) KESTROVE_DETAIL_STRING_ENUM(Name, -1, __VA_ARGS__)

#define KESTROVE_STRING_ENUM_WITH_FALLBACK(Name, fallbackName, ...)                                           \
    KESTROVE_DETAIL_STRING_ENUM(Name, Name::fallbackName, __VA_ARGS__)

#define KESTROVE_FORWARD_COMPATIBLE_ENUM(Name, ...)                                                           \
    KESTROVE_DETAIL_STRING_ENUM(Name, Name::unknown, __VA_ARGS__);                                            \
    static_assert(static_cast<std::size_t>(Name::unknown) + 1                                                 \
                          == std::size(kestroveStringEnumTexts_##Name)                                        \
                      && ::kestrove::coding::endsWithUnknown(                                                 \
                          kestroveStringEnumTable(static_cast<Name*>(nullptr))),                              \
                  #Name ": the last case must be unknown, written \"unknown\"")
