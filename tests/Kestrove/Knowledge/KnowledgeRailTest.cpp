/*
 * Drives the rail's widgets the way a person would: clicks and pointer events go in, and
 * callbacks, hover state, accessible texts and painted pixels are read back. The fixture's two
 * counters tell opening a source from reviewing its proposals, so a click that reaches the wrong
 * action shows up. Widgets are sized before they are clicked or measured, since both depend on
 * their geometry. After each test the fixture also fails on any message Qt printed meanwhile.
 */
#include "Kestrove/Controls/ActivityBar.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Knowledge/InFlightSourceCard.h"
#include "Kestrove/Knowledge/ProposalsWaitingLine.h"
#include "Kestrove/Knowledge/RailDropZone.h"
#include "Kestrove/Knowledge/SourceRow.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Knowledge/KnowledgeTestRecords.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

KnowledgeSource requirementsSource(std::string title, bool aiAccess = true)
{
    return test::knowledgeTestSource(SourceKind::requirements, std::move(title), aiAccess);
}

// Reads what assistive technology would be told, not what is painted. Qt keeps the interface and
// owns it, so nothing is freed here.
std::string heard(QWidget& view, QAccessible::Text text)
{
    return QAccessible::queryAccessibleInterface(&view)->text(text).toStdString();
}

// Each test gets a fresh fixture, so both counters start at 0. The callbacks capture the fixture
// itself, and the widgets that hold them are locals of the test body, gone before it is.
class KnowledgeRailTest : public ::testing::Test {
protected:
    test::QtMessageGuard qtMessages;
    int opened = 0;
    int reviewed = 0;

    // Deferred deletions run before the messages are taken, so a warning printed while a widget is
    // being destroyed fails the test as well.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
    std::function<void()> countOpen()
    {
        return [this] { ++opened; };
    }
    std::function<void()> countReview()
    {
        return [this] { ++reviewed; };
    }
    // Sends the event straight to the widget instead of moving the real pointer, so the result
    // does not hang on where the cursor happens to be. Delivery is immediate: hovered() can be
    // read on the next line.
    static void hover(QWidget& widget, bool on)
    {
        if (on) {
            QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), widget.mapToGlobal(QPointF(4, 4)));
            QApplication::sendEvent(&widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&widget, &leave);
        }
    }
};

TEST_F(KnowledgeRailTest, ASourceRowOpensItsSourceAndLocksOnlyAnExcludedOne)
{
    // A kind whose full name and short word differ: the name says the one, the facts line the other.
    SourceRow shared(test::knowledgeTestSource(SourceKind::companyDocument, "Card states v3.pdf", true), 2, 1, countOpen());
    shared.resize(290, shared.sizeHint().height());
    shared.show();
    EXPECT_EQ(shared.lock(), nullptr);
    // One element: its name says the title and the kind in full, the rest of the facts line is
    // told after it, the short kind word not again.
    EXPECT_EQ(heard(shared, QAccessible::Name), "Card states v3.pdf, Company document");
    EXPECT_EQ(heard(shared, QAccessible::Description), "cited by 2, 1 waiting");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&shared)->childCount(), 0);
    // With no accessible children the whole row is one target, and a click well away from its left
    // edge has to open the source too.
    QTest::mouseClick(&shared, Qt::LeftButton, {}, QPoint(200, shared.height() / 2));
    EXPECT_EQ(opened, 1);

    SourceRow excluded(test::knowledgeTestSource(SourceKind::companyDocument, "Harbour Hotels statement of work.docx", false),
                       5, 0, countOpen());
    ASSERT_NE(excluded.lock(), nullptr);
    EXPECT_EQ(excluded.content().facts, "Document \u00B7 excluded from AI");
    EXPECT_EQ(heard(excluded, QAccessible::Name), "Harbour Hotels statement of work.docx, Company document, excluded from AI");
    EXPECT_EQ(heard(excluded, QAccessible::Description), "") << "\"Document\" and the exclusion are said already";
}

TEST_F(KnowledgeRailTest, AVeryLongTitleNeverWidensTheRailAndKeepsItsExtensionInSight)
{
    const std::string title = "Harbour Hotels departure and arrival board card states, second review, final v3.pdf";
    SourceRow row(requirementsSource(title), 0, 0, countOpen());
    // A layout honours the minimum hint, so one that grew with the title would push the rail
    // wider. Staying under 200 lets the row be set to 260 below, whatever the title's length.
    EXPECT_LT(row.minimumSizeHint().width(), 200);
    row.resize(260, row.heightForWidth(260));
    row.show();
    QLabel& label = *row.titleLabel();
    // The label still holds the full title, so the shortened form is worked out again here from
    // its font and its inner width. Cutting in the middle keeps both ends, which is what leaves
    // "v3.pdf" readable; the first check below makes sure the title did not simply fit.
    const QString shown = label.fontMetrics().elidedText(label.text(), Qt::ElideMiddle, label.contentsRect().width());
    EXPECT_LT(shown.size(), label.text().size()) << "the title is shortened";
    EXPECT_TRUE(shown.endsWith(QStringLiteral("v3.pdf"))) << shown.toStdString();
}

TEST_F(KnowledgeRailTest, ASourceRowWashesWhileThePointerIsOverIt)
{
    SourceRow row(requirementsSource("Card states v3.pdf"), 0, 0, countOpen());
    row.show();
    hover(row, true);
    EXPECT_TRUE(row.hovered());
    hover(row, false);
    EXPECT_FALSE(row.hovered());
}

TEST_F(KnowledgeRailTest, AnInFlightCardReadsThenOffersItsProposalsAndItsTwoActionsNeverMix)
{
    InFlightSourceCard card(requirementsSource("Card states v3.pdf"), 0, countOpen(), countReview());
    card.resize(290, card.sizeHint().height());
    card.show();
    ASSERT_NE(card.progressBar(), nullptr);
    EXPECT_TRUE(card.progressBar()->isVisible());
    EXPECT_EQ(card.reviewButton(), nullptr);
    // Heard as it shows: its title, what goes on with it, and busy while its bar moves.
    QAbstractButton& face = *card.openButton();
    EXPECT_EQ(heard(face, QAccessible::Name), "Card states v3.pdf");
    EXPECT_EQ(heard(face, QAccessible::Description), "Claude is reading it");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&face)->state().busy);
    card.openButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reviewed, 0);

    // The bar and the review button replace each other: one is null whenever the other exists.
    // Pointers to either have to be fetched again after each change of the count.
    card.setProposals(4);
    EXPECT_EQ(card.progressBar(), nullptr);
    ASSERT_NE(card.reviewButton(), nullptr);
    EXPECT_EQ(card.reviewButton()->text().toStdString(), "Review 4 proposals");
    EXPECT_EQ(card.content().status, "Read \u00B7 4 possible decisions found");
    EXPECT_EQ(heard(face, QAccessible::Description), "Read, 4 possible decisions found");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&face)->state().busy);
    // The review button has only just been added. A new height and a round of events let the
    // layout place it before it is clicked at its centre.
    card.resize(290, card.sizeHint().height());
    QApplication::processEvents();
    // It opens the proposals' page: heard as a link.
    EXPECT_EQ(test::accessibleReading(*card.reviewButton()), "link: Review 4 proposals");
    QTest::mouseClick(card.reviewButton(), Qt::LeftButton);
    EXPECT_EQ(reviewed, 1);
    EXPECT_EQ(opened, 1) << "the review link does not open the source";

    card.setProposals(0);
    EXPECT_NE(card.progressBar(), nullptr) << "a new count brings its own look back";
    EXPECT_EQ(card.reviewButton(), nullptr);
}

TEST_F(KnowledgeRailTest, TheDropZoneAsksForFilesAndFollowsThePointer)
{
    // Declared before the zone because the callback holds a reference to it.
    int added = 0;
    RailDropZone zone([&added] { ++added; });
    zone.resize(290, zone.heightForWidth(290));
    zone.show();
    // Heard by its name alone: the "Drop files here" it shows is no part of it.
    EXPECT_EQ(heard(zone, QAccessible::Name), "Add source. Call transcripts, PDFs, specs, designs");
    // In Qt a child that does not accept drops leaves the drag to its parent, which is how a drop
    // over the zone can reach the page.
    EXPECT_FALSE(zone.acceptDrops()) << "drops are the page's";
    QTest::mouseClick(&zone, Qt::LeftButton, {}, zone.rect().center());
    EXPECT_EQ(added, 1);
    hover(zone, true);
    EXPECT_TRUE(zone.hovered());
    hover(zone, false);
    EXPECT_FALSE(zone.hovered());
}

// The page's painted ways on show where the keyboard is, as every button does.
TEST_F(KnowledgeRailTest, TheDropZoneAndTheWaitingLineShowTheFocusMarkOnlyFromTheKeyboard)
{
    const struct {
        const char* name;
        // Builds the control inside the window it is handed. That window becomes the parent and
        // deletes it.
        std::function<QWidget*(QWidget&)> make;
    } controls[] = {
        {"drop zone", [](QWidget& window) { return new RailDropZone({}, &window); }},
        {"waiting line", [](QWidget& window) { return new ProposalsWaitingLine(2, {}, &window); }},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        test::expectFocusMarkOnlyFromTheKeyboardIn(control.make);
    }
}

TEST_F(KnowledgeRailTest, TheDropZoneRestsOnTheSurfaceInEitherAppearance)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        QWidget holder;
        // Set on the holder before the zone exists, so the zone is built and painted under the
        // forced appearance.
        forceAppearance(holder, appearance);
        auto* zone = new RailDropZone({}, &holder);
        zone->resize(290, zone->heightForWidth(290));
        const QImage image = zone->grab().toImage();
        // The expected colour is resolved for the zone itself, so it follows the appearance
        // inherited from the holder. The pixel sits near the top left corner but in from the edge,
        // where the plain surface must show.
        EXPECT_EQ(image.pixelColor(20, 10), resolve(Tokens::Palette::surface, *zone));
    }
}

} // namespace
} // namespace kestrove::app
