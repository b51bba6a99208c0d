/*
 * Paints the knowledge record's column from the sample data and saves pictures of it in the light
 * and the dark appearance. No picture is compared with an expected one: a run fails on Qt
 * messages, on missing sample questions or on a popover that does not open, and the look is left
 * to the eye. Each picture takes the same path: build a canvas, show it, fit its height, bring it
 * into the state wanted, settle, then grab and save. Work queued on the manual executor runs when
 * a test or a gallery helper drives it.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Knowledge/DecisionPopover.h"
#include "Kestrove/Knowledge/KnowledgeHeading.h"
#include "Kestrove/Knowledge/OpenQuestionRow.h"
#include "Kestrove/Knowledge/ProposalsWaitingLine.h"
#include "Kestrove/Knowledge/RecordEntryRow.h"
#include "Kestrove/Knowledge/SourceCitation.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/SampleData.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kestrove::test {
namespace {

namespace K = Copy::Knowledge;

// Keeps the order of the sample data, not that of the statuses, and naming a status twice adds
// nothing. With no match the result is empty, which callers must allow for before they take the
// front.
std::vector<KnowledgeItem> sampleItems(std::initializer_list<KnowledgeItemStatus> statuses)
{
    std::vector<KnowledgeItem> chosen;
    for (const KnowledgeItem& item : SampleData::knowledgeItems())
        if (std::find(statuses.begin(), statuses.end(), item.status) != statuses.end()) chosen.push_back(item);
    return chosen;
}


class KnowledgeRecordGallery : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QtMessageGuard qtMessages;
    // Widgets to be shown under the pointer, noted while a canvas is built and used by shoot. The
    // canvas owns them, so the list may not outlive it.
    std::vector<QWidget*> hovered;

    static constexpr int columnWidth = 560;

    // Work still queued runs first, so widgets it schedules for deletion go in the step after it,
    // and warnings from both steps are caught by the check.
    void TearDown() override
    {
        executor->runUntilIdle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // Gives the canvas its background and its column. The layout belongs to the canvas, so the
    // returned pointer is good for as long as the canvas lives.
    QVBoxLayout* recordColumn(QWidget& canvas, Appearance appearance)
    {
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(40, 32, 40, 40);
        column->setSpacing(0);
        // The side margins of 40 and 40 come on top of the column: 560 + 80 makes a canvas of 640
        // and leaves the rows exactly 560.
        canvas.setFixedWidth(columnWidth + 80);
        return column;
    }

    // The heading's number is the size of the very list the rows are built from, so the two cannot
    // disagree. An empty list gives a heading with 0 and no rows.
    void section(QVBoxLayout& column, QWidget& canvas, std::string_view title, std::string_view note,
                 const std::vector<KnowledgeItem>& items, bool hoverCitation)
    {
        column.addWidget(new app::KnowledgeHeading(std::string(title), static_cast<int>(items.size()),
                                                   std::string(note), &canvas));
        for (const KnowledgeItem& item : items) {
            auto* row = new app::RecordEntryRow(item, RouteColour::blue, {}, &canvas);
            column.addWidget(row);
            if (hoverCitation && hovered.empty() && !row->citations().empty()) hovered.push_back(row->citations()[0]);
        }
    }

    std::unique_ptr<QWidget> agreed(Appearance appearance)
    {
        auto canvas = std::make_unique<QWidget>();
        QVBoxLayout* column = recordColumn(*canvas, appearance);
        const auto proposals = sampleItems({KnowledgeItemStatus::proposed});
        auto* waiting = new app::ProposalsWaitingLine(static_cast<int>(proposals.size()), {}, canvas.get());
        column->addWidget(waiting);
        column->addSpacing(12);
        // A second line with a count of 1 puts the singular wording and the hovered look in the
        // same picture as the resting line above.
        auto* hoveredLine = new app::ProposalsWaitingLine(1, {}, canvas.get());
        column->addWidget(hoveredLine);
        hovered.push_back(hoveredLine);
        column->addSpacing(48);
        section(*column, *canvas, K::agreed, K::agreedNote, sampleItems({KnowledgeItemStatus::accepted}), true);
        column->addStretch(1);
        return canvas;
    }

    std::unique_ptr<QWidget> openAndPast(Appearance appearance)
    {
        auto canvas = std::make_unique<QWidget>();
        QVBoxLayout* column = recordColumn(*canvas, appearance);
        const auto open = sampleItems({KnowledgeItemStatus::open});
        column->addWidget(new app::KnowledgeHeading(std::string(K::stillOpen), static_cast<int>(open.size()),
                                                    std::string(K::stillOpenNote), canvas.get()));
        // True for the first question alone, so one picture holds a row that can be answered and,
        // when the samples have more questions, rows that cannot.
        bool answerable = true;
        for (const KnowledgeItem& item : open) {
            column->addWidget(new app::OpenQuestionRow(item, answerable, {}, executor, canvas.get()));
            answerable = false;
        }
        column->addSpacing(48);
        section(*column, *canvas, K::replacedRejectedAnswered, K::pastNote,
                sampleItems({KnowledgeItemStatus::superseded, KnowledgeItemStatus::rejected,
                             KnowledgeItemStatus::resolved}),
                false);
        column->addStretch(1);
        return canvas;
    }

    // Takes the canvas over and destroys it on return. The height is fitted before the pointer
    // events are sent, so they meet the final layout, and settling comes before the grab so the
    // hovered look is in the picture.
    void shoot(std::unique_ptr<QWidget> shown, const char* name, Appearance appearance)
    {
        shown->show();
        fitGalleryHeight(*shown, *executor);
        for (QWidget* widget : hovered) hoverInGallery(*widget);
        settleGallery(*executor, 300);
        saveGalleryShot(shown->grab().toImage(), QStringLiteral("knowledge-record-"), QString::fromUtf8(name),
                        appearance);
        // The pointers die with this canvas. Left in the list, they would be hovered again with
        // the next one.
        hovered.clear();
    }
};

TEST_F(KnowledgeRecordGallery, RecordColumnRows)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        shoot(agreed(appearance), "agreed", appearance);
        shoot(openAndPast(appearance), "open-and-past", appearance);
    }
}

// The answer popover under the open question's Answer button, with an answer typed.
TEST_F(KnowledgeRecordGallery, AnsweringAnOpenQuestion)
{
    const auto open = sampleItems({KnowledgeItemStatus::open});
    // The front of an empty list is read in the loop below, so the test has to stop here if the
    // samples hold no open question.
    ASSERT_FALSE(open.empty());
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto canvas = std::make_unique<QWidget>();
        QVBoxLayout* column = recordColumn(*canvas, appearance);
        auto* row = new app::OpenQuestionRow(open.front(), true, {}, executor, canvas.get());
        column->addWidget(row);
        canvas->show();
        fitGalleryHeight(*canvas, *executor);
        // Opens the popover without a click. It is looked up only after settling, once the work
        // queued by this call has run.
        row->startAnswering();
        settleGallery(*executor, 100);
        ASSERT_NE(row->popover(), nullptr);
        QTest::keyClicks(row->popover()->field()->textEdit(), QStringLiteral("Thirty days after the request closes."));
        settleGallery(*executor, 100);

        // The popover is a window of its own: lay it under the button as the screen shows it.
        const QImage page = canvas->grab().toImage();
        const QImage popover = row->popover()->grab().toImage();
        // Both are windows, so both positions are in screen coordinates and their difference is
        // the popover's place on the canvas.
        const QPoint at = row->popover()->geometry().topLeft() - canvas->geometry().topLeft();
        const QSize size(std::max(page.width(), at.x() + popover.width()),
                         std::max(page.height(), at.y() + popover.height()) + 24);
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(page.devicePixelRatio());
        picture.fill(app::resolve(Tokens::Palette::canvas, *canvas));
        QPainter painter(&picture);
        painter.drawImage(QPoint(0, 0), page);
        painter.drawImage(at, popover);
        // Ended by hand, so that all drawing is finished before the picture is passed on to be
        // saved.
        painter.end();
        saveGalleryShot(picture, QStringLiteral("knowledge-record-"), QStringLiteral("answer"), appearance);
        // Closed and settled while the row still exists, before the canvas is destroyed at the end
        // of this round.
        row->popover()->hide();
        settleGallery(*executor, 50);
    }
}

} // namespace
} // namespace kestrove::test
