#include <QApplication>
#include <QCursor>

#include <gmock/gmock.h>

namespace {

// A test that moved the pointer would otherwise leave it over whatever the next test shows, and
// hover changes how some views look and lay out.
class PointerParking : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        QCursor::setPos(100000, 100000);
        QApplication::processEvents();
    }
};

} // namespace

// Widgets need an application object; off-screen unless the caller chose a platform.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PointerParking);
    return RUN_ALL_TESTS();
}
