#include "Kestrove/Navigation/Sidebar.h"

#include "Kestrove/Company/CompanySwitcher.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Navigation/CategoryHeader.h"
#include "Kestrove/Navigation/ProjectDrag.h"
#include "Kestrove/Navigation/SearchField.h"
#include "Kestrove/Navigation/SidebarFooter.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "Kestrove/Navigation/SidebarNameFields.h"
#include "Kestrove/Navigation/SidebarRow.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Design/Tokens.h"
#include "Kestrove/Views/DragTypes.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Navigation/SidebarTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>

#include "Platform/NlohmannJSON.h"

namespace kestrove::test {
namespace {

using app::Destination;
using json = nlohmann::json;
using namespace std::chrono_literals;

json sentBody(const HeldTransport& transport, HTTPMethod method, std::string_view path)
{
    const auto requests = transport.requests(method, path);
    return requests.empty() ? json() : json::parse(requests.back().body.value_or("null"));
}

class SidebarViewTest : public SidebarModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<app::Sidebar> sidebar;

    void SetUp() override
    {
        SidebarModelTest::SetUp();
        model->store()->setOverview(sidebarOverview(
            {sidebarOverviewProject(5, "Atlas", 1, 0, {sidebarDeliverable(50, "A", "Site", 2)}),
             sidebarOverviewProject(6, "Beacon", 2), sidebarOverviewProject(7, "Comet", std::nullopt)}));
        // Moves end with reloads of the lists.
        transport->answerAlways(HTTPMethod::get, "project_categories", HTTPResponse{200, R"({"categories":[]})"});
        sidebar = std::make_unique<app::Sidebar>(*model, updater());
        sidebar->resize(248, 900);
        sidebar->show();
        settle();
    }
    void TearDown() override
    {
        sidebar.reset();
        QApplication::processEvents();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        SidebarModelTest::TearDown();
    }
    // What shows an update card; none unless a test gives one.
    virtual app::AppUpdater* updater() { return nullptr; }
    // The model's tasks, then the sidebar's rebuild.
    void settle()
    {
        run();
        QApplication::processEvents();
    }
    template <class Widget = QWidget>
    Widget* shown(const std::string& key) const
    {
        return dynamic_cast<Widget*>(sidebar->shown(key));
    }
    // Where the widget shown for `key` is drawn in the sidebar, its glides and those of what holds it included.
    double drawnTop(const std::string& key) const
    {
        double top = 0;
        for (const QWidget* at = sidebar->shown(key); at && at != sidebar.get(); at = at->parentWidget())
            top += at->y() + app::motionLookOf(*at).offset.y();
        return top;
    }
    double placedTop(const std::string& key) const
    {
        for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return sidebar->shown(key)->mapTo(sidebar.get(), QPoint()).y();
    }
    // The widget shown for `key`, when a change moved it, glides from where it was to its place.
    void expectGlide(const std::string& key, double from)
    {
        const double to = placedTop(key);
        ASSERT_NE(from, to) << key;
        stepMotions(*sidebar, 0);
        EXPECT_EQ(drawnTop(key), from) << key;
        stepMotions(*sidebar, 0.1);
        EXPECT_GT(drawnTop(key), std::min(from, to)) << key;
        EXPECT_LT(drawnTop(key), std::max(from, to)) << key;
        stepMotions(*sidebar, 1);
        EXPECT_EQ(drawnTop(key), to) << key;
    }
    // Whether the widget shown for `key` is drawn whole, none of it cut off by a box that holds it,
    // up to the scrolled column.
    bool drawnWhole(const std::string& key) const
    {
        const QWidget* at = sidebar->shown(key);
        QRectF drawn = QRectF(at->geometry()).translated(app::motionLookOf(*at).offset);
        for (at = at->parentWidget(); at && at->objectName() != QStringLiteral("qt_scrollarea_viewport");
             at = at->parentWidget()) {
            if (!QRectF(at->rect()).adjusted(-0.01, -0.01, 0.01, 0.01).contains(drawn)) return false;
            drawn.translate(QPointF(at->pos()) + app::motionLookOf(*at).offset);
        }
        return true;
    }
    static QRect inSidebar(const QWidget& widget, const QWidget& sidebar)
    {
        return QRect(widget.mapTo(&sidebar, QPoint()), widget.size());
    }
    static void loseFocus(QWidget& widget)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(&widget, &out);
    }
};

TEST_F(SidebarViewTest, ARowTakesTheAppToItsPlaceAndAProjectShowsItsDeliverables)
{
    model->setDestination(Destination::brief());
    settle();
    auto* dashboard = shown<app::SidebarRow>("row-overview");
    ASSERT_NE(dashboard, nullptr);
    EXPECT_FALSE(dashboard->look().selected);
    QTest::mouseClick(dashboard, Qt::LeftButton);
    EXPECT_EQ(model->destination(), Destination::overview());

    model->setFoldedCategories({1});
    model->setBoardFocus({{5, StageCategory::review}});
    settle();
    EXPECT_EQ(shown("row-project-5"), nullptr) << "folded";
    model->navigate(Destination::project(6));
    settle();
    EXPECT_TRUE(sidebar->expanded().contains(6));

    // The command bar or a link opens a folded Project: its category unfolds when the row is used.
    auto* beacon = shown<app::SidebarRow>("row-project-6");
    ASSERT_NE(beacon, nullptr);
    EXPECT_TRUE(beacon->look().selected);
    model->navigate(Destination::project(5));
    settle();
    EXPECT_TRUE(sidebar->expanded().contains(5));
    EXPECT_TRUE(sidebar->expanded().contains(6)) << "never collapsed by itself";

    model->revealProject(5);
    settle();
    auto* site = shown<app::SidebarRow>("row-deliverable-5-50");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->look().trailingText, "2");
    QTest::mouseClick(site, Qt::LeftButton);
    settle();
    EXPECT_EQ(model->deliverableFilters().at(5), 50);
    EXPECT_FALSE(model->boardFocus().contains(5));
    EXPECT_TRUE(shown<app::SidebarRow>("row-deliverable-5-50")->look().selected);
    EXPECT_FALSE(shown<app::SidebarRow>("row-project-5")->look().selected);

    // Its expand control hides the lines again, and the Project's row takes the highlight.
    auto* expand = qobject_cast<QAbstractButton*>(shown<app::SidebarRow>("row-project-5")->leading());
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->accessibleName(), "Collapse Atlas");
    stepMotions(*sidebar, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QRect lineStood = inSidebar(*shown("row-deliverable-5-50"), *sidebar);
    const double internalStood = placedTop("header-category-2");
    QTest::mouseClick(expand, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown("row-deliverable-5-50"), nullptr);
    // The line goes as it came: a picture of it fades, moving towards the top edge, while the
    // category below glides up into its room.
    QPointer<QWidget> lineGoing = leavingPicture(*sidebar);
    ASSERT_TRUE(lineGoing);
    EXPECT_EQ(inSidebar(*lineGoing, *sidebar), lineStood);
    EXPECT_EQ(runningDurations(*lineGoing), std::vector<int>{180});
    stepMotions(*lineGoing, 0.5);
    EXPECT_LT(app::motionLookOf(*lineGoing).offset.y(), 0);
    EXPECT_LT(app::motionLookOf(*lineGoing).opacity, 1);
    expectGlide("header-category-2", internalStood);
    EXPECT_TRUE(goneAfterMotions(*lineGoing, lineGoing));
    EXPECT_TRUE(shown<app::SidebarRow>("row-project-5")->look().selected);
    EXPECT_EQ(model->destination(), Destination::project(5)) << "the control does not navigate";
    // Expanded again, the line comes down from above and the category below makes room.
    const double internalFolded = placedTop("header-category-2");
    QTest::mouseClick(expand, Qt::LeftButton);
    settle();
    ASSERT_NE(shown("row-deliverable-5-50"), nullptr);
    EXPECT_EQ(app::motionLookOf(*shown("row-deliverable-5-50")),
              (app::MotionLook{0, QPointF(0, -shown("row-deliverable-5-50")->height())}));
    expectGlide("header-category-2", internalFolded);
}

// A Deliverable line comes down from its own height above, from the top edge of its room, as it
// fades in, and goes back up that far as it fades out; under Reduce Motion it only fades.
TEST_F(SidebarViewTest, ADeliverableLineMovesFromTheTopEdgeOfItsRoomAsItComesAndGoes)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        model->navigate(Destination::project(5));
        settle();
        stepMotions(*sidebar, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* expand = qobject_cast<QAbstractButton*>(shown<app::SidebarRow>("row-project-5")->leading());
        ASSERT_NE(expand, nullptr);
        ASSERT_NE(shown("row-deliverable-5-50"), nullptr);
        const double lineHeight = shown("row-deliverable-5-50")->height();
        ASSERT_GT(lineHeight, 20);
        const double rise = reduced ? 0 : -lineHeight;

        QTest::mouseClick(expand, Qt::LeftButton);
        settle();
        QPointer<QWidget> going = leavingPicture(*sidebar);
        ASSERT_TRUE(going);
        stepMotions(*going, 0.5);
        EXPECT_LT(app::motionLookOf(*going).opacity, 1);
        EXPECT_LE(app::motionLookOf(*going).offset.y(), rise / 2);
        EXPECT_GE(app::motionLookOf(*going).offset.y(), rise);
        EXPECT_TRUE(goneAfterMotions(*sidebar, going));

        QTest::mouseClick(expand, Qt::LeftButton);
        settle();
        auto* line = shown("row-deliverable-5-50");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(app::motionLookOf(*line), (app::MotionLook{0, QPointF(0, rise)}));
        stepMotions(*sidebar, 1);
        EXPECT_EQ(app::motionLookOf(*line), app::MotionLook{});
    }
}

// A move to a place plays on its quick motion: the highlight slides to the Project's row as the
// Project unfolds its Deliverables, both on it.
// Each row is heard as an item of the list, the one shown selected and the others nothing more:
// read as radio buttons, every other row was heard "not checked".
TEST_F(SidebarViewTest, RowsAreHeardAsItemsOfTheListTheShownOneSelected)
{
    model->setDestination(Destination::overview());
    settle();
    const struct {
        const char* key;
        bool selected;
    } rows[] = {{"row-overview", true}, {"row-decisions", false}, {"row-project-6", false}};
    for (const auto& row : rows) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(shown(row.key));
        ASSERT_NE(read, nullptr) << row.key;
        EXPECT_EQ(read->role(), QAccessible::ListItem) << row.key;
        EXPECT_EQ(read->state().selected, row.selected) << row.key;
        EXPECT_FALSE(read->state().checkable) << row.key;
    }
    accessiblePress(*shown("row-project-6"));
    settle();
    EXPECT_EQ(model->destination(), Destination::project(6));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(shown("row-project-6"))->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(shown("row-overview"))->state().selected);
}

TEST_F(SidebarViewTest, GoingToAProjectSlidesTheHighlightOnTheQuickMotionAndUnfoldsItOnTheStandard)
{
    model->navigate(Destination::overview());
    settle();
    stepMotions(*sidebar, 1);
    model->navigate(Destination::project(5));
    settle();
    ASSERT_NE(shown("row-deliverable-5-50"), nullptr);
    app::GlideNamespace* highlight = nullptr;
    for (QObject* child : sidebar->findChildren<QObject*>())
        if (auto* glide = dynamic_cast<app::GlideNamespace*>(child)) highlight = glide;
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(runningDurations(*highlight), std::vector<int>{160}) << "the highlight's slide";
    const auto lengths = runningDurations(*sidebar);
    EXPECT_GE(std::count(lengths.begin(), lengths.end(), 180), 1) << "the unfolding";
    EXPECT_TRUE(std::all_of(lengths.begin(), lengths.end(), [](int length) { return length == 160 || length == 180; }))
        << ::testing::PrintToString(lengths);
}

TEST_F(SidebarViewTest, GoingToAnotherShownProjectMovesNoRowAndAGlideUnderWayPlaysOn)
{
    // The glides stand where the test puts them: a slow turn of the event loop moves them no further.
    AnimationClock clock(*executor);
    model->navigate(Destination::project(5));
    settle();
    model->navigate(Destination::project(6));
    settle();
    stepMotions(*sidebar, 1);
    const std::vector<std::string> keys{"row-project-5", "row-deliverable-5-50", "row-project-6", "header-category-2",
                                        "row-project-7"};
    std::map<std::string, double> stood;
    for (const auto& key : keys) stood[key] = placedTop(key);

    // Only the selection changes: every row stays where it stands, and the new one shows selected.
    model->navigate(Destination::project(5));
    settle();
    for (const auto& key : keys) {
        ASSERT_NE(shown(key), nullptr) << key;
        EXPECT_EQ(drawnTop(key), stood[key]) << key;
        EXPECT_EQ(placedTop(key), stood[key]) << key;
        EXPECT_EQ(app::motionLookOf(*shown(key)), app::MotionLook{}) << key;
    }
    EXPECT_TRUE(shown<app::SidebarRow>("row-project-5")->look().selected);
    EXPECT_FALSE(shown<app::SidebarRow>("row-project-6")->look().selected);

    // A glide under way when the selection moves goes on to its end.
    auto* expand = qobject_cast<QAbstractButton*>(shown<app::SidebarRow>("row-project-5")->leading());
    ASSERT_NE(expand, nullptr);
    QTest::mouseClick(expand, Qt::LeftButton);
    settle();
    stepMotions(*sidebar, 0.5);
    const double midway = drawnTop("header-category-2");
    ASSERT_GT(midway, placedTop("header-category-2"));
    model->navigate(Destination::project(6));
    settle();
    EXPECT_TRUE(shown<app::SidebarRow>("row-project-6")->look().selected);
    EXPECT_EQ(drawnTop("header-category-2"), midway);
    stepMotions(*sidebar, 1);
    EXPECT_EQ(drawnTop("header-category-2"), placedTop("header-category-2"));
}

// Under Reduce Motion nothing slides: the highlight fades out of the row it leaves as it fades into
// the new one, on the short ease.
TEST_F(SidebarViewTest, UnderReduceMotionTheHighlightFadesFromRowToRow)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    model->navigate(Destination::project(5));
    settle();
    stepMotions(*sidebar, 1);
    model->navigate(Destination::project(6));
    settle();
    auto* left = shown<app::SidebarRow>("row-project-5");
    auto* chosen = shown<app::SidebarRow>("row-project-6");
    ASSERT_TRUE(left && chosen);
    for (auto* row : {left, chosen}) {
        const auto lengths = runningDurations(*row);
        EXPECT_EQ(std::set<int>(lengths.begin(), lengths.end()), std::set<int>{120});
    }
    stepMotions(*sidebar, 0.5);
    EXPECT_GT(chosen->highlightLevel(), 0);
    EXPECT_LT(chosen->highlightLevel(), 1);
    EXPECT_GT(left->highlightLevel(), 0);
    EXPECT_LT(left->highlightLevel(), 1);
    stepMotions(*sidebar, 1);
    EXPECT_EQ(chosen->highlightLevel(), 1);
    EXPECT_EQ(left->highlightLevel(), 0);
}

TEST_F(SidebarViewTest, TheCompanySwitcherShowsWithOrWithoutACompany)
{
    auto* switcher = sidebar->companySwitcher();
    ASSERT_NE(switcher, nullptr);
    const auto company = model->store()->currentCompany();
    ASSERT_TRUE(company);
    EXPECT_TRUE(switcher->isVisibleTo(sidebar.get()));
    EXPECT_EQ(switcher->face().name, company->name);
    EXPECT_TRUE(switcher->face().roleWord);

    // Without a company only the wordmark, the switcher and the footer are left.
    model->store()->setCurrentCompany(std::nullopt);
    settle();
    EXPECT_TRUE(switcher->isVisibleTo(sidebar.get()));
    EXPECT_FALSE(switcher->face().hasCompany);
    EXPECT_FALSE(sidebar->findChild<app::SearchField*>()->isVisibleTo(sidebar.get()));
    EXPECT_TRUE(sidebar->footer().isVisibleTo(sidebar.get()));
}

// Another company resets the workspace without motion: the rows of the one left and a name field
// open in it go at once, none leaving a picture to fade, in either motion setting.
TEST_F(SidebarViewTest, AnotherCompanysWorkspaceTakesTheListWithoutMotion)
{
    auto account = *model->store()->account();
    CompanyRef other;
    other.id = 4;
    other.name = "Other";
    other.role = CompanyRole::admin;
    account.companies.push_back(other);
    model->store()->setAccount(account);
    for (const std::int64_t company : {4, 3}) {
        const bool reduced = company == 3;
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // What the company left shows, loaded.
        model->store()->setCategories(categories);
        model->store()->setProjects({sidebarSummary(5, "Atlas", 1, true), sidebarSummary(6, "Beacon", 2)});
        model->store()->setOverview(sidebarOverview({sidebarOverviewProject(5, "Atlas", 1), sidebarOverviewProject(6, "Beacon", 2)}));
        model->startNewCategory(std::nullopt);
        settle();
        stepMotions(*sidebar, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(shown("field-category-new"), nullptr);
        ASSERT_NE(shown("row-project-5"), nullptr);

        int picturesSeen = 0;
        const auto look = [&] {
            for (QWidget* picture : sidebar->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                if (picture->isVisible() && drawnOpacity(*picture) > 0) ++picturesSeen;
        };
        // As in the app: the sidebar takes the store's new company in the event loop's turn, before
        // the workspace is reset for it.
        std::optional<TaskHandle<void>> choosing;
        watchChange(*sidebar, *executor, [&] {
            choosing = start(model->store()->chooseCompany(company));
            run();
            QApplication::processEvents();
            model->companyChanged();
            settle();
        }, look, reduced);
        EXPECT_EQ(model->store()->currentCompany()->id, company);
        EXPECT_EQ(model->categoryDraft(), std::nullopt);
        EXPECT_EQ(shown("field-category-new"), nullptr);
        EXPECT_EQ(shown("row-project-5"), nullptr);
        EXPECT_EQ(picturesSeen, 0);
    }
}

TEST_F(SidebarViewTest, TheHeaderFoldsAndTheSearchFieldOpensTheCommandBar)
{
    auto* header = shown<app::CategoryHeader>("header-category-1");
    ASSERT_NE(header, nullptr);
    const double internalStood = placedTop("header-category-2");
    QTest::mouseClick(header->titleButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->foldedCategories(), std::set<std::int64_t>{1});
    EXPECT_EQ(shown("row-project-5"), nullptr);
    EXPECT_EQ(shown("row-project-8"), nullptr);
    EXPECT_NE(shown("row-project-6"), nullptr);
    // The folded Projects fade where they stood while the next category glides up into their room,
    // the boxes that hold it closing on the same curve so that none of it is cut off.
    ASSERT_TRUE(leavingPicture(*sidebar));
    for (const double fraction : {0.1, 0.3, 0.6})
        for (const std::string key : {"header-category-2", "row-project-6", "row-project-7"}) {
            stepMotions(*sidebar, fraction);
            EXPECT_TRUE(drawnWhole(key)) << key << " at " << fraction;
        }
    stepMotions(*sidebar, 0.1);
    EXPECT_GT(app::motionLookOf(*leavingPicture(*sidebar)).opacity, 0);
    expectGlide("header-category-2", internalStood);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(leavingPicture(*sidebar), nullptr);

    auto* search = sidebar->findChild<app::SearchField*>();
    ASSERT_NE(search, nullptr);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_TRUE(model->isCommandBarPresented());
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_TRUE(model->isCommandBarPresented());
}

// Folding shows the category's route dots and its chevron beside the title, unfolding takes them
// away: they fade on the fold's motion, seen in the middle of it, while the title gives or takes room.
TEST_F(SidebarViewTest, AFoldsRouteDotsAndChevronFadeInAndOut)
{
    auto* header = shown<app::CategoryHeader>("header-category-1");
    ASSERT_NE(header, nullptr);
    for (const bool fold : {true, false}) {
        bool seenMidway = false;
        const auto look = [&] {
            for (QWidget* part : {static_cast<QWidget*>(header->foldedRoutes()), static_cast<QWidget*>(header->chevron()),
                                  leavingPicture(*header)})
                if (part && part->isVisible()) {
                    const double opacity = app::motionLookOf(*part).opacity;
                    seenMidway = seenMidway || (opacity > 0.2 && opacity < 0.8);
                }
        };
        EXPECT_EQ(watchChange(*sidebar, *executor,
                              [&] {
                                  model->setFoldedCategories(fold ? std::set<std::int64_t>{1} : std::set<std::int64_t>{});
                                  settle();
                              },
                              look),
                  std::vector<std::string>{})
            << fold;
        EXPECT_TRUE(seenMidway) << fold;
        EXPECT_EQ(header->foldedRoutes()->isVisible(), fold);
        EXPECT_EQ(header->chevron()->isVisible(), fold);
    }
}

// Folding a category, each Project that goes fades whole where it stood over the whole fold, drawn
// over the room that closes, cut by nothing but the list's own visible room.
TEST_F(SidebarViewTest, AFoldedCategorysProjectsFadeWholeWhereTheyStood)
{
    model->store()->setOverview(sidebarOverview({sidebarOverviewProject(5, "Atlas", 1), sidebarOverviewProject(6, "Beacon", 2),
                                                 sidebarOverviewProject(8, "Delta", 1)}));
    settle();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        model->setFoldedCategories({});
        settle();
        stepMotions(*sidebar, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidget* viewport = sidebar->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
        ASSERT_NE(viewport, nullptr);
        const QRect room(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size());
        struct Fade {
            double first = 0;
            double last = 1;
            int frames = 0;
        };
        std::map<const QWidget*, Fade> fades;
        const auto look = [&] {
            for (QWidget* picture : sidebar->findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
                const double opacity = drawnOpacity(*picture);
                if (!picture->isVisible() || opacity <= 0.01) continue;
                const QRegion whole = QRegion(drawnPart(*picture).drawn) & room;
                EXPECT_EQ(drawnRegion(*picture), whole)
                    << "drawn " << drawnRegion(*picture).boundingRect().height() << " of " << whole.boundingRect().height()
                    << " points at opacity " << opacity;
                auto& fade = fades.try_emplace(picture, Fade{opacity}).first->second;
                fade.last = opacity;
                ++fade.frames;
            }
        };
        EXPECT_EQ(watchChange(*sidebar, *executor, [&] { model->setFoldedCategories({1}); settle(); }, look, reduced),
                  std::vector<std::string>{});
        EXPECT_EQ(fades.size(), 2u) << "Atlas and Delta each leave a picture";
        for (const auto& [picture, fade] : fades) {
            EXPECT_GT(fade.first, 0.6);
            EXPECT_LT(fade.last, 0.2) << "seen on to the fade's end";
            EXPECT_GE(fade.frames, 4);
        }
    }
}

// Under the pointer the chevron stays through a fold: it cross-fades from one symbol to the other
// on the fold's curve, the old one fading out where it stood as the new one fades in.
TEST_F(SidebarViewTest, AChevronUnderThePointerCrossFadesToTheFoldsOtherSymbol)
{
    auto* header = shown<app::CategoryHeader>("header-category-1");
    ASSERT_NE(header, nullptr);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(header, &enter);
    ASSERT_TRUE(header->hovered());
    for (const bool fold : {true, false}) {
        bool crossFading = false;
        const auto look = [&] {
            const QWidget* old = app::fadingTextOf(*header->chevron());
            const double coming = app::motionLookOf(*header->chevron()).opacity;
            crossFading = crossFading || (old && old->isVisible() && coming > 0.2 && coming < 0.8);
        };
        EXPECT_EQ(watchChange(*sidebar, *executor,
                              [&] {
                                  model->setFoldedCategories(fold ? std::set<std::int64_t>{1} : std::set<std::int64_t>{});
                                  settle();
                              },
                              look),
                  std::vector<std::string>{})
            << fold;
        EXPECT_TRUE(crossFading) << fold;
        EXPECT_TRUE(header->chevron()->isVisible());
        EXPECT_EQ(header->chevron()->symbol(), fold ? "chevron.right" : "chevron.down");
    }
}

TEST_F(SidebarViewTest, AProjectNameIsSentOnceAndOnlyWhenItChanged)
{
    struct Case {
        const char* what;
        QString typed;
        bool escape;
        std::optional<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"Return, then the focus loss of the closing field", QStringLiteral("  Atlas 2  "), false, "Atlas 2"},
        {"Escape, then the focus loss", QStringLiteral("Atlas 3"), true, std::nullopt},
        {"its own name", QStringLiteral(" Atlas "), false, std::nullopt},
        {"spaces only", QStringLiteral("   "), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = sent(HTTPMethod::patch, "projects/5");
        model->setRenamingProject(5);
        settle();
        auto* field = shown<app::ProjectNameField>("field-project-5");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->lineEdit()->text(), "Atlas") << "it opens with the name";
        EXPECT_EQ(shown("row-project-5"), nullptr);
        field->lineEdit()->setText(c.typed);
        QTest::keyClick(field->lineEdit(), c.escape ? Qt::Key_Escape : Qt::Key_Return);
        loseFocus(*field->lineEdit());
        EXPECT_EQ(model->renamingProject(), std::nullopt);
        settle();
        EXPECT_EQ(shown("field-project-5"), nullptr);
        EXPECT_NE(shown("row-project-5"), nullptr);
        ASSERT_EQ(sent(HTTPMethod::patch, "projects/5") - before, c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sentBody(*transport, HTTPMethod::patch, "projects/5")["project"]["name"], *c.sent);
            transport->respond(HTTPMethod::patch, "projects/5", 500);
            settle();
        }
    }
}

TEST_F(SidebarViewTest, ARenameGoesOnWhenTheUserMovesOnToRenameAnotherProject)
{
    model->setRenamingProject(5);
    settle();
    auto* field = shown<app::ProjectNameField>("field-project-5");
    ASSERT_NE(field, nullptr);
    field->lineEdit()->setText(QStringLiteral("Atlas 2"));
    // Another Project's Rename, from its menu: the open field loses the focus as it goes.
    model->setRenamingProject(6);
    loseFocus(*field->lineEdit());
    settle();
    ASSERT_EQ(sent(HTTPMethod::patch, "projects/5"), 1u);
    EXPECT_EQ(sentBody(*transport, HTTPMethod::patch, "projects/5")["project"]["name"], "Atlas 2");
    EXPECT_EQ(model->renamingProject(), 6);
    EXPECT_NE(shown("field-project-6"), nullptr);
    transport->respond(HTTPMethod::patch, "projects/5", 500);
    settle();
}

TEST_F(SidebarViewTest, ACategoryIsNamedInPlace)
{
    const double clientsStood = placedTop("header-category-1");
    model->startNewCategory(std::nullopt);
    settle();
    auto* created = shown<app::CategoryNameField>("field-category-new");
    ASSERT_NE(created, nullptr);
    // It fades in on the brisk animation while the categories below make room.
    EXPECT_EQ(app::motionLookOf(*created).opacity, 0);
    EXPECT_EQ(runningDurations(*created), std::vector<int>{160});
    expectGlide("header-category-1", clientsStood);
    EXPECT_EQ(app::motionLookOf(*created).opacity, 1);
    EXPECT_EQ(created->lineEdit()->text(), "");
    EXPECT_EQ(created->lineEdit()->placeholderText(), "Category name");
    created->lineEdit()->setText(QStringLiteral(" Launches "));
    QTest::keyClick(created->lineEdit(), Qt::Key_Return);
    loseFocus(*created->lineEdit());
    settle();
    ASSERT_EQ(sent(HTTPMethod::post, "project_categories"), 1u);
    EXPECT_EQ(sentBody(*transport, HTTPMethod::post, "project_categories")["category"]["name"], "Launches");
    EXPECT_EQ(shown("field-category-new"), nullptr);
    // Its picture fades out where it stood on the same animation, then goes.
    const QPointer<QWidget> closing = leavingPicture(*sidebar);
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->isVisible());
    EXPECT_EQ(runningDurations(*closing), std::vector<int>{160});
    EXPECT_TRUE(goneAfterMotions(*closing, closing));
    stepMotions(*sidebar, 1);

    model->startCategoryDraft(app::CategoryDraft{app::CategoryDraft::Rename{2}});
    settle();
    auto* renamed = shown<app::CategoryNameField>("field-category-2");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(runningDurations(*renamed), std::vector<int>{160});
    EXPECT_EQ(shown("header-category-2"), nullptr);
    EXPECT_EQ(renamed->lineEdit()->text(), "Internal");
    const QRect fieldStood = inSidebar(*renamed, *sidebar);
    QTest::keyClick(renamed->lineEdit(), Qt::Key_Escape);
    loseFocus(*renamed->lineEdit());
    settle();
    EXPECT_EQ(sent(HTTPMethod::patch, "project_categories/2"), 0u);
    auto* header = shown("header-category-2");
    ASSERT_NE(header, nullptr);
    // The header fades in where the field's picture fades out.
    EXPECT_EQ(app::motionLookOf(*header).opacity, 0);
    EXPECT_EQ(runningDurations(*header), std::vector<int>{160});
    const QPointer<QWidget> fieldGoing = leavingPicture(*sidebar);
    ASSERT_TRUE(fieldGoing);
    EXPECT_EQ(inSidebar(*fieldGoing, *sidebar), fieldStood);
    EXPECT_EQ(runningDurations(*fieldGoing), std::vector<int>{160});
    stepMotions(*sidebar, 1);
    EXPECT_EQ(app::motionLookOf(*header), app::MotionLook{});
}

TEST_F(SidebarViewTest, AnUpdateCardComesInOnTheUpdatesAnimation)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        app::FakeFramework::Log log;
        app::AppUpdater updater(std::make_unique<app::FakeFramework>(log),
                                [] { return std::optional<std::filesystem::path>(); });
        app::SidebarFooter footer(*model, &updater);
        footer.show();
        const auto card = [&footer]() -> QWidget* {
            for (auto* shown : footer.findChildren<QWidget*>(QStringLiteral("updateCard")))
                if (!shown->isHidden()) return shown;
            return nullptr;
        };
        updater.updateWillInstallOnQuit("2.1", [] {});
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(app::motionLookOf(*card()), (app::MotionLook{0, reduce ? QPointF() : QPointF(0, 6)}));
        EXPECT_EQ(runningDurations(*card()), std::vector<int>{reduce ? 120 : 220});
        stepMotions(*card(), 1);
        // A later update only changes the version the card shows: its Restart button keeps the
        // keyboard.
        const QPointer<QWidget> was = card();
        auto* restart = was->findChild<QWidget*>(QStringLiteral("restart"));
        ASSERT_NE(restart, nullptr);
        footer.activateWindow();
        QApplication::setActiveWindow(&footer);
        restart->setFocus();
        updater.updateWillInstallOnQuit("2.2", [] {});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(was);
        EXPECT_EQ(card(), was.data());
        EXPECT_EQ(card()->findChild<QLabel*>(QStringLiteral("version"))->text(), QStringLiteral("Version 2.2"));
        EXPECT_EQ(QApplication::focusWidget(), restart);
        EXPECT_EQ(card()->property("version").toString(), QStringLiteral("2.2"));
        // The new version cross-fades into the old one's place on the update's animation; the card
        // itself does not come in again.
        EXPECT_NE(app::fadingTextOf(*card()->findChild<QLabel*>(QStringLiteral("version"))), nullptr);
        EXPECT_EQ(app::motionLookOf(*card()), app::MotionLook{});
        const auto lengths = runningDurations(*card());
        EXPECT_EQ(std::set<int>(lengths.begin(), lengths.end()), std::set<int>{reduce ? 120 : 220});
    }
}

TEST_F(SidebarViewTest, ADropFromThisProcessFilesTheProject)
{
    auto* internal = shown<app::CategoryDropZone>("zone-category-2");
    ASSERT_NE(internal, nullptr);
    EXPECT_TRUE(internal->acceptDrops());
    const auto payload = app::makeDragData(app::DragKind::project, 5, "Atlas");

    // A drop event Qt names no source for came from another program: refused.
    QDropEvent foreign(QPointF(20, 20), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(internal, &foreign);
    EXPECT_FALSE(foreign.isAccepted());
    settle();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/5"), 0u);

    // While a Project hovers, the section is lit; the look goes once the button is up.
    internal->hover(*payload, QPointF(20, 20));
    EXPECT_TRUE(internal->projectOver());
    EXPECT_TRUE(internal->watching());
    advance(250ms);
    EXPECT_FALSE(internal->projectOver());

    internal->hover(*payload, QPointF(20, 20));
    EXPECT_TRUE(internal->receiveDrop(*payload, QPointF(20, 20)));
    EXPECT_FALSE(internal->projectOver());
    settle();
    ASSERT_EQ(sent(HTTPMethod::patch, "projects/5"), 1u);
    EXPECT_EQ(sentBody(*transport, HTTPMethod::patch, "projects/5")["project"]["category_id"], 2);

    // Dropping it where it already is sends nothing.
    auto* clients = shown<app::CategoryDropZone>("zone-category-1");
    ASSERT_NE(clients, nullptr);
    EXPECT_TRUE(clients->receiveDrop(*app::makeDragData(app::DragKind::project, 8, "Delta"), QPointF(20, 20)));
    settle();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/8"), 0u);

    // A category dropped on the upper half of the first section moves to the top.
    EXPECT_TRUE(clients->receiveDrop(*app::makeDragData(app::DragKind::category, 3, "Later"),
                                     QPointF(10, clients->sectionRect().top() + 2)));
    settle();
    ASSERT_EQ(sent(HTTPMethod::patch, "project_categories/3"), 1u);
    EXPECT_EQ(sentBody(*transport, HTTPMethod::patch, "project_categories/3"), (json{{"category", {{"position", 0}}}}));
}

// A Project filed in another category (a drop, its menu, another person's change) is seen all the
// way: its picture fades out where it stood as it fades in where it goes (moved across, it glided
// unseen outside the section that held it, cut in at that one's edge near the end); under Reduce
// Motion it fades out, then in. The keyboard stays on it.
TEST_F(SidebarViewTest, AProjectFiledInAnotherCategoryFadesOutWhereItStoodAndInWhereItGoes)
{
    const auto file = [this](std::optional<std::int64_t> category) {
        model->store()->setProjects({sidebarSummary(5, "Atlas", 1, true), sidebarSummary(6, "Beacon", 2),
                                     sidebarSummary(7, "Comet", category), sidebarSummary(8, "Delta", 1)});
        model->store()->setOverview(sidebarOverview({sidebarOverviewProject(5, "Atlas", 1), sidebarOverviewProject(6, "Beacon", 2),
                                                     sidebarOverviewProject(7, "Comet", category)}));
        settle();
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        watchChange(*sidebar, *executor, [&] { file(std::nullopt); });
        ASSERT_NE(shown("zone-uncategorised"), nullptr);
        // Filing it in Clients empties Uncategorised, which goes with it.
        const QRect stood = drawnPart(*shown("row-project-7")).drawn;
        // How much of it is seen where it stood: a picture that shows its row, as opaque as it is.
        const auto seenWhereItStood = [&] {
            double seen = 0;
            for (QWidget* picture : sidebar->findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
                const QRect drawn = drawnPart(*picture).drawn;
                const auto* label = qobject_cast<QLabel*>(picture);
                if (!label || !picture->isVisible() || !drawn.contains(stood)) continue;
                const QImage there = label->pixmap().toImage().copy(stood.translated(-drawn.topLeft()));
                int inked = 0;
                for (int y = 0; y < there.height(); ++y)
                    for (int x = 0; x < there.width(); ++x) inked += qAlpha(there.pixel(x, y)) > 200 ? 1 : 0;
                if (inked > 20) seen = std::max(seen, drawnOpacity(*picture));
            }
            return seen;
        };
        int frame = -1;
        double seenGoing = 0;
        double seenComing = 0;
        const auto look = [&] {
            if (++frame == 0) return;
            const double going = seenWhereItStood();
            const auto* row = shown("row-project-7");
            const double coming = row && row->isVisible() ? drawnOpacity(*row) * seenShare(*row) : 0;
            if (frame == 1) seenGoing = going;
            seenComing = coming;
            if (!reduced && coming < 0.99) EXPECT_GT(std::max(going, coming), 0.25) << "seen nowhere in frame " << frame;
        };
        EXPECT_EQ(watchChange(*sidebar, *executor, [&] { file(1); }, look, reduced), std::vector<std::string>{});
        EXPECT_GT(seenGoing, 0.9) << "its picture stands where it stood as the change is made";
        EXPECT_EQ(seenComing, 1);
        ASSERT_NE(shown("row-project-7"), nullptr);
        EXPECT_EQ(shown("row-project-7")->parentWidget(), shown("zone-category-1"));
    }

    // The focus and the list's Tab stop go with it.
    sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    auto* comet = shown<app::SidebarRow>("row-project-7");
    comet->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(comet->hasFocus());
    file(2);
    stepMotions(*sidebar, 1);
    auto* moved = shown<app::SidebarRow>("row-project-7");
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, comet);
    EXPECT_TRUE(moved->hasFocus());
    EXPECT_EQ(moved->focusPolicy(), Qt::StrongFocus);
}

TEST_F(SidebarViewTest, NobodyButAnAdminOfRealDataDragsOrDrops)
{
    signIn(9, 3, CompanyRole::member);
    settle();
    EXPECT_FALSE(shown<app::CategoryDropZone>("zone-category-1")->acceptDrops());
    auto* atlas = shown<app::SidebarRow>("row-project-5");
    ASSERT_NE(atlas, nullptr);
    EXPECT_FALSE(atlas->findChild<app::DragSource*>()->enabled());
    EXPECT_EQ(shown("hint-category-3"), nullptr);
}

TEST_F(SidebarViewTest, DeletingACategoryAsksFirst)
{
    model->setDeletingCategory(ProjectCategory{1, "Clients", 0});
    settle();
    auto* sheet = sidebar->deleteSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Delete \u201CClients\u201D?");
    auto* message = sheet->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    // The Projects the sidebar lists (the overview's) that are in the category.
    EXPECT_EQ(message->text().toStdString(), "Atlas moves to Uncategorised. No Project, Task or Evidence is deleted.");
    sheet->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click();
    settle();
    EXPECT_EQ(model->deletingCategory(), std::nullopt);
    EXPECT_EQ(sent(HTTPMethod::delete_, "project_categories/1"), 0u);

    model->setDeletingCategory(ProjectCategory{1, "Clients", 0});
    settle();
    ASSERT_NE(sidebar->deleteSheet(), nullptr);
    sidebar->deleteSheet()->findChild<QAbstractButton*>(QStringLiteral("confirmButton"))->click();
    settle();
    EXPECT_EQ(model->deletingCategory(), std::nullopt);
    EXPECT_EQ(sent(HTTPMethod::delete_, "project_categories/1"), 1u);
}

// ---- Keyboard ------------------------------------------------------------------------------------

class SidebarKeyboardTest : public SidebarViewTest {
protected:
    void SetUp() override
    {
        SidebarViewTest::SetUp();
        model->setDestination(Destination::overview());
        settle();
        sidebar->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    }
    QWidget* search() const { return sidebar->findChild<app::SearchField*>(); }
    QWidget* named(const char* name) const { return sidebar->findChild<QWidget*>(QLatin1String(name)); }
    QWidget* title(const std::string& key) const { return shown<app::CategoryHeader>(key)->titleButton(); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Where a control's focus mark runs down its leading edge.
    static QColor focusMarkOf(QWidget& drawn) { return drawn.grab().toImage().pixelColor(1, 12); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
        settle();
    }
    // The sidebar's key for a view, or its name.
    std::string said(QWidget* view) const
    {
        for (QWidget* at = view; at; at = at->parentWidget())
            if (const QString key = at->property("sidebarKey").toString(); !key.isEmpty()) return key.toStdString();
        return view ? view->objectName().toStdString() : "nothing";
    }
};

TEST_F(SidebarKeyboardTest, TabReachesTheListOnceWhereItsRowStandsAmongTheSidebarsControls)
{
    search()->setFocus(Qt::TabFocusReason);
    std::vector<std::string> reached;
    for (int step = 0; step < 12 && (reached.empty() || focused() != search()); ++step) {
        press(Qt::Key_Tab);
        reached.push_back(said(focused()));
    }
    // The list's stop is the selected row; then "New Project or category", Settings, Account.
    ASSERT_GE(reached.size(), 5u);
    EXPECT_EQ(std::vector(reached.begin(), reached.begin() + 4),
              (std::vector<std::string>{"row-overview", "projectsAddMenu", "settingsButton", "accountMenuButton"}));
    EXPECT_EQ(reached.back(), "searchField");
    EXPECT_EQ(std::count_if(reached.begin(), reached.end(),
                            [](const std::string& key) { return key.starts_with("row-") || key.starts_with("header-"); }),
              1);

    // The list keeps its one stop where the arrows left it; a stop among the Projects stands after
    // the Projects header's "+", as on screen.
    const struct {
        Qt::Key key;
        bool back;
        const char* lands;
    } steps[] = {
        {Qt::Key_Tab, false, "row-overview"},      {Qt::Key_Down, false, "row-decisions"},
        {Qt::Key_Tab, false, "projectsAddMenu"},   {Qt::Key_Tab, true, "row-decisions"},
        {Qt::Key_Tab, true, "searchField"},        {Qt::Key_Tab, false, "row-decisions"},
        {Qt::Key_Down, false, "header-category-1"}, {Qt::Key_Tab, false, "settingsButton"},
        {Qt::Key_Tab, true, "header-category-1"},  {Qt::Key_Tab, true, "projectsAddMenu"},
        {Qt::Key_Tab, true, "searchField"},
    };
    search()->setFocus(Qt::TabFocusReason);
    for (const auto& step : steps) {
        press(step.key, step.back ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(said(focused()), step.lands);
    }
}

TEST_F(SidebarKeyboardTest, TheArrowsMoveTheFocusedRowAndAScreenReaderIsToldWhichItIs)
{
    shown("row-overview")->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        const char* lands;
    } steps[] = {
        {Qt::Key_Down, "row-decisions"}, {Qt::Key_Down, "header-category-1"}, {Qt::Key_Down, "row-project-5"},
        {Qt::Key_Up, "header-category-1"}, {Qt::Key_End, "row-project-7"}, {Qt::Key_Down, "row-project-7"},
        {Qt::Key_Home, "row-brief"},       {Qt::Key_Up, "row-brief"},
    };
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(sidebar.get());
    for (const auto& step : steps) {
        press(step.key);
        ASSERT_EQ(said(focused()), step.lands) << QTest::toString(step.key);
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(focused());
        EXPECT_TRUE(row->state().focused) << step.lands;
        ASSERT_NE(window->focusChild(), nullptr);
        EXPECT_EQ(window->focusChild()->object(), focused()) << step.lands;
    }
    // The selected row still says it is the one shown.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(shown("row-overview"))->state().selected);
}

// Every stop of the list, a category's title among the rows, takes the focus by its action, which
// comes after its press and its "+" (AT-SPI's grab of the focus is that action).
TEST_F(SidebarKeyboardTest, EveryStopTakesTheFocusByItsLastAction)
{
    search()->setFocus(Qt::TabFocusReason);
    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    for (QWidget* stop : {title("header-category-1"), shown("row-project-5"), shown("row-decisions")}) {
        SCOPED_TRACE(said(stop));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(stop);
        ASSERT_TRUE(read->state().focusable);
        const QStringList actions = read->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        EXPECT_EQ(actions.back(), setFocus) << actions.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(actions.front(), QAccessibleActionInterface::pressAction());
        read->actionInterface()->doAction(setFocus);
        settle();
        EXPECT_EQ(focused(), stop);
    }
}

// "expanded", "collapsed", nothing for a view that does not fold, "gone" for none.
std::string foldTold(QWidget* view)
{
    if (!view) return "gone";
    const QAccessible::State state = QAccessible::queryAccessibleInterface(view)->state();
    if (!state.expandable) return "";
    EXPECT_NE(state.expanded, state.collapsed);
    return state.expanded ? "expanded" : "collapsed";
}

TEST_F(SidebarKeyboardTest, LeftAndRightFoldACategoryAndAProjectAndReturnOrSpaceOpensTheRow)
{
    // Where the focus lands, whether Clients is folded and whether Atlas shows its Deliverables.
    const struct {
        Qt::Key key;
        const char* lands;
        bool folded;
        bool expanded;
    } steps[] = {
        {Qt::Key_Left, "header-category-1", true, false},  {Qt::Key_Right, "header-category-1", false, false},
        {Qt::Key_Right, "row-project-5", false, false},    {Qt::Key_Right, "row-project-5", false, true},
        {Qt::Key_Right, "row-deliverable-5-50", false, true}, {Qt::Key_Left, "row-project-5", false, true},
        {Qt::Key_Left, "row-project-5", false, false},     {Qt::Key_Left, "header-category-1", false, false},
    };
    title("header-category-1")->setFocus(Qt::TabFocusReason);
    // A screen reader hears whether the category and the Project are folded.
    for (const auto& step : steps) {
        press(step.key);
        SCOPED_TRACE(step.lands);
        EXPECT_EQ(said(focused()), step.lands);
        EXPECT_EQ(model->foldedCategories().contains(1), step.folded);
        EXPECT_EQ(sidebar->expanded().contains(5), step.expanded);
        EXPECT_EQ(foldTold(title("header-category-1")), step.folded ? "collapsed" : "expanded");
        EXPECT_EQ(foldTold(shown("row-project-5")), step.folded ? "gone" : step.expanded ? "expanded" : "collapsed");
    }
    // A Deliverable line does not fold.
    sidebar->toggleExpanded(5);
    settle();
    EXPECT_EQ(foldTold(shown("row-deliverable-5-50")), "");

    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(model->destination(), Destination::project(5));
    EXPECT_EQ(said(focused()), "row-project-5");
    press(Qt::Key_Home);
    press(Qt::Key_Space);
    EXPECT_EQ(model->destination(), Destination::brief());
    title("header-category-1")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(model->foldedCategories(), (std::set<std::int64_t>{1}));
}

// A row's menu and a category's open from the keyboard.
TEST_F(SidebarKeyboardTest, ShiftF10OpensTheMenuOfTheFocusedRow)
{
    const struct {
        QWidget* focus;
        const char* first;
    } rows[] = {{shown("row-project-5"), "Rename Project…"}, {title("header-category-1"), "New category"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        row.focus->setFocus(Qt::TabFocusReason);
        press(Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().front()->text().toStdString(), row.first);
        menu->close();
        settle();
    }
}

// The account menu is heard item by item as it shows, the company line as its parts: the dot drawn
// between them is no word.
TEST_F(SidebarKeyboardTest, TheAccountMenuIsHeardWithoutTheDotDrawnInIt)
{
    const auto& account = model->store()->account();
    const auto company = model->store()->currentCompany();
    ASSERT_TRUE(account && company);
    named("accountMenuButton")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
    QStringList heard;
    for (int index = 0; index < read->childCount(); ++index) heard << read->child(index)->text(QAccessible::Name);
    EXPECT_EQ(heard, (QStringList{QString::fromStdString(account->emailAddress),
                                  QString::fromStdString(company->name + ", " +
                                                         std::string(Copy::companyRoleName(company->role))),
                                  QString(), QStringLiteral("Settings\u2026"), QStringLiteral("Sign out")}));
    menu->close();
    settle();
}

// Return presses the sidebar's controls Tab reaches, as Space does.
TEST_F(SidebarKeyboardTest, ReturnPressesTheSearchFieldAndTheNewProjectControl)
{
    search()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_TRUE(model->isCommandBarPresented());
    named("projectsAddMenu")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().front()->text().toStdString(), "New Project\u2026");
    menu->close();
    settle();
}

// The sidebar's buttons that pop a menu are heard as opening one, and a screen reader's "Show menu"
// opens it.
TEST_F(SidebarKeyboardTest, TheMenuButtonsAreHeardAsOpeningAMenu)
{
    for (const char* name : {"projectsAddMenu", "accountMenuButton"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(named(name), nullptr);
        expectHeardAsMenuButton(*named(name), [] { return QApplication::activePopupWidget(); });
        settle();
    }
}

// A row that goes while it has the focus hands it to the row that takes its place, and a name
// field that closes to the row it named, not to a control further down.
TEST_F(SidebarKeyboardTest, TheFocusStaysInTheListWhenItsRowGoes)
{
    sidebar->toggleExpanded(5);
    settle();
    shown("row-deliverable-5-50")->setFocus(Qt::TabFocusReason);
    sidebar->toggleExpanded(5);
    settle();
    EXPECT_EQ(said(focused()), "header-category-2");

    const struct {
        std::function<void()> open;
        std::string field;
        const char* back;
    } fields[] = {
        {[this] { model->setRenamingProject(6); }, "field-project-6", "row-project-6"},
        {[this] { model->startCategoryDraft(app::CategoryDraft{app::CategoryDraft::Rename{2}}); }, "field-category-2",
         "header-category-2"},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.back);
        field.open();
        settle();
        ASSERT_NE(shown(field.field), nullptr);
        ASSERT_TRUE(shown(field.field)->isAncestorOf(focused()));
        press(Qt::Key_Escape);
        EXPECT_EQ(said(focused()), field.back);
    }
}

// A new category's field stands for no row: as it closes, the keyboard goes back to where it was
// opened from, not on down the Tab order to Settings.
TEST_F(SidebarKeyboardTest, ANewCategorysFieldGivesTheKeyboardBackWhereItWasOpened)
{
    const auto fromAddMenu = [this] {
        named("projectsAddMenu")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("New category")) menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        settle();
    };
    const struct {
        const char* opener;
        std::function<void()> open;
    } openers[] = {
        {"projectsAddMenu", fromAddMenu},
        {"header-category-1",
         [this] {
             title("header-category-1")->setFocus(Qt::TabFocusReason);
             model->startNewCategory(std::nullopt);
             settle();
         }},
        {"row-project-5",
         [this] {
             shown("row-project-5")->setFocus(Qt::TabFocusReason);
             model->startNewCategory(5);
             settle();
         }},
    };
    for (const auto& opener : openers) {
        for (const bool committing : {false, true}) {
            SCOPED_TRACE(std::string(opener.opener) + (committing ? ", Return" : ", Escape"));
            opener.open();
            ASSERT_TRUE(model->categoryDraft());
            ASSERT_NE(focused(), nullptr);
            ASSERT_EQ(focused()->objectName(), QStringLiteral("nameEdit"));
            if (committing) QTest::keyClicks(focused(), "Launches");
            press(committing ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_EQ(model->categoryDraft(), std::nullopt);
            EXPECT_EQ(said(focused()), opener.opener);
            stepMotions(*sidebar, 1);
            settle();
            EXPECT_EQ(said(focused()), opener.opener);
        }
    }
}

// A click takes the focus to its row and shows no mark there; the keyboard goes on from it.
TEST_F(SidebarKeyboardTest, AClickShowsNoFocusMarkAndTheKeyboardGoesOnFromTheRowClicked)
{
    const QColor mark = app::toQColor(Tokens::Palette::focus.resolved(Appearance::light));
    QTest::mouseClick(shown("row-decisions"), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->destination(), Destination::decisions());
    EXPECT_EQ(said(focused()), "row-decisions");
    EXPECT_NE(focusMarkOf(*shown("row-decisions")), mark);
    press(Qt::Key_Up);
    EXPECT_EQ(said(focused()), "row-overview");
    EXPECT_EQ(focusMarkOf(*shown("row-overview")), mark);
    QTest::mouseClick(title("header-category-1"), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->foldedCategories(), (std::set<std::int64_t>{1}));
    EXPECT_NE(focusMarkOf(*shown("header-category-1")), mark);
}

// The focus mark is the focus colour around the control the keyboard brought the focus to, in
// either appearance. The sidebar with the mark on a row is staged for the pictures.
using SidebarFocusGallery = SidebarKeyboardTest;

TEST_F(SidebarFocusGallery, TheFocusMarkIsTheFocusColourAroundTheKeyboardsControl)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        paintGalleryCanvas(*sidebar, appearance);
        const QColor mark = app::toQColor(Tokens::Palette::focus.resolved(appearance));
        const struct {
            QWidget* focus;
            QWidget* drawn;
        } views[] = {{shown("row-decisions"), shown("row-decisions")},
                     {title("header-category-1"), shown("header-category-1")},
                     {search(), search()},
                     {named("settingsButton"), named("settingsButton")},
                     {named("switcherMenuButton"), named("switcherMenuButton")}};
        for (const auto& view : views) {
            SCOPED_TRACE(said(view.focus));
            named("accountMenuButton")->setFocus(Qt::TabFocusReason);
            EXPECT_NE(focusMarkOf(*view.drawn), mark);
            view.focus->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(focusMarkOf(*view.drawn), mark);
        }
        saveGalleryShot(sidebar->grab().toImage(), QStringLiteral("sidebar-"), QStringLiteral("keyboard-focus-switcher"),
                        appearance);
        shown("row-decisions")->setFocus(Qt::TabFocusReason);
        saveGalleryShot(sidebar->grab().toImage(), QStringLiteral("sidebar-"), QStringLiteral("keyboard-focus"), appearance);
    }
}

// The sidebar with an update ready: its card comes in at the foot, in both appearances.
class SidebarUpdateGallery : public SidebarViewTest {
protected:
    app::FakeFramework::Log updates;
    app::AppUpdater updates_{std::make_unique<app::FakeFramework>(updates),
                             [] { return std::optional<std::filesystem::path>(); }};
    app::AppUpdater* updater() override { return &updates_; }
};

TEST_F(SidebarUpdateGallery, AnUpdateReadyShowsItsCardAtTheFoot)
{
    // The list has filled before the update comes.
    settleGallery(*executor);
    updates_.updateWillInstallOnQuit("2.4.0", [] {});
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        paintGalleryCanvas(*sidebar, appearance);
        settleGallery(*executor);
        ASSERT_NE(sidebar->findChild<QWidget*>(QStringLiteral("updateCard")), nullptr);
        saveGalleryShot(sidebar->grab().toImage(), QStringLiteral("sidebar-"), QStringLiteral("update"), appearance);
    }
    // A later update's version takes the card's line in place.
    updates_.updateWillInstallOnQuit("2.4.1", [] {});
    settleGallery(*executor);
    EXPECT_EQ(sidebar->findChild<QLabel*>(QStringLiteral("version"))->text(), QStringLiteral("Version 2.4.1"));
}

// The card comes in whole where it will stand, rising 6 points as it fades in, while the list above
// gives up its room on the curve: the footer growing around it never cuts it off, nor does the
// account row below stand over it.
// Stepped frame by frame on the test's own clock.
class SidebarUpdateCardTest : public SidebarUpdateGallery {};

TEST_F(SidebarUpdateCardTest, AnUpdateCardIsDrawnWholeWhileItsRoomOpens)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion still(false, QApplication::instance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    auto* footer = sidebar->findChild<app::SidebarFooter*>();
    ASSERT_NE(footer, nullptr);
    auto* account = footer->findChild<QWidget*>(QStringLiteral("accountRow"));
    ASSERT_NE(account, nullptr);
    AnimationClock clock{*executor};
    std::vector<double> footerTops{static_cast<double>(footer->y())};
    updates_.updateWillInstallOnQuit("2.4.0", [] {});
    auto* card = footer->findChild<QWidget*>(QStringLiteral("updateCard"));
    ASSERT_NE(card, nullptr);
    std::vector<double> seenOpacities;
    for (int frame = 0; frame < 18; ++frame) {
        test::playFrame(*executor, clock, 16ms);
        footerTops.push_back(footer->y());
        const QRect accountDrawn = drawnPart(*account).drawn;
        // What shows the card: the card itself, or a picture of it standing in for it.
        std::vector<QWidget*> seen;
        if (drawnOpacity(*card) > 0) seen.push_back(card);
        for (auto* picture : sidebar->findChildren<app::ScreenSnapshot*>())
            if (picture->isVisible() && picture->size() == card->size()) seen.push_back(picture);
        for (QWidget* shown : seen) {
            const DrawnPart part = drawnPart(*shown);
            EXPECT_EQ(part.visible, part.drawn) << "cut off at frame " << frame;
            EXPECT_FALSE(part.drawn.intersects(accountDrawn)) << "under the account row at frame " << frame;
            auto* picture = qobject_cast<app::ScreenSnapshot*>(shown);
            if (frame == 4) seenOpacities.push_back(picture ? picture->opacity() : drawnOpacity(*card));
        }
    }
    EXPECT_TRUE(glidesAlong(footerTops)) << ::testing::PrintToString(footerTops);
    EXPECT_EQ(drawnOpacity(*card), 1);
    ASSERT_FALSE(seenOpacities.empty()) << "the card is seen on its way in";
    for (const double opacity : seenOpacities) {
        EXPECT_GT(opacity, 0);
        EXPECT_LT(opacity, 1);
    }
}

} // namespace
} // namespace kestrove::test

