#include "Kestrove/ClientPortal/RefusalLine.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Requests/RequestDecisionSheet.h"
#include "Kestrove/Requests/RequestMessageSheet.h"
#include "Kestrove/Requests/ShareWithClientSheet.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The sample workspace answers every change with its read-only refusal; each sheet shows it.
class RequestSheetsSampleTest : public SampleGalleryTest {};

TEST_F(RequestSheetsSampleTest, TheShareSheetShowsTheSampleShareAndItsRefusalInPlace)
{
    auto sheet = std::make_unique<app::ShareWithClientSheet>(*model, app::ShareRequest{24, 1});
    sheet->show();
    settle(50);
    ASSERT_TRUE(sheet->headlineField());
    EXPECT_FALSE(sheet->headlineField()->text().isEmpty());
    sheet->primaryButton()->click();
    settle(50);
    EXPECT_FALSE(sheet->sending());
    EXPECT_TRUE(sheet->sheetRefusal()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->sheetRefusal()->message(), app::qt(SampleTransport::readOnlyMessage));
    EXPECT_TRUE(toastTexts().empty());
}

TEST_F(RequestSheetsSampleTest, ADecisionSheetShowsTheSampleRefusalInPlace)
{
    start(model->store()->loadConcourseRequest(128));
    run();
    const auto& requests = model->store()->concourseRequestDetails();
    ASSERT_TRUE(requests.contains(128));
    QWidget window;
    window.show();
    QPointer<app::RequestMessageSheet> sheet =
        app::showAskClientSheet(*model, requests.at(128), &window);
    sheet->editor()->setPlainText(QStringLiteral("Which boards?"));
    sheet->confirmButton()->click();
    settle(50);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->sheetRefusal()->isVisibleTo(sheet));
    EXPECT_TRUE(toastTexts().empty());
}

} // namespace
} // namespace kestrove::test
