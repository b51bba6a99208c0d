#pragma once

// The cached loader without a snapshot, for loads whose answer goes into the store through one
// of its own steps.

#include "KestroveKit/Store/WorkspaceStoreRequests.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kestrove::detail {

// `apply` stores an answer; `onNotFound`, when given, takes the place of a 404 failure.
template <class Value>
Task<void> loadInto(std::shared_ptr<WorkspaceStore> store, Endpoint<Value> endpoint,
                    std::type_identity_t<std::function<void(WorkspaceStore&, Value)>> apply,
                    std::function<void(WorkspaceStore&)> onNotFound = nullptr)
{
    CachedLoad<Value> load;
    load.endpoint = std::move(endpoint);
    std::weak_ptr<WorkspaceStore> weak = store;
    load.apply = [weak, apply = std::move(apply)](Value value) {
        if (auto held = weak.lock()) apply(*held, std::move(value));
    };
    if (onNotFound) {
        load.onNotFound = [weak, onNotFound = std::move(onNotFound)] {
            if (auto held = weak.lock()) onNotFound(*held);
        };
    }
    return store->loadCached(std::move(load));
}

} // namespace kestrove::detail
