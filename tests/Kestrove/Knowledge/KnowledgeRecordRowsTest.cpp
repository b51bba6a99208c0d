/*
 * Drives the widgets of the knowledge record: headings, the waiting line, record rows with their
 * citations, and open questions with their answer popover. The first fixture tests rows alone with
 * callbacks of the test's own, and checks what is shown, clicked and heard. The second connects a
 * row to the app model over a test transport, so an answer can be followed from the typed text to
 * the request, the reply and the toast. Popovers and answers move on only when the manual executor
 * is run, so each step is followed by a run before its result is read.
 */
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Knowledge/DecisionPopover.h"
#include "Kestrove/Knowledge/KnowledgeHeading.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "Kestrove/Knowledge/OpenQuestionRow.h"
#include "Kestrove/Knowledge/ProposalsWaitingLine.h"
#include "Kestrove/Knowledge/RecordEntryRow.h"
#include "Kestrove/Knowledge/SourceCitation.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Model/SampleAnswers.h"
#include "tests/Kestrove/Knowledge/KnowledgeTestRecords.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

// The executor is shared with the rows that take one, so work they queue stays put until the test
// runs it. This makes the states in between open to checks.
class KnowledgeRecordRowsTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();

    void TearDown() override
    {
        // Queued work goes first, since it may itself schedule deletions or print a warning, and
        // both have to happen before the messages are taken.
        executor->runUntilIdle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

TEST_F(KnowledgeRecordRowsTest, AHeadingCountsItsSectionAndShowsANoteOnlyWhenGiven)
{
    // A count of 0 is still written out, but a missing note creates no label at all, and the
    // heading's description stays empty.
    app::KnowledgeHeading plain("Still open", 0, std::nullopt);
    EXPECT_EQ(plain.countLabel()->text().toStdString(), "0");
    EXPECT_EQ(plain.noteLabel(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain.headingRow())->role(), QAccessible::Heading);
    EXPECT_TRUE(plain.headingRow()->accessibleDescription().isEmpty());

    app::KnowledgeHeading noted("Agreed", 12, std::string("Binding until a project lead replaces it"));
    ASSERT_NE(noted.noteLabel(), nullptr);
    EXPECT_EQ(noted.countLabel()->text().toStdString(), "12");
    EXPECT_EQ(noted.headingRow()->accessibleName().toStdString(),
              "Agreed 12, Binding until a project lead replaces it");
    // One heading: its text, count and note are not read again one by one.
    noted.show();
    EXPECT_EQ(accessibleReading(*noted.headingRow()),
              "heading: Agreed 12, Binding until a project lead replaces it, children not read");
}

TEST_F(KnowledgeRecordRowsTest, TheWaitingLineCountsProposalsAndLeadsToWaitingOnYou)
{
    int opened = 0;
    app::ProposalsWaitingLine one(1, [&opened] { ++opened; });
    EXPECT_EQ(one.waitingText(), "1 proposal waits for a decision");
    app::ProposalsWaitingLine two(2, [&opened] { ++opened; });
    EXPECT_EQ(two.waitingText(), "2 proposals wait for a decision");
    two.resize(520, two.sizeHint().height());
    two.show();
    // The line is 520 wide and the click lands at 500, near its right end, so the full width has
    // to respond and not just the text.
    QTest::mouseClick(&two, Qt::LeftButton, {}, QPoint(500, two.height() / 2));
    EXPECT_EQ(opened, 1);
}

TEST_F(KnowledgeRecordRowsTest, ARecordRowOpensTheCitationThatWasClickedInTheItemsOrder)
{
    auto item = knowledgeTestItem(12, "D-1", KnowledgeItemStatus::accepted);
    item.citations = {knowledgeTestCitation("S-3 v2 \u00B62", 6, "Board review notes"),
                      knowledgeTestCitation("S-6 v3 \u00B64", 9, "Card states rules v3.pdf")};
    // Declared before the row because the callback holds a reference to it. It collects whole
    // citations, so the test sees which one was handed over and not merely that a click arrived.
    std::vector<KnowledgeCitation> opened;
    app::RecordEntryRow row(item, RouteColour::blue, [&opened](const KnowledgeCitation& c) { opened.push_back(c); });
    row.resize(560, row.heightForWidth(560));
    row.show();
    ASSERT_EQ(row.citations().size(), 2u);
    EXPECT_EQ(row.citations()[0]->content().label, "Board review notes");
    EXPECT_EQ(row.citations()[1]->content().label, "Card states rules v3.pdf");
    QTest::mouseClick(row.citations()[1], Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    // Clicking the second chip must give the second citation. A row that reordered its chips, or
    // always passed the first, would fail here.
    EXPECT_EQ(opened.front(), item.citations[1]);
    // The provenance line follows the last chip, beside it or on the next line.
    const QRect last = row.citations()[1]->geometry();
    const QRect provenance = row.provenanceLabel()->geometry();
    // Whether the text fits beside the chip depends on the font's widths, so either place is
    // accepted, but never one before the chip or over it.
    EXPECT_TRUE(provenance.left() > last.right() || provenance.top() > last.top());
    EXPECT_EQ(row.provenanceLabel()->text().toStdString(), "Accepted by a project lead");
    // The row's name says its kind and reference; inside it they are not heard again.
    EXPECT_TRUE(accessibleRead(row).name.startsWith(QStringLiteral("Decision D-1, "))) << accessibleRead(row);
    const QStringList inside = heardInOrder(row);
    // The filter matches parts of a text, so the reference may not turn up even inside a longer
    // phrase. The next check ignores case as well, which also rules out "decision" in the middle
    // of a sentence.
    EXPECT_TRUE(inside.filter(QStringLiteral("D-1")).isEmpty()) << inside.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(inside.filter(QStringLiteral("Decision"), Qt::CaseInsensitive).isEmpty())
        << inside.join(QStringLiteral(" | ")).toStdString();
}

// A row is named by its statement: inside it, where its citations, rationale and Answer stay
// reachable one by one, the statement is not heard a second time.
TEST_F(KnowledgeRecordRowsTest, AStatementIsHeardOnceAsItsRowsName)
{
    auto decision = knowledgeTestItem(12, "D-1", KnowledgeItemStatus::accepted);
    decision.statement = "Cards show who reviewed them";
    decision.rationale = "Reviews were hard to trace";
    decision.citations = {knowledgeTestCitation("S-3 v2 \u00B62", 6, "Board review notes")};
    auto question = knowledgeTestItem(14, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    question.statement = "How long do closed Tasks stay on the board";
    app::RecordEntryRow record(decision, RouteColour::blue, [](const KnowledgeCitation&) {});
    app::OpenQuestionRow open(question, true, {}, executor);
    for (QWidget* row : std::initializer_list<QWidget*>{&record, &open}) {
        // heightForWidth gives -1 for a widget whose height does not depend on its width. In that
        // case the size hint supplies the height.
        row->resize(560, row->heightForWidth(560) > 0 ? row->heightForWidth(560) : row->sizeHint().height());
        row->show();
        const QString statement = row == &record ? QString::fromStdString(decision.statement) : QString::fromStdString(question.statement);
        EXPECT_TRUE(accessibleRead(*row).name.contains(statement)) << accessibleRead(*row);
        const QStringList inside = heardInOrder(*row);
        EXPECT_TRUE(inside.filter(statement).isEmpty()) << inside.join(QStringLiteral(" | ")).toStdString();
        // Guards the check before it: a row that exposed nothing at all would also pass as not
        // repeating its statement.
        EXPECT_FALSE(inside.isEmpty()) << "its other parts stay reachable";
    }
    // Here contains looks for an entry equal to the whole text, unlike the filter above, so the
    // rationale must be heard as a piece of its own.
    EXPECT_TRUE(heardInOrder(record).contains(QStringLiteral("Reviews were hard to trace")));
    EXPECT_TRUE(heardInOrder(open).contains(QStringLiteral("Answer")));
    // An open question is named as it reads, its reference first, and the reference is not heard
    // again after the name.
    EXPECT_EQ(accessibleRead(open).name, QStringLiteral("Q-1, How long do closed Tasks stay on the board"));
    EXPECT_FALSE(heardInOrder(open).contains(QStringLiteral("Q-1")));
    // Every open question has its Answer: the button tells which question it answers.
    ASSERT_NE(open.answerButton(), nullptr);
    const auto answer = accessibleRead(*open.answerButton());
    EXPECT_EQ(answer.name, QStringLiteral("Answer")) << answer;
    // Several questions can each have a button named "Answer", so the statement goes into the
    // description, where it tells them apart without lengthening the name.
    EXPECT_EQ(answer.description, QString::fromStdString(question.statement)) << answer;
}

TEST_F(KnowledgeRecordRowsTest, ManyCitationsWrapAndTheLongestProvenanceStaysInsideTheRow)
{
    auto item = knowledgeTestItem(24, "Q-2", KnowledgeItemStatus::resolved, KnowledgeItemKind::openQuestion);
    // 400 letters without a space offer no place to break between words, so the line has to be
    // held to the row's width by other means.
    item.decisionNote = std::string(400, 'x');
    for (int n = 1; n <= 6; ++n)
        item.citations.push_back(knowledgeTestCitation("S-" + std::to_string(n), n, "Departure boards teardown " +
                                                                               std::to_string(n)));
    app::RecordEntryRow row(item, RouteColour::blue, {});
    row.resize(520, row.heightForWidth(520));
    row.show();
    QApplication::processEvents();
    // The height is asked for again once the shown row has been laid out, because the number of
    // lines the chips need decides it.
    row.resize(520, row.heightForWidth(520));
    const int firstTop = row.citations().front()->y();
    EXPECT_GT(row.citations().back()->y(), firstTop) << "the chips wrap onto further lines";
    const QWidget& flow = *row.provenanceLabel()->parentWidget();
    // A label's geometry is in its parent's coordinates, so its right edge can be held against the
    // parent's width. The right edge counts the last pixel inside: a label from 0 with a width of
    // 520 ends at 519.
    EXPECT_LE(row.provenanceLabel()->geometry().right(), flow.width());
    // The tooltip keeps the complete text, so a long answer can still be read in full. The item
    // has no decider, hence "a project lead".
    EXPECT_EQ(row.provenanceLabel()->toolTip().toStdString(), "Answered by a project lead: " + *item.decisionNote);
}

TEST_F(KnowledgeRecordRowsTest, OnlyRejectedAndReplacedStatementsAreStruckThrough)
{
    using S = KnowledgeItemStatus;
    for (const auto& [status, struck] : {std::pair{S::rejected, true}, std::pair{S::superseded, true},
                                         std::pair{S::resolved, false}, std::pair{S::accepted, false}}) {
        auto item = knowledgeTestItem(3, "D-3", status);
        // Set to an empty string rather than left unset, so the row itself has to treat it as no
        // rationale.
        item.rationale = "";
        app::RecordEntryRow row(item, RouteColour::blue, {});
        EXPECT_EQ(row.statementLabel()->font().strikeOut(), struck);
        EXPECT_EQ(row.rationaleLabel(), nullptr) << "an empty rationale shows no line";
        EXPECT_TRUE(row.citations().empty());
    }
}

// An answer that notes what the row looked like when it was handed the text.
struct AnswerSeen {
    std::vector<std::string> texts;
    // Starts as true so that the later check for false also fails if the answer was never handed
    // on.
    bool popoverShown = true;
};

// The parameters are taken by value, so the coroutine holds its own copies and does not lean on
// the lambda that called it. The row comes as a QPointer, which turns null when the row is
// destroyed, and the test below it goes from row to popover to visibility so that a missing one
// simply counts as not shown.
Task<void> noteAnswer(std::shared_ptr<AnswerSeen> seen, QPointer<app::OpenQuestionRow> row, std::string text)
{
    seen->texts.push_back(std::move(text));
    seen->popoverShown = row && row->popover() && row->popover()->isVisible();
    co_return;
}

TEST_F(KnowledgeRecordRowsTest, AnsweringClosesThePopoverBeforeTheAnswerIsHandedOn)
{
    const auto item = knowledgeTestItem(14, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    // Built with answering switched off: the button is absent altogether, not merely disabled.
    app::OpenQuestionRow withheld(item, false, {}, executor);
    EXPECT_EQ(withheld.answerButton(), nullptr);

    auto seen = std::make_shared<AnswerSeen>();
    // The callback needs the row, but it has to exist before the row does. It therefore holds a
    // shared slot that is filled right after construction and read only when an answer is given.
    auto shownRow = std::make_shared<QPointer<app::OpenQuestionRow>>();
    auto row = std::make_unique<app::OpenQuestionRow>(
        item, true, [seen, shownRow](std::string text) { return noteAnswer(seen, *shownRow, std::move(text)); },
        executor);
    *shownRow = row.get();
    row->resize(560, row->sizeHint().height());
    row->show();
    ASSERT_NE(row->answerButton(), nullptr);
    EXPECT_EQ(row->answerButton()->text().toStdString(), "Answer");
    row->answerButton()->click();
    executor->runUntilIdle();
    EXPECT_TRUE(row->answering());
    ASSERT_NE(row->popover(), nullptr);
    EXPECT_TRUE(row->popover()->isVisible());
    EXPECT_EQ(row->popover()->findChild<QLabel*>(QStringLiteral("decisionPopoverTitle"))->text().toStdString(),
              "Answer Q-1");
    // The popover opens with an empty field, so its action stays off until there is something to
    // record.
    EXPECT_FALSE(row->popover()->face().actionEnabled) << "blank answers wait";
    EXPECT_EQ(row->popover()->face().actionLabel, "Record answer");

    row->popover()->field()->setText(QStringLiteral("  Thirty days after it closes.\n"));
    row->popover()->press();
    executor->runUntilIdle();
    // The two leading spaces and the line break at the end are gone, so trimming happens before
    // the callback is given the text.
    EXPECT_EQ(seen->texts, std::vector<std::string>{"Thirty days after it closes."});
    EXPECT_FALSE(seen->popoverShown);
    EXPECT_FALSE(row->answering());
    // The popover is deleted later rather than at once, so popover() turns null only after these
    // deferred deletions have been delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(row->popover(), nullptr) << "the closed popover is gone";

    // Dismissed without an answer, it can be opened again.
    row->answerButton()->click();
    executor->runUntilIdle();
    ASSERT_NE(row->popover(), nullptr);
    // Hiding stands for dismissing the popover. The row must leave its answering state, and the
    // list of texts stays at 1 because nothing was sent.
    row->popover()->hide();
    executor->runUntilIdle();
    EXPECT_FALSE(row->answering());
    EXPECT_EQ(seen->texts.size(), 1u);
}

// ---- The answer the page gives the row, through the app model -----------------------------------

class KnowledgeAnswerTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        // An override replaces the base version, so it has to be called by name. It comes last,
        // once the deferred deletions and the message check are done.
        AppModelTest::TearDown();
    }
    // Returns the texts in the model's order, so comparing the whole list also catches a toast too
    // many.
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    // Opens the popover, types the answer and presses the action, with a run after each stage. It
    // returns with the answer handed on but no reply given, so the caller chooses the server's
    // reply and decides how long the row lives.
    std::unique_ptr<app::OpenQuestionRow> answeredRow(const KnowledgeItem& item, const char* answer)
    {
        auto row = std::make_unique<app::OpenQuestionRow>(item, true, app::recordKnowledgeAnswer(*model, item),
                                                          executor);
        row->show();
        row->startAnswering();
        run();
        EXPECT_NE(row->popover(), nullptr);
        row->popover()->field()->setText(QString::fromUtf8(answer));
        row->popover()->press();
        run();
        return row;
    }
};

TEST_F(KnowledgeAnswerTest, ARecordedAnswerIsSentAsTypedTrimmedAndToastedByItsReference)
{
    signIn();
    const auto item = knowledgeTestItem(14, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    auto row = answeredRow(item, " Thirty days after it closes. ");
    const auto sent = transport->heldRequest(HTTPMethod::post, "knowledge/items/14/resolve");
    ASSERT_TRUE(sent);
    // The exact body is compared: one field, with the spaces around the typed answer removed.
    EXPECT_EQ(sent->body, R"({"answer":"Thirty days after it closes."})");
    // The reply is the same item as the server would now hold it, resolved and with the answer as
    // its decision note, wrapped under "item".
    auto answered = item;
    answered.status = KnowledgeItemStatus::resolved;
    answered.decisionNote = "Thirty days after it closes.";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/14/resolve", 200,
                                   "{\"item\":" + encodeJSON(answered) + "}"));
    // The store reloads the Project's knowledge and the overview once an answer is recorded.
    for (const auto& request : answerFromSamples(*transport, *executor))
        EXPECT_EQ(request.method, HTTPMethod::get) << request.url;
    // The count is asserted before the first toast is read, as reading the front of an empty list
    // would be undefined.
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts().front().message, "Q-1 answered.");
    EXPECT_EQ(model->toasts().front().tone, app::Tone::positive);
}

TEST_F(KnowledgeAnswerTest, ARefusedAnswerShowsTheServersWordsAndLeavesTheRecordAlone)
{
    signIn();
    const auto item = knowledgeTestItem(14, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    // Puts the item into the store under id 1, replacing what was there, so there is a known
    // record to compare with after the refusal.
    model->store()->editKnowledgeItems(
        [&](IdTable<std::vector<KnowledgeItem>>& items) { items.insert_or_assign(1, std::vector{item}); });
    auto row = answeredRow(item, "Thirty days.");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/14/resolve", 422,
                                   R"({"error":{"code":"not_open","message":"Q-1 was answered already."}})"));
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Q-1 was answered already."});
    EXPECT_EQ(model->toasts().front().tone, app::Tone::attention);
    // The stored list equals the one put in, with the item still open: a refused answer leaves no
    // trace of a resolved state.
    EXPECT_EQ(model->store()->knowledgeItems().at(1), std::vector{item});
    // The popover closed when the answer was handed on, and the refusal does not open it again. A
    // further try starts from startAnswering, as below.
    EXPECT_FALSE(row->answering());

    // The answer outlives the row that sent it.
    row->startAnswering();
    run();
    row->popover()->field()->setText(QStringLiteral("Thirty days."));
    row->popover()->press();
    run();
    // The second request is still held when the row goes, so the reply comes back with no row left
    // to receive it. The work in flight must not touch the row, and the refusal still has to reach
    // the model.
    row.reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/14/resolve", 422,
                                   R"({"error":{"code":"not_open","message":"Q-1 was answered already."}})"));
    run();
    // Both refusals carry the same words and still make two toasts, so equal messages are not
    // merged into one.
    EXPECT_EQ(model->toasts().size(), 2u);
}

} // namespace
} // namespace kestrove::test
