#pragma once

// Answers to inbox items (see WorkspaceStore::answerInboxItem).

#include "KestroveKit/Store/WorkspaceStoreRequests.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace kestrove {
namespace detail {

template <class R>
Task<R> inboxAnswer(std::shared_ptr<WorkspaceStore> store, std::optional<std::string> key, Task<R> send)
{
    if (!key) co_return co_await std::move(send);
    // Refused here, before the first suspension, so of two answers for one key only one is sent.
    store->beginInboxAnswer(*key);
    // Built before the await: GCC 12 mishandles captures of temporaries inside co_await.
    std::function<void(bool)> settle = [store, answered = *key, epoch = store->companyEpoch()](bool succeeded) {
        store->endInboxAnswer(answered, succeeded, epoch);
    };
    co_return co_await settledJob<R>(std::move(send), std::move(settle));
}

} // namespace detail

template <class R>
Task<R> WorkspaceStore::answerInboxItem(std::optional<std::string> key, Task<R> send)
{
    return detail::inboxAnswer<R>(shared_from_this(), std::move(key), std::move(send));
}

} // namespace kestrove
