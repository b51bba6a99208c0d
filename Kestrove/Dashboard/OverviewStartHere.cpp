/*
 * Shows the numbered first steps of a Project as rows of words and buttons, and carries out what
 * the buttons ask. OverviewStartHere works out the steps from its inputs, and each new set of
 * inputs goes through rebuild, which hands KeyedRows one key per step so that a step's row can be
 * kept and updated while others come and go. A StartRow lays itself out in one line or stacked, by
 * its width. A click goes to run, which calls one of the owner's callbacks, opens a sheet through
 * the model or records an answer on the Project.
 */
#include "Kestrove/Dashboard/OverviewStartHere.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Dashboard/OverviewHeading.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Design/Tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

namespace {

constexpr int numberWidth = 24;
constexpr int gap = 16;
constexpr int padding = 20;
constexpr int narrowGap = 12;

StyledButtonBody startButtonBody(StartButtonStyle style)
{
    // Ghost leaves the switch by break, so the return below it also covers a value outside the
    // enum.
    switch (style) {
    case StartButtonStyle::primary: return PrimaryButtonStyle{ControlSize::small}.body();
    case StartButtonStyle::secondary: return SecondaryButtonStyle{ControlSize::small}.body();
    case StartButtonStyle::ghost: break;
    }
    return GhostButtonStyle{ControlSize::small}.body();
}

} // namespace

// ---- StartRow ------------------------------------------------------------------------------------

StartRow::StartRow(int number, std::string title, std::string detail, QWidget* actions, QWidget* parent)
    : QWidget(parent), number_(number), actions_(actions)
{
    setObjectName(QStringLiteral("startRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The row itself has no layout: body_ holds the grid and resizeEvent gives it the row's
    // rectangle, so the row's size comes from its own size hints and heightForWidth.
    body_ = new QWidget(this);
    auto* numberLabel = new ThemedLabel(qt(startNumber(number)), P::text3, body_);
    numberLabel->setObjectName(QStringLiteral("startNumber"));
    numberLabel->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    numberLabel->setFixedWidth(numberWidth);
    // The number is hidden from assistive technology, and the title and detail are read together
    // as one static text named on texts_.
    AccessibleActions::on(*numberLabel).hidden();
    numberLabel_ = numberLabel;

    texts_ = new QWidget(body_);
    auto* texts = new QVBoxLayout(texts_);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    title_ = sheetLabel(title, "startTitle", systemFont(15, QFont::DemiBold), P::text1, texts_);
    texts->addWidget(title_);
    detail_ = sheetLabel(detail, "startDetail", systemFont(13), P::text2, texts_, true);
    texts->addWidget(detail_);
    texts_->setAccessibleName(qt(title + ". " + detail));
    AccessibleActions::on(*texts_).oneElement(QAccessible::StaticText);

    // The caller passes the buttons' widget in without a parent; from here body_ owns it and
    // deletes it.
    actions_->setParent(body_);
    actions_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    grid_ = new QGridLayout(body_);
    grid_->setContentsMargins(0, padding, 0, padding);
    grid_->setHorizontalSpacing(gap);
    grid_->setVerticalSpacing(narrowGap);
    grid_->setColumnStretch(1, 1);
    // Sets wide_ to match the grid from the start, since resizeEvent arranges again only when the
    // answer differs.
    arrange(true);
}

// The one test for both the layout and the height, so the two agree. With actions 120 wide, one
// line needs 24 + 16 + textsWidth + 16 + 120.
bool StartRow::fitsWide(int width) const
{
    return numberWidth + gap + textsWidth + gap + actions_->sizeHint().width() <= width;
}

void StartRow::arrange(bool wide)
{
    wide_ = wide;
    // Each widget leaves the grid before it is placed again, or it would hold its old cell as well
    // as the new one. On the first call there is nothing to remove, which Qt accepts.
    grid_->removeWidget(numberLabel_);
    grid_->removeWidget(texts_);
    grid_->removeWidget(actions_);
    if (wide) {
        grid_->addWidget(numberLabel_, 0, 0, Qt::AlignVCenter);
        grid_->addWidget(texts_, 0, 1);
        grid_->addWidget(actions_, 0, 2, Qt::AlignVCenter);
        numberLabel_->setContentsMargins(0, 0, 0, 0);
        grid_->setColumnStretch(2, 0);
    } else {
        grid_->addWidget(numberLabel_, 0, 0, Qt::AlignTop);
        grid_->addWidget(texts_, 0, 1);
        // Stacked, the buttons go under the words in column 1, so they line up with the title and
        // not with the number.
        grid_->addWidget(actions_, 1, 1, Qt::AlignLeft);
        // The number now sits at the top of its cell, and 3 pixels bring it down towards the
        // title's line; the wide layout sets this back to 0.
        numberLabel_->setContentsMargins(0, 3, 0, 0);
    }
    updateGeometry();
}

void StartRow::setNumber(int number, const Animation* words)
{
    // An unchanged number returns early, so a rebuild that leaves a row in its place plays no fade
    // on it.
    if (number == number_) return;
    number_ = number;
    if (words)
        crossFadeText(*numberLabel_, qt(startNumber(number)), motion(*words, reducesMotion()));
    else
        numberLabel_->setText(qt(startNumber(number)));
}

// Changes the words in place: with an animation they cross-fade, with null they switch at once.
// Only a label whose text differs is touched, so a new detail leaves the title still.
void StartRow::setTexts(const std::string& title, const std::string& detail, const Animation* words)
{
    for (const auto& [label, text] : {std::pair{title_, qt(title)}, std::pair{detail_, qt(detail)}}) {
        if (label->text() == text) continue;
        if (words)
            crossFadeText(*label, text, motion(*words, reducesMotion()));
        else
            label->setText(text);
    }
    // The spoken name is set at once, even while the labels are fading. The new words may also
    // wrap to another height, so the parent layout is told to ask again.
    texts_->setAccessibleName(qt(title + ". " + detail));
    updateGeometry();
}

void StartRow::setShowsHairline(bool shows)
{
    hairline_ = shows;
    update();
}

// Follows the grid by hand, so a change to its margins, gaps or columns in arrange must be made
// here too. With words 50 high and buttons 28 high, one line gives 40 + 50 = 90 and stacked gives
// 40 + 50 + 12 + 28 = 130.
int StartRow::heightForWidth(int width) const
{
    const QSize actions = actions_->sizeHint();
    if (fitsWide(width)) {
        const int textWidth = width - numberWidth - gap - gap - actions.width();
        return 2 * padding + std::max(texts_->heightForWidth(textWidth), actions.height());
    }
    // Kept at 1 or more, so that a very narrow row never asks the texts about a zero or negative
    // width.
    const int textWidth = std::max(1, width - numberWidth - gap);
    return 2 * padding + texts_->heightForWidth(textWidth) + narrowGap + actions.height();
}

QSize StartRow::sizeHint() const
{
    // The preferred width is exactly the least that fitsWide accepts, so a row at its size hint is
    // in one line.
    const int width = numberWidth + gap + textsWidth + gap + actions_->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize StartRow::minimumSizeHint() const
{
    // Leaves out textsWidth, so a parent can shrink the row past the one-line width and bring on
    // the stacked layout; the buttons still fit beside the number's column.
    const int width = numberWidth + gap + actions_->sizeHint().width();
    return {width, heightForWidth(width)};
}

void StartRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = fitsWide(width());
    // The grid is arranged before body_ takes its new size, so that its cells suit the width they
    // are given.
    if (wide != wide_) arrange(wide);
    body_->setGeometry(rect());
}

void StartRow::paintEvent(QPaintEvent*)
{
    if (!hairline_) return;
    QPainter painter(this);
    // The line takes the bottom pixel row, inside the padding under the content, and its colour is
    // resolved at each paint.
    painter.fillRect(QRect(0, height() - 1, width(), 1), resolve(P::lineSoft, *this));
}

// ---- OverviewStartHere -----------------------------------------------------------------------

OverviewStartHere::OverviewStartHere(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("overviewStartHere"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    heading_ = new OverviewHeading(std::string(PO::startHere), std::nullopt, nullptr, this);
    layout_->addWidget(heading_);
    // The heading takes turn 2 in the staggered appearance and the rows go on from 3.
    StaggeredAppear::apply(*heading_, 2);
    rows_ = new KeyedRows(*layout_, 1);
    // The first rows are built without animation; later calls go through setInputs, where the
    // owner chooses.
    rebuild(false);
}

OverviewStartHere::~OverviewStartHere() = default;

void OverviewStartHere::setInputs(Inputs inputs, bool animated)
{
    inputs_ = std::move(inputs);
    rebuild(animated);
}

std::vector<OverviewStartHere::Step> OverviewStartHere::steps(const Inputs& inputs)
{
    return startSteps(inputs.offersRecording, inputs.offersConcourse);
}

std::vector<StartRow*> OverviewStartHere::rows() const
{
    std::vector<StartRow*> rows;
    // The cast holds because the callback in rebuild makes nothing but StartRow for rows_.
    for (QWidget* row : rows_->rows()) rows.push_back(static_cast<StartRow*>(row));
    return rows;
}

// Brings the heading's count and the rows into line with inputs_. KeyedRows gets one callback that
// makes a row and one that updates a row in place or returns false when it can't.
void OverviewStartHere::rebuild(bool animated)
{
    const std::vector<Step> shown = steps(inputs_);
    // Words that change as the rows glide cross-fade on the rows' curve, whoever plays the glide:
    // an owner's layout motion moves the rows and leaves their words to them. Words not yet on
    // the screen take their text at once.
    const Animation words = KeyedRowsMotion{}.animation;
    heading_->setNote(PO::stepsCount(static_cast<std::int64_t>(shown.size())), &words);
    std::vector<StartStepContent> contents;
    std::vector<RowKey> ids;
    for (const Step step : shown) {
        contents.push_back(startStepContent(step, inputs_.project, inputs_.capturePrimary));
        // The step's own value is the key, not its place, so a row follows its step: when the
        // first of three steps goes, the second keeps its row and is renumbered from 2 to 1. The
        // lists shown, contents and ids share one index.
        ids.emplace_back(static_cast<std::int64_t>(step));
    }
    const auto last = shown.size();
    // Both callbacks refer to locals of this function, so they are good only while setRows is
    // running.
    rows_->setRows(
        ids,
        [this, &contents, last](const RowKey&, std::size_t i) -> QWidget* {
            const StartStepContent& content = contents[i];
            auto* actions = new QWidget;
            auto* buttons = new QHBoxLayout(actions);
            buttons->setContentsMargins(0, 0, 0, 0);
            buttons->setSpacing(4);
            for (const StartButton& button : content.buttons) {
                auto* made = new StyledButton(startButtonBody(button.style), actions);
                made->setObjectName(QStringLiteral("startButton"));
                made->setText(qt(button.title));
                // The button carries only its action; run reads inputs_ at the click, so callbacks
                // replaced by setInputs are used without connecting again.
                connect(made, &QAbstractButton::clicked, this, [this, action = button.action] { run(action); });
                buttons->addWidget(made);
            }
            auto* row = new StartRow(static_cast<int>(i) + 1, content.title, content.detail, actions, this);
            // Every row but the last has a line under it: of three, the first two.
            row->setShowsHairline(i + 1 < last);
            // It rises in as a kept row does, whichever motion plays the change.
            LayoutMotion::setTransition(*row, KeyedRowsMotion{}.transition);
            StaggeredAppear::apply(*row, static_cast<int>(i) + 3);
            return row;
        },
        [this, &shown, &contents, last, &words](const RowKey&, QWidget& made, std::size_t i) {
            // Here shown_ still holds the contents of the previous rebuild, which is what the row
            // on screen was last given.
            const auto was = shown_.find(shown[i]);
            if (was == shown_.end()) return false;
            // A step's words or its button's look change in place (the backlog renamed, the page's
            // first step moving elsewhere): its row, and the keyboard on its buttons, stay.
            const StartStepContent& content = contents[i];
            // The buttons come back in the order they were made, which is the order of
            // content.buttons, so index b means the same button in both. An equal count also keeps
            // the index into the previous contents in range.
            const auto buttons = made.findChildren<StyledButton*>(QStringLiteral("startButton"));
            if (static_cast<std::size_t>(buttons.size()) != content.buttons.size()) return false;
            auto& row = static_cast<StartRow&>(made);
            row.setTexts(content.title, content.detail, &words);
            for (std::size_t b = 0; b < content.buttons.size(); ++b) {
                // The body is replaced only when the style differs, while the title is set each
                // time.
                if (was->second.buttons[b].style != content.buttons[b].style)
                    buttons[static_cast<qsizetype>(b)]->setBody(startButtonBody(content.buttons[b].style));
                buttons[static_cast<qsizetype>(b)]->setText(qt(content.buttons[b].title));
            }
            row.setNumber(static_cast<int>(i) + 1, &words);
            // A kept row can become the last or stop being it, so its line is decided again along
            // with its number.
            row.setShowsHairline(i + 1 < last);
            return true;
        },
        animated);
    // Replaced only after setRows, because the update callback compares against the old contents.
    // Clearing first also drops steps no longer shown.
    shown_.clear();
    for (std::size_t i = 0; i < shown.size(); ++i) shown_.emplace(shown[i], contents[i]);
}

// The owner's callbacks are optional, and a click on a step whose callback is empty does nothing.
void OverviewStartHere::run(StartAction action)
{
    switch (action) {
    case StartAction::newTask:
        if (inputs_.newTask) inputs_.newTask();
        break;
    case StartAction::linkWhereItHappens: openWhereWorkHappens(); break;
    case StartAction::openToClient:
        if (inputs_.openSettings) inputs_.openSettings(Copy::ProjectSettings::Section::client);
        break;
    case StartAction::nothingToRecord:
    case StartAction::noClient: answer(action); break;
    }
}

// Sends a change with just the one answer filled in. Any action other than the two answers returns
// before anything is sent.
void OverviewStartHere::answer(StartAction action)
{
    ProjectChanges changes;
    if (action == StartAction::nothingToRecord)
        changes.workAnswer = WorkAnswer::nothingToRecord;
    else if (action == StartAction::noClient)
        changes.clientAnswer = ClientAnswer::noClient;
    else
        return;
    answerProject(model_, inputs_.project.id, changes);
}

void OverviewStartHere::openWhereWorkHappens()
{
    // The sheet is given only the Project's id, and it is asked for through the model, not through
    // a callback in inputs_.
    model_.setSheet(WorkspaceSheet{WorkspaceSheet::WhereWorkHappens{inputs_.project.id}});
}

} // namespace kestrove::app
