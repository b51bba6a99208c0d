/*
 * Reads and writes the remembered company id in two ways: as decimal text under one key of the
 * user defaults, or as a plain field behind a mutex.
 */
#include "KestroveKit/Store/CompanyMemory.h"

#include "KestroveKit/Records/UserDefaults.h"

#include <charconv>

namespace kestrove {

UserDefaultsCompanyMemory::UserDefaultsCompanyMemory(std::shared_ptr<UserDefaults> defaults, std::string key)
    : defaults_(std::move(defaults)), key_(std::move(key))
{
}

std::optional<std::int64_t> UserDefaultsCompanyMemory::read() const
{
    const auto stored = defaults_->data(key_);
    if (!stored || stored->empty()) return std::nullopt;
    std::int64_t id = 0;
    const char* end = stored->data() + stored->size();
    // from_chars stops at the first character that is no digit, so the stop must be checked as
    // well as the error: "12a" gives 12 but stops at the "a" and reads as none.
    const auto [stop, error] = std::from_chars(stored->data(), end, id);
    if (error != std::errc() || stop != end) return std::nullopt;
    return id;
}

void UserDefaultsCompanyMemory::write(std::optional<std::int64_t> id)
{
    if (id)
        defaults_->setData(key_, std::to_string(*id));
    else
        defaults_->remove(key_);
}

std::optional<std::int64_t> InMemoryCompanyMemory::read() const
{
    std::lock_guard guard(lock_);
    return id_;
}

void InMemoryCompanyMemory::write(std::optional<std::int64_t> id)
{
    std::lock_guard guard(lock_);
    id_ = id;
}

} // namespace kestrove
