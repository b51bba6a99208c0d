/*
 * Tests the context preview in layers: the function that decides what the sheet says, the sheet
 * itself, and the Markdown view it holds. Sheet tests put a pack in the model's store under the id
 * the sheet was opened with, then read the widgets, the toasts and the clipboard. The motion tests
 * note where things are drawn, make one change and step the animation, comparing the drawn place
 * with the one the layout has already settled on. The Markdown tests at the end build the view
 * directly and need no model.
 */
#include "Kestrove/Knowledge/ContextPreviewSheet.h"

#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/MarkdownDocument.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Records/ContextPack.h"
#include "Platform/DateFormatting.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Body = app::ContextPreviewFace::Body;

// The budget is fixed at 8000, so size lines differ by estimate and age alone. The default time
// lies 59 seconds before the moment the face test takes as now.
ContextPack previewPack(std::string markdown, std::int64_t estimated = 1240,
                        std::string_view assembledAt = "2026-03-05T09:59:01Z")
{
    ContextPack pack;
    pack.context.estimatedTokens = estimated;
    pack.context.budgetTokens = 8000;
    pack.context.assembledAt = sectionsAt(assembledAt);
    pack.markdown = std::move(markdown);
    return pack;
}

TEST(ContextPreviewFace, TheSizeAndAgeLineAndTheBodyFollowThePack)
{
    const auto now = sectionsAt("2026-03-05T10:00:00Z");
    // The Markdown form is asked for here, yet the body is the spinner: a missing pack outranks
    // the chosen form.
    const auto none = app::contextPreviewFace(nullptr, "KV-42", true, now, "en_US");
    EXPECT_EQ(none, (app::ContextPreviewFace{"Context for KV-42", std::nullopt, Body::spinner, false}));

    // Measured against 10:00:00, the rows are 59 seconds old (still "just now"), exactly 60 (the
    // first that counts a minute), 59 seconds in the future (also "just now", never a negative
    // age) and 25 hours ("yesterday").
    const struct {
        const char* assembledAt;
        const char* line;
    } ages[] = {
        {"2026-03-05T09:59:01Z", "~1,240 tokens of 8,000 \u00B7 assembled just now"},
        {"2026-03-05T09:59:00Z", "~1,240 tokens of 8,000 \u00B7 assembled 1 min. ago"},
        {"2026-03-05T10:00:59Z", "~1,240 tokens of 8,000 \u00B7 assembled just now"},
        {"2026-03-04T09:00:00Z", "~1,240 tokens of 8,000 \u00B7 assembled yesterday"},
    };
    for (const auto& age : ages) {
        SCOPED_TRACE(age.assembledAt);
        const auto pack = previewPack("# KV-42", 1240, age.assembledAt);
        const auto face = app::contextPreviewFace(&pack, "KV-42", false, now, "en_US");
        EXPECT_EQ(face.sizeAndAge, age.line);
        EXPECT_EQ(face.body, Body::document);
        EXPECT_TRUE(face.copyEnabled);
    }
    // Empty Markdown is still a pack, so the body follows the form asked for and does not fall
    // back to the spinner.
    const auto pack = previewPack("");
    EXPECT_EQ(app::contextPreviewFace(&pack, "KV-42", true, now, "en_US").body, Body::markdown);
}

// Adds to the base fixture a way to store a pack for the id 4201, which the tests also open their
// sheets with; a sheet with another id would not be the one these packs are meant for.
class ContextPreviewSheetTest : public TaskSectionsTest {
protected:
    void TearDown() override
    {
        // Objects released with deleteLater are destroyed here, before the base fixture is torn
        // down, so that none of them outlives what the base holds. The null receiver makes this
        // cover every object with such an event pending.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }
    void storePack(const ContextPack& pack)
    {
        // run() follows the store call so that an open sheet has taken up the change when this
        // returns; the tests check widgets on the very next line.
        model->store()->storeContextPack(pack, 4201);
        run();
    }
};

// Without a pack: a spinner, no size line and no copy. The pack's arrival, or a new one, shows at
// once in the form chosen; copy takes the pack held at the press.
TEST_F(ContextPreviewSheetTest, FollowsTheStoreAndCopiesThePackHeldAtThePress)
{
    app::ContextPreviewSheet sheet(*model, 4201, "KV-42");
    sheet.show();
    EXPECT_FALSE(sheet.spinner()->isHidden());
    EXPECT_TRUE(sheet.sizeLine()->isHidden());
    EXPECT_FALSE(sheet.copyButton()->isEnabled());
    EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("Context for KV-42"));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(model->toasts().empty()) << "Return does nothing without a pack";

    // The form is switched while the spinner still shows. The choice has to be kept until a pack
    // arrives, which then appears as raw text without passing through the formatted document.
    sheet.picker()->segment(1)->click();
    EXPECT_TRUE(sheet.showsMarkdown());
    storePack(previewPack("# KV-42\n\n- one\n"));
    EXPECT_TRUE(sheet.spinner()->isHidden());
    EXPECT_FALSE(sheet.rawMarkdown()->isHidden());
    EXPECT_TRUE(sheet.document()->isHidden());
    EXPECT_EQ(sheet.rawMarkdown()->text(), QStringLiteral("# KV-42\n\n- one\n"));
    EXPECT_EQ(sheet.rawMarkdown()->font().family(), app::appFamily(true));
    EXPECT_FALSE(sheet.sizeLine()->isHidden());
    EXPECT_TRUE(sheet.copyButton()->isEnabled());

    sheet.picker()->segment(0)->click();
    EXPECT_FALSE(sheet.document()->isHidden());
    // Two blocks, the heading and the one bullet; the blank line between them makes none. The
    // newer pack below has a heading alone and so gives one.
    EXPECT_EQ(sheet.document()->shownBlocks().size(), 2u);

    // The estimate differs from the default 1240, so the toast's 2222 shows that the count, like
    // the text, comes from the newer pack and not from the one the sheet first showed.
    storePack(previewPack("# Newer\n", 2222));
    EXPECT_EQ(sheet.document()->shownBlocks().size(), 1u);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(app::Clipboard::plainText(), "# Newer\n");
    ASSERT_EQ(model->toasts().size(), 1u);
    // The sheet copies in the user's own locale, so the expected text is built from that locale
    // too and the test holds whatever the machine is set to.
    EXPECT_EQ(model->toasts()[0].message, Copy::Knowledge::contextCopied(2222, platform::userLocale()));
    EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open";

    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

// A long list, whose formatted document and Markdown source differ in height.
std::string longList()
{
    // Forty items are enough to overflow the preview, which the scrolling tests rely on.
    // Formatted, they stand taller than as raw text, so a switch of form has a height to animate.
    std::string markdown = "# KV-42\n\n";
    for (int item = 1; item <= 40; ++item) markdown += "- item " + std::to_string(item) + "\n";
    return markdown;
}

// A longer pack brings the preview's scroll bar and a short one takes it away: the document keeps
// its place and width in every frame, the bar lying over the body's trailing margin, and with
// nothing to scroll it stands as far from either side.
TEST_F(ContextPreviewSheetTest, AScrollBarThatComesOrGoesWithThePackLeavesTheDocumentInPlace)
{
    // Reduce Motion is held off for this test whatever the system's setting, so that the change is
    // animated and there are frames in between to compare.
    const app::ManualReduceMotion moving(false, QApplication::instance());
    app::ContextPreviewSheet sheet(*model, 4201, "KV-42");
    sheet.show();
    storePack(previewPack("# KV-42\n\n- one\n"));
    // Several turns, because handling one layout event can post another; the scroll bar's state is
    // read once they have settled.
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    auto* scroll = sheet.findChild<QScrollArea*>(QStringLiteral("previewScroll"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible()) << "a short pack fits";
    QWidget* document = sheet.document();
    // The order matters: the long pack has to bring the bar before the short one can take it away.
    const struct {
        const char* what;
        std::string markdown;
        bool scrolls;
    } changes[] = {{"a long pack", longList(), true}, {"a short one", "# KV-42\n\n- one\n", false}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken afresh for each change, so every frame is compared with the place just before that
        // change.
        const QRect stood = drawnPart(*document).drawn;
        int frame = 0;
        watchChange(sheet, *executor, [&] { storePack(previewPack(change.markdown)); }, [&] {
            const QRect drawn = drawnPart(*document).drawn;
            // Left edge and width alone are compared. The top and the height may change, since the
            // packs differ in length.
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        });
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), change.scrolls);
        const QRect inPane(document->mapTo(scroll, QPoint(0, 0)), document->size());
        // QRect::right() is left + width - 1, hence the extra 1. In a pane 400 wide, a document at
        // 20 that is 360 wide has its right at 379, and 400 - 1 - 379 gives 20, the same as the
        // left margin.
        if (!change.scrolls) EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
    }
}

// The pack that arrives while the sheet is open: its size line fades in as the divider and the
// body glide down to make room, not in one frame. A switch of form: the body's height follows the
// picker's curve as one face gives way to the other.
TEST_F(ContextPreviewSheetTest, TheArrivingLineAndASwitchOfFormPlayOnTheirCurve)
{
    app::ContextPreviewSheet sheet(*model, 4201, "KV-42");
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QApplication::processEvents();
    QWidget* divider = nullptr;
    // The divider is found by its type, as the first hairline directly under the sheet; hairlines
    // deeper in other controls are left out by the direct-children option.
    for (auto* child : sheet.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!divider && dynamic_cast<app::Hairline*>(child)) divider = child;
    auto* scroll = sheet.findChild<QScrollArea*>(QStringLiteral("previewScroll"));
    ASSERT_TRUE(divider && scroll);
    // Gives the top edge as drawn, which during a motion differs from the widget's position in the
    // layout.
    const auto top = [](const QWidget& view) { return drawnPart(view).drawn.top(); };
    const int dividerWas = top(*divider);
    const int scrollBottom = drawnPart(*scroll).drawn.bottom();
    QWidget* body = scroll->widget();
    const int extentWas = body->height();
    const auto range = [scroll] { return scroll->verticalScrollBar()->maximum(); };
    // The body has to fit at the start, or a range above zero midway would not show that the new
    // pack brought it.
    ASSERT_EQ(range(), 0);

    storePack(previewPack(longList()));
    ASSERT_FALSE(sheet.sizeLine()->isHidden());
    // The layout already has its final geometry once the pack is stored, so mapTo gives the
    // divider's end place while the drawn place still gives its start. The checks that follow
    // depend on this difference.
    const int dividerEnd = divider->mapTo(&sheet, QPoint(0, 0)).y();
    ASSERT_GT(dividerEnd, dividerWas);
    EXPECT_EQ(top(*divider), dividerWas) << "drawn where it stood as the change is made";
    EXPECT_EQ(drawnOpacity(*sheet.sizeLine()), 0);
    EXPECT_EQ(body->height(), extentWas) << "the scrolled body keeps its extent as the change is made";
    EXPECT_EQ(range(), 0) << "and no scroll bar comes yet";
    // Early on the strongly easing curve, well short of its end.
    stepMotions(sheet, 0.1);
    // Delivers the events the step has posted, such as layout requests, so that the heights and
    // the scroll range read next belong to this moment of the motion.
    QApplication::sendPostedEvents();
    EXPECT_GT(top(*divider), dividerWas);
    EXPECT_LT(top(*divider), dividerEnd);
    EXPECT_GT(drawnOpacity(*sheet.sizeLine()), 0);
    EXPECT_LT(drawnOpacity(*sheet.sizeLine()), 1);
    EXPECT_NEAR(drawnPart(*scroll).drawn.bottom(), scrollBottom, 1) << "the body's room closes above the footer";
    // Kept in variables because the end values are known only after the last step; midway has to
    // lie strictly between start and end.
    const int extentMidway = body->height();
    const int rangeMidway = range();
    stepMotions(sheet, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(top(*divider), dividerEnd);
    EXPECT_EQ(drawnOpacity(*sheet.sizeLine()), 1);
    ASSERT_GT(body->height(), extentWas);
    EXPECT_GT(extentMidway, extentWas) << "the body's extent grows on the same curve";
    EXPECT_LT(extentMidway, body->height());
    EXPECT_GT(rangeMidway, 0) << "and the scroll bar's range with it";
    EXPECT_LT(rangeMidway, range());

    // The switch runs the other way from the arrival: the height shrinks from the formatted
    // document's to the raw text's, so midway has to be below the first and above the second.
    const int formattedHeight = body->height();
    sheet.picker()->segment(1)->click();
    ASSERT_FALSE(sheet.rawMarkdown()->isHidden());
    EXPECT_EQ(body->height(), formattedHeight) << "the body keeps its height as the switch is made";
    stepMotions(sheet, 0.1);
    QApplication::sendPostedEvents();
    const int midway = body->height();
    EXPECT_GT(drawnOpacity(*sheet.rawMarkdown()), 0);
    EXPECT_LT(drawnOpacity(*sheet.rawMarkdown()), 1);
    stepMotions(sheet, 1);
    QApplication::sendPostedEvents();
    const int markdownHeight = body->height();
    ASSERT_LT(markdownHeight, formattedHeight);
    EXPECT_LT(midway, formattedHeight);
    EXPECT_GT(midway, markdownHeight);
    EXPECT_EQ(drawnOpacity(*sheet.rawMarkdown()), 1);
}

// Under Reduce Motion the spinner that goes as the pack arrives fades where it stood on screen,
// though the size line that comes moves the body down at once.
TEST_F(ContextPreviewSheetTest, UnderReduceMotionTheSpinnerFadesWhereItStoodAsThePackArrives)
{
    const app::ManualReduceMotion reduce(true, QApplication::instance());
    app::ContextPreviewSheet sheet(*model, 4201, "KV-42");
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QApplication::processEvents();
    QWidget* turning = nullptr;
    // Searched at every depth, unlike the divider above, since the spinner sits inside a holder.
    // The holder's drawn place is what the fading picture is compared with.
    for (auto* child : sheet.findChildren<QWidget*>())
        if (!turning && dynamic_cast<app::ProgressSpinner*>(child)) turning = child;
    ASSERT_TRUE(turning && turning->parentWidget());
    const QRect stood = drawnPart(*turning->parentWidget()).drawn;
    std::vector<QRect> going;
    const auto found = watchChange(
        sheet, *executor, [&] { storePack(previewPack(longList())); },
        [&] {
            // The pictures are looked up again on each call and no pointer to one is kept, as a
            // picture may come or go between frames. Hidden ones are not counted.
            for (auto* picture : sheet.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                if (picture->isVisible()) going.push_back(drawnPart(*picture).drawn);
        },
        true);
    EXPECT_EQ(found, std::vector<std::string>());
    // Without this the loop below would pass when no picture was seen at all.
    ASSERT_FALSE(going.empty()) << "the spinner fades out";
    for (const QRect& at : going) EXPECT_EQ(at.topLeft(), stood.topLeft()) << "stood at " << stood.y() << ", drawn at " << at.y();
    EXPECT_FALSE(sheet.sizeLine()->isHidden());
}

TEST_F(ContextPreviewSheetTest, AnEmptyTextGivesAnEmptyDocumentAndNoSpinner)
{
    // The pack is stored before the sheet exists, so the sheet has to read the store as it is
    // built and not merely wait for a change.
    storePack(previewPack(""));
    app::ContextPreviewSheet sheet(*model, 4201, "KV-42");
    // The sheet is not shown in this test. isHidden tells a widget's own state and so works here,
    // where isVisible would be false for every child.
    EXPECT_TRUE(sheet.spinner()->isHidden());
    EXPECT_FALSE(sheet.document()->isHidden());
    EXPECT_TRUE(sheet.document()->shownBlocks().empty());
    EXPECT_FALSE(sheet.showsMarkdown()) << "every sheet starts formatted";
}

// A passage cited in the text is heard with its mark said as a word, in either form; the screen
// keeps the mark, and so does the copy.
TEST_F(ContextPreviewSheetTest, ACitedMarkIsHeardAsAWordAndCopiedAsShown)
{
    const std::string markdown = "> Only our own people see what they send.\n> Maya Okafor, S-3 v2 \u00B63\n";
    storePack(previewPack(markdown));
    app::ContextPreviewSheet sheet(*model, 4201, "KV-42");
    sheet.show();
    QLabel* citation = nullptr;
    // blockText gives null for a block without text, such as a rule, so the pointer is tested
    // before its text is read.
    for (int id = 0; id < int(sheet.document()->shownBlocks().size()); ++id)
        if (QLabel* text = sheet.document()->blockText(id); text && text->text().contains(QStringLiteral("Maya Okafor")))
            citation = text;
    ASSERT_NE(citation, nullptr);
    EXPECT_TRUE(citation->text().contains(QChar(0x00B6))) << "shown with its mark";
    EXPECT_EQ(accessibleRead(*citation).name, QStringLiteral("Maya Okafor, S-3 v2 paragraph 3"));

    sheet.picker()->segment(1)->click();
    EXPECT_EQ(sheet.rawMarkdown()->text(), QString::fromStdString(markdown));
    EXPECT_EQ(accessibleRead(*sheet.rawMarkdown()).name,
              QStringLiteral("> Only our own people see what they send.\n> Maya Okafor, S-3 v2 paragraph 3\n"));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(app::Clipboard::plainText(), markdown);
}

// Pins the look of each kind of block. Headings of level 3 and 6 share one look, while 1 and 2
// have their own. A bullet's next-to-last value is 0 at level 0 and 32 at level 2, so it grows
// with the nesting. The rule is the one case here whose last flag is false.
TEST(MarkdownDocumentLook, HeadingsBulletsQuotesAndRules)
{
    using Face = app::MarkdownBlockLook::Face;
    using Kind = app::MarkdownBlockKind;
    const struct {
        Kind kind;
        app::MarkdownBlockLook look;
    } cases[] = {
        {Kind::heading(1), {Face::brandBold, 20, false, 0, 14, 0, true}},
        {Kind::heading(2), {Face::brandMedium, 15, false, 0, 14, 0, true}},
        {Kind::heading(3), {Face::system, 13, true, 0, 6, 0, true}},
        {Kind::heading(6), {Face::system, 13, true, 0, 6, 0, true}},
        {Kind::bullet(0), {Face::system, 13, false, 2, 0, 0, true}},
        {Kind::bullet(2), {Face::system, 13, false, 2, 0, 32, true}},
        {Kind::quote(), {Face::system, 12.5, false, 2, 0, 12, true}},
        {Kind::rule(), {Face::system, 13, false, 0, 0, 0, false}},
        {Kind::paragraph(), {Face::system, 13, false, 3, 0, 0, true}},
    };
    for (const auto& c : cases) {
        // Puts kind and level into one number for the failure trace: the last digit is the level,
        // as the levels here stay below 10.
        SCOPED_TRACE(static_cast<int>(c.kind.which) * 10 + c.kind.level);
        EXPECT_EQ(app::markdownBlockLook(c.kind), c.look);
    }
}

TEST(MarkdownDocumentView, OneViewPerBlockAndRejectedMarkupShownAsTyped)
{
    // Four blocks come of this, with ids 0 to 3: heading, paragraph, rule and quote. The paragraph
    // follows the heading without a blank line and is still a block of its own, and its unclosed
    // ** stays in the text as typed.
    app::MarkdownDocument document("# Title\nText with **strong\n\n---\n> quoted [link](javascript:x)");
    ASSERT_EQ(document.shownBlocks().size(), 4u);
    ASSERT_NE(document.blockView(3), nullptr);
    // An id one past the last block gives null, so a caller may probe the end without checking the
    // count first.
    EXPECT_EQ(document.blockView(4), nullptr);
    EXPECT_EQ(document.blockText(2), nullptr) << "a rule draws no text";
    ASSERT_NE(document.blockText(1), nullptr);
    EXPECT_TRUE(document.blockText(1)->text().contains(QStringLiteral("Text with **strong")));
    EXPECT_FALSE(document.blockText(3)->text().contains(QStringLiteral("<a "))) << "no anchor for a link that cannot open";
    EXPECT_TRUE(document.blockText(1)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

// A link in the document is reached by Tab and followed with Return, as a click follows it; a text
// without one takes no Tab.
TEST(MarkdownDocumentView, ALinkIsReachedAndFollowedFromTheKeyboard)
{
    std::vector<QString> opened;
    // Catches opened links for the length of the test, so no browser is started, and returns true
    // to report the link as opened. It is declared after the list it writes to and is therefore
    // destroyed before it.
    const app::ScopedDesktopActions desktop({[&opened](const QUrl& url) {
                                                 opened.push_back(url.toString());
                                                 return true;
                                             },
                                             [](const std::filesystem::path&) {}});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Gives Tab a place to start from. As the window's one other Tab stop, it is also where the
    // focus comes round to after the last link.
    auto* before = new QLineEdit(&window);
    column->addWidget(before);
    auto* document = new app::MarkdownDocument("Plain words\n\nSee [the pricing page](https://example.com/pricing) first", &window);
    column->addWidget(document);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(document->blockText(0)->focusPolicy() & Qt::TabFocus, 0) << "no link, no Tab stop";

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    // The focus has passed over block 0, which has no link, and gone straight to the paragraph
    // with one. The link's own words are then selected, which marks it as the one Return will
    // follow.
    ASSERT_EQ(QApplication::focusWidget(), document->blockText(1));
    EXPECT_EQ(document->blockText(1)->selectedText(), QStringLiteral("the pricing page")) << "Tab lands on the link";
    QTest::keyClick(document->blockText(1), Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://example.com/pricing")});
    QTest::keyClick(document->blockText(1), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), before) << "past its last link, Tab goes on";
}

// A reloaded text keeps the views of the blocks it keeps at their places and makes anew only the
// ones that changed.
TEST(MarkdownDocumentView, AReloadKeepsTheViewsOfTheBlocksItKeeps)
{
    app::MarkdownDocument document("# Title\n\nFirst\n\n- item");
    // A QPointer turns null when its widget is destroyed, so a view that was deleted can be told
    // from one that was kept without touching a dangling pointer.
    const QPointer<QWidget> title = document.blockView(0);
    const QPointer<QWidget> first = document.blockView(1);
    const QPointer<QWidget> item = document.blockView(2);
    // Blocks 0 and 2 are unchanged, block 1 has new text and block 3 is added, so one reload
    // covers keeping, replacing and appending.
    document.setMarkdown("# Title\n\nChanged\n\n- item\n\nMore");
    ASSERT_EQ(document.shownBlocks().size(), 4u);
    EXPECT_EQ(document.blockView(0), title.data());
    // No events are processed between the reload and this check, so the old view has to be gone
    // when setMarkdown returns; deleteLater alone would leave the pointer set.
    EXPECT_TRUE(first.isNull()) << "a changed block is drawn anew";
    EXPECT_EQ(document.blockView(2), item.data());
    EXPECT_TRUE(document.blockText(1)->text().contains(QStringLiteral("Changed")));
    EXPECT_TRUE(document.blockText(3)->text().contains(QStringLiteral("More")));
    const auto* stack = document.layout();
    // The layout has to list the views in block order, with the new view put between the two kept
    // ones and not appended after them.
    for (int id = 0; id < 4; ++id) EXPECT_EQ(stack->itemAt(id)->widget(), document.blockView(id)) << id;
    // A shorter text destroys the views past its end, even one the previous reload had kept, while
    // the heading's view lives through both reloads.
    document.setMarkdown("# Title");
    EXPECT_EQ(document.blockView(0), title.data());
    EXPECT_TRUE(item.isNull());
}

} // namespace
} // namespace kestrove::test
