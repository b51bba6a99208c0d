#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Inspector/InspectorCode.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "tests/Kestrove/Inspector/InspectorFactsTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::Tone;
using PR = ObservedPullRequest;

// The default address ends in the same number as the pull request, so a label reading "#311"
// agrees with both.
ObservedPullRequest observedPullRequest(PR::State state, bool draft, PR::Review review, PR::Checks checks,
                                        std::string url = "https://github.com/tovra/kestrel-vista/pull/311")
{
    ObservedPullRequest pullRequest;
    pullRequest.number = 311;
    pullRequest.url = std::move(url);
    pullRequest.state = state;
    pullRequest.draft = draft;
    pullRequest.review = review;
    pullRequest.checks = checks;
    return pullRequest;
}

// The cases fix the order of the rules: closed comes before draft and failing checks, draft before
// failing checks, failing checks before an approval, and an approval or requested changes before
// checks that still run. What is left reads "Open". For example, an open, approved pull request
// with failing checks shows "Checks failing", not "Approved".
TEST(InspectorCodeContent, TheStandingPillFollowsTheFirstRuleThatHolds)
{
    struct Case {
        const char* name;
        ObservedPullRequest pullRequest;
        const char* label;
        const char* symbol;
        Tone tone;
    };
    const std::vector<Case> cases{
        {"closed wins over draft and failing checks",
         observedPullRequest(PR::State::closed, true, PR::Review::none, PR::Checks::failed), "Closed", "xmark.circle",
         Tone::neutral},
        {"merged", observedPullRequest(PR::State::merged, false, PR::Review::approved, PR::Checks::passed), "Merged",
         "arrow.triangle.merge", Tone::positive},
        {"a draft with failing checks is a draft",
         observedPullRequest(PR::State::open, true, PR::Review::none, PR::Checks::failed), "Draft", "circle.dashed",
         Tone::neutral},
        {"failing checks", observedPullRequest(PR::State::open, false, PR::Review::approved, PR::Checks::failed),
         "Checks failing", "exclamationmark.octagon", Tone::error},
        {"approved while checks still run",
         observedPullRequest(PR::State::open, false, PR::Review::approved, PR::Checks::pending), "Approved",
         "checkmark.circle", Tone::positive},
        {"changes requested",
         observedPullRequest(PR::State::open, false, PR::Review::changesRequested, PR::Checks::pending),
         "Changes requested", "exclamationmark.bubble", Tone::attention},
        {"checks running", observedPullRequest(PR::State::open, false, PR::Review::none, PR::Checks::pending),
         "Checks running", "clock", Tone::info},
        {"open", observedPullRequest(PR::State::open, false, PR::Review::none, PR::Checks::passed), "Open",
         "arrow.triangle.pull", Tone::neutral},
        {"an unknown state counts as open",
         observedPullRequest(PR::State::unknown, false, PR::Review::unknown, PR::Checks::unknown), "Open",
         "arrow.triangle.pull", Tone::neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskCode code;
        // Neither a branch nor a stored address is set, so the row and its pill come from the
        // observed pull request alone.
        code.observed = c.pullRequest;
        const auto content = app::codeContent(code);
        // The optionals are asserted before they are dereferenced below; reading an empty one
        // would be undefined.
        ASSERT_TRUE(content.pullRequest);
        ASSERT_TRUE(content.pullRequest->pill);
        EXPECT_EQ(*content.pullRequest->pill, (app::PullRequestPillLook{c.label, c.symbol, c.tone}));
    }
}

// An address of nullopt stands for no pull request row, and a label or review line is then not
// looked at. The review line is present just in the cases with an observed pull request, since a
// stored address alone says nothing of reviews or checks.
TEST(InspectorCodeContent, RowsShowOnlyWhatTheCodeCarries)
{
    struct Case {
        const char* name;
        std::optional<TaskCode> code;
        std::optional<std::string> branch;
        std::optional<std::string> address;
        std::optional<std::string> label;
        std::optional<std::string> reviewLine;
        bool empty;
    };
    const auto code = [](std::optional<std::string> branch, std::optional<std::string> address,
                         std::optional<ObservedPullRequest> observed = std::nullopt) {
        return TaskCode{std::move(branch), std::move(address), std::move(observed)};
    };
    const std::string pr42 = "https://github.com/tovra/kestrel-vista/pull/42";
    // The label takes its number from the end of the address: ".../pull/42" gives "Pull request
    // #42", while ".../reviews/lobby" has none and gives plain "Pull request". An address with
    // another scheme than the web's, or without a host, counts as no pull request, and the section
    // is empty if there is no branch either.
    const std::vector<Case> cases{
        {"no code at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {"an empty branch and no pull request", code("", std::nullopt), std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, true},
        {"a branch and an address that is not the web", code("kv-42", "ftp://example.com/pull/3"), "kv-42",
         std::nullopt, std::nullopt, std::nullopt, false},
        {"an address without a host shows nothing", code(std::nullopt, "https:///pull/3"), std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, true},
        {"a numbered address without an observed pull request", code(std::nullopt, pr42), std::nullopt, pr42,
         "Pull request #42", std::nullopt, false},
        {"an address that does not end in a number",
         code("kv-42", "https://git.example.com/reviews/lobby"), "kv-42", "https://git.example.com/reviews/lobby",
         "Pull request", std::nullopt, false},
        {"the observed address wins over the stored one",
         code("kv-42", pr42, observedPullRequest(PR::State::open, false, PR::Review::approved, PR::Checks::pending)),
         "kv-42", "https://github.com/tovra/kestrel-vista/pull/311", "Pull request #311",
         "Review: approved \u00B7 Checks: running", false},
        {"review and checks the app does not know",
         code(std::nullopt, std::nullopt,
              observedPullRequest(PR::State::open, false, PR::Review::unknown, PR::Checks::none)),
         std::nullopt, "https://github.com/tovra/kestrel-vista/pull/311", "Pull request #311",
         "Review: none yet \u00B7 Checks: none reported", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = app::codeContent(c.code);
        EXPECT_EQ(content.branch, c.branch);
        EXPECT_EQ(content.empty, c.empty);
        // This has to stop the test on a mismatch: the lines below dereference the expected
        // address and label, which are set in the cases that have a row.
        ASSERT_EQ(content.pullRequest.has_value(), c.address.has_value());
        if (!content.pullRequest) continue;
        EXPECT_EQ(content.pullRequest->address, *c.address);
        EXPECT_EQ(content.pullRequest->label, *c.label);
        EXPECT_EQ(content.pullRequest->help, "Open " + *c.address + " in your browser");
        EXPECT_EQ(content.pullRequest->reviewLine, c.reviewLine);
        // The pill and the review line both depend on an observed pull request, so the one is
        // expected exactly when the other is.
        EXPECT_EQ(content.pullRequest->pill.has_value(), c.reviewLine.has_value());
    }
}

class InspectorCodeTest : public InspectorFactsTest {
protected:
    // Declared before the desktop actions, whose callback writes to it: members are destroyed in
    // reverse order, so the list outlives the callback.
    std::vector<QUrl> opened;
    // While this lives, opened addresses land in the list and nothing leaves the test. Returning
    // true reports the opening as done.
    app::ScopedDesktopActions desktop{{[this](const QUrl& url) {
                                           opened.push_back(url);
                                           return true;
                                       },
                                       [](const std::filesystem::path&) {}}};
};

TEST_F(InspectorCodeTest, CopyingTheBranchFillsTheClipboardAndSaysSo)
{
    QWidget host;
    auto* code = new app::InspectorCode(*model, sectionsTask(), std::nullopt, &host);
    host.show();
    ASSERT_NE(code->copyButton(), nullptr);
    EXPECT_EQ(code->copyButton()->toolTip(), QStringLiteral("Copy branch name"));
    code->copyButton()->click();
    EXPECT_EQ(app::Clipboard::plainText(), "kv-42-lobby-board");
    ASSERT_EQ(model->toasts().size(), 1U);
    EXPECT_EQ(model->toasts()[0].message, "Copied kv-42-lobby-board.");
    EXPECT_EQ(model->toasts()[0].tone, Tone::positive);
}

TEST_F(InspectorCodeTest, CopyingFromTheCutBranchNameCopiesWhatTheCutHides)
{
    QWidget host;
    auto* code = new app::InspectorCode(*model, sectionsTask(), std::nullopt, &host);
    host.show();
    // At this width the 17 characters of the branch name do not fit, so the label cuts it in the
    // middle. The events are processed so that the new width has reached the label before its text
    // is read.
    code->resize(150, 200);
    QApplication::processEvents();
    auto* name = host.findChild<QLabel*>(QStringLiteral("branchName"));
    ASSERT_NE(name, nullptr);
    const QString shown = name->text();
    const qsizetype cut = shown.indexOf(QChar(0x2026));
    // The head-only case selects two characters and expects them to be the name's own, so more
    // than two must stand before the ellipsis.
    ASSERT_GT(cut, 2) << shown.toStdString();
    const std::string whole = "kv-42-lobby-board";
    // The characters after the ellipsis. With "kv-42…board" shown, the size is 11 and the cut is
    // at 5, which leaves 5.
    const auto tail = static_cast<std::size_t>(shown.size() - cut - 1);
    const struct {
        const char* name;
        qsizetype start;
        qsizetype length;
        std::string copied;
    } cases[] = {
        {"all of it", 0, shown.size(), whole},
        {"across the cut", 1, shown.size() - 2, whole.substr(1, whole.size() - 2)},
        {"the head only", 0, 2, whole.substr(0, 2)},
        {"the tail only", cut + 1, static_cast<qsizetype>(tail), whole.substr(whole.size() - tail)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A known text goes in first, so a copy that does nothing cannot pass on what the case
        // before left behind.
        app::Clipboard::copyPlainText("before");
        name->setSelection(static_cast<int>(c.start), static_cast<int>(c.length));
        QTest::keySequence(name, QKeySequence::Copy);
        EXPECT_EQ(app::Clipboard::plainText(), c.copied);
    }
}

TEST_F(InspectorCodeTest, ThePullRequestOpensOnlyThroughTheSafeOpener)
{
    QWidget host;
    auto* code = new app::InspectorCode(*model, sectionsTask(), std::nullopt, &host);
    host.show();
    ASSERT_NE(code->pullRequestLink(), nullptr);
    code->pullRequestLink()->click();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://github.com/tovra/kestrel-vista/pull/311")));

    // A change to an address that is no web link takes the row away.
    auto task = sectionsTask();
    // The observed address wins over the stored one, so it has to go before the stored address can
    // decide anything.
    task.code->observed.reset();
    task.code->pullRequestUrl = "javascript:alert(1)";
    code->setInputs(task, std::nullopt);
    EXPECT_EQ(code->pullRequestLink(), nullptr);
    // Called directly, since there is no link left to click. The count must stay at the one
    // address opened earlier.
    code->openPullRequest();
    EXPECT_EQ(opened.size(), 1U);
    EXPECT_NE(code->copyButton(), nullptr) << "the branch row stays";
}

// The copy button and the link stay under the pointer and the keyboard through a live update:
// another standing changes the pill and the review line beside them, and nothing shown, nothing.
TEST_F(InspectorCodeTest, ALiveUpdateKeepsTheCopyButtonAndTheLinkInPlace)
{
    QWidget host;
    auto task = sectionsTask();
    task.code->observed = observedPullRequest(PR::State::open, false, PR::Review::none, PR::Checks::pending);
    auto* code = new app::InspectorCode(*model, task, std::nullopt, &host);
    host.show();
    // Held as QPointers, so that a control deleted and built anew by an update shows up as null,
    // not as a match by chance.
    const QPointer<QAbstractButton> copy = code->copyButton();
    const QPointer<QAbstractButton> link = code->pullRequestLink();
    ASSERT_TRUE(copy && link);
    // Counts the visible pills, because one that has been replaced may still be a hidden child of
    // the host.
    const auto standing = [&] {
        std::vector<QWidget*> shown;
        for (auto* pill : host.findChildren<app::StatusPill*>(QStringLiteral("pullRequestStanding")))
            if (pill->isVisibleTo(&host)) shown.push_back(pill);
        return shown;
    };
    const auto running = standing();
    ASSERT_EQ(running.size(), 1U);
    // First an update that changes nothing the section shows, then one that changes the standing.
    // Neither may rebuild the two controls.
    task.title = "Another title";
    code->setInputs(task, std::nullopt);
    task.code->observed = observedPullRequest(PR::State::open, false, PR::Review::approved, PR::Checks::passed);
    code->setInputs(task, std::nullopt);
    // Runs the deletions put off by the updates, so that a control on its way out is gone before
    // the pointers are compared.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(code->copyButton(), copy.data());
    EXPECT_EQ(code->pullRequestLink(), link.data());
    EXPECT_EQ(code->content().pullRequest->pill->label, "Approved");
    EXPECT_EQ(standing().size(), 1U) << "one pill, of the new standing";
}

TEST_F(InspectorCodeTest, TheRowsSymbolsAreNotReadAndTheirButtonsAreNamed)
{
    QWidget host;
    auto* code = new app::InspectorCode(*model, sectionsTask(), std::nullopt, &host);
    host.show();
    // Too narrow for the whole branch name: it is cut in the middle on screen, read whole.
    code->resize(150, 200);
    QApplication::processEvents();
    // The rows not shown now are kept hidden, for when they come back.
    const auto symbols = [&] {
        QList<QWidget*> shown;
        for (QWidget* symbol : host.findChildren<QWidget*>(QStringLiteral("codeRowSymbol")))
            if (symbol->isVisibleTo(&host)) shown.push_back(symbol);
        return shown;
    };
    // One symbol for the branch row and one for the pull request row. The count is asserted before
    // the list is indexed.
    ASSERT_EQ(symbols().size(), 2);
    expectReadings({
        {symbols()[0], "hidden"},
        {symbols()[1], "hidden"},
        {host.findChild<QWidget*>(QStringLiteral("branchName")), "text: kv-42-lobby-board"},
        {code->copyButton(), "button: Copy branch name"},
        {code->pullRequestLink(), "link: Pull request #311"},
    });
    // The label's own text is the shortened one, while the reading above gave the whole name. This
    // proves that the name really was cut at this width, without which the reading would prove
    // little.
    EXPECT_NE(host.findChild<QLabel*>(QStringLiteral("branchName"))->text(), QStringLiteral("kv-42-lobby-board"));

    auto bare = sectionsTask();
    bare.code.reset();
    code->setInputs(bare, std::nullopt);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no code at all one row is still shown, and its symbol has to stay out of what is read
    // as well.
    ASSERT_EQ(symbols().size(), 1);
    expectReadings({{symbols()[0], "hidden"}});
}

} // namespace
} // namespace kestrove::test
