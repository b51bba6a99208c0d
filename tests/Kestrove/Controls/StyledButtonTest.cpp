/*
 * Tests the buttons at three levels: functions that turn size, style and state into metrics and
 * colours, the rules that pick and mix a transition, and live widgets whose fade, geometry and
 * pixels are read. Most widget tests show the window before they change anything, because a look
 * set off screen is taken at once and leaves no fade to observe. Two of the animation tests step
 * time by hand, 16 ms a frame, and compare what each frame painted with the first or last one. The
 * focus tests share a fixture helper that runs a check over the five styles in both appearances.
 */
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Contrast.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/CrossFadeFrames.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Controls/PaintedWords.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace app;
namespace P = Tokens::Palette;
namespace CPal = ControlPalette;

TEST(ControlSize, EachSizeFixesFontPaddingHeightAndRadius)
{
    struct Case {
        ControlSize size;
        ControlMetrics metrics;
    };
    // Each row reads font size, weight, horizontal padding, height and radius. The widget tests
    // further down lean on the same numbers: a regular button is 30 high, and a small one adds 2 ×
    // 9 = 18 to the width of its words.
    const Case cases[] = {
        {ControlSize::small, {12, QFont::Medium, 9, 24, 7}},
        {ControlSize::regular, {13, QFont::Medium, 12, 30, 7}},
        {ControlSize::large, {14, QFont::DemiBold, 16, 38, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(controlMetrics(c.size), c.metrics);
        const auto font = controlFont(c.size);
        EXPECT_EQ(font.pixelSize(), static_cast<int>(c.metrics.fontSize));
        EXPECT_EQ(font.weight(), c.metrics.weight);
    }
}

TEST(ButtonStyles, PressedWinsOverHoveredWhichWinsOverRest)
{
    struct Case {
        const char* name;
        ButtonColorsFunction colors;
        ThemedColor rest, hovered, pressed, ink, border;
    };
    const Case cases[] = {
        {"primary", &PrimaryButtonStyle::colors, P::accent, P::accentHover, P::accentPressed, P::onAccent, CPal::clear},
        {"secondary", &SecondaryButtonStyle::colors, P::raised, CPal::hoverWash, CPal::pressWash, P::text1, CPal::border},
        {"ink", &InkButtonStyle::colors, P::text1, withOpacity(P::text1, 0.9), withOpacity(P::text1, 0.78), P::canvas,
         CPal::clear},
        {"ghost", &GhostButtonStyle::colors, CPal::clear, CPal::hoverWash, CPal::pressWash, P::text2, CPal::clear},
        {"destructive", &DestructiveButtonStyle::colors, CPal::errorWash, withOpacity(CPal::errorWash, 1.3),
         withOpacity(CPal::errorWash, 1.6), P::error, withOpacity(P::error, 0.4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are pressed, then hovered, and the four calls cover each combination. Ink
        // and border stay the same throughout, so a state may change nothing but the fill; the
        // last call, with both true, is the one that settles the precedence.
        EXPECT_EQ(c.colors(false, false), (ButtonColors{c.rest, c.ink, c.border}));
        EXPECT_EQ(c.colors(false, true), (ButtonColors{c.hovered, c.ink, c.border}));
        EXPECT_EQ(c.colors(true, false), (ButtonColors{c.pressed, c.ink, c.border}));
        EXPECT_EQ(c.colors(true, true), (ButtonColors{c.pressed, c.ink, c.border}));
    }
}

TEST(ButtonStyles, TheDestructiveWashDeepensItsOwnAlpha)
{
    // withOpacity multiplies the alpha a colour already has instead of replacing it, which is why
    // factors above 1 make sense here. The dark wash starts at 0.16: hovering gives 0.16 × 1.3 =
    // 0.208 and pressing 0.16 × 1.6 = 0.256. The light wash starts at 0.1 and gives 0.13 and 0.16.
    const auto hovered = DestructiveButtonStyle::colors(false, true).fill;
    const auto pressed = DestructiveButtonStyle::colors(true, false).fill;
    EXPECT_NEAR(hovered.dark.alpha, 0.208, 1e-12);
    EXPECT_NEAR(hovered.light.alpha, 0.13, 1e-12);
    EXPECT_NEAR(pressed.dark.alpha, 0.256, 1e-12);
    EXPECT_NEAR(pressed.light.alpha, 0.16, 1e-12);
    // Deepening must leave the hue alone; red stands for the colour channels here.
    EXPECT_EQ(hovered.dark.red, CPal::errorWash.dark.red);
}

TEST(ButtonStyles, OnlyFullWidthStylesPassTheirWidthToTheBody)
{
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in the initializer would otherwise split the macro's argument in two.
    EXPECT_TRUE((PrimaryButtonStyle{ControlSize::large, true}.body().fullWidth));
    EXPECT_TRUE((SecondaryButtonStyle{ControlSize::small, true}.body().fullWidth));
    EXPECT_FALSE(GhostButtonStyle{ControlSize::small}.body().fullWidth);
    EXPECT_EQ(InkButtonStyle{ControlSize::large}.body().size, ControlSize::large);
}

TEST(StyledButtonLook, ADisabledButtonShowsItsRestingColoursAtReducedOpacity)
{
    const auto body = PrimaryButtonStyle{}.body();
    // The pointer is over the button in both calls (the third argument), and the last argument,
    // enabled, is all that differs. Disabled gives the resting accent at 0.45, enabled gives the
    // hover accent at 1.
    const auto disabled = styledButtonLook(body, false, true, false);
    EXPECT_EQ(disabled.fill, P::accent) << "no hover colours while disabled";
    EXPECT_DOUBLE_EQ(disabled.opacity, 0.45);
    const auto enabled = styledButtonLook(body, false, true, true);
    EXPECT_EQ(enabled.fill, P::accentHover);
    EXPECT_DOUBLE_EQ(enabled.opacity, 1);
}

TEST(ControlTransitions, PressesShowAtOnceAndEverythingElseFades)
{
    // No transition means the new look is shown in the same instant. Press is the one change
    // treated so; its counterpart, release, fades like a hover.
    EXPECT_EQ(transitionFor(ControlChange::press), std::nullopt);
    EXPECT_EQ(transitionFor(ControlChange::release), ControlTransitions::hover);
    EXPECT_EQ(transitionFor(ControlChange::hover), ControlTransitions::hover);
    EXPECT_EQ(transitionFor(ControlChange::focus), ControlTransitions::hover);
    EXPECT_EQ(transitionFor(ControlChange::enabled), ControlTransitions::quick);
    EXPECT_DOUBLE_EQ(ControlTransitions::hover.duration, 0.12);
    EXPECT_EQ(ControlTransitions::hover.curve, (Tokens::Motion::Curve{0.25, 1, 0.5, 1}));
    EXPECT_DOUBLE_EQ(ControlTransitions::quick.duration, 0.16);
    EXPECT_EQ(ControlTransitions::quick.curve, (Tokens::Motion::Curve{0.16, 1, 0.3, 1}));
}

TEST(ControlLookMix, FadingFromClearKeepsTheHue)
{
    const RGBA accent = P::accent.dark;
    // Mixing channel by channel would pull the colour halfway to black, since clear is stored as
    // black with no alpha. The colours have to count by their alpha instead: halfway from clear to
    // the accent is the accent's own red and green at alpha 0.5.
    const auto half = mix(RGBA{0, 0, 0, 0}, accent, 0.5);
    EXPECT_NEAR(half.red, accent.red, 1e-12);
    EXPECT_NEAR(half.green, accent.green, 1e-12);
    EXPECT_NEAR(half.alpha, 0.5, 1e-12);
    // With no alpha on either side there is no weight to divide by, so this case must still come
    // out as plain clear and not as an undefined number.
    EXPECT_EQ(mix(RGBA{0, 0, 0, 0}, RGBA{0, 0, 0, 0}, 0.5), (RGBA{0, 0, 0, 0}));
    // At 1 the themed mix must land exactly on its target, with no rounding left over, since the
    // colours are compared for equality.
    EXPECT_EQ(mix(CPal::clear, P::accent, 1), P::accent);
}

// Gives each test a fresh window that it shows when it is ready. Buttons made with new and
// parented to the window are deleted with it, so the tests do not free them.
class StyledButtonWidget : public ::testing::Test {
protected:
    QWidget window;

    // Sends the enter event straight to the widget, at its centre, so hovering does not depend on
    // where the real pointer is. sendEvent delivers before it returns, so the hover state can be
    // read on the next line.
    static void enter(QWidget& widget)
    {
        const QPointF inside(widget.width() / 2.0, widget.height() / 2.0);
        QEnterEvent event(inside, inside, widget.mapToGlobal(inside));
        QCoreApplication::sendEvent(&widget, &event);
    }
    // The button passed to check is already sized and visible in an active window. It is deleted
    // as soon as check returns, so check must not keep a reference to it.
    void forEveryStyleAndLook(const std::function<void(StyledButton&)>& check);
};

TEST_F(StyledButtonWidget, APressShowsAtOnceAndTheReleaseFadesBackToHover)
{
    auto* button = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, &window);
    button->setText(QStringLiteral("Save"));
    button->resize(button->sizeHint());
    window.show();
    enter(*button);
    ASSERT_TRUE(button->hovered());
    // Ends the hover fade so that the press starts from a settled look; otherwise the colour read
    // next could be one from the middle of the fade.
    button->fade().finish();
    EXPECT_EQ(button->fade().current().fill, P::accentHover);

    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    // The current look, not just the target, must already be the pressed one, and no transition
    // may be running towards it.
    EXPECT_EQ(button->fade().current().fill, P::accentPressed) << "pressed wins over hover, at once";
    EXPECT_EQ(button->fade().running(), std::nullopt);

    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    // The release happens inside the button, so it is still hovered and returns to the hover fill
    // rather than to rest. The target is read here because the current colour has just begun to
    // move.
    EXPECT_EQ(button->fade().target().fill, P::accentHover);
    EXPECT_EQ(button->fade().running(), ControlTransitions::hover);
}

// A button not yet on screen takes its look at once: one disabled before its first frame shows
// disabled from that frame, not fading from a look nobody saw.
TEST_F(StyledButtonWidget, EnablingFadesToFullOpacityOnTheQuickCurveOnceOnScreen)
{
    auto* button = new StyledButton(SecondaryButtonStyle{}, &window);
    button->setText(QStringLiteral("Restart"));
    button->setEnabled(false);
    EXPECT_EQ(button->fade().running(), std::nullopt) << "not yet on screen";
    EXPECT_DOUBLE_EQ(button->fade().current().opacity, 0.45);
    // Showing comes between the two changes on purpose of the comparison: setEnabled jumped
    // straight to 0.45 off screen, and from here on the same call has to start a fade.
    window.show();
    button->setEnabled(true);
    EXPECT_EQ(button->fade().running(), ControlTransitions::quick);
    EXPECT_DOUBLE_EQ(button->fade().target().opacity, 1);
}

TEST_F(StyledButtonWidget, SizesFollowTheControlSizeAndFullWidthFillsTheRow)
{
    auto* layout = new QHBoxLayout(&window);
    // Without margins the button gets the whole width of the window, so the width expected below
    // is exactly 400.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* wide = new StyledButton(SecondaryButtonStyle{ControlSize::regular, true}, &window);
    wide->setText(QStringLiteral("Continue"));
    layout->addWidget(wide);
    window.resize(400, 100);
    window.show();
    EXPECT_EQ(wide->width(), 400);
    EXPECT_EQ(wide->height(), 30);

    StyledButton fitted(GhostButtonStyle{ControlSize::small});
    fitted.setText(QStringLiteral("Forgot password?"));
    const QFontMetricsF metrics(controlFont(ControlSize::small));
    // The width is the words' advance plus 2 × 9 of padding, rounded up so that the last letter is
    // not cut: an advance of 100.3 would give 118.3 and so 119. The height is the small size's 24.
    EXPECT_EQ(fitted.sizeHint(),
              QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(fitted.text()) + 18)), 24));
}

// New words given while a change around the button glides it to its new width are cut once, to
// the width it ends at: no frame on the way draws them cut shorter than they end.
TEST_F(StyledButtonWidget, NewWordsAreCutOnceToTheWidthTheButtonGlidesTo)
{
    // Says that motion is not reduced, since the test insists on seeing the button glide.
    ManualReduceMotion reduce(false, QApplication::instance());
    struct Case {
        const char* from;
        const char* to;
        std::string leadingSymbol;
        int widest;
        bool crossFades;
    };
    // The three changes are a plain cross-fade, a button with a leading symbol whose words are
    // replaced without a fade, and a button capped at 150 wide. A widest of 0 means no cap.
    for (const Case& change : {Case{"Add files", "Add 2 sources", "", 0, true}, Case{"Add", "Add 2 sources", "plus", 0, false},
                               Case{"Open", "Open Where work stands", "", 150, true}}) {
        SCOPED_TRACE(change.to);
        ManualExecutor executor;
        // Locals are destroyed in reverse order, so the motion goes first, then the row with its
        // button, and the clock and its executor last. Keep this order when adding to the test.
        AnimationClock clock{executor};
        QWidget row;
        auto* line = new QHBoxLayout(&row);
        // The stretch takes up the spare width, so the button keeps to its own width instead of
        // filling the 320 of the row and has room to grow.
        line->addStretch(1);
        auto* button = new StyledButton(PrimaryButtonStyle{}, &row);
        button->setLeadingSymbol(change.leadingSymbol);
        if (change.widest > 0) button->setMaximumWidth(change.widest);
        button->setText(QString::fromUtf8(change.from));
        line->addWidget(button);
        LayoutMotion::setSizeFollows(*button);
        LayoutMotion motion(row);
        row.resize(320, 60);
        row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
        QApplication::processEvents();
        // Read after the pending events have run, when the first layout has settled; it is the
        // width the glide starts from.
        const int was = button->width();
        const QString to = QString::fromUtf8(change.to);
        // The new words are set inside the function handed to play, so that the layout change they
        // cause belongs to this motion and the button glides rather than jumps.
        motion.play(Animation::gentle(), [&] {
            if (change.crossFades)
                crossFadeWords(*button, [&] { button->setText(to); }, Animation::gentle());
            else
                button->setText(to);
        });
        std::vector<std::vector<double>> painted;
        bool glided = false;
        // 40 frames of 16 ms make 640 ms of stepped time. Each frame is played first and then
        // read, so the look before any time has passed is not among those collected.
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(executor, clock, std::chrono::milliseconds(16));
            painted.push_back(paintedWordRuns(*button));
            // Needs at least one frame with a width strictly between the start and the end, where
            // the end is the size hint or the maximum, whichever is smaller. A button that jumped
            // to its final width would otherwise pass the check on the words without ever gliding.
            glided = glided || (button->width() > was && button->width() < button->sizeHint().boundedTo(button->maximumSize()).width());
        }
        EXPECT_TRUE(glided) << "the button widens on the curve";
        // What is painted after the last frame is the reference that each earlier frame is held
        // against.
        const auto ends = paintedWordRuns(*button);
        ASSERT_FALSE(ends.empty());
        for (std::size_t frame = 0; frame < painted.size(); ++frame) {
            // The counts are asserted first because the loop below uses one index for both lists.
            ASSERT_EQ(painted[frame].size(), ends.size()) << frame;
            for (std::size_t run = 0; run < ends.size(); ++run)
                EXPECT_NEAR(painted[frame][run], ends[run], 0.5) << "frame " << frame;
        }
    }
}

// A symbol that changes with a button's words, as they cross-fade, fades with them: the old one
// goes with the old words and the new one comes with the new, frame by frame, where it stands in
// the row (a fold's chevron turning with its words, a search's magnifier turning into a cross).
TEST_F(StyledButtonWidget, ASymbolThatChangesWithTheWordsCrossFadesWithThem)
{
    struct Case {
        const char* name;
        std::function<void(StyledButton&, bool)> symbol;
        // Where the symbol stands in the ink the button draws.
        std::function<QRect(const QRect&)> place;
    };
    // Each place is a strip about one symbol wide at one end of the ink, with a pixel to spare on
    // the outside. For ink whose last column is 100 the first strip covers columns 90 to 101; for
    // ink that starts at 30 the second covers 29 to 41.
    const Case cases[] = {
        {"after the words", [](StyledButton& button, bool changed) { button.setTrailingSymbol(changed ? "chevron.up" : "chevron.right"); },
         [](const QRect& ink) { return QRect(ink.right() - 10, 0, 12, ink.bottom() + 2); }},
        {"before the words", [](StyledButton& button, bool changed) { button.setLeadingSymbol(changed ? "xmark" : "magnifyingglass"); },
         [](const QRect& ink) { return QRect(ink.left() - 1, 0, 13, ink.bottom() + 2); }},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        ManualExecutor executor;
        AnimationClock clock{executor};
        QWidget host;
        auto* button = new StyledButton(SecondaryButtonStyle{}, &host);
        button->setText(QStringLiteral("Show 1"));
        change.symbol(*button, false);
        // A fixed size keeps the button from resizing with its contents, so a coordinate means the
        // same spot in each of the images compared.
        button->setFixedSize(140, 30);
        host.resize(160, 50);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::processEvents();
        // The first image is taken before anything changes and stands for the old row throughout
        // the test.
        std::vector<QImage> frames{seenWhereDrawn(*button)};
        // Digits of one width: the old row and the new one stand in the same places.
        crossFadeLabel(*button, QStringLiteral("Show 2"), Animation::standard());
        // The symbol is changed after the words' fade has been started, in a call of its own, and
        // must still join that fade.
        change.symbol(*button, true);
        for (int frame = 0; frame < 14; ++frame) {
            // Each frame is captured before time moves on, so the first capture in the loop shows
            // the button right after the change, at the very start of the fade. The 14 steps add
            // up to 224 ms.
            frames.push_back(seenWhereDrawn(*button));
            playFrame(executor, clock, std::chrono::milliseconds(16));
        }
        frames.push_back(seenWhereDrawn(*button));
        // The ink of both rows, found against the body's fill.
        QRect ink;
        const QImage first = frames.front().convertToFormat(QImage::Format_RGB32);
        // Samples the body's fill in the middle column at row 3, above the words.
        const int fill = qGray(first.pixel(first.width() / 2, 3));
        for (const QImage* shown : {&frames.front(), &frames.back()}) {
            const QImage pixels = shown->convertToFormat(QImage::Format_RGB32);
            // Skipping 4 rows and 8 columns at each edge keeps the border and the rounded corners
            // from counting as ink. A pixel counts when its grey differs from the fill by more
            // than 60, which leaves out faint antialiased edges.
            for (int y = 4; y < pixels.height() - 4; ++y)
                for (int x = 8; x < pixels.width() - 8; ++x)
                    if (std::abs(qGray(pixels.pixel(x, y)) - fill) > 60) ink |= QRect(x, y, 1, 1);
        }
        ASSERT_FALSE(ink.isEmpty());
        const QRect symbol = change.place(ink);
        std::vector<InkSeen> seen;
        // Within the symbol's strip, each frame is measured against the first and the last image,
        // which stand for the old symbol and the new one.
        for (const QImage& frame : frames) seen.push_back(inkSeen(frames.front().copy(symbol), frames.back().copy(symbol), frame.copy(symbol)));
        EXPECT_TRUE(crossFades(seen)) << describeInk(seen);
    }
}

// Words that fade out of a button that narrows to its new ones fade as they were drawn, whole, not
// cut anew to the room of the words that come ("More" turning into "M…" as "Less" comes).
TEST_F(StyledButtonWidget, WordsFadingOutOfANarrowerButtonStayWhole)
{
    auto* line = new QHBoxLayout(&window);
    line->addStretch(1);
    auto* button = new StyledButton(GhostButtonStyle{}, &window);
    button->setText(QStringLiteral("Show everything"));
    line->addWidget(button);
    window.resize(320, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    // The width of the old words while they still have all their room, kept for comparison with
    // what is painted during the fade.
    const auto whole = paintedWordRuns(*button);
    ASSERT_EQ(whole.size(), 1U);
    crossFadeLabel(*button, QStringLiteral("Less"), Animation::standard());
    QApplication::processEvents();
    // Makes sure the case is the one meant: the button must already be narrower than the old
    // words, or they would fit whole anyway and the last check would prove nothing.
    ASSERT_LT(button->width(), whole.front());
    const auto painted = paintedWordRuns(*button);
    ASSERT_EQ(painted.size(), 2U) << "the old words and the new";
    // The old words come first among the painted runs, and their width must match the one measured
    // before the change.
    EXPECT_NEAR(painted.front(), whole.front(), 0.5);
}

TEST_F(StyledButtonWidget, TheRoundedBodyIsTheHitArea)
{
    auto* button = new StyledButton(GhostButtonStyle{ControlSize::large}, &window);
    button->setText(QStringLiteral("Open"));
    button->resize(button->sizeHint());
    window.show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    // (0, 0) would mean the centre to QTest.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    // The corner is an arc of radius 7 around (7, 7). The point (1, 1) is about 8.5 from that
    // centre, so it lies outside the shape although it is inside the widget's rectangle.
    EXPECT_EQ(clicks, 0) << "the rounded corner is outside";
    // Column 2 is within the 16 of padding of a large button, and at half height the rounded
    // corners do not reach it.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, button->height() / 2));
    EXPECT_EQ(clicks, 1) << "the padding is inside";
}

// Runs `check` on a button of every style, in either look, shown in the fixture's active window.
void StyledButtonWidget::forEveryStyleAndLook(const std::function<void(StyledButton&)>& check)
{
    // The styles are types of their own, so the table holds the body each one makes, which is a
    // single type the button can be built from.
    const struct {
        const char* name;
        StyledButtonBody body;
    } styles[] = {{"primary", PrimaryButtonStyle{}.body()},     {"secondary", SecondaryButtonStyle{}.body()},
                  {"ink", InkButtonStyle{}.body()},             {"ghost", GhostButtonStyle{}.body()},
                  {"destructive", DestructiveButtonStyle{}.body()}};
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window. A failed assertion here returns from this helper
    // alone; the calling test carries on after it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        forceAppearance(window, appearance);
        for (const auto& style : styles) {
            SCOPED_TRACE(std::string(style.name) + (appearance == Appearance::dark ? ", dark" : ", light"));
            auto* button = new StyledButton(style.body, &window);
            button->setText(QStringLiteral("Save"));
            button->resize(button->sizeHint());
            // A child added to a window that is already visible stays hidden until it is shown
            // itself.
            button->show();
            check(*button);
            // Removed before the next one is made, so that no earlier button overlaps it or takes
            // the focus.
            delete button;
        }
    }
}

// A keyboard user sees which button Tab is on, whatever its style and look (the dark look's
// primary fill is the focus colour itself); a click shows nothing.
TEST_F(StyledButtonWidget, EveryStyleShowsTheFocusMarkOnlyFromTheKeyboard)
{
    forEveryStyleAndLook([](StyledButton& button) { expectFocusMarkOnlyFromTheKeyboard(button); });
}

// The mark stands out where it is drawn: against the ground around the button, and against what
// lies just inside it (the fill, or the line that parts it from a fill it would not be seen on).
// A mark only a little lighter or darker than its fill (the ink button's, in either look) is lost.
TEST_F(StyledButtonWidget, TheFocusMarkStandsOutFromTheGroundAndFromTheFill)
{
    const auto rgba = [](const QColor& colour) { return RGBA(colour.redF(), colour.greenF(), colour.blueF(), 1); };
    forEveryStyleAndLook([&](StyledButton& button) {
        const QColor ground = resolve(Tokens::Palette::canvas, button);
        // The reason matters: focus given as if by Tab brings up the mark, while focus from a
        // click would not.
        button.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(drawsFocusMark(button));
        QImage drawn(button.size(), QImage::Format_ARGB32);
        // The image starts out filled with the ground, so that translucent fills, such as the
        // destructive wash, blend with it before the contrast is measured.
        drawn.fill(ground);
        button.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // The middle column is clear of the rounded corners. Row 0 there is the ring itself, and
        // row 2 is what lies just inside it.
        const int middle = drawn.width() / 2;
        const QColor ring = drawn.pixelColor(middle, 0);
        EXPECT_GE(Contrast::ratio(rgba(ring), rgba(ground)), 3) << ring.name().toStdString();
        const QColor inside = drawn.pixelColor(middle, 2);
        EXPECT_GE(Contrast::ratio(rgba(ring), rgba(inside)), 3)
            << ring.name().toStdString() << " on " << inside.name().toStdString();
    });
}

} // namespace
} // namespace kestrove::test
