/*
 * Keeps the values in one ordered map behind one mutex, which each method holds for its whole
 * body. Reads return copies, so no caller keeps a reference into the map once the lock is
 * released.
 */
#include "KestroveKit/Records/UserDefaults.h"

namespace kestrove {

std::optional<std::string> InMemoryUserDefaults::data(std::string_view key) const
{
    const std::lock_guard lock(mutex_);
    // The transparent std::less<> lets find take the string_view without building a std::string.
    const auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void InMemoryUserDefaults::setData(std::string_view key, std::string bytes)
{
    const std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(bytes));
}

void InMemoryUserDefaults::remove(std::string_view key)
{
    const std::lock_guard lock(mutex_);
    // Removing a key that is not stored does nothing.
    if (const auto found = values_.find(key); found != values_.end())
        values_.erase(found);
}

std::map<std::string, std::string, std::less<>> InMemoryUserDefaults::snapshot() const
{
    const std::lock_guard lock(mutex_);
    return values_;
}

} // namespace kestrove
