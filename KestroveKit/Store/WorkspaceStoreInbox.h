#pragma once

// Answers to inbox items (see WorkspaceStore::answerInboxItem).

#include "KestroveKit/Store/WorkspaceStore.h"

#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace kestrove {
namespace detail {

template <class R>
Task<R> inboxAnswer(std::shared_ptr<WorkspaceStore> store, std::optional<std::string> key, Task<R> send)
{
    if (!key) co_return co_await std::move(send);
    // Refused here, before the first suspension, so of two answers for one key only one is sent.
    store->beginInboxAnswer(*key);
    const auto epoch = store->companyEpoch();
    std::exception_ptr failure;
    if constexpr (std::is_void_v<R>) {
        try {
            co_await std::move(send);
        } catch (...) {
            failure = std::current_exception();
        }
        store->endInboxAnswer(*key, !failure, epoch);
        if (failure) std::rethrow_exception(failure);
    } else {
        std::optional<R> result;
        try {
            result.emplace(co_await std::move(send));
        } catch (...) {
            failure = std::current_exception();
        }
        store->endInboxAnswer(*key, !failure, epoch);
        if (failure) std::rethrow_exception(failure);
        co_return std::move(*result);
    }
}

} // namespace detail

template <class R>
Task<R> WorkspaceStore::answerInboxItem(std::optional<std::string> key, Task<R> send)
{
    return detail::inboxAnswer<R>(shared_from_this(), std::move(key), std::move(send));
}

} // namespace kestrove
