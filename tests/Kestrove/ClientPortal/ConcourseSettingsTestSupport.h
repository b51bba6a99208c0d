#pragma once

#include "Kestrove/ClientPortal/ConcourseSettings.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "Platform/NlohmannJSON.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace kestrove::test {

// A Project open to its client, with `people` people in and `toRead` requests waiting.
inline ConcourseProject openClientProject(std::int64_t id, std::string name, std::string client, std::int64_t people,
                                          std::optional<std::int64_t> toRead = std::nullopt)
{
    ConcourseProject project;
    project.id = id;
    project.name = std::move(name);
    project.clientCompanyName = std::move(client);
    project.open = true;
    project.clientPeopleCount = people;
    project.requestsToRead = toRead;
    return project;
}

// Two, in the order shown: "Heron Deck" with nothing waiting, then "Kestrel Vista" with a request
// to read.
inline std::vector<ConcourseProject> twoClientProjects()
{
    return {openClientProject(2, "Heron Deck", "Tern Ferries", 1), openClientProject(1, "Kestrel Vista", "Gull Hotels", 3, 1)};
}

// The company's portal settings as the server sends them.
inline nlohmann::json concourseJSON(bool on, bool ready = true, std::optional<std::string> colour = "#1F6FEB")
{
    using nlohmann::json;
    return json{{"on", on},
                {"address", "harbour.concourse.example"},
                {"brand",
                 {{"name", "Harbour"},
                  {"colour", colour ? json(*colour) : json(nullptr)},
                  {"signs_as", "people"},
                  {"logo_url", nullptr},
                  {"logo_filename", nullptr},
                  {"ready", ready}}},
                {"projects",
                 json::array({json{{"id", 1},
                                   {"name", "Kestrel Vista"},
                                   {"client_company_name", "Gull Hotels"},
                                   {"client_facing_name", "Guest app"},
                                   {"open", true},
                                   {"client_people_count", 3},
                                   {"requests_to_read", 1}}})},
                {"emails",
                 {{"from", "Harbour team"},
                  {"weekly_on", true},
                  {"weekly_day", 1},
                  {"weekly_time", "09:00"},
                  {"time_zone", "Europe/London"}}}};
}

inline std::string refusalJSON(std::string_view code, std::string_view message)
{
    return nlohmann::json{{"error", {{"code", code}, {"message", message}}}}.dump();
}

inline constexpr const char* concoursePath = "companies/3/concourse";

// The user leaves the pane's window and comes back to it, as the pane reloads on.
inline void returnToWindow(QWidget& pane)
{
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&pane, &deactivate);
    QApplication::sendEvent(&pane, &activate);
}

class ConcourseSettingsTest : public AppModelTest {
protected:
    std::unique_ptr<app::ConcourseSettings> pane;
    static constexpr const char* path = concoursePath;

    void showPane()
    {
        pane = std::make_unique<app::ConcourseSettings>(*model);
        pane->resize(800, 760);
        pane->show();
        run();
    }
    // Runs until the files being read off the GUI thread are read and their answers applied.
    void finishReads()
    {
        executor->runUntil([] { return offMainWorkInFlight() == 0; });
        run();
    }
    // An admin's pane showing the stored settings.
    void showLoadedPane(const nlohmann::json& settings = concourseJSON(true))
    {
        enterWorkspace(9, 3, CompanyRole::admin);
        showPane();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, settings.dump()));
        run();
    }
    void TearDown() override
    {
        pane.reset();
        AppModelTest::TearDown();
    }
};

} // namespace kestrove::test
