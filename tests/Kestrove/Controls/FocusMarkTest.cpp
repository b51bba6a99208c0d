#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// How a control shows its words: a label filling it with the room given, or its own painting of
// them, as a link drawn whole is, telling its ring where they are or leaving it to find out.
enum class Words { label, paintedTold, painted };

// A control that is only its words, as a note or link is.
class WordsButton final : public QAbstractButton {
public:
    WordsButton(const QString& words, int room, Qt::Alignment alignment, Words shown, QWidget* parent)
        : QAbstractButton(parent), alignment_(alignment), painted_(shown != Words::label)
    {
        auto* mark = new app::FocusMarkOver(*this, 6);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(room, room, room, room);
        if (painted_) setText(words);
        if (shown == Words::paintedTold) {
            mark->keepClearOf([this] {
                const QFontMetricsF metrics(font());
                const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
                return QRectF(0, baseline - metrics.capHeight(), metrics.horizontalAdvance(text()),
                              metrics.capHeight() + metrics.descent());
            });
        } else if (shown == Words::label) {
            auto* label = new QLabel(words, this);
            label->setAlignment(alignment);
            row->addWidget(label);
        }
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override
    {
        if (!painted_) return QAbstractButton::sizeHint();
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_) return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(rect()), int(alignment_), text());
    }

private:
    Qt::Alignment alignment_;
    bool painted_ = false;
};

// Tab's focus, from a click's: not Qt moving on from a control a test before took away.
void tabInto(QWidget& control)
{
    control.setFocus(Qt::MouseFocusReason);
    control.clearFocus();
    control.setFocus(Qt::TabFocusReason);
}

// A ring laid inside a control whose words reach its edges ran through their first and last
// letters; it stands out past such a control, and inside one that has the room.
TEST(FocusMarkOver, StandsClearOfTheWordsOfItsControlWhereverTheyReach)
{
    const struct {
        const char* name;
        int room;
        Qt::Alignment alignment;
        int extraWidth;
        Words shown = Words::label;
    } cases[] = {
        {"words flush with every edge", 0, Qt::AlignLeft | Qt::AlignVCenter, 0},
        {"words flush right in a wider control", 0, Qt::AlignRight | Qt::AlignVCenter, 40},
        {"words with room of their own", 8, Qt::AlignLeft | Qt::AlignVCenter, 0},
        {"words the control paints itself, flush, told where", 0, Qt::AlignLeft | Qt::AlignVCenter, 0, Words::paintedTold},
        // A text button drawing its words with nothing more said: its painting tells where.
        {"words the control paints itself, flush", 0, Qt::AlignLeft | Qt::AlignVCenter, 0, Words::painted},
        {"words painted flush right in a wider control", 0, Qt::AlignRight | Qt::AlignVCenter, 40, Words::painted},
        {"words painted clear of the edges", 0, Qt::AlignCenter, 24, Words::painted},
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& made : cases) {
            SCOPED_TRACE(std::string(made.name) + (appearance == Appearance::dark ? ", dark" : ", light"));
            QWidget window;
            app::forceAppearance(window, appearance);
            auto* control = new WordsButton(QStringLiteral("As of Mon, Mar 9 · 08:00Z"), made.room, made.alignment,
                                            made.shown, &window);
            const QSize preferred = control->sizeHint();
            control->setGeometry(20, 20, preferred.width() + made.extraWidth, preferred.height());
            window.resize(control->width() + 40, control->height() + 40);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            const QPoint placed = control->pos();
            EXPECT_TRUE(focusMarkKeepsClearOfTheWords(window, *control)) << "no mark was drawn";
            EXPECT_EQ(control->pos(), placed);
            // The mark goes with the focus, and with its control.
            const auto marksShown = [&window] {
                const auto views = window.findChildren<QWidget*>();
                return std::count_if(views.begin(), views.end(), [](QWidget* view) {
                    return dynamic_cast<app::FocusMarkOver*>(view) && view->isVisible();
                });
            };
            control->clearFocus();
            EXPECT_EQ(marksShown(), 0);
            control->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(marksShown(), 1);
            delete control;
            EXPECT_EQ(marksShown(), 0);
        }
    }
    app::focusCameWithScreen();
}

// A control whose label cuts its words short to its room, elided or not: the ring kept clear of
// the whole text, as far past the control as the words would have run, and was cut off by the
// window; it stands just past the words as drawn.
TEST(FocusMarkOver, StandsClearOfWordsCutShortOnlyWhereTheyAreDrawn)
{
    class CutWordsButton final : public QAbstractButton {
    public:
        CutWordsButton(bool elided, QWidget* parent) : QAbstractButton(parent)
        {
            new app::FocusMarkOver(*this, 6);
            auto* row = new QHBoxLayout(this);
            row->setContentsMargins(0, 0, 0, 0);
            const QString words = QStringLiteral("Harbour Hotels weekly board review with the front-desk leads.vtt");
            if (elided) {
                auto* label = new app::ThemedLabel(words, Tokens::Palette::text1, this);
                label->setElided(true);
                row->addWidget(label);
            } else {
                row->addWidget(new QLabel(words, this));
            }
            setFocusPolicy(Qt::StrongFocus);
        }

    protected:
        void paintEvent(QPaintEvent*) override {}
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const bool elided : {true, false}) {
            SCOPED_TRACE(std::string(elided ? "elided" : "cut") + (appearance == Appearance::dark ? ", dark" : ", light"));
            QWidget window;
            app::forceAppearance(window, appearance);
            auto* control = new CutWordsButton(elided, &window);
            control->setGeometry(20, 20, 160, control->sizeHint().height());
            window.resize(200, control->height() + 40);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            tabInto(*control);
            QWidget* mark = nullptr;
            for (QWidget* view : window.findChildren<QWidget*>())
                if (dynamic_cast<app::FocusMarkOver*>(view) && view->isVisible()) mark = view;
            ASSERT_TRUE(mark);
            // Around the words, which reach the control's sides, and no further than it takes (its
            // rounded corners stand a pixel or two further where the words reach under them).
            const QRect drawn = mark->geometry().translated(mark->parentWidget()->mapTo(&window, QPoint()));
            EXPECT_TRUE(drawn.contains(control->geometry().adjusted(-1, 0, 1, 0)));
            EXPECT_TRUE(control->geometry().adjusted(-6, -6, 6, 6).contains(drawn))
                << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
            std::vector<QPoint> hidden;
            EXPECT_FALSE(focusInkOf(window, *mark, QImage(), &hidden).empty());
            EXPECT_EQ(hidden.size(), 0u);
        }
    }
    app::focusCameWithScreen();
}

// A ring standing out past a control cut by a holder flush with it showed three sides: it stands in
// the nearest holder with room for it all, and goes with the control as a holder between moves.
TEST(FocusMarkOver, StandsWholeWhereTheControlsHoldersAreFlushWithIt)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        QWidget window;
        app::forceAppearance(window, appearance);
        auto* outer = new QWidget(&window);
        auto* inner = new QWidget(outer);
        auto* control = new WordsButton(QStringLiteral("As of Mon, Mar 9 · 08:00Z"), 0,
                                        Qt::AlignLeft | Qt::AlignVCenter, Words::label, inner);
        const QSize preferred = control->sizeHint();
        control->setGeometry(QRect(QPoint(), preferred));
        inner->setGeometry(QRect(QPoint(), preferred));
        outer->setGeometry(QRect(QPoint(20, 20), preferred));
        window.resize(preferred + QSize(40, 40));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        tabInto(*control);
        QWidget* mark = nullptr;
        for (QWidget* view : window.findChildren<QWidget*>())
            if (dynamic_cast<app::FocusMarkOver*>(view)) mark = view;
        ASSERT_TRUE(mark && mark->isVisible());
        std::vector<QPoint> hidden;
        const std::vector<QPoint> ink = focusInkOf(window, *mark, QImage(), &hidden);
        ASSERT_FALSE(ink.empty());
        EXPECT_EQ(hidden.size(), 0u) << "of " << ink.size() << " pixels of the ring";
        const QRect drawn = mark->geometry().translated(mark->parentWidget()->mapTo(&window, QPoint()));
        EXPECT_TRUE(drawn.contains(QRect(control->mapTo(&window, QPoint()), control->size()).adjusted(-1, -1, 1, 1)));
        // A holder between moves; the ring stays around the control.
        inner->move(0, 6);
        outer->resize(outer->width(), outer->height() + 6);
        const QRect moved = mark->geometry().translated(mark->parentWidget()->mapTo(&window, QPoint()));
        EXPECT_EQ(moved, drawn.translated(0, 6));
        hidden.clear();
        focusInkOf(window, *mark, QImage(), &hidden);
        EXPECT_EQ(hidden.size(), 0u);
    }
    app::focusCameWithScreen();
}

// A scrolling pane's labels pass under its edges as it scrolls: they are not its words, and the
// ring stays on the pane, where a mark past it went beyond what draws it.
TEST(FocusMarkOver, LeavesTheWordsAPaneHoldsToThePane)
{
    QWidget window;
    auto* pane = new QScrollArea(&window);
    pane->setFocusPolicy(Qt::StrongFocus);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < 3; ++row) rows->addWidget(new QLabel(QStringLiteral("A passage flush with the pane")));
    pane->setWidget(list);
    pane->setWidgetResizable(true);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setGeometry(20, 20, 240, 120);
    auto* mark = new app::FocusMarkOver(*pane, 6);
    window.resize(280, 160);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    tabInto(*pane);
    ASSERT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->parentWidget(), pane);
    EXPECT_EQ(mark->geometry(), pane->rect());
    app::focusCameWithScreen();
}

} // namespace
} // namespace kestrove::test
