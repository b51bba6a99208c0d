#pragma once

#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/Wire/RecordCoder.h"

#include <optional>
#include <string>

namespace kestrove::test {

inline CompanyRef companyRef(std::int64_t id, CompanyRole role = CompanyRole::admin, std::string name = {})
{
    CompanyRef company;
    company.id = id;
    company.name = name.empty() ? "Company " + std::to_string(id) : std::move(name);
    company.role = role;
    return company;
}

// A record written as the server would send it, whole or in its one-key envelope.
template <class T>
std::string bodyOf(const T& value)
{
    return encodeJSON(value);
}

template <class T>
std::string bodyOf(const std::string& key, const T& value)
{
    return "{\"" + key + "\":" + encodeJSON(value) + "}";
}

template <class T>
std::optional<WorkspaceError> workspaceFailure(const TaskHandle<T>& handle)
{
    try {
        (void)handle.result();
    } catch (const WorkspaceError& error) {
        return error;
    }
    return std::nullopt;
}

// A signed-in store with company 7 chosen (the account also lists company 8).
class CompanyStoreTest : public LoadsTest {
protected:
    void SetUp() override
    {
        LoadsTest::SetUp();
        choose(CompanyRole::admin);
    }

    void choose(CompanyRole role)
    {
        Account account;
        account.id = 1;
        account.name = "Ada";
        account.companies = {companyRef(7, role), companyRef(8, CompanyRole::member)};
        store->setAccount(account);
        store->setCurrentCompany(account.companies.front());
    }

    // Runs an operation to its end (or its first wait) and gives its failure, if any.
    template <class T>
    std::optional<WorkspaceError> outcome(Task<T> task)
    {
        auto handle = start(std::move(task));
        run();
        return handle.done() ? workspaceFailure(handle) : std::nullopt;
    }

    std::optional<std::string> sentBody(HTTPMethod method, std::string_view path) const
    {
        const auto sent = transport->requests(method, path);
        if (sent.empty()) return std::nullopt;
        return sent.back().body;
    }
};

} // namespace kestrove::test
