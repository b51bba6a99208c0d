// project member and project guest: who is on a Project.
#include "internal/cli/App.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Invitation.h"

#include "Platform/Text.h"

namespace kestrove::cli {

namespace {

// Builds the member and guest commands, which list, add, change and remove the people on a
// Project. Existing people are handled through memberships: a typed name is resolved to a
// membership, and its id goes into the request path. Guests start differently, as invitations with
// a code of their own, and appear among the Project's members under the role "guest". The two
// envelope structs mirror the server's replies about one invitation and about several. Each change
// is confirmed before its request is sent.
struct InvitationEnvelope {
    api::Invitation invitation;
};
// Boost.Describe makes the member's name available at compile time to code that walks the struct.
// A member added to the struct has to be added here too, or that code won't see it. The macro must
// stay in the struct's own namespace.
BOOST_DESCRIBE_STRUCT(InvitationEnvelope, (), (invitation))

struct InvitationsEnvelope {
    std::vector<api::Invitation> invitations;
};
BOOST_DESCRIBE_STRUCT(InvitationsEnvelope, (), (invitations))

} // namespace

std::unique_ptr<Command> App::projectMemberCommand()
{
    auto member = std::make_unique<Command>("member", "Who is on a Project, as a member, a lead or a guest");
    member->Aliases = {"members"};
    member->Args = args(0, 0, "");
    // The flag sits on the parent and every subcommand captures the reference, so the parent must
    // own the subcommands and live as long as they can run.
    std::string& project =
        member->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);

    auto list = std::make_unique<Command>("list", "List the Project's people");
    list->Args = args(0, 0, "");
    list->Run = [this, &project](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const api::Project found = this->project(ctx, projectKey(ctx, project));
        // JSON output prints the members as fetched and skips the table.
        if (flags.json) {
            printFiltered("members", found.members);
            return;
        }
        ui::Table table = IO.NewTable(-1);
        table.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
        // Guests are listed here as well, told apart only by the role column.
        for (const auto& each : found.members) table.Row(shown(each.user.name), shown(each.role));
        table.Print();
    };
    member->AddCommand(std::move(list));

    auto add = std::make_unique<Command>("add PERSON", "Give someone in the company access to the Project");
    add->Args = args(1, 1, "PERSON");
    bool& lead = add->BoolFlag("lead", "", false, "add them as a lead");
    add->Run = [this, &project, &lead](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        // The client is obtained before the question, so a failure to get one surfaces before the
        // person is asked to decide.
        api::Client& client = api(ctx);
        // No Project is passed, unlike in projectMembership, because the person being added is not
        // expected to be on it yet.
        const PersonChoice chosen = person(ctx, nullptr, arguments.front());
        // These are the only two roles this command can give. A guest comes in through an
        // invitation instead.
        const std::string role = lead ? "lead" : "member";
        confirmPerson("Adding someone to a Project", ui::Sprintf("Add %s to %s as a %s?", chosen.name, key, role));
        // This request names the person by user id, as there is no membership yet. Changing and
        // removing use the membership's own id.
        const api::Response response = client.Post(ctx, "projects/" + api::PathEscape(key) + "/memberships",
                                                   nlohmann::json{{"user_id", chosen.id}, {"role", role}});
        answer(response, [&] { say("%s is on %s as a %s.", shown(chosen.name), key, role); });
    };
    member->AddCommand(std::move(add));

    auto role = std::make_unique<Command>("role PERSON member|lead", "Change someone's role on the Project");
    role->Args = args(2, 2, "PERSON member|lead");
    role->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const auto [key, membership] = projectMembership(ctx, project, arguments[0]);
        // Lowercasing lets "Lead" through as "lead", and the lowercased text is what is sent and
        // shown.
        const std::string wanted = platform::lowercased(arguments[1]);
        // "guest" is refused here although a member can hold that role. The person has already
        // been looked up, so someone who isn't on the Project is reported before a bad role is.
        if (wanted != "member" && wanted != "lead") throw usageError("A role is member or lead.");
        api::Client& client = api(ctx);
        confirmPerson("Changing a role on a Project",
                      ui::Sprintf("Make %s a %s of %s?", membership.user.name, wanted, key));
        // membership.id identifies this person's place on this Project. It is not
        // membership.user.id, and swapping the two would address the wrong record.
        const api::Response response =
            client.Patch(ctx, ui::Sprintf("projects/%s/memberships/%d", api::PathEscape(key), membership.id),
                         nlohmann::json{{"role", wanted}});
        // Parts of a structured binding are captured through named references, since a plain
        // capture of them isn't accepted under C++17. The references are good only while this Run
        // is active.
        answer(response, [this, &name = membership.user.name, &wanted, &key = key] {
            say("%s is a %s of %s.", shown(name), wanted, key);
        });
    };
    member->AddCommand(std::move(role));

    auto remove = std::make_unique<Command>("remove PERSON", "Take away someone's access to the Project");
    remove->Args = args(1, 1, "PERSON");
    remove->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The match is made on the person and not on the role, so this removes guests as well as
        // members and leads, as the guest command's help says.
        const auto [key, membership] = projectMembership(ctx, project, arguments.front());
        api::Client& client = api(ctx);
        confirmPerson("Removing someone from a Project",
                      ui::Sprintf("Remove %s from %s? Their records stay.", membership.user.name, key));
        const api::Response response =
            client.Delete(ctx, ui::Sprintf("projects/%s/memberships/%d", api::PathEscape(key), membership.id));
        answer(response, [this, &name = membership.user.name, &key = key] {
            say("%s no longer has access to %s.", shown(name), key);
        });
    };
    member->AddCommand(std::move(remove));
    return member;
}

// Guests who have joined and invitations still waiting are two separate things on the server: list
// shows both, invite and cancel deal only with invitations, and someone who has already joined is
// taken off through the member command.
std::unique_ptr<Command> App::projectGuestCommand()
{
    auto guest = std::make_unique<Command>("guest", "People from outside the company, let in to a Project as guests");
    guest->Aliases = {"guests"};
    guest->Args = args(0, 0, "");
    guest->Long = "People from outside the company, let in to a Project as guests. A guest sees\n"
                  "the Project's board and Work History and adds Tasks to its Backlog; they can\n"
                  "change the Tasks they added while those are still there. They move nothing\n"
                  "and see no other Project. A project lead or a company admin invites guests,\n"
                  "and takes one off with \"kestrove project member remove\".";
    std::string& project =
        guest->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);

    auto list = std::make_unique<Command>("list", "List the Project's guests and the guest invitations still waiting");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    list->Run = [this, &project](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        const api::Project found = this->project(ctx, key);
        // Two requests are needed, because the Project supplies the people already in and this
        // path supplies the invitations. Both finish before any output starts.
        const api::Response response =
            api(ctx).Get(ctx, "projects/" + api::PathEscape(key) + "/guest_invitations");
        answer(response, [&] {
            InvitationsEnvelope envelope;
            response.Decode(envelope);
            ui::Table table = IO.NewTable(-1);
            table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
            table.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
            for (const auto& each : found.members) {
                // Members and leads are skipped, so this table holds only outsiders.
                if (each.role == "guest") table.Row(shown(each.user.name), "guest");
            }
            for (const auto& invitation : envelope.invitations) {
                // An invitation made without an address has no one to name, so it is listed as "A
                // shared code". The invitation number is printed in the next column because cancel
                // needs it as its ID.
                table.Row(invitation.emailAddress.empty() ? std::string("A shared code") : shown(invitation.emailAddress),
                          ui::Sprintf("invited, expires %s (invitation %d)", IO.Day(invitation.expiresAt.Instant()),
                                      invitation.id));
            }
            // Counting the rows covers both sources at once: the message appears only when there
            // are neither guests nor waiting invitations.
            if (table.Len() == 0) {
                say("%s has no guests.", shown(found.name));
                return;
            }
            table.Print();
        });
    };
    guest->AddCommand(std::move(list));

    auto invite =
        std::make_unique<Command>("invite [EMAIL]", "Invite someone outside the company to the Project as a guest");
    invite->Args = args(0, 1, "[EMAIL]");
    invite->Long = "Invite someone outside the company to the Project as a guest. Kestrove emails\n"
                   "them a single-use code that works for 7 days, and shows it here once so you\n"
                   "can share it yourself. Without an email address it makes a code for you to\n"
                   "share and emails nobody.";
    invite->Example = "  kestrove project guest invite client@example.com -p KV\n"
                      "  kestrove project guest invite -p KV";
    invite->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        // Starting from an empty object matters when no address is given: the request body is then
        // {} and not null.
        nlohmann::json body = nlohmann::json::object();
        // Leaving the key out is what asks for a code to share by hand.
        if (!arguments.empty()) body["email_address"] = arguments.front();
        confirmPerson("Inviting a guest to a Project",
                      ui::Sprintf("Let %s in to %s as a guest? They see its board and Work History and add Tasks to "
                                  "its Backlog.",
                                  arguments.empty() ? std::string("anyone holding the code") : arguments.front(), key));
        const api::Response response =
            client.Post(ctx, "projects/" + api::PathEscape(key) + "/guest_invitations", body);
        answer(response, [&] {
            InvitationEnvelope envelope;
            response.Decode(envelope);
            const api::Invitation& made = envelope.invitation;
            // The code is printed before anything about email, so it is on screen however the
            // sending went. The messages below warn that it won't be shown again.
            say("Invitation code: %s", IO.Bold(shown(made.code)));
            // The branch follows the address in the server's reply, not the argument that was
            // typed.
            if (!made.emailAddress.empty()) {
                // A reply that leaves out whether the email was sent counts as not sent, so the
                // person is told to pass the code on themselves.
                if (made.emailSent.value_or(false))
                    say("Emailed to %s. Share the code yourself too if you like; it won't be shown again.",
                        shown(made.emailAddress));
                else
                    say("The server couldn't email %s. Share the code yourself; it won't be shown again.",
                        shown(made.emailAddress));
            } else {
                say("Anyone holding the code gets in to %s as a guest. It works once and expires in 7 days.", key);
            }
        });
    };
    guest->AddCommand(std::move(invite));

    auto cancel = std::make_unique<Command>("cancel ID",
                                            "Cancel a guest invitation that is still waiting; its code stops working");
    cancel->Args = args(1, 1, "ID");
    cancel->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        confirmPerson("Cancelling an invitation",
                      ui::Sprintf("Cancel guest invitation %s? Its code stops working.", arguments.front()));
        // The ID is sent as typed, without being parsed or looked up first, so an unknown one is
        // found out only by the server. Escaping keeps a slash in it from changing the path.
        const api::Response response = client.Delete(ctx, "projects/" + api::PathEscape(key) + "/guest_invitations/" +
                                                              api::PathEscape(arguments.front()));
        answer(response, [&] { say("The invitation is cancelled. Its code no longer works."); });
    };
    guest->AddCommand(std::move(cancel));
    return guest;
}

} // namespace kestrove::cli
