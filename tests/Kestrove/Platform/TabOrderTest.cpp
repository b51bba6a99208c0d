#include "Kestrove/Platform/TabOrder.h"

#include "Kestrove/Views/FlowLayout.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove::test {
namespace {

template <typename View>
View* named(const char* name, QWidget* parent)
{
    auto* view = new View(parent);
    view->setObjectName(QString::fromLatin1(name));
    return view;
}

void activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

std::vector<std::string> stopNames(QWidget& window)
{
    std::vector<std::string> names;
    for (QWidget* stop : tabStopsIn(window)) names.push_back(stop->objectName().toStdString());
    return names;
}

// The views that have the focus as Tab (or Shift-Tab) is pressed from `first` on, one a press,
// until the focus comes back to `first`.
std::vector<std::string> tabbedFrom(QWidget& first, bool back = false)
{
    first.setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    std::vector<std::string> reached;
    for (int press = 0; press < 12; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || (press > 0 && focused == &first)) break;
        reached.push_back(focused->objectName().toStdString());
        QTest::keyClick(focused, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return reached;
}

// Tab goes along the layouts that line views up, whatever order they were made in: a row made in
// reverse, buttons of a column inside a column, a field's frame made after what stands below it,
// chips of a wrapping row, a sheet's button made before the field above it. A grid is no line: its views go as they were made,
// as they are read.
TEST(TabOrder, TabGoesAlongTheLayoutsNotInTheOrderViewsWereMadeIn)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* line = new QWidget(&window);
    auto* c = named<QPushButton>("c", line);
    auto* b = named<QPushButton>("b", line);
    auto* a = named<QLineEdit>("a", line);
    auto* row = new QHBoxLayout(line);
    for (QWidget* view : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)}) row->addWidget(view);
    auto* no = named<QPushButton>("no", &window);
    auto* yes = named<QPushButton>("yes", &window);
    auto* answers = new QVBoxLayout;
    answers->addWidget(yes);
    answers->addWidget(no);
    auto* cells = new QWidget(&window);
    named<QPushButton>("made first", cells);
    auto* grid = new QGridLayout(cells);
    grid->addWidget(named<QPushButton>("made second", cells), 0, 0);
    grid->addWidget(cells->findChild<QWidget*>(QStringLiteral("made first")), 0, 1);
    auto* chips = new QWidget(&window);
    auto* later = named<QPushButton>("chip 2", chips);
    auto* flow = new app::FlowLayout(chips);
    flow->addWidget(named<QPushButton>("chip 1", chips));
    flow->addWidget(later);
    auto* frame = new QWidget(&window);
    auto* framed = named<QLineEdit>("framed", frame);
    (new QHBoxLayout(frame))->addWidget(framed);
    frame->setFocusProxy(framed);
    frame->setFocusPolicy(framed->focusPolicy());
    column->addWidget(frame);
    column->addWidget(line);
    column->addLayout(answers);
    column->addWidget(cells);
    column->addWidget(chips);
    activate(window);

    const std::vector<std::string> along{"framed", "a", "b", "c", "yes", "no", "made first", "made second", "chip 1", "chip 2"};
    EXPECT_EQ(tabbedFrom(*framed), along);
    EXPECT_EQ(tabbedFrom(*framed, true),
              (std::vector<std::string>{"framed", "chip 2", "chip 1", "made second", "made first", "no", "yes", "c", "b", "a"}));

    QDialog sheet(&window);
    auto* done = named<QPushButton>("done", &sheet);
    auto* code = named<QLineEdit>("code", &sheet);
    auto* sheetColumn = new QVBoxLayout(&sheet);
    sheetColumn->addWidget(code);
    sheetColumn->addWidget(done);
    activate(sheet);
    EXPECT_EQ(tabbedFrom(*code), (std::vector<std::string>{"code", "done"}));
}

// A view made later, once the window shows, is reached where it stands: the next press of Tab
// already finds it, and so does the window once the events at hand are handled. A view put in
// another place among the views of its layout is reached there once that is told.
TEST(TabOrder, AViewMadeOrMovedLaterIsReachedWhereItStands)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = named<QLineEdit>("first", &window);
    auto* add = named<QPushButton>("add another", &window);
    column->addWidget(first);
    column->addWidget(add);
    activate(window);

    auto* row = new QWidget(&window);
    (new QHBoxLayout(row))->addWidget(named<QLineEdit>("second", row));
    column->insertWidget(1, row);
    row->show();
    EXPECT_EQ(tabbedFrom(*first), (std::vector<std::string>{"first", "second", "add another"}))
        << "pressed before the events at hand are handled";

    auto* third = named<QLineEdit>("third", &window);
    column->insertWidget(2, third);
    third->show();
    QApplication::sendPostedEvents();
    EXPECT_EQ(stopNames(window), (std::vector<std::string>{"first", "second", "third", "add another"}))
        << "the window's chain follows once the events at hand are handled";

    column->removeWidget(first);
    column->insertWidget(2, first);
    app::tabOrderMayHaveChanged(*first);
    QApplication::sendPostedEvents();
    EXPECT_EQ(tabbedFrom(*add), (std::vector<std::string>{"add another", "second", "third", "first"}));
}

// The window's chain is ordered after the paint it had asked for when views came, as a fade's frame
// does, not ahead of it: ordering walks the whole window, and the views were drawn the later.
TEST(TabOrder, TheChainIsOrderedBehindAPaintAlreadyAskedFor)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(named<QLineEdit>("first", &window));
    column->addWidget(named<QPushButton>("last", &window));
    activate(window);
    QApplication::sendPostedEvents();

    // The chain as it stands, read without ordering it first.
    struct PaintWatch : QObject {
        std::vector<std::string> chainAtPaint;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::UpdateRequest || !chainAtPaint.empty()) return false;
            auto* window = static_cast<QWidget*>(watched);
            for (QWidget* at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain())
                if (at->focusPolicy() & Qt::TabFocus) chainAtPaint.push_back(at->objectName().toStdString());
            return false;
        }
    } watch;
    window.installEventFilter(&watch);
    window.update();
    auto* middle = named<QLineEdit>("middle", &window);
    column->insertWidget(1, middle);
    middle->show();
    QApplication::sendPostedEvents();
    EXPECT_EQ(watch.chainAtPaint, (std::vector<std::string>{"first", "last", "middle"})) << "as the window paints";
    EXPECT_EQ(stopNames(window), (std::vector<std::string>{"first", "middle", "last"})) << "once the events at hand are handled";
}

} // namespace
} // namespace kestrove::test
