#include "Kestrove/Shell/StartHeapTrim.h"

#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kestrove::test {
namespace {

using StartHeapTrimTest = AppModelTest;
using std::chrono::milliseconds;

// A frame of the window, as the repaint sends it.
void drawFrame(QWidget& window)
{
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

TEST_F(StartHeapTrimTest, TrimsOnceAfterTheFirstFrameTheFirstOutcomeAndAQuietWindow)
{
    QWidget window;
    int trims = 0;
    int settles = 0;
    QPointer<app::StartHeapTrim> trim =
        new app::StartHeapTrim(*model, window, [&trims] { ++trims; }, [&settles] { ++settles; });
    model->store()->setConnection(ConnectionState::connecting());

    // Neither a frame alone nor an outcome alone settles the start.
    drawFrame(window);
    advance(app::StartHeapTrim::latest * 2);
    EXPECT_EQ(trims, 0);
    EXPECT_EQ(settles, 0);

    // Both: settled at once, trimmed once the window is quiet.
    model->store()->markOffline();
    run();
    EXPECT_EQ(settles, 1);
    // The entrance's frames put the trim off, each by the whole quiet span.
    for (int frame = 0; frame < 10; ++frame) {
        advance(app::StartHeapTrim::quiet - milliseconds(100));
        drawFrame(window);
    }
    EXPECT_EQ(trims, 0);
    advance(app::StartHeapTrim::quiet);
    EXPECT_EQ(trims, 1);

    // Done for good: later frames and outcomes trim nothing more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(trim);
    drawFrame(window);
    model->store()->markOnline();
    advance(app::StartHeapTrim::latest * 2);
    EXPECT_EQ(trims, 1);
    EXPECT_EQ(settles, 1);
}

TEST_F(StartHeapTrimTest, AWindowThatNeverStopsDrawingIsTrimmedAtTheLatest)
{
    QWidget window;
    int trims = 0;
    new app::StartHeapTrim(*model, window, [&trims] { ++trims; });
    model->store()->markOffline();
    drawFrame(window);
    const auto frame = milliseconds(16);
    for (auto elapsed = Duration::zero(); elapsed < app::StartHeapTrim::latest - frame; elapsed += frame) {
        advance(frame);
        drawFrame(window);
    }
    EXPECT_EQ(trims, 0);
    for (int more = 0; more < 4; ++more) {
        advance(frame);
        drawFrame(window);
    }
    EXPECT_EQ(trims, 1);
}

} // namespace
} // namespace kestrove::test
