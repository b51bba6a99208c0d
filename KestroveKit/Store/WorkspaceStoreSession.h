#pragma once

// The workspace load's order, open to tests: the loads it runs are passed in.

#include "KestroveKit/Store/WorkspaceStore.h"

#include <functional>
#include <memory>

namespace kestrove::detail {

using LoadMaker = std::function<Task<void>()>;

// With a company: the account and the company's data side by side; when the company changed
// meanwhile (and the session still stands), the new company's data once more. Without one:
// the account, then the company's data when the account chose one. A null companyData is
// skipped.
Task<void> loadWorkspaceWith(std::shared_ptr<WorkspaceStore> store, LoadMaker account, LoadMaker companyData);

// The cached load of the signed-in account ("me", snapshot key account), applied by applyAccount.
Task<void> loadAccountCached(std::shared_ptr<WorkspaceStore> store);

} // namespace kestrove::detail
