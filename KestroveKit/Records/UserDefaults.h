#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// Where the app keeps its own small records (this Mac's recording memory, the arrival memory,
// the saved filter). Values are opaque bytes; keys are compared byte for byte, so a key that
// embeds a server address stays exactly as the address was written.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The bytes stored under the key, or none.
    virtual std::optional<std::string> data(std::string_view key) const = 0;
    virtual void setData(std::string_view key, std::string bytes) = 0;
    virtual void remove(std::string_view key) = 0;

protected:
    UserDefaults() = default;
    UserDefaults(const UserDefaults&) = default;
    UserDefaults& operator=(const UserDefaults&) = default;
};

// Defaults that live only as long as the object: tests, the sample data. Safe to share between
// threads.
class InMemoryUserDefaults final : public UserDefaults {
public:
    std::optional<std::string> data(std::string_view key) const override;
    void setData(std::string_view key, std::string bytes) override;
    void remove(std::string_view key) override;

    // Every key currently stored, in byte order.
    std::map<std::string, std::string, std::less<>> snapshot() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace kestrove
