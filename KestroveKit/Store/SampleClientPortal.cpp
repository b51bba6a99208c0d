/*
 * Answers client-portal requests from JSON settings held in memory. The path picks one of three
 * kinds, the settings, the client people or the preview, and a request that fits none of them gets
 * no answer. Each request parses the project's changed text, or the initial text if there is none,
 * into a working copy. A change lasts only once that copy is dumped back into `changed_`, so a
 * refusal, which returns earlier, leaves the stored settings as they were.
 */
#include "KestroveKit/Store/SampleClientPortal.h"

#include "KestroveKit/Store/SampleTransport.h"
#include "Platform/NlohmannJSON.h"

#include <charconv>
#include <vector>

namespace kestrove {
namespace {

using json = nlohmann::json;

// Splits at slashes and drops empty pieces: "/projects/7//concourse/" gives projects, 7 and
// concourse. The pieces are views into `path` and hold only as long as its text.
std::vector<std::string_view> pathSegments(std::string_view path)
{
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        const auto piece = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) segments.push_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return segments;
}

std::optional<std::int64_t> number(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x", an empty piece and a value too large for 64 bits
    // all give none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

HTTPResponse jsonAnswer(int status, const json& value)
{
    return HTTPResponse{status, value.dump()};
}

std::optional<json> parsed(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    // With exceptions turned off, text that does not parse comes back as a discarded value; that
    // and JSON other than an object count as none.
    auto value = json::parse(*text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

// A member of a sent body, kept only when it has the type the server takes: a body is the
// caller's, and a member of another type must not throw out of the transport.
const json* sentMember(const json& fields, const char* key, bool (json::*typed)() const noexcept, bool nullable = false)
{
    // The result points into `fields`, so it must not outlive them. Null means absent or of the
    // wrong type, and callers then leave the setting alone.
    const auto member = fields.find(key);
    if (member == fields.end()) return nullptr;
    const json& value = *member;
    if ((value.*typed)() || (nullable && value.is_null())) return &value;
    return nullptr;
}

std::string sentText(const json& fields, const char* key)
{
    const json* member = sentMember(fields, key, &json::is_string);
    return member ? member->get<std::string>() : std::string();
}

HTTPResponse refused(std::string_view code, std::string_view message)
{
    return SampleTransport::errorAnswer(422, code, message);
}

// A reader chosen by id: the lead when it is the lead, else one of the people the settings name.
void chooseReader(json& settings, const json& id)
{
    // A null id also goes back to the lead, whose own record is copied in as the reader, or null
    // when there is no lead.
    if (id.is_null() || (settings.contains("request_lead") && settings["request_lead"].is_object() &&
                         settings["request_lead"].value("id", -1) == id)) {
        settings["request_reader_chosen"] = false;
        settings["request_reader"] = settings.value("request_lead", json());
        return;
    }
    settings["request_reader_chosen"] = true;
    // The name is made up from the id, so 5 becomes "Team member 5"; the id is not looked up.
    settings["request_reader"] = json{{"id", id}, {"name", "Team member " + id.dump()}, {"initials", "TM"},
                                      {"kind", "human"}};
}

} // namespace

SampleClientPortal::SampleClientPortal(std::optional<std::string> initial) : initial_(std::move(initial)) {}

std::optional<HTTPResponse> SampleClientPortal::answer(HTTPMethod method, std::string_view path,
                                                       const std::optional<std::string>& body)
{
    const auto segments = pathSegments(path);
    if (segments.size() < 3 || segments[0] != "projects") return std::nullopt;
    const auto projectId = number(segments[1]);
    if (!projectId) return std::nullopt;
    const bool settingsPath = segments.size() == 3 && segments[2] == "concourse";
    // Only the people path may have a fourth segment, the id of one person, as in
    // projects/7/client_people/900.
    const bool peoplePath = segments[2] == "client_people" && segments.size() <= 4;
    const bool previewPath = segments.size() == 3 && segments[2] == "concourse_preview";
    if (!settingsPath && !peoplePath && !previewPath) return std::nullopt;
    // Of the three kinds only the settings can be read with a get.
    if (method == HTTPMethod::get && !settingsPath) return std::nullopt;

    const auto held = changed_.find(*projectId);
    auto settings = parsed(held != changed_.end() ? std::optional(held->second) : initial_);
    if (!settings) return SampleTransport::errorAnswer(404, "not_found", "Not found.");
    json& record = *settings;
    // Called after the last check. It stores the whole record, so even a patch without a usable
    // member gives the project its own copy.
    const auto keep = [&] {
        changed_[*projectId] = record.dump();
        return jsonAnswer(200, record);
    };

    if (settingsPath) {
        if (method == HTTPMethod::get) return jsonAnswer(200, record);
        if (method != HTTPMethod::patch) return std::nullopt;
        // A missing or unreadable body counts as an empty object: the patch then changes nothing
        // and still answers 200.
        const auto change = parsed(body).value_or(json::object());
        if (const json* company = sentMember(change, "client_company_name", &json::is_string, true))
            record["client_company_name"] = *company;
        if (const json* facing = sentMember(change, "client_facing_name", &json::is_string, true))
            record["client_facing_name"] = facing->is_string() && facing->get<std::string>().empty() ? json() : *facing;
        if (const json* site = sentMember(change, "test_site_url", &json::is_string, true)) {
            const std::string text = site->is_string() ? site->get<std::string>() : std::string();
            // rfind from position 0 tests the prefix only. A refusal here also drops the names set
            // above, since they are in the working copy alone.
            if (!text.empty() && text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0)
                return refused("test_site_invalid", "Use a web address that starts with https://.");
            record["test_site_url"] = text.empty() ? json() : *site;
        }
        if (const json* reader = sentMember(change, "request_reader_id", &json::is_number_integer, true))
            chooseReader(record, *reader);
        if (change.contains("open") && change["open"].is_boolean()) {
            const bool open = change["open"].get<bool>();
            // Read after the patch's own company name was taken over, so one patch can name the
            // company and open the portal.
            const auto& company = record["client_company_name"];
            if (open && (!company.is_string() || company.get<std::string>().empty()))
                return refused("client_company_missing", "Name the client company first.");
            record["open"] = open;
            // Opening sends the invitations that waited.
            if (open)
                for (auto& person : record["client_people"]) person["invite_waiting"] = false;
        }
        return keep();
    }

    if (previewPath) {
        if (method != HTTPMethod::post) return std::nullopt;
        // The preview stands for the first person in the list, so an empty list is refused.
        // Nothing is stored.
        const auto& people = record["client_people"];
        if (!people.is_array() || people.empty()) return refused("not_found", "No one from the client can see it.");
        const auto& first = people.front();
        return jsonAnswer(200, json{{"url", "https://concourse.example/preview/" + std::to_string(*projectId)},
                                    {"client",
                                     {{"id", first["id"]}, {"name", first["name"]}, {"initials", ""},
                                      {"kind", "human"}}}});
    }

    auto& people = record["client_people"];
    if (segments.size() == 3) {
        if (method != HTTPMethod::post) return std::nullopt;
        const auto fields = parsed(body).value_or(json::object());
        const std::string name = sentText(fields, "name");
        const std::string email = sentText(fields, "email_address");
        if (name.empty()) return refused("name_missing", "Give the person's name.");
        if (email.find('@') == std::string::npos) return refused("email_invalid", "Use a whole email address.");
        // Ids come from one counter for all projects, so no two added people share one. The
        // invitation waits while the portal is closed, until a patch opens it.
        json person{{"id", nextPersonId_++}, {"name", name},           {"email_address", email},
                    {"last_seen_at", nullptr}, {"weekly_email", true}, {"weekly_stopped", false},
                    {"invite_waiting", !record.value("open", false)}};
        people.push_back(person);
        changed_[*projectId] = record.dump();
        return jsonAnswer(201, json{{"client_person", person}});
    }
    const auto personId = number(segments[3]);
    if (!personId) return std::nullopt;
    for (auto it = people.begin(); it != people.end(); ++it) {
        if ((*it).value("id", std::int64_t{-1}) != *personId) continue;
        if (method == HTTPMethod::delete_) {
            // Erasing makes `it` invalid, so the branch stores the record and returns without
            // another step of the loop.
            people.erase(it);
            changed_[*projectId] = record.dump();
            return HTTPResponse{204, {}};
        }
        if (method != HTTPMethod::patch) return std::nullopt;
        const auto fields = parsed(body).value_or(json::object());
        // Once the weekly email is stopped, every patch of this person is refused, whatever its
        // body holds.
        if ((*it).value("weekly_stopped", false))
            return refused("weekly_stopped_by_client", "They turned the weekly email off themselves.");
        if (const json* weekly = sentMember(fields, "weekly_email", &json::is_boolean)) (*it)["weekly_email"] = *weekly;
        const json person = *it;
        changed_[*projectId] = record.dump();
        return jsonAnswer(200, json{{"client_person", person}});
    }
    // Reached when no person in the list has the id.
    return SampleTransport::errorAnswer(404, "not_found", "Not found.");
}

} // namespace kestrove
