/*
 * Checks that the toast stack follows the model's list of toasts: which ones show and in what
 * order, how long they stay, what the keyboard and a screen reader find on them, and how they
 * move. Some tests drive a stack on its own, while others put it in the workspace or Settings
 * view, inside a slot widget whose mask limits where it is drawn and clicked. A test changes the
 * model through showToast or dismissToast, lets Qt events or motion frames run, and then reads
 * geometry, mask, opacity or focus back from the widgets. Dwell times and slot animations run on
 * the test's own clock, so events must be processed or frames played before places are read. The
 * galleries at the end save pictures of toasts and of the offline banner in light and dark.
 */
#include "Kestrove/Controls/ToastStack.h"

#include "Kestrove/Controls/ConnectionBanner.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Settings/SettingsView.h"
#include "Kestrove/Shell/WorkspaceView.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace kestrove::test {
namespace {

using app::Tone;

// A task that ends at once without effect, for toasts that must offer an action whose outcome the
// test does not look at.
Task<void> nothing()
{
    co_return;
}

// Copies the ids in the model's order, so a test can still name a toast after the model has
// dropped it.
std::vector<std::string> toastIds(const app::AppModel& model)
{
    std::vector<std::string> ids;
    for (const auto& toast : model.toasts()) ids.push_back(toast.id);
    return ids;
}

class ToastStackTest : public AppModelTest {
protected:
    std::unique_ptr<app::ToastStack> stack;

    void SetUp() override
    {
        AppModelTest::SetUp();
        stack = std::make_unique<app::ToastStack>(*model);
        // Wide enough for a toast to reach maximumToastWidth, which the first test expects to see
        // exactly.
        stack->resize(800, 400);
        stack->show();
    }
    void TearDown() override
    {
        // The stack was built on *model, so it must go before the base class takes down what it
        // set up.
        stack.reset();
        AppModelTest::TearDown();
    }
    std::vector<std::string> modelIds() const { return toastIds(*model); }
    // Finds a button by type and object name inside the toast with this id. Null means either that
    // the toast has no widget or that it has no such button; the action test relies on the second
    // to show that a plain toast offers no action.
    template <class Button>
    Button* button(const std::string& id, const char* name) const
    {
        auto* toast = stack->toastWidget(id);
        return toast ? toast->findChild<Button*>(QString::fromLatin1(name)) : nullptr;
    }
};

TEST_F(ToastStackTest, ToastsStandOldestOnTopAndTheFourthPushesOutTheFirst)
{
    model->showToast("one", Tone::positive);
    model->showToast("two", Tone::info);
    model->showToast("three", Tone::error);
    const auto three = modelIds();
    ASSERT_EQ(stack->shownIds(), three);
    // The ids are compared before any event is processed and the places after: the list has to
    // follow the model within the same call, while the layout may wait for the event loop.
    QApplication::processEvents();
    EXPECT_LT(stack->toastWidget(three[0])->y(), stack->toastWidget(three[1])->y());
    EXPECT_LT(stack->toastWidget(three[1])->y(), stack->toastWidget(three[2])->y());
    // As wide as the stack allows, centred.
    EXPECT_EQ(stack->toastWidget(three[0])->width(), app::ToastStack::maximumToastWidth);
    EXPECT_EQ(stack->toastWidget(three[0])->geometry().center().x(), stack->rect().center().x());

    // Dismissing the middle one closes the gap.
    QTest::mouseClick(button<QToolButton>(three[1], "toastDismiss"), Qt::LeftButton);
    // The id leaves the list with the click itself. A toast's widget can live on for a while as it
    // fades, so shownIds tells which toasts stand, not which widgets exist.
    EXPECT_EQ(stack->shownIds(), (std::vector<std::string>{three[0], three[2]}));

    // From one and three, "four" makes three toasts and "five" would make a fourth, so "one" goes:
    // what is left is three, four, five, with three[2] in front.
    model->showToast("four", Tone::neutral);
    model->showToast("five", Tone::neutral);
    EXPECT_EQ(stack->shownIds(), modelIds());
    EXPECT_EQ(stack->shownIds().size(), 3u);
    EXPECT_EQ(stack->shownIds().front(), three[2]);
}

// A toast takes no focus, so its words reach a screen reader only when told: each arriving toast
// is told once, in the active window, and not again as others come or it goes, with the action it
// offers, as it is heard once Tab reaches it. A stack made while toasts stand tells none of them;
// a stack in a window the user is not in tells nothing.
TEST_F(ToastStackTest, EachArrivingToastIsToldOnceInTheActiveWindow)
{
    std::vector<std::pair<QWidget*, QString>> told;
    const app::ScopedAnnouncer listening([&told](QWidget* context, const QString& text) {
        // Keeps the window of the telling widget and not the widget itself, so the checks hold
        // whichever widget inside the stack does the telling. A missing context is noted as null
        // and would fail the comparison.
        told.emplace_back(context ? context->window() : nullptr, text);
    });
    // Only a stack in the active window tells its toasts, so without this wait the list could stay
    // empty for the wrong reason.
    QApplication::setActiveWindow(stack.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(stack.get()));
    model->showToast("Copied KV-7.", Tone::positive);
    model->showToast("The operation could not be completed.", Tone::error, std::nullopt,
                     app::ToastAction{"Try again", [] { return nothing(); }});
    model->dismissToast(modelIds().front());
    using Told = std::vector<std::pair<QWidget*, QString>>;
    // Comparing the whole list also proves the silence: a second telling of the first toast, or
    // one for its dismissal, would add an entry. The action's title follows the message after a
    // space.
    EXPECT_EQ(told, (Told{{stack.get(), QStringLiteral("Copied KV-7.")},
                          {stack.get(), QStringLiteral("The operation could not be completed. Try again")}}));
    auto* shown = stack->toastWidget(modelIds().front())->findChild<QWidget*>(QStringLiteral("toast"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(told.back().second, app::heardAs(*shown)) << "what Tab will find there";

    told.clear();
    // Made while the error toast still stands. Both stacks then receive "Saved.", so a single
    // entry, from the first stack's window, shows that the other kept quiet.
    app::ToastStack other(*model);
    other.show();
    EXPECT_TRUE(told.empty()) << "the toasts it was made with were told where they came";
    model->showToast("Saved.", Tone::positive);
    EXPECT_EQ(told, (Told{{stack.get(), QStringLiteral("Saved.")}})) << "the window the user is not in tells nothing";
}

TEST_F(ToastStackTest, ALongMessageWrapsAndGrowsItsToast)
{
    model->showToast("Short.", Tone::info);
    // Three runs of 60 letters parted by spaces, 182 characters in all, give the label places to
    // break, so the toast has to grow in height and not past its widest.
    model->showToast(std::string(60, 'w') + " " + std::string(60, 'w') + " " + std::string(60, 'w'), Tone::info);
    QApplication::processEvents();
    const auto ids = modelIds();
    EXPECT_GT(stack->toastWidget(ids[1])->height(), stack->toastWidget(ids[0])->height());
    EXPECT_LE(stack->toastWidget(ids[1])->width(), app::ToastStack::maximumToastWidth);
}

// A toast's symbol is drawn, whatever it names: a character for it showed a box where no face held
// one (the sample workspace's "lock").
TEST_F(ToastStackTest, EachToastDrawsItsSymbol)
{
    model->showToast("sample", Tone::neutral, "lock");
    model->showToast("copied", Tone::info, "doc.on.doc");
    // Names no symbol, so the loop below also covers the one that the model's own entry carries in
    // that case.
    model->showToast("info", Tone::info);
    QApplication::processEvents();
    for (const auto& toast : model->toasts()) {
        SCOPED_TRACE(toast.symbol);
        auto* view = stack->toastWidget(toast.id);
        ASSERT_NE(view, nullptr);
        auto* symbol = view->findChild<app::SymbolView*>(QStringLiteral("toastSymbol"));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->name(), toast.symbol);
        // The picture starts transparent and DrawChildren leaves out the widget's background, so a
        // pixel with any alpha was put there by the drawing of the symbol itself.
        QImage drawn(symbol->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        symbol->render(&drawn, {}, {}, QWidget::DrawChildren);
        // Counts the pixels that hold any ink. An empty drawing gives 0, and asking for more than
        // 12 keeps a stray dot from passing as a symbol.
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 0;
        EXPECT_GT(inked, 12);
    }
}

TEST_F(ToastStackTest, EachToastLeavesAfterItsDwellOnTheModelsClock)
{
    struct Case {
        Tone tone;
        bool withAction;
        Duration dwell;
    };
    // The first and last rows differ only in the action: a positive toast leaves after 3.5
    // seconds, but stays 6 once it offers something to press.
    const Case cases[] = {
        {Tone::positive, false, std::chrono::milliseconds(3500)}, {Tone::neutral, false, std::chrono::milliseconds(3500)},
        {Tone::attention, false, std::chrono::seconds(6)},        {Tone::error, false, std::chrono::seconds(6)},
        {Tone::info, false, std::chrono::seconds(6)},             {Tone::positive, true, std::chrono::seconds(6)},
    };
    for (const auto& c : cases) {
        // Packs both values into one number for the failure message: the last digit tells whether
        // there was an action, the digits before it the tone.
        SCOPED_TRACE(static_cast<int>(c.tone) * 10 + c.withAction);
        std::optional<app::ToastAction> action;
        if (c.withAction) action = app::ToastAction{"Undo", [] { return nothing(); }};
        model->showToast("message", c.tone, std::nullopt, action);
        ASSERT_EQ(stack->shownIds().size(), 1u);
        // Stops one millisecond short and then adds it, which pins the dwell from both sides: for
        // 3500 ms the toast still stands at 3499 and is gone at 3500. Each case ends with an empty
        // stack, which the next one needs for its count of 1.
        advance(c.dwell - std::chrono::milliseconds(1));
        EXPECT_EQ(stack->shownIds().size(), 1u);
        advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(stack->shownIds().empty());
    }
}

// Notes how many toasts stand at the moment the action runs, which tells whether its own toast had
// gone by then. The arguments are copied into the coroutine's frame, so the list outlives the
// callback that started the task; the stack is a plain pointer and must outlive the run.
Task<void> noteRun(std::shared_ptr<std::vector<std::size_t>> shownWhenRun, app::ToastStack* stack)
{
    shownWhenRun->push_back(stack->shownIds().size());
    co_return;
}

TEST_F(ToastStackTest, TheActionButtonRemovesTheToastAndThenRunsTheAction)
{
    auto shownWhenRun = std::make_shared<std::vector<std::size_t>>();
    auto* shown = stack.get();
    model->showToast("Could not save.", Tone::attention, std::nullopt,
                     app::ToastAction{"Try again", [shownWhenRun, shown] { return noteRun(shownWhenRun, shown); }});
    model->showToast("Plain", Tone::info);
    const auto ids = modelIds();
    EXPECT_FALSE(button<QPushButton>(ids[1], "toastAction"));
    auto* action = button<QPushButton>(ids[0], "toastAction");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("Try again"));
    // Read as one text; its buttons are its actions.
    const auto read = [this](const std::string& id) {
        QWidget* shown = stack->toastWidget(id);
        // toastWidget may give the toast itself or a widget around it. The accessible text and
        // actions are read from the one named "toast", so the search goes one step further when
        // needed.
        if (shown && shown->objectName() != QStringLiteral("toast"))
            shown = shown->findChild<QWidget*>(QStringLiteral("toast"));
        return QAccessible::queryAccessibleInterface(shown);
    };
    EXPECT_EQ(read(ids[0])->role(), QAccessible::StaticText);
    EXPECT_EQ(read(ids[0])->text(QAccessible::Name), QStringLiteral("Could not save."));
    EXPECT_EQ(read(ids[0])->childCount(), 0);
    // A toast with an action can take the keyboard and so also offers the focus action. The plain
    // one has nothing to focus and lists only its dismissal.
    EXPECT_EQ(read(ids[0])->actionInterface()->actionNames(),
              (QStringList{"Try again", "Dismiss", QAccessibleActionInterface::setFocusAction()}));
    EXPECT_EQ(read(ids[1])->actionInterface()->actionNames(), QStringList{"Dismiss"});
    // The keyboard reaches the action, and is heard there on the toast: its message, then the
    // action it would press. The dismiss button stays no stop of Tab.
    EXPECT_TRUE(action->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(button<QToolButton>(ids[0], "toastDismiss")->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(read(ids[0])->state().focusable);
    EXPECT_EQ(read(ids[0])->text(QAccessible::Description), QStringLiteral("Try again"));
    QApplication::setActiveWindow(stack.get());
    action->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(action->hasFocus());
    // The button has the focus, yet the toast reports it: it has no accessible children, so this
    // is the only place where a screen reader can find out.
    EXPECT_TRUE(read(ids[0])->state().focused);

    // Space on it presses it, as a click does.
    QTest::keyClick(action, Qt::Key_Space);
    // The press takes the toast away at once, but its action waits for the executor. Only run()
    // starts it, and the 1 it then notes is the plain toast alone, which proves that the removal
    // came first.
    EXPECT_EQ(stack->shownIds(), std::vector<std::string>{ids[1]});
    EXPECT_TRUE(shownWhenRun->empty());
    run();
    EXPECT_EQ(*shownWhenRun, std::vector<std::size_t>{1});
    read(ids[1])->actionInterface()->doAction(QStringLiteral("Dismiss"));
    EXPECT_TRUE(stack->shownIds().empty());
}

// Places the stack as the views do, in a slot whose mask decides both what is drawn and what takes
// clicks. Tests use the workspace from showWorkspace() or build each view through toastOwners(),
// and move its motions either to a given fraction with stepMotions or frame by frame with
// frames().
class ToastSlotTest : public AppModelTest {
protected:
    // On the executor's clock: on real time a slow machine can end a toast's motion before it is
    // looked at halfway.
    AnimationClock animations{*executor};
    std::unique_ptr<app::WorkspaceView> shown;
    // slot and stack point into the widget tree of `shown`, which owns them, so they hold only
    // from showWorkspace() until that view is reset.
    QWidget* slot = nullptr;
    app::ToastStack* stack = nullptr;

    app::WorkspaceView& showWorkspace()
    {
        enterWorkspace();
        shown = std::make_unique<app::WorkspaceView>(*model);
        shown->resize(1200, 800);
        shown->show();
        slot = shown->findChild<QWidget*>(QStringLiteral("toastSlot"));
        stack = shown->findChild<app::ToastStack*>();
        // An EXPECT, because gtest's fatal checks cannot stand in a function that returns a value.
        // Tests that use the two pointers therefore assert them again before going on.
        EXPECT_TRUE(slot && stack);
        return *shown;
    }
    void TearDown() override
    {
        shown.reset();
        AppModelTest::TearDown();
    }

    // Plays whole frames of 16 ms each on the executor's clock: frames(30) covers 480 ms of motion
    // without waiting in real time.
    void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    }
    // The two views that show toasts: the workspace, and Settings over a pane.
    std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> toastOwners()
    {
        // Gives functions and not finished views, so one view is built at a time, when its turn
        // comes, and the Settings tab is chosen just before the view that is to open on it.
        return {
            {"workspace", [this] { return std::make_unique<app::WorkspaceView>(*model); }},
            {"settings",
             [this] {
                 model->setSettingsTab(app::SettingsTab::account);
                 return std::make_unique<app::SettingsView>(*model);
             }},
        };
    }
    // Shows `owner` at rest and gives the toast stack it shows.
    app::ToastStack* showOwner(QWidget& owner)
    {
        owner.resize(1000, 700);
        owner.show();
        frames(2);
        app::ToastStack* toasts = nullptr;
        // A view may hold more than one stack, so the visible one is taken, the last if several
        // are. With none visible the result is null, which callers must check.
        for (auto* each : owner.findChildren<app::ToastStack*>())
            if (each->isVisible()) toasts = each;
        return toasts;
    }
};

TEST_F(ToastSlotTest, TheWorkspaceShowsTheBannerAndTakesClicksOnlyOnItsToasts)
{
    app::WorkspaceView& view = showWorkspace();
    auto* bannerSlot = view.findChild<QWidget*>(QStringLiteral("connectionBannerSlot"));
    ASSERT_TRUE(bannerSlot);
    EXPECT_TRUE(bannerSlot->findChild<app::ConnectionBanner*>());
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->height(), 0);

    model->showToast("Saved.", Tone::positive);
    QApplication::processEvents();
    EXPECT_GT(slot->height(), 22);
    EXPECT_EQ(slot->geometry().bottom(), view.rect().bottom());
    EXPECT_FALSE(slot->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto* toast = view.findChild<app::ToastStack*>()->toastWidget(model->toasts().front().id);
    ASSERT_TRUE(toast);
    // The mask is in the slot's own coordinates, so the toast's centre is mapped into them. The
    // point 2 pixels from the left edge at the same height lies beside the toast and must let
    // clicks through to the workspace.
    const QPoint onToast = toast->mapTo(slot, toast->rect().center());
    EXPECT_TRUE(slot->mask().contains(onToast));
    EXPECT_FALSE(slot->mask().contains(QPoint(2, onToast.y())));

    model->dismissToast(model->toasts().front().id);
    QApplication::processEvents();
    // The toast is followed through a QPointer, which turns null when its widget is deleted. Only
    // after that is the slot expected to give up its height and let all clicks through.
    EXPECT_TRUE(goneAfterMotions(view, QPointer<QWidget>(toast)));
    QApplication::processEvents();
    EXPECT_TRUE(slot->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(slot->height(), 0);
}

// In an owner narrower than a toast's widest, a message that wraps there gets the lines it needs:
// the slot is as tall as its toasts are at the width they are given.
TEST_F(ToastStackTest, ASlotNarrowerThanAToastGivesAWrappedMessageItsLines)
{
    // Owns the slot and the narrow stack, which go with it at the end of the test. The fixture's
    // own stack shows the same toast, so the widget is looked up through `narrow`.
    QWidget owner;
    owner.resize(420, 400);
    auto* slot = new QWidget(&owner);
    auto* column = new QVBoxLayout(slot);
    column->setContentsMargins(12, 0, 12, 12);
    auto* narrow = new app::ToastStack(*model, slot);
    column->addWidget(narrow);
    owner.show();
    model->showToast("Your setting was not saved. The server did not answer.", Tone::attention, std::nullopt,
                     app::ToastAction{"Try again", nothing});
    // A wrapped message's height depends on the width it is given, so the slot is placed, the
    // layout is let run at that width, and the slot is placed once more before anything is
    // measured.
    app::placeToastSlot(*slot, *narrow);
    QApplication::processEvents();
    app::placeToastSlot(*slot, *narrow);
    auto* toast = narrow->toastWidget(model->toasts().front().id)->findChild<QWidget*>(QStringLiteral("toast"));
    ASSERT_TRUE(toast);
    auto* message = toast->findChild<QLabel*>(QStringLiteral("toastMessage"));
    ASSERT_TRUE(message);
    // Guards the two checks after it: on a single line they could pass without showing anything
    // about wrapping.
    EXPECT_GT(message->heightForWidth(message->width()), message->fontMetrics().height()) << "it wraps";
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    EXPECT_GE(toast->height(), toast->heightForWidth(toast->width()));
}

// An entering toast rises from the window's edge: the slot shows the whole room it rises through,
// not only the place where it will stand.
TEST_F(ToastSlotTest, AnEnteringToastShowsAllTheWayUpFromTheWindowsEdge)
{
    app::WorkspaceView& view = showWorkspace();
    ASSERT_TRUE(slot && stack);
    model->showToast("Saved.", Tone::positive);
    QApplication::processEvents();
    QWidget* toast = stack->toastWidget(model->toasts().front().id);
    ASSERT_TRUE(toast);
    stepMotions(view, 0.1);
    QApplication::processEvents();
    // The widget already has its final geometry while the motion moves only what is drawn, so this
    // is the place where the toast will stand, even a tenth of the way in.
    const QRect stands(toast->mapTo(slot, QPoint()), toast->size());
    EXPECT_EQ(slot->geometry().bottom(), view.rect().bottom());
    // Four points down the toast's middle, from just inside its top to the slot's last row. A mask
    // cut to the resting place alone would miss the last two and clip the toast as it rises.
    for (const int y : {stands.top() + 2, stands.bottom(), stands.bottom() + 12, slot->height() - 1})
        EXPECT_TRUE(slot->mask().contains(QPoint(stands.center().x(), y))) << "shown at " << y;
    EXPECT_FALSE(slot->mask().contains(QPoint(2, slot->height() - 1))) << "clicks beside it still go through";
    stepMotions(view, 1);
    QApplication::processEvents();
    EXPECT_FALSE(slot->mask().contains(QPoint(stands.center().x(), slot->height() - 1)))
        << "once it stands, only the toast takes clicks";
    EXPECT_TRUE(slot->mask().contains(stands.center()));
}

// A toast casts its shadow beyond its bounds, at rest and while it comes and goes, over what lies
// beside and below it; the shadow takes no clicks.
TEST_F(ToastSlotTest, AToastsShadowIsSeenAtRestAndWhileItComesAndGoes)
{
    app::WorkspaceView& view = showWorkspace();
    ASSERT_TRUE(slot && stack);
    QApplication::processEvents();
    // Taken before any toast shows, as the measure for the shadow: later pictures are compared
    // with it pixel by pixel, and the last check wants no difference at all.
    const QImage bare = view.grab().toImage();
    const auto drawnFrame = [&] {
        // Gives the frame as drawn at this moment, moved from the stack's coordinates into the
        // view's. If nothing is drawn it notes a failure and returns an empty rectangle, so
        // front() is not called on an empty list.
        const auto drawn = stack->drawnToasts();
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.empty() ? QRect() : drawn.front().frame.translated(stack->mapTo(&view, QPoint())).toRect();
    };
    // How much darker the screen is there than without the toast.
    const auto darkening = [&](QPoint at) { return qGray(bare.pixel(at)) - qGray(view.grab().toImage().pixel(at)); };
    // Both points lie 5 pixels outside the frame, so any darkening there comes from the shadow and
    // not from the toast's own surface.
    const auto below = [](const QRect& frame) { return QPoint(frame.center().x(), frame.bottom() + 5); };
    const auto beside = [](const QRect& frame) { return QPoint(frame.right() + 5, frame.center().y() + 4); };

    model->showToast("Saved.", Tone::positive);
    QApplication::processEvents();
    stepMotions(view, 0.5);
    QApplication::processEvents();
    EXPECT_GE(darkening(below(drawnFrame())), 3) << "while it comes";

    stepMotions(view, 1);
    QApplication::processEvents();
    const QRect rest = drawnFrame();
    EXPECT_GE(darkening(below(rest)), 6) << "at rest, below";
    EXPECT_GE(darkening(beside(rest)), 2) << "at rest, beside";
    // The points are in the view's coordinates and the mask in the slot's, hence the slot's
    // position is taken off.
    for (const QPoint at : {below(rest), beside(rest)})
        EXPECT_FALSE(slot->mask().contains(at - slot->pos())) << "clicks on the shadow go through";

    model->dismissToast(model->toasts().front().id);
    QApplication::processEvents();
    stepMotions(view, 0.1);
    QApplication::processEvents();
    EXPECT_GE(darkening(below(drawnFrame())), 2) << "while it goes";
    stepMotions(view, 1);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(darkening(below(rest)), 0) << "gone with its toast";
}

// A toast that goes keeps its room and shows whole while it fades; the toast above it glides down
// into its room.
TEST_F(ToastSlotTest, ALeavingToastFadesWholeWhileTheOneAboveGlidesIntoItsRoom)
{
    app::WorkspaceView& view = showWorkspace();
    ASSERT_TRUE(slot && stack);
    model->showToast("Saved.", Tone::positive);
    model->showToast("Moved.", Tone::positive);
    QApplication::processEvents();
    stepMotions(view, 1);
    QApplication::processEvents();
    const auto ids = toastIds(*model);
    QWidget* older = stack->toastWidget(ids[0]);
    QPointer<QWidget> newer = stack->toastWidget(ids[1]);
    // The layout's place plus the offset the motion adds, which is where the toast is seen. The
    // layout moves it in one jump and the offset makes up the difference until the glide ends.
    const auto drawnY = [&view](const QWidget& toast) {
        return toast.mapTo(&view, QPoint()).y() + app::motionLookOf(toast).offset.y();
    };
    const double olderStood = drawnY(*older);
    const QRect newerStood(newer->mapTo(&view, QPoint()), newer->size());
    const int slotHeight = slot->height();

    model->dismissToast(ids[1]);
    QApplication::processEvents();
    const double olderPlaced = older->mapTo(&view, QPoint()).y();
    EXPECT_GT(olderPlaced, olderStood) << "it moves down to the window's edge";
    for (const double fraction : {0.0, 0.1, 0.5}) {
        stepMotions(view, fraction);
        QApplication::processEvents();
        ASSERT_TRUE(newer) << fraction;
        EXPECT_EQ(QRect(newer->mapTo(&view, QPoint()), newer->size()), newerStood) << "it fades where it stood";
        EXPECT_EQ(slot->height(), slotHeight) << "its room stays while it fades" << fraction;
        EXPECT_TRUE(slot->mask().contains(newer->mapTo(slot, newer->rect().center()))) << "not masked away";
        // At the very start the offset has to cancel the layout's jump exactly, or the toast would
        // be seen to leap before it glides. A tenth of the way on it must lie strictly between its
        // old and new place.
        if (fraction == 0.0) EXPECT_EQ(drawnY(*older), olderStood);
        if (fraction == 0.1) {
            EXPECT_GT(drawnY(*older), olderStood);
            EXPECT_LT(drawnY(*older), olderPlaced);
        }
        // Turns the drawn top from the view's into the slot's coordinates and goes 4 pixels into
        // the toast, so the mask is tested where the toast is seen and not where the layout has
        // put it.
        EXPECT_TRUE(slot->mask().contains(QPoint(slot->width() / 2, static_cast<int>(drawnY(*older)) - slot->y() + 4)))
            << "the gliding toast shows all along its way";
    }
    EXPECT_TRUE(goneAfterMotions(view, newer));
    QApplication::processEvents();
    EXPECT_EQ(drawnY(*older), olderPlaced);
    EXPECT_LT(slot->height(), slotHeight) << "its room goes once it has gone";
    EXPECT_EQ(slot->geometry().bottom(), view.rect().bottom());
}

// A toast that comes while another shows takes its room below it: in every frame both are drawn
// whole and shown by the slot, the one above gliding up out of its way, in the workspace and over
// a Settings pane alike.
TEST_F(ToastSlotTest, AToastComingUnderAnotherLeavesBothWholeAsTheOneAboveGlidesUp)
{
    enterWorkspace();
    for (const auto& [name, make] : toastOwners()) {
        SCOPED_TRACE(name);
        const auto owner = make();
        app::ToastStack* toasts = showOwner(*owner);
        ASSERT_TRUE(toasts);
        QWidget* toastSlot = toasts->parentWidget();
        model->showToast("Saved.", Tone::positive);
        frames(30);
        QWidget* above = toasts->toastWidget(model->toasts().front().id);
        ASSERT_TRUE(above);
        const int whole = above->height();
        const auto drawnTop = [&] { return above->mapTo(owner.get(), QPoint()).y() + app::motionLookOf(*above).offset.y(); };
        std::vector<double> tops{drawnTop()};

        model->showToast("Moved.", Tone::positive);
        for (int frame = 0; frame < 16; ++frame) {
            frames(1);
            const auto drawn = toasts->drawnToasts();
            ASSERT_EQ(drawn.size(), 2u);
            for (const auto& toast : drawn) {
                // A drawn height within a pixel of the resting one means that neither toast is
                // squeezed or scaled while they make room.
                EXPECT_NEAR(toast.frame.height(), whole, 1) << "frame " << frame;
                const QPoint centre = toasts->mapTo(toastSlot, toast.frame.center().toPoint());
                EXPECT_TRUE(toastSlot->mask().contains(centre)) << "shown, frame " << frame;
            }
            tops.push_back(drawnTop());
        }
        EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
        EXPECT_LT(tops.back(), tops.front()) << "up, out of the new one's way";

        // A copy, because each dismissal changes the model's list during the loop. Both views
        // share one model, so the list must be empty before the next view is made, whose first
        // toast is taken as the front one.
        const auto standing = model->toasts();
        for (const auto& toast : standing) model->dismissToast(toast.id);
        frames(30);
    }
}

// Adds to a count that the test shares, so it can still be read once the toast and its button are
// gone.
Task<void> countRun(std::shared_ptr<int> runs)
{
    ++*runs;
    co_return;
}

// The keyboard on a toast's action goes back to the control it came from when the toast goes,
// however it goes, and what is fading there runs its action no more: left on it, a second Space
// ran it again, and once it hid the focus stood on a hidden button.
TEST_F(ToastSlotTest, TheKeyboardOnAGoingToastGoesBackWhereItCameFrom)
{
    enterWorkspace();
    // Three ways to go: a key press, the 6 seconds that a toast with an action stays, and three
    // newer toasts, the last of which makes a fourth and pushes out the oldest.
    const std::vector<std::pair<const char*, std::function<void(QPushButton&)>>> goings = {
        {"pressed", [](QPushButton& action) { QTest::keyClick(&action, Qt::Key_Space); }},
        {"run out", [this](QPushButton&) { advance(std::chrono::seconds(6)); }},
        {"pushed out",
         [this](QPushButton&) {
             for (const char* message : {"Two.", "Three.", "Four."}) model->showToast(message, Tone::positive);
         }},
    };
    for (const auto& [name, make] : toastOwners()) {
        const auto owner = make();
        ASSERT_TRUE(showOwner(*owner));
        QApplication::setActiveWindow(owner.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        for (const auto& [how, go] : goings) {
            SCOPED_TRACE(std::string(name) + ", " + how);
            app::ToastStack* toasts = nullptr;
            for (auto* each : owner->findChildren<app::ToastStack*>())
                if (each->isVisible()) toasts = each;
            ASSERT_TRUE(toasts);
            // The control that holds the focus before the toast comes. It is where the keyboard
            // has to be again after each way of going.
            QWidget* from = app::firstControlIn(*owner);
            ASSERT_TRUE(from);
            from->setFocus(Qt::TabFocusReason);
            auto runs = std::make_shared<int>(0);
            model->showToast("Could not save.", Tone::attention, std::nullopt,
                             app::ToastAction{"Try again", [runs] { return countRun(runs); }});
            frames(15);
            const std::string id = model->toasts().back().id;
            QPointer<QPushButton> action = toasts->toastWidget(id)->findChild<QPushButton*>(QStringLiteral("toastAction"));
            ASSERT_TRUE(action);
            action->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(action->hasFocus());
            const int ranBefore = *runs;
            go(*action);
            run();
            // Sets apart what the going itself ran, since a press runs the action and the other
            // two ways are not presses. The check below then asks only that nothing is added.
            const int ranAsItWent = *runs - ranBefore;
            frames(2);
            ASSERT_TRUE(action) << "still fading";
            EXPECT_EQ(QApplication::focusWidget(), from);
            EXPECT_FALSE(action->focusPolicy() & Qt::TabFocus) << "Tab comes to it no more";
            // Pressed directly and through the accessible action, neither of which needs the
            // focus. Handing the focus back would not stop them, so the fading toast must refuse
            // both by itself.
            action->click();
            QAccessible::queryAccessibleInterface(action->parentWidget())->actionInterface()->doAction(
                QStringLiteral("Try again"));
            run();
            EXPECT_EQ(*runs - ranBefore, ranAsItWent) << "a second press runs nothing";
            frames(20);
            // Qt holds back deleteLater() deletions until control returns to the event loop, so
            // they are sent here by hand. Without this the button could still exist although its
            // toast has finished.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(action);
            EXPECT_EQ(QApplication::focusWidget(), from);
            // After "pushed out" the three newer toasts still stand. They are cleared so that the
            // next way of going starts from an empty stack.
            const auto standing = model->toasts();
            for (const auto& toast : standing) model->dismissToast(toast.id);
            frames(20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Under Reduce Motion a toast keeps its way in and out, on the reduced curve, shown by its slot all
// along, in the workspace and over a Settings pane alike.
TEST_F(ToastSlotTest, UnderReduceMotionAToastKeepsItsTransitionInsideItsSlot)
{
    enterWorkspace();
    app::ManualReduceMotion reduce(true, QApplication::instance());
    for (const auto& [name, make] : toastOwners()) {
        SCOPED_TRACE(name);
        const auto owner = make();
        app::ToastStack* toasts = showOwner(*owner);
        ASSERT_TRUE(toasts);
        QWidget* toastSlot = toasts->parentWidget();
        for (const bool comes : {true, false}) {
            SCOPED_TRACE(comes ? "comes" : "goes");
            if (comes) model->showToast("Saved.", Tone::positive);
            else model->dismissToast(model->toasts().front().id);
            std::vector<QRectF> places;
            bool midway = false;
            for (int frame = 0; frame < 12; ++frame) {
                frames(1);
                const auto drawn = toasts->drawnToasts();
                if (drawn.empty()) break;
                ASSERT_EQ(drawn.size(), 1u);
                const QPointF at = toasts->mapTo(owner.get(), QPoint());
                places.push_back(drawn.front().frame.translated(at));
                // Remembers whether any frame was caught clearly between hidden and full. A toast
                // that merely appeared or vanished would leave this false.
                midway = midway || (drawn.front().opacity > 0.2 && drawn.front().opacity < 0.8);
                // It rises from out of sight below the stack: what of it is inside the stack is shown.
                const QRect inStack = drawn.front().frame.toAlignedRect() & toasts->rect();
                if (!inStack.isEmpty())
                    EXPECT_TRUE(toastSlot->mask().contains(toasts->mapTo(toastSlot, inStack.center())))
                        << "shown, frame " << frame;
            }
            // With fewer than three places, the first and last could be the same or neighbouring
            // frames, and comparing them would say little about the motion.
            ASSERT_GE(places.size(), 3u);
            // y grows downwards, so a larger top in the first frame means that the toast started
            // lower. On leaving it is the width that shows the change.
            if (comes) EXPECT_GT(places.front().top(), places.back().top()) << "rises as it fades in";
            else EXPECT_LT(places.back().width(), places.front().width()) << "shrinks as it fades out";
            EXPECT_TRUE(midway) << "seen fading";
            frames(20);
        }
    }
}

// Under Reduce Motion a toast that goes fades in its room: the toasts that stay take their places,
// and one that comes fades in, only once it has faded, so no toast is ever drawn over another.
TEST_F(ToastSlotTest, UnderReduceMotionWhatStaysAndComesWaitsTillWhatGoesHasFaded)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    app::WorkspaceView& view = showWorkspace();
    ASSERT_TRUE(stack);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a fourth toast pushes out the first", [this] { model->showToast("Four.", Tone::positive); }},
        {"the middle one is dismissed", [this] { model->dismissToast(model->toasts()[1].id); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const auto standing = model->toasts();
        for (const auto& toast : standing) model->dismissToast(toast.id);
        frames(20);
        for (const char* message : {"One.", "Two.", "Three."}) {
            // Each toast gets 20 frames, 320 ms, to come in before the next, so the change is made
            // on a stack at rest and the overlaps looked for can only come from it.
            model->showToast(message, Tone::positive);
            frames(20);
        }
        change();
        bool fadingSeen = false;
        for (int frame = 0; frame < 30; ++frame) {
            frames(1);
            std::vector<QRectF> seen;
            for (const auto& toast : stack->drawnToasts()) {
                // What is all but invisible may share a place with another toast, as nobody sees
                // the overlap. Such frames are left out of the comparison.
                if (toast.opacity <= 0.01) continue;
                fadingSeen = fadingSeen || toast.opacity < 0.8;
                // Compares each visible toast with those before it in the same frame: the third is
                // checked against the first and second, so each pair is covered once. Frames that
                // merely touch at an edge do not count as intersecting.
                for (const QRectF& other : seen)
                    EXPECT_FALSE(other.intersects(toast.frame)) << "drawn over another, frame " << frame;
                seen.push_back(toast.frame);
            }
        }
        // Without a fade seen, the overlap check could have passed on a stack that never moved.
        EXPECT_TRUE(fadingSeen);
        EXPECT_EQ(stack->shownIds().size(), model->toasts().size()) << "each toast of the list shows in the end";
    }
    (void)view;
}

// Toasts over the sample workspace as they stand at the window's foot, one with an action, and
// the column once the middle one was dismissed, in both appearances.
using ToastGallery = SampleGalleryTest;

TEST_F(ToastGallery, ThreeToastsOverTheWorkspaceAndOneDismissed)
{
    app::WorkspaceView view(*model);
    view.resize(1200, 800);
    view.show();
    settle();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        paintGalleryCanvas(view, appearance);
        model->showToast("Moved KV-12 to Review.", Tone::positive);
        model->showToast("Copied the branch name.", Tone::neutral, "doc.on.doc");
        model->showToast("The server did not answer. Your change is kept here.", Tone::attention, std::nullopt,
                         app::ToastAction{"Try again", nothing});
        settle();
        // Three is the most that stand at once, so this also confirms that nothing was left from
        // the appearance before, which would have pushed one out.
        ASSERT_EQ(model->toasts().size(), 3u);
        saveGalleryShot(view.grab().toImage(), QStringLiteral("toasts-"), QStringLiteral("three"), appearance);
        model->dismissToast(model->toasts()[1].id);
        settle();
        saveGalleryShot(view.grab().toImage(), QStringLiteral("toasts-"), QStringLiteral("dismissed"), appearance);
        while (!model->toasts().empty()) model->dismissToast(model->toasts().front().id);
        settle();
    }
}

// The offline banner over a workspace signed in to a server: it opens when the store goes
// offline, with and without a last synced view, and closes when it is back, in both appearances.
using ConnectionBannerGallery = AppGalleryTest;

TEST_F(ConnectionBannerGallery, TheOfflineBannerComesAndGoesOverTheWorkspace)
{
    enterWorkspace();
    // Starts online, so that going offline is a real change and the banner has to open.
    model->store()->setConnection(ConnectionState::online(wall->now()));
    app::WorkspaceView view(*model);
    view.resize(1200, 800);
    view.show();
    settle();
    // Looks the banner up again at each use, so no pointer to it is kept while settle() runs.
    const auto banner = [&view] { return view.findChild<app::ConnectionBanner*>(); };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        paintGalleryCanvas(view, appearance);
        // No time is given here, for a workspace that has never been synced; the second offline
        // state carries the present time as its last sync, which gives the other wording to
        // picture.
        model->store()->setConnection(ConnectionState::offline(std::nullopt));
        settle();
        ASSERT_TRUE(banner() && banner()->isVisible());
        saveGalleryShot(view.grab().toImage(), QStringLiteral("connection-banner-"), QStringLiteral("offline-never-synced"),
                        appearance);
        model->store()->setConnection(ConnectionState::offline(wall->now()));
        settle();
        saveGalleryShot(view.grab().toImage(), QStringLiteral("connection-banner-"), QStringLiteral("offline"), appearance);
        // Closes the banner and brings the store back to where the loop began, so the dark round
        // starts from the same state as the light one.
        model->store()->setConnection(ConnectionState::online(wall->now()));
        settle();
        EXPECT_FALSE(banner()->isVisible());
    }
}

} // namespace
} // namespace kestrove::test
