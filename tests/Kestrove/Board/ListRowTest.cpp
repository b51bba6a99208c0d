/*
 * Checks the board's list row at two levels: the plain content worked out from a Task, compared
 * value by value with no widget built, and then the widget that shows it. The content tests go
 * through `listContentOf`, which fixes the day and the locale so that texts such as "5 Mar" stay
 * the same wherever they run. The widget tests show a row at a width of 900 and let Qt process its
 * events before they read positions, marks or accessible text. They start from `listTask(4)`,
 * whose only mark is readiness, and add what each case needs.
 */
#include "Kestrove/Board/ListRow.h"

#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Views/CardMarkers.h"
#include "Kestrove/Views/LabelViews.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/ProjectScreen/ProjectListTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kestrove::test {
namespace {

using app::ListRowMark;
using ListMarkKind = ListRowMark::Kind;
namespace ListPalette = Tokens::Palette;

// Due dates are judged against this day: 5 March reads "Due today" and 4 March is already past
// due. The widget tests' clock stands on the same day.
const CalendarDate listToday{2026, 3, 5};

// Drops everything but the kinds and keeps their order, so a whole row can be compared in one
// list. A missing, extra or doubled mark shows up here.
std::vector<ListMarkKind> listKinds(const app::ListRowContent& content)
{
    std::vector<ListMarkKind> shown;
    for (const auto& mark : content.marks) shown.push_back(mark.kind);
    return shown;
}

// Gives the first mark of the kind, or none, so that a case can expect a mark's absence with the
// same comparison as its presence. A second mark of that kind would go unseen here.
std::optional<ListRowMark> listMarkOf(const app::ListRowContent& content, ListMarkKind kind)
{
    for (const auto& mark : content.marks)
        if (mark.kind == kind) return mark;
    return std::nullopt;
}

// Builds the content of a row that is not selected. The defaults are a row at the top level with
// no code and no label column, so a test names only what it is about.
app::ListRowContent listContentOf(const TaskSummary& task, int depth = 0, std::optional<TaskCode> code = std::nullopt,
                              bool showsLabel = false)
{
    return app::listRowContent({task, depth, std::move(code), showsLabel, false, {}}, listToday, "en_GB");
}

TEST(ListRowContent, IndicatorsShowOnlyWhenTheyHaveSomethingToSayInTheRowsOrder)
{
    // Each case edits a fresh Task and names the one kind it looks at. Other marks, such as
    // readiness, may be present and are not compared.
    struct Case {
        const char* name;
        std::function<void(TaskSummary&)> edit;
        std::optional<TaskCode> code;
        // The mark of `kind` as expected, or none for no such mark.
        ListMarkKind kind;
        std::optional<ListRowMark> expected;
    };
    // Holds an address and no observed state, so its mark is expected with no text and no help.
    TaskCode pull;
    pull.pullRequestUrl = "https://github.com/tovra/kestrove/pull/3";
    TaskCode unusable;
    unusable.pullRequestUrl = "ftp://example.test/3";
    // `spoken` is given only where a screen reader must hear something other than the help. A
    // checklist has no help but is read as "0 of 3 Checklist steps done", and an unconfirmed Task
    // with a message keeps the message as help and is read as "Unconfirmed".
    const auto mark = [](ListMarkKind kind, std::optional<std::string> symbol, std::string text, ThemedColor colour,
                         std::string help, std::string spoken = {}) {
        return ListRowMark{kind, std::move(symbol), std::move(text), colour, help, std::move(spoken)};
    };
    const std::vector<Case> cases{
        {"one open Blocker", [](auto& t) { t.openBlockerCount = 1; }, {}, ListMarkKind::blockers,
         mark(ListMarkKind::blockers, "exclamationmark.octagon", "", app::toneColor(app::Tone::error), "1 open Blocker")},
        {"two open Blockers", [](auto& t) { t.openBlockerCount = 2; }, {}, ListMarkKind::blockers,
         mark(ListMarkKind::blockers, "exclamationmark.octagon", "", app::toneColor(app::Tone::error), "2 open Blockers")},
        {"due today", [](auto& t) { t.dueOn = CalendarDate{2026, 3, 5}; }, {}, ListMarkKind::due,
         mark(ListMarkKind::due, "flag", "5 Mar", ListPalette::text3, "Due today")},
        {"due yesterday", [](auto& t) { t.dueOn = CalendarDate{2026, 3, 4}; }, {}, ListMarkKind::due,
         mark(ListMarkKind::due, "clock", "Past due", app::toneColor(app::Tone::attention), "Past due \u00B7 4 Mar")},
        {"complete and past due",
         [](auto& t) {
             // Two months before `listToday`, so this would read as past due if the stage did not
             // decide the matter first.
             t.dueOn = CalendarDate{2026, 1, 4};
             t.stage = boardDone;
         },
         {}, ListMarkKind::due, std::nullopt},
        {"a checklist of no steps", [](auto& t) { t.checklist = {0, 0}; }, {}, ListMarkKind::checklist, std::nullopt},
        {"none of three steps done", [](auto& t) { t.checklist = {0, 3}; }, {}, ListMarkKind::checklist,
         mark(ListMarkKind::checklist, std::nullopt, "0/3", ListPalette::text3, "", "0 of 3 Checklist steps done")},
        {"no image list", [](auto& t) { t.images.reset(); }, {}, ListMarkKind::images, std::nullopt},
        {"an empty image list", [](auto& t) { t.images = std::vector<TaskImage>{}; }, {}, ListMarkKind::images, std::nullopt},
        {"two images",
         [](auto& t) {
             // The order matters: the text is the count, "2", while the help names the first image
             // of the list, plan.png.
             t.images = std::vector<TaskImage>{TaskImage{1, "plan.png", "image/png", 10, std::nullopt},
                                               TaskImage{2, "b.png", "image/png", 10, std::nullopt}};
         },
         {}, ListMarkKind::images, mark(ListMarkKind::images, "photo", "2", ListPalette::text3, "2 images, first plan.png")},
        {"confirmed", [](auto& t) { t.confidence.level = ConfidenceLevel::confirmed; }, {}, ListMarkKind::confidence,
         std::nullopt},
        {"unconfirmed with a message",
         [](auto& t) {
             // With a message, the help carries the message instead of the level's name. The level
             // then has to come through `spoken`, or nobody would hear it.
             t.confidence.level = ConfidenceLevel::unconfirmed;
             t.confidence.message = "Nobody checked the build.";
         },
         {}, ListMarkKind::confidence,
         mark(ListMarkKind::confidence, "questionmark.circle", "", app::toneColor(app::Tone::attention),
              "Nobody checked the build.", "Unconfirmed")},
        {"human-reported", [](auto& t) { t.confidence.level = ConfidenceLevel::humanReported; }, {}, ListMarkKind::confidence,
         mark(ListMarkKind::confidence, "person.wave.2", "", app::toneColor(app::Tone::info), "Human-reported")},
        {"unknown confidence", [](auto& t) { t.confidence.level = ConfidenceLevel::unknown; }, {}, ListMarkKind::confidence,
         mark(ListMarkKind::confidence, "circle.dashed", "", app::toneColor(app::Tone::neutral), "Unknown")},
        {"small changes", [](auto& t) { t.maintenance = Maintenance{3, 5}; }, {}, ListMarkKind::smallChanges,
         mark(ListMarkKind::smallChanges, "wrench.and.screwdriver", "3/5", ListPalette::text3, "3 of 5 small changes")},
        {"a pull request", [](auto&) {}, pull, ListMarkKind::pullRequest, mark(ListMarkKind::pullRequest, std::nullopt, "", ListPalette::text3, "")},
        {"a pull request address that is not the web's", [](auto&) {}, unusable, ListMarkKind::pullRequest, std::nullopt},
        {"approved", [](auto& t) { t.readinessStatus = ReadinessStatus::approved; }, {}, ListMarkKind::readiness,
         mark(ListMarkKind::readiness, "checkmark.circle", "", app::toneColor(app::Tone::positive), "Readiness approved")},
        {"reassessment", [](auto& t) { t.readinessStatus = ReadinessStatus::reassessmentNeeded; }, {}, ListMarkKind::readiness,
         mark(ListMarkKind::readiness, "arrow.triangle.2.circlepath", "", app::toneColor(app::Tone::attention),
              "Reassessment needed")},
        {"readiness unknown", [](auto& t) { t.readinessStatus = ReadinessStatus::unknown; }, {}, ListMarkKind::readiness,
         mark(ListMarkKind::readiness, "circle.dashed", "", app::toneColor(app::Tone::neutral), "Readiness unknown")},
        {"not approved", [](auto& t) { t.readinessStatus = ReadinessStatus::notApproved; }, {}, ListMarkKind::readiness,
         mark(ListMarkKind::readiness, "circle.dashed", "", ListPalette::text3, "Readiness not approved")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Made anew for each case, so one case's edit cannot leak into the next.
        TaskSummary task = listTask(4);
        test.edit(task);
        // Both sides are optionals, so a mark that appears where none is expected fails just as a
        // wrong or missing one does.
        EXPECT_EQ(listMarkOf(listContentOf(task, 0, test.code), test.kind), test.expected);
    }

    // Every indicator at once stands in the row's order, readiness always last.
    TaskSummary busy = listTask(4);
    // Each field gets a value that is known to draw its mark; a checklist of no steps, for
    // instance, would leave a gap in the order. Readiness needs no edit because `listTask` already
    // brings it.
    busy.maintenance = Maintenance{1, 4};
    busy.openBlockerCount = 1;
    busy.confidence.level = ConfidenceLevel::unconfirmed;
    busy.checklist = {1, 2};
    busy.images = std::vector<TaskImage>{TaskImage{1, "a.png", "image/png", 1, std::nullopt}};
    // Weeks after `listToday`: a date that is neither today nor past still has its mark.
    busy.dueOn = CalendarDate{2026, 4, 1};
    EXPECT_EQ(listKinds(listContentOf(busy, 0, pull)),
              (std::vector<ListMarkKind>{ListMarkKind::smallChanges, ListMarkKind::pullRequest, ListMarkKind::blockers, ListMarkKind::confidence,
                                 ListMarkKind::checklist, ListMarkKind::images, ListMarkKind::due, ListMarkKind::readiness}));
    // An untouched Task shows readiness and nothing else, so the seven other marks above come from
    // the edits and the pull request.
    EXPECT_EQ(listKinds(listContentOf(listTask(4))), (std::vector<ListMarkKind>{ListMarkKind::readiness}));
}

TEST(ListRowContent, TitleBlockIndentsByDepthAndCarriesItsNotes)
{
    TaskSummary task = listTask(4);
    EXPECT_EQ(listContentOf(task).indent, 0);
    EXPECT_FALSE(listContentOf(task).showsArrow);
    // Three levels give 54, which works out at 18 a level. The arrow goes with the depth: none at
    // 0, one at 3.
    EXPECT_EQ(listContentOf(task, 3).indent, 54);
    EXPECT_TRUE(listContentOf(task, 3).showsArrow);

    // The first three values go into the Task, and the last two are the notes expected from them.
    struct Note {
        const char* name;
        std::optional<TaskOrigin> origin;
        std::optional<Maintenance> maintenance;
        std::optional<bool> processing;
        bool discovered;
        bool processes;
    };
    // The third case is the telling one: a discovered Task that is also maintenance does not carry
    // the discovered note. For processing, no value and false come out the same.
    for (const Note& note : std::vector<Note>{
             {"planned", TaskOrigin::planned, std::nullopt, std::nullopt, false, false},
             {"discovered", TaskOrigin::discovered, std::nullopt, false, true, false},
             {"discovered maintenance", TaskOrigin::discovered, Maintenance{2, 5}, true, false, true},
         }) {
        SCOPED_TRACE(note.name);
        // One Task serves all the notes, so all three fields are set each time. Setting an empty
        // optional clears what an earlier note left behind.
        task.origin = note.origin;
        task.maintenance = note.maintenance;
        task.processing = note.processing;
        const auto content = listContentOf(task);
        EXPECT_EQ(content.discovered, note.discovered);
        EXPECT_EQ(content.processing, note.processes);
    }

    struct StageCase {
        Stage stage;
        std::string symbol;
        app::Tone tone;
    };
    // The name passes through as it is, while the symbol and the tone are chosen for the stage.
    // Ready and doing share a tone and differ by symbol. A stage of unknown category keeps its
    // name, "Odd", and looks like the backlog.
    for (const auto& test : std::vector<StageCase>{{boardBacklog, "circle.dashed", app::Tone::neutral},
                                                   {boardReady, "circle.dotted.circle", app::Tone::info},
                                                   {boardDoing, "play.circle", app::Tone::info},
                                                   {boardReview, "eye", app::Tone::attention},
                                                   {boardDone, "checkmark.seal", app::Tone::positive},
                                                   {Stage{9, "Odd", StageCategory::unknown, 9}, "circle.dashed",
                                                    app::Tone::neutral}}) {
        SCOPED_TRACE(test.stage.name);
        EXPECT_EQ(app::listRowStage(test.stage), (app::ListRowStage{test.stage.name, test.symbol, test.tone}));
    }
}

// Each instance is a plain function, so it can be handed to `shownPart` as a function pointer. It
// also matches types derived from `T`.
template <class T>
bool isA(const QWidget& view)
{
    return dynamic_cast<const T*>(&view) != nullptr;
}

// The title and the processing note are found by object name rather than by type. Renaming either
// in the row makes `shownPart` return null for it.
bool isTitle(const QWidget& view)
{
    return view.objectName() == QLatin1String("listRowTitle");
}

bool isProcessing(const QWidget& view)
{
    return view.objectName() == QLatin1String("listRowProcessing");
}

// The first of the row's views that it shows and that `matches`.
QPointer<QWidget> shownPart(const app::ListRow& row, bool (*matches)(const QWidget&))
{
    // The search goes through nested children too. `isVisibleTo` asks whether the view would be
    // visible if the row were, so a view that the row has hidden is passed over even when it still
    // exists.
    for (QWidget* child : row.findChildren<QWidget*>())
        if (child->isVisibleTo(&row) && matches(*child)) return child;
    return nullptr;
}

// Collects Qt's messages during a test and fails the test if there were any, so a warning from a
// widget counts as a failure.
class ListRowTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
    // The same day as `listToday`, with the calendar, zone and locale fixed, so nothing depends on
    // the machine's own settings.
    app::CardClock clock{at("2026-03-05T10:00:00Z"), platform::Calendar::utc(), "UTC", "en_GB"};

    // Runs after the test body has returned. Rows that are local to the body are gone by then, so
    // messages from their destruction are caught as well.
    void TearDown() override { EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>()); }
};

TEST_F(ListRowTest, TheLabelColumnKeepsItsWidthOnlyWhileTheProjectHasLabels)
{
    TaskSummary task = listTask(4);
    app::ListRow without({task, 0, std::nullopt, false, false, {}}, clock, nullptr, {});
    app::ListRow with({task, 0, std::nullopt, true, false, {}}, clock, nullptr, {});
    // Set only after `with` was built, so that row has the label column but no label to put in it.
    // The three rows are thus no column, an empty column and a filled one.
    task.label = TaskLabel{8, "Design", RouteColour::purple, 1, false};
    app::ListRow labelled({task, 0, std::nullopt, true, false, {}}, clock, nullptr, {});
    for (auto* row : {&without, &with, &labelled}) {
        row->resize(900, app::ListRow::rowHeight);
        row->show();
    }
    // Sizes and positions are read only after this, when the shown rows have been laid out.
    QApplication::processEvents();
    EXPECT_EQ(without.labelColumn(), nullptr);
    ASSERT_NE(with.labelColumn(), nullptr);
    EXPECT_EQ(with.labelColumn()->width(), app::ListRow::labelWidth);
    // The columns keep to the trailing edge: without the label column the indicators stand that
    // much further right.
    EXPECT_EQ(with.stageColumn()->x(), without.stageColumn()->x());
    // Relies on the readiness mark being there, which holds for `listTask(4)`; the pointer is not
    // checked.
    const auto readinessX = [](const app::ListRow& row) { return row.markView(ListMarkKind::readiness)->x(); };
    // The difference is the column's own width plus 12 of space that goes with it. Both have to
    // vanish together when the project has no labels.
    EXPECT_EQ(readinessX(without) - readinessX(with), app::ListRow::labelWidth + 12);
    EXPECT_EQ(with.height(), app::ListRow::rowHeight);
    // The empty column holds no badge and still keeps its width, so rows with and without a label
    // line up.
    EXPECT_EQ(boardChild<app::LabelBadge>(*with.labelColumn()), nullptr);
    auto* badge = boardChild<app::LabelBadge>(*labelled.labelColumn());
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->label().name, "Design");
    EXPECT_EQ(labelled.stageColumn()->x(), with.stageColumn()->x());
}

// A screen reader hears the row as it stands: every mark, the label, the stage and the owners
// after the identifier and the title, in the row's order.
TEST_F(ListRowTest, TheRowIsReadAsEverythingItShows)
{
    TaskSummary task = listTask(4);
    task.openBlockerCount = 2;
    task.label = TaskLabel{8, "Design", RouteColour::purple, 1, false};
    app::ListRow row({task, 0, std::nullopt, true, false, {}}, clock, nullptr, {});
    row.resize(900, app::ListRow::rowHeight);
    row.show();
    QApplication::processEvents();
    // Qt owns this interface, so it is not deleted here. The same one is read again after
    // `setInputs`, which shows that the row's new state reaches it.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(read, nullptr);
    const QString name = read->text(QAccessible::Name);
    // Each piece is searched for from just after the start of the one before, which is what checks
    // the order. A missing piece gives -1, which is below `from` and fails; `from` then stays put,
    // so the remaining pieces are still checked.
    qsizetype from = 0;
    for (const std::string& piece : {task.identifier, task.title, std::string("2 open Blockers"),
                                     std::string("Readiness approved"), std::string("Label Design"), boardBacklog.name}) {
        const qsizetype at = name.indexOf(QString::fromStdString(piece), from);
        EXPECT_GE(at, from) << piece << " in " << name.toStdString();
        if (at >= from) from = at + 1;
    }
    EXPECT_EQ(read->childCount(), 0) << "one button, its views read in its name";
    // Empty because the blockers' help is already in the name and is not read twice.
    EXPECT_EQ(read->text(QAccessible::Description), QString());

    // What a note tells only the pointer is heard after the name; a mark is heard by what it shows
    // (the confidence its symbol draws), its help after the name.
    task.origin = TaskOrigin::discovered;
    task.processing = true;
    task.confidence.level = ConfidenceLevel::unconfirmed;
    task.confidence.message = "Nobody checked the build.";
    // Changes the row in place, so the same widget is heard again with the new record.
    row.setInputs({task, 0, std::nullopt, true, false, {}}, clock);
    // The parts come in a fixed order, joined by spaces: where the Task came from, that it is
    // being read, then the confidence message.
    EXPECT_EQ(read->text(QAccessible::Description).toStdString(),
              "Created by a coding agent from work it found. Not planned by a person. "
              "Claude is reading this Task to make it clear to anyone who picks it up. Nobody checked the build.");
    // Checked as one run of text, which pins the comma between marks and places the confidence
    // between the blockers and readiness.
    EXPECT_TRUE(read->text(QAccessible::Name).contains(QStringLiteral("2 open Blockers, Unconfirmed, Readiness approved")))
        << read->text(QAccessible::Name).toStdString();
    EXPECT_FALSE(read->text(QAccessible::Name).contains(QStringLiteral("Nobody")));
}

TEST_F(ListRowTest, TheRowOpensOnAClickAndAnswersTheHelpOfWhatLiesUnderThePointer)
{
    TaskSummary task = listTask(4);
    task.openBlockerCount = 2;
    int opened = 0;
    // The fifth input makes the row selected. The last argument is what the row calls to open, and
    // here it only counts.
    app::ListRow row({task, 2, std::nullopt, false, true, {}}, clock, nullptr, [&opened] { ++opened; });
    row.resize(900, app::ListRow::rowHeight);
    row.show();
    QApplication::processEvents();
    EXPECT_TRUE(row.selected());
    auto* blockers = row.markView(ListMarkKind::blockers);
    ASSERT_NE(blockers, nullptr);
    // `helpAt` takes points in the row's own coordinates, so the centre of the mark is mapped up
    // to the row first.
    const QPoint over = blockers->mapTo(&row, blockers->rect().center());
    EXPECT_EQ(row.helpAt(over).toStdString(), "2 open Blockers");
    auto* readiness = row.markView(ListMarkKind::readiness);
    EXPECT_EQ(row.helpAt(readiness->mapTo(&row, readiness->rect().center())).toStdString(), "Readiness approved");
    // The click lands where a mark lies, to show that a mark does not keep the row from opening.
    // The press and release together must open it once, not twice.
    QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, over);
    EXPECT_EQ(opened, 1);
}

// A new record is shown by the row's own parts: each that reads as it did stays the view it was,
// so nothing playing on it is cut and a selection or the focus in it stays, and the one that
// reads otherwise says what the new record says.
TEST_F(ListRowTest, ANewRecordKeepsEveryPartThatReadsTheSameAndChangesTheOneThatReadsOtherwise)
{
    // The fields set here, together with the code and label inputs below, make all eleven parts of
    // `partsOf` appear. Without one of them, the check before the edit would stop the test.
    TaskSummary task = listTask(4);
    task.origin = TaskOrigin::discovered;
    task.processing = true;
    task.openBlockerCount = 1;
    task.checklist = {1, 3};
    task.label = TaskLabel{8, "Design", RouteColour::purple, 1, false};
    // The observed pull request must be present, because one of the edits below writes through
    // `code->observed`.
    ObservedPullRequest pull;
    pull.number = 42;
    pull.url = "https://github.com/tovra/kestrove/pull/42";
    pull.state = ObservedPullRequestState::open;
    const app::ListRowInputs inputs{task, 1, TaskCode{std::string("kes-4-signs"), pull.url, pull}, true, false, {}};

    // The row's parts by name, as it shows them: a line it set aside is not among them.
    const auto partsOf = [](const app::ListRow& row) {
        // QPointer turns null when its view is destroyed. A rebuilt view therefore cannot pass for
        // the old one, even if it happens to get the same address.
        return std::map<std::string, QPointer<QWidget>>{
            {"identifier", shownPart(row, isA<app::IdentifierText>)},
            {"title", shownPart(row, isTitle)},
            {"discovered", shownPart(row, isA<app::DiscoveredMarker>)},
            {"processing", shownPart(row, isProcessing)},
            {"pull request", row.markView(ListMarkKind::pullRequest)},
            {"blockers", row.markView(ListMarkKind::blockers)},
            {"checklist", row.markView(ListMarkKind::checklist)},
            {"readiness", row.markView(ListMarkKind::readiness)},
            {"label", shownPart(row, isA<app::LabelBadge>)},
            {"stage", shownPart(row, isA<app::StatusPill>)},
            {"owners", shownPart(row, isA<app::OwnershipPair>)},
        };
    };
    // Labels are judged by the text they draw, other parts by the name a screen reader gets.
    const auto says = [](const QWidget& part) {
        if (const auto* label = qobject_cast<const QLabel*>(&part)) return label->text().toStdString();
        return part.accessibleName().toStdString();
    };
    struct Case {
        std::string part;
        std::function<void(app::ListRowInputs&)> edit;
        std::string says;
    };
    // Each edit touches one input that only the named part reads, and `part` must be a key of
    // `partsOf`.
    const std::vector<Case> cases{
        {"identifier", [](auto& in) { in.task.identifier = "KES-40"; }, "KES-40"},
        {"title", [](auto& in) { in.task.title = "Hang the new signs"; }, "Hang the new signs"},
        {"pull request", [](auto& in) { in.code->observed->review = ObservedPullRequestReview::approved; },
         "Pull request #42: Approved"},
        {"checklist", [](auto& in) { in.task.checklist = {2, 3}; }, "2 of 3 Checklist steps done"},
        {"stage", [](auto& in) { in.task.stage = boardReview; }, boardReview.name},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.part);
        // Every case gets its own row, so views changed by one case are not compared in the next.
        app::ListRow row(inputs, clock, nullptr, {});
        row.resize(900, app::ListRow::rowHeight);
        row.show();
        QApplication::processEvents();
        const auto before = partsOf(row);
        for (const auto& [name, part] : before) ASSERT_TRUE(part) << name;
        // A copy that can be edited; `inputs` itself stays as the starting point for the other
        // cases.
        auto changed = inputs;
        test.edit(changed);
        row.setInputs(changed, clock);
        QApplication::processEvents();
        const auto after = partsOf(row);
        for (const auto& [name, part] : before) {
            ASSERT_TRUE(after.at(name)) << name;
            // The edited part may be changed in place or replaced, as only its words are checked.
            // Each of the other ten must be the very same object.
            if (name == test.part)
                EXPECT_EQ(says(*after.at(name)), test.says);
            else
                EXPECT_EQ(after.at(name).data(), part.data()) << name << " kept";
        }
    }
}

} // namespace
} // namespace kestrove::test
