#include "Kestrove/ProjectPages/ProjectKnowledgeView.h"
#include "Kestrove/Controls/LayoutMotion.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Knowledge/AddSourceSheet.h"
#include "Kestrove/Knowledge/RecordEntryRow.h"
#include "Kestrove/Knowledge/DecisionPopover.h"
#include "Kestrove/Knowledge/InFlightSourceCard.h"
#include "Kestrove/Knowledge/KnowledgeHeading.h"
#include "Kestrove/Knowledge/OpenQuestionRow.h"
#include "Kestrove/Knowledge/PendingSourceFile.h"
#include "Kestrove/Knowledge/ProposalsWaitingLine.h"
#include "Kestrove/Knowledge/RailDropZone.h"
#include "Kestrove/Knowledge/RecordItemSheet.h"
#include "Kestrove/Knowledge/SourceReader.h"
#include "Kestrove/Knowledge/SourceRow.h"
#include "Kestrove/ProjectPages/KnowledgeSearch.h"
#include "Kestrove/ProjectPages/KnowledgeSourcesColumn.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/CrossFadeFrames.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/PicturedPart.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/KestroveKit/Records/KnowledgeFixtures.h"
#include "tests/Kestrove/Knowledge/KnowledgeTestRecords.h"
#include "tests/Kestrove/Knowledge/SourceFixtures.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "Kestrove/Knowledge/SnippetText.h"
#include "Kestrove/Platform/Announcements.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Controls/ScreenSnapshot.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QBoxLayout>
#include <QApplication>
#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <chrono>

namespace kestrove::test {
namespace {

using app::AddSourceMode;
using app::KnowledgePageLayout;
using app::ProjectKnowledgeView;
using namespace std::chrono_literals;

constexpr const char* sourcesPath = "projects/7/knowledge/sources";
constexpr const char* itemsPath = "projects/7/knowledge/items";
constexpr const char* searchPath = "projects/7/knowledge/search";

ProjectDetail knowledgeProject()
{
    ProjectDetail project;
    project.id = 7;
    project.name = "Website";
    project.routeColour = RouteColour::blue;
    project.role = ProjectRole::member;
    return project;
}

json passageFound(std::int64_t id, std::string title)
{
    auto passage = passageJSON();
    passage["id"] = id;
    passage["source"]["title"] = title;
    return passage;
}

json searchAnswer(std::vector<json> passages)
{
    return {{"query", "q"}, {"terms", json::array()}, {"results", passages}};
}

KnowledgeSource readSource(std::int64_t id, std::string title)
{
    auto source = knowledgeTestSource(SourceKind::reference, std::move(title));
    source.id = id;
    source.reading = SourceReading::read;
    source.updatedAt = at("2026-01-05T10:00:00Z");
    return source;
}

class ProjectKnowledgeViewTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window;
    ProjectKnowledgeView* page = nullptr;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    void hold(std::vector<KnowledgeSource> sources, std::vector<KnowledgeItem> items)
    {
        model->store()->editKnowledgeSources([&](auto& table) { table[7] = std::move(sources); });
        model->store()->editKnowledgeItems([&](auto& table) { table[7] = std::move(items); });
    }

    ProjectKnowledgeView& show(int width = 1100)
    {
        window = std::make_unique<QWidget>();
        window->resize(width, 800);
        page = new ProjectKnowledgeView(*model, knowledgeProject(), window.get());
        page->resize(width, 800);
        window->show();
        run();
        return *page;
    }
    // The load's two reads end, with nothing new.
    void endLoad()
    {
        transport->respond(HTTPMethod::get, sourcesPath, 503);
        transport->respond(HTTPMethod::get, itemsPath, 503);
        run();
    }
    // The page of one source and one agreed item, loaded, its search open.
    void showSearchOverOneSource()
    {
        hold({readSource(61, "Lobby workshop notes")}, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
        show();
        endLoad();
        page->toggleSearch();
        run();
    }
    // Types after what the field holds.
    void type(const char* text)
    {
        auto* field = page->sourcesColumn()->searchField()->lineEdit();
        field->end(false);
        QTest::keyClicks(field, QString::fromUtf8(text));
        run();
    }
    // Types `text` after what the field holds and answers the search that follows the pause.
    void typeAndAnswer(const char* text, std::vector<json> passages)
    {
        type(text);
        advance(260ms);
        transport->respond(HTTPMethod::get, searchPath, 200, searchAnswer(std::move(passages)).dump());
        run();
    }
    void retype(const char* text)
    {
        auto* field = page->sourcesColumn()->searchField()->lineEdit();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        type(text);
    }
    std::vector<std::string> searchedFor() const
    {
        std::vector<std::string> queries;
        for (const auto& request : transport->requests(HTTPMethod::get, searchPath))
            for (const auto& item : queryItems(request))
                if (item.name == "q") queries.push_back(item.value);
        return queries;
    }
};

// A view about to go, as it was drawn before the change, and how opaque it is seen where it stood.
struct GoingView {
    QPointer<QWidget> view;
    QImage was;
    QRect stood;

    GoingView(QWidget* going, QWidget& window) : view(going)
    {
        if (!going) return;
        was = app::partPicture(*going).toImage();
        EXPECT_TRUE(drawsSomething(was));
        stood = QRect(going->mapTo(&window, QPoint()), going->size());
    }
    double seen(QWidget& window) const { return opacitySeenGoing(window, view, was, stood); }
    // How opaque it is seen, and how far from where it stood: itself while it is drawn, else a
    // leaving picture of it.
    GoingPicture seenAnywhere(QWidget& window) const
    {
        if (view && view->isVisible())
            return {drawnOpacity(*view), QPointF(drawnPart(*view).drawn.topLeft() - stood.topLeft())};
        return goingPicture(window, was, stood);
    }
};

TEST_F(ProjectKnowledgeViewTest, ASourceReadingInJoinsAsACardAndTheListedRowsStay)
{
    QWidget host;
    auto* column = new app::KnowledgeSourcesColumn({}, &host);
    host.resize(400, 600);
    host.show();
    const Instant now = at("2026-01-06T10:00:00Z");
    column->setSources({readSource(1, "Brief"), readSource(2, "Glossary")}, {}, now);
    run();
    ASSERT_EQ(column->rows().size(), 2u);
    const QPointer<app::SourceRow> brief(column->rows()[0]);
    const QPointer<app::SourceRow> glossary(column->rows()[1]);

    auto reading = readSource(3, "Workshop notes");
    reading.reading = SourceReading::reading;
    auto renamed = readSource(2, "Word list");
    {
        // The list follows the sources on the settle curve whatever the Reduce Motion setting;
        // under it the card only fades in.
        app::ManualReduceMotion reduce(true, QApplication::instance());
        column->setSources({reading, readSource(1, "Brief"), renamed}, {}, now);
        run();
    }
    ASSERT_EQ(column->cards().size(), 1u);
    EXPECT_EQ(lookChangeDurations(*column->cards()[0]), std::vector<int>{180});
    EXPECT_EQ(app::motionLookOf(*column->cards()[0]).offset, QPointF());
    ASSERT_EQ(column->rows().size(), 2u);
    EXPECT_EQ(column->rows()[0], brief.data()) << "an unchanged source keeps its row";
    EXPECT_NE(column->rows()[1], glossary.data()) << "a renamed one is drawn again in its place";
    EXPECT_EQ(column->rows()[1]->source().title, "Word list");
}

// The page shows its scroll bar only while there is something to scroll: with one agreed item it
// fits and shows none, the columns standing as far from either side; agreed items that take it past
// the view bring the bar over the trailing margin, the columns staying where they stood.
TEST_F(ProjectKnowledgeViewTest, TheScrollBarShowsOnlyWhileThePageScrollsAndMovesNothing)
{
    const app::ManualReduceMotion moving(false, QApplication::instance());
    hold({readSource(6, "Board review notes")}, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
    show();
    QApplication::processEvents();
    stepMotions(*window, 1);
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("knowledgeScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget* content = page->findChild<QWidget*>(QStringLiteral("knowledgeContent"));
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "it fits";
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "no bar over a page that does not scroll";
    const QWidget* sources = page->sourcesColumn();
    const QRect inPane(sources->mapTo(scroll, QPoint(0, 0)), sources->size());
    const auto across = [](const QWidget& view) {
        const QRect drawn = drawnPart(view).drawn;
        return std::pair(drawn.left(), drawn.width());
    };
    const auto stood = across(*content);
    std::vector<KnowledgeItem> many;
    for (int id = 1; id <= 40; ++id)
        many.push_back(knowledgeTestItem(id, "D-" + std::to_string(id), KnowledgeItemStatus::accepted));
    int frame = 0;
    watchChange(*window, *executor, [&] {
        model->store()->editKnowledgeItems([&](auto& table) { table[7] = many; });
    }, [&] { EXPECT_EQ(across(*content), stood) << "frame " << frame++; });
    stepMotions(*window, 1);
    QApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GE(scroll->verticalScrollBar()->mapTo(scroll, QPoint(0, 0)).x(), inPane.right()) << "over the margin";
}

// Another proposal is counted in the waiting line that stands, under the pointer.
TEST_F(ProjectKnowledgeViewTest, ANewProposalIsCountedInTheWaitingLineThatStands)
{
    const auto first = knowledgeTestItem(1, "D-1", KnowledgeItemStatus::proposed);
    hold({readSource(6, "Board review notes")}, {first});
    show();
    QApplication::processEvents();
    stepMotions(*window, 1);
    const auto waitingLine = [this] {
        return static_cast<app::ProposalsWaitingLine*>(page->findChild<QWidget*>(QStringLiteral("proposalsWaitingLine")));
    };
    const QPointer<app::ProposalsWaitingLine> line = waitingLine();
    ASSERT_TRUE(line);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), line->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(line, &enter);
    const std::string waiting = line->waitingText();

    const auto found = watchChange(*window, *executor, [&] {
        model->store()->editKnowledgeItems([&](auto& table) {
            table[7] = {first, knowledgeTestItem(2, "D-2", KnowledgeItemStatus::proposed)};
        });
    });
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_EQ(waitingLine(), line.data());
    EXPECT_TRUE(line->hovered());
    EXPECT_NE(line->waitingText(), waiting);
}

// A source read through keeps its card, the bar fading into the review link and its fill and edge
// into the signal's look while the keyboard stays on it; another proposal is counted in the same card.
TEST_F(ProjectKnowledgeViewTest, ASourceReadThroughKeepsItsCardAndCountsItsProposalsInIt)
{
    QWidget host;
    auto* column = new app::KnowledgeSourcesColumn({}, &host);
    auto* hostColumn = new QVBoxLayout(&host);
    hostColumn->addWidget(column);
    hostColumn->addStretch(1);
    host.resize(400, 600);
    host.show();
    const Instant now = at("2026-01-05T12:00:00Z");
    auto source = readSource(3, "Workshop notes");
    source.reading = SourceReading::reading;
    column->setSources({source, readSource(1, "Brief")}, {}, now);
    run();
    ASSERT_EQ(column->cards().size(), 1u);
    const QPointer<app::InFlightSourceCard> card = column->cards()[0];
    card->openButton()->setFocus();
    ASSERT_NE(card->progressBar(), nullptr);

    const auto proposal = [](std::int64_t id) {
        auto item = knowledgeTestItem(id, "P-" + std::to_string(id), KnowledgeItemStatus::proposed);
        item.citations = {knowledgeTestCitation("P", 3, "Workshop notes")};
        return item;
    };
    source.reading = SourceReading::read;
    // The fill at the card's leading edge, beside what it holds, fades into the signal's look with
    // the words, frame by frame.
    std::vector<double> fill;
    const auto found = watchChange(
        host, *executor, [&] { column->setSources({source, readSource(1, "Brief")}, {proposal(21)}, now); },
        [&] {
            const QColor colour = host.grab(QRect(card->mapTo(&host, QPoint(6, 10)), QSize(1, 1))).toImage().pixelColor(0, 0);
            fill.push_back(colour.red() + colour.green() + colour.blue());
        });
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_TRUE(glidesAlong(fill)) << ::testing::PrintToString(fill);
    ASSERT_EQ(column->cards().size(), 1u);
    ASSERT_EQ(column->cards()[0], card.data());
    EXPECT_EQ(card->progressBar(), nullptr);
    ASSERT_NE(card->reviewButton(), nullptr);
    EXPECT_EQ(host.focusWidget(), card->openButton());

    // The review link takes its new words' width on the list's curve, its arrow gliding with it.
    const struct {
        std::vector<KnowledgeItem> items;
        const char* reads;
    } counts[] = {{{proposal(21), proposal(22)}, "Review 2 proposals"}, {{proposal(21)}, "Review 1 proposal"}};
    for (const auto& count : counts) {
        SCOPED_TRACE(count.reads);
        EXPECT_EQ(watchChange(host, *executor, [&] { column->setSources({source, readSource(1, "Brief")}, count.items, now); }),
                  std::vector<std::string>{});
        ASSERT_EQ(column->cards()[0], card.data());
        EXPECT_EQ(card->reviewButton()->text().toStdString(), count.reads);
        EXPECT_EQ(card->reviewButton()->size(), card->reviewButton()->sizeHint());
    }
}

// A source cited anew reads its new facts in the row that stands, under the pointer, the old words
// fading out as the new ones come.
TEST_F(ProjectKnowledgeViewTest, ARowWhoseFactsChangeTakesThemInPlaceUnderThePointer)
{
    QWidget host;
    auto* column = new app::KnowledgeSourcesColumn({}, &host);
    host.resize(400, 600);
    host.show();
    const Instant now = at("2026-01-06T10:00:00Z");
    column->setSources({readSource(1, "Brief"), readSource(2, "Glossary")}, {}, now);
    run();
    ASSERT_EQ(column->rows().size(), 2u);
    const QPointer<app::SourceRow> glossary(column->rows()[1]);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), glossary->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(glossary, &enter);
    const std::string facts = glossary->content().facts;

    auto citing = knowledgeTestItem(7, "D-1", KnowledgeItemStatus::accepted);
    citing.citations = {knowledgeTestCitation("D-1", 2, "Glossary")};
    const auto found = watchChange(host, *executor, [&] {
        column->setSources({readSource(1, "Brief"), readSource(2, "Glossary")}, {citing}, now);
    });
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_EQ(column->rows().size(), 2u);
    EXPECT_EQ(column->rows()[1], glossary.data());
    EXPECT_TRUE(glossary->hovered());
    EXPECT_NE(glossary->content().facts, facts);
    EXPECT_EQ(glossary->detail()->text(), QString::fromStdString(glossary->content().facts));
}

// A card that comes or goes, the first or the last: the row below glides to its new place frame by
// frame, the room and the gap between the cards and the rows opening and closing with it. The last
// card fades where it stood as its room closes.
TEST_F(ProjectKnowledgeViewTest, WhatStandsBelowACardThatComesOrGoesGlides)
{
    auto reading = readSource(3, "Workshop notes");
    reading.reading = SourceReading::reading;
    struct Change {
        const char* what;
        std::vector<KnowledgeSource> from;
        std::vector<KnowledgeSource> to;
    };
    const std::vector<Change> changes{
        {"a card that finishes reading", {reading, readSource(1, "Brief")}, {readSource(1, "Brief"), readSource(3, "Workshop notes")}},
        {"the first card", {readSource(1, "Brief")}, {reading, readSource(1, "Brief")}},
    };
    const Instant now = at("2026-01-06T10:00:00Z");
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        AnimationClock animations{*executor};
        QWidget host;
        auto* stack = new QVBoxLayout(&host);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* column = new app::KnowledgeSourcesColumn({}, &host);
        stack->addWidget(column);
        stack->addStretch(1);
        host.resize(400, 600);
        host.show();
        column->setSources({readSource(9, "Glossary")}, {}, now);
        column->setSources(change.from, {}, now);
        for (int frame = 0; frame < 60; ++frame) playFrame(*executor, animations, 16ms);
        QWidget* below = column->rows().front();
        const auto drawnTop = [&host](const QWidget& view) {
            double top = 0;
            for (const QWidget* at = &view; at && at != &host; at = at->parentWidget())
                top += at->y() + app::motionLookOf(*at).offset.y();
            return top;
        };
        std::vector<double> path{drawnTop(*below)};
        const QPointer<QWidget> going = column->cards().empty() ? nullptr : column->cards().front();
        column->setSources(change.to, {}, now);
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, 16ms);
            QApplication::sendPostedEvents();
            path.push_back(drawnTop(*below));
            // A card that goes is seen fading where it stood: the card, or the picture it left.
            if (frame == 6 && change.from.front().id == 3) {
                const QWidget* seen = going && going->isVisible() ? going.data() : leavingPicture(host);
                ASSERT_TRUE(seen);
                EXPECT_GT(app::motionLookOf(*seen).opacity, 0);
                EXPECT_LT(app::motionLookOf(*seen).opacity, 1);
            }
        }
        EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
    }
}

// A source that turns from a row into a card, or back, leaves one list as it joins the other: it
// fades where it stood while it comes in at its new place, and the rows below and the note under the
// column glide straight to their places, never past them and back. Under Reduce Motion nothing that
// fades moves.
TEST_F(ProjectKnowledgeViewTest, ASourceChangingBetweenRowAndCardFadesWhereItStoodAsTheRestGlides)
{
    const auto reading = [](KnowledgeSource source) {
        source.reading = SourceReading::reading;
        return source;
    };
    const std::vector<KnowledgeSource> asRow{reading(readSource(3, "Workshop notes")), readSource(9, "Glossary"),
                                             readSource(1, "Brief"), readSource(2, "Site survey")};
    std::vector<KnowledgeSource> asCard = asRow;
    asCard[1] = reading(asCard[1]);
    struct Change {
        const char* what;
        const std::vector<KnowledgeSource>& from;
        const std::vector<KnowledgeSource>& to;
    };
    const std::vector<Change> changes{{"a row that starts reading", asRow, asCard}, {"a card read through", asCard, asRow}};
    for (const bool reduced : {false, true})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            hold(change.from, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
            show();
            endLoad();
            QApplication::processEvents();
            stepMotions(*window, 1);
            QApplication::processEvents();
            auto* column = page->sourcesColumn();
            std::vector<double> note;
            const auto found = watchChange(
                *window, *executor,
                [&] { model->store()->editKnowledgeSources([&](auto& table) { table[7] = change.to; }); },
                [&] { note.push_back(drawnTopIn(*column->note(), *window)); }, reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_TRUE(glidesAlong(note)) << ::testing::PrintToString(note);
            EXPECT_EQ(column->cards().size(), change.to == asCard ? 2u : 1u);
            window.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A source that moves between the cards and the rows takes the keyboard with it: the control
// of its card goes on to its row, and back, and no other control is given the focus on the way.
TEST_F(ProjectKnowledgeViewTest, TheKeyboardGoesWithASourceBetweenItsCardAndItsRow)
{
    const auto reading = [](KnowledgeSource source) {
        source.reading = SourceReading::reading;
        return source;
    };
    const std::vector<KnowledgeSource> asCard{reading(readSource(3, "Workshop notes")), readSource(9, "Glossary")};
    const std::vector<KnowledgeSource> asRow{readSource(3, "Workshop notes"), readSource(9, "Glossary")};
    struct Change {
        const char* what;
        const std::vector<KnowledgeSource>& from;
        const std::vector<KnowledgeSource>& to;
    };
    const std::vector<Change> changes{{"a row that starts reading", asRow, asCard}, {"a card read through", asCard, asRow}};
    const auto controlOf = [](app::KnowledgeSourcesColumn& column) -> QWidget* {
        for (auto* card : column.cards())
            if (card->source().id == 3) return card->openButton();
        for (auto* row : column.rows())
            if (row->source().id == 3) return row;
        return nullptr;
    };
    const auto named = [](const QWidget& control) {
        return std::string(control.metaObject()->className()) + " " + control.objectName().toStdString();
    };
    for (const bool reduced : {false, true})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            hold(change.from, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
            show();
            endLoad();
            QApplication::processEvents();
            auto* column = page->sourcesColumn();
            QWidget* before = controlOf(*column);
            ASSERT_NE(before, nullptr);
            before->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), before);
            std::vector<std::string> given;
            const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                if (now) given.push_back(named(*now));
            });
            model->store()->editKnowledgeSources([&](auto& table) { table[7] = change.to; });
            // What goes fades first; what comes after it.
            for (int turn = 0; turn < 4; ++turn) {
                stepMotions(*window, 1);
                QApplication::processEvents();
                run();
            }
            QObject::disconnect(watch);
            QWidget* heir = controlOf(*column);
            ASSERT_NE(heir, nullptr);
            EXPECT_NE(heir, before);
            EXPECT_EQ(QApplication::focusWidget(), heir);
            EXPECT_EQ(given, std::vector<std::string>{named(*heir)});
            window.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A newly agreed item's row comes in whole below the one already agreed, fading as it settles, while
// the open question below glides down to give it room: the list's box never unrolls it.
TEST_F(ProjectKnowledgeViewTest, ANewAgreedRowComesInWholeAsTheOpenQuestionsGlideDown)
{
    const auto agreed = knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted);
    const auto open = knowledgeTestItem(3, "Q-1", KnowledgeItemStatus::open);
    hold({readSource(61, "Lobby workshop notes")}, {agreed, open});
    show();
    endLoad();
    stepMotions(*window, 1);
    ASSERT_EQ(page->openRows().size(), 1u);
    QWidget* question = page->openRows().front();
    std::vector<int> cutBy;
    std::vector<double> questionTops;
    const auto found = watchChange(
        *window, *executor,
        [&] {
            model->store()->editKnowledgeItems([&](auto& table) {
                table[7] = {agreed, knowledgeTestItem(2, "D-2", KnowledgeItemStatus::accepted), open};
            });
            run();
        },
        [&] {
            questionTops.push_back(app::LayoutMotion::drawnAt(*question).y());
            if (page->agreedRows().size() < 2) return;
            QWidget* row = page->agreedRows()[1];
            const DrawnPart part = drawnPart(*row);
            if (row->isVisible() && drawnOpacity(*row) > 0.02) cutBy.push_back(part.drawn.height() - part.visible.height());
        });
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_FALSE(cutBy.empty()) << "the row fades in";
    EXPECT_EQ(cutBy, std::vector<int>(cutBy.size(), 0)) << "points cut off the new row, frame by frame";
    EXPECT_TRUE(glidesAlong(questionTops)) << ::testing::PrintToString(questionTops);
}

// A newly agreed item listed above one already agreed comes in whole as that row glides down out of
// its place: the row gliding away hides none of it under its padding, so the rule along the new
// row's foot is seen in every frame where it is not under that row's words.
TEST_F(ProjectKnowledgeViewTest, ANewAgreedRowAboveAnotherKeepsItsRuleAsThatOneGlidesDown)
{
    const auto agreed = knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted);
    hold({readSource(61, "Lobby workshop notes")}, {agreed});
    show();
    endLoad();
    stepMotions(*window, 1);
    std::vector<bool> ruled;
    const auto found = watchChange(
        *window, *executor,
        [&] {
            model->store()->editKnowledgeItems(
                [&](auto& table) { table[7] = {knowledgeTestItem(5, "D-0", KnowledgeItemStatus::accepted), agreed}; });
            run();
        },
        [&] {
            if (page->agreedRows().size() < 2) return;
            QWidget* row = page->agreedRows().front();
            QWidget* below = page->agreedRows()[1];
            if (!row->isVisible() || drawnOpacity(*row) < 0.3) return;
            const QRect drawn = drawnPart(*row).drawn;
            if (drawn.bottom() + 1 >= drawnPart(*below).drawn.top() + below->layout()->contentsMargins().top()) return;
            // Halfway across, against the blank page margin on the same line.
            const QImage frame = window->grab().toImage();
            bool seen = false;
            for (int y = drawn.bottom() - 1; y <= drawn.bottom() + 1; ++y)
                seen = seen || frame.pixel(drawn.center().x(), y) != frame.pixel(10, y);
            ruled.push_back(seen);
        });
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_GT(ruled.size(), 4u) << "the row is seen coming in";
    EXPECT_EQ(ruled, std::vector<bool>(ruled.size(), true)) << "the rule seen, frame by frame";
}

// The first card that comes over the page's settled rows opens its room on the curve: each row
// keeps its height in every frame, gliding down, and nothing on the page jumps.
TEST_F(ProjectKnowledgeViewTest, TheFirstCardOpensItsRoomOverRowsThatKeepTheirHeight)
{
    const std::vector<KnowledgeSource> settled{readSource(61, "Lobby workshop notes"), readSource(62, "Site survey"),
                                               readSource(63, "Budget")};
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        hold(settled, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
        show();
        endLoad();
        QApplication::processEvents();
        stepMotions(*window, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* column = page->sourcesColumn();
        ASSERT_EQ(column->rows().size(), settled.size());
        const std::vector<app::SourceRow*> rows = column->rows();
        std::vector<int> heights;
        std::vector<double> tops;
        auto reading = readSource(64, "Kick-off call");
        reading.reading = SourceReading::reading;
        const auto found = watchChange(
            *window, *executor,
            [&] {
                model->store()->editKnowledgeSources(
                    [&](auto& table) { table[7] = {reading, settled[0], settled[1], settled[2]}; });
            },
            [&] {
                for (const auto* row : rows) heights.push_back(row->height());
                tops.push_back(drawnTopIn(*rows.back(), *window));
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_EQ(column->cards().size(), 1u);
        EXPECT_EQ(std::count(heights.begin(), heights.end(), heights.front()), static_cast<long>(heights.size()))
            << ::testing::PrintToString(heights);
        EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The first and the last source come and go with their motion. The last row is seen fading where
// it stood and the first fades in; what follows the list glides with its room, and on a page with
// nothing else the empty state and the columns fade into each other's place.
TEST_F(ProjectKnowledgeViewTest, TheFirstAndTheLastSourceComeAndGoWithTheirMotion)
{
    const auto agreed = knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted);
    struct Change {
        const char* what;
        std::vector<KnowledgeItem> items;
        std::vector<KnowledgeSource> from;
        std::vector<KnowledgeSource> to;
    };
    const std::vector<Change> changes{
        {"the last source of a page that keeps its items", {agreed}, {readSource(6, "Board review notes")}, {}},
        {"the first source of a page with items", {agreed}, {}, {readSource(6, "Board review notes")}},
        {"the last source of a page left empty", {}, {readSource(6, "Board review notes")}, {}},
        {"the first source of an empty page", {}, {}, {readSource(6, "Board review notes")}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        hold(change.from, change.items);
        show();
        endLoad();
        QApplication::processEvents();
        stepMotions(*window, 1);
        QApplication::processEvents();
        const bool emptied = change.items.empty() && change.to.empty();
        ASSERT_EQ(page->isEmpty(), change.items.empty() && change.from.empty());
        auto* column = page->sourcesColumn();
        // The row that goes, as it was drawn before the change.
        const GoingView going(change.to.empty() ? column->rows().front() : nullptr, *window);
        std::vector<double> goingSeen;
        std::vector<double> comingSeen;
        std::vector<double> below;
        const auto found = watchChange(
            *window, *executor,
            [&] { model->store()->editKnowledgeSources([&](auto& table) { table[7] = change.to; }); },
            [&] {
                goingSeen.push_back(going.seen(*window));
                QWidget* coming = emptied ? page->emptyState()
                                  : !change.to.empty() && !column->rows().empty() ? column->rows().front() : nullptr;
                comingSeen.push_back(coming && coming->isVisible() ? 100 * drawnOpacity(*coming) : 0);
                below.push_back(drawnTopIn(*column->note(), *window));
            });
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_EQ(page->isEmpty(), emptied);
        if (going.view)
            EXPECT_TRUE(std::any_of(goingSeen.begin(), goingSeen.end(), [](double seen) { return seen > 0.2 && seen < 0.8; }))
                << "seen fading where it stood: " << ::testing::PrintToString(goingSeen);
        if (emptied || !change.to.empty()) EXPECT_TRUE(glidesAlong(comingSeen)) << ::testing::PrintToString(comingSeen);
        if (!change.items.empty()) EXPECT_TRUE(glidesAlong(below)) << ::testing::PrintToString(below);
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A source added among the listed rows or after the last one rises in drawn as it is now in every
// frame: the screen never keeps it cut where the list ended a frame earlier.
TEST_F(ProjectKnowledgeViewTest, ASourceAddedAmongOrAfterTheRowsRisesInDrawnAsItIsNow)
{
    const std::vector<KnowledgeSource> listed{readSource(6, "Board review notes"), readSource(8, "Gate plan")};
    struct Addition {
        const char* where;
        std::size_t at;
    };
    for (const Addition& addition : {Addition{"among the rows", 1}, Addition{"after the rows", 2}}) {
        SCOPED_TRACE(addition.where);
        hold(listed, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
        show();
        endLoad();
        QApplication::processEvents();
        stepMotions(*window, 1);
        QApplication::processEvents();
        auto* column = page->sourcesColumn();
        ASSERT_EQ(column->rows().size(), listed.size());
        auto added = listed;
        added.insert(added.begin() + static_cast<std::ptrdiff_t>(addition.at), readSource(9, "Brand"));
        const auto found = watchChange(*window, *executor, [&] {
            model->store()->editKnowledgeSources([&](auto& table) { table[7] = added; });
        });
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_EQ(column->rows().size(), added.size());
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProjectKnowledgeViewTest, NothingCachedShowsProgressUntilTheLoadThenTheEmptyStateOrWhatItFound)
{
    show();
    EXPECT_EQ(page->layoutShown(), KnowledgePageLayout::progress);
    EXPECT_TRUE(page->progress()->isVisibleTo(page));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, sourcesPath));
    endLoad();
    EXPECT_TRUE(page->loaded());
    EXPECT_TRUE(page->isEmpty());
    EXPECT_TRUE(page->emptyState()->isVisibleTo(page));
    EXPECT_FALSE(page->columns()->isVisibleTo(page));

    // A later load that finds an agreed item shows the columns.
    auto item = knowledgeItemJSON();
    item["project_id"] = 7;
    item["status"] = "accepted";
    model->store()->editKnowledgeSources([](auto& table) { table.erase(7); });
    start(model->store()->loadKnowledge(7));
    run();
    transport->respond(HTTPMethod::get, itemsPath, 200, (json{{"items", json::array({item})}}).dump());
    transport->respond(HTTPMethod::get, sourcesPath, 200, (json{{"sources", json::array()}, {"excluded_from_ai", 0}}).dump());
    run();
    EXPECT_EQ(page->layoutShown(), KnowledgePageLayout::columns);
    ASSERT_EQ(page->agreedRows().size(), 1u);
    EXPECT_EQ(page->headline()->accessibleName(), QStringLiteral("1 thing agreed."));
}

TEST_F(ProjectKnowledgeViewTest, ListsAlreadyInTheStoreShowAtOnceWithTheirSections)
{
    auto open = knowledgeTestItem(2, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    open.projectId = 7;
    hold({readSource(6, "Board review notes")},
         {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::proposed), open,
          knowledgeTestItem(3, "D-2", KnowledgeItemStatus::rejected)});
    show();
    ASSERT_EQ(page->layoutShown(), KnowledgePageLayout::columns);
    EXPECT_FALSE(page->loaded());
    EXPECT_EQ(page->headline()->accessibleName(), QStringLiteral("0 things agreed. 1 still open."));
    ASSERT_TRUE(page->nothingAgreed());
    EXPECT_EQ(page->nothingAgreed()->text().toStdString(),
              "Nothing agreed yet. Proposals from your sources wait in Waiting on you.");
    // Shown, it keeps its 20 points above and below the words.
    const QMargins padding = page->nothingAgreed()->contentsMargins();
    EXPECT_EQ(std::make_pair(padding.top(), padding.bottom()), std::make_pair(20, 20));
    ASSERT_TRUE(page->proposalsLine());
    ASSERT_EQ(page->openRows().size(), 1u);
    // A member who owns neither a Task nor a deliverable of it may not answer.
    EXPECT_EQ(page->openRows()[0]->answerButton(), nullptr);
    ASSERT_TRUE(page->closedSection());
    EXPECT_TRUE(page->closedRows().empty());

    QTest::mouseClick(page->historyToggle(), Qt::LeftButton);
    run();
    EXPECT_TRUE(page->showsHistory());
    ASSERT_EQ(page->closedRows().size(), 1u);
    // Heard as a fold that is open, not as a check box; a screen reader's press folds it as a
    // click does.
    QAccessibleInterface* fold = QAccessible::queryAccessibleInterface(page->historyToggle());
    EXPECT_EQ(fold->role(), QAccessible::Button);
    EXPECT_TRUE(fold->state().expandable);
    EXPECT_TRUE(fold->state().expanded);
    EXPECT_FALSE(fold->state().checkable);
    fold->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    run();
    EXPECT_FALSE(page->showsHistory());
    EXPECT_TRUE(fold->state().collapsed);

    QTest::mouseClick(page->proposalsLine(), Qt::LeftButton);
    run();
    EXPECT_EQ(model->destination(), app::Destination::decisions());
    endLoad();
}

// A section's count follows its items in the heading that stands: the number cross-fades in
// place, and the heading's name and note neither go nor fade; so does the page's headline.
TEST_F(ProjectKnowledgeViewTest, ASectionsHeadingStandsWhileItsCountTakesTheNewNumber)
{
    auto agreed = [](std::int64_t id) {
        auto item = knowledgeTestItem(id, "D-" + std::to_string(id), KnowledgeItemStatus::accepted);
        item.projectId = 7;
        return item;
    };
    hold({readSource(6, "Board review notes")}, {agreed(1)});
    show();
    stepMotions(*window, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* section = page->findChild<QWidget*>(QStringLiteral("agreedSection"));
    ASSERT_TRUE(section);
    const auto headingOf = [section] {
        return dynamic_cast<app::KnowledgeHeading*>(section->findChild<QWidget*>(QStringLiteral("knowledgeHeading")));
    };
    QPointer<app::KnowledgeHeading> heading = headingOf();
    ASSERT_TRUE(heading);
    ASSERT_EQ(heading->countLabel()->text(), QStringLiteral("1"));
    heading->grab();
    QString told = heading->headingRow()->accessibleName();
    ASSERT_TRUE(told.startsWith(QStringLiteral("Agreed 1, ")));

    hold({readSource(6, "Board review notes")}, {agreed(2), agreed(1)});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(heading);
    EXPECT_EQ(headingOf(), heading.data());
    EXPECT_EQ(heading->countLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(heading->headingRow()->accessibleName(), told.replace(QStringLiteral("Agreed 1"), QStringLiteral("Agreed 2")));
    EXPECT_TRUE(app::fadingTextOf(*heading->countLabel()));
    EXPECT_EQ(app::motionLookOf(*heading), app::MotionLook{});
    // The page's headline reads its new count in place too, the old words fading out over it.
    EXPECT_EQ(page->headline()->accessibleName(), QStringLiteral("2 things agreed."));
    EXPECT_TRUE(app::fadingTextOf(*page->headline()));
    endLoad();
}

// A new agreed count moves every word of the headline after it: the old words fade out before the
// new ones fade in, never seen over one another. A new open count alone changes only the headline's
// end, and the words before it stay seen throughout. Frames of 16 ms on the virtual clock.
TEST_F(ProjectKnowledgeViewTest, TheHeadlinesOldWordsAreNeverSeenOverNewOnesThatMoved)
{
    const auto item = [](std::int64_t id, KnowledgeItemStatus status) {
        auto made = knowledgeTestItem(id, "D-" + std::to_string(id), status);
        made.projectId = 7;
        return made;
    };
    std::vector<KnowledgeItem> items;
    for (std::int64_t id = 1; id <= 9; ++id) items.push_back(item(id, KnowledgeItemStatus::accepted));
    hold({readSource(6, "Board review notes")}, items);
    show();
    AnimationClock clock{*executor};
    for (int frame = 0; frame < 40; ++frame) playFrame(*executor, clock, 16ms);
    QLabel* headline = page->headline();
    struct Case {
        const char* name;
        KnowledgeItem added;
        const char* reads;
        bool moves;
    };
    const std::vector<Case> changes{
        {"nine agreed become ten", item(10, KnowledgeItemStatus::accepted), "10 things agreed.", true},
        {"an open question joins", item(11, KnowledgeItemStatus::open), "10 things agreed. 1 still open.", false},
        {"ten agreed become eleven", item(12, KnowledgeItemStatus::accepted), "11 things agreed. 1 still open.", true}};
    for (const Case& change : changes) {
        SCOPED_TRACE(change.name);
        items.push_back(change.added);
        hold({readSource(6, "Board review notes")}, items);
        ASSERT_EQ(headline->accessibleName().toStdString(), change.reads);
        std::vector<std::pair<double, double>> seen;
        for (int frame = 0; frame < 16; ++frame) {
            playFrame(*executor, clock, 16ms);
            auto* words = static_cast<app::ScreenSnapshot*>(app::fadingTextOf(*headline));
            seen.emplace_back(words && words->isVisible() ? words->opacity() : 0.0,
                              app::motionLookOf(*headline).opacity);
        }
        const std::string frames = ::testing::PrintToString(seen);
        EXPECT_GT(seen.front().first, 0) << "the old words fade, not gone at once: " << frames;
        EXPECT_EQ(seen.back(), std::pair(0.0, 1.0)) << frames;
        const auto both = [](const auto& frame) { return frame.first > 0.02 && frame.second > 0.02; };
        const auto seenAtAll = [](const auto& frame) { return std::max(frame.first, frame.second) >= 0.45; };
        if (change.moves)
            EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), both)) << "old and new words seen at once: " << frames;
        else
            EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), seenAtAll)) << "the words that stay fade away: " << frames;
    }
    endLoad();
}

// The record column plays its changes: a section that goes fades where it stood while the section
// after it glides up into its room and the column's height follows; the history's note fades in
// as it unfolds.
// The column follows the Project's items on the settle curve whatever the Reduce Motion setting: a
// section that goes fades over 0.18 s while the one after it glides into its room. Folding the
// history open is the user's act, on the short ease-in-out under Reduce Motion.
TEST_F(ProjectKnowledgeViewTest, ASectionThatGoesFadesWhileTheOneAfterItGlidesIntoItsRoom)
{
    auto open = knowledgeTestItem(2, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    open.projectId = 7;
    const auto agreed = knowledgeTestItem(1, "D-1", KnowledgeItemStatus::proposed);
    const auto rejected = knowledgeTestItem(3, "D-2", KnowledgeItemStatus::rejected);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        hold({readSource(6, "Board review notes")}, {agreed, open, rejected});
        show();
        QApplication::processEvents();
        stepMotions(*window, 1);
        QWidget* closed = page->closedSection();
        ASSERT_TRUE(closed && page->openSection());
        QWidget* record = closed->parentWidget();
        const auto drawnTop = [](const QWidget& view) { return view.y() + app::motionLookOf(view).offset.y(); };
        const double stood = drawnTop(*closed);
        const int tall = record->height();

        model->store()->editKnowledgeItems([&](auto& table) { table[7] = {agreed, rejected}; });
        run();
        EXPECT_EQ(page->openSection(), nullptr);
        QPointer<QWidget> going = leavingPicture(*record->window());
        ASSERT_TRUE(going);
        EXPECT_EQ(lookChangeDurations(*going), std::vector<int>{180});
        const double placed = closed->y();
        ASSERT_LT(placed, stood);
        stepMotions(*window, 0.1);
        QApplication::sendPostedEvents();
        EXPECT_GT(app::motionLookOf(*going).opacity, 0);
        EXPECT_LT(drawnTop(*closed), stood);
        EXPECT_GT(drawnTop(*closed), placed);
        EXPECT_LT(record->height(), tall);
        EXPECT_GT(record->height(), tall - (stood - placed));
        EXPECT_TRUE(goneAfterMotions(*window, going));
        QApplication::sendPostedEvents();
        EXPECT_EQ(drawnTop(*closed), placed);
        EXPECT_EQ(record->height(), tall - static_cast<int>(stood - placed));

        QTest::mouseClick(page->historyToggle(), Qt::LeftButton);
        run();
        auto* note = closed->findChild<QWidget*>(QStringLiteral("historyNote"));
        ASSERT_TRUE(note && note->isVisible());
        EXPECT_EQ(app::motionLookOf(*note).opacity, 0);
        EXPECT_EQ(lookChangeDurations(*note), std::vector<int>{reduced ? 120 : 180});
        stepMotions(*window, 1);
        EXPECT_EQ(app::motionLookOf(*note), app::MotionLook{});
    }
}

// An agreed row or an open question that goes slides to the right as it fades from where it stood,
// as the rows of its list come and go; under Reduce Motion it only fades there.
TEST_F(ProjectKnowledgeViewTest, ARecordRowThatGoesSlidesOffAsItFades)
{
    const auto agreed = [](std::int64_t id) {
        auto item = knowledgeTestItem(id, "D-" + std::to_string(id), KnowledgeItemStatus::accepted);
        item.projectId = 7;
        return item;
    };
    const auto question = [](std::int64_t id) {
        auto item = knowledgeTestItem(id, "Q-" + std::to_string(id), KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
        item.projectId = 7;
        return item;
    };
    const std::vector<KnowledgeItem> listed{agreed(1), agreed(2), question(3), question(4)};
    struct Going {
        const char* what;
        std::vector<std::int64_t> ids;
    };
    // The last agreed rows go as "Nothing agreed yet." takes their section: they still fade
    // where they stood, not where the note would push them.
    for (const bool reduced : {false, true})
        for (const Going& gone : {Going{"an agreed row", {1}}, Going{"an open question", {3}},
                                  Going{"the last agreed rows", {1, 2}}}) {
            SCOPED_TRACE(std::string(gone.what) + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            hold({readSource(6, "Board review notes")}, listed);
            show();
            endLoad();
            QApplication::processEvents();
            stepMotions(*window, 1);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget* row = gone.ids.front() == 1 ? static_cast<QWidget*>(page->agreedRows().front()) : page->openRows().front();
            const GoingView going(row, *window);
            auto left = listed;
            std::erase_if(left, [&](const KnowledgeItem& item) {
                return std::find(gone.ids.begin(), gone.ids.end(), item.id) != gone.ids.end();
            });
            std::vector<GoingPicture> seen;
            const auto found = watchChange(
                *window, *executor, [&] { hold({readSource(6, "Board review notes")}, left); },
                [&] { seen.push_back(going.seenAnywhere(*window)); }, reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            const auto fading = [](const GoingPicture& frame) { return frame.opacity > 0.2 && frame.opacity < 0.8; };
            EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), fading)) << ::testing::PrintToString(seen);
            const double furthest = std::max_element(seen.begin(), seen.end(), [](const auto& one, const auto& other) {
                                        return one.shift.x() < other.shift.x();
                                    })->shift.x();
            for (const GoingPicture& frame : seen) EXPECT_EQ(frame.shift.y(), 0);
            if (reduced) EXPECT_EQ(furthest, 0) << ::testing::PrintToString(seen);
            else EXPECT_GT(furthest, 8) << ::testing::PrintToString(seen);
            window.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// Clicked again while it turns, the history's chevron turns back from where it stands.
TEST_F(ProjectKnowledgeViewTest, ASecondClickTurnsTheHistoryChevronBackFromWhereItStands)
{
    AnimationClock animations{*executor};
    hold({readSource(6, "Board review notes")}, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::proposed),
                                                  knowledgeTestItem(3, "D-2", KnowledgeItemStatus::rejected)});
    show();
    stepMotions(*window, 1);
    ASSERT_EQ(page->historyTurn(), 0);

    QTest::mouseClick(page->historyToggle(), Qt::LeftButton);
    run();
    stepMotions(*window, 0.5);
    const double halfway = page->historyTurn();
    ASSERT_GT(halfway, 0);
    ASSERT_LT(halfway, 1);

    QTest::mouseClick(page->historyToggle(), Qt::LeftButton);
    run();
    stepMotions(*window, 0);
    EXPECT_DOUBLE_EQ(page->historyTurn(), halfway);
    stepMotions(*window, 0.5);
    EXPECT_GT(page->historyTurn(), 0);
    EXPECT_LT(page->historyTurn(), halfway);
    stepMotions(*window, 1);
    EXPECT_EQ(page->historyTurn(), 0);
    EXPECT_FALSE(page->showsHistory());
}

// Folding the history, its note and rows fade where they stand, with or without Reduce Motion:
// none is moved up by the note's room while it fades.
TEST_F(ProjectKnowledgeViewTest, FoldingTheHistoryFadesItsNoteAndRowsWhereTheyStand)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        AnimationClock animations{*executor};
        hold({readSource(6, "Board review notes")}, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted),
                                                      knowledgeTestItem(3, "D-2", KnowledgeItemStatus::rejected),
                                                      knowledgeTestItem(4, "D-3", KnowledgeItemStatus::superseded)});
        show();
        stepMotions(*window, 1);
        QTest::mouseClick(page->historyToggle(), Qt::LeftButton);
        run();
        stepMotions(*window, 1);
        std::vector<QPointer<QWidget>> going;
        for (QWidget* row : page->closedRows()) going.push_back(QPointer<QWidget>(row));
        going.push_back(QPointer<QWidget>(page->closedSection()->findChild<QWidget*>(QStringLiteral("historyNote"))));
        ASSERT_EQ(going.size(), 3u);
        std::vector<int> stood;
        for (const auto& view : going) stood.push_back(view->mapTo(window.get(), QPoint()).y());

        QTest::mouseClick(page->historyToggle(), Qt::LeftButton);
        run();
        bool faded = false;
        for (int frame = 0; frame < 30; ++frame) {
            for (std::size_t at = 0; at < going.size(); ++at) {
                if (!going[at] || !going[at]->isVisible()) continue;
                const double opacity = app::motionLookOf(*going[at]).opacity;
                faded = faded || (opacity > 0 && opacity < 1);
                EXPECT_EQ(going[at]->mapTo(window.get(), QPoint()).y() + app::motionLookOf(*going[at]).offset.y(), stood[at])
                    << "frame " << frame << ", view " << at;
            }
            // A view the closing section would cut off fades as its picture, where it stood.
            for (QWidget* picture : window->findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
                if (!picture->isVisible()) continue;
                const double opacity = app::motionLookOf(*picture).opacity;
                faded = faded || (opacity > 0 && opacity < 1);
                const int drawn = picture->mapTo(window.get(), QPoint()).y() + static_cast<int>(app::motionLookOf(*picture).offset.y());
                EXPECT_NE(std::find(stood.begin(), stood.end(), drawn), stood.end()) << "frame " << frame << " at " << drawn;
            }
            playFrame(*executor, animations, std::chrono::milliseconds(16));
        }
        EXPECT_TRUE(faded);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page->closedRows().empty());
        EXPECT_EQ(page->closedSection()->findChild<QWidget*>(QStringLiteral("historyNote")), nullptr);
    }
}

TEST_F(ProjectKnowledgeViewTest, EachButtonOpensItsSheetAndClosingItEndsThatState)
{
    struct Case {
        const char* button;
        bool empty;
        std::optional<AddSourceMode> adding;
    };
    const std::vector<Case> cases{
        {"chooseFilesButton", true, AddSourceMode::files}, {"pasteTextButton", true, AddSourceMode::paste},
        {"addLinkButton", true, AddSourceMode::link},      {"recordItYourself", true, std::nullopt},
        {"addSourceButton", false, AddSourceMode::files},  {"recordButton", false, std::nullopt},
    };
    for (const auto& test : cases) {
        if (!test.empty) hold({readSource(6, "Board review notes")}, {});
        show();
        endLoad();
        ASSERT_EQ(page->isEmpty(), test.empty) << test.button;
        auto* button = page->findChild<QAbstractButton*>(QLatin1String(test.button));
        ASSERT_TRUE(button && button->isVisibleTo(page)) << test.button;
        button->click();
        run();
        EXPECT_EQ(page->adding(), test.adding) << test.button;
        EXPECT_EQ(page->recording(), !test.adding) << test.button;
        ASSERT_TRUE(page->sheet()) << test.button;
        EXPECT_TRUE(test.adding ? qobject_cast<app::AddSourceSheet*>(page->sheet()) != nullptr
                                : qobject_cast<app::RecordItemSheet*>(page->sheet()) != nullptr)
            << test.button;
        static_cast<QDialog*>(page->sheet())->reject();
        run();
        EXPECT_FALSE(page->adding()) << test.button;
        EXPECT_FALSE(page->recording()) << test.button;
        answerEveryHeldRequest(*transport, *executor);
    }
}

TEST_F(ProjectKnowledgeViewTest, TheRecordShortcutWorksOnTheEmptyStateAndOnTheColumns)
{
    for (const bool empty : {true, false}) {
        if (!empty) hold({readSource(6, "Board review notes")}, {});
        show();
        endLoad();
        ASSERT_EQ(page->isEmpty(), empty);
        EXPECT_EQ(page->recordShortcut()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        page->recordShortcut()->trigger();
        run();
        EXPECT_TRUE(page->recording());
        ASSERT_TRUE(qobject_cast<app::RecordItemSheet*>(page->sheet()));
        static_cast<QDialog*>(page->sheet())->reject();
        run();
        answerEveryHeldRequest(*transport, *executor);
    }
}

// A drag that leaves the page and comes back before the overlay has faded out finds it there, and
// one that leaves for good takes it away.
TEST_F(ProjectKnowledgeViewTest, ADragThatComesBackBeforeTheOverlayHasFadedKeepsIt)
{
    // What the overlay shows is told as a drag comes in, not again when it comes back to an
    // overlay still there.
    QStringList heard;
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    const QStringList toldOnce{QStringLiteral(
        "Drop to add to this Project. PDF, Word, Markdown, text, or a .vtt / .srt transcript")};
    AnimationClock animations{*executor};
    show();
    endLoad();
    const auto file = writeSourceFile(folder.path() / "notes.txt", "The board shows departures.");
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const auto enter = [&] {
        QDragEnterEvent event(QPoint(40, 40), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &event);
    };
    const auto leave = [&] {
        QDragLeaveEvent event;
        QApplication::sendEvent(page, &event);
    };
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    };
    enter();
    frames(20);
    leave();
    frames(2);
    enter();
    frames(20);
    EXPECT_TRUE(page->dropping());
    EXPECT_TRUE(page->dropOverlay()->isVisible());
    EXPECT_EQ(heard, toldOnce);
    leave();
    frames(20);
    EXPECT_FALSE(page->dropOverlay()->isVisible());
    enter();
    EXPECT_EQ(heard, toldOnce + toldOnce) << "a new drag is told again";
    leave();
    frames(20);
}

TEST_F(ProjectKnowledgeViewTest, DroppedFilesOpenTheAddSheetWithThemAndLaterDropsJoinIt)
{
    show();
    endLoad();
    const auto first = writeSourceFile(folder.path() / "Kickoff call.md", "# Kickoff\nWe agreed on the board.");
    const auto second = writeSourceFile(folder.path() / "notes.txt", "The board shows departures.");
    const auto third = writeSourceFile(folder.path() / "more.txt", "Another note.");
    const auto drop = [&](std::vector<std::filesystem::path> files) {
        QMimeData dropped;
        QList<QUrl> urls;
        for (const auto& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        dropped.setUrls(urls);
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_TRUE(page->dropping());
        EXPECT_TRUE(page->dropOverlay()->isVisible());
        QDropEvent event(QPointF(40, 40), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &event);
        EXPECT_TRUE(event.isAccepted());
        EXPECT_FALSE(page->dropping());
    };
    const auto names = [&] {
        std::vector<std::string> listed;
        for (const auto& file : page->pending()->files()) listed.push_back(file.fileName);
        return listed;
    };

    drop({first, second});
    ASSERT_TRUE(executor->runUntil([&] { return page->pending()->files().size() == 2; }));
    run();
    EXPECT_EQ(page->adding(), AddSourceMode::files);
    auto* sheet = qobject_cast<app::AddSourceSheet*>(page->sheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->files().size(), 2u);

    sheet->setMode(AddSourceMode::paste);
    page->startAdding(AddSourceMode::paste);
    drop({third});
    ASSERT_TRUE(executor->runUntil([&] { return page->pending()->files().size() == 3; }));
    run();
    EXPECT_EQ(page->adding(), AddSourceMode::paste);
    EXPECT_EQ(page->sheet(), sheet);
    // Each dropped file is read by itself: the first two land in the order their reads end.
    auto listed = names();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2], "more.txt");
    std::sort(listed.begin(), listed.begin() + 2);
    EXPECT_EQ(listed, (std::vector<std::string>{"Kickoff call.md", "notes.txt", "more.txt"}));

    sheet->reject();
    run();
    EXPECT_TRUE(page->pending()->files().empty());
    EXPECT_FALSE(page->adding());

    // A drag of text is no drop of files and changes nothing.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(page->dropping());
}

// The search field and the list take each other's place fading, the one that goes as a picture
// where it stood, as it was drawn: the list's rows are not squeezed together in it.
TEST_F(ProjectKnowledgeViewTest, TheSearchFieldAndTheListFadeIntoEachOthersPlace)
{
    hold({readSource(61, "Lobby workshop notes"), readSource(62, "Site survey"), readSource(63, "Budget"),
          readSource(64, "Glossary")},
         {});
    show();
    endLoad();
    QApplication::processEvents();
    stepMotions(*window, 1);
    auto* column = page->sourcesColumn();
    QWidget* field = column->searchField();
    QWidget* body = field->parentWidget();
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "opening" : "closing");
        QWidget* goes = open ? column->dropZone()->parentWidget() : body;
        const QImage stood = app::partPicture(*goes).toImage();
        column->searchButton()->click();
        run();
        ASSERT_EQ(page->showsSearch(), open);
        EXPECT_EQ(body->isVisible(), open);
        // Its tooltip shows its key, which is told as its shortcut, not heard in its name again.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(column->searchButton());
        EXPECT_EQ(button->text(QAccessible::Name), open ? QStringLiteral("Close search") : QStringLiteral("Search what the Project knows"));
        EXPECT_EQ(button->text(QAccessible::Description), QString());
        EXPECT_EQ(button->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{QStringLiteral("Ctrl+F")});
        QPointer<QWidget> going = leavingPicture(*column->window());
        ASSERT_TRUE(going) << "what went fades where it stood";
        auto* picture = qobject_cast<QLabel*>(going.data());
        ASSERT_TRUE(picture);
        // The list's rows as they stood; the field, which had the keys, loses its ring as it goes.
        const QImage drawn = picture->pixmap().toImage();
        EXPECT_EQ(drawn.size(), stood.size());
        if (open) EXPECT_TRUE(drawn == stood) << "its picture is drawn as it stood";
        QWidget* coming = open ? body : column->dropZone()->parentWidget();
        EXPECT_EQ(app::motionLookOf(*coming).opacity, 0);
        stepMotions(*window, 0.5);
        EXPECT_GT(app::motionLookOf(*coming).opacity, 0);
        EXPECT_LT(app::motionLookOf(*going).opacity, 1);
        EXPECT_TRUE(goneAfterMotions(*window, going));
        EXPECT_EQ(app::motionLookOf(*coming), app::MotionLook{});
    }
}

// The search button's magnifier and its cross take each other's place fading, on the change's own
// curve, as the search opens and closes; under Reduce Motion on the short ease, fading all the same.
TEST_F(ProjectKnowledgeViewTest, TheSearchButtonsSymbolCrossFadesAsTheSearchOpensAndCloses)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        hold({readSource(61, "Lobby workshop notes")}, {});
        show();
        endLoad();
        stepMotions(*window, 1);
        auto* column = page->sourcesColumn();
        for (const bool open : {true, false}) {
            SCOPED_TRACE(open ? "opening" : "closing");
            std::vector<QImage> frames;
            watchChange(*window, *executor, [&] { page->searchShortcut()->trigger(); },
                        [&] { frames.push_back(seenWhereDrawn(*column->searchButton())); });
            ASSERT_EQ(page->showsSearch(), open);
            std::vector<InkSeen> seen;
            for (const QImage& frame : frames) seen.push_back(inkSeen(frames.front(), frames.back(), frame));
            EXPECT_TRUE(crossFades(seen)) << describeInk(seen);
        }
    }
}

// Closed from the keyboard, the search hands the keys back to the button that opens it, not to the
// top of the page the field stood far below.
TEST_F(ProjectKnowledgeViewTest, ClosingTheSearchFromItsFieldPutsTheFocusOnItsButton)
{
    hold({readSource(61, "Lobby workshop notes")}, {});
    show();
    endLoad();
    QApplication::setActiveWindow(window.get());
    auto* column = page->sourcesColumn();
    page->searchShortcut()->trigger();
    run();
    ASSERT_TRUE(page->showsSearch());
    ASSERT_EQ(QApplication::focusWidget(), column->searchField()->lineEdit());
    type("bo");
    page->searchShortcut()->trigger();
    run();
    stepMotions(*window, 1);
    ASSERT_FALSE(page->showsSearch());
    EXPECT_EQ(QApplication::focusWidget(), column->searchButton());
}

TEST_F(ProjectKnowledgeViewTest, TheSearchWaitsForAPauseAndDropsAnAnswerToAnOlderQuery)
{
    hold({readSource(61, "Lobby workshop notes")}, {});
    show();
    endLoad();
    auto* column = page->sourcesColumn();
    ASSERT_TRUE(column->searchButton());
    column->searchButton()->click();
    run();
    ASSERT_TRUE(page->showsSearch());
    EXPECT_FALSE(column->dropZone()->isVisibleTo(page));
    EXPECT_TRUE(column->note()->isVisibleTo(page));
    EXPECT_EQ(window->focusWidget(), column->searchField()->lineEdit());

    // One character asks nothing.
    type("b");
    advance(1s);
    EXPECT_TRUE(searchedFor().empty());
    EXPECT_FALSE(page->searching());

    // Quick typing restarts the pause; only the text after it is asked for.
    type("o");
    EXPECT_TRUE(page->searching());
    EXPECT_EQ(column->searchField()->slotShown()->objectName(), QStringLiteral("searchSpinner"));
    advance(200ms);
    type("a");
    advance(200ms);
    EXPECT_TRUE(searchedFor().empty());
    advance(60ms);
    EXPECT_EQ(searchedFor(), (std::vector<std::string>{"boa"}));
    const auto asked = transport->heldRequest(HTTPMethod::get, searchPath);
    ASSERT_TRUE(asked);
    EXPECT_EQ(queryItems(*asked), (std::vector<QueryItem>{{"q", "boa"}, {"limit", "20"}}));
    transport->respond(HTTPMethod::get, searchPath, 200, (searchAnswer({passageFound(1, "First")})).dump());
    run();
    ASSERT_EQ(column->results().size(), 1u);
    EXPECT_FALSE(page->searching());
    // A result is heard by its source and place, then by the words it found.
    std::string found;
    for (const auto& words : column->results()[0]->snippet()->runs()) found += words.text;
    EXPECT_FALSE(found.empty());
    EXPECT_EQ(accessibleRead(*column->results()[0]).description.toStdString(), found);

    // While the next search runs the earlier results stay; its answer is dropped once the query moved on.
    type("r");
    advance(260ms);
    EXPECT_EQ(column->results().size(), 1u);
    type("d");
    transport->respond(HTTPMethod::get, searchPath, 200, (searchAnswer({passageFound(2, "Stale")})).dump());
    run();
    EXPECT_EQ(page->results().at(0).id, 1);
    advance(260ms);
    EXPECT_EQ(searchedFor(), (std::vector<std::string>{"boa", "boar", "board"}));
    transport->respond(HTTPMethod::get, searchPath, 200, (searchAnswer({passageFound(3, "Fresh"), passageFound(4, "Also")})).dump());
    run();
    ASSERT_EQ(column->results().size(), 2u);
    EXPECT_EQ(column->results()[0]->passage().id, 3);

    // Choosing a result opens the reader on its passage.
    QTest::mouseClick(column->results()[0], Qt::LeftButton);
    run();
    EXPECT_EQ(page->focus(), (app::SourceFocus{61, 3}));
    ASSERT_TRUE(dynamic_cast<app::SourceReader*>(page->sheet()));
    static_cast<QDialog*>(page->sheet())->reject();
    run();
    EXPECT_FALSE(page->focus());

    // Closing the search empties it; reopening shows an empty field.
    page->searchShortcut()->trigger();
    run();
    EXPECT_FALSE(page->showsSearch());
    EXPECT_TRUE(page->query().empty());
    EXPECT_TRUE(page->results().empty());
    EXPECT_TRUE(column->dropZone()->isVisibleTo(page));
    page->searchShortcut()->trigger();
    run();
    EXPECT_TRUE(column->searchField()->lineEdit()->text().isEmpty());
    answerEveryHeldRequest(*transport, *executor);
}

TEST_F(ProjectKnowledgeViewTest, AnAnswerKeepsTheRowsOfThePassagesItListsAgain)
{
    hold({readSource(61, "Lobby workshop notes")}, {});
    show();
    endLoad();
    auto* column = page->sourcesColumn();
    page->toggleSearch();
    run();
    typeAndAnswer("bo", {passageFound(1, "First"), passageFound(2, "Second")});
    ASSERT_EQ(column->results().size(), 2u);
    stepMotions(*window, 1);
    const QPointer<app::SearchResultRow> second = column->results()[1];

    typeAndAnswer("a", {passageFound(2, "Second"), passageFound(3, "Third")});
    ASSERT_EQ(column->results().size(), 2u);
    EXPECT_EQ(column->results()[0], second.data()) << "the row of a passage listed again stays";
    EXPECT_EQ(app::motionLookOf(*second).opacity, 1) << "and does not come in again: it glides to its new place";
    EXPECT_EQ(column->results()[1]->passage().id, 3);
    EXPECT_EQ(app::motionLookOf(*column->results()[1]).opacity, 0) << "a new one comes in";
    answerEveryHeldRequest(*transport, *executor);
}

// An answer that lists more passages than the one shown: the list takes their room at once, as it
// draws nothing of its own, and each new row rises in whole, its snippet never cut off at the
// list's edge, while what stands below glides down.
TEST_F(ProjectKnowledgeViewTest, AnAnswerThatListsMoreRowsShowsEachNewSnippetWhole)
{
    const auto found = [](std::int64_t id) {
        auto passage = passageFound(id, "Source " + std::to_string(id));
        passage["snippet"] = "The board shows every card in its column, and a card that waits on someone says "
                             "who; the lobby kiosk reads the same board.";
        return passage;
    };
    showSearchOverOneSource();
    typeAndAnswer("bo", {found(1)});
    stepMotions(*window, 1);
    auto* column = page->sourcesColumn();
    type("a");
    advance(260ms);
    int seen = 0;
    std::vector<double> below;
    const auto findings = watchChange(
        *window, *executor,
        [&] {
            transport->respond(HTTPMethod::get, searchPath, 200, searchAnswer({found(1), found(2), found(3)}).dump());
            run();
        },
        [&] {
            below.push_back(drawnTopIn(*column->note(), *window));
            for (std::size_t row = 1; row < column->results().size(); ++row) {
                auto* result = column->results()[row];
                if (!result->isVisible() || drawnOpacity(*result) < 0.02) continue;
                ++seen;
                const DrawnPart snippet = drawnPart(*result->snippet());
                EXPECT_EQ(snippet.visible, snippet.drawn)
                    << "row " << row << "'s snippet cut off, frame " << below.size();
            }
        });
    EXPECT_EQ(findings, std::vector<std::string>{});
    ASSERT_EQ(column->results().size(), 3u);
    EXPECT_GT(seen, 4) << "the new rows are seen coming in";
    EXPECT_TRUE(glidesAlong(below)) << ::testing::PrintToString(below);
}

// The focus stays in the search field: each answer is told as it settles, once.
TEST_F(ProjectKnowledgeViewTest, EachSettledAnswerIsToldAndAnEmptyOrRefusedOneSaysNoPassagesMatch)
{
    QStringList heard;
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    hold({readSource(61, "Lobby workshop notes")}, {});
    show();
    endLoad();
    page->toggleSearch();
    run();
    for (const int status : {200, 500}) {
        retype(status == 200 ? "kiosk" : "lobby");
        advance(260ms);
        ASSERT_TRUE(transport->isHeld(HTTPMethod::get, searchPath));
        if (status == 200) transport->respond(HTTPMethod::get, searchPath, 200, (searchAnswer({})).dump());
        else transport->respond(HTTPMethod::get, searchPath, 500);
        run();
        EXPECT_FALSE(page->searching()) << status;
        EXPECT_TRUE(page->sourcesColumn()->noMatch()->isVisibleTo(page)) << status;
        EXPECT_EQ(page->sourcesColumn()->noMatch()->text(), QStringLiteral("No passages match."));
        EXPECT_TRUE(page->sourcesColumn()->results().empty());
        EXPECT_EQ(std::exchange(heard, {}), QStringList{QStringLiteral("No passages match.")}) << status;
    }
    typeAndAnswer(" notes", {passageFound(1, "First"), passageFound(2, "Second")});
    EXPECT_EQ(heard, QStringList{QStringLiteral("2 passages")});
}

// A finished search's note and results take each other's place: the rows that go are seen fading
// where they stood, the note or the first answer's rows fade in at their place, and what stands
// below glides, with Reduce Motion as without (where it takes its place as a fade ends instead).
TEST_F(ProjectKnowledgeViewTest, AFinishedSearchsNoteAndResultsFadeIntoEachOthersPlace)
{
    struct Change {
        const char* what;
        std::vector<json> before;
        std::vector<json> after;
    };
    const std::vector<Change> changes{
        {"results that give way to the note", {passageFound(1, "First"), passageFound(2, "Second")}, {}},
        {"the note of a first search", {}, {}},
        {"the rows of a first search", {}, {passageFound(1, "First"), passageFound(2, "Second")}},
    };
    for (const bool reduced : {false, true})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            showSearchOverOneSource();
            if (!change.before.empty()) typeAndAnswer("bo", change.before);
            stepMotions(*window, 1);
            auto* column = page->sourcesColumn();
            const GoingView going(column->results().empty() ? nullptr : column->results().front(), *window);
            type(change.before.empty() ? "ki" : "a");
            advance(260ms);
            ASSERT_TRUE(transport->isHeld(HTTPMethod::get, searchPath));
            std::vector<double> goingSeen;
            std::vector<double> comingSeen;
            std::vector<double> below;
            const auto found = watchChange(
                *window, *executor,
                [&] {
                    transport->respond(HTTPMethod::get, searchPath, 200, searchAnswer(change.after).dump());
                    run();
                },
                [&] {
                    if (going.view) goingSeen.push_back(going.seen(*window));
                    QWidget* coming = nullptr;
                    if (change.after.empty()) coming = column->noMatch();
                    else if (!column->results().empty()) coming = column->results().front();
                    comingSeen.push_back(coming && coming->isVisible() ? 100 * drawnOpacity(*coming) : 0);
                    below.push_back(drawnTopIn(*column->note(), *window));
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(column->noMatch()->isVisibleTo(page), change.after.empty());
            if (going.view)
                EXPECT_TRUE(std::any_of(goingSeen.begin(), goingSeen.end(), [](double seen) { return seen > 0.2 && seen < 0.8; }))
                    << "seen fading where it stood: " << ::testing::PrintToString(goingSeen);
            EXPECT_TRUE(glidesAlong(comingSeen)) << ::testing::PrintToString(comingSeen);
            // Results that give way to the note keep their room while they fade; then their room
            // closes as the note's opens: what stands below glides once, to where it ends.
            if (!reduced) EXPECT_TRUE(glidesAlong(below)) << ::testing::PrintToString(below);
            window.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// Rows that go from the sources column keep their room while they fade: the note under the column,
// which follows the lists' rooms, never passes over one still seen; it glides up once they have gone.
TEST_F(ProjectKnowledgeViewTest, TheNoteUnderTheColumnNeverPassesOverARowThatGoes)
{
    const std::vector<KnowledgeSource> three{readSource(61, "Lobby workshop notes"), readSource(62, "Site survey"),
                                             readSource(63, "Budget")};
    for (const bool reduced : {false, true})
        for (const bool search : {true, false}) {
            SCOPED_TRACE(std::string(search ? "a narrower answer" : "sources removed") + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            hold(three, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
            show();
            endLoad();
            auto* column = page->sourcesColumn();
            if (search) {
                page->toggleSearch();
                run();
                typeAndAnswer("bo", {passageFound(1, "First"), passageFound(2, "Second"), passageFound(3, "Third")});
            }
            stepMotions(*window, 1);
            std::vector<QPointer<QWidget>> going;
            if (search) going.assign(column->results().begin() + 1, column->results().end());
            else going.assign(column->rows().begin() + 1, column->rows().end());
            ASSERT_EQ(going.size(), 2u);
            if (search) {
                type("a");
                advance(260ms);
            }
            std::vector<double> below;
            int seenGoing = 0;
            const auto found = watchChange(
                *window, *executor,
                [&] {
                    if (search)
                        transport->respond(HTTPMethod::get, searchPath, 200, searchAnswer({passageFound(1, "First")}).dump());
                    else
                        model->store()->editKnowledgeSources([&](auto& table) { table[7] = {three.front()}; });
                    run();
                },
                [&] {
                    const double top = drawnTopIn(*column->note(), *window);
                    below.push_back(top);
                    for (const auto& row : going) {
                        if (!row || !row->isVisible() || drawnOpacity(*row) < 0.05) continue;
                        ++seenGoing;
                        EXPECT_LT(drawnRegion(*row).boundingRect().bottom(), top)
                            << "the note over a row seen at " << drawnOpacity(*row) << ", frame " << below.size();
                    }
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_GT(seenGoing, 4) << "the rows are seen fading";
            EXPECT_LT(below.back(), below.front()) << "the note takes their room";
            if (!reduced) EXPECT_TRUE(glidesAlong(below)) << ::testing::PrintToString(below);
            answerEveryHeldRequest(*transport, *executor);
            window.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A search that finds nothing after one that found passages: every result fades where it stood,
// and the note comes only once they have gone, never over them.
TEST_F(ProjectKnowledgeViewTest, EveryResultFadesWhereItStoodBeforeTheNoteComes)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        showSearchOverOneSource();
        typeAndAnswer("bo", {passageFound(1, "First"), passageFound(2, "Second")});
        stepMotions(*window, 1);
        auto* column = page->sourcesColumn();
        ASSERT_EQ(column->results().size(), 2u);
        const GoingView first(column->results()[0], *window);
        const GoingView second(column->results()[1], *window);
        type("zz");
        advance(260ms);
        std::vector<GoingPicture> firstSeen;
        std::vector<GoingPicture> secondSeen;
        std::vector<double> noteSeen;
        const auto found = watchChange(
            *window, *executor,
            [&] {
                transport->respond(HTTPMethod::get, searchPath, 200, searchAnswer({}).dump());
                run();
            },
            [&] {
                firstSeen.push_back(first.seenAnywhere(*window));
                secondSeen.push_back(second.seenAnywhere(*window));
                QWidget* note = column->noMatch();
                noteSeen.push_back(note->isVisible() ? drawnOpacity(*note) : 0);
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        for (const auto* seen : {&firstSeen, &secondSeen}) {
            EXPECT_TRUE(std::any_of(seen->begin(), seen->end(), [](const GoingPicture& frame) {
                return frame.opacity > 0.2 && frame.opacity < 0.8;
            })) << ::testing::PrintToString(*seen);
            for (const GoingPicture& frame : *seen)
                if (frame.opacity > 0) EXPECT_EQ(frame.shift, QPointF()) << ::testing::PrintToString(*seen);
        }
        for (std::size_t frame = 0; frame < noteSeen.size(); ++frame)
            if (noteSeen[frame] > 0)
                EXPECT_EQ(std::max(firstSeen[frame].opacity, secondSeen[frame].opacity), 0)
                    << "the note over a result in frame " << frame;
        EXPECT_EQ(noteSeen.back(), 1);
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProjectKnowledgeViewTest, WithoutSourcesThereIsNoSearchAndNoList)
{
    hold({}, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
    show();
    endLoad();
    auto* column = page->sourcesColumn();
    EXPECT_EQ(column->countLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(column->searchButton(), nullptr);
    EXPECT_FALSE(page->searchShortcut()->isEnabled());
    page->toggleSearch();
    EXPECT_FALSE(page->showsSearch());
    EXPECT_TRUE(column->rows().empty());
    EXPECT_TRUE(column->cards().empty());
}

TEST_F(ProjectKnowledgeViewTest, NarrowingThePageStacksTheColumns)
{
    hold({readSource(6, "Board review notes")}, {knowledgeTestItem(1, "D-1", KnowledgeItemStatus::accepted)});
    show(1100);
    EXPECT_TRUE(page->columnsSideBySide());
    page->resize(800, 800);
    run();
    EXPECT_FALSE(page->columnsSideBySide());
    endLoad();
}

TEST_F(ProjectKnowledgeViewTest, TheOwnerOfTheQuestionsTaskMayAnswerIt)
{
    auto question = knowledgeTestItem(14, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    question.projectId = 7;
    question.task = TaskReference{50, "KV-50", "Lobby board"};
    hold({readSource(6, "Board review notes")}, {question});
    show();
    endLoad();
    ASSERT_EQ(page->openRows().size(), 1u);
    EXPECT_EQ(page->openRows()[0]->answerButton(), nullptr);

    // The board's list arriving names the signed-in person as the Task's owner.
    TaskSummary task;
    task.id = 50;
    task.primaryOwner.id = 9;
    model->store()->editTaskLists([&](auto& table) { table[7] = {task}; });
    run();
    ASSERT_EQ(page->openRows().size(), 1u);
    EXPECT_NE(page->openRows()[0]->answerButton(), nullptr);
}

TEST_F(ProjectKnowledgeViewTest, AnAnswerBeingTypedOutlivesAnAgentsNewProposal)
{
    auto question = knowledgeTestItem(14, "Q-1", KnowledgeItemStatus::open, KnowledgeItemKind::openQuestion);
    question.projectId = 7;
    question.task = TaskReference{50, "KV-50", "Lobby board"};
    hold({readSource(6, "Board review notes")}, {question});
    TaskSummary task;
    task.id = 50;
    task.primaryOwner.id = 9;
    model->store()->editTaskLists([&](auto& table) { table[7] = {task}; });
    show();
    endLoad();
    ASSERT_EQ(page->openRows().size(), 1u);
    QPointer<app::OpenQuestionRow> row = page->openRows()[0];
    ASSERT_TRUE(row->answerButton());
    row->startAnswering();
    run();
    QPointer<app::DecisionPopover> popover = row->popover();
    ASSERT_TRUE(popover);
    popover->field()->setText(QStringLiteral("The lobby board sho"));

    auto proposal = knowledgeTestItem(15, "D-2", KnowledgeItemStatus::proposed);
    proposal.projectId = 7;
    model->store()->editKnowledgeItems([&](auto& table) { table[7].push_back(proposal); });
    run();
    ASSERT_TRUE(page->proposalsLine()) << "the page shows the change";
    ASSERT_TRUE(row) << "the question's row is kept";
    EXPECT_EQ(page->openRows(), (std::vector<app::OpenQuestionRow*>{row.data()}));
    ASSERT_TRUE(popover);
    EXPECT_TRUE(row->answering());
    EXPECT_EQ(popover->field()->text(), QStringLiteral("The lobby board sho"));
}

// The search field's ring comes in on the quick curve, its colour moving with its width, where the
// colour switched from the hairline to the focus colour halfway through; and focus that comes and
// goes at once leaves no ring, where the ring coming in went on and stayed.
TEST(KnowledgeSearchFieldTest, TheRingsColourComesInWithItsWidthAndGoesWithTheFocus)
{
    ManualExecutor clock;
    AnimationClock animations{clock};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    column->addWidget(other);
    auto* field = new app::KnowledgeSearchField([](std::string) {}, &window);
    column->addWidget(field);
    window.resize(320, 120);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto settle = [&] {
        for (int frame = 0; frame < 20; ++frame) playFrame(clock, animations, std::chrono::milliseconds(16));
    };
    settle();
    other->setFocus(Qt::OtherFocusReason);
    settle();
    // The middle of the top edge, which the ring covers at every width.
    const auto ring = [field] { return field->grab().toImage().pixelColor(field->width() / 2, 0); };
    const QColor resting = ring();
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    std::vector<QColor> coming;
    for (int frame = 0; frame < 2; ++frame) {
        playFrame(clock, animations, std::chrono::milliseconds(16));
        coming.push_back(ring());
    }
    settle();
    const QColor focused = ring();
    ASSERT_NE(resting, focused);
    for (std::size_t frame = 0; frame < coming.size(); ++frame) {
        EXPECT_NE(coming[frame], resting) << "frame " << frame;
        EXPECT_NE(coming[frame], focused) << "frame " << frame;
    }

    other->setFocus(Qt::OtherFocusReason);
    settle();
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    other->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_EQ(ring(), resting);
}

// While a search waits or runs, the field's spinner is heard as a search that goes on, where it said
// "Loading", as a page that loads.
TEST(KnowledgeSearchFieldTest, TheSpinnerIsHeardAsASearchThatRuns)
{
    QWidget window;
    auto* field = new app::KnowledgeSearchField([](std::string) {}, &window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    field->setSearching(true);
    QApplication::processEvents();
    QWidget* spinner = field->slotShown();
    ASSERT_EQ(spinner->objectName(), QStringLiteral("searchSpinner"));
    const AccessibleRead read = accessibleRead(*spinner);
    EXPECT_EQ(read.role, QAccessible::ProgressBar);
    EXPECT_EQ(read.name.toStdString(), "Searching");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(spinner)->state().busy);
}

// The search field rests on the surface colour in both appearances, where it sat sunken.
TEST(KnowledgeSearchFieldTest, TheFieldRestsOnTheSurfaceColour)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new app::KnowledgeSearchField([](std::string) {}, &window);
    column->addWidget(field);
    window.resize(320, 80);
    window.show();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        app::applyAppearance(appearance == Appearance::light ? app::AppearancePreference::light
                                                             : app::AppearancePreference::dark);
        // Inside the ring, in the padding before the symbol.
        const QColor fill = field->grab().toImage().pixelColor(5, field->rect().center().y());
        EXPECT_EQ(fill, app::toQColor(Tokens::Palette::surface.resolved(appearance))) << rawValue(appearance);
    }
    app::applyAppearance(app::AppearancePreference::system);
}

} // namespace
} // namespace kestrove::test
