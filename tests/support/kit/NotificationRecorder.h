#pragma once

#include "KestroveKit/Store/WorkspaceStore.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrove::test {

// Records the store's change notifications, in order, while it lives: the property of every
// did-change, and, for watched properties, the value each did-change left behind.
class NotificationRecorder {
public:
    explicit NotificationRecorder(std::shared_ptr<WorkspaceStore> store);
    ~NotificationRecorder();
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    // Every did-change, oldest first.
    const std::vector<StoreProperty>& changes() const { return changes_; }
    // Their names, for readable failures.
    std::vector<std::string> changeNames() const;
    std::size_t count(StoreProperty property) const;
    // How many will-change notifications were not yet followed by their did-change.
    std::size_t openChanges() const { return open_; }
    void clear();

    // Samples `read` after each did-change of `property`: `samples(property)` then lists the values.
    void watch(StoreProperty property, std::function<std::string()> read);
    std::vector<std::string> samples(StoreProperty property) const;

private:
    struct Watch {
        StoreProperty property;
        std::function<std::string()> read;
        std::vector<std::string> values;
    };

    std::shared_ptr<WorkspaceStore> store_;
    std::uint64_t listener_ = 0;
    std::vector<StoreProperty> changes_;
    std::vector<Watch> watches_;
    std::size_t open_ = 0;
};

} // namespace kestrove::test
