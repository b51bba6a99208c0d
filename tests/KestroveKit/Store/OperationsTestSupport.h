#pragma once

#include "tests/support/kit/TaskFixtures.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {

// A store test for operations that change something: what was sent, what waits, how it failed.
class OperationsTest : public LoadsTest {
protected:
    // "PATCH projects/17" for every request still waiting, oldest first.
    std::vector<std::string> heldPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : transport->held())
            paths.push_back(std::string(wireText(request.method)) + " " + apiPath(request));
        return paths;
    }

    // The body of the latest request with this method and path ("" without a body).
    std::string sentBody(HTTPMethod method, std::string_view path) const
    {
        const auto sent = transport->requests(method, path);
        if (sent.empty()) {
            ADD_FAILURE() << "nothing sent to " << path;
            return {};
        }
        return sent.back().body.value_or("");
    }

    // Starts the operation and checks that it sent this one request with this body ("" for none).
    template <class T>
    TaskHandle<T> startAlone(Task<T> operation, HTTPMethod method, const std::string& path, const std::string& body)
    {
        auto handle = start(std::move(operation));
        run();
        EXPECT_EQ(heldPaths(), std::vector<std::string>{std::string(wireText(method)) + " " + path});
        EXPECT_EQ(sentBody(method, path), body);
        return handle;
    }

    void answer(HTTPMethod method, std::string_view path, int status, const json& body)
    {
        ASSERT_TRUE(transport->respond(method, path, status, body.dump())) << path << " is not held";
        run();
    }

    void answer(HTTPMethod method, std::string_view path, int status)
    {
        ASSERT_TRUE(transport->respond(method, path, status)) << path << " is not held";
        run();
    }

    // The error a finished operation ended with; none when it succeeded or still runs.
    template <class T>
    static std::optional<WorkspaceError> failureOf(const TaskHandle<T>& handle)
    {
        if (!handle.done()) {
            ADD_FAILURE() << "the operation has not ended";
            return std::nullopt;
        }
        try {
            handle.result();
        } catch (const WorkspaceError& error) {
            return error;
        }
        return std::nullopt;
    }

    template <class T>
    static std::optional<WorkspaceError::Case> failureCase(const TaskHandle<T>& handle)
    {
        const auto error = failureOf(handle);
        if (!error) return std::nullopt;
        return error->kind();
    }

    // The status of the server's refusal the operation ended with.
    template <class T>
    static std::optional<int> refusalStatus(const TaskHandle<T>& handle)
    {
        const auto error = failureOf(handle);
        if (!error || !error->apiError()) return std::nullopt;
        return error->apiError()->status();
    }
};

inline json categoryJSON(std::int64_t id, std::string name, std::int64_t position)
{
    return {{"id", id}, {"name", std::move(name)}, {"position", position}};
}

inline json categoriesJSON(const std::vector<std::int64_t>& ids)
{
    json list = json::array();
    for (auto id : ids) list.push_back(categoryJSON(id, "C" + std::to_string(id), id));
    return {{"categories", list}};
}

} // namespace kestrove::test
