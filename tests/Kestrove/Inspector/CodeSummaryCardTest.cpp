/*
 * Checks how a task's pushed code is shown and fetched, by driving real widgets and reading back
 * what they draw, focus, open and tell a screen reader. The card tests write a TaskCommits answer
 * into the model's store, let the card take it up, then press its rows or write a second answer
 * over the first. Motions are stepped by hand or watched as they run, so a test can look at the
 * middle of a fade as well as its end. Widgets that go are deleted through posted events, so those
 * events have to be flushed before a pointer is tested for being gone. The last test leaves the
 * card aside and drives the loader against the fake transport, counting requests and answering
 * them itself.
 */
#include "Kestrove/Inspector/CodeSummaryCard.h"
#include "Kestrove/Inspector/TaskCommitsLoader.h"

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyCode.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Time.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace kestrove::test {
namespace {

// Builds an answer whose parts can be told apart by index: for count 2 the commits are "ab0cdef"
// and "ab1cdef", titled "Commit 0" and "Commit 1", with one added file each. A count of 0 gives a
// state with no commits, which is what the notice tests use.
TaskCommits codeCardAnswer(CodeState state, std::size_t count)
{
    TaskCommits answer;
    answer.state = state;
    for (std::size_t index = 0; index < count; ++index) {
        PushedCommit commit;
        commit.shortSha = "ab" + std::to_string(index) + "cdef";
        // The short form is seven characters for an index below 10, so the 33 padding characters
        // make a full 40-character SHA that begins with its own short form. An index of 10 or more
        // would give 41.
        commit.sha = commit.shortSha + std::string(33, '1');
        commit.title = "Commit " + std::to_string(index);
        commit.url = URL{"https://github.com/acme/app/commit/" + commit.sha};
        commit.files = {{"src/file" + std::to_string(index) + ".cpp", FileStatus::added}};
        answer.commits.push_back(commit);
    }
    // One file was given to each commit above, so the number of commits is also the number of
    // files.
    answer.filesCount = static_cast<std::int64_t>(count);
    return answer;
}

// The reply the loader test sends for a successful fetch. Its commit list is empty while its file
// count is 2, and that test expects hasCode to be true after it.
const std::string codeCardBody =
    R"({"state":"written","commits":[],"new_commits":0,"files_count":2,"more_on_github":0})";

// Holds what the card tests share: a signed-in model from the base fixture, a record of the
// addresses opened, and a guard that turns an unexpected Qt message into a failure. Later fixtures
// build on it, so its set-up and tear-down order counts for them too.
class CodeSummaryCardTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    // Addresses in the order they were opened. A test compares the whole list, so a link that
    // opened twice, or opened when it should not have, shows up as well as one that opened the
    // wrong page.
    std::vector<std::string> opened;
    std::unique_ptr<app::ScopedDesktopActions> desktop;

    void SetUp() override
    {
        AppModelTest::SetUp();
        signIn();
        app::DesktopActions actions;
        // Returning true tells the caller the address was opened, while nothing leaves the test:
        // the address is written down and no browser starts.
        actions.openUrl = [this](const QUrl& url) {
            opened.push_back(url.toString().toStdString());
            return true;
        };
        actions.reveal = [](const std::filesystem::path&) {};
        desktop = std::make_unique<app::ScopedDesktopActions>(std::move(actions));
    }

    void TearDown() override
    {
        // Widgets waiting to be deleted die here, ahead of the check below, so a message Qt gives
        // while they are taken down still counts against the test that made them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        desktop.reset();
        AppModelTest::TearDown();
    }

    // Puts the answer straight into the store's table with no request made, adding the task's
    // entry or replacing it. It stands for an answer having arrived: a card already standing gets
    // it as a change, and a card made afterwards finds it there.
    void hold(std::int64_t taskId, TaskCommits answer)
    {
        model->store()->editTaskCommits([&](IdTable<TaskCommits>& table) { table[taskId] = std::move(answer); });
    }

    // Counts the GET requests made so far for one task's code. The number only grows during a
    // test, so callers take it before a step and compare the difference.
    std::size_t codeFetches(std::int64_t taskId) const
    {
        return transport->requests(HTTPMethod::get, "tasks/" + std::to_string(taskId) + "/code").size();
    }

    // Clicks near the left edge at half height, then flushes the deletions the click may have
    // caused. After it a raw pointer to a part that was replaced may dangle, which is why tests
    // look rows up again between presses. A null widget fails the test but returns from here only,
    // so the caller runs on.
    static void press(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Follows one card through the store's answers: nothing held, an empty answer, another task's
// answer, commits, more commits, and empty again. What the user opened has to live through the
// changes in between.
TEST_F(CodeSummaryCardTest, TakesNoSpaceUntilTheStoreHoldsCodeThenRedrawsInPlace)
{
    // In a stack, as the Work History holds it: shown with its parent only while it has a face.
    QWidget stack;
    // The card is a child laid out in a shown parent, so its own visibility is its own doing. A
    // card shown directly as a window could not tell whether it hides itself.
    auto* column = new QVBoxLayout(&stack);
    auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", std::nullopt, 0, &stack);
    column->addWidget(&card);
    stack.resize(640, 400);
    stack.show();
    EXPECT_FALSE(card.isVisible());
    hold(4, TaskCommits::empty());
    EXPECT_FALSE(card.isVisible());
    // Another Task's answer changes nothing here.
    hold(5, codeCardAnswer(CodeState::writing, 2));
    EXPECT_FALSE(card.isVisible());

    hold(4, codeCardAnswer(CodeState::writing, 5));
    ASSERT_TRUE(card.isVisible());
    // With five commits the card lists three and folds the other two behind Show more. The press
    // on that button below brings the list to five and takes the button away.
    auto rows = card.findChildren<QWidget*>(QStringLiteral("codeCommitRow"));
    EXPECT_EQ(rows.size(), 3);
    press(rows[0]);
    // The one file comes from codeCardAnswer, which gives each commit a single file.
    EXPECT_EQ(card.facts().commits[0].files.size(), 1u);
    press(card.findChild<QPushButton*>(QStringLiteral("codeShowMore")));
    EXPECT_EQ(card.findChildren<QWidget*>(QStringLiteral("codeCommitRow")).size(), 5);
    EXPECT_EQ(card.findChild<QPushButton*>(QStringLiteral("codeShowMore")), nullptr);

    // A later answer keeps what the user opened.
    auto later = codeCardAnswer(CodeState::writing, 6);
    // Six commits would fold back to three rows in a card that forgot its state. Six rows, with
    // the first commit still open, show that both choices were carried over to the new answer.
    hold(4, later);
    EXPECT_EQ(card.findChildren<QWidget*>(QStringLiteral("codeCommitRow")).size(), 6);
    EXPECT_TRUE(card.facts().commits[0].open);
    EXPECT_TRUE(card.viewState().showsAll);

    // A refusal leaves the empty answer, and the card goes.
    hold(4, TaskCommits::empty());
    EXPECT_FALSE(card.isVisible());
}

// The answer mixes good web addresses with one that is not, and checks both what is opened and
// what is not offered at all. The areas are also opened in turn here, to show that one is open at
// a time.
TEST_F(CodeSummaryCardTest, LinksOpenOnlyWebAddressesThroughTheSafeOpener)
{
    auto answer = codeCardAnswer(CodeState::written, 2);
    answer.summary = CodeSummary{"Adds retries.", answer.commits[1].sha, *platform::parseISO8601("2026-03-02T10:00:00Z"),
                                 {{"Retries", "Backs off.", "Detail", {answer.commits[0].sha}},
                                  {"Docs", "Explains.", "More", {answer.commits[1].sha}}}};
    // The SHA stays as it was, so the second area still names this commit; its address is all that
    // changes. That leaves the commit listed in the area with nothing to follow.
    answer.commits[1].url = URL{"javascript:alert(1)"};
    answer.pullRequestUrl = URL{"https://github.com/acme/app/pull/7"};
    // Held before the card is made, so the card has to draw what the store already has and not
    // wait for a change.
    hold(4, answer);
    app::CodeSummaryCard card(*model, 4, "Orchard", "acme/app");
    card.resize(640, 600);
    card.show();

    auto* pullRequest = card.findChild<QWidget*>(QStringLiteral("codePullRequest"));
    press(pullRequest);
    EXPECT_EQ(opened, std::vector<std::string>{"https://github.com/acme/app/pull/7"});

    auto areas = card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"));
    ASSERT_EQ(areas.size(), 2);
    press(areas[1]);
    // openArea is an index into the summary's areas, and is empty while none is open. Pressing the
    // second row gives 1, pressing the first then gives 0, and pressing the first again empties
    // it.
    EXPECT_EQ(card.viewState().openArea, std::optional<std::size_t>(1));
    // The unsafe address gives no link at all.
    EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("codeAreaDetail"))->findChildren<QWidget*>(QStringLiteral("codeLink")).size(), 0);

    // Opening the first area closes the second; its commit link opens the commit's page.
    press(card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[0]);
    EXPECT_EQ(card.viewState().openArea, std::optional<std::size_t>(0));
    EXPECT_EQ(card.findChildren<QWidget*>(QStringLiteral("codeAreaDetail")).size(), 1);
    const auto links = card.findChild<QWidget*>(QStringLiteral("codeAreaDetail"))->findChildren<QWidget*>(QStringLiteral("codeLink"));
    // The first area names commit 0 alone, so its detail holds one link, and following it opens
    // that commit's page as the second address after the pull request's.
    ASSERT_EQ(links.size(), 1);
    press(links[0]);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], answer.commits[0].url.text);
    press(card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[0]);
    EXPECT_FALSE(card.viewState().openArea);
}

// Steps the motions by hand and compares three moments of each: before the first step, halfway,
// and at the end. Strengths are compared with one another and not with fixed colours, so a new
// palette leaves the test valid.
TEST_F(CodeSummaryCardTest, TheCardFadesInAndAToggleFadesItsPartsAndTurnsItsChevron)
{
    // Motion is set to full before the card is made, so the outcome does not hang on the setting
    // of the machine that runs the test. It holds until the test ends.
    app::ManualReduceMotion motion(false, QApplication::instance());
    QWidget stack;
    auto* column = new QVBoxLayout(&stack);
    auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &stack);
    column->addWidget(&card);
    stack.resize(640, 700);
    stack.show();
    auto answer = codeCardAnswer(CodeState::written, 2);
    answer.summary = CodeSummary{"Adds retries.", answer.commits[1].sha, *platform::parseISO8601("2026-03-02T10:00:00Z"),
                                 {{"Retries", "Backs off.", "Detail", {answer.commits[0].sha}},
                                  {"Docs", "Explains.", "More", {answer.commits[1].sha}}}};
    hold(4, answer);
    ASSERT_TRUE(card.isVisible());
    // The answer's arrival brings the card in, fading on the standard animation.
    EXPECT_EQ(app::motionLookOf(card).opacity, 0);
    // Exactly one motion runs on the card, 180 long. A second motion, or a different length, would
    // change the list and fail.
    EXPECT_EQ(runningDurations(card), std::vector<int>{180});
    stepMotions(stack, 1);
    EXPECT_EQ(app::motionLookOf(card), app::MotionLook{});
    // It is drawn before anyone can press it.
    QApplication::processEvents();

    // Looks the row up again on each call, since a press may have changed the card's children.
    const auto chevron = [&card](int area) {
        return card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[area]->findChild<QWidget*>(
            QStringLiteral("codeChevron"));
    };
    // How strong an area's wash is drawn, where nothing else is drawn (inside the row's margin):
    // how far its colour stands from the closed row's.
    const auto colourAt = [&card](int area) {
        auto* header = card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[area];
        // Four pixels in at half height is within the row's margin, so the colour read there is
        // the row's ground with or without its wash.
        return header->grab().toImage().pixelColor(4, header->height() / 2);
    };
    // Taken while the second area is closed. It is the zero from which the washes below are
    // measured, for both rows, so it has to be read before the first press.
    const QColor bare = colourAt(1);
    // Adds up how far the three channels stand from the bare row. With a bare row of 250, 250, 250
    // and a washed one of 240, 245, 250 the strength is 10 + 5 + 0 = 15.
    const auto wash = [&](int area) {
        const QColor colour = colourAt(area);
        return std::abs(colour.red() - bare.red()) + std::abs(colour.green() - bare.green()) +
               std::abs(colour.blue() - bare.blue());
    };
    const int closed = wash(1);
    press(card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[1]);
    auto* opened = card.findChild<QWidget*>(QStringLiteral("codeAreaDetail"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(app::motionLookOf(*opened).opacity, 0) << "the opened area fades in";
    EXPECT_EQ(wash(1), closed) << "its open wash comes in with the chevron's turn";
    stepMotions(card, 0.5);
    EXPECT_GT(app::motionLookOf(*opened).opacity, 0);
    EXPECT_LT(app::motionLookOf(*opened).opacity, 1);
    // Kept from the halfway step and compared once the end is known: it has to lie strictly
    // between the closed and the open strength. A wash that jumped to either end would equal one
    // of them.
    const int washing = wash(1);
    stepMotions(card, 1);
    QApplication::processEvents();
    EXPECT_EQ(app::motionLookOf(*opened), app::MotionLook{});
    const int open = wash(1);
    EXPECT_GT(washing, closed);
    EXPECT_LT(washing, open);
    // Where the open detail stands, in the card's coordinates, because the picture left behind
    // when it closes is a child of the card. It is read before the next press, which takes this
    // detail away.
    const QRect stood = opened->geometry().translated(opened->parentWidget()->mapTo(&card, QPoint(0, 0)));

    // Opening the first closes the second: it fades out where it stood, and both chevrons turn.
    press(card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[0]);
    QPointer<QWidget> closing = leavingPicture(card);
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->parentWidget(), &card);
    EXPECT_EQ(closing->geometry(), stood);
    EXPECT_EQ(app::motionLookOf(*card.findChild<QWidget*>(QStringLiteral("codeAreaDetail"))).opacity, 0);
    // One row opens and the other closes, so both chevrons have a single motion of the same length
    // running at once.
    for (const int area : {0, 1}) EXPECT_EQ(runningDurations(*chevron(area)), std::vector<int>{180}) << area;
    EXPECT_TRUE(goneAfterMotions(card, closing));
    QApplication::processEvents();
    // The first row's wash is measured against the second row's bare colour, so equality also
    // shows that the two rows share one ground and one open colour.
    EXPECT_EQ(wash(0), open);
    EXPECT_EQ(wash(1), closed);
    // Closed again, the area's wash goes with its chevron's turn.
    press(card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[0]);
    EXPECT_EQ(wash(0), open);
    stepMotions(card, 0.5);
    EXPECT_LT(wash(0), open);
    EXPECT_GT(wash(0), closed);
    stepMotions(card, 1);
}

// Show more goes as it shows the rest: pressed from the keyboard, it hands the focus to the first
// commit it brought in, where reading goes on, not back to the top of the window.
TEST_F(CodeSummaryCardTest, ShowMorePressedFromTheKeyboardHandsTheFocusToTheFirstCommitItShows)
{
    // Five commits leave two folded. Rows 0 to 2 are already shown, so the first commit that Show
    // more brings in is row 3, the one the focus is expected on.
    hold(4, codeCardAnswer(CodeState::writing, 5));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
    column->addWidget(&card);
    window.resize(640, 900);
    window.show();
    // Qt names a focus widget for the application only while a window is active, so without this
    // the focus check at the end would read null whatever the card did.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* more = card.findChild<QWidget*>(QStringLiteral("codeShowMore"));
    ASSERT_NE(more, nullptr);
    more->setFocus(Qt::TabFocusReason);
    QTest::keyClick(more, Qt::Key_Space);
    QApplication::processEvents();
    const auto rows = card.findChildren<QWidget*>(QStringLiteral("codeCommitRow"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(QApplication::focusWidget(), rows[3]);
}

// Under Reduce Motion the answer's arrival shows the card at once.
TEST_F(CodeSummaryCardTest, UnderReduceMotionTheCardComesInAtOnce)
{
    app::ManualReduceMotion still(true, QApplication::instance());
    QWidget stack;
    auto* column = new QVBoxLayout(&stack);
    auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &stack);
    column->addWidget(&card);
    stack.resize(640, 700);
    stack.show();
    hold(4, codeCardAnswer(CodeState::written, 2));
    ASSERT_TRUE(card.isVisible());
    EXPECT_EQ(app::motionLookOf(card), app::MotionLook{});
    // Asked of the whole stack and not of the card alone, so a motion started on the layout around
    // the card would be caught too.
    EXPECT_EQ(runningDurations(stack), std::vector<int>{});
}

// A toggle keeps the card's rows: what opens makes its room on the curve while the rows under it,
// the footer and what follows the card glide down, what closes fades where it stood as its room
// closes, and the header pressed from the keyboard keeps the focus.
TEST_F(CodeSummaryCardTest, ATogglesRowsGlideWhileItsPartOpensOrClosesInPlace)
{
    // The two cards give the toggles both kinds of row: three areas under task 4, and five commits
    // with more on GitHub under task 5. The third area stays closed through the list of toggles
    // and is opened last, for the halfway measure.
    auto withAreas = codeCardAnswer(CodeState::written, 2);
    withAreas.summary = CodeSummary{"Adds retries.", withAreas.commits[1].sha, *platform::parseISO8601("2026-03-02T10:00:00Z"),
                                    {{"Retries", "Backs off.", "Detail", {withAreas.commits[0].sha}},
                                     {"Docs", "Explains.", "More", {withAreas.commits[1].sha}},
                                     {"Tests", "Covers.", "Cases", {withAreas.commits[0].sha, withAreas.commits[1].sha}}}};
    hold(4, withAreas);
    auto listed = codeCardAnswer(CodeState::writing, 5);
    listed.moreOnGithub = 2;
    listed.compareUrl = URL{"https://github.com/acme/app/compare/a...b"};
    hold(5, listed);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto& areas = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
    auto& commits = *new app::CodeSummaryCard(*model, 5, "Orchard", "acme/app", 0, &window);
    auto* follows = new QWidget(&window);
    follows->setObjectName(QStringLiteral("follows"));
    follows->setFixedHeight(40);
    column->addWidget(&areas);
    column->addWidget(&commits);
    column->addWidget(follows);
    // The stretch takes up the free height, so the three widgets stand packed at the top and
    // `follows` moves down by what either card gains.
    column->addStretch(1);
    window.resize(640, 1400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto row = [](app::CodeSummaryCard& card, const char* name, int index) {
        return card.findChildren<QWidget*>(QString::fromLatin1(name))[index];
    };
    // Five rows that have to live through all the toggles: entries 0 to 2 are the area rows, 3 is
    // the first commit and 4 is the third. A QPointer turns null when its widget dies, so a row
    // that was drawn again is noticed even if its replacement looks the same.
    const std::vector<QPointer<QWidget>> kept{row(areas, "codeAreaRow", 0), row(areas, "codeAreaRow", 1),
                                              row(areas, "codeAreaRow", 2), row(commits, "codeCommitRow", 0),
                                              row(commits, "codeCommitRow", 2)};
    // The header takes the focus first, so the key reaches it, and the check after the toggle can
    // ask whether it still has it.
    const auto key = [](QWidget* header, Qt::Key pressed) {
        header->setFocus(Qt::TabFocusReason);
        QTest::keyClick(header, pressed);
    };
    // Each toggle with the header whose key it presses; Show more is clicked.
    const struct {
        const char* toggle;
        // An index into `kept`. -1 stands for the click on Show more, for which the key is not
        // used.
        int header;
        Qt::Key pressed;
    } toggles[] = {
        {"opening the second area", 1, Qt::Key_Space},
        {"opening the first, which closes the second", 0, Qt::Key_Return},
        {"closing the first", 0, Qt::Key_Space},
        {"opening a commit", 3, Qt::Key_Space},
        {"opening another commit", 4, Qt::Key_Space},
        {"showing all commits", -1, Qt::Key_unknown},
        {"closing the first commit", 3, Qt::Key_Return},
    };
    // The steps build on one another, each starting from what the last one left, so their order in
    // the table is part of the test.
    for (const auto& step : toggles) {
        SCOPED_TRACE(step.toggle);
        // watchChange makes the change and gives back its complaints as strings. Comparing with an
        // empty list prints each complaint when there is one.
        EXPECT_EQ(watchChange(window, *executor, [&] {
                      if (step.header < 0) {
                          QTest::mouseClick(commits.findChild<QWidget*>(QStringLiteral("codeShowMore")), Qt::LeftButton);
                      } else {
                          key(kept[static_cast<std::size_t>(step.header)], step.pressed);
                      }
                  }),
                  std::vector<std::string>{});
        for (const auto& header : kept) ASSERT_TRUE(header) << "a row pressed stays the same row";
        // Left out for Show more, which goes as it is clicked and is no row of `kept`.
        if (step.header >= 0) EXPECT_EQ(QApplication::focusWidget(), kept[static_cast<std::size_t>(step.header)]);
    }
    // What the toggles add up to. The second area opened, the first took its place and was then
    // closed, so no area is open. The first and third commits were opened, all five were shown,
    // and the first was closed again, so one commit detail is left.
    EXPECT_EQ(areas.viewState().openArea, std::nullopt);
    EXPECT_EQ(commits.findChildren<QWidget*>(QStringLiteral("codeCommitRow")).size(), 5u);
    EXPECT_EQ(commits.findChildren<QWidget*>(QStringLiteral("codeCommitDetail")).size(), 1u);
    EXPECT_EQ(commits.findChild<QWidget*>(QStringLiteral("codeShowMore")), nullptr);
    // The first commit opened again is read under its row, before the rows after it, and Tab
    // reaches what opened next: what opens in place is not read at the end of the list.
    {
        QWidget* opened = kept[3];
        QWidget* after = row(commits, "codeCommitRow", 1);
        key(opened, Qt::Key_Space);
        stepMotions(window, 1);
        QWidget* detail = nullptr;
        // Two details are open now, the first commit's and the third's, so the name alone does not
        // tell them apart. The one wanted stands between the first row and the second.
        for (auto* open : commits.findChildren<QWidget*>(QStringLiteral("codeCommitDetail")))
            if (open->isVisible() && open->y() > opened->y() && open->y() < after->y()) detail = open;
        ASSERT_NE(detail, nullptr);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(opened->parentWidget());
        std::vector<QObject*> read;
        for (int index = 0; index < list->childCount(); ++index)
            if (QAccessibleInterface* child = list->child(index)) read.push_back(child->object());
        // A view that is not read gives read.size(), one past the last index. That is why the row
        // after is first checked to be in the list: once the detail is known to come before that
        // row, it must be in the list too.
        const auto at = [&read](QObject* view) { return std::find(read.begin(), read.end(), view) - read.begin(); };
        ASSERT_LT(at(after), static_cast<std::ptrdiff_t>(read.size()));
        // The next index and not just a later one: nothing may be read between a commit and what
        // it opened.
        EXPECT_EQ(at(detail), at(opened) + 1);
        EXPECT_LT(at(detail), at(after));
        // A file row is heard as its status word and path: the mark the word says is not read again.
        int files = 0;
        // File rows are known here by the status word their accessible name begins with; other
        // children of the detail are passed over.
        for (auto* file : detail->findChildren<QWidget*>())
            if (const QString name = file->accessibleName();
                name.startsWith(QStringLiteral("Added, ")) || name.startsWith(QStringLiteral("Changed, ")) ||
                name.startsWith(QStringLiteral("Deleted, "))) {
                ++files;
                EXPECT_EQ(QAccessible::queryAccessibleInterface(file)->text(QAccessible::Name), name);
            }
        // Without this the loop above would pass on a detail that has no file rows at all.
        EXPECT_GT(files, 0);
        // As the next press of Tab finds it.
        QApplication::sendPostedEvents();
        QWidget* next = opened->nextInFocusChain();
        // Walks on past widgets that Tab would skip, those that take no Tab focus or are not
        // visible. The focus chain is a ring, so coming back to the row ends the walk, and the hop
        // limit ends it if the row is never met. Ending on the row itself fails below, since the
        // detail is not its ancestor.
        for (int hops = 0; next && next != opened && hops < 1000 && !(next->focusPolicy() & Qt::TabFocus && next->isVisible());
             ++hops)
            next = next->nextInFocusChain();
        EXPECT_TRUE(next && detail->isAncestorOf(next)) << "Tab goes into what opened";
    }

    // Halfway through an opening, the room under the header is half made: what follows stands
    // between where it was and where it goes.
    const int before = follows->y();
    // No area is open at this point, so the third one opens without another closing, and the whole
    // change in height is the room it makes.
    key(kept[2], Qt::Key_Space);
    stepMotions(window, 0.5);
    const int halfway = follows->y();
    stepMotions(window, 1);
    QApplication::processEvents();
    const int after = follows->y();
    EXPECT_GT(after, before + 40);
    // The margins of 5 rule out a jump in either direction. If `follows` goes from 500 to 600,
    // halfway it has to be below 505 and above 595; standing still or arriving at once both fail.
    EXPECT_GT(halfway, before + 5);
    EXPECT_LT(halfway, after - 5);
}

// Where a new answer changes only some of a card's content, the widgets for the rest have to be
// the very same objects afterwards. One card takes new words and a new area, the other takes a
// commit that comes, one that goes and one that is reworded.
TEST_F(CodeSummaryCardTest, ANewRecordIsTakenIntoTheWidgetsThatStand)
{
    auto written = codeCardAnswer(CodeState::written, 2);
    written.summary = CodeSummary{"Adds retries.", written.commits[1].sha, *platform::parseISO8601("2026-03-02T10:00:00Z"),
                                  {{"Retries", "Backs off.", "Detail", {written.commits[0].sha}},
                                   {"Docs", "Explains.", "More", {written.commits[1].sha}}}};
    hold(4, written);
    auto listed = codeCardAnswer(CodeState::writing, 3);
    hold(5, listed);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto& areas = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
    auto& commits = *new app::CodeSummaryCard(*model, 5, "Orchard", "acme/app", 0, &window);
    column->addWidget(&areas);
    column->addWidget(&commits);
    column->addStretch(1);
    window.resize(640, 1400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Takes down every descendant as a QPointer, so that comparing later shows which of them died
    // and not merely how many there are now.
    const auto widgetsOf = [](QWidget& card) {
        std::vector<QPointer<QWidget>> all;
        for (auto* widget : card.findChildren<QWidget*>()) all.emplace_back(widget);
        return all;
    };
    // A label that is missing reads as "(none)", so the comparison fails with a readable message
    // and no null pointer is followed.
    const auto label = [](QWidget* root, const char* name) {
        auto* found = root->findChild<QLabel*>(QString::fromLatin1(name));
        return found ? found->text().toStdString() : std::string("(none)");
    };
    // Flushing the deletions after the change is what lets the QPointers taken earlier tell the
    // truth: a widget only marked for deletion would still look alive.
    const auto change = [&](std::int64_t taskId, const TaskCommits& answer) {
        EXPECT_EQ(watchChange(window, *executor, [&] { hold(taskId, answer); }), std::vector<std::string>{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // New words only: every widget of the card stands, the focused row keeps the focus, and the
    // words shown are the new ones.
    QPointer<QWidget> focused = areas.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[1];
    focused->setFocus(Qt::TabFocusReason);
    const auto before = widgetsOf(areas);
    auto reworded = written;
    reworded.summary->body = "Adds retries with backoff.";
    reworded.summary->areas[0].title = "Retry policy";
    reworded.summary->areas[1].line = "Explains the policy.";
    change(4, reworded);
    for (const auto& widget : before) ASSERT_TRUE(widget) << "a widget of the card was drawn anew";
    // The loop above shows that nothing was taken away, and the equal count shows that nothing was
    // added. It takes both to say the card merely changed its words.
    EXPECT_EQ(widgetsOf(areas).size(), before.size());
    EXPECT_EQ(QApplication::focusWidget(), focused.data());
    EXPECT_EQ(label(&areas, "codeSummaryBody"), "Adds retries with backoff.");
    const auto areaRows = areas.findChildren<QWidget*>(QStringLiteral("codeAreaRow"));
    EXPECT_EQ(label(areaRows[0], "codeRowTitle"), "Retry policy");
    EXPECT_EQ(label(areaRows[1], "codeRowLine"), "Explains the policy.");

    // An area that comes is added under the ones that stand.
    auto grown = reworded;
    // Added at the end, so the two areas already shown keep their places and the one focused keeps
    // its index.
    grown.summary->areas.push_back({"Tests", "Covers.", "Cases", {written.commits[0].sha}});
    change(4, grown);
    auto nowAreas = areas.findChildren<QWidget*>(QStringLiteral("codeAreaRow"));
    ASSERT_EQ(nowAreas.size(), 3);
    EXPECT_TRUE(areaRows[0] && areaRows[1]);
    EXPECT_TRUE(std::find(nowAreas.begin(), nowAreas.end(), areaRows[0]) != nowAreas.end());
    EXPECT_EQ(QApplication::focusWidget(), focused.data());

    // In the commit list a commit that comes and one that goes touch only their own rows; the rows
    // that stay keep their widgets, take their new words, and stand in the record's order.
    const auto commitRows = commits.findChildren<QWidget*>(QStringLiteral("codeCommitRow"));
    ASSERT_EQ(commitRows.size(), 3);
    // The first two commits stay in the next answer and the third leaves it. The focus goes on the
    // second, which keeps its words but moves down one place.
    const std::vector<QPointer<QWidget>> kept{commitRows[0], commitRows[1]};
    QPointer<QWidget> gone = commitRows[2];
    kept[1]->setFocus(Qt::TabFocusReason);
    auto moved = listed;
    moved.commits.pop_back();
    moved.commits[0].title = "Commit zero, reworded";
    auto fresh = codeCardAnswer(CodeState::writing, 4).commits[3];
    // The order becomes 3, 0, 1: commit 2 was dropped from the end, commit 0 was given a new
    // title, and commit 3 of a longer answer comes in at the front.
    moved.commits.insert(moved.commits.begin(), fresh);
    change(5, moved);
    // The row that goes may still be fading when the change returns, so the motions are run to
    // their end before it is expected to be gone.
    stepMotions(window, 1);
    QApplication::processEvents();
    EXPECT_FALSE(gone);
    ASSERT_TRUE(kept[0] && kept[1]);
    EXPECT_EQ(QApplication::focusWidget(), kept[1].data());
    EXPECT_EQ(label(kept[0], "codeRowTitle"), "Commit zero, reworded");
    std::vector<QWidget*> shown;
    for (auto* row : commits.findChildren<QWidget*>(QStringLiteral("codeCommitRow")))
        if (row->isVisible()) shown.push_back(row);
    // findChildren goes by the order of the object tree and not by place on screen, and the row
    // that came in first is the newest object. Sorting by y gives the order a reader sees.
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(label(shown[0], "codeRowSha"), fresh.shortSha);
    EXPECT_EQ(shown[1], kept[0].data());
    EXPECT_EQ(shown[2], kept[1].data());
}

// Where `view` is drawn in its window, with the offsets it and its holders are drawn at.
double codeCardDrawnTop(const QWidget& view)
{
    // mapTo gives the place the layout holds, which a glide does not change. The loop adds the
    // offset of the view and of each holder below the window: a place of 200 with -10 on the view
    // and 4 on the card gives 194.
    double top = view.mapTo(view.window(), QPoint(0, 0)).y();
    for (const QWidget* at = &view; at && !at->isWindow(); at = at->parentWidget()) top += app::motionLookOf(*at).offset.y();
    return top;
}

// The answers a card moves between as its blocks come and go.
struct CodeCardShapes {
    // Set by its initialiser before the constructor's body runs, which copies it into the other
    // shapes.
    TaskCommits listed = codeCardAnswer(CodeState::writing, 3);
    TaskCommits linked;
    TaskCommits summarised;
    TaskCommits bare;
    TaskCommits unavailable;

    // Each shape is made from an earlier one, so going between two of them changes just the blocks
    // the step is about. Linked is listed with a pull request, summarised is linked with a
    // summary, and bare is summarised without its areas. Unavailable goes back to listed, so it
    // has the commits and no link.
    CodeCardShapes()
    {
        linked = listed;
        linked.pullRequestUrl = URL{"https://github.com/acme/app/pull/12"};
        summarised = linked;
        summarised.state = CodeState::written;
        summarised.summary = CodeSummary{"Adds retries.", listed.commits[2].sha, *platform::parseISO8601("2026-03-02T10:00:00Z"),
                                         {{"Retries", "Backs off.", "Detail", {listed.commits[0].sha}},
                                          {"Docs", "Explains.", "More", {listed.commits[1].sha}}}};
        bare = summarised;
        bare.summary->areas.clear();
        unavailable = listed;
        unavailable.state = CodeState::unavailable;
        unavailable.unavailableReason = "ai_off";
    }
};

// The status mark stands on the first line of the status words as a symbol set among them does:
// its middle half its own cap height above that line's baseline, whether the words take one line
// beside the pull request's link or wrap in a narrow card, measured in what the card draws.
TEST_F(CodeSummaryCardTest, TheStatusMarkStandsOnTheFirstLineOfItsWords)
{
    const CodeCardShapes shapes;
    auto noLink = shapes.summarised;
    noLink.pullRequestUrl.reset();
    const struct {
        const char* what;
        // A reference into `shapes` or `noLink`, both of which outlive the loop.
        const TaskCommits& answer;
        int width;
    } cases[] = {{"one line beside the link", shapes.summarised, 900},
                 {"wrapped beside the link", shapes.summarised, 300},
                 {"one line alone", noLink, 640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hold(4, c.answer);
        QWidget window;
        auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
        withNeighbourBelow(window, card, 40);
        window.resize(c.width, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        stepMotions(window, 1);
        auto* symbol = card.findChild<QWidget*>(QStringLiteral("codeStatusSymbol"));
        auto* status = card.findChild<QLabel*>(QStringLiteral("codeStatusText"));
        ASSERT_TRUE(symbol && status);
        // The measure below reads the stem of the first letter, so the words have to begin with an
        // "F". With another first letter the two-point strip could hold no ink, or ink that does
        // not end on the baseline.
        ASSERT_TRUE(status->text().startsWith(QLatin1Char('F'))) << status->text().toStdString();
        const QImage drawn = window.grab().toImage();
        // The grabbed image counts device pixels while widgets count points. Places are multiplied
        // by this going in and divided by it coming out, so the results are in points at any
        // scale.
        const double ratio = drawn.devicePixelRatio();
        // The card's plain ground, read two points below its top edge at mid width. Ink is
        // whatever differs enough from it.
        const QColor ground = drawn.pixelColor(card.mapTo(&window, QPoint(card.width() / 2, 2)) * ratio);
        // The first run of rows of `area` (in the window) where anything but the ground is drawn:
        // where it begins and where it ends.
        const auto inked = [&](QRect area) {
            // Both stay at -1 until found. `end` is the first row without ink after the run, so
            // ink in rows 14 to 21 at a ratio of 1 gives 14 and 22. An area with no ink gives two
            // equal values, which the assertions below refuse.
            int top = -1;
            int end = -1;
            for (int y = int(area.top() * ratio); y <= int(area.bottom() * ratio) && end < 0; ++y) {
                bool ink = false;
                for (int x = int(area.left() * ratio); x <= int(area.right() * ratio) && !ink; ++x) {
                    const QColor seen = drawn.pixelColor(x, y);
                    // The three channel differences are added and have to pass 120. A soft edge 30
                    // off in each channel makes 90 and is taken as ground, while a stroke 150 off
                    // in each makes 450 and is ink.
                    ink = std::abs(seen.red() - ground.red()) + std::abs(seen.green() - ground.green()) +
                              std::abs(seen.blue() - ground.blue()) > 120;
                }
                if (ink && top < 0) top = y;
                if (!ink && top >= 0) end = y;
            }
            // Ink that runs to the area's last row meets no empty row to end it, so the end is set
            // just past that row.
            if (top >= 0 && end < 0) end = int(area.bottom() * ratio) + 1;
            return std::pair{top / ratio, end / ratio};
        };
        const auto [symbolTop, symbolBottom] = inked(QRect(symbol->mapTo(&window, QPoint(0, 0)), symbol->size()));
        // The stem of the "F" the words begin with stands on the first line's baseline.
        const auto [capTop, baseline] = inked(QRect(status->mapTo(&window, QPoint(0, 0)), QSize(2, status->height())));
        ASSERT_LT(symbolTop, symbolBottom);
        ASSERT_LT(capTop, baseline);
        const double capHeight = QFontMetricsF(app::systemFont(11.5, QFont::DemiBold)).capHeight();
        // The middle of the capitals lies half a cap height above the baseline. With the baseline
        // at 30 and a cap height of 8 the mark's middle belongs at 26, and anything from 25 to 27
        // passes.
        EXPECT_NEAR((symbolTop + symbolBottom) / 2, baseline - capHeight / 2, 1.0)
            << "mark drawn " << symbolTop << " to " << symbolBottom << ", words' first line " << capTop << " to "
            << baseline;
        // The words and their mark are centred in the footer as one, against the link beside them.
        if (const auto* link = card.findChild<QWidget*>(QStringLiteral("codePullRequest"))) {
            const double linkMiddle = link->mapTo(&window, QPoint(0, 0)).y() + link->height() / 2.0;
            const double wordsMiddle = status->mapTo(&window, QPoint(0, 0)).y() + status->height() / 2.0;
            EXPECT_NEAR(wordsMiddle, linkMiddle, 1.0);
        }
        // The footer holds its words 12 points from its edges: the link's focus ring takes its room
        // from those insets, not beside them.
        const auto* link = card.findChild<QWidget*>(QStringLiteral("codePullRequest"));
        // The taller of the status words and the link's line sets the footer's height. One line of
        // 14 gives 12 + 14 + 12 = 38, and words wrapped to 28 give 52. With no pull request the
        // words count alone.
        const int words = std::max(status->height(), link ? QFontMetrics(link->font()).height() : 0);
        EXPECT_NEAR(status->parentWidget()->height(), 12 + words + 12, 1.0);
    }
}

// An open area's commit line stands on one baseline: its SHA, title, time and link's words, where
// they are painted.
TEST_F(CodeSummaryCardTest, AnAreasCommitLineStandsOnTheFirstBaselineOfItsWords)
{
    auto answer = CodeCardShapes().summarised;
    // codeCardAnswer gives its commits no time, and without one there would be no time to measure
    // on the line.
    answer.commits[0].committedAt = platform::parseISO8601("2026-03-02T09:30:00Z");
    hold(4, answer);
    app::CodeSummaryCard card(*model, 4, "Orchard", "acme/app");
    card.resize(640, 700);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // value(0) gives null when no area row is found, so press reports a failure where an index
    // would read past the list.
    press(card.findChildren<QWidget*>(QStringLiteral("codeAreaRow")).value(0));
    stepMotions(card, 40);
    auto* detail = card.findChild<QWidget*>(QStringLiteral("codeAreaDetail"));
    ASSERT_NE(detail, nullptr);
    // Where `part`'s first run of words stands, in the detail.
    const auto baseline = [detail](QWidget* part) -> std::optional<double> {
        // Gives nothing for a part that was not found or that paints no words, and the caller
        // asserts on that, so a missing part is not taken for one that is well placed.
        if (!part) return std::nullopt;
        const auto runs = app::textRunsPaintedBy(*part);
        if (runs.empty()) return std::nullopt;
        // A part at 6 whose first run begins 3 below its top, in a font with a cap height of 8,
        // stands on 17. Each part uses its own font here, so parts of different sizes can still be
        // compared by where they stand.
        return part->mapTo(detail, QPointF(0, 0)).y() + runs.front().top() + QFontMetricsF(part->font()).capHeight();
    };
    // Finds a label by what it says, so the test does not need names for the parts of the line.
    // The time is matched by its form alone, one or two digits, a colon and two digits, because
    // the hour shown can depend on the local time zone.
    const auto labelSaying = [detail](const QRegularExpression& text) -> QWidget* {
        for (auto* label : detail->findChildren<QLabel*>())
            if (text.match(label->text()).hasMatch()) return label;
        return nullptr;
    };
    // Escapes the text and anchors it at both ends, so a label that merely contains the words is
    // not taken for the one that says them.
    const auto exactly = [](const std::string& text) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(QString::fromStdString(text))));
    };
    const auto sha = baseline(labelSaying(exactly(answer.commits[0].shortSha)));
    ASSERT_TRUE(sha);
    const struct {
        const char* what;
        QWidget* part;
    } parts[] = {{"title", labelSaying(exactly(answer.commits[0].title))},
                 {"time", labelSaying(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d")))},
                 {"link", detail->findChild<QWidget*>(QStringLiteral("codeLink"))}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.what);
        const auto stands = baseline(part.part);
        ASSERT_TRUE(stands);
        EXPECT_NEAR(*stands, *sha, 1.0);
    }
}

// A block that comes or goes with a new answer takes or gives back its room on the curve, what is
// below it gliding, while every other widget of the card stands: the focused one keeps the focus,
// and nothing is drawn anew.
TEST_F(CodeSummaryCardTest, ABlockThatComesOrGoesLeavesTheRestOfTheCardStanding)
{
    // The table below refers to these shapes and does not copy them, so they are made first and
    // live as long as the loop.
    const CodeCardShapes shapes;
    const struct {
        const char* change;
        const TaskCommits& from;
        const TaskCommits& to;
        // The widget that holds the focus, and keeps it.
        const char* focused;
        // Object names of the blocks this step brings in. Each has to be there at the end, visible
        // and at full strength.
        std::vector<const char*> comes;
        // Object names of the blocks this step takes away. Each has to be found before the change
        // and deleted after it.
        std::vector<const char*> goes;
        // Whether the footer and what follows the card move.
        bool moves;
        // A row opened before the change, which stays open where its block stays.
        const char* opened = nullptr;
    } changes[] = {
        {"the pull-request link comes", shapes.listed, shapes.linked, "codeCommitRow", {"codePullRequest"}, {}, false,
         "codeCommitRow"},
        {"the pull-request link goes", shapes.linked, shapes.listed, "codeCommitRow", {}, {"codePullRequest"}, false},
        {"the areas block goes", shapes.summarised, shapes.bare, "codePullRequest", {}, {"codeAreasRule", "codeAreas"}, true},
        {"the areas block comes", shapes.bare, shapes.summarised, "codePullRequest", {"codeAreasRule", "codeAreas"}, {}, true},
        {"the summary takes the commit list's place", shapes.linked, shapes.summarised, "codePullRequest",
         {"codeSummaryBody", "codeAreas"}, {"codeCommitList"}, true},
        {"the commit list takes the summary's place", shapes.summarised, shapes.linked, "codePullRequest",
         {"codeCommitList"}, {"codeSummaryBody", "codeAreasRule", "codeAreas"}, true},
        {"the status symbol goes", shapes.listed, shapes.unavailable, "codeCommitRow", {}, {"codeStatusSymbol"}, false,
         "codeCommitRow"},
    };
    // Every step gets a window and a card of its own, made after the starting answer is held, so a
    // step does not depend on how the one before it ended.
    for (const auto& step : changes) {
        SCOPED_TRACE(step.change);
        hold(4, step.from);
        QWidget window;
        auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
        QWidget* follows = withNeighbourBelow(window, card, 40);
        window.resize(640, 1000);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        stepMotions(window, 1);
        if (step.opened) {
            press(card.findChild<QWidget*>(QLatin1String(step.opened)));
            stepMotions(window, 1);
        }

        QWidget* focused = card.findChild<QWidget*>(QLatin1String(step.focused));
        ASSERT_NE(focused, nullptr);
        focused->setFocus(Qt::TabFocusReason);
        // Collected before the change, as QPointers, because afterwards the names can no longer be
        // looked up and only the pointers can say that the widgets are gone.
        std::vector<QPointer<QWidget>> going;
        for (const char* name : step.goes) {
            going.emplace_back(card.findChild<QWidget*>(QLatin1String(name)));
            ASSERT_TRUE(going.back()) << name;
        }
        // True for a block on its way out and for everything inside it. Without the ancestor test
        // the children of a block that rightly goes would be counted among those that have to
        // stay.
        const auto goes = [&going](const QWidget* widget) {
            return std::any_of(going.begin(), going.end(), [widget](const QPointer<QWidget>& gone) {
                return gone == widget || gone->isAncestorOf(widget);
            });
        };
        // Two lists, because two things can go wrong: a widget can be deleted and made again, or
        // it can live on but be hidden. The second list takes just those visible before the
        // change, so parts that were hidden all along are no fault.
        std::vector<QPointer<QWidget>> standing;
        std::vector<QPointer<QWidget>> shown;
        for (auto* widget : card.findChildren<QWidget*>())
            if (!goes(widget)) {
                standing.emplace_back(widget);
                if (widget->isVisible()) shown.emplace_back(widget);
            }

        QPointer<QWidget> footer = card.findChild<QWidget*>(QStringLiteral("codeStatusText"));
        std::vector<double> footerPath;
        std::vector<double> followsPath;
        // The second function is run as the change plays out and notes where the footer and the
        // neighbour are drawn. The glide can only be judged from such a path, since its two ends
        // look the same with or without motion.
        EXPECT_EQ(watchChange(window, *executor, [&] { hold(4, step.to); },
                              [&] {
                                  if (footer) footerPath.push_back(codeCardDrawnTop(*footer));
                                  followsPath.push_back(codeCardDrawnTop(*follows));
                              }),
                  std::vector<std::string>{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Counts the pointers that turned null, which are the widgets that died although their
        // block stayed.
        EXPECT_EQ(std::count(standing.begin(), standing.end(), nullptr), 0) << "widgets of the card drawn anew";
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const QPointer<QWidget>& widget) {
                      return widget && !widget->isVisible();
                  }),
                  0)
            << "widgets that stand hidden, an open row closed among them";
        EXPECT_EQ(QApplication::focusWidget(), focused);
        for (const auto& gone : going) EXPECT_FALSE(gone);
        for (const char* name : step.comes) {
            auto* came = card.findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(came, nullptr) << name;
            EXPECT_TRUE(came->isVisible()) << name;
            EXPECT_EQ(drawnOpacity(*came), 1) << name;
        }
        // In the other steps the card's height is not expected to change the places below it, so
        // their paths are recorded but not judged.
        if (step.moves) {
            EXPECT_TRUE(glidesAlong(footerPath)) << "the footer glides to its new place";
            EXPECT_TRUE(glidesAlong(followsPath)) << "what follows the card glides with it";
        }
    }
}

// The summary taking the commit list's place comes in only once its room is clear: never drawn over
// the fading picture of the rows that went, nor cut by the card's edge as it grows; it fades in, and
// the footer's words cross-fade where they were swapped at once, under Reduce Motion too.
TEST_F(CodeSummaryCardTest, TheSummaryComesOnceTheListHasGoneAndTheFooterWordsCrossFade)
{
    CodeCardShapes shapes;
    shapes.summarised.summary->body = "Adds retries with a growing back-off to every call the sync makes to the "
                                      "server, so that a short outage no longer fails a whole sync run, and "
                                      "explains the new settings in the guide.";
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "with motion");
        // Made anew in each pass, before the card, so that the setting is in force for everything
        // the card does in that pass.
        app::ManualReduceMotion still(reduced, QApplication::instance());
        hold(4, shapes.linked);
        QWidget window;
        auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
        withNeighbourBelow(window, card, 40);
        window.resize(640, 1000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        stepMotions(window, 1);
        auto* status = dynamic_cast<QLabel*>(card.findChild<QWidget*>(QStringLiteral("codeStatusText")));
        ASSERT_NE(status, nullptr);
        const QString wordsBefore = status->text();

        // The rectangle a widget is drawn in while it moves: its drawn place, which can differ
        // from its laid-out one, with its own size.
        const auto drawnRect = [](const QWidget& widget) {
            return QRectF(app::LayoutMotion::drawnAt(widget), QSizeF(widget.size()));
        };
        // A picture fainter than this is not seen over what comes.
        constexpr double faintestSeen = 0.05;
        // Faults are gathered with the frame they were seen in and compared once at the end, so
        // one run lists every bad frame.
        std::vector<std::string> faults;
        bool wordsFaded = false;
        bool wordsSwapped = false;
        std::vector<double> summaryOpacity;
        int frame = 0;
        watchChange(window, *executor, [&] { hold(4, shapes.summarised); },
                    [&] {
                        const std::string at = " at frame " + std::to_string(frame++);
                        const std::vector<double> fading = fadingWordsOpacities(*status->parentWidget());
                        // A level strictly between 0 and 1 is a fade in progress. A swap is noted
                        // if the text is new while no fade has been seen and none is under way.
                        // Levels of exactly 0 and 1 set neither flag, so the first frame of a fade
                        // is not mistaken for a swap.
                        if (std::any_of(fading.begin(), fading.end(), [](double level) { return level > 0 && level < 1; }))
                            wordsFaded = true;
                        else if (!wordsFaded && status->text() != wordsBefore && fading.empty())
                            wordsSwapped = true;
                        auto* summary = card.findChild<QWidget*>(QStringLiteral("codeSummaryBody"));
                        // Frames in which the summary is missing, hidden or fully clear have
                        // nothing to be cut or covered, so they end here and add nothing to its
                        // list of strengths.
                        if (!summary || !summary->isVisible() || drawnOpacity(*summary) <= 0) return;
                        summaryOpacity.push_back(drawnOpacity(*summary));
                        const QRectF drawn = drawnRect(*summary);
                        if (const DrawnPart part = drawnPart(*summary);
                            !drawnRect(card).contains(drawn) || part.visible != part.drawn)
                            faults.push_back("cut by the card's edge" + at);
                        // Searched for in the whole window, so a picture is found whichever widget
                        // holds it.
                        for (auto* picture : card.window()->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                            if (picture->isVisible() && drawnOpacity(*picture) >= faintestSeen &&
                                drawnRect(*picture).intersects(drawn))
                                faults.push_back("over the rows that went" + at);
                    },
                    reduced);
        EXPECT_EQ(faults, std::vector<std::string>{});
        EXPECT_NE(status->text(), wordsBefore);
        EXPECT_TRUE(wordsFaded) << "the footer's words cross-fade";
        EXPECT_FALSE(wordsSwapped) << "the footer's new words shown before the old ones faded";
        // At least one frame has to catch the summary well inside its fade. A summary that went
        // from nothing to full strength would leave just end values in the list.
        EXPECT_TRUE(std::any_of(summaryOpacity.begin(), summaryOpacity.end(), [](double level) {
            return level > 0.1 && level < 0.9;
        })) << "the summary fades in " << testing::PrintToString(summaryOpacity);
        auto* summary = card.findChild<QWidget*>(QStringLiteral("codeSummaryBody"));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(drawnOpacity(*summary), 1);
    }
}

// The dashed notice and the card take each other's place fading, the card's room following on the
// curve and what follows it gliding, where the body was drawn anew whole at once; under Reduce
// Motion they fade all the same, what follows taking its place in one step.
TEST_F(CodeSummaryCardTest, TheNoticeAndTheCardTakeEachOthersPlaceFading)
{
    const CodeCardShapes shapes;
    // No commits and the state noPushes: the card then shows its notice line with a button in
    // place of the commits or the summary.
    const TaskCommits notice = codeCardAnswer(CodeState::noPushes, 0);
    const struct {
        const char* change;
        const TaskCommits& from;
        const TaskCommits& to;
        const char* comes;
    } changes[] = {
        {"the code host sees the pushes", notice, shapes.summarised, "codeSummaryBody"},
        {"the code host no longer sees them", shapes.summarised, notice, "codeNoticeLine"},
    };
    for (const bool reduced : {false, true})
    for (const auto& step : changes) {
        SCOPED_TRACE(std::string(step.change) + (reduced ? ", under Reduce Motion" : ""));
        app::ManualReduceMotion still(reduced, QApplication::instance());
        hold(4, step.from);
        QWidget window;
        auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
        QWidget* follows = withNeighbourBelow(window, card, 40);
        window.resize(640, 1000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        stepMotions(window, 1);
        // Read once the card's own arrival is over, so the comparison at the end measures this
        // change alone.
        const double followsFrom = codeCardDrawnTop(*follows);

        std::vector<double> followsPath;
        std::vector<double> comingOpacity;
        EXPECT_EQ(watchChange(window, *executor, [&] { hold(4, step.to); },
                              [&] {
                                  followsPath.push_back(codeCardDrawnTop(*follows));
                                  // What comes does not exist in every frame, so its strength is
                                  // noted from the first frame that has it.
                                  if (auto* came = card.findChild<QWidget*>(QLatin1String(step.comes)))
                                      comingOpacity.push_back(drawnOpacity(*came));
                              },
                              reduced),
                  std::vector<std::string>{});
        ASSERT_NE(card.findChild<QWidget*>(QLatin1String(step.comes)), nullptr);
        EXPECT_GE(comingOpacity.size(), 3u);
        EXPECT_TRUE(std::any_of(comingOpacity.begin(), comingOpacity.end(), [](double level) {
            return level > 0.1 && level < 0.9;
        })) << "what comes fades in " << testing::PrintToString(comingOpacity);
        EXPECT_EQ(comingOpacity.back(), 1);
        EXPECT_NE(followsPath.back(), followsFrom);
        if (reduced) {
            // Runs of the same place are folded into one: a path of 300, 300, 420, 420 becomes
            // 300, 420. Two places mean a single step from old to new. One would mean no move was
            // seen, and three or more would mean a glide.
            std::vector<double> places{followsPath.front()};
            for (const double top : followsPath)
                if (top != places.back()) places.push_back(top);
            EXPECT_EQ(places.size(), 2u) << testing::PrintToString(followsPath);
        } else {
            EXPECT_TRUE(glidesAlong(followsPath)) << "what follows the card glides with it";
        }
    }
}

// A new answer that takes away the control holding the keyboard: the first of `lands` in the card
// (or in `within`, where it is no row) stands in its place.
struct CodeCardHandOn {
    const char* change;
    // Held by value, unlike in the tables above, because the answers are made inside
    // codeCardHandOns and end when it returns.
    TaskCommits from;
    TaskCommits to;
    const char* focused;
    const char* lands;
    const char* within;
};

// The cases shared by the focus test and the screen reader test, so both judge the same changes.
std::vector<CodeCardHandOn> codeCardHandOns()
{
    const CodeCardShapes shapes;
    const TaskCommits notice = codeCardAnswer(CodeState::noPushes, 0);
    const TaskCommits folded = codeCardAnswer(CodeState::writing, 5);
    // Three commits fit without folding, so Show more goes, and the two left on GitHub bring a
    // link in its stead. That link is looked for inside the list's last line, as "codeLink" is a
    // name other links in the card have too.
    TaskCommits toGitHub = codeCardAnswer(CodeState::writing, 3);
    toGitHub.moreOnGithub = 2;
    toGitHub.compareUrl = URL{"https://github.com/acme/app/compare/a...b"};
    return {
        {"the code host sees the pushes", notice, shapes.summarised, "codeShowMeHow", "codeAreaRow", nullptr},
        {"the code host no longer sees them", shapes.summarised, notice, "codeAreaRow", "codeShowMeHow", nullptr},
        {"the summary gives way to the commits", shapes.summarised, shapes.listed, "codeAreaRow", "codeCommitRow",
         nullptr},
        {"the rest of the commits go to GitHub", folded, toGitHub, "codeShowMore", "codeLink", "codeListMore"},
    };
}

// Adds the steps the hand-on tests share: show the card with the keyboard on a control that is
// about to go, hold the new answer, and find the control that should have the keyboard next.
class CodeCardHandOnTest : public CodeSummaryCardTest {
protected:
    // The card for `step.from` in `window`, a button past it, the keyboard on `step.focused`.
    app::CodeSummaryCard* showWithTheKeyboardOn(QWidget& window, const CodeCardHandOn& step)
    {
        hold(4, step.from);
        auto* card = new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
        withNeighbourBelow(window, *card, 40);
        // A control past the card that can take the focus. Without it the keyboard would have
        // nowhere to stray to, and the test could not see it leave.
        window.layout()->addWidget(new QPushButton(QStringLiteral("After"), &window));
        window.resize(640, 1000);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
        stepMotions(window, 1);
        QWidget* focused = card->findChild<QWidget*>(QLatin1String(step.focused));
        if (!focused) return nullptr;
        focused->setFocus(Qt::TabFocusReason);
        // Null on any failure, because gtest's fatal assertions cannot be used in a function that
        // returns a value. The caller asserts on it. Asking hasFocus also refuses a start in which
        // the control never had the keyboard.
        return focused->hasFocus() ? card : nullptr;
    }
    // The order counts: the answer starts the change, the step plays its motions out, and the
    // flush then deletes what went. The focus is judged after the old control has really gone, the
    // last moment at which it could be lost.
    void takeTheNewAnswer(QWidget& window, const CodeCardHandOn& step)
    {
        hold(4, step.to);
        stepMotions(window, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // `check` run on each change above, with the card shown for it and the keyboard on its control.
    void forEachHandOn(const std::function<void(const CodeCardHandOn&, QWidget&, app::CodeSummaryCard&)>& check)
    {
        for (const auto& step : codeCardHandOns()) {
            SCOPED_TRACE(step.change);
            QWidget window;
            app::CodeSummaryCard* card = showWithTheKeyboardOn(window, step);
            // A fatal failure leaves this function, so a case that cannot be set up also ends the
            // cases after it.
            ASSERT_NE(card, nullptr);
            check(step, window, *card);
        }
    }
    // The first control of the expected name, looked for in the whole card or inside `within` when
    // that is given. Null if the holder or the control is missing.
    static QWidget* heirIn(app::CodeSummaryCard& card, const CodeCardHandOn& step)
    {
        QWidget* root = step.within ? card.findChild<QWidget*>(QLatin1String(step.within)) : &card;
        const auto heirs = root ? root->findChildren<QWidget*>(QLatin1String(step.lands)) : QList<QWidget*>{};
        return heirs.isEmpty() ? nullptr : heirs.front();
    }
};

// A control that goes with a new answer hands the keyboard to the one that now stands in its place,
// the notice's link for the card's rows and the other way round: it never lands past the card.
TEST_F(CodeCardHandOnTest, TheKeyboardOnAControlThatGoesStaysInTheCardOnTheOneInItsPlace)
{
    forEachHandOn([&](const CodeCardHandOn& step, QWidget& window, app::CodeSummaryCard& card) {
        std::vector<std::string> strayed;
        // Listens to every change of focus and not just the last, so a keyboard that leaves the
        // card for a moment and comes back is still caught. Focus going to nothing is passed over.
        // It is connected after the starting focus is set, so that one is not counted.
        const auto watch = QObject::connect(qApp, &QApplication::focusChanged, &window, [&](QWidget*, QWidget* now) {
            if (now && !card.isAncestorOf(now)) strayed.push_back(now->objectName().toStdString());
        });
        takeTheNewAnswer(window, step);
        QObject::disconnect(watch);
        EXPECT_EQ(strayed, std::vector<std::string>{}) << "the keyboard went past the card";
        QWidget* heir = heirIn(card, step);
        ASSERT_NE(heir, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), heir);
    });
}

using ScreenshotBusCodeCardHandOn = OverScreenReaderBus<CodeCardHandOnTest>;

// Over a real AT-SPI bus: the control in the gone one's place is told as where the keyboard is,
// once, and the gone one is not told again on the way.
TEST_F(ScreenshotBusCodeCardHandOn, OnlyTheControlInTheGoneOnesPlaceIsTold)
{
    forEachHandOn([&](const CodeCardHandOn& step, QWidget& window, app::CodeSummaryCard& card) {
        const auto told = focusToldWhile([&] { takeTheNewAnswer(window, step); });
        QWidget* heir = heirIn(card, step);
        ASSERT_NE(heir, nullptr);
        // The whole list has to be this one control, so telling it twice, or telling another on
        // the way, fails as much as not telling it.
        EXPECT_EQ(told, std::vector<QObject*>{heir});
    });
}

// Under Reduce Motion a new answer's block fades in at its place, the card keeping its widgets, as
// a toggle's part eases in.
TEST_F(CodeSummaryCardTest, UnderReduceMotionABlockThatComesAndAToggleFadeOnTheShortCurve)
{
    app::ManualReduceMotion still(true, QApplication::instance());
    const CodeCardShapes shapes;
    hold(4, shapes.bare);
    QWidget window;
    auto& card = *new app::CodeSummaryCard(*model, 4, "Orchard", "acme/app", 0, &window);
    withNeighbourBelow(window, card, 40);
    window.resize(640, 1000);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // This link and the summary below are in both answers. As QPointers they show at the end that
    // the card kept them while the areas came in between.
    QPointer<QWidget> link = card.findChild<QWidget*>(QStringLiteral("codePullRequest"));
    ASSERT_TRUE(link);
    link->setFocus(Qt::TabFocusReason);
    QPointer<QWidget> summary = card.findChild<QWidget*>(QStringLiteral("codeSummaryBody"));

    std::vector<double> areasOpacity;
    EXPECT_EQ(watchChange(window, *executor, [&] { hold(4, shapes.summarised); },
                          [&] {
                              // The areas do not exist until the new answer is taken up, so frames
                              // before that add nothing.
                              if (auto* areas = card.findChild<QWidget*>(QStringLiteral("codeAreas")))
                                  areasOpacity.push_back(drawnOpacity(*areas));
                          },
                          true),
              std::vector<std::string>{});
    EXPECT_TRUE(std::any_of(areasOpacity.begin(), areasOpacity.end(), [](double level) {
        return level > 0.1 && level < 0.9;
    })) << "the areas fade in " << testing::PrintToString(areasOpacity);
    auto* areas = card.findChild<QWidget*>(QStringLiteral("codeAreas"));
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(drawnOpacity(*areas), 1);
    EXPECT_TRUE(link && summary);
    EXPECT_EQ(QApplication::focusWidget(), link.data());

    press(card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[0]);
    auto* detail = card.findChild<QWidget*>(QStringLiteral("codeAreaDetail"));
    ASSERT_NE(detail, nullptr);
    const auto lengths = runningDurations(card);
    EXPECT_FALSE(lengths.empty());
    // Every motion running has to last 120, against 180 with full motion. The check above for an
    // empty list is needed, as no motions at all would satisfy this count.
    EXPECT_EQ(std::count(lengths.begin(), lengths.end(), 120), static_cast<std::ptrdiff_t>(lengths.size()));
    stepMotions(window, 1);
}

// Takes the card without a mouse: first by Space and Return on a focused row, then through the
// accessibility interface. Both have to lead to the same state and the same opened pages as a
// click.
TEST_F(CodeSummaryCardTest, TheKeyboardAndAScreenReaderOpenAreasAndFollowLinks)
{
    auto answer = codeCardAnswer(CodeState::written, 2);
    answer.summary = CodeSummary{"Adds retries.", answer.commits[1].sha, *platform::parseISO8601("2026-03-02T10:00:00Z"),
                                 {{"Retries", "Backs off.", "Detail", {answer.commits[0].sha}},
                                  {"Docs", "Explains.", "More", {answer.commits[1].sha}}}};
    hold(4, answer);
    app::CodeSummaryCard card(*model, 4, "Orchard", "acme/app");
    card.resize(640, 600);
    card.show();
    QApplication::setActiveWindow(&card);
    // Looks the row up on each call, so the checks after a press compare with the row that stands
    // then.
    const auto area = [&card](int index) { return card.findChildren<QWidget*>(QStringLiteral("codeAreaRow"))[index]; };

    // Space opens the focused area; the rebuilt card keeps the focus on it, and Return closes it.
    area(0)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(area(0)->hasFocus());
    QTest::keyClick(area(0), Qt::Key_Space);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card.viewState().openArea, std::optional<std::size_t>(0));
    ASSERT_EQ(QApplication::focusWidget(), area(0));
    QTest::keyClick(area(0), Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card.viewState().openArea);

    // A screen reader hears a button named by its texts with its state, and presses it; a commit's
    // address is a link it follows.
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(area(1));
    EXPECT_EQ(header->role(), QAccessible::Button);
    EXPECT_TRUE(header->text(QAccessible::Name).startsWith(QStringLiteral("Docs, Explains.")))
        << header->text(QAccessible::Name).toStdString();
    // The open or closed state is told as the button's value, apart from its name, and it has to
    // change with the press that follows.
    EXPECT_EQ(header->text(QAccessible::Value).toStdString(), std::string(Copy::Code::closed));
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card.viewState().openArea, std::optional<std::size_t>(1));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(area(1))->text(QAccessible::Value).toStdString(),
              std::string(Copy::Code::open));

    auto* link = card.findChild<QWidget*>(QStringLiteral("codeAreaDetail"))->findChild<QWidget*>(QStringLiteral("codeLink"));
    ASSERT_NE(link, nullptr);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(link);
    EXPECT_EQ(read->role(), QAccessible::Link);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, std::vector<std::string>{answer.commits[1].url.text});
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    // Two openings in all, one by the accessible press and one by Return, so neither is lost and
    // neither counts twice.
    EXPECT_EQ(opened.size(), 2u);
}

// Checks a path too long for its row in two ways: by the shortened text, and by the pixels the
// label really draws.
TEST_F(CodeSummaryCardTest, ALongFilePathKeepsItsFileNameAndCutsInTheMiddle)
{
    auto answer = codeCardAnswer(CodeState::writing, 1);
    answer.commits[0].files = {{"src/deeply/nested/folders/of/the/application/sync/RetryingUploadQueue.cpp", FileStatus::modified}};
    hold(4, answer);
    app::CodeSummaryCard card(*model, 4, "Orchard", std::nullopt);
    card.resize(360, 400);
    card.show();
    press(card.findChild<QWidget*>(QStringLiteral("codeCommitRow")));
    QLabel* path = nullptr;
    // The label keeps its whole path as its text and shortens it only in drawing, so it can be
    // found by how the path ends.
    for (auto* label : card.findChildren<QLabel*>())
        if (label->text().endsWith(QStringLiteral("RetryingUploadQueue.cpp"))) path = label;
    ASSERT_NE(path, nullptr);
    QApplication::processEvents();
    // The path has to be wider than its label, or nothing would be cut and the checks below would
    // prove nothing.
    ASSERT_LT(path->width(), path->fontMetrics().horizontalAdvance(path->text()));
    const QString shown = app::elidedText(*path, path->text(), Qt::ElideMiddle, path->width());
    // Both ends stay: where it lives and the file's name, cut between them.
    ASSERT_TRUE(shown.startsWith(QStringLiteral("src/")) && shown.endsWith(QStringLiteral("Queue.cpp")))
        << shown.toStdString();
    // What it draws is the text cut in the middle.
    auto* middle = new app::ThemedLabel(path->text(), Tokens::Palette::text2, path->parentWidget());
    middle->setFont(path->font());
    // A second label with the same text, font, colour role, parent and size, told to cut in the
    // middle. If the two images are equal, the row's label cuts there too and not at its end.
    middle->setElided(true, Qt::ElideMiddle);
    middle->setGeometry(path->geometry());
    middle->show();
    EXPECT_EQ(path->grab().toImage(), middle->grab().toImage());
}

TEST_F(CodeSummaryCardTest, NoticeOffersTheHelpPage)
{
    hold(4, codeCardAnswer(CodeState::noPushes, 0));
    app::CodeSummaryCard card(*model, 4, "Orchard", std::nullopt);
    card.resize(640, 200);
    card.show();
    auto* line = card.findChild<QLabel*>(QStringLiteral("codeNoticeLine"));
    ASSERT_NE(line, nullptr);
    // The notice names the project the card was made with, so the name has to reach its text.
    EXPECT_TRUE(line->text().contains(QStringLiteral("Orchard")));
    card.findChild<QPushButton*>(QStringLiteral("codeShowMeHow"))->click();
    EXPECT_EQ(opened, std::vector<std::string>{app::codeAccessHelpURL()});
}

// First goes through the four pairings of loader mode and held answer, then keeps one loader alive
// through changes of task, including a refused request and no task at all.
TEST_F(CodeSummaryCardTest, LoaderAsksOnDisplayAndOnEveryChangeOfTask)
{
    struct Case {
        const char* name;
        // Whether the loader asks whenever its content is shown, or only when the store has no
        // answer for the task. The two modes differ just where an answer is already held: one
        // request against none.
        bool always;
        bool held;
        std::size_t fetches;
    };
    const Case cases[] = {
        {"always, nothing held", true, false, 1},
        {"always, answer held", true, true, 1},
        {"once, nothing held", false, false, 1},
        {"once, answer held", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives each case, so it is emptied first; otherwise the answer from one case
        // would count as held in the next.
        model->store()->editTaskCommits([](IdTable<TaskCommits>& table) { table.clear(); });
        if (c.held) hold(4, codeCardAnswer(CodeState::writing, 1));
        // Requests pile up over the cases, so what matters is how many this one adds.
        const std::size_t before = codeFetches(4);
        QWidget content;
        app::TaskCommitsLoader loader(*model, content, 4, c.always);
        run();
        // Not on screen yet: nothing asked.
        EXPECT_EQ(codeFetches(4), before);
        content.show();
        run();
        EXPECT_EQ(codeFetches(4) - before, c.fetches);
        // A reply can be given only where a request is waiting, so the case that asks for nothing
        // skips it.
        if (c.fetches) {
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/4/code", 200, codeCardBody));
            run();
            EXPECT_TRUE(app::TaskCommitsLoader::hasCode(model->store().get(), 4));
        }
        content.hide();
        run();
    }

    QWidget content;
    app::TaskCommitsLoader loader(*model, content, std::nullopt, true);
    content.show();
    run();
    const std::size_t before = codeFetches(8);
    // The loader was shown with no task, so this first task id is what makes it ask. The content
    // stays shown all the while, which means that a change of task is enough by itself.
    loader.setTaskId(8);
    run();
    EXPECT_EQ(codeFetches(8), before + 1);
    // A switch to another Task leaves the first one's answer to the store.
    loader.setTaskId(9);
    run();
    EXPECT_EQ(codeFetches(9), 1u);
    EXPECT_FALSE(loader.taskId() == std::optional<std::int64_t>(8));
    // A refused request still leaves an entry for the task in the store, but one that does not
    // count as code. The two checks below keep those apart: an entry says the question was
    // answered, hasCode says there is something to show.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/9/code", 404, "{}"));
    run();
    EXPECT_FALSE(app::TaskCommitsLoader::hasCode(model->store().get(), 9));
    EXPECT_TRUE(model->store()->taskCommits().contains(9));
    // Going back to no task has to be accepted like any other change, and asking hasCode about no
    // task gives false.
    loader.setTaskId(std::nullopt);
    run();
    EXPECT_FALSE(app::TaskCommitsLoader::hasCode(model->store().get(), std::nullopt));
}

} // namespace
} // namespace kestrove::test
