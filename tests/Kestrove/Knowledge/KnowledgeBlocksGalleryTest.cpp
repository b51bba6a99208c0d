/*
 * Draws the knowledge widgets and three states of the decision popover in light and dark, and
 * hands a picture of each to the gallery helpers. The fixture's builders return a canvas that owns
 * its widgets; the test shows it, sizes it, lets it settle on the shared manual executor and then
 * grabs it. The popovers get that same executor, so the work they queue runs while the test
 * settles. The expectation written out here comes at teardown: no Qt message may have been
 * captured along the way.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/CitationChip.h"
#include "Kestrove/Knowledge/DecisionPopover.h"
#include "Kestrove/Knowledge/ItemScope.h"
#include "Kestrove/Knowledge/SnippetText.h"
#include "Kestrove/Knowledge/SourceBadge.h"
#include "Kestrove/Knowledge/SourceKindSymbol.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

// Leaving out the quote gives a citation with no quote at all, which is a different state from an
// empty one. Fields other than the three set here keep their defaults.
KnowledgeCitation galleryCitation(std::string reference, std::string title, std::optional<std::string> quote = {})
{
    KnowledgeCitation citation;
    citation.reference = std::move(reference);
    citation.sourceTitle = std::move(title);
    citation.quote = std::move(quote);
    return citation;
}

Task<void> galleryPerformNever(std::string)
{
    // The wait keeps the action unfinished, so a popover that has been pressed is still busy when
    // its picture is taken. The text passed in is ignored.
    co_await sleepFor(std::chrono::hours(1));
}

class KnowledgeBlocksGallery : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // Objects released with deleteLater() are destroyed when this event is delivered. Sending
        // it here, for every receiver, runs those destructors before the messages are read, so a
        // warning raised during destruction still fails the test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // Every widget gets the canvas or one of its children as parent, so releasing the returned
    // pointer frees the whole tree and nothing else may delete its parts.
    std::unique_ptr<QWidget> blocks(Appearance appearance)
    {
        auto canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*canvas, appearance);
        auto* column = new QVBoxLayout(canvas.get());
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(10);

        column->addWidget(galleryCaption("Citations", canvas.get()));
        auto* chips = new QWidget(canvas.get());
        // The fixed width gives the flow layout a definite edge to arrange the chips against,
        // independent of how wide the canvas becomes.
        chips->setFixedWidth(420);
        auto* flow = new app::FlowLayout(chips, 6, 6);
        // This chip alone carries a quote, so chips with and without one appear side by side.
        flow->addWidget(new app::CitationChip(galleryCitation("S1 \u00B6 4", "Kickoff call with Harbour Air",
                                                              "Boards refresh every twenty seconds"),
                                              {}, chips));
        flow->addWidget(new app::CitationChip(galleryCitation("S2 \u00B6 1", "Terminal brand rules"), {}, chips));
        flow->addWidget(new app::CitationChip(galleryCitation("S3 \u00B6 12", "Gate display rules v3"), {}, chips));
        flow->addWidget(new app::CitationChip(galleryCitation("S4 \u00B6 2", "Glossary"), {}, chips));
        column->addWidget(chips);

        column->addWidget(galleryCaption("Sources", canvas.get()));
        auto* badges = new QHBoxLayout;
        badges->setSpacing(10);
        // The empty label at the end shows the bare tile, which has to be drawn even when there
        // are no letters.
        for (const char* label : {"PDF", "MD", "VTT", "LINK", "DOCX", "TXT", ""})
            badges->addWidget(new app::SourceBadge(label, canvas.get()));
        badges->addStretch(1);
        column->addLayout(badges);

        auto* kinds = new QHBoxLayout;
        kinds->setSpacing(12);
        for (const SourceKind kind : sourceKindChoices)
            kinds->addWidget(new app::SymbolView(std::string(app::symbol(kind)), 16, Tokens::Palette::text2, canvas.get()));
        // Added apart from the loop so that the fallback symbol is in the picture whatever the
        // list of choices holds.
        kinds->addWidget(new app::SymbolView(std::string(app::symbol(SourceKind::unknown)), 16, Tokens::Palette::text2,
                                             canvas.get()));
        kinds->addStretch(1);
        column->addLayout(kinds);

        column->addWidget(galleryCaption("Applies to", canvas.get()));
        auto* scopes = new QHBoxLayout;
        scopes->setSpacing(16);
        // Each item sets just one of the two scopes. With both set, the task would win and the
        // deliverable's bullet would not be drawn.
        KnowledgeItem forTask;
        forTask.task = TaskReference{7, "WEB-12", "Lobby board"};
        KnowledgeItem forDeliverable;
        forDeliverable.deliverable = DeliverableReference{3, "B", "Arrivals hall"};
        scopes->addWidget(new app::ItemScope(forTask, RouteColour::blue, canvas.get()));
        scopes->addWidget(new app::ItemScope(forDeliverable, RouteColour::blue, canvas.get()));
        // Same deliverable as the one before it with another route colour, so a difference between
        // the two comes from the colour alone.
        scopes->addWidget(new app::ItemScope(forDeliverable, RouteColour::orange, canvas.get()));
        scopes->addStretch(1);
        column->addLayout(scopes);

        column->addWidget(galleryCaption("Search results", canvas.get()));
        // Square brackets mark matched words and are not shown themselves. The first snippet has
        // two matches and the second has one.
        for (const char* snippet :
             {"\u2026the [arrivals] board refreshes every twenty seconds, and the gate screens follow the same "
              "[arrivals] feed\u2026",
              "Brand rules: departures in [yellow] on black; never set the clock in italics."}) {
            auto* text = new app::SnippetText(snippet, canvas.get());
            text->setFixedWidth(420);
            column->addWidget(text);
        }
        column->addStretch(1);
        return canvas;
    }

    app::DecisionPopover* popover(QWidget* parent, bool primary, bool requiresNote, const char* action)
    {
        // The members are filled by position. The two flags sit next to each other and have the
        // same type, so swapping them would still compile and quietly draw another state.
        app::DecisionPopoverSetup setup{"Answer the open question",
                                        "Agents wait for this before they change the arrivals feed.",
                                        action,
                                        primary,
                                        requiresNote,
                                        [](std::string text) { return galleryPerformNever(std::move(text)); }};
        return new app::DecisionPopover(std::move(setup), executor, parent);
    }

    // From left to right: an untouched form that requires a note, the same form with a note typed
    // in, and a form with an optional note whose action is under way.
    std::unique_ptr<QWidget> popovers(Appearance appearance)
    {
        auto canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*canvas, appearance);
        auto* row = new QHBoxLayout(canvas.get());
        row->setContentsMargins(24, 24, 24, 24);
        row->setSpacing(24);
        // Aligning to the top lets each popover keep its own height instead of being stretched to
        // match the tallest.
        row->setAlignment(Qt::AlignTop);
        row->addWidget(popover(canvas.get(), true, true, "Answer"), 0, Qt::AlignTop);
        auto* typed = popover(canvas.get(), true, true, "Answer");
        // Key events go to the inner text edit, so this note arrives the way a person's typing
        // would. The third popover gets its text set directly.
        QTest::keyClicks(typed->field()->textEdit(), QStringLiteral("Every twenty seconds, from the same feed as the gates."));
        row->addWidget(typed, 0, Qt::AlignTop);
        auto* saving = popover(canvas.get(), false, false, "Reject");
        saving->field()->setText(QStringLiteral("The brand rules changed in March."));
        // Pressed after the text is in place, so the busy state is shown with a filled field.
        saving->press();
        row->addWidget(saving, 0, Qt::AlignTop);
        return canvas;
    }
};

TEST_F(KnowledgeBlocksGallery, BlocksAndPopovers)
{
    // Each appearance gets newly built widgets, so no state carries over from light to dark. Two
    // canvases in two appearances make four pictures, told apart by the name and the appearance.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto shown = blocks(appearance);
        shown->show();
        shown->adjustSize();
        settleGallery(*executor, 50);
        saveGalleryShot(shown->grab().toImage(), QStringLiteral("knowledge-blocks-"), QStringLiteral("blocks"), appearance);

        auto forms = popovers(appearance);
        forms->show();
        forms->adjustSize();
        settleGallery(*executor, 50);
        saveGalleryShot(forms->grab().toImage(), QStringLiteral("knowledge-blocks-"), QStringLiteral("popovers"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
