#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

// Go's formatting verbs, which the tool's messages are written in.
namespace kestrove::ui {

// One value handed to Sprintf. Built implicitly from the argument; it keeps its own copy of the
// text, so temporaries are fine.
class FormatArg {
public:
    enum class Kind { text, signedInteger, unsignedInteger, floating, boolean, error };

    FormatArg(const char* text);
    FormatArg(char* text) : FormatArg(static_cast<const char*>(text)) {}
    // Other pointers would quietly print as booleans.
    template <typename T>
    FormatArg(const T* pointer) = delete;
    FormatArg(std::string_view text);
    FormatArg(const std::string& text);
    FormatArg(const std::filesystem::path& path);
    FormatArg(bool value);
    FormatArg(double value);
    FormatArg(float value);
    template <std::signed_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T value) : kind_(Kind::signedInteger), signed_(static_cast<std::int64_t>(value))
    {
    }
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T value) : kind_(Kind::unsignedInteger), unsigned_(static_cast<std::uint64_t>(value))
    {
    }
    // Errors print their text (what()) under %v, %w, %s and %q.
    FormatArg(const std::exception& error);
    FormatArg(const std::exception_ptr& error);
    FormatArg(const std::error_code& error);

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    std::int64_t signedValue() const { return signed_; }
    std::uint64_t unsignedValue() const { return unsigned_; }
    double floatingValue() const { return floating_; }
    bool booleanValue() const { return boolean_; }

private:
    Kind kind_;
    std::string text_;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double floating_ = 0;
    bool boolean_ = false;
};

// Formats with Go's fmt rules for the verbs %v %s %q %d %x %X %o %b %c %t %f %e %g %w %%, with
// the flags - + 0 # and blank, a width and a precision. A verb that does not suit its argument
// writes Go's marker ("%!d(string=abc)"), a missing argument "%!d(MISSING)", leftover arguments
// "%!(EXTRA int=1)"; nothing throws.
std::string Sprintfv(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Sprintf(std::string_view format, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return Sprintfv(format, std::span<const FormatArg>(list.data(), list.size()));
}

// Go's strconv.Quote: double quotes; \" and \\; \a \b \f \n \r \t \v; \xNN for other control
// bytes and for bytes that are not UTF-8; \uNNNN or \UNNNNNNNN for characters Go does not
// count as printable; printable Unicode as it is.
std::string Quote(std::string_view text);
// As Quote, with every character outside ASCII escaped too (Go's QuoteToASCII).
std::string QuoteToASCII(std::string_view text);

} // namespace kestrove::ui
