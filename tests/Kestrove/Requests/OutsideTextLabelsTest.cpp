#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Requests/RequestDetail.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Controls/LiteralTextSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Names, titles and words as a client or a teammate might type them.
const std::string markedName = "<h1>Ana</h1> <img src=\"file:///etc/hostname\">";
const std::string markedTitle = "<b>Lobby</b> signs <a href=\"x\">y</a> &lt;";

QStringList markedTexts()
{
    return {QString::fromStdString(markedName), QString::fromStdString(markedTitle), QStringLiteral("<h1>"),
            QStringLiteral("<img"), QStringLiteral("<b>"), QStringLiteral("<a href")};
}

class OutsideTextLabelsTest : public BoardCardViewTest {
protected:
    void SetUp() override
    {
        BoardCardViewTest::SetUp();
        enterWorkspace();
        host.resize(800, 900);
    }
    void TearDown() override
    {
        BoardCardViewTest::TearDown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(OutsideTextLabelsTest, TheRequestDetailShowsTheClientsNamesAndWordsAsText)
{
    for (const auto state : {ConcourseRequestState::toRead, ConcourseRequestState::asked, ConcourseRequestState::declined}) {
        auto request = requestFixture(1, state, "2026-03-05T09:00:00Z", markedTitle);
        request.askedBy = requestPerson(41, markedName);
        request.words = markedTitle;
        request.summary = markedTitle;
        ConcourseRequest::Message message;
        message.id = 3;
        message.body = markedTitle;
        message.author = requestPerson(41, markedName);
        message.fromClient = true;
        message.createdAt = at("2026-03-05T09:30:00Z");
        request.messages = {message};
        request.decidedBy = requestPerson(5, markedName);
        auto* detail = new app::RequestDetail(*model, request, requestsProject(),
                                              std::optional(requestPerson(1, markedName)), &host);
        detail->resize(760, detail->sizeHint().height());
        host.show();
        run();
        SCOPED_TRACE(static_cast<int>(state));
        EXPECT_EQ(labelsReadingMarkup(*detail, markedTexts()), std::vector<std::string>());
        bool shown = false;
        for (const auto* label : detail->findChildren<QLabel*>())
            shown = shown || shownCharacters(*label).contains(QStringLiteral("<b>Lobby</b>"));
        EXPECT_TRUE(shown) << "the title is there, as its characters";
        delete detail;
    }
}

TEST_F(OutsideTextLabelsTest, TheBoardCardShowsTitlesAndNamesAsText)
{
    auto task = cardTask(StageCategory::review);
    task.title = markedTitle;
    task.primaryOwner = Person{5, markedName, "AN", ActorKind::human};
    auto inputs = cardInputs(task);
    inputs.project.deliverables.front().title = markedTitle;
    auto* card = new app::TaskCard(*model, std::move(inputs), cardClock(), &host);
    card->setGeometry(0, 0, 280, card->heightForWidth(280));
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(labelsReadingMarkup(*card, markedTexts()), std::vector<std::string>());
}

} // namespace
} // namespace kestrove::test
