#pragma once

// The decisions screen: everything that waits on the signed-in user.

#include "KestroveKit/Async/Task.h"

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;

// One accepted (or rejected) Knowledge proposal: its inbox key and its Knowledge item.
struct SettledProposal {
    std::string key;
    std::int64_t knowledgeId = 0;

    friend bool operator==(const SettledProposal&, const SettledProposal&) = default;
};

class DecisionsView {
public:
    // Reopens the proposals one after another, reporting each failure and going on; the reopened
    // ones return to the queue, the first of them is brought forward and `closingMessage` confirms.
    // Failed ones stay settled. Outlives every view: it holds the model weakly.
    static Task<void> undoAccepted(QPointer<AppModel> model, std::vector<SettledProposal> proposals,
                                   std::string closingMessage);
};

} // namespace kestrove::app
