#pragma once

#include "internal/api/Client.h"
#include "internal/api/Inbox.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::cli {

// One action offered for an inbox item or a call transcript.
struct inboxAction {
    std::string key;    // one lower-case letter
    std::string label;
    std::string prompt;  // empty when the action needs no text
    bool optional = false;
    bool view = false;  // shows the item's Task page instead of acting
    // Sends the action's requests; gives the message printed on success.
    std::function<std::string(const api::Context& ctx, const std::string& text)> run;
};

// The title of a kind of inbox item ("Decisions", "Asked of you", ...).
std::string kindTitle(std::string_view kind);
// The items of the fixed kinds first, kind by kind, then every other item; each in given order.
std::vector<api::InboxItem> sortInbox(const std::vector<api::InboxItem>& items);
// The knowledge item's reference, else the Task's identifier, else the Project's key.
std::string itemReference(const api::InboxItem& item);

// A person chose to stop going through the inbox.
class stopTriage : public std::runtime_error {
public:
    stopTriage() : std::runtime_error("stopped") {}
};

} // namespace kestrove::cli
