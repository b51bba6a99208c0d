#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Requests/JoinRequestSheet.h"
#include "Kestrove/Requests/RequestMessageSheet.h"
#include "Kestrove/Requests/ShareRows.h"
#include "Kestrove/Requests/SheetTextEditor.h"
#include "Kestrove/Requests/ShareWithClientSheet.h"
#include "tests/Kestrove/Requests/RequestSheetsTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <functional>

namespace kestrove::test {
namespace {

QImage requestGalleryPicture()
{
    QImage image(160, 100, QImage::Format_ARGB32);
    image.fill(QColor("#0B2545"));
    QPainter painter(&image);
    painter.fillRect(QRect(12, 14, 136, 18), QColor("#F2C43A"));
    for (int line = 0; line < 4; ++line) painter.fillRect(QRect(12, 42 + line * 13, 100 - line * 12, 7), Qt::white);
    return image;
}

class RequestSheetsGallery : public RequestSheetTest {
protected:
    void SetUp() override
    {
        RequestSheetTest::SetUp();
        model->store()->setTaskLists({{12,
                                       {requestSheetTask(5, "KV-5", "Gate change timing"),
                                        requestSheetTask(1, "KV-1", "Departures board layout"),
                                        requestSheetTask(7, "KV-7", "Arrivals board refresh"),
                                        requestSheetTask(9, "KV-9", "Delay reasons in plain words")}}});
        app::TaskImageCache::store(app::TaskImageCache::scopeOf(*model->store()), 77, app::ShareThumbnail::size,
                                   std::make_shared<const QImage>(requestGalleryPicture()));
    }

    template <class Sheet> void shoot(Sheet& sheet, const QString& name, Appearance appearance)
    {
        app::forceAppearance(sheet, appearance);
        sheet.setPalette(app::appPalette(appearance));
        sheet.show();
        settleGallery(*executor, 300);
        saveGalleryShot(sheet.grab().toImage(), QStringLiteral("request-sheets-"), name, appearance);
    }

    void shootShare(const QString& name, std::optional<ConcourseShare> share,
                    const std::function<void(app::ShareWithClientSheet&)>& arrange = {})
    {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            model->store()->setConcourseShares({});
            if (share) model->store()->storeConcourseShare(*share, 60);
            auto sheet = std::make_unique<app::ShareWithClientSheet>(*model, app::ShareRequest{60, 12});
            run();
            if (arrange) arrange(*sheet);
            shoot(*sheet, name, appearance);
        }
    }
};

TEST_F(RequestSheetsGallery, DecisionSheets)
{
    auto request = requestSheetRequest();
    request.similarTask = ConcourseRequestTaskLink{5, "KV-5", "Gate change timing", std::nullopt};
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto join = std::make_unique<app::JoinRequestSheet>(*model, request, requestSheetProject());
        join->choose(5);
        shoot(*join, QStringLiteral("join"), appearance);
        // A search typed and cleared on the shown sheet: each keystroke keeps the rows that still
        // match, the Tasks left out come back in their places.
        const std::vector<app::RowButton*> rows = join->rows();
        QTest::keyClicks(join->searchField(), QStringLiteral("board"));
        settleGallery(*executor, 100);
        EXPECT_LT(join->rows().size(), rows.size());
        for (auto* row : join->rows()) EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end());
        join->searchField()->clear();
        settleGallery(*executor, 100);
        join->failed(std::string("Give the client a title they will understand."));
        shoot(*join, QStringLiteral("join-refused"), appearance);

        auto ask = std::make_unique<app::RequestMessageSheet>(*model, app::RequestMessageKind::ask, request,
                                                              requestSheetProject());
        shoot(*ask, QStringLiteral("ask"), appearance);

        auto decline = std::make_unique<app::RequestMessageSheet>(*model, app::RequestMessageKind::decline, request,
                                                                  requestSheetProject());
        decline->editor()->setPlainText(QStringLiteral("We are keeping the boards as they are this season."));
        decline->failed(std::string("Say why it isn't going ahead."));
        shoot(*decline, QStringLiteral("decline-refused"), appearance);
    }
}

TEST_F(RequestSheetsGallery, ShareSheets)
{
    shootShare(QStringLiteral("share-filled"), requestSheetShare());
    auto writing = requestSheetShare(false, false);
    writing.writing = true;
    writing.headline = "";
    writing.body = std::nullopt;
    writing.steps = {};
    writing.tryUrl = std::nullopt;
    shootShare(QStringLiteral("share-draft"), writing);
    auto shared = requestSheetShare(true, false);
    shared.shownAs = ConcourseShare::ShownAs::maintenance;
    shared.small = true;
    shared.wording = ConcourseShare::Wording::person;
    shootShare(QStringLiteral("share-shared-maintenance"), shared);
    shootShare(QStringLiteral("share-refused"), requestSheetShare(), [](app::ShareWithClientSheet& sheet) {
        sheet.pictureToggle()->click();
        sheet.tryField()->setText(QStringLiteral("boards on test"));
        sheet.failed(ConcourseRefusal::of(ConcourseRefusal::Field::tryURL, "Use a whole web address, with https://."));
    });
    shootShare(QStringLiteral("share-failed"), std::nullopt, [](app::ShareWithClientSheet& sheet) {
        sheet.draftFailed();
    });
}

// The share form's rows changing on the open sheet: the picture left out and shown again, the
// steps typed in their box, and a new picture taking the row of the one before.
TEST_F(RequestSheetsGallery, ShareRowsChangingOnTheOpenSheet)
{
    QImage other = requestGalleryPicture().mirrored(true, false);
    app::TaskImageCache::store(app::TaskImageCache::scopeOf(*model->store()), 78, app::ShareThumbnail::size,
                               std::make_shared<const QImage>(other));
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        model->store()->setConcourseShares({});
        model->store()->storeConcourseShare(requestSheetShare(), 60);
        auto sheet = std::make_unique<app::ShareWithClientSheet>(*model, app::ShareRequest{60, 12});
        run();
        shoot(*sheet, QStringLiteral("share-rows-opened"), appearance);
        sheet->pictureToggle()->click();
        settleGallery(*executor, 300);
        saveGalleryShot(sheet->grab().toImage(), QStringLiteral("request-sheets-"), QStringLiteral("share-rows-left-out"),
                        appearance);
        sheet->pictureToggle()->click();
        settleGallery(*executor, 300);
        sheet->steps()->editor()->setFocus();
        sheet->steps()->editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(sheet->steps()->editor(), Qt::Key_Return);
        QTest::keyClicks(sheet->steps()->editor(), QStringLiteral("Watch the board change"));
        settleGallery(*executor, 300);
        saveGalleryShot(sheet->grab().toImage(), QStringLiteral("request-sheets-"), QStringLiteral("share-rows-typing"),
                        appearance);
        auto newer = requestSheetShare();
        newer.picture->id = 78;
        model->store()->storeConcourseShare(newer, 60);
        run();
        settleGallery(*executor, 300);
        saveGalleryShot(sheet->grab().toImage(), QStringLiteral("request-sheets-"), QStringLiteral("share-rows-new-picture"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
