/*
 * Checks what rows, icon buttons and hover highlights show under the pointer, and how the
 * selection highlight slides between rows. The look functions are compared against tables; the
 * widget tests send events by hand and read fade targets or rendered pixels. In the slide tests
 * the rows share one GlideNamespace, and the old row is deselected before the new one is selected.
 * Where a test needs a frame midway, it pauses the glide's QVariantAnimation and sets its time, so
 * the clock plays no part. Repaints wait for the event loop, so where events are processed decides
 * what a paint count covers.
 */
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/SelectionHighlight.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace kestrove::test {
namespace {

using namespace app;
namespace P = Tokens::Palette;
namespace CPal = ControlPalette;

// Delivers the event at once, aimed at the widget's centre. No leave event follows, so a widget
// that took it stays hovered for the rest of its test.
void enter(QWidget& widget)
{
    const QPointF inside(widget.width() / 2.0, widget.height() / 2.0);
    QEnterEvent event(inside, inside, widget.mapToGlobal(inside));
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(RowButtonLook, PressBeatsHoverAndASelectedRowShowsNoHoverWash)
{
    struct Case {
        bool pressed, hovered, selected;
        ThemedColor fill;
    };
    // Selection cancels only the hover wash: hovered and selected gives clear, yet pressed and
    // selected still gives the press wash.
    const Case cases[] = {
        {false, false, false, CPal::clear},   {false, true, false, CPal::hoverWash}, {false, true, true, CPal::clear},
        {true, false, true, CPal::pressWash}, {true, true, false, CPal::pressWash},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowButtonLook(c.pressed, c.hovered, c.selected).fill, c.fill)
            << c.pressed << c.hovered << c.selected;
}

TEST(IconButtonLook, ADisabledIconButtonKeepsItsGlyphDimAndShowsNoWash)
{
    struct Case {
        bool pressed, hovered, enabled;
        ThemedColor ink, fill;
    };
    // The last case is hovered but disabled and expects the same ink and fill as the first, which
    // is enabled and idle.
    const Case cases[] = {
        {false, false, true, P::text3, CPal::clear},
        {false, true, true, P::text1, CPal::hoverWash},
        {true, true, true, P::text1, CPal::pressWash},
        {false, true, false, P::text3, CPal::clear},
    };
    for (const auto& c : cases) {
        const auto look = iconButtonLook(c.pressed, c.hovered, c.enabled);
        EXPECT_EQ(look.ink, c.ink);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_DOUBLE_EQ(look.opacity, 1) << "no disabled opacity of its own";
    }
}

TEST(IconButtonWidget, HoverLightsTheGlyphOnlyWhileEnabled)
{
    QWidget window;
    auto* button = new IconButton(IconButtonStyle{22}, &window);
    EXPECT_EQ(button->size(), QSize(22, 22));
    window.show();
    enter(*button);
    // The target is where the fade is heading, so it can be checked without waiting for the colour
    // to arrive.
    EXPECT_EQ(button->fade().target().ink, P::text1);
    // The button is still hovered here, so the dim glyph and clear fill must come from its being
    // disabled.
    button->setEnabled(false);
    EXPECT_EQ(button->fade().target().ink, P::text3);
    EXPECT_EQ(button->fade().target().fill, CPal::clear);
}

// Paints `widget` alone over a plain canvas and reads its centre.
QColor centreOf(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // DrawWindowBackground is left out of the flags, so the black canvas shows through wherever
    // the widget and its children paint nothing or paint translucently.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(image.rect().center());
}

// Works out the colour expected when `top` is painted over an opaque `bottom`; the alpha of
// `bottom` is ignored. With a = 0.25, a channel of 200 over 40 gives 200 * 0.25 + 40 * 0.75 = 80.
QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    const auto channel = [a](int t, int b) { return static_cast<int>(std::lround(t * a + b * (1 - a))); };
    return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                  channel(top.blue(), bottom.blue()));
}

// Allows each channel to be 2 off, since blending in 8 bits may round differently from `over`: 100
// matches 102 but not 103. Alpha is not compared.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

TEST(HoverHighlightWidget, AnActiveHighlightShowsTheSelectionWhetherOrNotThePointerIsOver)
{
    QWidget window;
    // Fixes the appearance, since the expected colours below are taken from the dark side of the
    // palette.
    forceAppearance(window, Appearance::dark);
    auto* content = new QLabel(&window);
    content->resize(60, 30);
    auto* highlight = hoverHighlight(*content, 7, true);
    const auto selection = over(toQColor(CPal::selection.dark), Qt::black);
    EXPECT_TRUE(near(centreOf(*content), selection)) << centreOf(*content).name().toStdString();
    enter(*content);
    EXPECT_TRUE(near(centreOf(*content), selection));

    highlight->setActive(false);
    // Ends the fade at once, so the pixel read below has the final colour and not a mix with the
    // selection.
    highlight->fade().finish();
    EXPECT_TRUE(highlight->hovered());
    EXPECT_TRUE(near(centreOf(*content), over(toQColor(CPal::hoverWash.dark), Qt::black)));
}

// Two touching rows in a list, the first selected. The list is the rows' parent and deletes them;
// the pointers here only refer to them.
class GlideTest : public ::testing::Test {
protected:
    QWidget list;
    GlideNamespace* glide = nullptr;
    RowButton* first = nullptr;
    RowButton* second = nullptr;

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&list);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        glide = new GlideNamespace(list);
        // Walks the addresses of the two members, so each new row is stored in the fixture and
        // `row == &first` selects the first alone.
        for (auto** row : {&first, &second}) {
            *row = new RowButton(RowButtonStyle{row == &first, 9, glide}, &list);
            (*row)->setContent(new QLabel(QStringLiteral("Project"), *row));
            (*row)->setFixedHeight(28);
            layout->addWidget(*row);
        }
        // Two rows of 28 with no margins or spacing fill the 56 exactly, so the first stands at
        // (0, 0, 200, 28), the rectangle the slide test expects.
        list.resize(200, 56);
        list.show();
    }
};

TEST_F(GlideTest, MovingTheSelectionSlidesTheHighlightFromTheOldRow)
{
    EXPECT_EQ(glide->sliding(), std::nullopt);
    first->setSelected(false);
    second->setSelected(true);
    // No events are processed between the change and this read, so the slide is still at its
    // start.
    ASSERT_TRUE(glide->sliding().has_value());
    EXPECT_EQ(*glide->sliding(), QRectF(0, 0, 200, 28)) << "it starts on the row that was selected";
}

TEST_F(GlideTest, UnderReduceMotionTheHighlightJumps)
{
    // Set before the selection changes, so the move happens with motion already reduced.
    ManualReduceMotion reduce(true, QCoreApplication::instance());
    first->setSelected(false);
    second->setSelected(true);
    EXPECT_EQ(glide->sliding(), std::nullopt);
    EXPECT_TRUE(second->selected());
}

// The highlight moves as one piece: between rows that stand apart, and behind a row that has
// left the list's highlight (one on its way out), the list draws it where the rows do not.
TEST(GlideBetweenRows, TheHighlightIsWholeAcrossGapsAndWhereALeavingRowStands)
{
    for (const bool leaving : {false, true}) {
        SCOPED_TRACE(leaving ? "the first row leaving" : "every row staying");
        QWidget list;
        list.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&list);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* glide = new GlideNamespace(list);
        std::vector<RowButton*> rows;
        for (int i = 0; i < 3; ++i) {
            rows.push_back(new RowButton(RowButtonStyle{i == 0, 9, glide}, &list));
            rows.back()->setFixedHeight(28);
            layout->addWidget(rows.back());
        }
        // The rows stand at y 0, 34 and 68, with gaps of 6 between them.
        list.resize(200, 3 * 28 + 2 * 6);
        list.show();
        QCoreApplication::processEvents();
        if (leaving) rows[0]->leaveGlide();
        rows[0]->setSelected(false);
        rows[1]->setSelected(true);
        auto* slide = glide->findChild<QVariantAnimation*>();
        ASSERT_NE(slide, nullptr);
        // Paused, the slide moves only when the loop below sets its time.
        slide->pause();
        // A frame where the highlight lies over both rows: the first (or the gap after it) and the
        // one it slides to.
        const int x = 100;
        QRect inner;
        int open = -1;
        // Steps through the slide 8 ms at a time until a fitting frame is found. A slide that has
        // ended gives an empty rectangle, which holds no point at x = 100, so `open` stays -1 and
        // the assertion below fails.
        for (int at = 0; at <= slide->duration() && open < 0; at += 8) {
            slide->setCurrentTime(at);
            // Trims 3 from the top and bottom, so the sampled points lie well inside the highlight
            // and not on its edge.
            inner = glide->sliding().value_or(QRectF()).toAlignedRect().adjusted(0, 3, 0, -3);
            // QRect's bottom is inclusive, 27 for the first row, so the point is y 24 inside a
            // leaving row or y 30 in the gap. With a highlight 28 high at whole y, the frame fits
            // from y 17 to 21 when leaving and from 17 to 27 otherwise.
            const int candidate = leaving ? rows[0]->geometry().bottom() - 3 : rows[0]->geometry().bottom() + 3;
            if (inner.contains(x, candidate) && inner.bottom() > rows[1]->y() + 6) open = candidate;
        }
        ASSERT_GE(open, 0) << "the highlight lay over both rows";
        QCoreApplication::processEvents();
        const QImage shot = list.grab().toImage();
        // The last line of the third row, which is not selected and which the slide does not
        // reach, gives the plain background.
        const QRgb ground = shot.pixel(x, list.height() - 1);
        const QRgb under = shot.pixel(x, rows[1]->y() + 3);
        EXPECT_NE(under, ground) << "the staying row draws its share";
        EXPECT_EQ(shot.pixel(x, open), under) << "drawn at " << open << " as under the staying row";
    }
}

// Counts the paints each watched row receives.
struct RowPaints : QObject {
    // Looking up a row that was never painted adds it with a count of 0, so the checks need no
    // entry beforehand.
    std::map<QObject*, int> paints;
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints[target];
        // Returning false lets the event go on to the row, which still paints as usual.
        return false;
    }
};

TEST(GlideRepaint, ASlideRedrawsOnlyTheRowsItPassesOver)
{
    QWidget list;
    auto* layout = new QVBoxLayout(&list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* glide = new GlideNamespace(list);
    std::vector<RowButton*> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(new RowButton(RowButtonStyle{i == 0, 9, glide}, &list));
        rows.back()->setFixedHeight(28);
        layout->addWidget(rows.back());
    }
    list.resize(200, 6 * 28);
    list.show();
    // Lets the first paints after showing happen before the filter is installed, so they are not
    // counted.
    QCoreApplication::processEvents();
    RowPaints counted;
    for (auto* row : rows) row->installEventFilter(&counted);

    rows[0]->setSelected(false);
    rows[1]->setSelected(true);
    auto* slide = glide->findChild<QVariantAnimation*>();
    ASSERT_NE(slide, nullptr);
    slide->pause();
    // Events are processed after each step, as Qt would otherwise merge the repaints of several
    // steps into one. Reaching the full duration stops the animation, even a paused one.
    for (const int at : {0, slide->duration() / 2, slide->duration()}) {
        slide->setCurrentTime(at);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(glide->sliding().has_value()) << "the slide has ended";
    EXPECT_GT(counted.paints[rows[0]], 0);
    EXPECT_GT(counted.paints[rows[1]], 0);
    for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_EQ(counted.paints[rows[i]], 0) << "row " << i;

    // A jump far down the list leaves the rows between alone once it lands.
    counted.paints.clear();
    {
        // The inner block keeps motion reduced just while the selection jumps from row 1 to row 5.
        ManualReduceMotion reduce(true, QCoreApplication::instance());
        rows[1]->setSelected(false);
        rows[5]->setSelected(true);
    }
    QCoreApplication::processEvents();
    EXPECT_GT(counted.paints[rows[1]], 0);
    EXPECT_GT(counted.paints[rows[5]], 0);
    for (std::size_t i : {0, 2, 3, 4}) EXPECT_EQ(counted.paints[rows[i]], 0) << "row " << i;

    // A slide to a row standing where the last one did (one made again in its place) draws its
    // highlight where it already is: its steps draw no row again.
    auto* twin = new RowButton(RowButtonStyle{false, 9, glide}, &list);
    // Placed by hand, outside the layout, so it covers row 5 exactly and moves no other row.
    twin->setGeometry(rows[5]->geometry());
    twin->show();
    twin->installEventFilter(&counted);
    QCoreApplication::processEvents();
    rows[5]->setSelected(false);
    twin->setSelected(true);
    slide->pause();
    // Makes sure a slide is really under way; without one, the zero counts below would prove
    // nothing.
    ASSERT_EQ(glide->sliding(), std::optional<QRectF>(QRectF(rows[5]->geometry())));
    // Changing the selection may itself repaint rows. Those paints are let through and then
    // cleared, so only the steps are counted.
    QCoreApplication::processEvents();
    counted.paints.clear();
    // Both times fall short of the end, so the counts cover a slide still running.
    for (const int at : {slide->duration() / 4, slide->duration() / 2}) {
        slide->setCurrentTime(at);
        QCoreApplication::processEvents();
    }
    for (auto* row : rows) EXPECT_EQ(counted.paints[row], 0);
    EXPECT_EQ(counted.paints[twin], 0);
}

// Every list row shows where the keyboard is, over its selection highlight too.
TEST(RowButtonWidget, ARowShowsTheFocusMarkOnlyFromTheKeyboard)
{
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        expectFocusMarkOnlyFromTheKeyboardIn([selected](QWidget& window) {
            auto* row = new RowButton(RowButtonStyle{selected, 8, nullptr}, &window);
            row->setContent(new QLabel(QStringLiteral("Request")));
            return row;
        });
    }
}

TEST(RowButtonWidget, TheRowTakesTheClicksOfItsContent)
{
    QWidget window;
    auto* row = new RowButton(RowButtonStyle{false, 7, nullptr}, &window);
    auto* label = new QLabel(QStringLiteral("Inbox"), row);
    row->setContent(label);
    row->resize(120, 28);
    window.show();
    int clicks = 0;
    QObject::connect(row, &QAbstractButton::clicked, [&] { ++clicks; });
    // click() below acts on the row directly, so this attribute is what shows that the label lets
    // the mouse through to it.
    EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    enter(*row);
    EXPECT_EQ(row->fade().target().fill, CPal::hoverWash);
    row->click();
    EXPECT_EQ(clicks, 1);
}

// New content takes the whole row at once: it shows in this pass, and the content it replaces,
// deleted on a later turn, is out of the row's layout and out of sight already, so the row never
// lays out both side by side.
TEST(RowButtonWidget, NewContentTakesTheWholeRowAtOnce)
{
    QWidget window;
    auto* row = new RowButton(RowButtonStyle{false, 7, nullptr}, &window);
    // Content that fills the row, as a queue row's does.
    const auto fill = [row](QWidget* content) {
        row->setContent(content);
        // An empty alignment makes the content fill its cell. The layout can only align a widget
        // it already holds, so this follows setContent.
        row->layout()->setAlignment(content, Qt::Alignment());
    };
    auto* old = new QLabel(QStringLiteral("Inbox"));
    fill(old);
    row->resize(200, 28);
    window.show();
    QApplication::sendPostedEvents();
    ASSERT_EQ(old->width(), 200);
    // QPointer turns null when the label is deleted, so the test can tell whether it still exists.
    QPointer<QLabel> replaced(old);
    auto* next = new QLabel(QStringLiteral("Inbox, selected"));
    fill(next);
    // Lays the row out now, without a turn of the event loop, so the old label's later deletion
    // has not yet run.
    row->layout()->activate();
    ASSERT_TRUE(replaced) << "deleted on a later turn";
    EXPECT_TRUE(replaced->isHidden());
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->width(), 200);
}

} // namespace
} // namespace kestrove::test
