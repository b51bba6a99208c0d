/*
 * Turns a TaskDetail into the words of the Task page's head and keeps its widgets in step with
 * them. The constructor builds the empty widgets once, works out a TaskSignContent and fills them
 * without motion; setTask later works out the next content, compares it with the last and plays
 * the difference through the same widgets. Crumbs are matched by their kind, so a button lives on
 * while its words change, and its click goes to activate, which reads the task held at that
 * moment. The crumb and title fonts and the chevron stand outside the class so that another sign
 * can be drawn with them.
 */
#include "Kestrove/History/TaskSign.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopyCommandBar.h"
#include "KestroveKit/Copy/CopyDayText.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// One crumb: its text in capitals (after a route dot for the Project), a plain button.
class TaskSignCrumb final : public QAbstractButton {
public:
    TaskSignCrumb(const TaskSignContent::Crumb& crumb, bool last, std::optional<RouteColour> route, QWidget* parent)
        : QAbstractButton(parent), kind_(crumb.kind)
    {
        new FocusMarkOver(*this, 6);
        setFont(signCrumbFont());
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setCrumb(crumb, last, route);
    }

    // Other words in place: hover and focus stay.
    void setCrumb(const TaskSignContent::Crumb& crumb, bool last, std::optional<RouteColour> route)
    {
        last_ = last;
        route_ = route;
        // The capitals are the button's drawn text, which sizeHint and paintEvent measure; the
        // accessible name keeps the label as written.
        setLiteralText(*this, drawnInCapitals(crumb.label));
        setToolTip(qt(crumb.help));
        setAccessibleName(qt(crumb.label));
        // The width depends on the route dot as well as on the words, so the layout has to ask for
        // the hint again even when the text stays the same.
        updateGeometry();
        update();
    }

    TaskSignContent::CrumbKind kind() const noexcept { return kind_; }
    QSize sizeHint() const override
    {
        // With a dot and words 60 wide this gives 17 + 60 + 2 = 79; painting then has 62 for the
        // words, so at its full hint a crumb is not cut.
        const QFontMetrics metrics(font());
        return {lead() + metrics.horizontalAdvance(text()) + 2, metrics.height()};
    }
    // A crowded row may squeeze a crumb down to 24 pixels of words, 41 in all with the dot;
    // paintEvent then ends them in an ellipsis.
    QSize minimumSizeHint() const override { return {lead() + 24, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics metrics(font());
        if (route_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(Tokens::Route::color(*route_)));
            // Centred on the height: in a crumb 14 high the dot starts at 3 and leaves 3 below.
            painter.drawEllipse(QRectF(0, (height() - 8) / 2.0, 8, 8));
        }
        // The last crumb already has the strong ink, so pointing at it changes nothing; the others
        // rise to it under the pointer or while pressed.
        QColor ink = resolve(last_ ? P::text1 : P::text2, *this);
        if (underMouse() || isDown()) ink = resolve(P::text1, *this);
        painter.setPen(ink);
        painter.setFont(font());
        // A crumb narrower than its lead would give a negative width here, hence the floor of 0.
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, std::max(0, width() - lead()));
        painter.drawText(QPointF(lead(), metrics.ascent()), shown);
    }
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        // The ink is chosen from underMouse() while painting, so entering and leaving each have to
        // ask for a repaint.
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    // Where the words start: the dot's 8 and a gap of 9, or the very edge without a route. Both
    // size hints and the painting use it, so that they agree.
    int lead() const { return route_ ? 8 + 9 : 0; }

    TaskSignContent::CrumbKind kind_;
    bool last_ = false;
    std::optional<RouteColour> route_;
};

} // namespace

QFont signCrumbFont()
{
    QFont font = brandFont("HaasGrotTextTrial-65Medium", 11);
    // The spacing is in pixels, not a share of the size: 2.42 is 0.22 of 11, and has to be worked
    // out again if the size changes.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.42);
    return font;
}

QFont signTitleFont()
{
    QFont font = brandFont("HaasGrotTextTrial-75Bold", 34);
    // Drawn tighter by 0.035 of the size, 34 × 0.035 = 1.19; like the crumbs' spacing it does not
    // follow the size by itself.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1.19);
    return font;
}

SignChevron::SignChevron(QWidget* parent) : QWidget(parent)
{
    setFixedSize(8, 11);
    // The chevron only separates crumbs for the eye, so it is kept from assistive technology.
    AccessibleActions::on(*this).hidden();
}

void SignChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(resolve(P::text3, *this), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const double middle = height() / 2.0;
    // In the fixed height of 11 the middle is 5.5, so the arms run from 2.3 to 8.7; the pen's
    // round ends add 0.8 and still fit the widget.
    painter.drawPolyline(QPolygonF({QPointF(2.5, middle - 3.2), QPointF(5.5, middle), QPointF(2.5, middle + 3.2)}));
}

// Maintenance is asked first and wins over the origin: a maintenance task that was discovered
// reads as maintenance. An origin other than discovered reads as planned.
std::string TaskSignContent::kindNote(const TaskDetail& task)
{
    if (task.maintenance) return std::string(Copy::TaskPage::kindMaintenance);
    if (task.origin == TaskOrigin::discovered) return std::string(Copy::TaskPage::kindDiscovered);
    return std::string(Copy::TaskPage::kindPlanned);
}

// Gives two to four crumbs, the Project first and the Task last, with the Deliverable and the
// parent between them when the task has them. Each kind comes at most once, which showCrumbs
// relies on when it finds a crumb again by its kind.
TaskSignContent TaskSignContent::of(const TaskDetail& task, std::string statement)
{
    TaskSignContent content;
    content.crumbs.push_back({CrumbKind::project, task.project.name, Copy::TaskPage::openCrumb(task.project.name)});
    if (task.deliverable)
        content.crumbs.push_back({CrumbKind::deliverable, task.deliverable->title,
                                  Copy::TaskPage::openDeliverableCrumb(task.deliverable->letter,
                                                                       task.deliverable->title)});
    if (task.parent) content.crumbs.push_back({CrumbKind::parent, task.parent->identifier, task.parent->title});
    content.crumbs.push_back(
        {CrumbKind::task, Copy::TaskPage::taskCrumb(task.identifier), Copy::TaskPage::copyCrumb(task.identifier)});
    content.note = kindNote(task);
    content.title = task.title;
    content.statement = std::move(statement);
    return content;
}

TaskSign::TaskSign(AppModel& model, TaskDetail task, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task))
{
    setObjectName(QStringLiteral("taskSign"));
    build();
    // The statement is worked out from task_ and the model, both set before the body runs, and the
    // widgets it goes into must exist by now.
    content_ = TaskSignContent::of(task_, statementNow());
    showContent(false);
    // Made after the first fill, which appears without motion. Three levels down from the sign,
    // through the top line and the crumb line, are the crumbs themselves.
    motion_ = new LayoutMotion(*this, {3});
    // The title and the statement take the height of their new lines on the sign's curve, what
    // stands below them gliding in step, so that a line that comes never lies over the next.
    LayoutMotion::setSizeFollows(*title_);
    LayoutMotion::setSizeFollows(*statement_);
}

TaskSign::~TaskSign() = default;

void TaskSign::setTask(TaskDetail task)
{
    // The content holds no colour, so the old one is kept before task_ is replaced; otherwise a
    // Project that changed only its colour would keep its old dot.
    const RouteColour route = task_.project.routeColour;
    // Stored before the early return below: a task with the same words can still have other ids,
    // and activate must use the new ones.
    task_ = std::move(task);
    TaskSignContent next = TaskSignContent::of(task_, statementNow());
    if (next == content_ && task_.project.routeColour == route) return;
    content_ = std::move(next);
    // The crumbs, the note and the lines take their new words where they stand, so a crumb under
    // the pointer or the keyboard stays; one that comes or goes moves its neighbours along.
    motion_->play(Animation::gentle(), [this] { showContent(true); });
}

// Depends on the clock as well as the task, so the same task can give another sentence later, and
// setTask works it out each time.
std::string TaskSign::statementNow() const
{
    const auto calendar = platform::Calendar::current();
    return Copy::TaskPage::standing(task_, model_.wallClock()->now(), calendar, QLocale().name().toStdString());
}

// In reading order. The sign keeps the buttons, and one whose crumb goes is deleted soon after, so
// callers should ask again after setTask and not hold on to them.
std::vector<QAbstractButton*> TaskSign::crumbButtons() const
{
    std::vector<QAbstractButton*> buttons;
    for (const auto& crumb : crumbs_) buttons.push_back(crumb.button);
    return buttons;
}

void TaskSign::activate(TaskSignContent::CrumbKind kind)
{
    using Kind = TaskSignContent::CrumbKind;
    // Copied before the model is called, so that the steps below all speak of one Project even if
    // a call leads to another task being set here.
    const std::int64_t projectId = task_.projectId;
    const auto openProject = [this, projectId] {
        // Drops this Project's entry alone and leaves the other Projects' focus; with no entry,
        // erase does nothing.
        model_.editBoardFocus([projectId](std::map<std::int64_t, StageCategory>& focus) { focus.erase(projectId); });
        model_.navigate(Destination::project(projectId));
    };
    switch (kind) {
    case Kind::project:
        model_.revealProject(projectId);
        openProject();
        break;
    case Kind::deliverable:
        // A caller may name a kind the sign does not show now; a missing Deliverable or parent
        // then does nothing.
        if (!task_.deliverable) return;
        model_.revealProject(projectId);
        // The filter is set before the Project opens, so that it is in place when the page comes
        // up.
        model_.setDeliverableFilter(task_.deliverable->id, projectId);
        openProject();
        break;
    case Kind::parent:
        if (task_.parent) model_.openTask(task_.parent->id);
        break;
    case Kind::task:
        Clipboard::copyPlainText(task_.identifier);
        model_.showToast(Copy::CommandBar::copied(task_.identifier), Tone::positive, "checkmark.circle");
        break;
    }
}

// Runs once, from the constructor, and leaves the labels empty; the words come from showContent.
void TaskSign::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("signTopLine"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 12);
    topRow->setSpacing(0);
    crumbLine_ = new QWidget(top);
    crumbLine_->setObjectName(QStringLiteral("signCrumbs"));
    crumbRow_ = new QHBoxLayout(crumbLine_);
    crumbRow_->setContentsMargins(0, 0, 0, 0);
    crumbRow_->setSpacing(9);
    // The stretch gives the crumbs the width that the note and the gap of 16 leave, so it is the
    // crumbs that shorten in a narrow sign.
    topRow->addWidget(crumbLine_, 1, Qt::AlignVCenter);
    topRow->addSpacing(16);
    auto* note = new SignNote({}, top);
    note->setObjectName(QStringLiteral("signNote"));
    note_ = note;
    topRow->addWidget(note, 0, Qt::AlignVCenter | Qt::AlignRight);
    column->addWidget(top);

    // The heavy rule under the top line draws itself, so that it glides with the sign's change.
    auto* rule = new Hairline(P::text1, this);
    rule->setObjectName(QStringLiteral("signRule"));
    rule->setFixedHeight(3);
    column->addWidget(rule);

    titleBlock_ = new QWidget(this);
    titleBlock_->setObjectName(QStringLiteral("signTitleBlock"));
    titleBlock_->setMaximumWidth(760);
    AccessibleActions::on(*titleBlock_).oneElement(QAccessible::Heading);
    auto* titles = new QVBoxLayout(titleBlock_);
    titles->setContentsMargins(0, 22, 0, 0);
    titles->setSpacing(4);
    title_ = new LimitedLines({}, signTitleFont(), P::text1, 3, titleBlock_);
    title_->setObjectName(QStringLiteral("signTitle"));
    title_->setSelectable(true);
    title_->setMinimumScale(0.8);
    titles->addWidget(title_);
    statement_ = new LimitedLines({}, signTitleFont(), P::lineStrong, 2, titleBlock_);
    statement_->setObjectName(QStringLiteral("signStatement"));
    statement_->setMinimumScale(0.8);
    titles->addWidget(statement_);
    // The block takes the column's width up to its cap from the start, on the leading side: a
    // title that changes wraps where its words will stay, and only its height follows the curve.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(titleBlock_, 1);
    titleRow->addStretch(0);
    column->addLayout(titleRow);
}

// Expects content_ and task_ to be set already and belong together, since the Project crumb's
// colour is read from task_.
void TaskSign::showContent(bool fades)
{
    showCrumbs();
    static_cast<SignNote*>(note_)->setNote(content_.note);
    // Other words cross-fade where they stand.
    const auto setWords = [fades](LimitedLines& lines, const QString& words) {
        // Unchanged words are left alone, so a new statement does not make the title fade too. The
        // change given to the cross-fade holds the words by reference and so has to run before
        // that call returns.
        if (lines.text() == words) return;
        if (fades)
            crossFadeWords(lines, [&lines, &words] { lines.setText(words); },
                           motion(Animation::gentle(), reducesMotion()));
        else
            lines.setText(words);
    };
    setWords(*title_, qt(content_.title));
    setWords(*statement_, qt(content_.statement));
    // Title and statement are heard as one heading, so its name is renewed along with the words,
    // whether or not they fade.
    titleBlock_->setAccessibleName(joinSpoken({qt(content_.title), qt(content_.statement)}, QStringLiteral(". ")));
}

// Crumbs still wanted are taken out of crumbs_ into the new list; whatever is left there has gone.
// From Project, Deliverable, Task to Project, parent, Task, the first and last buttons stay, one
// is made for the parent, and the Deliverable's is removed with its chevron.
void TaskSign::showCrumbs()
{
    // Each crumb after the first comes and goes with the chevron before it.
    std::vector<ShownCrumb> shown;
    for (std::size_t index = 0; index < content_.crumbs.size(); ++index) {
        const auto& crumb = content_.crumbs[index];
        const bool last = index + 1 == content_.crumbs.size();
        const auto route = crumb.kind == TaskSignContent::CrumbKind::project
                               ? std::optional<RouteColour>(task_.project.routeColour)
                               : std::nullopt;
        const auto kept = std::find_if(crumbs_.begin(), crumbs_.end(),
                                       [kind = crumb.kind](const ShownCrumb& c) { return c.kind == kind; });
        ShownCrumb entry;
        if (kept != crumbs_.end()) {
            // Copied first, as the erase ends the iterator's life; the entry holds plain pointers,
            // so the widgets are untouched.
            entry = *kept;
            crumbs_.erase(kept);
            static_cast<TaskSignCrumb*>(entry.button)->setCrumb(crumb, last, route);
        } else {
            entry.kind = crumb.kind;
            auto* button = new TaskSignCrumb(crumb, last, route, crumbLine_);
            // A button's kind stays the same for its life, so it can be captured; the task is
            // looked up at the click, which keeps a kept button right for a newer task.
            connect(button, &QAbstractButton::clicked, this, [this, kind = crumb.kind] { activate(kind); });
            entry.button = button;
        }
        // A kept crumb brings its own chevron along; a second one is not made.
        if (index > 0 && !entry.chevron) entry.chevron = new SignChevron(crumbLine_);
        if (index == 0 && entry.chevron) {
            entry.chevron->hide();
            entry.chevron->deleteLater();
            entry.chevron = nullptr;
        }
        shown.push_back(entry);
    }
    // Later: the crumb clicked may be the one that goes.
    for (const auto& gone : crumbs_)
        for (QWidget* widget : {gone.chevron, static_cast<QWidget*>(gone.button)})
            if (widget) {
                // Deletion waits for the event loop, so the widget is hidden now and does not
                // linger in the row.
                widget->hide();
                widget->deleteLater();
            }
    // The row is emptied and filled again in the new order. Deleting a layout item leaves its
    // widget alive, so kept buttons hold their focus and hover.
    crumbs_ = std::move(shown);
    while (QLayoutItem* item = crumbRow_->takeAt(0)) delete item;
    for (const auto& crumb : crumbs_) {
        if (crumb.chevron) {
            crumbRow_->addWidget(crumb.chevron, 0, Qt::AlignVCenter);
            // A child made when its parent is already on screen starts hidden; for a kept one this
            // changes nothing.
            crumb.chevron->show();
        }
        crumbRow_->addWidget(crumb.button, 0, Qt::AlignVCenter);
        crumb.button->show();
    }
    // Takes the spare width so the crumbs stay together at the leading side; it is cleared with
    // the other items at the next refill.
    crumbRow_->addStretch(1);
}

void TaskSign::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) update();
}

} // namespace kestrove::app
