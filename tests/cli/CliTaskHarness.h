#pragma once

#include "tests/cli/CliHarness.h"

#include "Platform/Time.h"

#include "Platform/NlohmannJSON.h"

namespace kestrove::test {

// A Task answer in Code review on Project KV; `extra` adds members to the Task.
inline std::string taskBody(const std::string& identifier, const std::string& extra = "")
{
    return R"({"task":{"id":41,"identifier":")" + identifier +
           R"(","title":"Fix the clock","stage":{"id":13,"name":"Code review","category":"review"},"project":{"key":"KV","name":"Kestrove"})" +
           (extra.empty() ? "" : "," + extra) + "}}";
}

// The Task commands against a fake server, signed in as user 7, in Zulu time on a fixed day:
// Friday 20 November 2026, 12:00.
class CliTaskTest : public CliTest {
protected:
    CliTaskTest()
    {
        env["KESTROVE_ZULU"] = "1";
        signIn();
    }

    static platform::Instant now() { return *platform::parseISO8601("2026-11-20T12:00:00Z"); }

    RunResult run(const std::vector<std::string>& arguments)
    {
        auto app = makeApp();
        app->IO.Now = [] { return now(); };
        RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }

    // An App for calling printers directly: Zulu time on the fixed day, colour off.
    std::unique_ptr<cli::App> printer(int width = 0)
    {
        auto app = makeApp();
        app->IO.Now = [] { return now(); };
        app->IO.Zulu = true;
        app->IO.FixedWidth = width;
        return app;
    }

    std::string printed() const { return out->str(); }

    // The requests after the ones the session itself made, as "METHOD target".
    std::vector<std::string> sent() const
    {
        std::vector<std::string> lines;
        for (const auto& request : server.requests()) lines.push_back(request.method + " " + request.target);
        return lines;
    }

    nlohmann::json bodyOf(std::size_t index) const
    {
        const auto requests = server.requests();
        const std::string& body = requests.at(index).body;
        return body.empty() ? nlohmann::json() : nlohmann::json::parse(body);
    }
};

} // namespace kestrove::test
