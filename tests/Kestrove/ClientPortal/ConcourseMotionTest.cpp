#include "tests/Kestrove/ClientPortal/ConcourseSettingsTestSupport.h"

#include "Kestrove/ClientPortal/AddressAndEmails.h"
#include "Kestrove/ClientPortal/BrandCard.h"
#include "Kestrove/ClientPortal/ClientProjects.h"
#include "Kestrove/ClientPortal/ColourRow.h"
#include "Kestrove/ClientPortal/SignatureRow.h"
#include "Kestrove/ClientPortal/LogoRow.h"
#include "Kestrove/ClientPortal/NameRow.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/ClientPortal/TurnOnFooter.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace P = Tokens::Palette;

// The running change of `durationMs` under `owner`, driven by hand so no real time passes.
QVariantAnimation* runningChange(QObject& owner, int durationMs)
{
    for (auto* change : owner.findChildren<QVariantAnimation*>())
        if (change->state() == QAbstractAnimation::Running && change->duration() == durationMs) return change;
    return nullptr;
}

void dragOver(QWidget& row, QMimeData& data)
{
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/logo.png"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &enter);
}

void dragAway(QWidget& row)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(&row, &leave);
}

class ConcourseMotionTest : public ConcourseSettingsTest {
protected:
    struct WordsSeen {
        std::vector<std::string> found;
        bool oldSeen = false;
        bool newSeen = false;
    };
    // The user comes back to the pane's window and the reload answers `stored`: what the motion
    // check finds, and whether the old words of `words` were seen fading and its new ones coming in.
    WordsSeen reloadWatchingWordsOf(const QWidget& words, const nlohmann::json& stored, bool reduced)
    {
        WordsSeen seen;
        seen.found = watchChange(
            *pane, *executor,
            [&] {
                returnToWindow(*pane);
                run();
                ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, stored.dump()));
                run();
            },
            [&] {
                const QWidget* old = app::fadingTextOf(words);
                const double opacity = drawnOpacity(words);
                seen.oldSeen = seen.oldSeen || (old && old->isVisible() && opacity < 0.95);
                seen.newSeen = seen.newSeen || (opacity > 0.05 && opacity < 0.95);
            },
            reduced);
        return seen;
    }
};

// What a typed colour brings (a light colour's refusal and darker shade, a readable colour's note)
// or takes away (a text that is no colour) opens or closes its room on the curve of the field's
// ring: the row under it glides to its new place, where it jumped there in one frame.
TEST_F(ConcourseMotionTest, WhatATypedColourBringsOrTakesAwayOpensOrClosesItsRoomAlongACurve)
{
    showLoadedPane();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    QWidget& below = *pane->brandCard()->signatureRow();
    QLineEdit& field = *row.field();
    field.setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(row.readableLine()->isVisibleTo(&row));

    struct Case {
        const char* typed;
        bool refused;
        bool reads;
    };
    for (const Case& typing : {Case{"#FFE066", true, false}, Case{"#1F6FE", false, false}, Case{"#1F6FEB", false, true}}) {
        SCOPED_TRACE(typing.typed);
        std::vector<int> belowAt;
        const auto found = watchChange(
            *pane, *executor,
            [&] {
                field.selectAll();
                QTest::keyClicks(&field, QString::fromLatin1(typing.typed));
            },
            [&] { belowAt.push_back(drawnPart(below).drawn.y()); });
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_EQ(row.refusalLine()->isVisibleTo(&row), typing.refused);
        EXPECT_EQ(row.darkerButton()->isVisibleTo(&row), typing.refused);
        EXPECT_EQ(row.readableLine()->isVisibleTo(&row), typing.reads);
        ASSERT_GE(belowAt.size(), 3u);
        int longest = 0;
        for (std::size_t frame = 1; frame < belowAt.size(); ++frame)
            longest = std::max(longest, std::abs(belowAt[frame] - belowAt[frame - 1]));
        const int whole = std::abs(belowAt.back() - belowAt.front());
        EXPECT_GT(whole, 0) << "the row takes or gives back room";
        EXPECT_LE(longest * 2, whole) << "the row under it glides there, never more than half its way in a frame";
        EXPECT_TRUE(field.hasFocus());
    }
}

TEST_F(ConcourseMotionTest, TheDropZoneLightsUpOverASixteenthOfASecondAndGoesBackFromWhereItIs)
{
    showLoadedPane();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    ASSERT_FALSE(row.dropZone()->isHidden());
    QMimeData data;
    dragOver(row, data);
    EXPECT_TRUE(row.targeted());
    EXPECT_EQ(row.targetedLevel(), 0) << "nothing lights up at once";
    QVariantAnimation* lighting = runningChange(row, 160);
    ASSERT_NE(lighting, nullptr);
    lighting->setCurrentTime(40);
    const double partWay = row.targetedLevel();
    EXPECT_GT(partWay, 0.5) << "the curve starts fast";
    EXPECT_LT(partWay, 1);

    // Leaving part way fades back from the level shown, and the first change no longer runs.
    dragAway(row);
    EXPECT_FALSE(row.targeted());
    EXPECT_EQ(row.targetedLevel(), partWay);
    QVariantAnimation* dimming = runningChange(row, 160);
    ASSERT_NE(dimming, nullptr);
    dimming->setCurrentTime(160);
    EXPECT_EQ(row.targetedLevel(), 0);

    dragOver(row, data);
    runningChange(row, 160)->setCurrentTime(160);
    EXPECT_EQ(row.targetedLevel(), 1);
    EXPECT_EQ(runningChange(row, 160), nullptr);
}

// The logo row's refusal, the size check's or the server's, opens its room on a curve, and the next
// attempt closes it so; a stored logo turns the drop zone into the shorter logo line the same way.
// The name row under it glides each time, where it jumped there in one frame.
TEST_F(ConcourseMotionTest, WhatAnUploadBringsOrTakesAwayOpensOrClosesTheLogoRowsRoomAlongACurve)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        showLoadedPane();
        app::LogoRow& row = *pane->brandCard()->logoRow();
        QWidget& below = *pane->brandCard()->nameRow();
        QTemporaryDir folder;
        const auto file = [&folder](const char* name, std::size_t size) {
            QFile out(folder.filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(static_cast<qsizetype>(size), 'x'));
            return out.fileName().toStdString();
        };
        const char* logoPath = "companies/3/concourse/logo";
        auto stored = concourseJSON(true);
        stored["brand"]["logo_url"] = "https://cdn.example/logo.png";
        stored["brand"]["logo_filename"] = "harbour.png";

        struct Case {
            const char* what;
            std::function<void()> change;
            bool refused;
            bool logoLine;
        };
        const std::vector<Case> cases = {
            {"a file over the limit",
             [&] {
                 row.upload(file("big.png", 2 * 1'048'576));
                 finishReads();
             },
             true, false},
            {"the next attempt",
             [&] {
                 row.upload(file("mark.svg", 64));
                 finishReads();
             },
             false, false},
            {"the server's refusal",
             [&] {
                 transport->respond(HTTPMethod::put, logoPath, 422,
                                    refusalJSON("logo_refused", "Use an SVG or PNG logo."));
                 run();
             },
             true, false},
            {"a stored logo",
             [&] {
                 row.upload(file("mark.png", 64));
                 finishReads();
                 transport->respond(HTTPMethod::put, logoPath, 200, stored.dump());
                 run();
             },
             false, true},
        };
        for (const Case& attempt : cases) {
            SCOPED_TRACE(attempt.what);
            std::vector<int> belowAt;
            const auto found = watchChange(
                *pane, *executor, attempt.change, [&] { belowAt.push_back(drawnPart(below).drawn.y()); }, reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(row.refusalLine()->isVisibleTo(&row), attempt.refused);
            EXPECT_EQ(row.logoLine()->isVisibleTo(&row), attempt.logoLine);
            EXPECT_GE(belowAt.size(), 3u) << "a motion plays";
            int longest = 0;
            for (std::size_t frame = 1; frame < belowAt.size(); ++frame)
                longest = std::max(longest, std::abs(belowAt[frame] - belowAt[frame - 1]));
            const int whole = std::abs(belowAt.back() - belowAt.front());
            EXPECT_GT(whole, 0) << "the row takes or gives back room";
            if (!reduced)
                EXPECT_LE(longest * 2, whole) << "the row under it glides, never more than half its way in a frame";
        }
        pane.reset();
    }
}

// A logo replaced elsewhere takes its new file name fading over the old one where it stood, as the
// row's refusal takes new words, where the name changed in one frame.
TEST_F(ConcourseMotionTest, AReplacedLogosFileNameFadesOverTheOldOne)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto stored = concourseJSON(true);
        stored["brand"]["logo_url"] = "https://cdn.example/logo.png";
        stored["brand"]["logo_filename"] = "harbour.png";
        showLoadedPane(stored);
        QLabel& name = *pane->brandCard()->logoRow()->fileName();
        ASSERT_EQ(name.text().toStdString(), "harbour.png");
        // The page's arrival plays out first.
        watchChange(*pane, *executor, [] {});
        stored["brand"]["logo_filename"] = "lighthouse-wordmark.svg";
        const WordsSeen seen = reloadWatchingWordsOf(name, stored, reduced);
        EXPECT_EQ(seen.found, std::vector<std::string>{});
        EXPECT_EQ(name.text().toStdString(), "lighthouse-wordmark.svg");
        EXPECT_TRUE(seen.oldSeen) << "the old name is seen fading";
        EXPECT_TRUE(seen.newSeen) << "the new one is seen coming in";
        pane.reset();
    }
}

// Turning the portal on or off swaps the sections under the brand: those that go fade where they
// stood, those that come fade in, and the brand card, which stays, is the same card throughout;
// the sections came and went in one frame, the page's height and the brand's title jumping.
// As the portal turns on or off, the signature's note takes its other sentence fading over the one
// it had, on the page's curve, where the words changed in one frame as the page glided.
TEST_F(ConcourseMotionTest, TheSignatureNoteFadesToItsOtherSentenceAsThePortalTurns)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        showLoadedPane(concourseJSON(false));
        QWidget* note = pane->brandCard()->signatureRow()->note();
        for (const bool on : {true, false}) {
            SCOPED_TRACE(on ? "on" : "off");
            const QString was = static_cast<QLabel*>(note)->text();
            const WordsSeen seen = reloadWatchingWordsOf(*note, concourseJSON(on), reduced);
            EXPECT_EQ(seen.found, std::vector<std::string>{});
            EXPECT_NE(static_cast<QLabel*>(note)->text(), was);
            EXPECT_TRUE(seen.oldSeen) << "the old sentence is seen fading";
            EXPECT_TRUE(seen.newSeen) << "the new one is seen coming in";
        }
        pane.reset();
    }
}

TEST_F(ConcourseMotionTest, TurningThePortalOnOrOffSwapsTheSectionsInPlace)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        showLoadedPane(concourseJSON(false));
        const QPointer<app::BrandCard> card = pane->brandCard();
        struct Case {
            const char* what;
            bool on;
            std::function<QWidget*()> comes;
        };
        const std::vector<Case> cases = {
            {"on", true, [&] { return static_cast<QWidget*>(pane->addressAndEmails()); }},
            {"off", false, [&] { return static_cast<QWidget*>(pane->turnOnFooter()); }},
        };
        for (const Case& turn : cases) {
            SCOPED_TRACE(turn.what);
            double comingSeen = 0;
            double goneSeen = 0;
            const auto between = [](double opacity) { return opacity > 0.1 && opacity < 0.9; };
            const auto found = watchChange(
                *pane, *executor,
                [&] {
                    returnToWindow(*pane);
                    run();
                    ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, concourseJSON(turn.on).dump()));
                    run();
                },
                [&] {
                    if (QWidget* coming = turn.comes(); coming->isVisible() && between(drawnOpacity(*coming)))
                        comingSeen = drawnOpacity(*coming);
                    if (QWidget* picture = seenLeavingPicture(*pane); picture && between(drawnOpacity(*picture)))
                        goneSeen = drawnOpacity(*picture);
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(pane->addressAndEmails()->isVisibleTo(pane.get()), turn.on);
            EXPECT_EQ(pane->turnOnFooter()->isVisibleTo(pane.get()), !turn.on);
            EXPECT_GT(comingSeen, 0) << "what comes is seen fading in";
            EXPECT_GT(goneSeen, 0) << "what goes is seen fading where it stood";
            EXPECT_EQ(pane->brandCard(), card.data()) << "the brand card stays";
        }
        pane.reset();
    }
}

TEST_F(ConcourseMotionTest, UnderReduceMotionTheDropZoneEasesInAndOutOverAnEighthOfASecond)
{
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    showLoadedPane();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    QMimeData data;
    dragOver(row, data);
    EXPECT_EQ(runningChange(row, 160), nullptr);
    QVariantAnimation* lighting = runningChange(row, 120);
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(row.targetedLevel(), 0);
    lighting->setCurrentTime(60);
    EXPECT_NEAR(row.targetedLevel(), 0.5, 0.02) << "half way on an ease-in-out";
    lighting->setCurrentTime(120);
    EXPECT_EQ(row.targetedLevel(), 1);
}

TEST(SeeInConcourseLinkMotion, TheInkFadesToTheHoverInkAndBackOverAnEighthOfASecond)
{
    app::SeeInConcourseLink link(12, QFont::DemiBold, P::text2, P::text1);
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    link.resize(link.sizeHint());
    const QPointF inside(2, 2);
    QEnterEvent enter(inside, inside, inside);
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.hovering());
    EXPECT_EQ(link.hoverLevel(), 0) << "the ink starts at rest";
    QVariantAnimation* fade = runningChange(link, 120);
    ASSERT_NE(fade, nullptr) << "hovers keep their fade under Reduce Motion";
    EXPECT_EQ(fade->easingCurve().valueForProgress(0.5), app::easingCurve(app::Animation::quick()).valueForProgress(0.5));
    fade->setCurrentTime(120);
    EXPECT_EQ(link.hoverLevel(), 1);
    EXPECT_EQ(app::mix(P::text2, P::text1, link.hoverLevel()), P::text1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.hovering());
    EXPECT_EQ(link.hoverLevel(), 1);
    runningChange(link, 120)->setCurrentTime(120);
    EXPECT_EQ(link.hoverLevel(), 0);
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

nlohmann::json withClientProjects(std::initializer_list<int> ids)
{
    auto settings = concourseJSON(true);
    const auto project = settings["projects"][0];
    settings["projects"] = nlohmann::json::array();
    for (const int id : ids) {
        auto listed = project;
        listed["id"] = id;
        listed["name"] = "Project " + std::to_string(id);
        settings["projects"].push_back(listed);
    }
    return settings;
}

// A client Project that leaves the list fades where it stood and one that joins it fades in, while
// the row below the one gone glides up into its room (under Reduce Motion it stands there until the
// one gone has faded); the rows that stay are the same rows throughout.
TEST_F(ConcourseMotionTest, ClientProjectsComeAndGoFadingAsTheRowsBetweenGlide)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        showLoadedPane(withClientProjects({10, 20, 30}));
        // The whole page in view, the rows included.
        pane->resize(800, 1200);
        stepMotions(*pane, 1);
        QApplication::processEvents();
        app::ClientProjects& projects = *pane->clientProjects();
        const QPointer<QWidget> first = projects.row(10);
        const QPointer<QWidget> below = projects.row(30);
        ASSERT_TRUE(first && below && projects.row(20));
        std::vector<int> belowAt;
        double goneSeen = 0;
        double comingSeen = 0;
        const auto between = [](double opacity) { return opacity > 0.1 && opacity < 0.9; };
        const auto found = watchChange(
            *pane, *executor,
            [&] {
                returnToWindow(*pane);
                run();
                ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, withClientProjects({10, 30, 40}).dump()));
                run();
            },
            [&] {
                if (below) belowAt.push_back(drawnPart(*below).drawn.y());
                if (QWidget* picture = seenLeavingPicture(*pane); picture && between(drawnOpacity(*picture)))
                    goneSeen = drawnOpacity(*picture);
                if (QWidget* coming = projects.row(40); coming && coming->isVisible() && between(drawnOpacity(*coming)))
                    comingSeen = drawnOpacity(*coming);
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_TRUE(first && below) << "the rows that stay are kept";
        EXPECT_EQ(projects.row(10), first.data());
        EXPECT_EQ(projects.row(30), below.data());
        EXPECT_FALSE(projects.row(20));
        EXPECT_GT(goneSeen, 0) << "the Project gone is seen fading";
        EXPECT_GT(comingSeen, 0) << "the Project that joins is seen fading in";
        ASSERT_GE(belowAt.size(), 3U);
        EXPECT_EQ(belowAt.front() - belowAt.back(), 44) << "the row below takes the room of the one gone";
        int longest = 0;
        for (std::size_t frame = 1; frame < belowAt.size(); ++frame)
            longest = std::max(longest, std::abs(belowAt[frame] - belowAt[frame - 1]));
        if (reduced)
            EXPECT_EQ(belowAt[2], belowAt.front()) << "it stands still while the one gone fades";
        else
            EXPECT_LE(longest * 2, 44) << "it glides there, never more than half its way in a frame";
        pane.reset();
    }
}

} // namespace
} // namespace kestrove::test

