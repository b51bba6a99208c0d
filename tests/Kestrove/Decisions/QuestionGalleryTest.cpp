/*
 * Renders the question views over sample data in light and dark, saves a picture of each stage,
 * and checks what a picture can't prove, such as the same editor surviving an update. The fixture
 * enters sample data through a transport that answers question file requests with a generated PNG
 * and passes other requests on to the sample. The test adds views to a QuestionGalleryPage, calls
 * finish to lay it out, then shoot to wait for loading and save the picture. Each page lives in
 * its own block, so it is gone before the next is built.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Decisions/QuestionDecision.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

QuestionFile questionGalleryFile(std::int64_t id, std::string name, std::string type, std::int64_t size, bool image)
{
    return QuestionFile{id, std::move(name), std::move(type), size, image};
}

// The sample question an agent asked on KV-17, with the sample's picture and PDF.
TaskQuestion questionGalleryQuestion()
{
    TaskQuestion question;
    question.id = 301;
    question.body = "Should the arrivals board show room numbers, or only the guest's name?";
    question.status = QuestionStatus::open;
    question.askedBy = Person{2, "Theo Lindqvist", "TL", ActorKind::human};
    question.agentName = "Claude Code";
    // One file is flagged as an image and one is not, so the pane is expected to show exactly one
    // thumbnail. A change to these flags changes the counts the test checks.
    question.files = {questionGalleryFile(901, "whiteboard.png", "image/png", 1895, true),
                      questionGalleryFile(902, "launch-notes.pdf", "application/pdf", 864, false)};
    question.waitingOnYou = true;
    question.canAnswer = true;
    return question;
}

InboxItem questionGalleryItem()
{
    InboxItem item;
    item.key = "question-301";
    item.kind = InboxKind::question;
    item.title = "Should the arrivals board show room numbers?";
    item.detail = "Claude Code asks you, working for Theo Lindqvist.";
    item.task = TaskReference{17, "KV-17", "Let clients attach screenshots to requests"};
    item.question = questionGalleryQuestion();
    item.alsoWaitingOn = {Person{3, "Priya Nair", "PN", ActorKind::human},
                          Person{1, "Maya Okafor", "MO", ActorKind::human}};
    return item;
}

// A stretch of the page's canvas holding one view at the pane's width.
class QuestionGalleryPage final : public QWidget {
public:
    // The width is fixed here, so the later adjustSize calls change the height alone and the shots
    // of one page stay equally wide.
    QuestionGalleryPage(Appearance appearance, int width)
    {
        paintGalleryCanvas(*this, appearance);
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(28, 24, 28, 28);
        column_->setSpacing(18);
        setFixedWidth(width);
    }
    void add(QWidget* view) { column_->addWidget(view); }
    // Call it once, after the last add: the stretch has to end up below the views, where it takes
    // the spare height instead of letting them spread apart.
    void finish()
    {
        column_->addStretch(1);
        show();
        adjustSize();
    }

private:
    QVBoxLayout* column_;
};

// The sample data answers no question file; the gallery pictures one: a whiteboard photo's stand-in.
class QuestionGalleryFiles final : public HTTPTransport {
public:
    explicit QuestionGalleryFiles(std::shared_ptr<SampleTransport> sample) : sample_(std::move(sample)) {}
    Task<HTTPResponse> send(HTTPRequest request) override
    {
        const auto pieces = SampleTransport::pathPieces(request.url);
        // A path such as tasks/17/questions/301/files/901 splits into six pieces, with the fixed
        // words at 0, 2 and 4 and the ids between them. The ids are not checked, so any file of
        // any question gets the same picture.
        if (pieces.size() == 6 && pieces[0] == "tasks" && pieces[2] == "questions" && pieces[4] == "files")
            co_return HTTPResponse{200, picture()};
        co_return co_await sample_->send(std::move(request));
    }

private:
    static std::string picture()
    {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(QColor(QStringLiteral("#E8E8E5")));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // QImage::save needs a device that is open for writing. The buffer writes straight into
        // bytes, which is declared first so that it outlives the buffer.
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }
    std::shared_ptr<SampleTransport> sample_;
};

class QuestionGallery : public SampleGalleryTest {
protected:
    // The staging is set before sample data is entered, so that the transport is wrapped by the
    // time requests go out. Each start is followed by run, because the next step reads what the
    // started task produced.
    void SetUp() override
    {
        AppModelTest::SetUp();
        model->setSampleStaging([](std::shared_ptr<SampleTransport> sample) -> std::shared_ptr<HTTPTransport> {
            return std::make_shared<QuestionGalleryFiles>(std::move(sample));
        });
        defaults->setText(app::AppModel::screenshotsKey, "/tmp/kestrove-shots");
        start(model->enterSampleData(false));
        run();
        // A missing store ends the set-up here, before the next line dereferences it.
        ASSERT_TRUE(model->store());
        start(model->store()->loadProject(1));
        run();
    }
    // The discussion slots are shared static state that the last block of the test fills. They are
    // emptied here so that a later test in the same process does not inherit them.
    void TearDown() override
    {
        app::DiscussionSlots::installed() = {};
        SampleGalleryTest::TearDown();
    }
    void shoot(QuestionGalleryPage& page, const char* name, Appearance appearance)
    {
        // Twice: a thumbnail decoded off the main thread arrives after the first round, then fades in.
        settle();
        settle();
        // What loaded or changed since finish may have altered the height the page needs, so it is
        // sized again before the grab.
        page.adjustSize();
        QTest::qWait(50);
        saveGalleryShot(page.grab().toImage(), QStringLiteral("question-"), QLatin1String(name), appearance);
    }
};

TEST_F(QuestionGallery, ThePaneAndTheFileFormsInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        {
            QuestionGalleryPage page(appearance, 660);
            page.add(new app::QuestionAskedBy(questionGalleryItem(), questionGalleryQuestion(), &page));
            auto* decision = new app::QuestionDecision(*model, questionGalleryItem(), questionGalleryQuestion(), &page);
            page.add(decision);
            page.finish();
            shoot(page, "pane", appearance);
            // These checks come after the shot because the thumbnail reaches its shown state only
            // once the picture has been fetched and decoded, which shoot waits for.
            ASSERT_NE(decision->files(), nullptr);
            ASSERT_EQ(decision->files()->thumbnails().size(), 1U);
            EXPECT_EQ(decision->files()->thumbnails()[0]->state(), app::QuestionThumbnailState::shown);

            decision->field()->setText(QStringLiteral("Room numbers only for staff; guests see their name and the platform."));
            // The last space goes in as a real key press with the caret moved to the end, so the
            // editor holds focus and typed input when the newer record arrives.
            decision->field()->textEdit()->setFocus();
            QTest::keyClick(decision->field()->textEdit(), Qt::Key_End);
            QTest::keyClicks(decision->field()->textEdit(), QStringLiteral(" "));
            shoot(page, "pane-typed", appearance);

            // A newer record with another file: the chip fades in below the picture, the answer
            // card glides down and what is typed stays, under the keyboard.
            auto question = questionGalleryQuestion();
            question.files.push_back(questionGalleryFile(906, "platform-signage.pdf", "application/pdf", 5200, false));
            // The editor and the chip count are noted before the record is taken. Comparing the
            // pointer afterwards shows that the field was kept, where equal text alone could also
            // come from a rebuilt one.
            QPlainTextEdit* typing = decision->field()->textEdit();
            const std::size_t chips = decision->files()->chips().size();
            decision->takeRecord(questionGalleryItem(), question);
            shoot(page, "pane-newer-record", appearance);
            // The added PDF is not an image, so it adds one chip and leaves the first thumbnail as
            // it was.
            EXPECT_EQ(decision->files()->chips().size(), chips + 1);
            EXPECT_EQ(decision->field()->textEdit(), typing);
            EXPECT_EQ(decision->files()->thumbnails()[0]->state(), app::QuestionThumbnailState::shown)
                << "the picture shown stays";
        }
        {
            QuestionGalleryPage page(appearance, 660);
            // Three groups share one shot: images mixed with other files under short and very long
            // names, one image with two short-named files, and one image alone. The last two pass
            // true for the flag that is false in the first.
            page.add(new app::QuestionFiles(
                *model, 17, 88,
                {questionGalleryFile(901, "whiteboard.png", "image/png", 1895, true),
                 questionGalleryFile(903, "platform-sketch-from-the-station-walkthrough.png", "image/png", 412'000, true),
                 questionGalleryFile(902, "launch-notes.pdf", "application/pdf", 864, false),
                 questionGalleryFile(904, "arrivals-board-measurements-for-platforms-one-to-four-final.xlsx",
                                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", 2'480'000,
                                     false)},
                false, &page));
            page.add(new app::QuestionFiles(
                *model, 17, 90,
                {questionGalleryFile(901, "whiteboard.png", "image/png", 1895, true),
                 questionGalleryFile(902, "launch-notes.pdf", "application/pdf", 864, false),
                 questionGalleryFile(905, "room-numbers.csv", "text/csv", 3100, false)},
                true, &page));
            page.add(new app::QuestionFiles(*model, 17, 91,
                                            {questionGalleryFile(901, "whiteboard.png", "image/png", 1895, true)}, true,
                                            &page));
            page.finish();
            shoot(page, "files", appearance);
        }
        {
            // The slots have to be filled before TaskDiscussion is constructed below for the
            // question files to have a place in it.
            app::installQuestionFiles();
            start(model->store()->loadTask(17));
            run();
            // The details are looked up with at below, so the task must have been loaded by now;
            // otherwise the test stops here.
            ASSERT_TRUE(model->store()->taskDetails().contains(17));
            QuestionGalleryPage page(appearance, 760);
            page.add(new app::TaskDiscussion(*model, model->store()->taskDetails().at(17), &page));
            page.finish();
            shoot(page, "discussion", appearance);
        }
    }
}

} // namespace
} // namespace kestrove::test
