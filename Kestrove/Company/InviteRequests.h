#pragma once

// The invitation requests the invitation screens start, each through the model's perform: none
// came back when the request failed (the model has told why). They run on after the view that
// started them; the view applies the answer only while it is still there.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;

Task<std::optional<Invitation>> performInvite(QPointer<AppModel> model, std::optional<std::string> emailAddress,
                                              std::optional<CompanyRole> role, std::vector<std::int64_t> projectIds);
Task<std::optional<Invitation>> performGuestInvite(QPointer<AppModel> model, std::int64_t projectId,
                                                   std::string emailAddress);

} // namespace kestrove::app
