/*
 * Draws the brief's movement line and moved list as pictures, once in light and once in dark, for
 * someone to look at. Each pass makes a new canvas with a padded column, adds its widgets, shows
 * the canvas at a fixed width, runs the waiting work and only then grabs the image. Expectations
 * before a shot make sure that it holds the state it is meant to show. Both tests finish by
 * requiring that the message guard collected nothing from Qt along the way.
 */
#include "Kestrove/Brief/BriefLane.h"
#include "Kestrove/Brief/MovedList.h"
#include "Kestrove/Brief/MovementLine.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/MorningArrival.h"
#include "KestroveKit/Store/SampleData.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QVBoxLayout>
#include <QtTest/QTest>

namespace kestrove::test {
namespace {

class MovementGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    static constexpr int galleryWidth = 920;

    static std::unique_ptr<QWidget> canvasFor(Appearance appearance)
    {
        auto canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*canvas, appearance);
        // The lane is measured from the whole sample brief and set before widgets join the canvas,
        // so both galleries line up on the same width.
        app::setBriefIdentifierLane(*canvas, app::briefLaneWidth(SampleData::brief()));
        auto* column = new QVBoxLayout(canvas.get());
        column->setContentsMargins(32, 28, 32, 28);
        column->setSpacing(40);
        return canvas;
    }
    void shoot(QWidget& canvas, const char* name, Appearance appearance)
    {
        settleGallery(*executor);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("brief-"), QString::fromUtf8(name), appearance);
    }
    static void showAt(QWidget& canvas)
    {
        // The height hint is read twice: Qt polishes and lays out children when they are first
        // shown, which can change the hint that was read before.
        canvas.resize(galleryWidth, canvas.sizeHint().height());
        canvas.show();
        canvas.resize(galleryWidth, canvas.sizeHint().height());
    }
};

// The line with the sample brief's movement, while the brief loads, for a server without a
// brief, and in the middle of the morning arrival.
TEST_F(MovementGallery, MovementLines)
{
    const BriefMovement& moved = SampleData::brief().moved;
    const auto& counts = moved.stageCounts;
    // The seed day is fixed, so each run hands the arrival the same input. The counts go from
    // backlog to complete, the order of the stops.
    const auto stops = MorningArrival::makeStops(
        {counts.backlog, counts.ready, counts.inProgress, counts.review, counts.complete},
        MorningArrival::seed("2026-03-09"));
    // The order matters to the checks below, which find the settled counts at index 0 and the
    // arrival at index 3.
    const std::vector<app::MovementLine::Inputs> states{
        {moved, false, std::nullopt},
        {std::nullopt, true, std::nullopt},
        {std::nullopt, false, std::nullopt},
        {moved, false, MorningArrival::frame(stops, 0.42, 0.64)},
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto canvas = canvasFor(appearance);
        std::vector<app::MovementLine*> lines;
        for (const auto& inputs : states) {
            // The canvas owns the line, so the pointers in the vector hold until the pass ends.
            auto* line = new app::MovementLine(canvas.get());
            line->setInputs(inputs);
            canvas->layout()->addWidget(line);
            lines.push_back(line);
        }
        showAt(*canvas);
        run();
        EXPECT_EQ(lines[0]->look().stops[4].count.text, std::to_string(counts.complete));
        EXPECT_TRUE(lines[3]->look().litLine.has_value());
        shoot(*canvas, "movement-lines", appearance);
    }
    EXPECT_TRUE(qtMessages.takeMessages().empty());
}

// The sample brief's moved list, with its folded group, then unfolded.
TEST_F(MovementGallery, MovedList)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto canvas = canvasFor(appearance);
        auto* list = new app::MovedList(*model, SampleData::brief().moved.people, canvas.get());
        canvas->layout()->addWidget(list);
        showAt(*canvas);
        run();
        shoot(*canvas, "moved-list", appearance);

        // Only a row with an unfold button is a folded group. If there were several, the last one
        // found would be clicked.
        app::MoveRow* folded = nullptr;
        for (auto* row : list->findChildren<app::MoveRow*>())
            if (row->unfoldButton()) folded = row;
        ASSERT_NE(folded, nullptr) << "the sample brief folds a group";
        QTest::mouseClick(folded->unfoldButton(), Qt::LeftButton);
        // The point lies in the canvas's margin of 32 by 28, so no row is drawn as hovered after
        // the click.
        QTest::mouseMove(canvas.get(), QPoint(2, 2));
        run();
        // Unfolding adds rows, so the canvas needs its height taken again or the shot would keep
        // the folded size.
        showAt(*canvas);
        shoot(*canvas, "moved-list-unfolded", appearance);
    }
    EXPECT_TRUE(qtMessages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
