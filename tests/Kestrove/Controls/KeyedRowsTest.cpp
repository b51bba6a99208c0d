#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <set>
#include <vector>

namespace kestrove {
namespace {

using app::KeyedRows;
using app::MotionLook;
using app::RowKey;

constexpr int keyedRowsTestHeight = 30;

// A column of text fields named by id, under a header the owner keeps.
class KeyedRowsTest : public ::testing::TestWithParam<bool> {
protected:
    QWidget window;
    QVBoxLayout* column = nullptr;
    KeyedRows* keyed = nullptr;
    std::unique_ptr<app::ManualReduceMotion> reduce;
    std::map<std::string, int> made;
    std::map<std::string, int> updated;
    // The row whose change its widget cannot take.
    std::string remade;

    void SetUp() override
    {
        reduce = std::make_unique<app::ManualReduceMotion>(GetParam(), QApplication::instance());
        column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QWidget(&window);
        header->setFixedHeight(20);
        column->addWidget(header);
        column->addStretch(1);
        keyed = new KeyedRows(*column, 1);
        window.resize(200, 300);
    }
    void TearDown() override { reduce.reset(); }
    bool reduced() const { return GetParam(); }

    void list(const std::vector<std::string>& names, bool animated = true)
    {
        std::vector<RowKey> ids(names.begin(), names.end());
        keyed->setRows(
            ids,
            [this](const RowKey& id, std::size_t) -> QWidget* {
                const auto& name = std::get<std::string>(id);
                ++made[name];
                auto* field = new QLineEdit(QString::fromStdString(name));
                field->setObjectName(QString::fromStdString(name));
                field->setFixedHeight(keyedRowsTestHeight);
                return field;
            },
            [this](const RowKey& id, QWidget&, std::size_t) {
                const auto& name = std::get<std::string>(id);
                ++updated[name];
                return name != remade;
            },
            animated);
        QApplication::sendPostedEvents();
    }
    void show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::sendPostedEvents();
        column->activate();
    }
    QLineEdit* field(const std::string& name) const { return keyed->rowAs<QLineEdit>(RowKey{name}); }
    void at(double fraction)
    {
        test::stepMotions(window, fraction);
        QApplication::sendPostedEvents();
        column->activate();
    }
    // A box of plain rows of its own under the header, listed by `listIn`.
    struct Box {
        QWidget* widget = nullptr;
        KeyedRows* rows = nullptr;
        void listIn(const std::vector<std::string>& names) const
        {
            QWidget* holder = widget;
            rows->setRows(std::vector<RowKey>(names.begin(), names.end()), [holder](const RowKey& id, std::size_t) -> QWidget* {
                auto* row = new QWidget(holder);
                row->setObjectName(QString::fromStdString(std::get<std::string>(id)));
                row->setFixedHeight(keyedRowsTestHeight);
                return row;
            });
            QApplication::sendPostedEvents();
        }
    };
    Box makeBox()
    {
        auto* widget = new QWidget(&window);
        auto* rows = new QVBoxLayout(widget);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        column->insertWidget(1, widget);
        return {widget, new KeyedRows(*rows)};
    }
    // What a user sees fading at `place` (in the window), whole: a leaving row shown there, or the
    // picture that stands in for it.
    const QWidget* seenFadingAt(const QRect& place) const
    {
        std::vector<QWidget*> fading = keyedRowsIn(window);
        for (QWidget* picture : window.findChildren<QWidget*>(QStringLiteral("leavingPicture"))) fading.push_back(picture);
        for (const QWidget* seen : fading) {
            const test::DrawnPart part = test::drawnPart(*seen);
            if (seen->isVisible() && part.drawn == place && part.visible == place) return seen;
        }
        return nullptr;
    }
    static std::vector<QWidget*> keyedRowsIn(const QWidget& root)
    {
        std::vector<QWidget*> rows;
        for (const auto* keyed : root.findChildren<KeyedRows*>())
            for (QWidget* row : keyed->leaving()) rows.push_back(row);
        return rows;
    }
    static double drawnTop(const QWidget& row) { return row.geometry().top() + app::motionLookOf(row).offset.y(); }
    static double opacity(const QWidget& row) { return app::motionLookOf(row).opacity; }
};

TEST(KeyedRowKeys, ARepeatedIdIsToldApartByItsTurnAndTheFirstKeepsIt)
{
    const std::vector<RowKey> ids{RowKey(std::int64_t{7}), RowKey(std::string("a")), RowKey(std::int64_t{7}),
                                  RowKey(std::string("a")), RowKey(std::int64_t{7})};
    const std::vector<RowKey> keys = app::distinctRowKeys(ids);
    ASSERT_EQ(keys.size(), ids.size());
    EXPECT_EQ(keys[0], ids[0]);
    EXPECT_EQ(keys[1], ids[1]);
    EXPECT_EQ(keys[2], RowKey(std::string("7\n1")));
    EXPECT_EQ(keys[3], RowKey(std::string("a\n1")));
    EXPECT_EQ(keys[4], RowKey(std::string("7\n2")));
    EXPECT_EQ(app::distinctRowKeys({}), std::vector<RowKey>{});
}

TEST_P(KeyedRowsTest, AKeptRowIsTheSameWidgetWithItsFocusAndText)
{
    list({"a", "b", "c"});
    show();
    QLineEdit* b = field("b");
    ASSERT_TRUE(b);
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    b->setText("half-typ");
    b->setCursorPosition(4);
    list({"c", "b", "d"});
    EXPECT_EQ(field("b"), b);
    EXPECT_EQ(b->text(), QStringLiteral("half-typ"));
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(b->cursorPosition(), 4);
    EXPECT_EQ(made, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}})) << "only the new id is made";
    EXPECT_EQ(updated, (std::map<std::string, int>{{"b", 1}, {"c", 1}})) << "kept rows are updated in place";
    EXPECT_EQ(keyed->rows(), (std::vector<QWidget*>{field("c"), b, field("d")}));
    at(1);
    EXPECT_EQ(column->indexOf(field("c")), 1);
    EXPECT_EQ(column->indexOf(b), 2);
    EXPECT_EQ(column->indexOf(field("d")), 3);
}

TEST_P(KeyedRowsTest, AnInsertedRowStartsTransparentBelowItsPlaceAndEndsThere)
{
    list({"a", "c"});
    show();
    list({"a", "b", "c"});
    QLineEdit* b = field("b");
    ASSERT_TRUE(b);
    at(0);
    EXPECT_EQ(opacity(*b), 0);
    EXPECT_EQ(app::motionLookOf(*b).offset, reduced() ? QPointF() : QPointF(0, 6));
    at(0.5);
    EXPECT_GT(opacity(*b), 0);
    EXPECT_LT(opacity(*b), 1);
    at(1);
    EXPECT_EQ(app::motionLookOf(*b), MotionLook{});
    EXPECT_EQ(b->geometry().top(), 20 + keyedRowsTestHeight);
    EXPECT_EQ(field("c")->geometry().top(), 20 + 2 * keyedRowsTestHeight);
}

TEST_P(KeyedRowsTest, ARemovedRowStaysFadingWhereItStoodUntilItsMotionHasPassed)
{
    list({"a", "b", "c"});
    show();
    QPointer<QWidget> b = field("b");
    b->setFocus();
    const QRect stood = b->geometry();
    list({"a", "c"});
    EXPECT_EQ(field("b"), nullptr);
    ASSERT_EQ(keyed->leaving(), (std::vector<QWidget*>{b.data()}));
    EXPECT_EQ(QApplication::focusWidget(), field("c")) << "typing goes to the row after it, not to a leaving row";
    EXPECT_TRUE(b->testAttribute(Qt::WA_TransparentForMouseEvents)) << "nor do clicks";
    for (const double fraction : {0.0, 0.5, 0.95}) {
        at(fraction);
        ASSERT_TRUE(b) << fraction;
        EXPECT_TRUE(b->isVisible()) << fraction;
        EXPECT_EQ(b->geometry(), stood) << fraction;
        EXPECT_LT(opacity(*b), fraction == 0.0 ? 1.01 : 1.0) << fraction;
    }
    EXPECT_GT(opacity(*b), 0);
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull()) << "gone once faded";
    EXPECT_EQ(field("c")->geometry().top(), 20 + keyedRowsTestHeight) << "the row below took its place";
}

// An owner that plays its own layout motion around the list changes the rows without their motion:
// the row that went is the owner's to fade where it stood, while the row below glides into its room.
TEST_P(KeyedRowsTest, ARowRemovedInsideTheOwnersLayoutMotionFadesThereAsAPicture)
{
    auto* owners = new app::LayoutMotion(window);
    list({"a", "b", "c"});
    show();
    const QRect stood = field("b")->geometry();
    owners->play(app::Animation::gentle(), [this] { list({"a", "c"}, false); });
    EXPECT_TRUE(keyed->leaving().empty()) << "the list moves nothing of its own";
    at(0.5);
    QWidget* picture = test::leavingPicture(window);
    ASSERT_TRUE(picture) << "the row that went leaves its picture";
    EXPECT_EQ(picture->geometry(), stood);
    EXPECT_GT(opacity(*picture), 0);
    EXPECT_LT(opacity(*picture), 1);
    if (!reduced()) {
        EXPECT_GT(drawnTop(*field("c")), stood.top());
        EXPECT_LT(drawnTop(*field("c")), stood.bottom());
    }
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(test::leavingPicture(window));
    EXPECT_EQ(drawnTop(*field("c")), stood.top());
}

TEST_P(KeyedRowsTest, UnderReduceMotionRowsOnlyFadeAndOtherwiseAMovedRowGlides)
{
    list({"a", "b", "c"});
    show();
    QLineEdit* a = field("a");
    QLineEdit* c = field("c");
    list({"c", "a", "x"});
    QLineEdit* x = field("x");
    QPointer<QWidget> b = keyed->leaving().front();
    for (const double fraction : {0.0, 0.5}) {
        at(fraction);
        if (reduced()) {
            for (QWidget* row : {static_cast<QWidget*>(a), static_cast<QWidget*>(c), static_cast<QWidget*>(x), b.data()})
                EXPECT_EQ(app::motionLookOf(*row).offset, QPointF()) << row->objectName().toStdString() << fraction;
            EXPECT_EQ(drawnTop(*c), 20) << "a moved row is at its new place at once";
        } else {
            EXPECT_GT(drawnTop(*c), 20) << "it glides up from where it stood";
            EXPECT_LT(drawnTop(*c), 20 + 2 * keyedRowsTestHeight + 0.5);
        }
    }
    at(0.5);
    if (reduced()) {
        EXPECT_FALSE(x->isVisible()) << "a new row waits unseen while the row that goes fades";
    } else {
        EXPECT_GT(opacity(*x), 0);
        EXPECT_LT(opacity(*x), 1);
    }
    EXPECT_LT(opacity(*b), 1);
    at(1);
    if (reduced()) {
        EXPECT_TRUE(x->isVisible());
        EXPECT_LT(opacity(*x), 1) << "it fades in once that one has gone";
        at(1);
    }
    EXPECT_EQ(drawnTop(*c), 20);
    EXPECT_EQ(drawnTop(*a), 20 + keyedRowsTestHeight);
    EXPECT_EQ(app::motionLookOf(*x), MotionLook{});
}

TEST_P(KeyedRowsTest, TheFirstListAndAHiddenOneChangeWithoutMotion)
{
    list({"a", "b"});
    EXPECT_EQ(app::motionLookOf(*field("a")), MotionLook{});
    list({"b", "c"});
    EXPECT_TRUE(keyed->leaving().empty()) << "a hidden list lets its rows go at once";
    EXPECT_EQ(app::motionLookOf(*field("c")), MotionLook{});
    show();
    keyed->clear();
    EXPECT_TRUE(keyed->rows().empty());
    EXPECT_TRUE(keyed->leaving().empty());
}

TEST_P(KeyedRowsTest, ARowThatComesBackWhileFadingIsKept)
{
    list({"a", "b"});
    show();
    QPointer<QWidget> b = field("b");
    list({"a"});
    at(0.5);
    list({"a", "b"});
    EXPECT_EQ(field("b"), b.data());
    EXPECT_TRUE(keyed->leaving().empty());
    EXPECT_FALSE(b->testAttribute(Qt::WA_TransparentForMouseEvents));
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(app::motionLookOf(*b), MotionLook{});
    EXPECT_EQ(made["b"], 1);
}

TEST_P(KeyedRowsTest, ARowThatCannotTakeItsChangeIsMadeAgainInItsPlace)
{
    list({"a", "b", "c"});
    show();
    QPointer<QWidget> b = field("b");
    remade = "b";
    list({"a", "b", "c"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    ASSERT_TRUE(field("b"));
    EXPECT_EQ(made["b"], 2);
    EXPECT_EQ(column->indexOf(field("b")), 2);
    EXPECT_EQ(app::motionLookOf(*field("b")), MotionLook{});
    EXPECT_EQ(field("b")->geometry().top(), 20 + keyedRowsTestHeight);
}

// A server may list an id twice: the row of its first place is the one row of that id, made with
// that place, and no second one is left behind, however the list goes on.
TEST_P(KeyedRowsTest, AListWithRepeatsShowsEachIdOnceAtItsFirstPlace)
{
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> repeats;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{"a", "b"}, {"b", "a", "b"}, {"b", "a"}},
        {{"a"}, {"a", "c", "c"}, {"a", "c"}},
        {{"a", "b", "c"}, {"c", "c", "a", "c", "d", "d"}, {"c", "a", "d"}},
        {{"a", "b"}, {"b", "b"}, {"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeats.size());
        keyed->clear();
        list(c.before);
        show();
        at(1);
        std::map<std::string, std::size_t> madeAt;
        std::vector<RowKey> ids(c.repeats.begin(), c.repeats.end());
        const auto makeAt = [&](const RowKey& id, std::size_t index) -> QWidget* {
            const auto& name = std::get<std::string>(id);
            madeAt[name] = index;
            auto* field = new QLineEdit(QString::fromStdString(name));
            field->setObjectName(QString::fromStdString(name));
            field->setFixedHeight(keyedRowsTestHeight);
            return field;
        };
        keyed->setRows(ids, makeAt);
        at(0.5);
        EXPECT_EQ(keyed->ids(), std::vector<RowKey>(c.shown.begin(), c.shown.end()));
        for (const auto& [name, index] : madeAt)
            EXPECT_EQ(c.repeats[index], name) << "made with the place it holds in the list given";
        std::vector<QWidget*> placed;
        for (int i = 1; i < column->count(); ++i) {
            QWidget* widget = column->itemAt(i)->widget();
            if (widget && std::count(keyed->rows().begin(), keyed->rows().end(), widget)) placed.push_back(widget);
        }
        EXPECT_EQ(placed, keyed->rows()) << "each row once, in order";
        at(1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.findChildren<QLineEdit*>().size(), c.shown.size());

        // The repeated list goes on to one without them: nothing of it stays.
        list({"z"});
        at(1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(window.findChildren<QLineEdit*>().size(), 1u);
        EXPECT_EQ(window.findChildren<QLineEdit*>().front(), field("z"));
        EXPECT_EQ(column->indexOf(field("z")), 1);
    }
}

// A field commits what it holds when it loses the focus; a row that leaves takes the focus with it
// but not to commit a half-typed edit for a record that is gone. A row that comes back while fading
// has its focus again.
TEST_P(KeyedRowsTest, ALeavingRowTakesItsUnsavedEditWithItSilently)
{
    list({"a", "b"});
    show();
    std::map<std::string, int> committed;
    for (const char* name : {"a", "b"})
        QObject::connect(field(name), &QLineEdit::editingFinished, &window, [&committed, name] { ++committed[name]; });
    QPointer<QLineEdit> b = field("b");
    b->setFocus();
    QTest::keyClicks(b, QStringLiteral(" half"));
    list({"a"});
    EXPECT_EQ(QApplication::focusWidget(), field("a")) << "the row before it, there being none after";
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(committed["b"], 0);

    QPointer<QLineEdit> a = field("a");
    a->setFocus();
    QTest::keyClicks(a, QStringLiteral(" more"));
    list({});
    at(0.5);
    list({"a"});
    ASSERT_EQ(field("a"), a.data());
    EXPECT_TRUE(a->hasFocus()) << "the focus nobody took meanwhile";
    EXPECT_EQ(a->text(), QStringLiteral("a more"));
    EXPECT_EQ(committed["a"], 0);
    // Back in the list, it commits as any field does.
    a->clearFocus();
    EXPECT_EQ(committed["a"], 1);
}

// The keyboard reaches listed rows only. A window that takes it again gives it to a listed field,
// which commits as the window hides, as any field does, and keeps what was typed; Tab passes the
// leaving rows by; a field whose row left while the window was elsewhere does not have it back.
TEST_P(KeyedRowsTest, TheKeyboardGoesToNoLeavingRowSoOnlyListedRowsCommit)
{
    list({"a", "b", "c"});
    show();
    std::map<std::string, int> committed;
    for (const char* name : {"a", "b", "c"})
        QObject::connect(field(name), &QLineEdit::editingFinished, &window, [&committed, name] { ++committed[name]; });
    QPointer<QLineEdit> c = field("c");
    field("b")->setFocus();
    QTest::keyClicks(field("b"), QStringLiteral(" half"));
    list({"c"});
    at(0.5);
    window.hide();
    show();
    EXPECT_EQ(QApplication::focusWidget(), c.data()) << "the first field the window offers is a listed one";
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.data());
    QTest::keyClicks(c, QStringLiteral(" more"));
    window.hide();
    EXPECT_EQ(committed["c"], 1);
    EXPECT_EQ(c->text(), QStringLiteral("c more"));
    EXPECT_EQ(committed["a"] + committed["b"], 0);

    show();
    ASSERT_EQ(QApplication::focusWidget(), c.data());
    QTest::keyClicks(c, QStringLiteral(" again"));
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    EXPECT_EQ(committed["c"], 2) << "leaving the window commits";
    list({});
    at(0.5);
    show();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    window.hide();
    EXPECT_EQ(committed["c"], 2);
    at(1);
}

// The keyboard stays in the list as its row leaves: on the row after it, else the one before, else
// on what follows the list; the leaving field commits nothing, with or without motion.
TEST_P(KeyedRowsTest, TheFocusOfALeavingRowGoesToTheNextRowElseThePreviousElseWhatFollowsTheList)
{
    auto* under = new QLineEdit(&window);
    under->setObjectName(QStringLiteral("under"));
    column->addWidget(under);
    show();
    struct Case {
        std::string focused;
        std::vector<std::string> after;
        bool animated;
        std::string focusGoesTo;
    };
    for (const Case& c : std::vector<Case>{{"b", {"a", "c"}, true, "c"},
                                           {"c", {"a", "b"}, true, "b"},
                                           {"b", {"a"}, true, "a"},
                                           {"a", {"c"}, false, "c"},
                                           {"b", {"c", "a"}, true, "c"},
                                           {"a", {}, true, "under"},
                                           {"c", {}, false, "under"}}) {
        list({}, false);
        list({"a", "b", "c"}, false);
        at(1);
        QPointer<QLineEdit> leaving = field(c.focused);
        int committed = 0;
        QObject::connect(leaving, &QLineEdit::editingFinished, &window, [&committed] { ++committed; });
        leaving->setFocus();
        QTest::keyClicks(leaving, QStringLiteral(" half"));
        list(c.after, c.animated);
        ASSERT_TRUE(QApplication::focusWidget()) << c.focused;
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focusGoesTo) << c.focused;
        at(1);
        EXPECT_EQ(committed, 0) << c.focused;
        QObject::disconnect(leaving, nullptr, &window, nullptr);
    }
}

// Pressing a row's own button from the keyboard to take the row away leaves the keyboard on the same
// button of the next row, so that the next press goes on where the last one was.
TEST_P(KeyedRowsTest, ARowTakenAwayByItsOwnButtonLeavesTheFocusOnTheNextRowsButton)
{
    show();
    std::vector<std::string> names{"a", "b", "c"};
    std::function<void()> relist;
    relist = [&] {
        keyed->setRows(std::vector<RowKey>(names.begin(), names.end()), [&](const RowKey& id, std::size_t) -> QWidget* {
            const auto name = std::get<std::string>(id);
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->addWidget(new QLineEdit(QString::fromStdString(name)));
            auto* remove = new QPushButton(QStringLiteral("Remove"));
            remove->setObjectName(QString::fromStdString(name + "-remove"));
            line->addWidget(remove);
            QObject::connect(remove, &QPushButton::clicked, &window, [&names, &relist, name] {
                names.erase(std::find(names.begin(), names.end(), name));
                relist();
            });
            return row;
        });
        QApplication::sendPostedEvents();
    };
    relist();
    at(1);
    window.findChild<QPushButton*>(QStringLiteral("a-remove"))->setFocus();
    for (const char* next : {"b-remove", "c-remove"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
        at(1);
    }
}

// Tab goes through the rows in the order they stand, rows made or moved later too, and then on to
// what stands below the list.
TEST_P(KeyedRowsTest, TabGoesThroughTheRowsInTheOrderTheyStand)
{
    auto* under = new QLineEdit(&window);
    under->setObjectName(QStringLiteral("under"));
    column->addWidget(under);
    list({"b", "c"});
    show();
    list({"b", "c", "d"});
    list({"a", "b", "d", "c"});
    at(1);
    field("a")->setFocus();
    std::vector<std::string> order;
    for (int press = 0; press < 5; ++press) {
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "d", "c", "under"}));
}

// Under Reduce Motion a leaving row keeps its room after the row it followed, also when that one was
// made again; otherwise it fades where it stood, out of the layout. Either way it stays put.
TEST_P(KeyedRowsTest, ARowLeavingAfterARowMadeAgainStaysWhereItStood)
{
    list({"a", "b", "c"});
    show();
    QPointer<QWidget> b = field("b");
    const QRect stood = b->geometry();
    remade = "a";
    list({"a", "c"});
    for (const double fraction : {0.0, 0.5, 0.9}) {
        at(fraction);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->geometry(), stood) << fraction;
    }
}

// The last row of a column with a gap over it gives back the gap with its room, over the motion.
TEST_P(KeyedRowsTest, TheRoomOfTheLastRowClosesWithTheGapAboveIt)
{
    column->setSpacing(6);
    list({"a"});
    show();
    const int tall = column->sizeHint().height();
    list({});
    EXPECT_EQ(column->sizeHint().height(), tall)
        << "nothing jumps as the row starts to go, and under Reduce Motion it keeps its room as it fades";
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    column->invalidate();
    EXPECT_EQ(column->sizeHint().height(), 20);
}

// The owner's widgets that a change moves glide with the rows on the shared layout motion: the
// footer under the list goes down as a row comes and up as one goes, from where it was drawn.
TEST_P(KeyedRowsTest, TheOwnersWidgetsUnderTheRowsGlideWithThem)
{
    auto* footer = new QWidget(&window);
    footer->setFixedHeight(20);
    column->insertWidget(column->count() - 1, footer);
    list({"a", "c"});
    show();
    const double stood = drawnTop(*footer);
    ASSERT_EQ(stood, 20 + 2 * keyedRowsTestHeight);
    list({"a", "b", "c"});
    at(0);
    EXPECT_EQ(drawnTop(*footer), reduced() ? stood + keyedRowsTestHeight : stood)
        << "drawn where it stood, or at its place at once under Reduce Motion";
    at(0.1);
    if (!reduced()) {
        EXPECT_GT(drawnTop(*footer), stood + 1);
        EXPECT_LT(drawnTop(*footer), stood + keyedRowsTestHeight - 1);
    }
    at(1);
    EXPECT_EQ(drawnTop(*footer), stood + keyedRowsTestHeight);
    EXPECT_EQ(app::motionLookOf(*footer), MotionLook{});
}

// A box that holds only its rows, in a column with something under it: rows that come open their
// room on the curve, and what follows the box glides down with it, as it glides up when rows go.
TEST_P(KeyedRowsTest, NewRowsOpenTheirRoomOnTheCurveAndWhatFollowsTheBoxGlides)
{
    const Box rows = makeBox();
    QWidget* box = rows.widget;
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    const auto listIn = [&rows](const std::vector<std::string>& names) { rows.listIn(names); };
    const auto drawnBottom = [&] { return below->geometry().top() + app::motionLookOf(*below).offset.y(); };
    listIn({"a"});
    show();
    const double stood = drawnBottom();
    ASSERT_EQ(stood, 20 + keyedRowsTestHeight);
    for (const auto& [names, shift] : std::vector<std::pair<std::vector<std::string>, int>>{
             {{"a", "b", "c"}, 2 * keyedRowsTestHeight}, {{"c"}, 0}}) {
        const double from = drawnBottom();
        listIn(names);
        at(0);
        if (!reduced()) {
            EXPECT_EQ(drawnBottom(), from) << names.size() << ": nothing under the box jumps as the change starts";
            EXPECT_EQ(box->height(), from - 20) << names.size();
            at(0.1);
            EXPECT_GT(std::abs(drawnBottom() - from), 1) << names.size();
            EXPECT_LT(std::abs(drawnBottom() - from), std::abs(stood + shift - from) - 1) << names.size();
            EXPECT_EQ(box->height(), drawnBottom() - 20) << names.size() << ": the box's room goes with it";
        }
        at(1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        column->activate();
        EXPECT_EQ(drawnBottom(), stood + shift) << names.size();
        EXPECT_EQ(box->height(), shift + keyedRowsTestHeight) << names.size();
    }
}

// Rows that go from the end of a box, every row at once or the last ones, fade where they stood
// while their room closes on the same curve (under Reduce Motion the box keeps its size until they
// have faded): the closing box never cuts them off, and what follows it moves up meanwhile.
TEST_P(KeyedRowsTest, RowsLeavingTheEndOfABoxFadeWhereTheyStoodAsTheirRoomCloses)
{
    const Box rows = makeBox();
    QWidget* box = rows.widget;
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    const auto listIn = [&rows](const std::vector<std::string>& names) { rows.listIn(names); };
    for (const std::vector<std::string>& stays : {std::vector<std::string>{}, {"a"}}) {
        SCOPED_TRACE(stays.size());
        listIn({"a", "b", "c"});
        show();
        at(1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        column->activate();
        const int tall = box->height();
        ASSERT_EQ(tall, 3 * keyedRowsTestHeight);
        std::vector<QRect> stood;
        for (QWidget* row : rows.rows->rows())
            if (std::find(stays.begin(), stays.end(), row->objectName().toStdString()) == stays.end())
                stood.push_back(test::drawnPart(*row).drawn);
        listIn(stays);
        ASSERT_EQ(rows.rows->leaving().size(), stood.size());
        const int closed = static_cast<int>(stays.size()) * keyedRowsTestHeight;
        for (const double fraction : {0.0, 0.25, 0.5}) {
            at(fraction);
            for (const QRect& place : stood) {
                const QWidget* seen = seenFadingAt(place);
                ASSERT_TRUE(seen) << fraction << ": what fades stands where the row stood, seen whole";
                EXPECT_LT(opacity(*seen), fraction > 0 ? 1.0 : 1.01) << fraction;
                EXPECT_GT(opacity(*seen), 0) << fraction;
            }
            if (reduced()) {
                EXPECT_EQ(box->height(), tall) << fraction << ": the room is kept while they fade";
                EXPECT_EQ(drawnTop(*below), 20 + tall) << fraction;
            } else if (fraction > 0) {
                EXPECT_LT(box->height(), tall - 1) << fraction << ": the room closes as they fade";
                EXPECT_GT(box->height(), closed + 1) << fraction;
                EXPECT_EQ(drawnTop(*below), 20 + box->height()) << fraction;
            }
        }
        at(1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        column->activate();
        EXPECT_TRUE(rows.rows->leaving().empty());
        EXPECT_EQ(test::leavingPicture(window), nullptr);
        EXPECT_EQ(box->height(), closed);
        EXPECT_EQ(drawnTop(*below), 20 + closed);
    }
}

// Rows that leave as a kept row with parts of its own grows: the glide holds the layouts the row
// goes through while it takes its new size, and the room the others give back closes within that
// same curve, what follows the box moving on it alone, not on a second curve after it.
TEST_P(KeyedRowsTest, ARoomClosingAsAKeptRowGrowsEndsWithTheOneCurve)
{
    using namespace std::chrono_literals;
    const Box rows = makeBox();
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    int tallA = keyedRowsTestHeight;
    const auto listIn = [&](const std::vector<std::string>& names) {
        QWidget* holder = rows.widget;
        rows.rows->setRows(
            std::vector<RowKey>(names.begin(), names.end()),
            [holder, &tallA](const RowKey& id, std::size_t) -> QWidget* {
                auto* row = new QWidget(holder);
                auto* inside = new QVBoxLayout(row);
                inside->setContentsMargins(0, 0, 0, 0);
                auto* part = new QWidget(row);
                part->setFixedHeight(std::get<std::string>(id) == "a" ? tallA : keyedRowsTestHeight);
                inside->addWidget(part);
                return row;
            },
            [&tallA](const RowKey& id, QWidget& row, std::size_t) {
                if (std::get<std::string>(id) == "a") row.layout()->itemAt(0)->widget()->setFixedHeight(tallA);
                return true;
            });
        QApplication::sendPostedEvents();
    };
    listIn({"a", "b", "c", "d"});
    show();
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    column->activate();
    ASSERT_EQ(drawnTop(*below), 20 + 4 * keyedRowsTestHeight);
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    tallA = 2 * keyedRowsTestHeight;
    listIn({"a", "b"});
    ASSERT_EQ(rows.rows->leaving().size(), 2u);
    const int end = 20 + 3 * keyedRowsTestHeight;
    // The list's curve, or under Reduce Motion the short ease-in-out, is over well within 0.4 s.
    std::vector<double> drawn{drawnTop(*below)};
    for (int frame = 0; frame < 25; ++frame) {
        test::playFrame(executor, clock, 16ms);
        drawn.push_back(drawnTop(*below));
    }
    EXPECT_EQ(drawn.back(), end) << "the curve's end is the change's end";
    EXPECT_EQ(rows.widget->height(), 3 * keyedRowsTestHeight);
    for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_LE(drawn[i], drawn[i - 1] + 0.5) << "it never turns back " << i;
}

// Rows that leave a list changed inside a motion around, which holds the layouts it goes through
// while a neighbour of the box grows on its curve: what follows the box never jumps, at that
// motion's end or after, and the box ends closed.
TEST_P(KeyedRowsTest, RowsLeavingAListChangedWithinAMotionAroundCloseTheirRoomWithoutAJump)
{
    auto* page = new QWidget(&window);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* grower = new QWidget(page);
    auto* growing = new QLabel(QStringLiteral("grows"), grower);
    growing->setFixedHeight(20);
    (new QVBoxLayout(grower))->addWidget(growing);
    grower->layout()->setContentsMargins(0, 0, 0, 0);
    grower->layout()->setSpacing(0);
    stack->addWidget(grower);
    auto* box = new QWidget(page);
    auto* rowStack = new QVBoxLayout(box);
    rowStack->setContentsMargins(0, 0, 0, 0);
    rowStack->setSpacing(0);
    stack->addWidget(box);
    column->insertWidget(1, page);
    auto* below = new QLabel(QStringLiteral("below"), &window);
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    auto* around = new app::LayoutMotion(*page, {2});
    const Box rows{box, new KeyedRows(*rowStack)};
    const auto listLabels = [&rows](const std::vector<std::string>& names) {
        QWidget* holder = rows.widget;
        rows.rows->setRows(std::vector<RowKey>(names.begin(), names.end()), [holder](const RowKey& id, std::size_t) -> QWidget* {
            auto* row = new QLabel(QString::fromStdString(std::get<std::string>(id)), holder);
            row->setFixedHeight(keyedRowsTestHeight);
            return row;
        });
    };
    listLabels({"a", "b", "c"});
    show();
    at(1);
    ManualExecutor executor;
    const auto found = test::watchChange(
        window, executor,
        [&] {
            around->play(app::Animation::standard(), [&] {
                auto* more = new QLabel(QStringLiteral("more"), grower);
                more->setFixedHeight(40);
                grower->layout()->addWidget(more);
                more->show();
                listLabels({"a"});
            });
        },
        {}, reduced());
    EXPECT_EQ(found, std::vector<std::string>{});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    column->activate();
    EXPECT_EQ(box->height(), keyedRowsTestHeight);
    EXPECT_EQ(below->geometry().top(), 20 + 60 + keyedRowsTestHeight);
}

// Lists in the rows of a kept list (a day's entries in its section), changed within the outer
// list's change: a row that leaves an inner list fades where it stood while its room closes on the
// outer list's curve from the change's first frame, the row below its box gliding up with it and
// the outer box following, never a frame behind nor on a curve after it; under Reduce Motion what
// stays keeps its place while the row fades and takes its new one at once as it has gone.
TEST_P(KeyedRowsTest, ARowLeavingAListInsideAKeptRowClosesItsRoomOnTheOuterListsCurve)
{
    using namespace std::chrono_literals;
    auto* outerBox = new QWidget(&window);
    auto* outerStack = new QVBoxLayout(outerBox);
    outerStack->setContentsMargins(0, 0, 0, 0);
    outerStack->setSpacing(0);
    column->insertWidget(1, outerBox);
    auto* outer = new KeyedRows(*outerStack);
    std::map<std::string, KeyedRows*> inner;
    using Groups = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const auto listAll = [&](const Groups& groups) {
        const auto listIn = [](KeyedRows& rows, QWidget& group, const std::vector<std::string>& names) {
            rows.setRows(std::vector<RowKey>(names.begin(), names.end()), [&group](const RowKey& id, std::size_t) -> QWidget* {
                auto* row = new QWidget(&group);
                row->setObjectName(QString::fromStdString(std::get<std::string>(id)));
                row->setFixedHeight(keyedRowsTestHeight);
                return row;
            });
        };
        std::vector<RowKey> ids;
        for (const auto& [name, rows] : groups) ids.emplace_back(name);
        outer->setRows(
            ids,
            [&](const RowKey& id, std::size_t index) -> QWidget* {
                auto* group = new QWidget(outerBox);
                group->setObjectName(QString::fromStdString(std::get<std::string>(id)));
                auto* stack = new QVBoxLayout(group);
                stack->setContentsMargins(0, 0, 0, 0);
                stack->setSpacing(0);
                inner[std::get<std::string>(id)] = new KeyedRows(*stack);
                listIn(*inner[std::get<std::string>(id)], *group, groups[index].second);
                return group;
            },
            [&](const RowKey& id, QWidget& group, std::size_t index) {
                listIn(*inner.at(std::get<std::string>(id)), group, groups[index].second);
                return true;
            });
        QApplication::sendPostedEvents();
    };
    listAll({{"a", {"a1", "a2"}}, {"b", {"b1"}}});
    show();
    at(1);
    QWidget* b = outer->row(RowKey{std::string("b")});
    ASSERT_TRUE(b);
    const double from = drawnTop(*b);
    ASSERT_EQ(from, 2 * keyedRowsTestHeight) << "in the outer box";
    const double to = from - keyedRowsTestHeight;
    const QRect stood = test::drawnPart(*inner.at("a")->row(RowKey{std::string("a1")})).drawn;

    ManualExecutor executor;
    const app::Animation& curve = app::Animation::gentle();
    bool fadeSeen = false;
    std::vector<double> path;
    const auto found = test::watchChange(
        // The change comes from the event loop, as a record from the server does.
        window, executor,
        [&] { QMetaObject::invokeMethod(&window, [&] { listAll({{"a", {"a2"}}, {"b", {"b1"}}}); }, Qt::QueuedConnection); },
        [&] {
            path.push_back(drawnTop(*b));
            EXPECT_NEAR(outerBox->height(), drawnTop(*b) + keyedRowsTestHeight, 1) << "the outer box follows, frame " << path.size();
            if (const QWidget* seen = seenFadingAt(stood); seen && opacity(*seen) > 0.05 && opacity(*seen) < 0.95) fadeSeen = true;
        },
        reduced());
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_GT(path.size(), 4u);
    const auto gone = std::find(path.begin() + 1, path.end(), to);
    if (reduced()) EXPECT_GT(gone - path.begin(), 3) << "the row keeps its room while it fades";
    for (std::size_t frame = 1; frame < path.size(); ++frame) {
        const double seconds = static_cast<double>(frame - 1) * 0.016;
        const double stillAt = path.begin() + static_cast<std::ptrdiff_t>(frame) < gone ? from : to;
        const double expected = reduced() ? stillAt : from + (to - from) * curve.curve.value(std::min(1.0, seconds / curve.duration));
        EXPECT_NEAR(path[frame], expected, 1.5) << "frame " << frame << ": " << ::testing::PrintToString(path);
    }
    EXPECT_TRUE(fadeSeen) << "the row fades where it stood";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    column->activate();
    EXPECT_TRUE(test::runningDurations(window).empty()) << "nothing plays after the one curve";
    EXPECT_EQ(drawnTop(*b), to);
    EXPECT_EQ(outerBox->height(), 2 * keyedRowsTestHeight);
}

// A box that shows only while it holds rows shows before its first row comes, so that the row comes
// in moving, and stays while its last row fades and its room closes.
TEST_P(KeyedRowsTest, ABoxShownWhileItHoldsRowsWaitsForItsLastRowToGo)
{
    const Box rows = makeBox();
    QWidget* box = rows.widget;
    rows.rows->hidesEmptyBox();
    rows.listIn({});
    show();
    EXPECT_TRUE(box->isHidden());
    rows.listIn({"a"});
    EXPECT_TRUE(box->isVisible());
    QWidget* a = rows.rows->row(RowKey{std::string("a")});
    ASSERT_TRUE(a);
    at(0);
    EXPECT_EQ(opacity(*a), 0) << "it comes in";
    at(1);
    const QRect stood = test::drawnPart(*a).drawn;
    rows.listIn({});
    ASSERT_EQ(rows.rows->leaving(), std::vector<QWidget*>{a});
    at(0.5);
    EXPECT_TRUE(box->isVisible());
    const QWidget* seen = seenFadingAt(stood);
    ASSERT_TRUE(seen) << "seen whole while it fades";
    EXPECT_GT(opacity(*seen), 0);
    EXPECT_LT(opacity(*seen), 1);
    at(1);
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box->isHidden());
    rows.listIn({"b"});
    EXPECT_TRUE(box->isVisible());
}

// Where the box's owner plays its layout changes, the last rows go with the box in one motion: they
// fade where they stood while their room and the space the box took close together, on one curve,
// and what follows the box glides up meanwhile (under Reduce Motion it waits for the fade).
TEST_P(KeyedRowsTest, TheLastRowsOfABoxThatHidesGoWithItsRoomOnOneCurve)
{
    const Box rows = makeBox();
    QWidget* box = rows.widget;
    auto* footer = new QWidget(&window);
    footer->setFixedHeight(20);
    column->insertWidget(2, footer);
    new app::LayoutMotion(window);
    rows.rows->hidesEmptyBox();
    rows.listIn({"a", "b"});
    show();
    at(1);
    ASSERT_EQ(footer->geometry().top(), 20 + 2 * keyedRowsTestHeight);

    rows.listIn({});
    at(0.5);
    // The rows themselves, or the picture of the box that held them.
    const std::vector<QWidget*> rowsGoing = rows.rows->leaving();
    const QWidget* going = rowsGoing.empty() ? test::leavingPicture(window) : rowsGoing.front();
    ASSERT_TRUE(going) << "what goes fades where it stood";
    EXPECT_GT(opacity(*going), 0);
    EXPECT_LT(opacity(*going), 1);
    if (reduced()) {
        EXPECT_EQ(drawnTop(*footer), 20 + 2 * keyedRowsTestHeight) << "nothing moves while it fades";
    } else {
        EXPECT_GT(drawnTop(*footer), 20) << "the room closes while the rows fade";
        EXPECT_LT(drawnTop(*footer), 20 + 2 * keyedRowsTestHeight);
    }
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(test::runningDurations(window).empty()) << "nothing plays after the one curve";
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(test::leavingPicture(window), nullptr);
    EXPECT_EQ(footer->geometry().top(), 20);
    EXPECT_EQ(app::motionLookOf(*footer), MotionLook{});
}

// Chips 60 wide in a flow 150 wide: two to a line.
// A list that asks it brings a row in where a leaving one is seen only once that one has faded,
// though that one was still gliding to its place as it went, drawn away from where it is laid out:
// in no frame is a row that comes seen over a row that goes.
TEST_P(KeyedRowsTest, ARowComesOnlyOnceALeavingRowDrawnAcrossItsPlaceHasFaded)
{
    using namespace std::chrono_literals;
    const Box rows = makeBox();
    rows.rows->setMotion({.comesOnceLeavingFaded = true});
    rows.listIn({"a", "b"});
    show();
    ManualExecutor executor;
    test::AnimationClock clock{executor};
    rows.listIn({"b"});
    // b glides up into a's room, a third of the way there.
    QPointer<QWidget> b = rows.rows->row(RowKey{std::string("b")});
    for (int frame = 0; frame < 4; ++frame) test::playFrame(executor, clock, 16ms);
    ASSERT_TRUE(b);
    rows.listIn({"c", "d"});
    std::vector<QPointer<QWidget>> going;
    for (QWidget* row : rows.rows->leaving()) going.emplace_back(row);
    ASSERT_EQ(going.size(), 2u) << "a and b fade";
    bool seenFading = false;
    for (int frame = 0; frame < 40; ++frame) {
        test::playFrame(executor, clock, 16ms);
        for (const auto& goes : going) {
            if (!goes || !goes->isVisible() || test::drawnOpacity(*goes) <= 0.05) continue;
            seenFading = seenFading || test::drawnOpacity(*goes) < 0.95;
            for (const QWidget* coming : rows.rows->rows())
                if (coming->isVisible() && test::drawnPart(*coming).drawn.intersects(test::drawnPart(*goes).drawn))
                    EXPECT_LE(test::drawnOpacity(*coming), 0.05)
                        << coming->objectName().toStdString() << " over " << goes->objectName().toStdString()
                        << " at " << test::drawnOpacity(*goes) << ", frame " << frame;
            }
    }
    EXPECT_TRUE(seenFading);
    for (const QWidget* coming : rows.rows->rows()) EXPECT_DOUBLE_EQ(test::drawnOpacity(*coming), 1);
}

class KeyedRowsFlowTest : public ::testing::Test {
protected:
    QWidget window;
    KeyedRows* keyed = nullptr;

    void SetUp() override
    {
        window.resize(150, 100);
        auto* flow = new app::FlowLayout(&window, 10, 10);
        keyed = new KeyedRows(*flow, 0, KeyedRows::Motion{app::ShiftFade{}, app::Animation::standard()});
    }
    void list(const std::vector<std::string>& names)
    {
        keyed->setRows(std::vector<RowKey>(names.begin(), names.end()), [this](const RowKey&, std::size_t) -> QWidget* {
            auto* chip = new QWidget(&window);
            chip->setFixedSize(60, 20);
            return chip;
        });
        settle();
    }
    static void settle()
    {
        for (int round = 0; round < 4; ++round) QApplication::sendPostedEvents();
    }
    // Shows a, b and c, the third on the second line.
    void showThree()
    {
        list({"a", "b", "c"});
        window.show();
        settle();
        ASSERT_EQ(keyed->row(RowKey{"c"})->pos(), QPoint(0, 30)) << "the third wraps";
    }
};

// Any layout that keeps its items in order takes rows: in a flow, a chip whose place changed glides
// there across and down, a leaving one fades where it stood, and a new one comes in at its place.
TEST_F(KeyedRowsFlowTest, AChipThatChangedPlacesGlidesAcrossTheFlow)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const auto drawnAt = [](const QWidget& chip) { return QPointF(chip.pos()) + app::motionLookOf(chip).offset; };
    showThree();
    QPointer<QWidget> a = keyed->row(RowKey{"a"});
    QWidget* b = keyed->row(RowKey{"b"});
    QWidget* c = keyed->row(RowKey{"c"});

    list({"b", "c", "d"});
    QWidget* d = keyed->row(RowKey{"d"});
    test::stepMotions(window, 0);
    EXPECT_EQ(drawnAt(*b), QPointF(70, 0));
    EXPECT_EQ(drawnAt(*c), QPointF(0, 30)) << "drawn where it stood";
    EXPECT_EQ(c->pos(), QPoint(70, 0)) << "and placed at once";
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pos(), QPoint(0, 0));
    EXPECT_EQ(app::motionLookOf(*d), (MotionLook{0, QPointF()}));
    test::stepMotions(window, 0.5);
    EXPECT_GT(drawnAt(*c).x(), 0);
    EXPECT_LT(drawnAt(*c).x(), 70);
    EXPECT_LT(drawnAt(*c).y(), 30);
    EXPECT_LT(app::motionLookOf(*a).opacity, 1);
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(drawnAt(*c), QPointF(70, 0));
    EXPECT_EQ(drawnAt(*d), QPointF(0, 30));
    EXPECT_EQ(app::motionLookOf(*d), MotionLook{});
}

// Two rows that change places pass each other halfway: the one going down is drawn under the one
// going up, whose words are seen there alone, never with the other's drawn over them.
TEST(KeyedRowsCrossingTest, RowsPassingEachOtherNeverDrawWordsOverWords)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    window.setPalette(palette);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    KeyedRows keyed(*column);
    const auto list = [&](const std::vector<std::string>& names) {
        keyed.setRows(std::vector<RowKey>(names.begin(), names.end()), [&](const RowKey& id, std::size_t) -> QWidget* {
            auto* label = new QLabel(std::get<std::string>(id) == "up" ? QStringLiteral("MMMMMMMM") : QStringLiteral("WWWWWWWW"));
            label->setFixedHeight(keyedRowsTestHeight);
            return label;
        });
        QApplication::sendPostedEvents();
    };
    list({"down", "up"});
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::sendPostedEvents();
    auto* up = keyed.row(RowKey{std::string("up")});
    auto* down = keyed.row(RowKey{std::string("down")});
    list({"up", "down"});
    const auto drawn = [](const QWidget& row) { return QRect((QPointF(row.pos()) + app::motionLookOf(row).offset).toPoint(), row.size()); };
    // Where they lie most over each other.
    QRect across;
    for (double fraction = 0; fraction < 1 && across.height() < keyedRowsTestHeight - 2; fraction += 0.02) {
        test::stepMotions(window, fraction);
        QApplication::sendPostedEvents();
        across = drawn(*up) & drawn(*down);
    }
    ASSERT_GT(across.height(), keyedRowsTestHeight / 2) << "they pass each other";
    // What the window shows where they cross, beside the row going up drawn alone on the window's ground.
    const QImage seen = window.grab(across).toImage().convertToFormat(QImage::Format_RGB32);
    QImage alone(across.size() * seen.devicePixelRatio(), QImage::Format_RGB32);
    alone.setDevicePixelRatio(seen.devicePixelRatio());
    alone.fill(Qt::white);
    QLabel same(static_cast<QLabel*>(up)->text());
    same.setPalette(palette);
    same.resize(up->size());
    same.render(&alone, drawn(*up).topLeft() - across.topLeft(), QRegion(), QWidget::DrawChildren);
    int apart = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (std::abs(qGray(seen.pixel(x, y)) - qGray(alone.pixel(x, y))) > 96) ++apart;
    EXPECT_EQ(apart, 0) << "the other row's words are drawn over the rising row's";
    test::stepMotions(window, 1);
}

// Under Reduce Motion a chip that leaves a flow keeps its place while it fades, the chips after it
// taking theirs beside it, never under it; once it has gone they close up at once.
TEST_F(KeyedRowsFlowTest, UnderReduceMotionALeavingChipKeepsItsPlaceUntilItHasFaded)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    showThree();
    QPointer<QWidget> a = keyed->row(RowKey{"a"});
    QWidget* b = keyed->row(RowKey{"b"});
    QWidget* c = keyed->row(RowKey{"c"});

    list({"b", "c"});
    for (const double fraction : {0.0, 0.5, 0.9}) {
        test::stepMotions(window, fraction);
        settle();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->pos(), QPoint(0, 0)) << fraction;
        EXPECT_EQ(b->pos(), QPoint(70, 0)) << fraction << ": beside the chip that goes";
        EXPECT_EQ(c->pos(), QPoint(0, 30)) << fraction;
    }
    EXPECT_LT(app::motionLookOf(*a).opacity, 1);
    test::stepMotions(window, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(b->pos(), QPoint(0, 0));
    EXPECT_EQ(c->pos(), QPoint(70, 0));
}

// A row whose height follows its width, taller in its narrow arrangement than at the width it has.
class KeyedRowsWrappingRow final : public QWidget {
public:
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width >= 100 ? keyedRowsTestHeight : 3 * keyedRowsTestHeight; }
    QSize sizeHint() const override { return {100, heightForWidth(100)}; }
    QSize minimumSizeHint() const override { return {40, heightForWidth(40)}; }
};

// Rows whose height follows their width take the height they have at the box's width as the middle
// one goes, not their narrow arrangement's: what stays is drawn where it stood and then where it
// ends, never lower while the other fades, and the leaving one keeps the room it was drawn in.
TEST_P(KeyedRowsTest, RowsWhoseHeightFollowsTheirWidthKeepTheirDrawnRoomAsOneGoes)
{
    auto* box = new QWidget(&window);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    column->insertWidget(1, box);
    auto* rows = new KeyedRows(*inner);
    const auto listIn = [rows, box](const std::vector<std::string>& names) {
        rows->setRows(std::vector<RowKey>(names.begin(), names.end()), [box](const RowKey& id, std::size_t) -> QWidget* {
            auto* row = new KeyedRowsWrappingRow;
            row->setParent(box);
            row->setObjectName(QString::fromStdString(std::get<std::string>(id)));
            row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            return row;
        });
        QApplication::sendPostedEvents();
    };
    listIn({"a", "b", "c"});
    show();
    QPointer<QWidget> b = rows->row(RowKey{std::string("b")});
    ASSERT_EQ(b->height(), keyedRowsTestHeight);
    ManualExecutor executor;
    std::vector<double> heightsOfB;
    const auto found = test::watchChange(window, executor, [&] { listIn({"a", "c"}); }, [&] {
        if (b && b->isVisible()) heightsOfB.push_back(b->height());
    }, reduced());
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_FALSE(heightsOfB.empty());
    EXPECT_EQ(*std::max_element(heightsOfB.begin(), heightsOfB.end()), keyedRowsTestHeight);
    EXPECT_EQ(drawnTop(*rows->row(RowKey{std::string("c")})), keyedRowsTestHeight);
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, KeyedRowsTest, ::testing::Bool());

// Under Reduce Motion, frame by frame on the virtual clock.
class KeyedRowsReducedTest : public KeyedRowsTest {};

// A list whose change keeps its curve (one that follows its record) plays it as without Reduce
// Motion, its rows only fading: a row comes in at its place and goes where it stood over the
// curve, without its rise, while its room opens or closes and carries the row below and what
// follows the box. A list whose change does not keep it fades on the short ease-in-out, nothing
// gliding: the rows take their new places at once, a row that goes keeping its room as it fades.
TEST_P(KeyedRowsReducedTest, AListThatKeepsItsCurveFadesItsRowsOnItAndOpensAndClosesTheirRoom)
{
    using namespace std::chrono_literals;
    const Box rows = makeBox();
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    rows.listIn({"a", "c"});
    show();
    const auto drawn = [](const QWidget& widget) { return widget.geometry().top() + app::motionLookOf(widget).offset.y(); };
    for (const bool keepsCurve : {true, false}) {
        const app::Animation& curve = app::Animation::gentle();
        app::KeyedRowsMotion change;
        change.animation = keepsCurve ? curve.keepingCurve() : curve;
        rows.rows->setMotion(std::move(change));
        for (const bool comes : {true, false}) {
            SCOPED_TRACE(std::string(keepsCurve ? "keeps its curve, " : "eases, ") + (comes ? "comes" : "goes"));
            ManualExecutor executor;
            test::AnimationClock clock{executor};
            QPointer<QWidget> b = comes ? nullptr : rows.rows->row(RowKey{std::string("b")});
            rows.listIn(comes ? std::vector<std::string>{"a", "b", "c"} : std::vector<std::string>{"a", "c"});
            if (comes) b = rows.rows->row(RowKey{std::string("b")});
            ASSERT_TRUE(b);
            QWidget* c = rows.rows->row(RowKey{std::string("c")});
            const double duration = keepsCurve ? 0.26 : 0.12;
            for (int frame = 1; frame <= 18; ++frame) {
                test::playFrame(executor, clock, 16ms);
                const double seconds = frame * 0.016;
                if (seconds > duration - 0.01) continue;
                ASSERT_TRUE(b) << frame;
                const double progress = (keepsCurve ? curve : app::Animation::reducedMotion()).curve.value(seconds / duration);
                EXPECT_NEAR(opacity(*b), comes ? progress : 1 - progress, 0.04) << frame;
                EXPECT_EQ(app::motionLookOf(*b).offset, QPointF()) << "no rise " << frame;
                if (keepsCurve) {
                    const double opened = comes ? progress : 1 - progress;
                    EXPECT_NEAR(drawn(*c), keyedRowsTestHeight * (1 + opened), 1.5) << "carried " << frame;
                    EXPECT_NEAR(drawn(*below), 20 + keyedRowsTestHeight * (2 + opened), 1.5) << frame;
                } else {
                    EXPECT_EQ(drawn(*c), 2 * keyedRowsTestHeight)
                        << (comes ? "at its place at once " : "under the row that goes, until it has gone ") << frame;
                }
            }
            test::playFrame(executor, clock, 16ms);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            column->activate();
            EXPECT_EQ(b.isNull(), !comes);
            EXPECT_EQ(drawn(*c), (comes ? 2 : 1) * keyedRowsTestHeight);
            EXPECT_EQ(drawn(*below), 20 + (comes ? 3 : 2) * keyedRowsTestHeight);
        }
    }
}

// Under Reduce Motion a change that stands still moves nothing while rows fade: frame by frame, the
// rows that go fade where they stood, seen whole and keeping their room, so that nothing that stays
// or comes lies under them; the rows listed stand still meanwhile (a new one waiting unseen, taking
// no room), and once the last has gone every row, and what follows the box, takes its new place at
// once, a new one fading in there.
TEST_P(KeyedRowsReducedTest, AChangeThatStandsStillKeepsTheRoomOfTheRowsThatGoUntilTheyHaveFaded)
{
    const Box rows = makeBox();
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    show();
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {{"a", "b", "c"}, {"x", "c"}},
        {{"a", "b"}, {"a", "x"}},
        {{"a", "b", "c"}, {"b"}},
        {{"a", "b", "c"}, {"x", "b", "c"}},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(::testing::PrintToString(change.after));
        rows.listIn(change.before);
        // What went fades first, then what came.
        at(1);
        at(1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        column->activate();
        std::vector<QRect> stood;
        for (QWidget* row : rows.rows->rows())
            if (std::find(change.after.begin(), change.after.end(), row->objectName().toStdString()) == change.after.end())
                stood.push_back(test::drawnPart(*row).drawn);
        const int placed = 20 + static_cast<int>(change.after.size()) * keyedRowsTestHeight;
        const int kept = 20 + static_cast<int>(change.before.size()) * keyedRowsTestHeight;
        ManualExecutor executor;
        int frames = 0;
        int fading = 0;
        int settled = 0;
        bool comingSeen = false;
        std::map<std::string, double> firstTop;
        const auto found = test::watchChange(
            window, executor, [&] { rows.listIn(change.after); },
            [&] {
                if (frames++ == 0) return;
                const bool going = !rows.rows->leaving().empty();
                for (std::size_t i = 0; i < change.after.size(); ++i) {
                    QWidget* row = rows.rows->row(RowKey{change.after[i]});
                    ASSERT_TRUE(row) << frames;
                    const bool isNew = std::find(change.before.begin(), change.before.end(), change.after[i]) ==
                                       change.before.end();
                    if (isNew && opacity(*row) > 0.05 && opacity(*row) < 0.95) comingSeen = true;
                    if (!going) {
                        EXPECT_EQ(drawnTop(*row), static_cast<int>(i) * keyedRowsTestHeight)
                            << change.after[i] << " at its new place in frame " << frames;
                        continue;
                    }
                    if (!row->isVisible()) continue;
                    const double top = firstTop.emplace(change.after[i], drawnTop(*row)).first->second;
                    EXPECT_EQ(drawnTop(*row), top) << change.after[i] << " stands still in frame " << frames;
                    for (const QRect& place : stood)
                        EXPECT_FALSE(test::drawnPart(*row).drawn.intersects(place))
                            << change.after[i] << " lies under a row that goes in frame " << frames;
                }
                EXPECT_EQ(drawnTop(*below), going ? kept : placed) << frames;
                if (!going) {
                    ++settled;
                    return;
                }
                ++fading;
                for (const QRect& place : stood) EXPECT_TRUE(seenFadingAt(place)) << "frame " << frames;
            });
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_GT(fading, 2) << "the rows that go fade";
        EXPECT_GT(settled, 0) << "and then give their room back";
        const bool comes = std::any_of(change.after.begin(), change.after.end(), [&](const std::string& name) {
            return std::find(change.before.begin(), change.before.end(), name) == change.before.end();
        });
        EXPECT_EQ(comingSeen, comes) << "a new row fades in at its place";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(test::leavingPicture(window), nullptr);
    }
}

// Under Reduce Motion a change that brings a row and takes another at another place moves nothing
// that fades and lays nothing over anything: the row that goes fades where it stood, the one that
// comes fades in where it ends, and what stays (the rows and what follows the box) stands where it
// stood until it takes its new place for good, never a place between.
TEST_P(KeyedRowsReducedTest, ARowThatComesAndOneThatGoesElsewhereFadeWhereTheyStandAndNothingLiesOverAnother)
{
    const Box rows = makeBox();
    auto* below = new QWidget(&window);
    below->setObjectName(QStringLiteral("below"));
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    show();
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> after;
        bool comesOnceLeavingFaded;
    } cases[] = {
        {{"a", "b", "c"}, {"a", "c", "x"}, false},
        {{"a", "b", "c"}, {"x", "a", "c"}, false},
        {{"a", "b", "c", "d"}, {"a", "c", "x", "d"}, false},
        {{"a", "b"}, {"b", "x"}, true},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(::testing::PrintToString(change.before) + " to " + ::testing::PrintToString(change.after));
        rows.rows->setMotion({.comesOnceLeavingFaded = change.comesOnceLeavingFaded});
        rows.rows->clear();
        QWidget* holder = rows.widget;
        rows.rows->setRows(std::vector<RowKey>(change.before.begin(), change.before.end()),
                           [holder](const RowKey& id, std::size_t) -> QWidget* {
                               auto* row = new QWidget(holder);
                               row->setObjectName(QString::fromStdString(std::get<std::string>(id)));
                               row->setFixedHeight(keyedRowsTestHeight);
                               return row;
                           },
                           {}, false);
        QApplication::sendPostedEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        column->activate();
        // Where each is seen, frame by frame: its top in the window, and how opaque it is drawn.
        struct Seen {
            QRect drawn;
            double opacity = 0;
        };
        std::vector<std::map<std::string, Seen>> frames;
        ManualExecutor executor;
        const auto found = test::watchChange(
            window, executor, [&] { rows.listIn(change.after); },
            [&] {
                std::map<std::string, Seen> frame;
                std::vector<QWidget*> shown = rows.rows->rows();
                for (QWidget* row : rows.rows->leaving()) shown.push_back(row);
                shown.push_back(below);
                for (QWidget* row : shown)
                    if (row->isVisible() && test::drawnOpacity(*row) > 0.02)
                        frame[row->objectName().toStdString()] = {test::drawnPart(*row).drawn, test::drawnOpacity(*row)};
                frames.push_back(std::move(frame));
            },
            true);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_GT(frames.size(), 4u);
        const auto listed = [](const std::vector<std::string>& names, const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        std::map<std::string, std::vector<QRect>> paths;
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            for (const auto& [name, seen] : frames[frame]) paths[name].push_back(seen.drawn);
            for (auto one = frames[frame].begin(); one != frames[frame].end(); ++one)
                for (auto other = std::next(one); other != frames[frame].end(); ++other)
                    EXPECT_FALSE(one->second.drawn.intersects(other->second.drawn))
                        << one->first << " at " << one->second.opacity << " and " << other->first << " at "
                        << other->second.opacity << " over each other, frame " << frame;
        }
        for (const auto& [name, path] : paths) {
            const bool goes = !listed(change.after, name) && name != "below";
            const bool comes = !listed(change.before, name) && name != "below";
            const QRect stood = path.front();
            const QRect ends = path.back();
            bool arrived = false;
            for (std::size_t at = 0; at < path.size(); ++at) {
                if (goes)
                    EXPECT_EQ(path[at], stood) << name << " moves as it fades, seen " << at;
                else if (comes)
                    EXPECT_EQ(path[at], ends) << name << " comes in at a place it leaves, seen " << at;
                else
                    EXPECT_TRUE(path[at] == stood || (path[at] == ends && (arrived = true)))
                        << name << " between its places at " << path[at].top() << ", seen " << at;
                if (arrived) EXPECT_EQ(path[at], ends) << name << " goes back, seen " << at;
            }
        }
    }
}

// Under Reduce Motion a row that goes as a new row comes above it keeps its room in the box: it
// fades there, where it stood, and what follows the box stays under it, the new row coming once it
// has gone.
TEST_P(KeyedRowsReducedTest, ARowThatGoesUnderANewOneFadesInItsRoomInTheBox)
{
    const Box rows = makeBox();
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    column->insertWidget(2, below);
    show();
    rows.listIn({"a", "b"});
    at(1);
    QPointer<QWidget> b = rows.rows->row(RowKey{std::string("b")});
    rows.listIn({"x", "a"});
    for (const double fraction : {0.0, 0.5}) {
        at(fraction);
        ASSERT_TRUE(b);
        EXPECT_EQ(seenFadingAt(QRect(0, 20 + keyedRowsTestHeight, window.width(), keyedRowsTestHeight)), b.data())
            << fraction << ": it fades where it stood";
        EXPECT_EQ(drawnTop(*below), 20 + 2 * keyedRowsTestHeight) << fraction;
    }
    at(1);
    at(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    column->activate();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(drawnTop(*below), 20 + 2 * keyedRowsTestHeight);
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, KeyedRowsReducedTest, ::testing::Values(true));

// Rows that come among a list's rows and after them a few frames into the entrance of the page that
// shows it (fading in, rising or sliding in) play their own rise inside it as a user sees it: drawn
// as they are in every frame, never a still picture of the list, and the page's entrance plays on.
TEST(KeyedRowsEntranceTest, RowsThatComeDuringThePagesEntrancePlayTheirOwnMotionInIt)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const struct {
        const char* entrance;
        MotionLook from;
    } entrances[] = {
        {"fades in", {0, {}}},
        {"rises as it fades in", {0, {0, 16}}},
        {"slides in", {1, {40, 0}}},
    };
    for (const auto& entrance : entrances) {
        SCOPED_TRACE(entrance.entrance);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* page = new QWidget(&window);
        auto* stack = new QVBoxLayout(page);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        auto* heading = new QLabel(QStringLiteral("Sources"), page);
        stack->addWidget(heading);
        auto* box = new QWidget(page);
        auto* rowsLayout = new QVBoxLayout(box);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(0);
        stack->addWidget(box);
        column->addWidget(page);
        column->addStretch(1);
        KeyedRows rows(*rowsLayout, 0, app::KeyedRowsMotion{{QSizeF(0, 6), QSizeF(0, 0)}, app::Animation::standard()});
        const auto listIn = [&](const std::vector<std::string>& names) {
            rows.setRows(std::vector<RowKey>(names.begin(), names.end()), [box](const RowKey& id, std::size_t) -> QWidget* {
                auto* row = new QLabel(QString::fromStdString(std::get<std::string>(id)), box);
                row->setFixedHeight(keyedRowsTestHeight);
                return row;
            });
        };
        listIn({"Brief", "Glossary"});
        page->hide();
        window.resize(240, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();

        ManualExecutor executor;
        std::vector<double> comingSeen;
        std::vector<double> pageSeen;
        int frames = 0;
        const auto found = test::watchChange(
            window, executor,
            [&] {
                page->show();
                app::changeLook(*page, entrance.from, {}, app::Animation::gentle());
            },
            [&] {
                if (++frames == 4) listIn({"Brief", "Board notes", "Glossary", "Gate plan"});
                for (const char* name : {"Board notes", "Gate plan"})
                    if (QWidget* coming = rows.row(RowKey{std::string(name)}))
                        comingSeen.push_back(app::motionLookOf(*coming).opacity);
                pageSeen.push_back(app::motionLookOf(*page).opacity * (1 + app::motionLookOf(*page).offset.manhattanLength()));
            });
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_TRUE(std::any_of(comingSeen.begin(), comingSeen.end(), [](double seen) { return seen > 0.05 && seen < 0.95; }))
            << "the rows rise in on their own: " << ::testing::PrintToString(comingSeen);
        EXPECT_GT(std::set<double>(pageSeen.begin(), pageSeen.end()).size(), 2U) << "the page enters meanwhile";
        EXPECT_EQ(app::motionLookOf(*page), MotionLook{});
        ASSERT_EQ(rows.rows().size(), 4U);
        for (QWidget* row : rows.rows()) EXPECT_EQ(app::motionLookOf(*row), MotionLook{});
    }
}

using ScreenshotBusKeyedRows = test::OverScreenReaderBus<::testing::Test>;

// The field of a leaving row is not told as focused once more as it loses the keyboard: the field
// the keyboard goes to is the one focus told.
TEST_F(ScreenshotBusKeyedRows, OnlyTheFieldTheKeyboardGoesToIsTold)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* keyed = new KeyedRows(*column);
    const auto list = [keyed](const std::vector<std::string>& names) {
        keyed->setRows(std::vector<RowKey>(names.begin(), names.end()), [](const RowKey& id, std::size_t) -> QWidget* {
            auto* field = new QLineEdit(QString::fromStdString(std::get<std::string>(id)));
            field->setAccessibleName(field->text());
            return field;
        });
        QApplication::sendPostedEvents();
    };
    list({"a", "b", "c"});
    const auto field = [keyed](const char* name) { return keyed->rowAs<QLineEdit>(RowKey{std::string(name)}); };
    ASSERT_TRUE(test::keyboardTo(*field("b")));
    QObject* next = field("c");
    EXPECT_EQ(test::focusToldWhile([&] { list({"a", "c"}); }), std::vector<QObject*>{next});
    EXPECT_EQ(QApplication::focusWidget(), next);
}

} // namespace
} // namespace kestrove

