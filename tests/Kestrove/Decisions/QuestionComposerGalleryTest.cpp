/*
 * Grabs the question composer as gallery pictures in the light and the dark appearance, checking
 * just enough state to know that a picture shows what it should. One fixture sets a bare composer
 * on a canvas, drives it by key presses, drafts and files, and answers held requests by hand so
 * that a passing moment stands still for the shot. The other loads a sample Task and finds the
 * composer inside its discussion. In both, the canvas is shown, the state is brought about and the
 * executor settles before the grab.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Decisions/QuestionComposer.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <fstream>

namespace kestrove::test {
namespace {

using app::AskFile;
using app::QuestionComposer;

// A whiteboard-like picture: a pale board with a few coloured strokes.
std::string composerGalleryPicture()
{
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(QColor("#F4F1E8"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#0050B5"), 14, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(80, 320, 260, 120);
    painter.drawLine(260, 120, 420, 260);
    painter.setPen(QPen(QColor("#C2410C"), 14, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(470, 150), 70, 70);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class QuestionComposerGallery : public TaskSectionsTest {
protected:
    TemporaryFolder files;

    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        // Needs the base SetUp to have left an account in the store. The changed copy is set back
        // before showTask, so the page opens with this name and these initials.
        auto account = *model->store()->account();
        account.name = "Lin Wei";
        account.initials = "LW";
        model->store()->setAccount(account);
        showTask(sectionsTask());
    }
    void TearDown() override
    {
        // Deferred deletes otherwise wait for an event loop; delivering them here destroys widgets
        // dropped with deleteLater before the base teardown starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }

    QUrl file(const std::string& name, const std::string& bytes)
    {
        const auto path = files.path() / name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the URL is returned. A name used again, as in the second appearance, overwrites
        // the earlier file.
        std::ofstream(path, std::ios::binary) << bytes;
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }
    // Answers the held request whose filename query item equals the name, so the tests need not
    // know the order in which uploads were sent. The list is read afresh on each call to keep the
    // index in step with what is held now. False means that no request matched or that respondAt
    // did not answer it.
    bool answerUpload(const std::string& name, int status, const std::string& body)
    {
        const auto held = transport->held();
        for (std::size_t index = 0; index < held.size(); ++index) {
            const auto query = queryItems(held[index]);
            if (std::none_of(query.begin(), query.end(),
                             [&](const QueryItem& item) { return item.name == "filename" && item.value == name; }))
                continue;
            HTTPResponse response;
            response.status = status;
            response.body = body;
            const bool answered = transport->respondAt(index, response);
            run();
            return answered;
        }
        return false;
    }

    // A page-coloured canvas holding one composer 560 points wide, with room below it for the
    // mention panel when `below` is set.
    struct Stage {
        std::unique_ptr<QWidget> canvas;
        QuestionComposer* composer = nullptr;
    };
    Stage stage(Appearance appearance, std::optional<TaskQuestion> editing = std::nullopt, int below = 0)
    {
        Stage made;
        made.canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*made.canvas, appearance);
        auto* column = new QVBoxLayout(made.canvas.get());
        // With below at 230 the bottom margin becomes 254, and the top alignment keeps the
        // composer from stretching into spare room.
        column->setContentsMargins(24, 24, 24, 24 + below);
        column->setAlignment(Qt::AlignTop);
        made.composer = new QuestionComposer(*model, sectionsTask(), std::move(editing), [] {}, made.canvas.get());
        made.composer->setFixedWidth(560);
        column->addWidget(made.composer);
        made.canvas->show();
        // Qt gives keyboard focus only inside the active window, and the editor's focused look
        // depends on it.
        QApplication::setActiveWindow(made.canvas.get());
        settleGallery(*executor, 50);
        return made;
    }
    void shoot(Stage& shown, const char* name, Appearance appearance)
    {
        // The composer may have grown since it was staged, so the canvas takes its new size and
        // settles before the grab.
        shown.canvas->adjustSize();
        settleGallery(*executor, 80);
        saveGalleryShot(shown.canvas->grab().toImage(), QStringLiteral("question-composer-"), QString::fromUtf8(name),
                        appearance);
    }
};

TEST_F(QuestionComposerGallery, Faces)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        auto prompt = stage(appearance);
        shoot(prompt, "prompt", appearance);

        auto typed = stage(appearance);
        // The prompt starts closed, so it is opened first; the words then go in as key presses,
        // through the field's own input handling.
        typed.composer->expand();
        QTest::keyClicks(typed.composer->field(), QStringLiteral("Should the lobby board also show delays from "
                                                                 "the night buses? Asking "));
        shoot(typed, "editor", appearance);

        auto question = sectionsQuestion(88, QuestionStatus::open, "2026-03-05T09:58:00Z", 9);
        question.body = "Can @Grace Hopper confirm the screen sizes before Friday?";
        question.mentions = {personParty(8, "Grace Hopper")};
        // An edited question starts open, so this stage needs no expand.
        auto edit = stage(appearance, question);
        shoot(edit, "edit", appearance);
    }
}

TEST_F(QuestionComposerGallery, MentionPanel)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto shown = stage(appearance, std::nullopt, 230);
        shown.composer->expand();
        QTest::keyClicks(shown.composer->field(), QStringLiteral("Which size do we order, @"));
        QTest::keyClick(shown.composer->field(), Qt::Key_Down);
        ASSERT_NE(shown.composer->mentionPicker(), nullptr);
        shoot(shown, "mentions", appearance);
        // The panel narrows at once as the name is typed, keeping the rows that still match, and
        // fades out on Escape; the motion check watches both.
        QTest::keyClicks(shown.composer->field(), QStringLiteral("A"));
        ASSERT_NE(shown.composer->mentionPicker(), nullptr);
        shoot(shown, "mentions-narrowed", appearance);
        QTest::keyClick(shown.composer->field(), Qt::Key_Escape);
        shoot(shown, "mentions-closed", appearance);
        // Checked after the shot because shoot settles the executor, which gives the fade time to
        // end and the picker time to go.
        EXPECT_EQ(shown.composer->mentionPicker(), nullptr);
    }
}

TEST_F(QuestionComposerGallery, FilesInEachState)
{
    const auto picture = composerGalleryPicture();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto shown = stage(appearance);
        shown.composer->setDraft("Here are the sketch and the notes from the walk-through.");
        // The transport is shared by both appearances, so the wait below counts four requests more
        // than before and not four in all.
        const auto before = transport->requests().size();
        shown.composer->addFiles({file("whiteboard.png", picture), file("lobby-wall.png", picture),
                                  file("launch-notes.pdf", std::string(2400, 'p')),
                                  file("supplier-quote-final-v3-signed.pdf", "quote")});
        ASSERT_TRUE(executor->runUntil([&] {
            // The two pictures were offered first, so they are at 0 and 1; they are read only once
            // the four requests are out, as && stops at the first false.
            const auto& f = shown.composer->state().files;
            return transport->requests().size() >= before + 4 && f[0].preview && f[1].preview;
        }));
        run();
        const auto uploaded = [](const char* id, std::int64_t size) {
            return nlohmann::json{{"file",
                                   {{"signed_id", id},
                                    {"filename", "x"},
                                    {"content_type", "application/octet-stream"},
                                    {"byte_size", size}}}}
                .dump();
        };
        ASSERT_TRUE(answerUpload("whiteboard.png", 200, uploaded("s1", 48'210)));
        // The reply gives 2,400,000 bytes although the file on disk has 2,400, so the chip can
        // read 2.4 MB without a large file.
        ASSERT_TRUE(answerUpload("launch-notes.pdf", 200, uploaded("s2", 2'400'000)));
        ASSERT_TRUE(answerUpload("supplier-quote-final-v3-signed.pdf", 422,
                                 R"({"error":{"code":"invalid","message":"The file was refused."}})"));
        // lobby-wall.png stays on its way.
        shoot(shown, "files", appearance);
        // Answers the upload that was held back for the picture, so the next round does not begin
        // with it still waiting.
        answerEveryHeldRequest(*transport, *executor);
    }
}

TEST_F(QuestionComposerGallery, RefusalUnderTheField)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto shown = stage(appearance);
        shown.composer->expand();
        QTest::keyClicks(shown.composer->field(), QStringLiteral("Is the lobby screen ready for the launch?"));
        shown.composer->send();
        // Lets the request reach the transport so that there is something to answer; the run after
        // the reply carries the refusal back to the composer.
        run();
        transport->respond(HTTPMethod::post, "tasks/4201/questions", 422,
                           R"({"error":{"code":"mention_needed","message":"Say who should answer: type @ and )"
                           R"(choose a person, the Task's agent or everyone."}})");
        run();
        ASSERT_TRUE(shown.composer->problemLine()->isVisibleTo(shown.composer));
        shoot(shown, "refusal", appearance);
    }
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// The Task page's discussion of KV-17 on sample data, with the composer put in its place.
class QuestionComposerGallerySample : public SampleGalleryTest {
protected:
    void TearDown() override
    {
        // installed() hands back shared slots by reference; emptying them keeps the composer out
        // of later tests in the same process.
        app::DiscussionSlots::installed() = {};
        SampleGalleryTest::TearDown();
    }
};

TEST_F(QuestionComposerGallerySample, InTheDiscussion)
{
    // Must come before a TaskDiscussion is built, so that its slot has a composer to make.
    app::installQuestionComposer();
    start(model->store()->loadTask(17));
    run();
    ASSERT_TRUE(model->store()->taskDetails().contains(17));
    const auto task = model->store()->taskDetails().at(17);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        // On the stack, so each round's layout, discussion and composer are destroyed with it as
        // Qt children.
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        auto* discussion = new app::TaskDiscussion(*model, task, &canvas);
        column->addWidget(discussion);
        canvas.setFixedWidth(680);
        canvas.show();
        settle(100);
        auto* composer = discussion->composerSlot()->findChild<QuestionComposer*>();
        ASSERT_NE(composer, nullptr);
        canvas.adjustSize();
        settle(100);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("question-composer-"), QStringLiteral("discussion"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
