/*
 * Puts a ClientSettingsPane in an active window, over a workspace whose requests wait until the
 * test settles them. showPane stores the record and builds the pane, and has to come before
 * anything that reads form(). answer and refuse settle a held request and then pump with run(), so
 * the form can react before they return.
 */
#pragma once

#include "Kestrove/ClientPortal/ClientSettingsPane.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/ClientPortal/ClientFormTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include "Platform/NlohmannJSON.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace kestrove::test {

// A clients pane in a window, for Project 12, on a workspace whose server is held.
class ClientPaneTest : public AppModelTest {
protected:
    QtMessageGuard guard;
    std::unique_ptr<app::ClientSettingsPane> pane;
    // The 12 is the id that clientTestProject gives, and showPane stores the record under the same
    // number.
    static constexpr const char* settingsPath = "projects/12/concourse";

    void showPane(ProjectRole role, std::optional<ProjectConcourse> record, bool read = true,
                  CompanyRole companyRole = CompanyRole::admin)
    {
        enterWorkspace(9, 3, companyRole);
        // Stored before the pane is built, so the record is there from the start. With none given
        // the store is left as it is.
        if (record) model->store()->applyProjectConcourse(*record, 12);
        pane = std::make_unique<app::ClientSettingsPane>(*model, clientTestProject(role), read);
        pane->resize(620, 900);
        pane->show();
        // Focus moves only within the active window.
        QApplication::setActiveWindow(pane.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        run();
    }
    app::ClientForm* form() const { return pane->form(); }
    nlohmann::json lastBody(HTTPMethod method, std::string_view path) const
    {
        const auto sent = transport->requests(method, path);
        EXPECT_FALSE(sent.empty()) << path;
        // No request, or one without a body, gives a null value, so the caller's comparison fails
        // instead of the parse throwing.
        return sent.empty() || !sent.back().body ? nlohmann::json() : nlohmann::json::parse(*sent.back().body);
    }
    void answer(HTTPMethod method, std::string_view path, const ProjectConcourse& record)
    {
        EXPECT_TRUE(transport->respond(method, path, 200, writeJSON(coding::encodeValue(record)))) << path;
        run();
    }
    void refuse(HTTPMethod method, std::string_view path, std::string_view code, std::string_view message)
    {
        // Code and message are put in unescaped, so neither may hold a quote or a backslash.
        const std::string body = R"({"error":{"code":")" + std::string(code) + R"(","message":")" +
                                 std::string(message) + R"(","details":{}}})";
        EXPECT_TRUE(transport->respond(method, path, 422, body)) << path;
        run();
    }
    void TearDown() override
    {
        // The pane was built on the model, so it and its posted deletions are done with before the
        // base class tears down.
        pane.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        // Checked last, so that Qt messages raised while taking things down fail the test too.
        EXPECT_TRUE(guard.takeMessages().empty());
    }
};

} // namespace kestrove::test
