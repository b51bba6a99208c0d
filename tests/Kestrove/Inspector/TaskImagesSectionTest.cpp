#include "Kestrove/Inspector/TaskImagesSection.h"

#include "Kestrove/Images/TaskImagePicture.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QEasingCurve>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace kestrove::test {
namespace {

std::string sectionPngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

nlohmann::json sectionImagesJSON(int count, std::int64_t firstId = 7100)
{
    auto images = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        images.push_back({{"id", firstId + i},
                          {"filename", "shot-" + std::to_string(i + 1) + ".png"},
                          {"content_type", "image/png"},
                          {"byte_size", 300},
                          {"design", false}});
    return images;
}

// A Brief block as the page builds it: a header titled "Brief" and its text.
QWidget* sectionBrief()
{
    auto* brief = new QWidget;
    auto* column = new QVBoxLayout(brief);
    column->addWidget(new app::SectionHeader("Brief", std::nullopt, nullptr, brief));
    column->addWidget(new QLabel(QStringLiteral("What the Task is for."), brief));
    return brief;
}

class TaskImagesSectionTest : public TaskSectionsTest {
protected:
    QWidget window;
    static constexpr const char* uploadPath = "tasks/4201/images";

    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        window.resize(760, 700);
        (new QVBoxLayout(&window))->setContentsMargins(24, 24, 24, 24);
        window.show();
    }
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }

    TaskDetail withImages(int count, bool mayRevise = true)
    {
        auto task = sectionsTask([&](nlohmann::json& json) {
            json["images"] = sectionImagesJSON(count);
            json["permissions"]["can_revise"] = mayRevise;
        });
        showTask(task);
        return task;
    }
    app::TaskImagesSection* section(const TaskDetail& task)
    {
        auto* shown = new app::TaskImagesSection(*model, task, sectionBrief(), &window);
        window.layout()->addWidget(shown);
        shown->show();
        run();
        // A turn of the event loop: shown and laid out, as the user sees it before a drag comes.
        QApplication::sendPostedEvents();
        return shown;
    }
    std::vector<app::IncomingImage> incoming(int count)
    {
        std::vector<app::IncomingImage> images;
        for (int i = 0; i < count; ++i)
            images.push_back({"new-" + std::to_string(i + 1) + ".png", sectionPngBytes(40 + i, 30)});
        return images;
    }
    std::size_t heldUploads() const
    {
        std::size_t count = 0;
        for (const auto& request : transport->held())
            if (request.method == HTTPMethod::post && request.url.find(uploadPath) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(TaskImagesSectionTest, TheBriefComesFirstAndTheAddMenuMovesToTheImagesHeaderOnceThereAreImages)
{
    auto* empty = section(withImages(0));
    app::SectionHeader* briefHeader = nullptr;
    for (auto* child : empty->findChildren<QWidget*>())
        if ((briefHeader = dynamic_cast<app::SectionHeader*>(child))) break;
    ASSERT_NE(briefHeader, nullptr);
    EXPECT_EQ(briefHeader->titleLabel()->text(), "Brief");
    ASSERT_NE(empty->briefAddMenu(), nullptr);
    EXPECT_EQ(briefHeader->accessory(), empty->briefAddMenu());
    EXPECT_EQ(empty->briefAddMenu()->text(), "Add images");
    EXPECT_FALSE(empty->imagesBlock()->isVisibleTo(empty));

    empty->setTask(withImages(3));
    EXPECT_EQ(briefHeader->accessory(), nullptr);
    EXPECT_TRUE(empty->imagesBlock()->isVisibleTo(empty));
    ASSERT_NE(empty->imagesAddMenu(), nullptr);
    EXPECT_EQ(empty->imagesAddMenu()->text(), "Add");
    ASSERT_EQ(empty->tiles().size(), 3u);
    EXPECT_EQ(empty->tiles()[2]->toolTip(), "Open shot-3.png");
    EXPECT_EQ(empty->imagesHeader()->countLabel()->text(), "3");

    empty->setTask(withImages(10));
    EXPECT_EQ(empty->imagesAddMenu(), nullptr);
    EXPECT_EQ(empty->tiles().size(), 10u);
}

// The add menu's press chooses files wherever it comes from, the keyboard and a screen reader as
// well as the pointer; its menu is reached from the keyboard and offered to a screen reader too.
TEST_F(TaskImagesSectionTest, TheAddMenuChoosesAndOpensItsMenuWithoutThePointer)
{
    auto* shown = section(withImages(0));
    auto* add = shown->briefAddMenu();
    ASSERT_NE(add, nullptr);
    const auto choosing = [&] { return shown->findChild<QFileDialog*>() != nullptr && shown->state()->importing; };
    const auto closeChooser = [&] {
        for (auto* chooser : shown->findChildren<QFileDialog*>()) {
            chooser->reject();
            delete chooser;
        }
        run();
        ASSERT_FALSE(shown->state()->importing);
    };
    window.activateWindow();
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Space);
    run();
    EXPECT_TRUE(choosing()) << "Space chooses files";
    closeChooser();

    QTest::keyClick(add, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(add->menu()->isVisible()) << "Alt+Down opens the menu";
    add->menu()->close();

    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(add)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(add->menu()->isVisible()) << "a screen reader shows the menu";
    add->menu()->close();
    actions->doAction(QAccessibleActionInterface::pressAction());
    run();
    EXPECT_TRUE(choosing()) << "a screen reader's press chooses files";
    closeChooser();
}

TEST_F(TaskImagesSectionTest, ADragOverAnEmptyTaskShowsTheHintAndAHighlightBeyondTheSection)
{
    auto* shown = section(withImages(0));
    EXPECT_FALSE(shown->dropHint()->isVisibleTo(shown));
    shown->setDropping(true);
    EXPECT_TRUE(shown->dropHint()->isVisibleTo(shown));
    EXPECT_EQ(shown->dropHint()->text(), "Drop to add to KV-42");
    ASSERT_NE(shown->dropOutline(), nullptr);
    EXPECT_TRUE(shown->dropOutline()->isVisible());
    EXPECT_EQ(shown->dropOutline()->geometry(), shown->geometry().adjusted(-10, -10, 10, 10));
    // Both fade in on the quick curve.
    for (QWidget* part : {static_cast<QWidget*>(shown->dropHint()), shown->dropOutline()}) {
        EXPECT_EQ(app::motionLookOf(*part).opacity, 0);
        EXPECT_EQ(runningDurations(*part), std::vector<int>{120});
    }
    stepMotions(*shown->window(), 1);
    EXPECT_EQ(app::motionLookOf(*shown->dropOutline()), app::MotionLook{});
    const QRect outlineStood = shown->dropOutline()->geometry();
    shown->setDropping(false);
    EXPECT_FALSE(shown->dropOutline()->isVisible());
    EXPECT_FALSE(shown->dropHint()->isVisibleTo(shown));
    // And fade out where they stood.
    std::vector<QRect> going;
    for (auto* picture : shown->window()->findChildren<QWidget*>("leavingPicture")) going.push_back(picture->geometry());
    ASSERT_EQ(going.size(), 2u);
    EXPECT_NE(std::find(going.begin(), going.end(), outlineStood), going.end());
    stepMotions(*shown->window(), 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown->window()->findChildren<QWidget*>("leavingPicture").isEmpty());
}

// The hint's room opens and closes with its fade: what follows the section is never pushed in one frame.
// The hint follows the drag: it makes and gives back its room on the quick curve whatever Reduce
// Motion says.
TEST_F(TaskImagesSectionTest, TheDropHintTakesAndGivesBackItsRoomOnItsCurve)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        auto* shown = section(withImages(0));
        auto* below = new QWidget(&window);
        below->setFixedHeight(20);
        auto* column = static_cast<QVBoxLayout*>(window.layout());
        column->addWidget(below);
        column->addStretch(1);
        QApplication::sendPostedEvents();
        const int without = below->geometry().top();
        for (const bool dropping : {true, false}) {
            const int from = below->geometry().top();
            shown->setDropping(dropping);
            stepMotions(window, 0);
            EXPECT_EQ(below->geometry().top(), from) << dropping;
            stepMotions(window, 0.5);
            const int midway = below->geometry().top();
            EXPECT_NE(midway, from) << dropping;
            stepMotions(window, 1);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const int to = below->geometry().top();
            EXPECT_TRUE(dropping ? from < midway && midway < to : to < midway && midway < from)
                << dropping << " " << from << " " << midway << " " << to;
        }
        EXPECT_EQ(below->geometry().top(), without);
        delete below;
        delete shown;
    }
}

TEST_F(TaskImagesSectionTest, ATileOpensTheViewerAtItsPlace)
{
    auto* shown = section(withImages(4));
    auto tiles = shown->tiles();
    ASSERT_EQ(tiles.size(), 4u);
    QTest::mouseClick(tiles[2], Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(model->imageViewing().has_value());
    EXPECT_EQ(model->imageViewing()->index, 2);
    EXPECT_EQ(model->imageViewing()->images.size(), 4u);
    EXPECT_EQ(model->imageViewing()->identifier, "KV-42");
    model->closeImageViewer();

    // From the keyboard: Tab goes from tile to tile, and Space or Return opens the one it is on.
    QApplication::setActiveWindow(tiles[0]->window());
    tiles[0]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tiles[0]->hasFocus());
    QTest::keyClick(tiles[0], Qt::Key_Tab);
    ASSERT_TRUE(tiles[1]->hasFocus());
    QTest::keyClick(tiles[1], Qt::Key_Space);
    ASSERT_TRUE(model->imageViewing().has_value());
    EXPECT_EQ(model->imageViewing()->index, 1);
    model->closeImageViewer();
    QTest::keyClick(tiles[1], Qt::Key_Return);
    ASSERT_TRUE(model->imageViewing().has_value());
    EXPECT_EQ(model->imageViewing()->index, 1);

    // With an earlier image gone, the tiles kept open their own images at their new places.
    auto fewer = sectionsTask([](nlohmann::json& json) {
        json["images"] = sectionImagesJSON(4);
        json["images"].erase(json["images"].begin());
    });
    showTask(fewer);
    shown->setTask(fewer);
    tiles = shown->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    for (std::size_t place = 0; place < tiles.size(); ++place) {
        QTest::mouseClick(tiles[place], Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_TRUE(model->imageViewing().has_value());
        const auto& viewing = *model->imageViewing();
        ASSERT_EQ(viewing.index, static_cast<std::int64_t>(place));
        ASSERT_EQ(viewing.images.size(), 3u);
        EXPECT_EQ(viewing.images[static_cast<std::size_t>(viewing.index)].id, tiles[place]->face().image.id);
    }
}

// With an earlier image gone, the tiles after it glide to their new cells on the grid motion and
// the grid's height follows when it loses a row.
TEST_F(TaskImagesSectionTest, KeptTilesGlideToTheirNewCellsAndTheGridsHeightFollows)
{
    auto* shown = section(withImages(5));
    QApplication::processEvents();
    auto tiles = shown->tiles();
    ASSERT_EQ(tiles.size(), 5u);
    QWidget* last = tiles[4];
    QWidget* grid = last->parentWidget();
    // Where the tile is drawn in the window, its glide included.
    const auto drawn = [this, last] { return QPointF(last->mapTo(&window, QPoint())) + app::motionLookOf(*last).offset; };
    const QPointF stood = drawn();
    const int tall = grid->height();
    auto fewer = sectionsTask([](nlohmann::json& json) {
        json["images"] = sectionImagesJSON(5);
        json["images"].erase(json["images"].begin());
    });
    showTask(fewer);
    shown->setTask(fewer);
    ASSERT_EQ(shown->tiles().back(), last) << "kept";
    stepMotions(window, 0);
    QApplication::sendPostedEvents();
    EXPECT_EQ(drawn(), stood) << "drawn where it stood";
    EXPECT_EQ(grid->height(), tall);
    stepMotions(window, 0.1);
    QApplication::sendPostedEvents();
    const QPointF between = drawn();
    const int midway = grid->height();
    EXPECT_NE(between, stood);
    stepMotions(window, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(app::motionLookOf(*last), app::MotionLook{});
    EXPECT_LT(grid->height(), midway) << "a row fewer";
    EXPECT_LT(midway, tall);
    EXPECT_GT(between.x(), std::min(stood.x(), drawn().x()));
    EXPECT_LT(between.x(), std::max(stood.x(), drawn().x()));
}

// The first image opens the images' room on the grid motion, what follows gliding as the tile fades
// in on it; Reduce Motion leaves that motion out, so all of it comes at once. An upload comes on the
// standard animation, which Reduce Motion shortens to a fade in place.
TEST_F(TaskImagesSectionTest, TheFirstTileOpensItsRoomOnTheChangesAnimation)
{
    const struct {
        const char* name;
        bool reduced;
        bool upload;
        bool glides;
        std::vector<int> fade;
    } cases[] = {
        {"an image", false, false, true, {260}},
        {"an image under Reduce Motion", true, false, false, {}},
        {"an upload", false, true, true, {180}},
        {"an upload under Reduce Motion", true, true, false, {120}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        app::ManualReduceMotion reduce(each.reduced, QApplication::instance());
        QWidget host;
        host.resize(760, 700);
        // Without a design of its own to trade its room with.
        const auto bare = [](int images) {
            return sectionsTask([images](nlohmann::json& json) {
                json["images"] = sectionImagesJSON(images);
                json.erase("design_preview");
            });
        };
        showTask(bare(0));
        auto* shown = new app::TaskImagesSection(*model, bare(0), sectionBrief(), &host);
        QWidget* below = withNeighbourBelow(host, *shown, 40);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        run();
        QApplication::processEvents();
        const auto drawnAt = [&] { return below->mapTo(&host, QPoint()).y() + app::motionLookOf(*below).offset.y(); };
        std::vector<double> drawn;
        std::vector<int> fade;
        const auto found = watchChange(
            host, *executor,
            [&] {
                if (each.upload) {
                    shown->addIncoming(incoming(1));
                    ASSERT_EQ(shown->uploadTiles().size(), 1u);
                    fade = lookChangeDurations(*shown->uploadTiles().front());
                } else {
                    const auto one = bare(1);
                    showTask(one);
                    shown->setTask(one);
                    ASSERT_EQ(shown->tiles().size(), 1u);
                    fade = lookChangeDurations(*shown->tiles().front());
                }
            },
            [&] { drawn.push_back(drawnAt()); }, each.reduced);
        EXPECT_EQ(found, std::vector<std::string>());
        EXPECT_EQ(fade, each.fade);
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_GT(drawn.back() - drawn.front(), 60) << "the room the images take";
        EXPECT_EQ(glidesAlong(drawn), each.glides);
    }
}

// The lift and the shadow rise and settle on the quick curve, frame by frame on the virtual clock,
// with Reduce Motion on too (which leaves the lift out); the remove button fades in and out on it.
TEST_F(TaskImagesSectionTest, AHoveredTilesLiftAndShadowGlideOnTheQuickCurve)
{
    const QEasingCurve quick = app::easingCurve(app::Animation::quick());
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        auto* tile = section(withImages(1))->tiles().front();
        const auto hover = [&](bool inside) {
            if (inside) {
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)));
                QApplication::sendEvent(tile, &enter);
            } else {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(tile, &leave);
            }
        };
        EXPECT_EQ(tile->shadowShown(), app::SoftShadow{});
        EXPECT_FALSE(tile->removeButton()->isVisible());
        hover(true);
        EXPECT_TRUE(tile->removeButton()->isVisible());
        EXPECT_EQ(tile->liftShown(), 0) << "not in one step";
        EXPECT_EQ(tile->picture()->y(), 0) << "the picture keeps its place; it is drawn lifted";
        for (const double fraction : {0.25, 0.5, 1.0}) {
            SCOPED_TRACE(fraction);
            stepMotions(*tile, fraction);
            const double level = quick.valueForProgress(fraction);
            EXPECT_NEAR(tile->liftShown(), reduce ? 0 : level, 0.02);
            EXPECT_NEAR(tile->shadowShown().opacity, 0.16 * level, 0.005);
            EXPECT_NEAR(tile->shadowShown().radius, 8 * level, 0.05);
            EXPECT_NEAR(tile->shadowShown().offset.y(), 3 * level, 0.02);
        }
        EXPECT_EQ(tile->removeButton()->graphicsEffect(), nullptr) << "the button came in with the hover";

        hover(false);
        // It fades out where it stands before it goes.
        EXPECT_TRUE(tile->removeButton()->isVisible());
        EXPECT_NE(tile->removeButton()->graphicsEffect(), nullptr);
        EXPECT_EQ(tile->liftShown(), reduce ? 0 : 1) << "not in one step";
        stepMotions(*tile, 0.5);
        EXPECT_NEAR(tile->liftShown(), reduce ? 0 : 1 - quick.valueForProgress(0.5), 0.02);
        EXPECT_NEAR(drawnOpacity(*tile->removeButton()), 1 - quick.valueForProgress(0.5), 0.02);
        stepMotions(*tile, 1);
        EXPECT_FALSE(tile->removeButton()->isVisible());
        EXPECT_EQ(tile->shadowShown(), app::SoftShadow{});
        EXPECT_EQ(tile->liftShown(), 0);
    }
}

// The picture is drawn lifted between pixels on its way up, not a whole point at once, over the
// shadow the hover casts below it.
TEST_F(TaskImagesSectionTest, AHoveredTilesPictureRisesBetweenPixels)
{
    auto* tile = section(withImages(1))->tiles().front();
    const auto drawn = [&] {
        QImage image(tile->size() + QSize(0, 20), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        tile->render(&image, QPoint(0, 10), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage rest = drawn();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(tile, &enter);
    const QEasingCurve quick = app::easingCurve(app::Animation::quick());
    double halfway = 0.05;
    while (quick.valueForProgress(halfway) < 0.5) halfway += 0.01;
    stepMotions(*tile, halfway);
    const QImage rising = drawn();
    stepMotions(*tile, 1);
    const QImage hovered = drawn();
    const int x = tile->picture()->width() / 2;
    // The row above the picture's lower edge at rest: the picture's inside there, its edge once
    // lifted, and between the two on the way.
    const int above = 10 + tile->picture()->height() - 2;
    ASSERT_NE(qGray(rest.pixel(x, above)), qGray(hovered.pixel(x, above)));
    const int between = qGray(rising.pixel(x, above));
    EXPECT_LT(between, std::max(qGray(rest.pixel(x, above)), qGray(hovered.pixel(x, above))));
    EXPECT_GT(between, std::min(qGray(rest.pixel(x, above)), qGray(hovered.pixel(x, above))));
}

// A hovered tile's picture is drawn lifted whatever effect is put on it from outside, and stays so
// once that effect is taken off again.
TEST_F(TaskImagesSectionTest, AHoveredTilesPictureStaysLiftedUnderAnEffectFromOutside)
{
    auto* tile = section(withImages(1))->tiles().front();
    QWidget& picture = *tile->picture();
    const auto drawn = [&] {
        QImage image(tile->size() + QSize(0, 20), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        tile->render(&image, QPoint(0, 10), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Whether `lifted` shows the picture of `rest` a point higher (but for a little rounding of its
    // corners' edges), in its half away from the remove button.
    const auto risen = [&](const QImage& lifted, const QImage& rest) {
        for (int y = 10; y < 10 + picture.height() - 1; ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                if (std::abs(qGray(lifted.pixel(x, y)) - qGray(rest.pixel(x, y + 1))) > 2) return false;
        return true;
    };
    const QImage rest = drawn();
    // An opacity of 1 draws the picture as it is.
    picture.setGraphicsEffect(new QGraphicsOpacityEffect(&picture));
    const QImage restUnder = drawn();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(tile, &enter);
    stepMotions(*tile, 1);
    EXPECT_TRUE(risen(drawn(), restUnder)) << "under the effect";
    picture.setGraphicsEffect(nullptr);
    EXPECT_TRUE(risen(drawn(), rest)) << "once it is taken off";
    EXPECT_EQ(tile->liftShown(), 1);
}

// Drawn by the window around the tile, the hovered tile's shadow reaches past the tile's bounds
// at every step of the rise, and the lifted picture's top edge shows above the tile (not under
// Reduce Motion, which leaves the lift out); the tiles keep their places and the grid its size.
TEST_F(TaskImagesSectionTest, AHoveredTilesShadowAndLiftedPictureAreSeenWholeBeyondTheTile)
{
    std::map<bool, int> aboveWhenHovered;
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        auto* shown = section(withImages(2));
        auto* tile = shown->tiles().front();
        const auto drawn = [&] {
            QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const QImage rest = drawn();
        const QRect place(tile->mapTo(&window, QPoint()), tile->size());
        const QRect other = shown->tiles().back()->geometry();
        const QSize grid = tile->parentWidget()->size();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(tile, &enter);
        const int x = place.center().x();
        const int pictureHeight = tile->picture()->height();
        for (const double fraction : {0.5, 1.0}) {
            SCOPED_TRACE(fraction);
            stepMotions(*tile, fraction);
            QApplication::processEvents();
            const QImage hovered = drawn();
            // Beside, below and above the tile, where its own bounds cut the shadow.
            for (const QPoint at : {QPoint(place.left() - 4, place.top() + pictureHeight / 2),
                                    QPoint(x, place.top() + pictureHeight + 2), QPoint(x, place.top() - 3)})
                EXPECT_LT(qGray(hovered.pixel(at)), qGray(rest.pixel(at))) << at.x() << "," << at.y();
            aboveWhenHovered[reduce] = qGray(hovered.pixel(x, place.top() - 1));
        }
        EXPECT_EQ(QRect(tile->mapTo(&window, QPoint()), tile->size()), place);
        EXPECT_EQ(shown->tiles().back()->geometry(), other);
        EXPECT_EQ(tile->parentWidget()->size(), grid);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tile, &leave);
        stepMotions(*tile, 1);
        QApplication::processEvents();
        EXPECT_EQ(drawn(), rest) << "gone with the hover";
        delete shown;
    }
    EXPECT_LT(aboveWhenHovered[false], aboveWhenHovered[true]) << "the lifted edge shows above the tile";
}

TEST_F(TaskImagesSectionTest, TheTilesAccessibleRemoveAsksOnlyWithTheRightToRevise)
{
    for (const bool mayRevise : {true, false}) {
        SCOPED_TRACE(mayRevise);
        auto* shown = section(withImages(2, mayRevise));
        auto* tile = shown->tiles()[1];
        const auto* actions = app::AccessibleActions::of(*tile);
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->names(), QStringList{QStringLiteral("Remove image")});
        // The cross a hover shows is that removal again, not a second one heard beside it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(tile, &enter);
        stepMotions(*tile, 1);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tile);
        ASSERT_TRUE(face && face->actionInterface());
        EXPECT_EQ(face->actionInterface()->actionNames().filter(QStringLiteral("Remove")),
                  QStringList{QStringLiteral("Remove image")});
        EXPECT_TRUE(actions->run(QStringLiteral("Remove image")));
        EXPECT_EQ(shown->state()->removing.has_value(), mayRevise);
        if (mayRevise) {
            EXPECT_EQ(shown->state()->removing->id, tile->face().image.id);
        }
        if (auto* confirmation = qobject_cast<QDialog*>(shown->removalConfirmation())) confirmation->reject();
        run();
    }
}

// Command-V pastes while the focus is on a view inside the section (the Brief's text, the add
// menu): the section takes no focus itself, where a screen reader would hear a nameless filler.
TEST_F(TaskImagesSectionTest, CommandVOnAViewInsideTheSectionPastesAPicture)
{
    auto* shown = section(withImages(0));
    EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
    QLabel* text = nullptr;
    for (auto* label : shown->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("What the Task is for.")) text = label;
    ASSERT_NE(text, nullptr);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setFocusPolicy(Qt::ClickFocus);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QGuiApplication::clipboard()->setImage(picture);
    const std::vector<std::function<QWidget*()>> views = {
        [&]() -> QWidget* { return text; },
        [&]() -> QWidget* { return shown->briefAddMenu() ? shown->briefAddMenu() : shown->imagesAddMenu(); },
    };
    for (std::size_t index = 0; index < views.size(); ++index) {
        QWidget* focused = views[index]();
        ASSERT_NE(focused, nullptr);
        SCOPED_TRACE(focused->metaObject()->className());
        window.activateWindow();
        focused->setFocus(Qt::MouseFocusReason);
        QTest::keySequence(focused, QKeySequence::Paste);
        run();
        EXPECT_EQ(shown->state()->uploads.size() + shown->tiles().size(), index + 1);
    }
    QGuiApplication::clipboard()->clear();
}

TEST_F(TaskImagesSectionTest, ABatchBeyondTheRoomLeftUploadsWhatFitsSideBySideAndReloadsOnce)
{
    auto* shown = section(withImages(8));
    shown->addIncoming(incoming(3));
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"A Task can carry up to 10 images."});
    ASSERT_EQ(shown->uploadTiles().size(), 2u);
    // Full while the two are in flight.
    EXPECT_EQ(shown->imagesAddMenu(), nullptr);
    ASSERT_TRUE(executor->runUntil([&] { return heldUploads() == 2; }));

    // One fails, one succeeds: both placeholders go; the Task is reloaded once after both.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, uploadPath, 503, ""));
    run();
    EXPECT_EQ(shown->state()->uploads.size(), 1u);
    EXPECT_EQ(sent(HTTPMethod::get, "tasks/4201"), 0u);
    nlohmann::json answer = {{"task", taskDetailFixture()}};
    answer["task"]["images"] = sectionImagesJSON(9);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, uploadPath, 201, answer.dump()));
    run();
    EXPECT_TRUE(shown->state()->uploads.empty());
    EXPECT_TRUE(shown->uploadTiles().empty());
    EXPECT_EQ(sent(HTTPMethod::get, "tasks/4201"), 1u);
    EXPECT_EQ(toastMessages().size(), 2u);
    shown->setTask(storedTask());
    EXPECT_EQ(shown->tiles().size(), 9u);
}

// Two uploads that end in one turn go as they are seen: the second, given the first one's cell by
// the first change, fades where it stood, with Reduce Motion on too.
TEST_F(TaskImagesSectionTest, UploadsEndingTogetherFadeWhereTheyStood)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto* shown = section(withImages(2));
        shown->addIncoming(incoming(2));
        ASSERT_EQ(shown->uploadTiles().size(), 2u);
        ASSERT_TRUE(executor->runUntil([&] { return heldUploads() == 2; }));
        stepMotions(window, 1);
        QApplication::processEvents();
        const auto found = watchChange(
            window, *executor,
            [&] {
                for (const int images : {3, 4}) {
                    nlohmann::json answer = {{"task", taskDetailFixture()}};
                    answer["task"]["images"] = sectionImagesJSON(images);
                    ASSERT_TRUE(transport->respond(HTTPMethod::post, uploadPath, 201, answer.dump()));
                }
                run();
                EXPECT_TRUE(shown->uploadTiles().empty());
            },
            {}, reduced);
        EXPECT_EQ(found, std::vector<std::string>());
        delete shown;
    }
}

TEST_F(TaskImagesSectionTest, ASingleImageIsNotFollowedByAReloadAndAFullTaskTakesNothing)
{
    auto* shown = section(withImages(2));
    shown->addIncoming(incoming(1));
    ASSERT_TRUE(executor->runUntil([&] { return heldUploads() == 1; }));
    // The preview was decoded before the upload started.
    ASSERT_EQ(shown->state()->uploads.size(), 1u);
    EXPECT_NE(shown->state()->uploads[0].preview, nullptr);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, uploadPath, 503, ""));
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "tasks/4201"), 0u);

    auto* full = section(withImages(10));
    full->addIncoming(incoming(1));
    run();
    EXPECT_TRUE(full->state()->uploads.empty());
    EXPECT_EQ(heldUploads(), 0u);
    EXPECT_EQ(toastMessages().back(), "A Task can carry up to 10 images.");
}

TEST_F(TaskImagesSectionTest, UploadsOutliveTheSectionThatStartedThem)
{
    QPointer<app::TaskImagesSection> shown = section(withImages(0));
    shown->addIncoming(incoming(2));
    const auto state = shown->state();
    delete shown.data();
    ASSERT_TRUE(executor->runUntil([&] { return heldUploads() == 2; }));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, uploadPath, 503, ""));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, uploadPath, 503, ""));
    run();
    EXPECT_TRUE(state->uploads.empty());
    EXPECT_EQ(sent(HTTPMethod::get, "tasks/4201"), 1u);
}

TEST_F(TaskImagesSectionTest, RemovalWaitsForTheConfirmationAndARefusalLeavesTheTile)
{
    auto* shown = section(withImages(2));
    const auto image = shown->tiles()[1]->face().image;
    shown->askToRemove(image);
    auto* confirmation = qobject_cast<QDialog*>(shown->removalConfirmation());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->findChildren<QLabel*>().size() > 0);
    confirmation->reject();
    run();
    EXPECT_FALSE(shown->state()->removing.has_value());
    EXPECT_TRUE(transport->requests(HTTPMethod::delete_, "tasks/4201/images/7101").empty());

    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shown->askToRemove(image);
    confirmation = qobject_cast<QDialog*>(shown->removalConfirmation());
    ASSERT_NE(confirmation, nullptr);
    confirmation->accept();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::delete_, "tasks/4201/images/7101").size(), 1u);
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "tasks/4201/images/7101", 503, ""));
    run();
    EXPECT_EQ(toastMessages().size(), 1u);
    EXPECT_EQ(shown->tiles().size(), 2u);
}

// The removed image's tile held the keyboard (its removal asked from its menu or its action): the
// keyboard goes on to the image after it, or back to the one before the last, not with the fading tile.
TEST_F(TaskImagesSectionTest, ARemovedTileHandsTheKeyboardToTheNextImage)
{
    const auto task = withImages(3);
    auto* shown = section(task);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto removeHeld = [&](std::size_t index) {
        shown->tiles()[index]->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(shown->tiles()[index]->hasFocus());
        auto fewer = shown->task();
        fewer.images->erase(fewer.images->begin() + static_cast<std::ptrdiff_t>(index));
        shown->setTask(fewer);
        stepMotions(*shown, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto secondId = (*task.images)[2].id;
    removeHeld(1);
    ASSERT_EQ(shown->tiles().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), shown->tiles()[1]);
    EXPECT_EQ(shown->tiles()[1]->face().image.id, secondId);
    removeHeld(1);
    ASSERT_EQ(shown->tiles().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), shown->tiles()[0]);
}

TEST_F(TaskImagesSectionTest, WithoutTheRightToReviseNothingIsOfferedAndDropsAreRefused)
{
    auto* shown = section(withImages(2, false));
    EXPECT_EQ(shown->imagesAddMenu(), nullptr);
    for (auto* tile : shown->tiles()) EXPECT_FALSE(tile->face().canRemove);
    shown->askToRemove(shown->tiles()[0]->face().image);
    EXPECT_EQ(shown->removalConfirmation(), nullptr);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    EXPECT_FALSE(shown->acceptDrop(&files));
    shown->setDropping(true);
    EXPECT_FALSE(shown->face().highlighted);
}

} // namespace
} // namespace kestrove::test
