/*
 * Draws the task page's discussion, criteria and date sections into pictures, once in the light
 * appearance and once in the dark. Each block of the test builds a page widget, fills its column
 * with sections over the fixture's model, and hands the page to take(), which shows it, lets the
 * layout settle, checks that something was drawn and passes the picture on to be saved. Sections
 * are children of a page on the stack, so they go when the block ends, and a popover must be done
 * with before then. Some blocks change the page after one picture and take another, so the order
 * of steps decides what each picture shows.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/TaskPage/CriteriaSection.h"
#include "Kestrove/Inspector/DateRow.h"
#include "Kestrove/TaskPage/QuestionRow.h"
#include "Kestrove/Inspector/TaskDates.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// One section on the canvas, at a page's column width.
class SectionsGalleryPage final : public QWidget {
public:
    SectionsGalleryPage(Appearance appearance, int width)
    {
        // Forced on this widget and not on the application, so a light and a dark page can follow
        // each other in one run.
        app::forceAppearance(*this, appearance);
        setPalette(app::appPalette(appearance));
        column = new QVBoxLayout(this);
        column->setContentsMargins(28, 24, 28, 28);
        column->setSpacing(24);
        // The width alone is fixed. The height stays free, which lets adjustSize() in take() grow
        // the page to the height its sections need.
        setFixedWidth(width);
    }
    QVBoxLayout* column;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The same resolved colour that take() compares pixels with, so a bare page counts as
        // nothing drawn.
        QPainter(this).fillRect(rect(), app::resolve(Tokens::Palette::canvas, *this));
    }
};

// Fills in what each question here has. Permissions, mentions, waiting parties and answers keep
// their defaults until galleryDiscussion() sets them.
TaskQuestion galleryQuestion(std::int64_t id, QuestionStatus status, std::string_view created, Person asker,
                             std::string body)
{
    TaskQuestion q;
    q.id = id;
    q.status = status;
    q.createdAt = sectionsAt(created);
    q.askedBy = std::move(asker);
    q.body = std::move(body);
    return q;
}

// An answer names a person even when an agent is given: answer 3 below is answered by Theo and
// also carries the agent name "Claude Code".
QuestionAnswer galleryAnswer(std::int64_t id, Person by, std::string body, std::string_view at,
                             std::optional<std::string> agent = std::nullopt)
{
    QuestionAnswer answer;
    answer.id = id;
    answer.answeredBy = std::move(by);
    answer.body = std::move(body);
    answer.createdAt = sectionsAt(at);
    answer.agentName = std::move(agent);
    return answer;
}

// A discussion with an open question on the signed-in user (9), one the user asked, the latest
// answer, a withdrawal and two earlier answers.
TaskDetail galleryDiscussion()
{
    const Person theo = sectionsPerson(2, "Theo Lindqvist", "TL");
    const Person me = sectionsPerson(9, "Person", "P");
    const Person priya = sectionsPerson(3, "Priya Nair", "PN");
    // Starts from the shared fixture task, then allows asking and swaps in its own questions. The
    // rest stays as the fixture has it.
    auto task = sectionsTask();
    task.permissions.canAsk = true;

    auto onMe = galleryQuestion(101, QuestionStatus::open, "2026-03-05T08:40:00Z", theo,
                                "@Person should a screenshot stay with the request after it closes? @Priya Nair "
                                "thinks a week is enough.");
    // Both people written with @ in the body are listed as mentions, but the question waits on
    // person 9 alone. Being mentioned and being waited on are separate lists.
    onMe.mentions = {personParty(9, "Person"), personParty(3, "Priya Nair")};
    onMe.waitingOn = {personParty(9, "Person")};
    onMe.waitingOnYou = true;
    onMe.canAnswer = true;

    auto mine = galleryQuestion(102, QuestionStatus::open, "2026-03-05T09:12:00Z", me,
                                "Can the upload limit rise to 20 MB for the lobby photos?");
    // Waits on a person and an agent at once, so the picture covers both kinds of party in one
    // question. The agent party also holds a person, "Owner" with id 1, from the helper's default.
    mine.waitingOn = {personParty(3, "Priya Nair"), agentParty("Claude Code")};
    mine.canAnswer = true;
    mine.canWithdraw = true;
    mine.canEdit = true;

    auto latest = galleryQuestion(103, QuestionStatus::answered, "2026-03-04T10:00:00Z", priya,
                                  "Which board font do we ship with?");
    latest.agentName = "Claude Code";
    // The question's answer time and the time inside its answer are set separately. Nothing ties
    // them together, so a change to one needs the same change to the other.
    latest.answeredAt = sectionsAt("2026-03-04T15:20:00Z");
    latest.answers = {galleryAnswer(1, theo, "The brand face; the monospaced one for times.", "2026-03-04T15:20:00Z")};
    latest.canAnswer = true;

    auto withdrawn = galleryQuestion(104, QuestionStatus::withdrawn, "2026-03-04T11:00:00Z", theo,
                                     "Do we still need the sound on arrival?");
    withdrawn.withdrawnAt = sectionsAt("2026-03-04T16:00:00Z");
    withdrawn.withdrawnBy = theo;

    auto earlier = galleryQuestion(105, QuestionStatus::answered, "2026-03-02T09:00:00Z", me,
                                   "Should agents' Tasks show on the lobby board too?");
    earlier.answeredAt = sectionsAt("2026-03-02T11:00:00Z");
    earlier.answers = {galleryAnswer(2, priya, "Yes, marked with the agent's sign.", "2026-03-02T11:00:00Z")};
    auto earliest = galleryQuestion(106, QuestionStatus::answered, "2026-03-01T09:00:00Z", priya,
                                    "Is the board read-only?");
    earliest.answeredAt = sectionsAt("2026-03-01T10:30:00Z");
    earliest.answers = {galleryAnswer(3, theo, "Read-only. Changes happen on the Task pages.",
                                      "2026-03-01T10:30:00Z", "Claude Code")};
    // Replaces whatever questions the fixture task came with. The test later finds question 102 by
    // its id, so that id must stay on the user's own question.
    task.questions = std::vector{onMe, mine, latest, withdrawn, earlier, earliest};
    return task;
}

class TaskSectionsGalleryTest : public TaskSectionsTest {
protected:
    void useZuluForGallery()
    {
        // Toggling flips the setting, so it is done only when zulu is not already chosen. An
        // unconditional call could switch it off.
        if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    }

    // Leaves the widget shown, which allows a second picture of the same page after more is added
    // to it. The ASSERT returns from this helper only; the calling test goes on, with the failure
    // recorded.
    void take(QWidget& widget, const char* name, Appearance appearance)
    {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // The wait keeps the event loop running, so the first layout and paint are done before the
        // size is adjusted.
        QTest::qWait(100);
        // Wrapped texts settle their heights once laid out at the page's width.
        widget.adjustSize();
        // Resizing queues another round of layout and painting, which has to finish before the
        // grab.
        QTest::qWait(150);
        const QImage picture = widget.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // Something besides the canvas was drawn.
        const QRgb canvas = app::resolve(Tokens::Palette::canvas, widget).rgb();
        bool drawn = false;
        // Looks at every second pixel of every second row and stops at the first that differs from
        // the canvas. A picture of 640 by 400 needs at most 320 x 200 = 64,000 reads. An empty
        // picture has no rows, so drawn stays false and the check below fails too.
        for (int y = 0; y < picture.height() && !drawn; y += 2)
            for (int x = 0; x < picture.width() && !drawn; x += 2) drawn = picture.pixel(x, y) != canvas;
        EXPECT_TRUE(drawn) << name;
        saveGalleryShot(picture, QStringLiteral("task-"), QLatin1String(name), appearance);
    }
};

TEST_F(TaskSectionsGalleryTest, DiscussionCriteriaAndDatesDrawInBothAppearances)
{
    useZuluForGallery();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        {
            SectionsGalleryPage page(appearance, 640);
            auto* discussion = new app::TaskDiscussion(*model, galleryDiscussion(), &page);
            page.column->addWidget(discussion);
            // Taken before the toggle below, so this picture has the discussion as it first
            // appears.
            take(page, "discussion-folded", appearance);
            discussion->toggleFolded();
            // Answering the user's own question shows the reply field.
            for (auto* row : discussion->rows()) {
                // Question 102 is the one asked by person 9, which may also be answered by them.
                if (row->question().id == 102) row->answerButton()->click();
            }
            // Lets pending events from the click run before the page is measured again, as the
            // reply field takes up room.
            QApplication::processEvents();
            page.adjustSize();
            take(page, "discussion-unfolded", appearance);
        }
        {
            SectionsGalleryPage page(appearance, 640);
            page.column->addWidget(new app::CriteriaSection(*model, sectionsTask(), &page));
            auto none = sectionsTask();
            // Without criteria at all, as against the fixture's own list in the section above.
            none.acceptanceCriteria.reset();
            page.column->addWidget(new app::CriteriaSection(*model, none, &page));
            auto approved = sectionsTask();
            approved.readinessStatus = ReadinessStatus::approved;
            auto* typing = new app::CriteriaSection(*model, approved, &page);
            page.column->addWidget(typing);
            // The keys go straight to the field, before the page is first shown, so the picture
            // has an approved task with a half-written criterion in it.
            QTest::keyClicks(typing->field(), QStringLiteral("The board shows agents' Tasks with their sign"));
            auto reader = none;
            // Copied from the task without criteria, so this last section has neither criteria nor
            // the right to edit them.
            reader.permissions.canEdit = false;
            page.column->addWidget(new app::CriteriaSection(*model, reader, &page));
            take(page, "criteria", appearance);
        }
        {
            SectionsGalleryPage page(appearance, 360);
            auto open = sectionsTask();
            // An unfinished task due on 3 March 2026. Stage and completion time are changed
            // together, since a task in progress with a completion time would contradict itself.
            open.stage.category = StageCategory::inProgress;
            open.completedAt.reset();
            open.dueOn = CalendarDate{2026, 3, 3};
            page.column->addWidget(new app::TaskDates(*model, sectionsTask(), {84, 26, false}, &page));
            auto* batch = new app::TaskDates(*model, open, {70, std::nullopt, true}, &page);
            page.column->addWidget(batch);
            auto unset = open;
            unset.startsOn.reset();
            unset.dueOn.reset();
            page.column->addWidget(new app::TaskDates(*model, unset, {84, 26, false}, &page));
            take(page, "dates", appearance);
            // Added after the "dates" picture, so it appears only in "dates-narrow".
            auto* narrow = new app::TaskDates(*model, open, {70, std::nullopt, true}, &page);
            // The page is 360 wide with margins of 28 on each side, which leaves 360 - 56 = 304
            // for a section. Fixing 236 makes this one narrower than the column would.
            narrow->setFixedWidth(236);
            page.column->addWidget(narrow);
            take(page, "dates-narrow", appearance);
            // Read after take(), because whether the pill is stacked depends on the width the row
            // was laid out at. The width is printed if it fails.
            EXPECT_TRUE(narrow->dueRow()->pillStacked()) << narrow->dueRow()->width();

            auto* picking = batch->dueRow();
            picking->openPicker();
            run();
            // Everything below reads through the popover. Here the ASSERT is in the test body, so
            // a missing popover ends the test, the dark round included.
            ASSERT_NE(picking->popover(), nullptr);
            // Heard as it opens as a dialog named by its row, not as a nameless filler.
            const QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(picking->popover());
            EXPECT_EQ(heard->role(), QAccessible::Dialog);
            EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Due date"));
            take(*picking->popover(), "dates-picker", appearance);
            // Put away while the page and its row still exist, as both go at the end of this
            // block.
            picking->popover()->hide();
            run();
        }
    }
}

} // namespace
} // namespace kestrove::test
