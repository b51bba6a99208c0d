/*
 * Takes pictures of the requests page, the request detail and the on-the-way sheet, each in the
 * light and the dark appearance. Page and detail are built on a canvas the fixture owns, over the
 * sample store; the sheet stands on its own. A test lays out its widgets, lets fetches, decodes
 * and motions settle, then grabs the widget and saves the image under the "requests-" prefix.
 * Settling has to come before the grab, or a shot could catch a thumbnail still loading. The page
 * test also compares pixels with the canvas colour.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Requests/RequestDetail.h"
#include "Kestrove/Requests/RequestFiles.h"
#include "Kestrove/Requests/RequestRow.h"
#include "Kestrove/Requests/RequestsPage.h"
#include "Kestrove/Requests/RequestsSign.h"
#include "Kestrove/Requests/ShowOnTheWaySheet.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrove::test {
namespace {


// The canvas owns the widgets put on it, and `page` is only a plain pointer into it. That pointer
// is good from showPage() until the canvas is next replaced or reset.
class RequestsPageGallery : public SampleGalleryTest {
protected:
    std::unique_ptr<QWidget> canvas;
    app::RequestsPage* page = nullptr;

    void SetUp() override
    {
        SampleGalleryTest::SetUp();
        // The thumbnail cache is shared between tests, so it is emptied before and after each one;
        // otherwise a shot could depend on which test ran earlier.
        app::RequestThumbnailCache::clear();
    }
    void TearDown() override
    {
        // The widgets were built on `*model`, so they go before the base class takes down its own
        // part.
        canvas.reset();
        app::RequestThumbnailCache::clear();
        SampleGalleryTest::TearDown();
    }
    const ProjectDetail& sampleProject() const { return model->store()->projectDetails().at(1); }
    // Runs until the thumbnails' fetches and decodes are done.
    void settleFiles()
    {
        // The count of work in flight can be zero simply because nothing has started yet, so each
        // round first lets events run and only then waits for zero. Several rounds are needed
        // because the end of a fetch can start a decode.
        for (int round = 0; round < 4; ++round) {
            settle(150);
            executor->runUntil([] { return offMainWorkInFlight() == 0; });
        }
        settle(300);
    }
    // Replaces the canvas, which deletes the former one with its children. References taken from
    // an earlier call are dead after this.
    QWidget& frame(Appearance appearance, QSize size)
    {
        canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*canvas, appearance);
        canvas->resize(size);
        return *canvas;
    }
    void save(const char* name, Appearance appearance, QWidget& shown)
    {
        saveGalleryShot(shown.grab().toImage(), QStringLiteral("requests-"), QString::fromUtf8(name), appearance);
    }
    // The sign over the page, as the Project screen stacks them.
    void showPage(Appearance appearance)
    {
        auto& shown = frame(appearance, {1400, 940});
        auto* column = new QVBoxLayout(&shown);
        column->setContentsMargins(0, 28, 0, 0);
        column->setSpacing(24);
        auto* signHolder = new QWidget(&shown);
        auto* signRow = new QVBoxLayout(signHolder);
        signRow->setContentsMargins(40, 0, 40, 0);
        signRow->addWidget(new app::RequestsSign(*model, sampleProject(), signHolder));
        column->addWidget(signHolder);
        page = new app::RequestsPage(*model, sampleProject(), &shown);
        column->addWidget(page, 1);
        shown.show();
        settleFiles();
    }
    // Pictures one detail at a fixed width of 820. `arrange`, when given, runs once the files are
    // in, so it acts on a finished detail.
    void shootDetail(const char* name, const ConcourseRequest& request, Appearance appearance,
                     const std::function<void(app::RequestDetail&)>& arrange = {})
    {
        auto& shown = frame(appearance, {820, 200});
        auto* column = new QVBoxLayout(&shown);
        column->setContentsMargins(24, 24, 24, 24);
        auto* detail = new app::RequestDetail(*model, request, sampleProject(), requestPerson(1, "Maya Okafor"), &shown);
        column->addWidget(detail);
        column->addStretch(1);
        shown.show();
        settleFiles();
        if (arrange) arrange(*detail);
        settleFiles();
        // The starting height of 200 is a placeholder. The real one is known only after the
        // content and whatever `arrange` changed have been laid out, so it is read from the column
        // here.
        shown.resize(820, column->sizeHint().height());
        settle(100);
        save(name, appearance, shown);
    }
    const ConcourseRequestList& sampleList() const { return model->store()->concourseRequests().at(1); }
    ConcourseRequest sampleRequest(std::int64_t id) const
    {
        for (const auto& request : sampleList().requests)
            if (request.id == id) return request;
        // An unknown id is recorded as a failure and the test goes on with an empty request, since
        // a fatal assertion cannot be used in a function that returns a value.
        ADD_FAILURE() << id;
        return {};
    }
};

TEST_F(RequestsPageGallery, PageWithSelection)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        showPage(appearance);
        ASSERT_FALSE(page->rows().empty());
        ASSERT_NE(page->detail(), nullptr);
        // Below the list and the detail, the page's own ground shows, in either appearance.
        const QImage shot = canvas->grab().toImage();
        const QColor ground = app::resolve(Tokens::Palette::canvas, *canvas);
        // The grab is in device pixels: at a ratio of 2 the point (200, 900) is read at (400,
        // 1800).
        for (const QPoint at : {QPoint(200, 900), QPoint(900, 900)})
            EXPECT_EQ(shot.pixelColor(at * shot.devicePixelRatio()).rgb(), ground.rgb()) << at.x();
        save("page", appearance, *canvas);
        // The waiting request chosen.
        page->rows().back()->click();
        settleFiles();
        save("page-waiting", appearance, *canvas);
        // The choice lives in the model and outlasts the page, so it is cleared to let the dark
        // pass start from the default selection as the light one did.
        model->setSelectedRequest({});
    }
}

TEST_F(RequestsPageGallery, EmptyPage)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        showPage(appearance);
        // Cleared before the list is emptied, so the page is not left with a choice that names a
        // request the list lacks.
        model->setSelectedRequest({});
        model->store()->setConcourseRequests({{1, requestListFixture({})}});
        settle();
        save("page-empty", appearance, *canvas);
    }
}

TEST_F(RequestsPageGallery, DetailInEachState)
{
    showPage(Appearance::light);
    canvas.reset();
    auto toRead = sampleRequest(131);
    auto asked = sampleRequest(126);
    auto accepted = sampleRequest(127);
    auto declined = sampleRequest(125);
    // The same request with only `decidable` turned off, so the two shots differ by what that flag
    // changes.
    auto reading = toRead;
    reading.decidable = false;
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        shootDetail("detail-to-read", toRead, appearance);
        shootDetail("detail-asked", asked, appearance);
        shootDetail("detail-reader", reading, appearance);
        shootDetail("detail-accepted", accepted, appearance);
        shootDetail("detail-declined", declined, appearance);
        shootDetail("detail-sample-refusal", asked, appearance, [](app::RequestDetail& detail) {
            detail.accept();
        });
    }
}

TEST_F(RequestsPageGallery, OnTheWaySheet)
{
    TaskDetail task;
    task.id = 24;
    task.projectId = 1;
    task.title = "Check-in fails for bookings made after midnight";
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto sheet = std::make_unique<app::ShowOnTheWaySheet>(*model, task, "Harbour Hotels");
        // The sheet has no canvas under it, so it gets its appearance and palette directly.
        app::forceAppearance(*sheet, appearance);
        sheet->setPalette(app::appPalette(appearance));
        sheet->show();
        settle(300);
        saveGalleryShot(sheet->grab().toImage(), QStringLiteral("requests-"), QStringLiteral("on-the-way"), appearance);
        sheet->titleField()->setText(QStringLiteral(" "));
        // QLineEdit::setText() does not emit textEdited, which stands for typing by the user, so
        // the signal is sent by hand.
        emit sheet->titleField()->textEdited(QStringLiteral(" "));
        sheet->refused("Give it a title the client can read.");
        settle(300);
        saveGalleryShot(sheet->grab().toImage(), QStringLiteral("requests-"), QStringLiteral("on-the-way-refused"),
                        appearance);
        // Called first with the blank title still in the field, then with a usable one; the shot
        // is taken after the second call.
        sheet->showIt();
        sheet->titleField()->setText(QStringLiteral("Check-in after midnight"));
        sheet->showIt();
        settle(300);
        saveGalleryShot(sheet->grab().toImage(), QStringLiteral("requests-"), QStringLiteral("on-the-way-sample"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
