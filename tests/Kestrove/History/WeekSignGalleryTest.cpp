/*
 * Saves pictures of the week sign's surfaces to look at and compares no pixels: the sheet while
 * loading, loaded and without names, the poster with names, without them and overfull, and the
 * offer line. The sheet and the line are taken in light and dark. Model and store come from the
 * sample gallery fixture, and the few assertions only make sure that a week has arrived before it
 * is drawn.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/History/WeekSignBriefLine.h"
#include "Kestrove/History/WeekSignSheet.h"
#include "Kestrove/History/WeekSignView.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyWeekSign.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "tests/Kestrove/History/WeekSignTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QCursor>
#include <QVBoxLayout>

namespace kestrove::test {
namespace {

// The sign of the sample week, the sheet that shows it and the Friday line that offers it.
class WeekSignGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        // The pointer starts each test from the same place, so nothing drawn under it depends on
        // where it was left before.
        QCursor::setPos(0, 0);
        SampleGalleryTest::SetUp();
    }
};

TEST_F(WeekSignGallery, SheetInBothAppearances)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        app::WeekSignSheet sheet(*model);
        app::forceAppearance(sheet, appearance);
        sheet.show();
        // The week is still on its way until the executor runs.
        QTest::qWait(100);
        saveGalleryShot(sheet.grab().toImage(), QStringLiteral("week-sign-"), QStringLiteral("sheet-loading"),
                        appearance);
        settle(700);
        // Without a week the next two shots would show the placeholder under the wrong names, so
        // the test ends here if none has come.
        ASSERT_TRUE(sheet.face().content);
        saveGalleryShot(sheet.grab().toImage(), QStringLiteral("week-sign-"), QStringLiteral("sheet"), appearance);
        sheet.setShowNames(false);
        settle(100);
        saveGalleryShot(sheet.grab().toImage(), QStringLiteral("week-sign-"), QStringLiteral("sheet-numbers"),
                        appearance);
    }
}

TEST_F(WeekSignGallery, PosterWithNamesAndWithout)
{
    // start only begins the load and run drives it on, so the result may be read only once done
    // has been checked.
    auto week = start(model->store()->loadPersonalWeek(std::nullopt, "UTC"));
    run();
    ASSERT_TRUE(week.done());
    const PersonalWeek loaded = week.result();
    // Both posters are made from the one loaded week; the flag alone decides whether the content
    // carries names.
    for (const bool names : {true, false}) {
        const WeekSignContent content(loaded, names, Copy::WeekSign::signCopy());
        saveGalleryPicture(app::renderWeekSign(content),
                           names ? QStringLiteral("week-sign-poster-names.png") : QStringLiteral("week-sign-poster-numbers.png"));
    }
    // A busy week: more rows than fit end in the overflow line, a day of 12 shows two tiles.
    auto busy = signContent(16, true);
    // These lines are set on the finished content, so they reach the drawing as they stand and are
    // not worked out from a week.
    busy.subline = "Four more in Review.";
    busy.reviewed = "Reviewed three Tasks for others.";
    saveGalleryPicture(app::renderWeekSign(busy), QStringLiteral("week-sign-poster-busy.png"));
}

TEST_F(WeekSignGallery, OfferLineInBothAppearances)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        // With the width fixed, only the height can change when adjustSize fits the canvas to its
        // column.
        canvas.setFixedWidth(560);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 8, 24, 8);
        auto* line = new app::WeekSignBriefLine(*model, &canvas);
        column->addWidget(line);
        canvas.show();
        settle(100);
        line->setOffered(true);
        // Comes after setOffered so that the canvas takes its size from the line as offered and
        // the shot does not cut it.
        canvas.adjustSize();
        settle(100);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("week-sign-"), QStringLiteral("offer-line"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
