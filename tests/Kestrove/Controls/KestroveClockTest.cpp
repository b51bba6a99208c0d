/*
 * Checks the app's clock from its text up to the views that carry it. Pure functions come first:
 * the words and accented tiles for an instant, and the wait until the next minute. The fixture
 * then builds the clock and the sign-in panel on a test model whose wall time and executor are
 * moved by hand, so flips and fades are stepped without real waiting. A click on the clock changes
 * the time reference in the shared model, and the tests read the result back from the tiles, the
 * caption and the layout.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/Tokens.h"
#include "Kestrove/Shell/LaunchView.h"
#include "Kestrove/Shell/SignInView.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace kestrove {
namespace {

using app::ClockFace;
using app::KestroveClock;
using namespace std::chrono_literals;

TEST(KestroveClockFace, ZuluAndLocalFaces)
{
    const auto instant = kestrove::at("2026-03-05T09:05:00Z");
    // The zone passed in has no effect on the Zulu face. Cell 5 is the "Z" of "09:05Z", counted
    // from 0 with the colon as a cell of its own.
    const ClockFace zulu = app::clockFace(instant, TimeReference::zulu, "Europe/London", "en_GB");
    EXPECT_EQ(zulu, (ClockFace{"09:05Z", {5}, "Time in UTC", "Zulu \u00B7 UTC", "Show local time", "Zulu time, 09:05Z",
                               "Shows every time in local time"}));

    // Tokyo is nine hours ahead of UTC, so 09:05 reads 18:05. With no "Z" there is no accented
    // cell.
    const ClockFace local = app::clockFace(instant, TimeReference::local, "Asia/Tokyo", "en_GB");
    EXPECT_EQ(local.time, "18:05");
    EXPECT_TRUE(local.accentCells.empty());
    EXPECT_EQ(local.label, "Local time");
    EXPECT_EQ(local.caption, "Local time \u00B7 " + KestroveTime::zoneLabel(instant, "Asia/Tokyo"));
    EXPECT_EQ(local.help, "Show Zulu time (UTC)");
    EXPECT_EQ(local.accessibleName, "Local time, 18:05");
    EXPECT_EQ(local.accessibleHint, "Shows every time in Zulu time");
}

TEST(KestroveClockFace, RedrawsAtTheStartOfEachMinute)
{
    // 60 s less the 30.25 s already gone leaves 29.75 s. Exactly on the minute the answer is a
    // full 60 s, not zero, which would ask for another redraw at the same instant.
    EXPECT_EQ(app::untilNextMinute(kestrove::at("2026-03-05T09:04:30.250Z")), Duration(29750ms));
    EXPECT_EQ(app::untilNextMinute(kestrove::at("2026-03-05T09:05:00Z")), Duration(60s));
}

class KestroveClockTest : public test::AppModelTest {
protected:
    // The sign-in panel, wide enough for its clock, on screen.
    std::unique_ptr<app::SignInView> showSignIn()
    {
        // The view works on the fixture's model by reference, so it has to be destroyed before the
        // fixture is.
        auto view = std::make_unique<app::SignInView>(*model);
        view->resize(1400, 800);
        view->show();
        return view;
    }
};

// The sign-in panel's clock and its caption, none where the panel shows none.
std::pair<KestroveClock*, QLabel*> signInClockOf(const app::SignInView& view)
{
    // Both pointers belong to the view and are valid only while it lives. Callers check them for
    // null before use.
    auto* clock = view.findChild<KestroveClock*>(QStringLiteral("signClock"));
    return {clock, clock ? clock->findChild<QLabel*>(QStringLiteral("clockCaption")) : nullptr};
}

TEST_F(KestroveClockTest, AClickSwitchesTheWholeAppsReferenceAndTheMinuteFlipsTheLastDigit)
{
    test::AnimationClock animations{*executor};
    ASSERT_EQ(model->timeReference(), TimeReference::local);
    KestroveClock clock(*model, app::FlapSize::small, KestroveClock::Arrangement::stacked, Tokens::Palette::text3);
    EXPECT_EQ(clock.toolTip(), "Show Zulu time (UTC)");

    clock.click();
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);
    EXPECT_EQ(clock.tiles().content().value, "10:00Z");
    EXPECT_EQ(clock.tiles().content().accentCells, std::set<std::size_t>{5});
    EXPECT_EQ(clock.tiles().content().label, "Time in UTC");
    EXPECT_EQ(clock.toolTip(), "Show local time");
    EXPECT_EQ(clock.accessibleName(), "Zulu time, 10:00Z");

    // The wall clock and the executor are separate and have to be moved together. At 10:00:59 the
    // tiles must still show the old minute.
    wall->set(kestrove::at("2026-03-05T10:00:59Z"));
    test::playFrame(*executor, animations, 59s);
    run();
    EXPECT_EQ(clock.tiles().content().value, "10:00Z");
    // The wall is set before the last second runs, so the redraw due at the full minute reads
    // 10:01.
    wall->set(kestrove::at("2026-03-05T10:01:00Z"));
    advance(1s);
    EXPECT_EQ(clock.tiles().content().value, "10:01Z");
    const auto& cells = clock.tiles().cells();
    // From "10:00Z" to "10:01Z" only cell 4, the last digit of the minutes, differs. The other
    // tiles must stay still.
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->isFlipping(), i == 4) << i;

    clock.click();
    EXPECT_EQ(model->timeReference(), TimeReference::local);
    EXPECT_TRUE(clock.tiles().content().accentCells.empty());
}

TEST_F(KestroveClockTest, TheSignInHeaderCarriesTheClockWhereItLeavesRoom)
{
    app::SignInView view(*model);
    view.resize(1400, 800);
    view.show();
    auto* clock = view.findChild<KestroveClock*>(QStringLiteral("signClock"));
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isVisible());
    clock->click();
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);

    // The poster is dark in both appearances, and so is its clock's caption.
    auto* caption = clock->findChild<QLabel*>(QStringLiteral("clockCaption"));
    ASSERT_NE(caption, nullptr);
    // The dark colour is resolved once, outside the loop, and expected in both rounds, whatever
    // appearance the app has.
    const QColor dark = app::toQColor(Tokens::Palette::text3.resolved(Appearance::dark));
    for (const auto preference : {app::AppearancePreference::light, app::AppearancePreference::dark}) {
        app::applyAppearance(preference);
        // Drawn on the poster: the caption's letters stand out of the dark backdrop.
        const QImage poster = view.grab().toImage();
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), dark);
        // The caption's place is mapped into the view's coordinates because the picture is a grab
        // of the whole view.
        const QRect area(caption->mapTo(&view, QPoint(0, 0)), caption->size());
        int inked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) inked += poster.pixelColor(x, y).lightness() > 110;
        EXPECT_GT(inked, 20);
    }
    // The appearance belongs to the whole app, so it is handed back to the system for the tests
    // that follow.
    app::applyAppearance(app::AppearancePreference::system);

    // The clock is hidden, not deleted, so the pointer found earlier can still be asked.
    view.resize(700, 800);
    EXPECT_FALSE(clock->isVisible()) << "a narrow panel keeps its header words";
}

TEST_F(KestroveClockTest, TheSignInPanelPlacesTheClockAgainAsItsTimeTakesMoreOrFewerTiles)
{
    test::AnimationClock animations{*executor};
    // From Zulu to local and back: the local caption is the wider.
    model->toggleTimeReference();
    const auto shown = showSignIn();
    app::SignInView& view = *shown;
    const auto [clock, caption] = signInClockOf(view);
    ASSERT_TRUE(clock && caption);
    // The right edge is the fixed one: whatever width the clock takes, it must grow and shrink to
    // the left.
    const int trailing = clock->geometry().right();
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        clock->click();
        // 25 frames of 16 ms make 400 ms, after which the clock must have settled at its size
        // hint.
        for (int frame = 0; frame < 25; ++frame) test::playFrame(*executor, animations, 16ms);
        EXPECT_EQ(clock->size(), clock->sizeHint());
        EXPECT_EQ(clock->geometry().right(), trailing);
        // Each part's full wanted size is placed in the clock's coordinates, so a part squeezed
        // below its size hint and cut off would fail here.
        for (const QWidget* part : {static_cast<QWidget*>(&clock->tiles()), static_cast<QWidget*>(caption)})
            EXPECT_TRUE(clock->rect().contains(QRect(part->mapTo(clock, QPoint()), part->sizeHint())))
                << "nothing of it is cut off";
    }
}

TEST_F(KestroveClockTest, AClickCrossFadesTheCaptionInsteadOfBlinkingIt)
{
    test::AnimationClock animations{*executor};
    const auto shown = showSignIn();
    app::SignInView& view = *shown;
    const auto [clock, caption] = signInClockOf(view);
    ASSERT_TRUE(clock && caption);
    const QString local = caption->text();

    clock->click();
    EXPECT_NE(caption->text(), local);
    // A QPointer turns null when the widget is deleted, which is how the end of the fade is seen
    // below.
    QPointer<QWidget> fading = app::fadingTextOf(*caption);
    ASSERT_NE(fading, nullptr) << "the old caption fades where it stood";
    test::playFrame(*executor, animations, 90ms);
    EXPECT_FALSE(fading.isNull()) << "halfway, both captions are seen";
    test::playFrame(*executor, animations, 200ms);
    // An object given to deleteLater() lives until its DeferredDelete event is delivered. No event
    // loop runs here, so those events are sent by hand before the pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fading.isNull());
}

TEST_F(KestroveClockTest, TheOldCaptionFadesWhereItStoodWhileTheClockTakesItsNewWidth)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "in full motion");
        // Lives for one round of the loop, so the setting of one round does not reach the next.
        app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
        test::AnimationClock animations{*executor};
        const auto shown = showSignIn();
        app::SignInView& view = *shown;
        const auto [clock, caption] = signInClockOf(view);
        ASSERT_TRUE(clock && caption);
        // Taken before the click, in the view's coordinates, because the clock itself moves and
        // changes its width afterwards.
        const QRect stood(caption->mapTo(&view, QPoint()), caption->size());
        clock->click();
        QPointer<QWidget> fading = app::fadingTextOf(*caption);
        ASSERT_NE(fading, nullptr);
        // Looks at the first 96 ms at most. A fade that ends or is hidden sooner stops the loop,
        // as there is no picture left to place.
        for (int frame = 0; frame < 6 && fading; ++frame) {
            test::playFrame(*executor, animations, 16ms);
            if (!fading || !fading->isVisible()) break;
            // The old words' picture, not the snapshot around it: that spans the caption as drawn,
            // which widens at once for longer words.
            const QRect picture = static_cast<app::ScreenSnapshot*>(fading.data())->pictureArea();
            EXPECT_EQ(QRect(fading->mapTo(&view, picture.topLeft()), picture.size()), stood) << "frame " << frame;
            EXPECT_TRUE(fading->rect().contains(picture) && fading->parentWidget()->rect().contains(fading->geometry()))
                << "nothing of it is cut off";
        }
    }
}

TEST_F(KestroveClockTest, TheLaunchViewRifflesSevenLoadingTiles)
{
    // The view is never shown: the tiles must be present and loading as soon as it is built.
    app::LaunchView launch;
    auto* tiles = launch.findChild<app::FlapDisplay*>(QStringLiteral("loadingTiles"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->content().loading);
    EXPECT_EQ(tiles->cells().size(), 7u);
    EXPECT_EQ(tiles->content().size, app::FlapSize::small);
    EXPECT_EQ(tiles->accessibleName(), "Loading your workspace");
}

} // namespace
} // namespace kestrove
