/*
 * Drives the real sheet as a user would, with keys, clicks, the clipboard and a screen reader's
 * actions, and then looks at the model, the store and the widgets. Uploads go to a test transport
 * that holds each request until a test answers it, so the order and outcome of the answers are
 * chosen by the test. Captures land in the store and their images in the model under the capture's
 * id. The later tests step or play the animation clocks by hand to look at moments in the middle
 * of a motion, and the last ones do so on single tiles without a sheet.
 */
#include "Kestrove/ProjectScreen/NewTaskSheet.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Inspector/IncomingImage.h"
#include "Kestrove/ProjectScreen/NewTaskImageTile.h"
#include "Kestrove/ProjectScreen/NewTaskImageUploads.h"
#include "Kestrove/Views/LabelViews.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kestrove::test {
namespace {

using app::NewTaskImage;
using app::NewTaskSheet;
using namespace std::chrono_literals;

// Makes a true PNG, so that the preview can be decoded from it. Tests that don't need a preview
// pass short texts instead.
std::string sheetPngBytes(int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The id is pasted into the JSON as it is, so it must not contain quotes or backslashes.
std::string sheetUploadedJSON(const std::string& signedId)
{
    return R"({"image":{"signed_id":")" + signedId +
           R"(","filename":"shot.png","content_type":"image/png","byte_size":4}})";
}

// Opens sheets over a shown window on project 17, the project whose upload path the helpers below
// look for. The message guard is declared before the window, so it is destroyed after it.
class NewTaskSheetTest : public AppModelTest {
protected:
    QtMessageGuard messages;
    QWidget window;
    ProjectDetail project;

    // The base has to be set up and the workspace entered before the store can take the project.
    // The sheet itself is handed the fixture's copy, so a test may change the role or the labels
    // just before open() without storing the project again.
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        project.id = 17;
        project.name = "Lobby";
        project.role = ProjectRole::member;
        project.stages = {{500, "Backlog", StageCategory::backlog, 0}};
        Deliverable deliverable;
        deliverable.id = 61;
        deliverable.letter = "A";
        deliverable.title = "Check-in desk";
        project.deliverables = {deliverable};
        model->store()->storeProjectDetail(project);
        window.resize(900, 700);
        window.show();
    }
    void TearDown() override
    {
        // Closed sheets go first, while the model they refer to is still there. The messages are
        // read last, so that whatever closing and the base's teardown print is counted too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Captures sent here wait for an answer on the store's timers: let them end.
        run();
        answerEveryHeldRequest(*transport, *executor);
        advance(std::chrono::minutes(2));
        AppModelTest::TearDown();
        EXPECT_TRUE(messages.takeMessages().empty());
    }

    // The sheet deletes itself some time after it closes, hence the QPointer: until deferred
    // deletes run a test can still read the result of a closed sheet, and afterwards the pointer
    // is null. open() returns at once, so the test goes on while the sheet is up.
    QPointer<NewTaskSheet> open(std::optional<Capture> editing = std::nullopt,
                                std::optional<std::int64_t> deliverable = std::nullopt)
    {
        auto* sheet = new NewTaskSheet(*model, project, deliverable, std::move(editing), &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        return sheet;
    }

    // The keys go in at the caret and replace what is selected, as real typing does. On a field
    // that already has text, set the caret first.
    void type(NewTaskSheet& sheet, const char* title)
    {
        QTest::keyClicks(sheet.titleField()->lineEdit(), QString::fromUtf8(title));
    }

    // Lets the previews decode on their worker until `count` uploads wait for the server.
    void awaitUploads(std::size_t count)
    {
        // Decoding runs on a real worker, so the number of turns it takes is not known; the wait
        // is for the requests themselves. The run() after it lets what is queued behind them
        // finish.
        ASSERT_TRUE(executor->runUntil(
            [&] { return transport->requests(HTTPMethod::post, "projects/17/task_images").size() >= count; }));
        run();
    }

    // Answers the held upload of that file (previews decode side by side, so uploads go in any order).
    void answerUpload(const std::string& filename, const HTTPResponse& response)
    {
        // Looks for the upload by the first query item, which carries the filename, so the files
        // waiting at the same time need different names. It returns right after one answer and
        // never uses this copy of the held list again.
        const auto held = transport->held();
        for (std::size_t index = 0; index < held.size(); ++index) {
            const auto query = queryItems(held[index]);
            if (apiPath(held[index]) == "projects/17/task_images" && !query.empty() && query[0].value == filename) {
                ASSERT_TRUE(transport->respondAt(index, response));
                run();
                return;
            }
        }
        FAIL() << "no upload of " << filename;
    }

    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
};

// The title is typed with spaces around it and must reach the store without them.
TEST_F(NewTaskSheetTest, ReturnCapturesOnceAndTheSheetClosesWithTheBodyInTheStore)
{
    auto sheet = open(std::nullopt, 61);
    EXPECT_FALSE(sheet->captureButton()->isEnabled());
    type(*sheet, "  Lobby board ");
    EXPECT_TRUE(sheet->captureButton()->isEnabled());
    EXPECT_EQ(sheet->deliverablePicker()->text(), "A \u00B7 Check-in desk");
    QTest::keyClick(sheet->titleField()->lineEdit(), Qt::Key_Return);
    // A second Return on its way, or a second click, finds the capture done.
    sheet->capture();
    // Deletion of the closed sheet is still pending here, which is why its result can be read.
    EXPECT_EQ(sheet->result(), QDialog::Accepted);

    const auto captures = model->store()->captures();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0].projectId, 17);
    EXPECT_EQ(captures[0].task.title, "Lobby board");
    EXPECT_EQ(captures[0].task.deliverableId, 61);
    // No images, no record of them.
    EXPECT_TRUE(model->captureImages().empty());
}

// A project without labels gives no chips at all, not an empty row.
TEST_F(NewTaskSheetTest, TheLabelChipsStartOnTheDefaultLabelAndTheChosenOneIsSent)
{
    EXPECT_EQ(open()->labelChips(), nullptr);
    // The labels are listed against their positions: Idea has position 0 and must come first.
    // Neither is marked as a default, so the sheet starts on the first by position, which is 4.
    project.labels = std::vector{TaskLabel{3, "Bug", RouteColour::red, 1, false, false},
                                 TaskLabel{4, "Idea", RouteColour::green, 0, false, false}};
    auto sheet = open();
    ASSERT_TRUE(sheet->labelChips());
    ASSERT_EQ(sheet->labelChips()->chips().size(), 2u);
    EXPECT_EQ(sheet->labelChips()->chips()[0]->label().name, "Idea");
    EXPECT_EQ(sheet->labelChips()->selection(), 4);
    // The second chip is Bug, with id 3, so the choice moves away from the default and the capture
    // must carry 3.
    QTest::mouseClick(sheet->labelChips()->chips()[1], Qt::LeftButton);
    EXPECT_EQ(sheet->state().label, 3);
    sheet->chooseDeliverable(61);
    EXPECT_EQ(sheet->deliverablePicker()->text(), "A \u00B7 Check-in desk");
    type(*sheet, "Lobby");
    sheet->capture();
    EXPECT_EQ(model->store()->captures().at(0).task.labelId, 3);
    EXPECT_EQ(model->store()->captures().at(0).task.deliverableId, 61);
}

// The uploads are answered in the opposite order to the one the images were added in. The signed
// ids must still be sent in the order of the list, because the images' places come from the sheet
// and not from the server.
TEST_F(NewTaskSheetTest, CaptureWaitsForTheUploadAndSendsTheSignedIdsInOrder)
{
    auto sheet = open();
    type(*sheet, "Lobby board");
    sheet->addImages({{"one.png", sheetPngBytes()}, {"two.png", sheetPngBytes(30, 60)}});
    ASSERT_EQ(sheet->tiles().size(), 2u);
    EXPECT_FALSE(sheet->captureButton()->isEnabled());
    EXPECT_EQ(sheet->footerStatus()->text(), "Capture waits for the upload");
    EXPECT_FALSE(sheet->addTile()->showsWord());

    awaitUploads(2);
    // Uploads are sent once the previews are decoded, so by now both images have theirs.
    for (const auto& image : sheet->state().images) EXPECT_TRUE(image.preview) << image.filename;
    answerUpload("two.png", {200, sheetUploadedJSON("signed-2")});
    // One upload is done and the other still open, so Capture has to stay off.
    EXPECT_FALSE(sheet->captureButton()->isEnabled());
    answerUpload("one.png", {200, sheetUploadedJSON("signed-1")});
    EXPECT_TRUE(sheet->captureButton()->isEnabled());

    sheet->capture();
    const auto captures = model->store()->captures();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0].task.images, (std::vector<std::string>{"signed-1", "signed-2"}));
    // The images are also kept in the model under the capture's id, with filename and state, so
    // that the sheet can show them again if the capture is edited.
    const auto kept = model->captureImages().at(captures[0].id);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].filename, "one.png");
    EXPECT_EQ(kept[1].state, NewTaskImage::State::uploaded("signed-2"));
}

// Two uploads fail, but one image has been taken off the list before its answer comes. The user
// hears about the one still listed and nothing about the other.
TEST_F(NewTaskSheetTest, AFailedUploadIsReportedWhileListedAndSilentOnceRemoved)
{
    auto sheet = open();
    type(*sheet, "Lobby board");
    sheet->addImages({{"kept.png", sheetPngBytes()}, {"removed.png", sheetPngBytes()}});
    awaitUploads(2);
    // The spinner is heard as the tile's busy state, the tile named by its file alone; the remove
    // button Tab reaches tells how the upload stands.
    EXPECT_EQ(accessibleRead(*sheet->tiles()[0]).name, QStringLiteral("kept.png"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(sheet->tiles()[0])->state().busy);
    EXPECT_EQ(accessibleRead(*sheet->tiles()[0]->removeButton()).description, QStringLiteral("Uploading"));
    const auto removedId = sheet->state().images[1].id;
    sheet->removeImage(removedId);
    ASSERT_EQ(sheet->state().images.size(), 1u);

    // This answer comes first and belongs to the removed image. If it raised a toast, "Also
    // refused." would stand in the list compared below.
    answerUpload("removed.png", {422, R"({"error":{"code":"invalid","message":"Also refused."}})"});
    std::vector<QObject*> toldBusy;
    {
        // The listener lives just for this one answer, so the busy change it notes can come from
        // nothing else.
        const app::ScopedStateListener listening([&toldBusy](QWidget& view, const QAccessible::State& changed) {
            if (changed.busy) toldBusy.push_back(&view);
        });
        answerUpload("kept.png", {422, R"({"error":{"code":"invalid","message":"That file is not an image."}})"});
    }
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"That file is not an image."}));
    ASSERT_EQ(sheet->tiles().size(), 1u);
    const auto tile = sheet->tiles()[0]->face();
    EXPECT_TRUE(tile.failedEdge);
    EXPECT_TRUE(tile.showsRemove);
    EXPECT_EQ(sheet->footerStatus()->text(), "An image didn't upload. Remove it or add it again.");
    EXPECT_FALSE(sheet->captureButton()->isEnabled());
    EXPECT_EQ(accessibleRead(*sheet->tiles()[0]).name, QStringLiteral("kept.png"));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(sheet->tiles()[0])->state().busy);
    EXPECT_EQ(toldBusy, std::vector<QObject*>{sheet->tiles()[0]}) << "the end of the work is told on the tile";
    // The failure is heard once, where Tab lands: on the remove button, as "Uploading" was, and
    // not again as the focus comes into the tile. The pointer still finds it in the tile's help.
    EXPECT_EQ(sheet->tiles()[0]->toolTip(), QStringLiteral("kept.png didn't upload. Remove it or add it again."));
    EXPECT_EQ(accessibleRead(*sheet->tiles()[0]).description, QString());
    EXPECT_EQ(accessibleRead(*sheet->tiles()[0]->removeButton()).name, QStringLiteral("Remove kept.png"));
    EXPECT_EQ(accessibleRead(*sheet->tiles()[0]->removeButton()).description,
              QStringLiteral("kept.png didn't upload. Remove it or add it again."));

    // Removing the failed image, from the keyboard too: its remove button, which shows on the
    // failed tile, is a Tab stop that Space presses. The Task then goes without it.
    stepMotions(*sheet, 1);
    QAbstractButton* remove = sheet->tiles()[0]->removeButton();
    ASSERT_TRUE(remove->isVisible());
    bool reached = false;
    // The focus chain is a ring, so the walk stops when it comes back to the sheet. A widget
    // counts as a Tab stop if its focus policy includes TabFocus.
    for (QWidget* at = sheet->nextInFocusChain(); at && at != sheet.data(); at = at->nextInFocusChain())
        reached = reached || (at == remove && (at->focusPolicy() & Qt::TabFocus));
    EXPECT_TRUE(reached) << "Tab stops on it";
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_TRUE(sheet->state().images.empty());
    EXPECT_TRUE(sheet->captureButton()->isEnabled());
}

// An uploaded tile shows its remove button under the pointer or with the focus. Someone without a
// pointer must therefore be able to reach the button while it is not drawn, which rules out hiding
// the widget itself.
TEST_F(NewTaskSheetTest, AnUploadedImageIsTakenOffFromTheKeyboardWhereThePointerShowsItsRemoveButton)
{
    auto sheet = open();
    type(*sheet, "Lobby board");
    sheet->addImages({{"kept.png", sheetPngBytes()}, {"gone.png", sheetPngBytes()}});
    awaitUploads(2);
    answerUpload("kept.png", {200, sheetUploadedJSON("signed-1")});
    answerUpload("gone.png", {200, sheetUploadedJSON("signed-2")});
    stepMotions(*sheet, 1);
    app::NewTaskImageTile* tile = sheet->tiles()[1];
    QAbstractButton* remove = tile->removeButton();
    // Not under the pointer: the button does not show, yet Tab stops on it, and a screen reader
    // comes upon it in the tile as the keyboard would.
    EXPECT_FALSE(tile->face().showsRemove);
    EXPECT_FALSE(accessibleRead(*remove).hidden);
    EXPECT_EQ(accessibleRead(*remove).name, QStringLiteral("Remove gone.png"));
    bool reached = false;
    // Asks more than the walk in the failed case: the button must also be visible and enabled to
    // Qt, since Tab skips widgets that are not.
    for (QWidget* at = sheet->nextInFocusChain(); at && at != sheet.data(); at = at->nextInFocusChain())
        reached = reached || (at == remove && at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus));
    ASSERT_TRUE(reached) << "Tab stops on it";
    // Once Tab brings the keyboard there, it shows and is heard, and Space takes that image off.
    QApplication::setActiveWindow(sheet.data());
    remove->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), remove);
    EXPECT_TRUE(tile->face().showsRemove);
    const auto heard = accessibleRead(*remove);
    EXPECT_FALSE(heard.hidden);
    EXPECT_EQ(heard.name, QStringLiteral("Remove gone.png"));
    QTest::keyClick(remove, Qt::Key_Space);
    ASSERT_EQ(sheet->state().images.size(), 1u);
    EXPECT_EQ(sheet->state().images[0].filename, "kept.png");
    // The keyboard goes on to what follows the tile, not with the tile as it fades away.
    EXPECT_EQ(QApplication::focusWidget(), sheet->addTile());
    // The check is repeated after the fade has ended and the tile has been deleted, as deleting a
    // widget that held the focus would send the keyboard elsewhere.
    stepMotions(*sheet, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::focusWidget(), sheet->addTile());
}

// With ten images the add tile is away; taking off the last one from the keyboard brings it back,
// and the keyboard goes on to it rather than past the images.
TEST_F(NewTaskSheetTest, TakingOffTheLastOfTenImagesFromTheKeyboardLandsOnTheAddTileItBringsBack)
{
    // The images' bytes cannot be decoded, which doesn't matter here: ten entries in the list are
    // enough to take the add tile away.
    auto sheet = open();
    sheet->addImages(std::vector<app::IncomingImage>(10, {"shot.png", "not decoded"}));
    stepMotions(*sheet, 1);
    ASSERT_FALSE(sheet->addTile()->isVisibleTo(sheet.data()));
    QAbstractButton* remove = sheet->tiles().back()->removeButton();
    QApplication::setActiveWindow(sheet.data());
    remove->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), remove);
    QTest::keyClick(remove, Qt::Key_Space);
    // Nine images leave room again, so the add tile must be back and able to take the focus by the
    // time the focus moves.
    ASSERT_EQ(sheet->state().images.size(), 9u);
    EXPECT_EQ(QApplication::focusWidget(), sheet->addTile());
    stepMotions(*sheet, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::focusWidget(), sheet->addTile());
}

// Calls the upload routine directly with a null store, on the list the open sheet shows. The image
// is put into the list first, under the id that the routine is told to report on. Left uploading,
// it would keep Capture off for good; as a failure the user can remove it.
TEST_F(NewTaskSheetTest, WithoutAStoreToUploadToAnImageFailsInsteadOfWaiting)
{
    auto sheet = open();
    type(*sheet, "Lobby board");
    const auto list = sheet->imageList();
    list->append({{"orphan", "shot.png", nullptr, NewTaskImage::State::uploading()}});
    EXPECT_FALSE(sheet->captureButton()->isEnabled());
    const auto done = start(app::uploadNewTaskImageInto(list, QPointer<app::AppModel>(model.get()), nullptr, 17,
                                                        "orphan", {"shot.png", sheetPngBytes()}));
    // The routine is run until it reports that it is done, and after that the list must hold the
    // outcome.
    ASSERT_TRUE(executor->runUntil([&] { return done.done(); }));
    run();
    EXPECT_EQ(list->images().at(0).state, NewTaskImage::State::failed());
    EXPECT_EQ(sheet->footerStatus()->text(), "An image didn't upload. Remove it or add it again.");
    sheet->removeImage("orphan");
    EXPECT_TRUE(sheet->captureButton()->isEnabled());
}

// Eight images and then three more: two fit, "c.png" is turned away, and the limit is told in a
// single toast and not once per image.
TEST_F(NewTaskSheetTest, TenImagesAtMostWithTheLimitToastAndNoAddTile)
{
    auto sheet = open();
    std::vector<app::IncomingImage> eight(8, {"shot.png", "not decoded"});
    sheet->addImages(eight);
    sheet->addImages({{"a.png", "x"}, {"b.png", "x"}, {"c.png", "x"}});
    const auto images = sheet->state().images;
    ASSERT_EQ(images.size(), 10u);
    EXPECT_EQ(images[8].filename, "a.png");
    EXPECT_EQ(images[9].filename, "b.png");
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"A Task can carry up to 10 images."}));
    // isVisibleTo() asks whether the tile would show whenever the sheet does, so the answer
    // doesn't depend on the window really being on screen.
    EXPECT_FALSE(sheet->addTile()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->findChild<QWidget*>("dropHint")->isVisibleTo(sheet));
    // The section's title is a heading; a tile is named by its file, told busy while it uploads,
    // and holds its remove button.
    const auto title = accessibleRead(*sheet->findChild<QWidget*>(QStringLiteral("imagesTitle")));
    EXPECT_EQ(title.role, QAccessible::Heading);
    EXPECT_EQ(title.name, QStringLiteral("Images"));
    const auto tile = accessibleRead(*sheet->tiles().back());
    EXPECT_EQ(tile.name, QStringLiteral("b.png"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(sheet->tiles().back())->state().busy);
    EXPECT_GE(tile.children, 1);
    // Not read until it shows, under the pointer or the keyboard, by its file.
    EXPECT_EQ(sheet->tiles().back()->removeButton()->accessibleName(), QStringLiteral("Remove b.png"));
    // Images that cannot be decoded are uploaded all the same. Waiting for all ten keeps a worker
    // from still being busy when the teardown begins.
    awaitUploads(10);
}

// The upload holds on to the shared image list and not to the sheet. The sheet is deleted while
// the request is open, and the answer must still find its place in the list without touching the
// sheet or making a capture.
TEST_F(NewTaskSheetTest, UploadsOutliveTheSheetAndWriteOnlyToTheirSharedList)
{
    auto sheet = open();
    sheet->addImages({{"shot.png", sheetPngBytes()}});
    const auto list = sheet->imageList();
    awaitUploads(1);
    sheet->reject();
    // Runs the deletion that closing the sheet has posted; without it the pointer would not be
    // null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(sheet);

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/17/task_images", 200, sheetUploadedJSON("signed-1")));
    run();
    EXPECT_EQ(list->images().at(0).state, NewTaskImage::State::uploaded("signed-1"));
    EXPECT_TRUE(model->store()->captures().empty());
}

// The capture is made through the store and its image record is set by hand, as if an earlier
// sheet had left both. The first sheet changes them and the second one throws them away.
TEST_F(NewTaskSheetTest, EditingACaptureSendsItsNewBodyRecordsItsImagesAndDiscardingForgetsBoth)
{
    NewTask task;
    task.title = "Lobby board";
    task.images = {"signed-1"};
    const auto id = model->store()->captureTask(task, 17);
    run();
    NewTaskImage kept{"I1", "shot.png", nullptr, NewTaskImage::State::uploaded("signed-1")};
    model->setCaptureImages({{id, {kept}}});
    const auto capture = model->store()->captures().at(0);

    auto sheet = open(capture);
    EXPECT_EQ(sheet->titleField()->text(), "Lobby board");
    ASSERT_TRUE(sheet->discardButton());
    ASSERT_EQ(sheet->tiles().size(), 1u);
    sheet->removeImage("I1");
    // Puts the caret at the end and selects nothing, so that " again" is added to the title
    // instead of replacing it.
    sheet->titleField()->lineEdit()->end(false);
    type(*sheet, " again");
    sheet->capture();
    EXPECT_EQ(model->store()->captures().at(0).task.title, "Lobby board again");
    EXPECT_TRUE(model->store()->captures().at(0).task.images.empty());
    // An edit that leaves no images keeps an empty list under the id, whereas a new capture that
    // never had any gets no entry.
    EXPECT_EQ(model->captureImages().at(id), std::vector<NewTaskImage>{});

    // The capture is read from the store again because the first sheet has changed it. Discarding
    // must remove it from the store and its images from the model, and it counts as a rejected
    // dialog.
    auto again = open(model->store()->captures().at(0));
    again->discard();
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_TRUE(model->store()->captures().empty());
    EXPECT_TRUE(model->captureImages().empty());
}

// Copying a file can put both its address and a picture of it on the clipboard. The file is
// preferred because it keeps its own name and bytes, while a bare picture has to be made into a
// PNG and given a name.
TEST_F(NewTaskSheetTest, PastingPrefersFilesOverAPictureAndAPictureArrivesAsPNG)
{
    TemporaryFolder files;
    const auto path = files.path() / "photo.png";
    {
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(sheetPngBytes()));
    }
    // The clipboard takes ownership of the data in setMimeData(), so nothing here deletes it.
    auto* both = new QMimeData;
    both->setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    both->setImageData(QImage(8, 8, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(both);

    auto sheet = open();
    auto* menu = sheet->addTile()->makeMenu(sheet);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "Paste image");
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[1]->trigger();
    // A file is read in the background and has to be waited for. The bare picture further down is
    // in the list as soon as the key has been handled.
    ASSERT_TRUE(executor->runUntil([&] { return !sheet->state().images.empty(); }));
    EXPECT_EQ(sheet->state().images[0].filename, "photo.png");

    auto* picture = new QMimeData;
    picture->setImageData(QImage(8, 8, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    // Ctrl+V in the title field takes the picture, not text.
    QTest::keyClick(sheet->titleField()->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(sheet->state().images.size(), 2u);
    EXPECT_EQ(sheet->state().images[1].filename, "Pasted image.png");
    EXPECT_TRUE(sheet->titleField()->text().isEmpty());

    // With nothing but text on the clipboard, the menu made next offers Paste image disabled, and
    // Ctrl+V goes back to pasting into the title. Both halves matter, as the picture shortcut must
    // not take plain text away from the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
    delete menu;
    menu = sheet->addTile()->makeMenu(sheet);
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    QTest::keyClick(sheet->titleField()->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sheet->titleField()->text(), "just words");
    EXPECT_EQ(sheet->state().images.size(), 2u);
    delete menu;
    awaitUploads(2);
}

// The menu must open without blocking: doAction() has to return while the menu is still up, so
// that its items can be read here. It is found as a child of the add tile.
TEST_F(NewTaskSheetTest, AScreenReaderOpensTheAddTilesMenuAsTheRightClickDoes)
{
    auto sheet = open();
    QWidget* add = sheet->addTile();
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(add)->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QStringList names = actions->actionNames();
    EXPECT_TRUE(names.contains(QAccessibleActionInterface::pressAction())) << names.join(',').toStdString();
    ASSERT_TRUE(names.contains(QAccessibleActionInterface::showMenuAction())) << names.join(',').toStdString();
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    auto* menu = add->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList items;
    for (const QAction* item : menu->actions()) items << item->text();
    EXPECT_EQ(items, QStringList({QStringLiteral("Choose images"), QStringLiteral("Paste image")}));
    menu->close();
}

// The capture already carries a deliverable and criteria when the guest opens it. Hiding the two
// fields is not enough, so the test captures again and checks that both are gone from what is
// stored.
TEST_F(NewTaskSheetTest, AGuestSheetHasNoPickerNorCriteriaAndNeverSendsThem)
{
    project.role = ProjectRole::guest;
    NewTask task;
    task.title = "Lobby";
    task.deliverableId = 61;
    task.acceptanceCriteria = "- Signs";
    const auto id = model->store()->captureTask(task, 17);
    run();
    auto sheet = open(model->store()->captures().at(0));
    EXPECT_EQ(sheet->deliverablePicker(), nullptr);
    EXPECT_EQ(sheet->criteriaField(), nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>("note")->text(),
              "Your Task goes to Backlog for the team to pick up. You can change it while it is still there.");
    sheet->capture();
    const auto sent = model->store()->captures().at(0).task;
    EXPECT_EQ(sent.deliverableId, std::nullopt);
    EXPECT_EQ(sent.acceptanceCriteria, std::nullopt);
    EXPECT_EQ(sent.title, "Lobby");
    (void)id;
}

// An image that goes leaves its tile fading where it stood while the tiles after it, the add tile
// among them, glide to their new places, and the sheet's height follows when the add tile goes up
// a row: nothing that stays jumps.
TEST_F(NewTaskSheetTest, TheTilesAfterAnImageThatGoesGlideAndTheSheetsHeightFollows)
{
    auto sheet = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const auto list = sheet->imageList();
    // Five images put the add tile in sixth place, at the start of a second row. With one image
    // gone it moves up to the end of the first row, which is what makes the sheet shorter.
    std::vector<NewTaskImage> five;
    for (const char* id : {"1", "2", "3", "4", "5"})
        five.push_back({id, std::string(id) + ".png", nullptr, NewTaskImage::State::uploaded(std::string("s") + id)});
    list->append(five);
    stepMotions(*sheet, 1);
    QCoreApplication::processEvents();
    QWidget* last = sheet->tiles().back();
    QWidget* add = sheet->addTile();
    // Where a widget is drawn in the sheet, its glide included.
    const auto drawn = [&](QWidget* widget) {
        return QPointF(widget->mapTo(sheet.data(), QPoint())) + app::motionLookOf(*widget).offset;
    };
    const QPointF lastStood = drawn(last);
    const QPointF addStood = drawn(add);
    const int tall = sheet->height();

    sheet->removeImage("1");
    // The same widget must go on standing for image 5. If the tiles were built anew, there would
    // be no old place to glide from.
    ASSERT_EQ(sheet->tiles().back(), last) << "kept";
    // Lets the posted layout work happen, then looks at the start of the motion. The layout has
    // already moved the tiles, so the offsets must make up for the whole way for everything to be
    // drawn where it stood.
    QCoreApplication::sendPostedEvents();
    stepMotions(*sheet, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(drawn(last), lastStood) << "drawn where it stood";
    EXPECT_EQ(drawn(add), addStood);
    EXPECT_EQ(sheet->height(), tall);
    EXPECT_NE(leavingPicture(*sheet), nullptr) << "the tile that goes fades where it stood";
    // Part of the way through, the values are noted and compared once the end is known: each must
    // lie strictly between its start and its end, so neither a jump nor a motion that never starts
    // would pass.
    stepMotions(*sheet, 0.3);
    QCoreApplication::sendPostedEvents();
    QWidget* going = leavingPicture(*sheet);
    ASSERT_NE(going, nullptr);
    EXPECT_GT(app::motionLookOf(*going).opacity, 0);
    EXPECT_LT(app::motionLookOf(*going).opacity, 1);
    EXPECT_EQ(app::motionLookOf(*going).offset, QPointF()) << "it fades where it stood, without sinking";
    const QPointF lastBetween = drawn(last);
    const QPointF addBetween = drawn(add);
    const int midway = sheet->height();
    stepMotions(*sheet, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    // An empty look means that no offset or fading is left over, so the tile is drawn exactly
    // where the layout has it.
    EXPECT_EQ(app::motionLookOf(*last), app::MotionLook{});
    const QPointF lastTo = drawn(last);
    const QPointF addTo = drawn(add);
    EXPECT_LT(lastTo.x(), lastBetween.x());
    EXPECT_LT(lastBetween.x(), lastStood.x());
    EXPECT_LT(addTo.y(), addBetween.y()) << "the add tile goes up a row";
    EXPECT_LT(addBetween.y(), addStood.y());
    EXPECT_LT(sheet->height(), midway);
    EXPECT_LT(midway, tall);
    EXPECT_EQ(leavingPicture(*sheet), nullptr);
}

// A description that wraps to more lines takes the sheet's height with it on the curve, the
// capture button below gliding from where it was drawn.
TEST_F(NewTaskSheetTest, ADescriptionThatWrapsTakesTheSheetsHeightOnTheCurve)
{
    // Sets Reduce Motion off for this test, so the result doesn't depend on the setting of the
    // machine it runs on.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto sheet = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // A few turns of the event loop let the layout settle, so that the height noted below is the
    // resting one and not a step of the opening.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    AnimationClock animations{*executor};
    QApplication::setActiveWindow(sheet);
    sheet->descriptionField()->textEdit()->setFocus();
    const int was = sheet->height();
    QTest::keyClicks(sheet->descriptionField()->textEdit(),
                     QStringLiteral("The lobby board shows the next departures every twenty seconds, and each refresh "
                                    "reads the whole feed again from the gates' own log, so that the counts on every "
                                    "board never drift apart; a board that misses a refresh shows the time it last read, "
                                    "and the desk can ask it to read again at once, which it does within a second, the "
                                    "late gates listed first and the cancelled ones struck through"));
    // Notes the sheet's height and the top of the capture button frame by frame. Looking at both
    // shows that the button travels along with the edge instead of arriving ahead of it.
    const auto [heights, tops] = watchSheetFrames(*sheet, *sheet->captureButton(), *executor, animations);
    EXPECT_GT(heights.back(), was) << "the description wraps";
    EXPECT_EQ(heights.front(), was) << "it starts at the height it was drawn";
    EXPECT_TRUE(glidesAlong(heights));
    EXPECT_TRUE(glidesAlong(tops));
}

// A message that takes another's place in the footer cross-fades to it on the quick curve, in the
// new message's tone.
TEST_F(NewTaskSheetTest, TheFootersMessageCrossFadesToTheNextOne)
{
    auto sheet = open();
    type(*sheet, "Lobby board");
    sheet->addImages({{"shot.png", sheetPngBytes()}});
    awaitUploads(1);
    // Brings the waiting message to rest first, so the fade seen afterwards belongs to the change
    // of message alone.
    stepMotions(*sheet, 1);
    QLabel* status = sheet->footerStatus();
    ASSERT_EQ(status->text(), "Capture waits for the upload");
    EXPECT_EQ(app::fadingTextOf(*status), nullptr);

    answerUpload("shot.png", {422, R"({"error":{"code":"invalid","message":"That file is not an image."}})"});
    EXPECT_EQ(status->text(), "An image didn't upload. Remove it or add it again.");
    QPointer<QWidget> fading = app::fadingTextOf(*status);
    ASSERT_NE(fading, nullptr) << "the waiting words fade out where they stood";
    // Exactly one change of look is running, 120 ms long. A second entry would mean that two fades
    // were laid over each other.
    EXPECT_EQ(lookChangeDurations(*status), std::vector<int>{120});
    stepMotions(*sheet, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The old words are a widget of their own and must be gone after the fade, or one would be
    // left behind with each change of message.
    EXPECT_TRUE(fading.isNull());
    EXPECT_EQ(app::motionLookOf(*status), app::MotionLook{});
}

// Each image differs from the one before the change in a single respect, the preview or the state,
// so every case watches one fade. The colour is read at one point of the tile at rest, shortly
// after the start, in the middle and after the end.
TEST(NewTaskImageTileLook, EachChangeOfTheUploadStateFadesOnTheQuickCurve)
{
    ManualExecutor clock;
    AnimationClock animations{clock};
    auto preview = std::make_shared<const QImage>([] {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    }());
    NewTaskImage uploading{"one", "shot.png", nullptr, NewTaskImage::State::uploading()};
    NewTaskImage withPreview = uploading;
    withPreview.preview = preview;
    NewTaskImage uploaded = withPreview;
    uploaded.state = NewTaskImage::State::uploaded("signed");
    NewTaskImage failed = withPreview;
    failed.state = NewTaskImage::State::failed();
    // Away from the ring, which turns: inside the preview, and on the edge.
    const QPoint inside(12, 12);
    const QPoint edge(44, 0);
    struct Case {
        const char* what;
        NewTaskImage from;
        NewTaskImage to;
        QPoint at;
    } cases[] = {
        {"the preview arrives at half strength", uploading, withPreview, inside},
        {"the uploaded preview comes to full strength", withPreview, uploaded, inside},
        {"a failed upload's edge turns to the attention colour", withPreview, failed, edge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(120, 90);
        auto* tile = new app::NewTaskImageTile(c.from, {}, &window);
        window.show();
        // Red alone is enough to follow the change, provided it differs clearly between start and
        // end, which the check for more than 20 makes sure of. The preview is pure blue and so has
        // no red of its own.
        const auto red = [&] { return tile->grab().toImage().pixelColor(c.at).red(); };
        const int before = red();
        tile->setImage(c.to);
        // The pictures are taken at 16, 60 and 260 ms after the change. A jump would have the
        // first one near the end value already; a fade that ended too early would have the second
        // one equal to the last.
        playFrame(clock, animations, 16ms);
        const int early = red();
        playFrame(clock, animations, 44ms);
        const int middle = red();
        playFrame(clock, animations, 200ms);
        const int after = red();
        ASSERT_GT(std::abs(after - before), 20);
        EXPECT_LT(std::abs(early - before), std::abs(after - before) / 2) << "no jump in the first frame";
        EXPECT_GT(std::abs(middle - before), 0);
        EXPECT_GT(std::abs(after - middle), 0) << "halfway, it is on its way";
    }
}

// The topmost row of the add tile's symbol, inside its dashed edge: the first one with ink on it.
int newTaskAddSymbolTop(const QImage& picture)
{
    // The background is sampled near the top in the middle of the tile, and the three pixels next
    // to each edge are skipped so that the dashes don't count as ink. A pixel counts once its
    // three colour differences add up to more than 30, which passes over faint traces of a fading
    // symbol. Without any ink the result is -1.
    const QColor ground = picture.pixelColor(picture.width() / 2, 3);
    for (int y = 3; y < picture.height() - 3; ++y)
        for (int x = 3; x < picture.width() - 3; ++x) {
            const QColor at = picture.pixelColor(x, y);
            if (std::abs(at.red() - ground.red()) + std::abs(at.green() - ground.green()) +
                    std::abs(at.blue() - ground.blue()) > 30)
                return y;
        }
    return -1;
}

// The word "Add" fades in or out as the first image comes or the last goes, the symbol gliding to
// its place on the images' curve; under Reduce Motion the symbol stays where it was drawn as it
// fades out of the one place and into the other.
TEST(NewTaskImageTileLook, TheAddTilesWordFadesAsItsSymbolGlides)
{
    ManualExecutor clock;
    AnimationClock animations{clock};
    // Four runs: the word coming and going, with and without Reduce Motion.
    for (const bool reduced : {false, true})
        for (const bool shows : {false, true}) {
            SCOPED_TRACE(std::string(shows ? "the word comes" : "the word goes") + (reduced ? ", reduced" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            QWidget window;
            window.resize(120, 90);
            auto* tile = new app::NewTaskAddImageTile({}, {}, &window);
            // The opposite state is set before the window shows, so the tile starts at rest and
            // the call below is the change under test.
            tile->setShowsWord(!shows);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            const QImage before = tile->grab().toImage();
            tile->setShowsWord(shows);
            // The expected length is worked out with the same setting of Reduce Motion, so the
            // test follows the standard motion if its length is changed.
            EXPECT_EQ(runningDurations(*tile),
                      std::vector<int>{app::durationMs(app::motion(app::Animation::standard(), reduced))});
            playFrame(clock, animations, 16ms);
            const QImage early = tile->grab().toImage();
            playFrame(clock, animations, 40ms);
            const QImage middle = tile->grab().toImage();
            playFrame(clock, animations, 300ms);
            const QImage after = tile->grab().toImage();
            const int from = newTaskAddSymbolTop(before);
            const int to = newTaskAddSymbolTop(after);
            ASSERT_GT(std::abs(to - from), 4) << "the symbol stands elsewhere with the word than without";
            EXPECT_TRUE(early != before) << "the change starts in the first frame";
            EXPECT_GT(std::abs(newTaskAddSymbolTop(early) - to), 1) << "not at its place in the first frame";
            EXPECT_TRUE(middle != after) << "halfway, it is on its way";
            const int between = newTaskAddSymbolTop(middle);
            // With Reduce Motion the symbol is drawn in both places while one fades out and the
            // other in, so the first ink from the top is the higher of the two: with places at
            // rows 20 and 30 it would read 20. In a glide there is one symbol, whose top must lie
            // strictly between the two.
            if (reduced)
                EXPECT_EQ(between, std::min(from, to)) << "nothing moves: the higher place still shows";
            else
                EXPECT_TRUE(between > std::min(from, to) && between < std::max(from, to)) << between;
        }
}

// The direction, in degrees, the ring's arc points from the tile's centre: the track around it
// weighs the same all round, so only the arc turns the sum.
double newTaskTileArcAngle(const QImage& picture)
{
    const QColor ground = picture.pixelColor(4, 4);
    const QPointF centre(app::newTaskTileWidth / 2.0, app::newTaskTileHeight / 2.0);
    QPointF sum;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPointF from = QPointF(x + 0.5, y + 0.5) - centre;
            const double distance = std::hypot(from.x(), from.y());
            // Keeps to the band between 4 and 10 pixels from the centre, where the ring lies. It
            // also keeps the distance away from zero before the division below.
            if (distance < 4 || distance > 10) continue;
            const QColor at = picture.pixelColor(x, y);
            const double weight = std::abs(at.red() - ground.red()) + std::abs(at.green() - ground.green()) +
                                  std::abs(at.blue() - ground.blue());
            sum += from / distance * weight;
        }
    return std::atan2(sum.y(), sum.x()) * 180 / M_PI;
}

TEST(NewTaskImageTileLook, TheRingTurnsOnWhileItFadesOutAtTheUploadsEnd)
{
    ManualExecutor clock;
    AnimationClock animations{clock};
    const NewTaskImage uploading{"one", "shot.png", nullptr, NewTaskImage::State::uploading()};
    NewTaskImage uploaded = uploading;
    uploaded.state = NewTaskImage::State::uploaded("signed");
    QWidget window;
    window.resize(120, 90);
    auto* tile = new app::NewTaskImageTile(uploading, {}, &window);
    window.show();
    // Lets the ring turn for a while first, so the upload ends in the middle of a turn.
    playFrame(clock, animations, 100ms);
    tile->setImage(uploaded);
    playFrame(clock, animations, 16ms);
    // Both angles are read after the upload has ended, at 16 and 64 ms, while the ring is still
    // fading. A ring that stopped at the change would give the same angle twice.
    const double early = newTaskTileArcAngle(tile->grab().toImage());
    playFrame(clock, animations, 48ms);
    const double later = newTaskTileArcAngle(tile->grab().toImage());
    // Takes the shorter way round the circle: from 170 to -170 degrees the plain difference is
    // -340, while the ring has turned by 20.
    const double turned = std::abs(std::remainder(later - early, 360.0));
    EXPECT_GT(turned, 8) << "from " << early << " to " << later;
}

} // namespace
} // namespace kestrove::test
