/*
 * Draws hold callouts and the delete question in light and dark, checks two pixels of each callout
 * and saves the pictures. The notices come mostly straight from HoldNotice::forRefusal, the
 * gallery widget lays out one callout per notice and hands the pointers back, and the test samples
 * a single grab of the shown window at spots worked out from each callout's geometry. The window
 * therefore has to be exposed and laid out before the grab. A Qt message guard spans both rounds,
 * and a message it still holds at the end fails the test.
 */
#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Model/HoldNotice.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove::app {
namespace {

const Stage galleryDoing{502, "In Progress", StageCategory::inProgress, 2};
const Stage galleryDone{504, "Done", StageCategory::complete, 4};

TaskSummary galleryTask()
{
    TaskSummary task;
    task.id = 42;
    task.identifier = "KV-42";
    task.title = "Lobby board shows late arrivals";
    task.primaryOwner = Person{7, "Mira Okafor", "MO", ActorKind::human};
    return task;
}

// The task is the same for each notice and no place is passed, so the entries differ only through
// the error, the target stage and whether the viewer may decide.
HoldNotice galleryNotice(const WorkspaceError& error, const Stage& target, bool mayDecide)
{
    return HoldNotice::forRefusal(error, galleryTask(), target, std::nullopt, mayDecide);
}

WorkspaceError galleryRefusal(std::string code, std::string message = "Held.",
                              std::optional<JSONValue> details = std::nullopt)
{
    return WorkspaceError::api(APIError(422, std::move(code), std::move(message), std::move(details)));
}

// The flag beside each notice picks the callout's setup: true for the board, false for the page.
std::vector<std::pair<HoldNotice, bool>> galleryNotices()
{
    // Starts as an ordinary readiness refusal, so the fields not overwritten below keep what
    // forRefusal filled in.
    HoldNotice approved = galleryNotice(galleryRefusal("readiness_required"), galleryDoing, true);
    approved.tone = Tone::positive;
    approved.symbol = "checkmark.circle";
    approved.heading = "Readiness approved";
    approved.title = "Nothing has started yet";
    approved.detail = "KV-42 can now move to In Progress when work begins.";
    approved.action = HoldNotice::Action::move;
    approved.actionLabel = "Move to In Progress";
    return {
        {galleryNotice(galleryRefusal("readiness_required"), galleryDoing, true), true},
        {galleryNotice(galleryRefusal("dependencies_unresolved", "Held.",
                                      JSONValue::object({{"prerequisites", JSONValue::array({"KV-12", "KV-31"})}})),
                       galleryDoing, false),
         true},
        {galleryNotice(galleryRefusal("blocked"), galleryDone, true), true},
        {approved, true},
        {galleryNotice(WorkspaceError::offline(), galleryDoing, true), true},
        {galleryNotice(galleryRefusal("readiness_reassessment_needed", "The acceptance criteria changed."),
                       galleryDoing, true),
         false},
    };
}

class HoldGallery final : public QWidget {
public:
    // The callouts are children of this widget, which deletes them, so the pointers added to made
    // may be used only while the gallery lives.
    HoldGallery(Appearance appearance, std::shared_ptr<Executor> executor, std::vector<HoldCallout*>& made)
    {
        forceAppearance(*this, appearance);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(32, 32, 32, 32);
        grid->setHorizontalSpacing(32);
        grid->setVerticalSpacing(28);
        int index = 0;
        for (const auto& [notice, onBoard] : galleryNotices()) {
            auto* callout = new HoldCallout(notice, onBoard ? HoldCallout::boardSetup() : HoldCallout::pageSetup(),
                                            executor, this);
            callout->setFixedWidth(300);
            // Three to a row: index 4 lands in row 1, column 1. Top alignment keeps a short
            // callout at its own height instead of stretching it to the row, which matters because
            // the test samples points by that geometry.
            grid->addWidget(callout, index / 3, index % 3, Qt::AlignTop);
            made.push_back(callout);
            ++index;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), resolve(ViewColor::canvas, *this)); }
};

// Every kind of hold callout, and the delete question, in both appearances; scripts/screenshots
// keeps the pictures for people to look at.
TEST(BoardMovesGallery, HoldCalloutsAndTheDeleteQuestionInBothAppearances)
{
    test::QtMessageGuard messages;
    // Nothing in this test advances this executor; the waits below run the Qt event loop only.
    auto executor = std::make_shared<ManualExecutor>();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        const std::string suffix(rawValue(appearance));
        SCOPED_TRACE(suffix);
        std::vector<HoldCallout*> made;
        HoldGallery gallery(appearance, executor, made);
        gallery.resize(gallery.sizeHint());
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        // Keeps handling events for 300 ms so that pending layout and painting are done before the
        // grab.
        QTest::qWait(300);
        const QImage page = gallery.grab().toImage();
        for (auto* callout : made) {
            // The body is drawn on the surface colour, the tone's stripe down its leading edge.
            const QRect area = callout->geometry();
            // The callout's geometry is relative to the gallery, so at a device pixel ratio of 1
            // it indexes the grabbed page directly. The point lies midway across, x = 150 for a
            // width of 300, and 6 pixels below the space reserved for the pointer.
            const QPoint inside = area.topLeft() + QPoint(area.width() / 2, callout->pointerReserve() + 6);
            EXPECT_EQ(page.pixelColor(inside), resolve(ViewColor::surface, gallery)) << callout->notice().title;
            const QPoint stripe = area.topLeft() + QPoint(1, area.height() / 2);
            EXPECT_EQ(page.pixelColor(stripe), resolve(toneColor(callout->notice().tone), gallery))
                << callout->notice().title;
        }
        test::saveGalleryPicture(page, QString::fromStdString("board-holds-" + suffix + ".png"));

        QWidget board;
        forceAppearance(board, appearance);
        board.resize(720, 420);
        board.show();
        // The question as the board's confirmation asks it.
        const auto question = DeleteTaskQuestion::of(TaskToDelete{42, "KV-42", "Lobby board shows late arrivals"});
        auto* sheet = showConfirmationSheet(&board, question.title, question.message,
                                            SheetChoice{question.confirm, true, "Cancel"});
        // The sheet is given the appearance itself, as the board was, before its picture is taken.
        forceAppearance(*sheet, appearance);
        QTest::qWait(300);
        test::saveGalleryPicture(sheet->grab().toImage(), QString::fromStdString("board-delete-" + suffix + ".png"));
        // Ends the question while the board, a local of this round, still exists.
        sheet->reject();
    }
    EXPECT_TRUE(messages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::app
