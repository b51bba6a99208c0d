/*
 * Guards one optional token with a mutex; load returns a copy, so no caller holds a reference into
 * the guarded value.
 */
#include "KestroveKit/Store/TokenStore.h"

namespace kestrove {

std::optional<std::string> InMemoryTokenStore::load() const
{
    std::lock_guard guard(lock_);
    return token_;
}

void InMemoryTokenStore::save(std::string token)
{
    std::lock_guard guard(lock_);
    token_ = std::move(token);
}

void InMemoryTokenStore::remove() noexcept
{
    std::lock_guard guard(lock_);
    token_.reset();
}

} // namespace kestrove
