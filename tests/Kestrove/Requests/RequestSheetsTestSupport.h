#pragma once

#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "Platform/NlohmannJSON.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kestrove::test {

inline TaskSummary requestSheetTask(std::int64_t id, std::string identifier, std::string title,
                                    StageCategory category = StageCategory::inProgress, bool maintenance = false)
{
    TaskSummary task;
    task.id = id;
    task.identifier = std::move(identifier);
    task.title = std::move(title);
    task.stage.id = static_cast<std::int64_t>(category) + 1;
    task.stage.name = "Stage";
    task.stage.category = category;
    if (maintenance) task.maintenance.emplace();
    return task;
}

inline ConcourseRequest requestSheetRequest(std::string askedBy = "Elena Marsh")
{
    ConcourseRequest request;
    request.id = 81;
    request.projectId = 12;
    request.state = ConcourseRequestState::unknown;
    request.title = "Show gate changes sooner";
    request.words = "When a gate changes the board takes a minute to show it.";
    request.askedBy.id = 30;
    request.askedBy.name = std::move(askedBy);
    request.decidable = true;
    return request;
}

inline ProjectDetail requestSheetProject(std::optional<std::string> client = std::string("Harbour Hotels"))
{
    ProjectDetail project;
    project.id = 12;
    project.name = "Gate boards";
    if (client) {
        ProjectClient record;
        record.companyName = *client;
        project.client = record;
    }
    return project;
}

inline ConcourseShare requestSheetShare(bool shared = false, bool withPicture = true)
{
    ConcourseShare share;
    share.taskId = 60;
    share.identifier = "KV-60";
    share.client.companyName = "Harbour Hotels";
    share.headline = "Gate changes show at once";
    share.body = "The boards now show a new gate within seconds.";
    share.steps = {"Open the departures board", "Change a gate in the test desk"};
    share.tryUrl = "https://test.harbourhotels.example/boards";
    share.caption = "The board after a gate change";
    share.showPicture = withPicture;
    if (withPicture) {
        TimelinePicture picture;
        picture.id = 77;
        picture.filename = "board.png";
        picture.caption = "The board after a gate change";
        share.picture = picture;
    }
    share.shownAs = ConcourseShare::ShownAs::entry;
    share.wording = ConcourseShare::Wording::claude;
    share.shared = shared;
    return share;
}

// The darkest colour drawn inside `field`, its box's border left out, in its window's picture: the
// colour of its words on a light field. A text cursor, which Qt draws by inverting what lies under
// it, is left out.
inline QColor darkestDrawnInk(QWidget& field)
{
    QWidget* window = field.window();
    const QRect area(field.mapTo(window, QPoint(0, 0)), field.size());
    const QImage picture = window->grab(area.adjusted(3, 3, -3, -3)).toImage();
    const QColor fill = picture.pixelColor(0, 0);
    const QColor cursor(255 - fill.red(), 255 - fill.green(), 255 - fill.blue());
    QColor darkest = Qt::white;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QColor seen = picture.pixelColor(x, y); seen != cursor && seen.lightness() < darkest.lightness())
                darkest = seen;
    return darkest;
}

// How far apart two colours are: the largest difference of a channel.
inline int inkGap(const QColor& one, const QColor& other)
{
    return std::max({std::abs(one.red() - other.red()), std::abs(one.green() - other.green()),
                     std::abs(one.blue() - other.blue())});
}

// An app model signed in to company 3 with a held transport; a Qt warning fails the test.
class RequestSheetTest : public AppModelTest {
protected:
    QtMessageGuard guard;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
        model->store()->setProjectDetails({{12, requestSheetProject()}});
    }

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_TRUE(guard.takeMessages().empty());
    }

    nlohmann::json lastBody(HTTPMethod method, std::string_view path) const
    {
        const auto sent = transport->requests(method, path);
        EXPECT_FALSE(sent.empty()) << path;
        return sent.empty() || !sent.back().body ? nlohmann::json() : nlohmann::json::parse(*sent.back().body);
    }

    void answerRequest(std::string_view path, const ConcourseRequest& request)
    {
        const std::string body = R"({"concourse_request":)" + writeJSON(coding::encodeValue(request)) + "}";
        EXPECT_TRUE(transport->respond(HTTPMethod::post, path, 200, body)) << path;
        run();
    }

    void refuse(HTTPMethod method, std::string_view path, std::string_view code, std::string_view message)
    {
        const std::string body = R"({"error":{"code":")" + std::string(code) + R"(","message":")" +
                                 std::string(message) + R"(","details":{}}})";
        EXPECT_TRUE(transport->respond(method, path, 422, body)) << path;
        run();
    }
};

} // namespace kestrove::test
