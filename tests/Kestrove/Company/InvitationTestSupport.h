/*
 * Builds invitations, projects and server answers with fixed dates and people, so that tests vary
 * just what they check. A test makes a record first, then wraps it as the JSON body it hands to
 * its transport. The role helper drives a real menu instead and needs a running QApplication.
 */
#pragma once

// Invitations as the server sends them, for the invitation screens' tests.

#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <optional>
#include <string>

namespace kestrove::test {

inline Invitation sentInvitation(std::int64_t id, std::optional<std::string> email, std::optional<std::string> code,
                                 std::optional<bool> emailSent, CompanyRole role = CompanyRole::member)
{
    Invitation invitation;
    invitation.id = id;
    invitation.emailAddress = std::move(email);
    invitation.role = role;
    invitation.invitedBy = Person{1, "Ada Admin", "AA", ActorKind::human};
    invitation.expiresAt = at("2026-03-12T10:00:00Z");
    invitation.code = std::move(code);
    invitation.emailSent = emailSent;
    return invitation;
}

// Opens a role picker's menu and takes the entry named `name`; false when the menu has none.
inline bool chooseInviteRole(QAbstractButton& picker, const QString& name)
{
    // click() has to return with the menu still there, since the menu is looked up among the
    // picker's children afterwards.
    picker.click();
    auto* menu = picker.findChild<QMenu*>();
    if (!menu) return false;
    for (QAction* action : menu->actions()) {
        if (action->text() != name) continue;
        action->trigger();
        // Triggering an action from code does not close the popup that holds it.
        menu->close();
        return true;
    }
    return false;
}

inline std::string invitationAnswer(const Invitation& invitation)
{
    return "{\"invitation\":" + encodeJSON(invitation) + "}";
}

// Both texts are pasted in unescaped, so they must hold no quotes, backslashes or control
// characters.
inline std::string refusalAnswer(std::string_view code, std::string_view message)
{
    return "{\"error\":{\"code\":\"" + std::string(code) + "\",\"message\":\"" + std::string(message) + "\"}}";
}

inline ProjectSummary invitableProject(std::int64_t id, std::string name, bool archived = false)
{
    ProjectSummary project;
    project.id = id;
    project.name = std::move(name);
    // The key follows the id: 12 gives "K12", which the row and accessible name checks rely on.
    project.key = "K" + std::to_string(id);
    project.routeColour = RouteColour::blue;
    if (archived) project.archivedAt = at("2026-03-01T09:00:00Z");
    return project;
}

} // namespace kestrove::test
