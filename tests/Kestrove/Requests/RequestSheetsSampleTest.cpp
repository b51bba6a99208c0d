#include "Kestrove/Views/RefusalLine.h"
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

// The sample workspace answers every change with its read-only refusal; each sheet stays open and
// the refusal is the model's lock toast, which outlives the sheet.
class RequestSheetsSampleTest : public SampleGalleryTest {};

TEST_F(RequestSheetsSampleTest, TheShareSheetShowsTheSampleShareAndItsRefusalAsTheLockToast)
{
    auto sheet = std::make_unique<app::ShareWithClientSheet>(*model, app::ShareRequest{24, 1});
    sheet->show();
    settle(50);
    ASSERT_TRUE(sheet->headlineField());
    EXPECT_FALSE(sheet->headlineField()->text().isEmpty());
    sheet->primaryButton()->click();
    settle(50);
    EXPECT_FALSE(sheet->sending());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{std::string(SampleTransport::readOnlyMessage)});
}

TEST_F(RequestSheetsSampleTest, ADecisionSheetTellsTheSampleRefusalByTheLockToast)
{
    start(model->store()->loadConcourseRequest(128));
    run();
    const auto& requests = model->store()->concourseRequestDetails();
    ASSERT_TRUE(requests.contains(128));
    QWidget window;
    window.show();
    QPointer<app::RequestMessageSheet> sheet =
        app::showAskClientSheet(*model, requests.at(128), ProjectDetail{}, &window);
    sheet->editor()->setPlainText(QStringLiteral("Which boards?"));
    sheet->confirmButton()->click();
    settle(50);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{std::string(SampleTransport::readOnlyMessage)});
}

} // namespace
} // namespace kestrove::test
