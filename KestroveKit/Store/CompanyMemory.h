#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kestrove {

class UserDefaults;

// Keeps the id of the company the user chose last. Implementations are shared and safe to call
// from any thread; neither operation fails.
class CompanyMemory {
public:
    virtual ~CompanyMemory() = default;
    virtual std::optional<std::int64_t> read() const = 0;
    // None forgets the company.
    virtual void write(std::optional<std::int64_t> id) = 0;
};

// The app's memory in the user defaults (the app uses the key "companyId"). The id is kept as
// decimal text; a value that is no whole number reads as none.
class UserDefaultsCompanyMemory final : public CompanyMemory {
public:
    UserDefaultsCompanyMemory(std::shared_ptr<UserDefaults> defaults, std::string key = "companyId");
    std::optional<std::int64_t> read() const override;
    void write(std::optional<std::int64_t> id) override;

private:
    std::shared_ptr<UserDefaults> defaults_;
    std::string key_;
};

// Memory only, for the sample data: nothing reaches the user's settings.
class InMemoryCompanyMemory final : public CompanyMemory {
public:
    explicit InMemoryCompanyMemory(std::optional<std::int64_t> id = std::nullopt) : id_(id) {}
    std::optional<std::int64_t> read() const override;
    void write(std::optional<std::int64_t> id) override;

private:
    mutable std::mutex lock_;
    std::optional<std::int64_t> id_;
};

} // namespace kestrove
