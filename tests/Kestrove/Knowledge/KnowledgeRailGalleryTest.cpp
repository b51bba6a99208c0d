/*
 * Draws the sources rail three ways next to each other, in light and dark, and hands a picture of
 * each appearance to the gallery helpers. Two rails are built from the sample data, one at rest
 * and one hovered, and a third column holds hand-made edge cases. While a rail is built it notes
 * the widgets to hover in a list on the fixture; the test hovers them once the canvas is shown and
 * sized, lets things settle and then grabs the picture. Teardown fails on any captured Qt message.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Knowledge/InFlightSourceCard.h"
#include "Kestrove/Knowledge/RailDropZone.h"
#include "Kestrove/Knowledge/SourceRow.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Store/SampleData.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kestrove::test {
namespace {

// The items citing the source with one of `statuses`, each counted once.
int citingCount(const KnowledgeSource& source, std::initializer_list<KnowledgeItemStatus> statuses)
{
    const auto& items = SampleData::knowledgeItems();
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const KnowledgeItem& item) {
        // The cheap status check comes first, and any_of stops at the first matching citation. An
        // item that cites the source twice therefore adds one to the count, not two.
        return std::find(statuses.begin(), statuses.end(), item.status) != statuses.end() &&
               std::any_of(item.citations.begin(), item.citations.end(),
                           [&](const KnowledgeCitation& citation) { return citation.sourceId == source.id; });
    }));
}

int proposalsFor(const KnowledgeSource& source) { return citingCount(source, {KnowledgeItemStatus::proposed}); }


class KnowledgeRailGallery : public ::testing::Test {
protected:
    // The rail's widgets are not given this executor. It is there for the helpers that fit and
    // settle the canvas.
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QtMessageGuard qtMessages;
    // Borrowed pointers: the widgets belong to the canvas of the current pass and are gone once it
    // is destroyed.
    std::vector<QWidget*> hovered;

    void TearDown() override
    {
        // Delivers pending deleteLater() requests first, so messages raised by those destructors
        // are part of the check that follows.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // The rail as the sources column lists the sample Project's sources: the drop zone, the cards of
    // what is being read or fresh with proposals, then a row for every other source.
    QWidget* rail(QWidget* parent, bool hoverRows)
    {
        auto* column = new QWidget(parent);
        column->setFixedWidth(290);
        auto* stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        auto* zone = new app::RailDropZone({}, column);
        stack->addWidget(zone);
        stack->addSpacing(14);
        bool hoveredOne = false;
        for (const KnowledgeSource& source : SampleData::knowledgeSources().sources) {
            const int proposals = proposalsFor(source);
            const bool reading = source.reading == SourceReading::reading;
            // Fresh: updated within two days of the sample's morning.
            const bool fresh = source.updatedAt > at("2026-03-05T10:00:00Z") - std::chrono::hours(48);
            // Being read is enough for a card, even with no proposals. Otherwise a source needs
            // both a proposal and a recent update. The comparison is strict: updated 47 hours
            // before the sample's morning counts as fresh, exactly 48 hours does not.
            if (reading || (proposals > 0 && fresh)) {
                stack->addWidget(new app::InFlightSourceCard(source, proposals, {}, {}, column));
                continue;
            }
            // The first count covers accepted and open items and the second proposed ones. An item
            // has a single status, so none is counted in both.
            auto* row = new app::SourceRow(
                source, citingCount(source, {KnowledgeItemStatus::accepted, KnowledgeItemStatus::open}), proposals, {},
                column);
            stack->addWidget(row);
            // Takes the first source that became a row; cards are passed over because the loop has
            // already moved on for them.
            if (hoverRows && !hoveredOne) {
                hovered.push_back(row);
                hoveredOne = true;
            }
        }
        // Outside the loop, so the drop zone is hovered even if no source became a row.
        if (hoverRows) hovered.push_back(zone);
        stack->addStretch(1);
        return column;
    }

    // Rows the sample does not hold: a kind the app does not know and a title too long for the rail.
    QWidget* edges(QWidget* parent)
    {
        auto* column = new QWidget(parent);
        column->setFixedWidth(290);
        auto* stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        KnowledgeSource unknown;
        unknown.id = 40;
        unknown.kind = SourceKind::unknown;
        unknown.title = "Whiteboard after the workshop";
        unknown.aiAccess = true;
        stack->addWidget(new app::SourceRow(unknown, 0, 0, {}, column));
        // The later sources are copies of the first, so they share its AI access and defaults and
        // differ just in the fields set after the copy.
        KnowledgeSource longTitle = unknown;
        longTitle.id = 41;
        longTitle.kind = SourceKind::meetingTranscript;
        longTitle.title = "Harbour Hotels weekly board review with the front-desk leads, March.vtt";
        longTitle.occurredAt = at("2026-03-03T09:00:00Z");
        stack->addWidget(new app::SourceRow(longTitle, 1, 1, {}, column));
        KnowledgeSource oneFound = unknown;
        oneFound.id = 42;
        oneFound.kind = SourceKind::design;
        oneFound.title = "Lobby screen mockups.pdf";
        // Built directly as a card, bypassing the rail's own test for being read or fresh.
        stack->addWidget(new app::InFlightSourceCard(oneFound, 1, {}, {}, column));
        stack->addStretch(1);
        return column;
    }

    std::unique_ptr<QWidget> rails(Appearance appearance)
    {
        auto canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*canvas, appearance);
        auto* across = new QHBoxLayout(canvas.get());
        across->setContentsMargins(24, 24, 24, 24);
        across->setSpacing(40);
        // The caption and the body already have the canvas as parent, so they are owned before the
        // column layout is attached to anything. Adding the layout to the outer row hands that
        // over as well.
        const auto titled = [&](const char* title, QWidget* body) {
            auto* column = new QVBoxLayout;
            column->setSpacing(10);
            column->addWidget(galleryCaption(title, canvas.get()));
            column->addWidget(body);
            column->addStretch(1);
            across->addLayout(column);
        };
        titled("Sources", rail(canvas.get(), false));
        titled("Pointer over a row and the drop zone", rail(canvas.get(), true));
        titled("Unknown kind, long title, one proposal", edges(canvas.get()));
        return canvas;
    }
};

TEST_F(KnowledgeRailGallery, SourcesColumnRows)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Must come before the rails are built, since building them refills the list. Without it
        // the second pass would hover widgets that were destroyed with the first canvas.
        hovered.clear();
        auto shown = rails(appearance);
        shown->show();
        fitGalleryHeight(*shown, *executor);
        // Done after the height is fitted, so the resize does not move the widgets once the
        // pointer is on them. Settling follows, giving the hovered look time to appear before the
        // grab.
        for (QWidget* widget : hovered) hoverInGallery(*widget);
        settleGallery(*executor, 300);
        saveGalleryShot(shown->grab().toImage(), QStringLiteral("knowledge-rail-"), QStringLiteral("sources"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
