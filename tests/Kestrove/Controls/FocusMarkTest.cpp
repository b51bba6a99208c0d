#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// A control that is only its words, as a note or link is: a label filling it with the room given.
class WordsButton final : public QAbstractButton {
public:
    WordsButton(const QString& words, int room, Qt::Alignment alignment, QWidget* parent) : QAbstractButton(parent)
    {
        new app::FocusMarkOver(*this, 6);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(room, room, room, room);
        auto* label = new QLabel(words, this);
        label->setAlignment(alignment);
        row->addWidget(label);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A ring laid inside a control whose words reach its edges ran through their first and last
// letters; it stands out past such a control, and inside one that has the room.
TEST(FocusMarkOver, StandsClearOfTheWordsOfItsControlWhereverTheyReach)
{
    const struct {
        const char* name;
        int room;
        Qt::Alignment alignment;
        int extraWidth;
    } cases[] = {
        {"words flush with every edge", 0, Qt::AlignLeft | Qt::AlignVCenter, 0},
        {"words flush right in a wider control", 0, Qt::AlignRight | Qt::AlignVCenter, 40},
        {"words with room of their own", 8, Qt::AlignLeft | Qt::AlignVCenter, 0},
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& made : cases) {
            SCOPED_TRACE(std::string(made.name) + (appearance == Appearance::dark ? ", dark" : ", light"));
            QWidget window;
            app::forceAppearance(window, appearance);
            auto* control = new WordsButton(QStringLiteral("As of Mon, Mar 9 · 08:00Z"), made.room, made.alignment,
                                            &window);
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

} // namespace
} // namespace kestrove::test
