#include "tests/Kestrove/Shell/MotionWatch.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPropertyAnimation>
#include <QProxyStyle>
#include <QRegion>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace kestrove::test {
namespace {

// A window whose frames the test sets by hand while a long motion runs in it.
struct WatchedWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QVariantAnimation* motion = nullptr;

    WatchedWindow() { window->resize(300, 300); }
    void startMotion()
    {
        motion = new QVariantAnimation(window.get());
        motion->setDuration(100000);
        motion->setStartValue(0.0);
        motion->setEndValue(1.0);
        motion->start();
    }
    // Plays `frames` frames of a change: `at` sets frame i's state; the motion ends after them.
    // `deletesLater`: what frame i deletes later is deleted once they have played, as the event loop
    // does after a run of frames played at once. `fromRest` false: the motion already runs as the
    // watch first looks, at frame 1.
    std::vector<MotionFinding> play(int frames, const std::function<void(int)>& at, bool deletesLater = false,
                                    bool fromRest = true)
    {
        window->show();
        MotionWatch watch({window.get()});
        if (fromRest) watch.frame("before");
        startMotion();
        for (int i = 1; i <= frames; ++i) {
            at(i);
            if (!deletesLater) QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            watch.frame("change");
        }
        motion->stop();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watch.frame("after");
        watch.finish();
        return watch.findings();
    }
};

std::vector<std::string> rules(const std::vector<MotionFinding>& findings)
{
    std::vector<std::string> names;
    for (const auto& finding : findings) names.push_back(finding.rule + " " + finding.widget.substr(finding.widget.rfind(' ') + 1));
    return names;
}

// A neighbour that takes its new place in one frame jumps; one that glides there over the frames
// does not, and neither does one that stays put, nor blank room that narrows at once, which the
// screen does not show. So too where the motion already runs as the watch first looks.
TEST(MotionWatchTest, ANeighbourThatTakesItsPlaceAtOnceJumps)
{
    struct Case {
        bool glides;
        // Watched from before the motion starts, or first as it runs.
        bool fromRest;
    };
    for (const auto& c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        const bool glides = c.glides;
        SCOPED_TRACE(c.fromRest ? "watched from rest" : "watched first as the motion runs");
        WatchedWindow shown;
        auto* moving = new QLabel(QStringLiteral("moving"), shown.window.get());
        moving->setObjectName(QStringLiteral("moving"));
        moving->setGeometry(0, 100, 100, 20);
        auto* still = new QLabel(QStringLiteral("still"), shown.window.get());
        still->setObjectName(QStringLiteral("still"));
        still->setGeometry(0, 200, 100, 20);
        auto* room = new QWidget(shown.window.get());
        room->setObjectName(QStringLiteral("room"));
        room->setGeometry(0, 250, 200, 20);
        const auto findings = shown.play(
            10,
            [&](int frame) {
                moving->move(0, glides ? 100 - 6 * frame : frame < 3 ? 100 - frame : 40);
                room->resize(frame == 1 ? 80 : room->width(), 20);
            },
            false, c.fromRest);
        EXPECT_EQ(rules(findings), glides ? std::vector<std::string>{} : std::vector<std::string>{"jumps QLabel#moving"})
            << glides;
    }
}

// A view that takes its new place in one frame while wholly clear is not seen to move: faded out
// where it stood, or left there as a picture of it that fades, and faded in where it ends, it
// neither jumps, detours nor (under Reduce Motion) travels. Seen however faintly on either side of
// its step, it jumps.
TEST(MotionWatchTest, AViewThatMovesWhileWhollyClearIsNotSeenToMove)
{
    struct Case {
        const char* name;
        // Its opacity in the frame before its step (frame 5) and in the frame of it.
        double before;
        double at;
        // A picture of it fades where it stood from the step on.
        bool picture;
        bool reduceMotion;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"clear on both sides", 0, 0, false, false, {}},
        {"handed to its picture", 1, 0, true, false, {}},
        {"handed to its picture under Reduce Motion", 1, 0, true, true, {}},
        {"faint before", 0.3, 0, false, false, {"jumps QLabel#moving"}},
        {"shown before, with no picture", 1, 0, false, false, {"jumps QLabel#moving"}},
        {"shown at once at its new place", 0, 1, false, false, {"jumps QLabel#moving"}},
    };
    for (const auto& test : cases) {
        WatchedWindow shown;
        auto* moving = new QLabel(QStringLiteral("moving"), shown.window.get());
        moving->setObjectName(QStringLiteral("moving"));
        moving->setGeometry(0, 100, 100, 20);
        QLabel* picture = nullptr;
        // Out where it stands (or its picture), in where it ends.
        const auto opacity = [&test](int frame) {
            if (frame == 4) return test.before;
            if (frame == 5) return test.at;
            return frame < 5 ? (test.picture ? 1 : 1 - frame / 4.0) : (frame - 5) / 5.0;
        };
        shown.window->show();
        MotionWatch watch({shown.window.get()}, {}, test.reduceMotion);
        watch.frame("before");
        shown.startMotion();
        for (int frame = 1; frame <= 10; ++frame) {
            app::setMotionLook(*moving, {opacity(frame), {}});
            moving->move(0, frame < 5 ? 100 : 40);
            if (test.picture && frame == 5) {
                picture = new QLabel(QStringLiteral("moving"), shown.window.get());
                picture->setObjectName(QStringLiteral("leavingPicture"));
                picture->setGeometry(0, 100, 100, 20);
                picture->show();
            }
            if (picture) {
                app::setMotionLook(*picture, {1 - (frame - 5) / 4.0, {}});
                picture->setVisible(frame < 10);
            }
            watch.frame("change");
        }
        shown.motion->stop();
        watch.frame("after");
        watch.finish();
        EXPECT_EQ(rules(watch.findings()), test.found) << test.name;
    }
    // Away and back while wholly clear, it detours nowhere it is seen.
    WatchedWindow shown;
    auto* moving = new QLabel(QStringLiteral("moving"), shown.window.get());
    moving->setObjectName(QStringLiteral("moving"));
    moving->setGeometry(0, 100, 100, 20);
    const auto findings = shown.play(10, [&](int frame) {
        app::setMotionLook(*moving, {frame < 4 ? 1 - frame / 4.0 : frame < 9 ? 0 : (frame - 8) / 2.0, {}});
        moving->move(0, frame >= 5 && frame <= 7 ? 40 : 100);
    });
    EXPECT_EQ(rules(findings), std::vector<std::string>{});
}

// Under Reduce Motion a change may stand still: a neighbour takes its new place at once as the
// change is made, or as the fade of what went ends, but one that jumps in between still jumps; and
// what comes or goes only fades, so one drawn away from its place while it fades travels.
TEST(MotionWatchTest, UnderReduceMotionANeighbourStepsOnlyAtTheChangeOrItsEndAndAFadeStaysInPlace)
{
    struct Case {
        const char* name;
        // The frame (of 10, then the end) in which the neighbour takes its new place.
        int stepAt;
        double rise;
        bool reduceMotion;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"at once with the change", 1, 0, true, {}},
        {"once the fade has ended", 11, 0, true, {}},
        {"in the middle of the fade", 6, 0, true, {"jumps QLabel#neighbour"}},
        {"at once without Reduce Motion", 1, 0, false, {"jumps QLabel#neighbour"}},
        {"a fade that rises", 1, 6, true, {"travels QLabel#fading"}},
        {"a fade that rises without Reduce Motion", 11, 6, false, {"jumps QLabel#neighbour"}},
    };
    for (const auto& test : cases) {
        WatchedWindow shown;
        auto* neighbour = new QLabel(QStringLiteral("neighbour"), shown.window.get());
        neighbour->setObjectName(QStringLiteral("neighbour"));
        neighbour->setGeometry(0, 100, 100, 20);
        auto* fading = new QLabel(QStringLiteral("fading"), shown.window.get());
        fading->setObjectName(QStringLiteral("fading"));
        fading->setGeometry(0, 50, 100, 20);
        app::setMotionLook(*fading, {0, {}});
        shown.window->show();
        MotionWatch watch({shown.window.get()}, {}, test.reduceMotion);
        watch.frame("before");
        shown.startMotion();
        for (int frame = 1; frame <= 10; ++frame) {
            if (frame == test.stepAt) neighbour->move(0, 60);
            app::setMotionLook(*fading, {frame / 10.0, QPointF(0, test.rise * (1 - frame / 10.0))});
            watch.frame("change");
        }
        shown.motion->stop();
        if (test.stepAt == 11) neighbour->move(0, 60);
        watch.frame("after");
        watch.finish();
        EXPECT_EQ(rules(watch.findings()), test.found) << test.name;
    }
}

// What stays is drawn where it stood or where it ends: one that goes away and back detours, with
// or without Reduce Motion, however smoothly; under Reduce Motion so does one that stops between
// its two places. What fades under Reduce Motion stays where it stood before the change, a leaving
// picture deleted as its fade ends too.
TEST(MotionWatchTest, WhatStaysIsDrawnOnlyWhereItStoodOrEndsAndUnderReduceMotionWhatFadesWhereItStood)
{
    struct Case {
        const char* name;
        bool reduceMotion;
        // The neighbour's top in frame i of 10, and after them; it stands at 100 before.
        std::function<int(int)> neighbourAt;
        // How far the fading label is moved as the change is made, and the leaving picture each frame.
        int fadeMovedBy;
        int pictureRise;
        std::vector<std::string> found;
        // The frame the label's fade takes its first step in, and whether it is deleted as it ends.
        int fadeFrom = 1;
        bool fadeDeleted = false;
        // How far above the picture its view stood before the change, hidden as the picture came;
        // none without a view.
        std::optional<int> viewAbove = {};
    };
    const auto stays = [](int) { return 100; };
    const std::vector<Case> cases = {
        {"standing still", true, stays, 0, 0, {}},
        {"stepping at the change", true, [](int frame) { return frame >= 1 ? 60 : 100; }, 0, 0, {}},
        {"away at the change and back at the end", true, [](int frame) { return frame <= 10 ? 130 : 100; }, 0, 0,
         {"detours QLabel#neighbour"}},
        {"a stop between its places", true, [](int frame) { return frame <= 10 ? 80 : 60; }, 0, 0,
         {"detours QLabel#neighbour"}},
        {"gliding between its places", false, [](int frame) { return 100 - 4 * std::min(frame, 10); }, 0, 0, {}},
        {"gliding away and back", false, [](int frame) { return 100 + 6 * std::min(frame, 10 - std::min(frame, 10)); },
         0, 0, {"detours QLabel#neighbour"}},
        {"a fade moved as the change is made", true, stays, 20, 0, {"travels QLabel#fading"}},
        {"a fade moved as the change is made, a frame before its first step, and deleted as it ends", true, stays,
         20, 0, {"travels QLabel#fading"}, 2, true},
        {"a leaving picture that sinks and is deleted", true, stays, 0, 2, {"travels QLabel#leavingPicture"}},
        {"a leaving picture where its view stood", true, stays, 0, 0, {}, 1, false, 0},
        {"a leaving picture away from where its view stood", true, stays, 0, 0, {"travels QLabel#leavingPicture"}, 1,
         false, 40},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        WatchedWindow shown;
        auto* neighbour = new QLabel(QStringLiteral("neighbour"), shown.window.get());
        neighbour->setObjectName(QStringLiteral("neighbour"));
        neighbour->setGeometry(0, 100, 100, 20);
        auto* fading = new QLabel(QStringLiteral("fading"), shown.window.get());
        fading->setObjectName(QStringLiteral("fading"));
        fading->setGeometry(0, 20, 100, 20);
        auto* view = new QLabel(QStringLiteral("Gone"), shown.window.get());
        view->setGeometry(0, 200 - test.viewAbove.value_or(0), 100, 20);
        view->setVisible(test.viewAbove.has_value());
        shown.window->show();
        MotionWatch watch({shown.window.get()}, {}, test.reduceMotion);
        watch.frame("before");
        shown.startMotion();
        view->hide();
        auto* picture = new QLabel(QStringLiteral("Gone"), shown.window.get());
        picture->setObjectName(QStringLiteral("leavingPicture"));
        picture->setGeometry(0, 200, 100, 20);
        picture->show();
        fading->move(0, 20 + test.fadeMovedBy);
        for (int frame = 1; frame <= 10; ++frame) {
            neighbour->move(0, test.neighbourAt(frame));
            app::setMotionLook(*fading, {frame < test.fadeFrom ? 1 : 1 - frame / 11.0, {}});
            app::setMotionLook(*picture, {1 - frame / 11.0, {}});
            picture->move(0, 200 + test.pictureRise * frame);
            watch.frame("change");
        }
        shown.motion->stop();
        delete picture;
        if (test.fadeDeleted)
            delete fading;
        else
            app::setMotionLook(*fading, {});
        neighbour->move(0, test.neighbourAt(11));
        watch.frame("after");
        watch.finish();
        EXPECT_EQ(rules(watch.findings()), test.found);
    }
}

// A fading widget in a box that closed before the fade's middle is unseen, one deleted at the
// fade's end (a leaving picture) too; one that fades where it stands, or below the window's edge,
// is not.
TEST(MotionWatchTest, AFadeWithNoRoomLeftIsUnseen)
{
    const struct {
        int room;
        bool deletedAtTheEnd;
    } cases[] = {{0, false}, {0, true}, {30, false}, {30, true}};
    for (const auto& shape : cases) {
        SCOPED_TRACE(std::to_string(shape.room) + (shape.deletedAtTheEnd ? " deleted" : ""));
        WatchedWindow shown;
        auto* box = new QWidget(shown.window.get());
        box->setGeometry(0, 50, 200, 30);
        QPointer<QLabel> fading = new QLabel(QStringLiteral("leaving"), box);
        fading->setObjectName(QStringLiteral("fading"));
        fading->setGeometry(0, 0, 200, 30);
        auto* below = new QLabel(QStringLiteral("below"), shown.window.get());
        below->setGeometry(0, 400, 200, 30);
        const auto findings = shown.play(6, [&](int frame) {
            box->resize(200, shape.room ? shape.room : std::max(0, 30 - 10 * frame));
            if (shape.deletedAtTheEnd && frame == 6) delete fading;
            if (fading) app::setMotionLook(*fading, {1 - frame / 7.0, {}});
            app::setMotionLook(*below, {1 - frame / 7.0, {}});
        });
        EXPECT_EQ(rules(findings), shape.room ? std::vector<std::string>{} : std::vector<std::string>{"unseen QLabel#fading"});
    }
}

// A leaving picture cut to a sliver by its mask, or hidden, while it is still drawn well above
// nothing is unseen, however whole it was in the frames before; one cut or hidden only as it has
// nearly faded is not, nor one masked to most of itself.
TEST(MotionWatchTest, ALeavingPictureMaskedOrHiddenWhileStillOpaqueIsUnseen)
{
    struct Case {
        const char* name;
        // From this frame of 6 on, the picture is masked to `rows` of its 30 rows, or hidden at none.
        int cutAt;
        int rows;
        bool unseen;
    };
    const std::vector<Case> cases = {
        {"masked to a sliver as it starts to fade", 2, 2, true},
        {"hidden as it starts to fade", 3, 0, true},
        {"masked to a sliver once nearly faded", 6, 2, false},
        {"hidden once nearly faded", 6, 0, false},
        {"masked to most of itself", 2, 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedWindow shown;
        auto* picture = new QLabel(QStringLiteral("Delta"), shown.window.get());
        picture->setObjectName(QStringLiteral("leavingPicture"));
        picture->setGeometry(0, 50, 200, 30);
        const auto findings = shown.play(6, [&](int frame) {
            app::setMotionLook(*picture, {1 - frame / 7.0, {}});
            if (frame < c.cutAt) return;
            if (c.rows)
                picture->setMask(QRegion(0, 0, 200, c.rows));
            else
                picture->hide();
        });
        EXPECT_EQ(rules(findings), c.unseen ? std::vector<std::string>{"unseen QLabel#leavingPicture"} : std::vector<std::string>{});
    }
}

// A leaving picture taken with nothing in it where words showed shows nothing going, though it
// stands in full view at an opacity the eye sees; one that holds what went, even in part, is seen,
// and one standing for a view that drew nothing loses nothing.
TEST(MotionWatchTest, ALeavingPictureWithNothingInItIsUnseen)
{
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "empty");
        WatchedWindow shown;
        QPointer<QLabel> went = new QLabel(QStringLiteral("K7Q-2MX"), shown.window.get());
        went->setGeometry(0, 50, 120, 30);
        QPixmap look(120, 30);
        look.fill(Qt::transparent);
        if (drawn) {
            QPainter painter(&look);
            painter.fillRect(10, 10, 20, 10, Qt::black);
        }
        auto* picture = new QLabel(shown.window.get());
        picture->setObjectName(QStringLiteral("leavingPicture"));
        picture->setPixmap(look);
        picture->setGeometry(0, 50, 120, 30);
        picture->hide();
        const auto findings = shown.play(6, [&](int frame) {
            if (frame == 1) {
                delete went;
                picture->show();
            }
            app::setMotionLook(*picture, {1 - frame / 7.0, {}});
        });
        EXPECT_EQ(rules(findings), drawn ? std::vector<std::string>{} : std::vector<std::string>{"unseen QLabel#leavingPicture"});
    }
    // A blank view's empty picture.
    WatchedWindow shown;
    QPixmap nothing(120, 30);
    nothing.fill(Qt::transparent);
    auto* blankWent = new QWidget(shown.window.get());
    blankWent->setGeometry(0, 50, 120, 30);
    auto* picture = new QLabel(shown.window.get());
    picture->setObjectName(QStringLiteral("leavingPicture"));
    picture->setPixmap(nothing);
    picture->setGeometry(0, 50, 120, 30);
    picture->hide();
    const auto findings = shown.play(6, [&](int frame) {
        if (frame == 1) {
            delete blankWent;
            picture->show();
        }
        app::setMotionLook(*picture, {1 - frame / 7.0, {}});
    });
    EXPECT_EQ(rules(findings), std::vector<std::string>{});
}

// A widget of the app that leaves while another of its type takes its place is replaced where the
// new one shows what it showed, however the old one goes: deleted at once or later, only hidden,
// fading out or behind a leaving picture of it (a cross-fade of the same thing). Where the new one
// shows something else, the old one counts only if it is deleted at once without fading: one only
// hidden may be a view's other state, and one that fades out, or whose leaving picture fades at
// its place, leaves as a user sees. A plain Qt widget made again says nothing of the app's views.
TEST(MotionWatchTest, AViewMadeAgainInItsPlaceIsReplacedHoweverTheOldOneGoes)
{
    enum class Goes { deleted, hiddenDeletedLater, standingDeletedLater, hidden, fades, picture, hiddenBehindPicture };
    enum class Kind { words, symbol, plain };
    const struct {
        const char* name;
        Goes goes;
        Kind kind;
        bool same;
        bool replaced;
    } cases[] = {
        {"deleted at once", Goes::deleted, Kind::words, false, true},
        {"hidden and deleted later", Goes::hiddenDeletedLater, Kind::words, true, true},
        {"left standing and deleted later", Goes::standingDeletedLater, Kind::words, true, true},
        {"hidden, the same words", Goes::hidden, Kind::words, true, true},
        {"hidden, the same symbol", Goes::hidden, Kind::symbol, true, true},
        {"hidden, other words", Goes::hidden, Kind::words, false, false},
        {"hidden, another symbol", Goes::hidden, Kind::symbol, false, false},
        {"fading out as the same comes", Goes::fades, Kind::words, true, true},
        {"fading out as another comes", Goes::fades, Kind::words, false, false},
        {"hidden behind its leaving picture as the same comes", Goes::hiddenBehindPicture, Kind::words, true, true},
        {"deleted behind its leaving picture as another comes", Goes::picture, Kind::words, false, false},
        {"a plain Qt widget", Goes::deleted, Kind::plain, true, false},
    };
    for (const auto& test : cases) {
        WatchedWindow shown;
        auto* column = new QVBoxLayout(shown.window.get());
        const auto make = [&](bool other) -> QWidget* {
            if (test.kind == Kind::symbol)
                return new app::SymbolView(other ? "exclamationmark.circle" : "info.circle", 12, Tokens::Palette::text1,
                                           shown.window.get());
            const QString words = other ? QStringLiteral("other") : QStringLiteral("card");
            if (test.kind == Kind::plain) return new QLabel(words, shown.window.get());
            return new app::ThemedLabel(words, Tokens::Palette::text1, shown.window.get());
        };
        QPointer<QWidget> old = make(false);
        column->addWidget(old);
        const auto findings = shown.play(6, [&](int frame) {
            // A fade out from the frame the new one comes, deleted once it has faded.
            if (test.goes == Goes::fades && frame >= 2 && frame < 5) app::setMotionLook(*old, {1 - frame / 5.0, {}});
            if (frame == 5 && test.goes == Goes::fades) {
                old->hide();
                old->deleteLater();
            }
            if (frame != 2) return;
            const QRect place = old->geometry();
            column->removeWidget(old);
            if (test.goes == Goes::picture || test.goes == Goes::hiddenBehindPicture) {
                auto* picture = new QLabel(shown.window.get());
                picture->setObjectName(QStringLiteral("leavingPicture"));
                picture->setGeometry(place);
                picture->show();
            }
            switch (test.goes) {
            case Goes::deleted:
            case Goes::picture: delete old; break;
            case Goes::hiddenDeletedLater:
                old->hide();
                old->deleteLater();
                break;
            case Goes::standingDeletedLater: old->deleteLater(); break;
            case Goes::hidden:
            case Goes::hiddenBehindPicture: old->hide(); break;
            case Goes::fades: break;
            }
            QWidget* fresh = make(!test.same);
            column->addWidget(fresh);
            fresh->show();
            shown.window->layout()->activate();
        }, true);
        const std::string replaced =
            test.kind == Kind::symbol ? "replaced kestrove::app::SymbolView" : "replaced kestrove::app::ThemedLabel";
        EXPECT_EQ(rules(findings), test.replaced ? std::vector<std::string>{replaced} : std::vector<std::string>{})
            << test.name;
    }
}

// A list rebuilt with the plain box around its rows is replaced, though no row's parent stays:
// the box, made again in the place of the old one, holds new rows that show what the old ones
// showed, however the old box goes. A box that holds the same rows moved into it, one that shows
// another list (a screen that opens), one that comes beside the list (a section that fades in) and
// a box of plain Qt labels are not.
TEST(MotionWatchTest, AListRebuiltInABoxMadeAnewIsReplaced)
{
    enum class Change { rebuilt, rebuiltOldDeletedLater, rowsMoved, anotherList, sectionComes, plainLabels };
    const struct {
        const char* name;
        Change change;
        bool replaced;
    } cases[] = {
        {"rebuilt, the old box deleted at once", Change::rebuilt, true},
        {"rebuilt, the old box hidden and deleted later", Change::rebuiltOldDeletedLater, true},
        {"the same rows moved into a new box", Change::rowsMoved, false},
        {"another list in a new box", Change::anotherList, false},
        {"a section that comes beside the list", Change::sectionComes, false},
        {"a box of plain Qt labels rebuilt", Change::plainLabels, false},
    };
    const std::vector<QString> titles = {QStringLiteral("Renew the permit"), QStringLiteral("Paint the fence"),
                                         QStringLiteral("Call the plumber")};
    const std::vector<QString> others = {QStringLiteral("Sign the lease"), QStringLiteral("Book the venue"),
                                         QStringLiteral("Order the chairs")};
    for (const auto& test : cases) {
        WatchedWindow shown;
        auto* page = new QVBoxLayout(shown.window.get());
        const auto makeBox = [&](const std::vector<QString>& words) {
            auto* box = new QWidget(shown.window.get());
            box->setObjectName(QStringLiteral("box"));
            auto* rows = new QVBoxLayout(box);
            for (const QString& title : words) {
                if (test.change == Change::plainLabels)
                    rows->addWidget(new QLabel(title, box));
                else
                    rows->addWidget(new app::ThemedLabel(title, Tokens::Palette::text1, box));
            }
            return box;
        };
        QPointer<QWidget> old = makeBox(titles);
        page->addWidget(old);
        page->addStretch(1);
        const auto findings = shown.play(6, [&](int frame) {
            if (frame != 2) return;
            if (test.change == Change::sectionComes) {
                QWidget* section = makeBox(others);
                app::setMotionLook(*section, {0.2, {}});
                page->insertWidget(1, section);
                section->show();
                return;
            }
            QWidget* fresh = test.change == Change::anotherList ? makeBox(others) : makeBox({});
            if (test.change == Change::rowsMoved)
                for (QWidget* row : old->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) fresh->layout()->addWidget(row);
            else if (test.change != Change::anotherList)
                for (const QString& title : titles) {
                    QWidget* row = test.change == Change::plainLabels
                                       ? static_cast<QWidget*>(new QLabel(title, fresh))
                                       : new app::ThemedLabel(title, Tokens::Palette::text1, fresh);
                    fresh->layout()->addWidget(row);
                }
            delete page->replaceWidget(old, fresh);
            if (test.change == Change::rebuiltOldDeletedLater) {
                old->hide();
                old->deleteLater();
            } else {
                delete old;
            }
            fresh->show();
            shown.window->layout()->activate();
        }, true);
        std::vector<std::string> found;
        for (const auto& finding : findings) found.push_back(finding.rule + " " + finding.widget);
        EXPECT_EQ(found, test.replaced ? std::vector<std::string>{"replaced QWidget > QWidget#box"}
                                       : std::vector<std::string>{})
            << test.name;
    }
}

// A card of a column: its record's title over the words every card of the column repeats.
class MotionWatchTestCard final : public QWidget {
public:
    MotionWatchTestCard(const QString& title, const std::vector<QString>& chrome, QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(120);
        auto* lines = new QVBoxLayout(this);
        lines->addWidget(new QLabel(title, this));
        for (const QString& words : chrome) lines->addWidget(new QLabel(words, this));
    }
};

// Words that every card of a column shows (a button's label, the column's name) do not make two
// cards the same: a card only hidden as another record's card comes in its place is a view's
// other state, however much chrome the two share; and a card made again for its record counts
// though its chrome changed.
TEST(MotionWatchTest, ChromeThatEveryCardRepeatsDoesNotMakeTwoCardsTheSame)
{
    const std::vector<QString> chrome = {QStringLiteral("Review"), QStringLiteral("Backlog"), QStringLiteral("Due today")};
    const struct {
        const char* name;
        const char* freshTitle;
        std::vector<QString> oldChrome;
        std::vector<QString> freshChrome;
        bool replaced;
    } cases[] = {
        {"another record, the same chrome", "KV-4 Ship the export", chrome, chrome, false},
        {"the same record, its chrome changed", "KV-1 Fix the login", {chrome[0]}, {chrome[1], chrome[2]}, true},
    };
    for (const auto& test : cases) {
        WatchedWindow shown;
        shown.window->resize(300, 600);
        auto* column = new QVBoxLayout(shown.window.get());
        QPointer<QWidget> old = new MotionWatchTestCard(QStringLiteral("KV-1 Fix the login"), test.oldChrome, shown.window.get());
        column->addWidget(old);
        for (const char* title : {"KV-2 Write the notes", "KV-3 Check the build"})
            column->addWidget(new MotionWatchTestCard(QString::fromLatin1(title), chrome, shown.window.get()));
        const auto findings = shown.play(4, [&](int frame) {
            if (frame != 2) return;
            column->removeWidget(old);
            old->hide();
            auto* fresh = new MotionWatchTestCard(QString::fromLatin1(test.freshTitle), test.freshChrome, shown.window.get());
            column->insertWidget(0, fresh);
            fresh->show();
            shown.window->layout()->activate();
        });
        std::vector<std::string> found;
        for (const auto& finding : findings)
            found.push_back(finding.rule + (finding.widget.ends_with("::MotionWatchTestCard") ? " card" : " " + finding.widget));
        EXPECT_EQ(found, test.replaced ? std::vector<std::string>{"replaced card"} : std::vector<std::string>{}) << test.name;
    }
}

// A card's face: it draws its frame from its top down to a height of its own (a curve's), whatever
// its box; with none given, down to its box's edge.
class MotionWatchTestFace final : public QWidget {
public:
    using QWidget::QWidget;
    void showDownTo(std::optional<int> height)
    {
        height_ = height;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(0, 0, width(), height_.value_or(height()), Qt::black); }

private:
    std::optional<int> height_;
};

// A box of the app that draws nothing itself, only placing its parts.
class MotionWatchTestSlot final : public QWidget {
public:
    using QWidget::QWidget;
};

// A box of the app that draws nothing itself takes its new height at once where what is seen
// follows a curve: a part in it glides, or a card's face in it, taking the box's height at once
// with it, draws its frame on the curve. Only a face drawn down to its box's edge, itself taking
// its new height at once, is seen to jump.
TEST(MotionWatchTest, ABoxThatDrawsNothingItselfTakesItsSizeAtOnceUnseen)
{
    struct Case {
        const char* name;
        bool inSlot;
        // Where the face draws its frame down to at frame i of 10; none: its box's edge.
        std::function<std::optional<int>(int)> frame;
        bool jumps;
    };
    const std::vector<Case> cases = {
        {"a face in a slot, drawn on the curve", true, [](int frame) -> std::optional<int> { return 40 + 6 * frame; }, false},
        {"a face drawn down to its box", false, [](int) -> std::optional<int> { return std::nullopt; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedWindow shown;
        QWidget* holder = shown.window.get();
        MotionWatchTestSlot* slot = nullptr;
        if (c.inSlot) {
            slot = new MotionWatchTestSlot(holder);
            slot->setGeometry(10, 10, 100, 40);
            holder = slot;
        }
        auto* face = new MotionWatchTestFace(holder);
        face->setObjectName(QStringLiteral("face"));
        face->setGeometry(c.inSlot ? 0 : 10, c.inSlot ? 0 : 10, 100, 40);
        const auto findings = shown.play(10, [&](int frame) {
            if (slot) slot->resize(100, 100);
            face->resize(100, 100);
            face->showDownTo(c.frame(frame));
            QApplication::processEvents();
        });
        std::vector<std::string> found;
        for (const auto& finding : findings)
            found.push_back(finding.rule + (finding.widget.ends_with("::MotionWatchTestFace#face") ? " face" : " " + finding.widget));
        EXPECT_EQ(found, c.jumps ? std::vector<std::string>{"jumps face"} : std::vector<std::string>{});
    }

    // A part in it that glides is drawn on the curve; one the box's new size takes to its new place
    // at once (kept at the box's bottom) is seen to jump, however little the box itself shows.
    for (const bool glides : {true, false}) {
        SCOPED_TRACE(glides ? "a part that glides in it" : "a part carried at once by its size");
        WatchedWindow shown;
        auto* slot = new MotionWatchTestSlot(shown.window.get());
        slot->setGeometry(10, 10, 100, 40);
        auto* part = new QLabel(QStringLiteral("part"), slot);
        part->setObjectName(QStringLiteral("part"));
        part->setGeometry(0, 20, 100, 20);
        const auto findings = shown.play(10, [&](int frame) {
            slot->resize(100, 100);
            part->move(0, glides ? 20 + 6 * frame : 80);
            QApplication::processEvents();
        });
        EXPECT_EQ(rules(findings), glides ? std::vector<std::string>{} : std::vector<std::string>{"jumps QLabel#part"});
    }
}

// A square that a motion outside it moves by painting it anew: it does not move itself.
class MotionWatchTestSquare final : public QWidget {
public:
    using QWidget::QWidget;
    void place(int x, bool repaint)
    {
        x_ = x;
        if (repaint) update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(x_, 0, 20, 20, Qt::black); }

private:
    int x_ = 0;
};

// A view named "fading" across the top of a window on an opaque grey page.
QWidget* fadingViewOnAGreyPage(WatchedWindow& shown)
{
    shown.window->setAutoFillBackground(true);
    QPalette page = shown.window->palette();
    page.setColor(QPalette::Window, Qt::gray);
    shown.window->setPalette(page);
    auto* view = new QWidget(shown.window.get());
    view->setObjectName(QStringLiteral("fading"));
    view->setGeometry(0, 0, 300, 40);
    return view;
}

// The screen of a fading view that shows its contents as they were is frozen: here a child that
// changes once its frame has been drawn, and one whose change Qt never hears of, so that the
// fade's picture is kept past it. A child that paints itself anew, or one that moves, is drawn
// again as it goes: on an opaque page, which the fade's picture of the children does not hold, it
// is not frozen.
TEST(MotionWatchTest, AFadeThatShowsAnEarlierPictureIsFrozen)
{
    enum class Change { late, unheard, repainted, moved };
    for (const Change change : {Change::late, Change::unheard, Change::repainted, Change::moved}) {
        SCOPED_TRACE(static_cast<int>(change));
        WatchedWindow shown;
        auto* view = fadingViewOnAGreyPage(shown);
        auto* square = new MotionWatchTestSquare(view);
        square->setGeometry(0, 0, 300, 40);
        const auto findings = shown.play(8, [&](int frame) {
            app::setMotionLook(*view, {0.3 + frame / 20.0, {}});
            if (change == Change::moved)
                square->move(20 * frame, 0);
            else if (change == Change::repainted)
                square->place(20 * frame, true);
            else if (change == Change::unheard)
                square->place(20 * frame, false);
            // Laid out and painted as a frame is; the fade then hears that its look changed.
            QApplication::processEvents();
            QApplication::processEvents();
            if (change == Change::late) square->place(20 * frame, true);
        });
        const bool frozen = change == Change::late || change == Change::unheard;
        EXPECT_EQ(rules(findings), frozen ? std::vector<std::string>{"frozen QWidget#fading"} : std::vector<std::string>{});
    }
}

// A frame seen as its window is about to paint it finds the screen still showing the frame before:
// the comparison with a fresh drawing due then waits for the next frame painted, where a fade that
// keeps an earlier picture is still frozen.
TEST(MotionWatchTest, AFrameSeenBeforeItsPaintLeavesTheScreensComparisonToTheNextOne)
{
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        WatchedWindow shown;
        auto* view = fadingViewOnAGreyPage(shown);
        auto* square = new MotionWatchTestSquare(view);
        square->setGeometry(0, 0, 300, 40);
        shown.window->show();
        MotionWatch watch({shown.window.get()});
        watch.frame("before");
        shown.startMotion();
        for (int frame = 1; frame <= 8; ++frame) {
            app::setMotionLook(*view, {0.3 + frame / 20.0, {}});
            square->place(20 * frame, true);
            // The fourth, whose screen is due to be compared, is seen before its paint.
            const bool painted = frame != 4;
            if (painted) {
                QApplication::processEvents();
                QApplication::processEvents();
            }
            if (late && frame == 5) square->place(20 * frame + 10, true);
            watch.frame("change", painted);
        }
        shown.motion->stop();
        watch.frame("after");
        watch.finish();
        EXPECT_EQ(rules(watch.findings()), late ? std::vector<std::string>{"frozen QWidget#fading"} : std::vector<std::string>{});
    }
}

// A cursor wide enough that its blink is not taken for the screen's own rounding of an edge.
class MotionWatchTestWideCursor final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_TextCursorWidth ? 6 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A focused field's cursor blinks on the real clock, between the frames: the watch holds it still,
// so a fade around the field is not told frozen by the blink, while one that keeps an earlier
// picture of a child still is. The blink comes back once the watch has gone.
TEST(MotionWatchTest, AFieldsBlinkingCursorIsNotAFrozenFade)
{
    const int flashTime = QApplication::cursorFlashTime();
    // Quick enough to blink in every pause between the frames below.
    QApplication::setCursorFlashTime(4);
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        MotionWatchTestWideCursor wideCursor;
        WatchedWindow shown;
        auto* view = fadingViewOnAGreyPage(shown);
        view->setGeometry(0, 0, 120, 60);
        auto* field = new QLineEdit(QStringLiteral("Ef"), view);
        field->setStyle(&wideCursor);
        QFont large = field->font();
        large.setPixelSize(44);
        field->setFont(large);
        field->setGeometry(0, 0, 120, 60);
        auto* square = new MotionWatchTestSquare(view);
        square->setGeometry(0, 0, 120, 20);
        shown.window->show();
        QApplication::setActiveWindow(shown.window.get());
        field->setFocus();
        std::vector<MotionFinding> findings;
        {
            MotionWatch watch({shown.window.get()});
            watch.frame("before");
            shown.startMotion();
            for (int frame = 1; frame <= 12; ++frame) {
                app::setMotionLook(*view, {0.3 + frame / 30.0, {}});
                square->place(8 * frame, true);
                QApplication::processEvents();
                QApplication::processEvents();
                // The real clock runs on past the cursor's next blink: the frame is seen from a
                // timer due after it, as the galleries' frames are, before its paint has come.
                QThread::msleep(6);
                bool seen = false;
                QTimer next;
                next.setSingleShot(true);
                QObject::connect(&next, &QTimer::timeout, [&] {
                    if (late) square->place(8 * frame + 4, true);
                    watch.frame("change");
                    seen = true;
                });
                next.start(0);
                while (!seen) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            shown.motion->stop();
            watch.frame("after");
            watch.finish();
            findings = watch.findings();
        }
        EXPECT_EQ(rules(findings), late ? std::vector<std::string>{"frozen QWidget#fading"} : std::vector<std::string>{});
        EXPECT_EQ(QApplication::cursorFlashTime(), 4);
    }
    QApplication::setCursorFlashTime(flashTime);
}

// A widget deleted from the middle of a fade of the view around it vanishes there: lost, or
// replaced where another of its type takes its place. One that fades as it goes, one that goes with
// the view, one only hidden and one deleted while nothing around it fades are not.
TEST(MotionWatchTest, AWidgetDeletedUnderItsSectionsFadeIsLost)
{
    enum class Goes { deleted, madeAgain, fadesFirst, withTheSection, hidden, deletedAtRest };
    const struct {
        const char* name;
        Goes goes;
        std::vector<std::string> found;
    } cases[] = {
        {"deleted while the section fades", Goes::deleted, {"lost QWidget"}},
        {"made again while the section fades", Goes::madeAgain, {"replaced QWidget"}},
        {"fading out before it is deleted", Goes::fadesFirst, {}},
        {"deleted with the section", Goes::withTheSection, {}},
        {"only hidden", Goes::hidden, {}},
        {"deleted while nothing fades", Goes::deletedAtRest, {}},
    };
    for (const auto& test : cases) {
        WatchedWindow shown;
        QPointer<QWidget> section = new QWidget(shown.window.get());
        section->setObjectName(QStringLiteral("section"));
        section->setGeometry(0, 50, 200, 60);
        const auto makeRow = [&](const QString& words) {
            auto* row = new QWidget(section);
            row->setGeometry(0, 0, 200, 30);
            (new QLabel(words, row))->setGeometry(0, 0, 200, 30);
            row->show();
            return row;
        };
        QPointer<QWidget> row = makeRow(QStringLiteral("Renew the permit"));
        const auto findings = shown.play(8, [&](int frame) {
            if (section && test.goes != Goes::deletedAtRest) app::setMotionLook(*section, {0.2 + frame / 10.0, {}});
            if (test.goes == Goes::fadesFirst && row && frame < 4) app::setMotionLook(*row, {1 - frame / 4.0, {}});
            if (frame != 4) return;
            switch (test.goes) {
            case Goes::deleted:
            case Goes::fadesFirst:
            case Goes::deletedAtRest: delete row; break;
            case Goes::madeAgain:
                delete row;
                makeRow(QStringLiteral("Renew the permit for the square"));
                break;
            case Goes::withTheSection: delete section; break;
            case Goes::hidden: row->hide(); break;
            }
        });
        EXPECT_EQ(rules(findings), test.found) << test.name;
    }
}

} // namespace
} // namespace kestrove::test

namespace kestrove::app {
namespace {

// A row of the app that shows one thing or another in one place.
class MotionWatchTestRow final : public QWidget {
public:
    using QWidget::QWidget;
};

} // namespace
} // namespace kestrove::app

namespace kestrove::test {
namespace {

// A row of the app that stays while what it shows in one place is deleted and something else comes
// at once is cut; one only hidden (the row's other state), a cross-fade of the two, the same words in
// a new label or words changed on the label it has are not, and neither is a swap in a plain Qt
// widget, which says nothing of the app's views.
TEST(MotionWatchTest, AViewSwappedForAnotherAtOnceInsideARowIsCut)
{
    enum class Swap { atOnce, hiddenOnly, crossFade, sameWords, textOnly, inAPlainWidget };
    const struct {
        const char* name;
        Swap swap;
        bool cut;
    } cases[] = {
        {"deleted as another comes", Swap::atOnce, true},
        {"only hidden as another comes", Swap::hiddenOnly, false},
        {"cross-faded", Swap::crossFade, false},
        {"the same words in a new label", Swap::sameWords, false},
        {"new words on the same label", Swap::textOnly, false},
        {"inside a plain Qt widget", Swap::inAPlainWidget, false},
    };
    for (const auto& test : cases) {
        WatchedWindow shown;
        QWidget* row = test.swap == Swap::inAPlainWidget ? new QWidget(shown.window.get())
                                                          : new app::MotionWatchTestRow(shown.window.get());
        row->setGeometry(0, 50, 240, 30);
        auto* button = new QLabel(QStringLiteral("Share with Acme"), row);
        button->setGeometry(0, 0, 160, 30);
        QLabel* marker = nullptr;
        const auto findings = shown.play(8, [&](int frame) {
            if (test.swap == Swap::crossFade && frame >= 3 && frame < 8) {
                app::setMotionLook(*button, {1 - (frame - 2) / 6.0, {}});
                if (marker) app::setMotionLook(*marker, {(frame - 2) / 6.0, {}});
            }
            if (frame == 7 && test.swap == Swap::crossFade) button->hide();
            if (frame != (test.swap == Swap::crossFade ? 2 : 4)) return;
            if (test.swap == Swap::textOnly) return button->setText(QStringLiteral("Shared with Acme at noon"));
            marker = new QLabel(test.swap == Swap::sameWords ? button->text() : QStringLiteral("Shared with Acme at noon"), row);
            marker->setGeometry(0, 0, 200, 30);
            if (test.swap == Swap::crossFade) app::setMotionLook(*marker, {0, {}});
            marker->show();
            if (test.swap == Swap::atOnce) button->deleteLater();
            if (test.swap != Swap::crossFade) button->hide();
        });
        EXPECT_EQ(rules(findings), test.cut ? std::vector<std::string>{"cut QLabel"} : std::vector<std::string>{})
            << test.name;
    }
}

// A glide started by the change itself, or from a zero-delay timer it sets, as views defer their
// motion to the next turn of the event loop: each moves from the first frame after the change.
TEST(MotionWatchTest, WatchChangePlaysAMotionStartedFromATimerFromTheFirstFrame)
{
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "from a zero-delay timer" : "at once");
        ManualExecutor executor;
        QWidget window;
        window.resize(300, 300);
        auto* moving = new QLabel(QStringLiteral("moving"), &window);
        moving->setGeometry(0, 100, 100, 20);
        window.show();
        const auto glide = [moving] {
            auto* motion = new QPropertyAnimation(moving, "pos", moving);
            motion->setDuration(160);
            motion->setEndValue(QPoint(0, 20));
            motion->start(QAbstractAnimation::DeleteWhenStopped);
        };
        std::vector<int> tops;
        watchChange(
            window, executor,
            [&] {
                if (deferred)
                    QTimer::singleShot(0, moving, glide);
                else
                    glide();
            },
            [&] { tops.push_back(moving->y()); });
        // Before, the change, then 16 ms frames of an 80 px glide over 160 ms.
        const std::vector<int> expected = {100, 100, 92, 84, 76, 68, 60, 52, 44, 36, 28, 20};
        ASSERT_GE(tops.size(), expected.size());
        EXPECT_EQ(std::vector<int>(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    }
}

} // namespace
} // namespace kestrove::test
