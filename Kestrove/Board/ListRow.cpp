/*
 * Shows one Task as a row of fixed height: identifier, title with its notes, marks, label, stage
 * and owners. What to show is first worked out as plain values from the Task and today's date,
 * without touching a widget. The row then compares those values with what it last showed and
 * creates, changes or deletes only the views that differ, so that a newer record of the same Task
 * can play as a change. The fixed columns and the title must be built before anything is
 * presented, since presenting fills them in and finds places relative to them. The row also
 * answers tooltips for the views inside it and can draw itself into a picture for dragging.
 */
#include "Kestrove/Board/ListRow.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/CardMarkers.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Views/LabelViews.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SwapPart.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyTaskCard.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace kestrove::app {
namespace {

namespace ListRowPalette = Tokens::Palette;

// Leaves the spoken text empty; the mark is then named by its help or, failing that, by its text.
// Callers that need another wording set it afterwards.
ListRowMark listRowMark(ListRowMark::Kind kind, std::optional<std::string> symbol, std::string text, ThemedColor colour,
                        std::string help)
{
    return {kind, std::move(symbol), std::move(text), colour, std::move(help), {}};
}

std::optional<ListRowMark> listRowConfidence(const Confidence& confidence)
{
    std::string symbol;
    Tone tone = Tone::neutral;
    switch (confidence.level) {
    // The normal case takes no room in the row: no mark at all.
    case ConfidenceLevel::confirmed: return std::nullopt;
    case ConfidenceLevel::humanReported: symbol = "person.wave.2", tone = Tone::info; break;
    case ConfidenceLevel::unconfirmed: symbol = "questionmark.circle", tone = Tone::attention; break;
    case ConfidenceLevel::unknown: symbol = "circle.dashed", tone = Tone::neutral; break;
    }
    // The help is the message that came with the confidence or, without one, the name of the
    // level.
    auto mark = listRowMark(ListRowMark::Kind::confidence, symbol, {}, toneColor(tone),
                            confidence.message.value_or(std::string(Copy::confidenceName(confidence.level))));
    // Heard as the confidence its symbol shows; a message of its own is its help, heard after.
    if (confidence.message) mark.spoken = Copy::confidenceName(confidence.level);
    return mark;
}

ListRowMark listRowReadiness(ReadinessStatus status)
{
    // These starting values are the look of a Task not approved, whose case below changes nothing;
    // an unknown status keeps the dashed circle and changes only the colour.
    std::string symbol = "circle.dashed";
    ThemedColor colour = ListRowPalette::text3;
    switch (status) {
    case ReadinessStatus::approved: symbol = "checkmark.circle", colour = toneColor(Tone::positive); break;
    case ReadinessStatus::reassessmentNeeded:
        symbol = "arrow.triangle.2.circlepath", colour = toneColor(Tone::attention);
        break;
    case ReadinessStatus::unknown: colour = toneColor(Tone::neutral); break;
    case ReadinessStatus::notApproved: break;
    }
    return listRowMark(ListRowMark::Kind::readiness, symbol, {}, colour, std::string(Copy::readinessName(status)));
}

QFont listRowMarkFont()
{
    return systemFont(10.5, QFont::Medium);
}

// A fixed column holding `view` at one side.
QWidget* listRowColumn(int width, QWidget* view, Qt::Alignment alignment, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(width);
    auto* layout = new QHBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (view) layout->addWidget(view, 0, alignment | Qt::AlignVCenter);
    return column;
}

// What a mark of symbols and words draws.
std::vector<MarkPiece> listRowMarkPieces(const ListRowMark& mark)
{
    std::vector<MarkPiece> pieces;
    if (mark.symbol)
        pieces.push_back(MarkPiece::symbol(*mark.symbol, mark.kind == ListRowMark::Kind::readiness ? 12 : 10.5,
                                           mark.colour, 1.3));
    if (!mark.text.empty()) pieces.push_back(MarkPiece::text(mark.text, listRowMarkFont(), mark.colour));
    return pieces;
}

// This overload and the next let one search by kind run over both the marks to show and the views
// already standing.
ListRowMark::Kind markKind(const ListRowMark& mark)
{
    return mark.kind;
}

ListRowMark::Kind markKind(const std::pair<ListRowMark::Kind, QWidget*>& mark)
{
    return mark.first;
}

// Puts `view` (null: nothing) in `column` in place of `shown`, which goes. `fades`: the row shows
// a newer record of its Task, so what the column showed fades out where it stood as `view` fades
// in, on the list's motion; a row taken for another Task shows it at once.
void listRowColumnHolds(QWidget& column, QWidget*& shown, QWidget* view, Qt::Alignment alignment, bool fades = false)
{
    changePart(column, shown, fades ? &Animation::gentle() : nullptr, [&]() -> QWidget* {
        // `shown` already points to the new view when the old one is deleted, so it is not left
        // dangling. Both may be null.
        delete std::exchange(shown, view);
        if (!view) return nullptr;
        static_cast<QHBoxLayout*>(column.layout())->addWidget(view, 0, alignment | Qt::AlignVCenter);
        // A widget created under a parent already on screen does not appear at once by itself.
        view->show();
        return view;
    });
}

} // namespace

// The words are the stage's own name, while symbol and tone follow its category: a stage named
// "QA" in the review category shows "QA" with the eye in the attention tone. Backlog and unknown
// categories share the neutral dashed circle.
ListRowStage listRowStage(const Stage& stage)
{
    switch (stage.category) {
    case StageCategory::ready: return {stage.name, "circle.dotted.circle", Tone::info};
    case StageCategory::inProgress: return {stage.name, "play.circle", Tone::info};
    case StageCategory::review: return {stage.name, "eye", Tone::attention};
    case StageCategory::complete: return {stage.name, "checkmark.seal", Tone::positive};
    case StageCategory::backlog:
    case StageCategory::unknown: break;
    }
    return {stage.name, "circle.dashed", Tone::neutral};
}

// Depends on its arguments alone, so today's date and the locale have to be passed in, and equal
// inputs give equal content for the row to compare.
ListRowContent listRowContent(const ListRowInputs& inputs, const CalendarDate& today, std::string_view locale)
{
    using Kind = ListRowMark::Kind;
    const TaskSummary& task = inputs.task;
    ListRowContent content;
    content.identifier = task.identifier;
    // A negative depth counts as 0. Depth 2 indents the title by two steps, and from depth 1 on
    // the arrow shows as well.
    content.indent = std::max(0, inputs.depth) * ListRow::indentStep;
    content.showsArrow = inputs.depth >= 1;
    // The wording counts levels from 1, the depth from 0: a row at depth 1 is passed as level 2.
    if (inputs.depth >= 1) content.nesting = Copy::TaskCard::nestedUnder(inputs.depth + 1, inputs.under);
    content.title = task.title;
    // A maintenance Task does not get the discovered marker, even when that is its origin; it gets
    // the small changes mark below.
    content.discovered = task.origin == TaskOrigin::discovered && !task.maintenance;
    content.processing = task.processing.value_or(false);

    // The order of these pushes is the order in the row from left to right. Each kind is pushed at
    // most once, which the row relies on when it finds a standing view by its kind.
    auto& marks = content.marks;
    if (task.maintenance)
        marks.push_back(listRowMark(Kind::smallChanges, "wrench.and.screwdriver",
                                    Copy::TaskCard::checklistProgress(task.maintenance->smallChanges,
                                                                      task.maintenance->capacity),
                                    ListRowPalette::text3,
                                    Copy::Agents::smallChanges(task.maintenance->smallChanges,
                                                               task.maintenance->capacity)));
    // Pushed only when the code is present, so the row may read the code without a check wherever
    // this mark appears. The mark's own text and help stay empty because its view is filled from
    // the code.
    if (inputs.code && inputs.code->pullRequestURL())
        marks.push_back(listRowMark(Kind::pullRequest, {}, {}, ListRowPalette::text3, {}));
    if (task.openBlockerCount >= 1)
        marks.push_back(listRowMark(Kind::blockers, "exclamationmark.octagon", {}, toneColor(Tone::error),
                                    Copy::TaskCard::openBlockers(task.openBlockerCount)));
    if (auto confidence = listRowConfidence(task.confidence)) marks.push_back(std::move(*confidence));
    // A Task without checklist items gets no mark rather than "0/0".
    if (task.checklist.total >= 1) {
        marks.push_back(listRowMark(Kind::checklist, {},
                                    Copy::TaskCard::checklistProgress(task.checklist.done, task.checklist.total),
                                    ListRowPalette::text3, {}));
        // Said as the card says it: "1/3" alone is heard as a fraction.
        marks.back().spoken = Copy::TaskCard::checklistSpoken(task.checklist.done, task.checklist.total);
    }
    if (const auto images = task.imageList(); !images.empty())
        marks.push_back(listRowMark(Kind::images, "photo", std::to_string(images.size()), ListRowPalette::text3,
                                    Copy::Images::countLine(static_cast<int>(images.size()), images.front().filename)));
    if (task.dueOn && task.stage.category != StageCategory::complete) {
        // Strictly before today: a Task due on the 10th shows the flag and its date through the
        // 10th, and the clock from the 11th on. A complete Task shows neither.
        const bool overdue = *task.dueOn < today;
        auto help = Copy::Dates::dueText(*task.dueOn, today, locale);
        if (overdue)
            marks.push_back(listRowMark(Kind::due, "clock", std::string(Copy::Dates::pastDue),
                                        toneColor(Tone::attention), std::move(help)));
        else
            marks.push_back(listRowMark(Kind::due, "flag", Copy::Dates::shortDate(*task.dueOn, locale),
                                        ListRowPalette::text3, std::move(help)));
    }
    // Added without a condition, so the list of marks is never empty and readiness stands last.
    marks.push_back(listRowReadiness(task.readinessStatus));

    // Kept apart from the label itself: a Task without a label still keeps the column's width when
    // the list shows labels.
    content.showsLabelColumn = inputs.showsLabel;
    if (inputs.showsLabel) content.label = task.label;
    content.stage = listRowStage(task.stage);
    return content;
}

ListRow::ListRow(ListRowInputs inputs, const CardClock& clock, GlideNamespace* glide, std::function<void()> open,
                 QWidget* parent)
    : RowButton(RowButtonStyle{inputs.selected, 7, glide}, parent)
{
    // Without an `open` function a click does nothing more than the button's own behaviour.
    if (open) connect(this, &QAbstractButton::clicked, this, [open] { open(); });
    build();
    // The day is taken in the clock's calendar, since the same instant can fall on different dates
    // in different places.
    const auto local = clock.calendar.local(clock.now);
    auto content = listRowContent(inputs, CalendarDate{local.year, local.month, local.day}, clock.locale);
    // Called directly, not through the line's motion: a new row has nothing to change from.
    present(std::move(inputs), std::move(content));
}

void ListRow::setInputs(ListRowInputs inputs, const CardClock& clock)
{
    // Read now, because the inputs are moved away before the selection is set at the end.
    const bool selected = inputs.selected;
    // Compared while `inputs_` still holds the previous record; presenting replaces it.
    const bool sameTask = inputs.task.id == inputs_.task.id;
    const auto local = clock.calendar.local(clock.now);
    auto content = listRowContent(inputs, CalendarDate{local.year, local.month, local.day}, clock.locale);
    // A row reused for another Task shows it at once; the same Task's newer record plays its change.
    lineMotion_->play(Animation::gentle(), [&] { present(std::move(inputs), std::move(content)); }, sameTask);
    setSelected(selected);
}

// Makes the parts that stay for the row's whole life. Arrow, notes, marks, label column, pill and
// owners come later, as the content asks for them.
void ListRow::build()
{
    setObjectName(QStringLiteral("listRow"));
    setFixedHeight(rowHeight);
    setFocusPolicy(Qt::NoFocus);
    // No name of its own: the row is read as what it shows, its marks, label, stage and owners too.

    auto* line = new QWidget(this);
    line->setFont(systemFont(11.5));
    line_ = new QHBoxLayout(line);
    line_->setContentsMargins(10, 0, 10, 0);
    line_->setSpacing(12);

    // Created without a parent; adding it to the column's layout gives it one.
    identifier_ = new IdentifierText({}, ListRowPalette::text3);
    line_->addWidget(listRowColumn(identifierWidth, identifier_, Qt::AlignLeft, line));

    auto* titleBlock = new QWidget(line);
    titleLayout_ = new QHBoxLayout(titleBlock);
    titleLayout_->setContentsMargins(0, 0, 0, 0);
    titleLayout_->setSpacing(6);
    title_ = new ThemedLabel({}, ListRowPalette::text1, titleBlock);
    title_->setObjectName(QStringLiteral("listRowTitle"));
    title_->setFont(systemFont(13));
    title_->setElided(true);
    // The notes follow the title, the free room after them: a note that comes or goes leaves the
    // title where it stands.
    titleLayout_->addWidget(title_);
    // This stretch stays the last item of the title block; the processing note is inserted just
    // before it.
    titleLayout_->addStretch(1);
    // The title block takes the free width; the layout's spacing keeps at least 12 points after it.
    line_->addWidget(titleBlock, 1);

    // The marks and the label column come between the title block and the stage.
    stageColumn_ = listRowColumn(stageWidth, nullptr, Qt::AlignLeft, line);
    line_->addWidget(stageColumn_);
    ownersColumn_ = listRowColumn(ownersWidth, nullptr, Qt::AlignRight, line);
    line_->addWidget(ownersColumn_);

    setContent(line);
    lineMotion_ = new LayoutMotion(*line, {2});
    // The line fills the row, and a row narrower than its columns (the 420-point drag picture)
    // keeps the width it is given.
    QWidget::layout()->setAlignment(line, Qt::Alignment());
    QWidget::layout()->setSizeConstraint(QLayout::SetNoConstraint);
    line_->setSizeConstraint(QLayout::SetNoConstraint);
    // The content passes the clicks to the row; the row answers the tooltips of what lies under
    // the pointer itself.
    setAttribute(Qt::WA_Hover);
}

// Stores the new inputs and content before updating any view, because the steps below read them
// from the members. The previous values are kept aside for comparison; on the first call they are
// default ones, and the missing views force everything to be made.
void ListRow::present(ListRowInputs inputs, ListRowContent content)
{
    const ListRowInputs was = std::exchange(inputs_, std::move(inputs));
    const ListRowContent wasShown = std::exchange(content_, std::move(content));
    identifier_->setIdentifier(content_.identifier);
    presentTitleBlock();
    presentMarks(wasShown);
    presentColumns(was, wasShown);
}

void ListRow::presentTitleBlock()
{
    QWidget* block = title_->parentWidget();
    if (const int indent = static_cast<int>(content_.indent); titleLayout_->contentsMargins().left() != indent)
        titleLayout_->setContentsMargins(indent, 0, 0, 0);
    if (content_.showsArrow && !arrow_) {
        arrow_ = new SymbolView("arrow.turn.down.right", 10, ListRowPalette::text3, block);
        titleLayout_->insertWidget(0, arrow_);
        arrow_->show();
    } else if (!content_.showsArrow) {
        // Runs on each update without an arrow; deleting null does nothing, and a deleted widget
        // leaves its layout by itself.
        delete std::exchange(arrow_, nullptr);
    }
    if (const QString title = qt(content_.title); title_->text() != title) title_->setText(title);
    if (content_.discovered && !discovered_) {
        discovered_ = new DiscoveredMarker(true, block);
        // Placed relative to the title because the arrow may stand before it: the title is then
        // item 1 and the marker goes to 2, otherwise to 1. It lands ahead of a processing note
        // already there.
        titleLayout_->insertWidget(titleLayout_->indexOf(title_) + 1, discovered_);
        discovered_->show();
    } else if (!content_.discovered) {
        delete std::exchange(discovered_, nullptr);
    }
    if (content_.processing && !processing_) {
        processing_ = new ThemedLabel(qt(Copy::Clarify::processing), ListRowPalette::text3, block);
        processing_->setObjectName(QStringLiteral("listRowProcessing"));
        processing_->setFont(systemFont(11));
        processing_->setToolTip(qt(Copy::Clarify::readingTask));
        // Just before the stretch: with arrow, title, marker and stretch the count is 4, so the
        // note goes in at 3.
        titleLayout_->insertWidget(titleLayout_->count() - 1, processing_);
        processing_->show();
    } else if (!content_.processing) {
        delete std::exchange(processing_, nullptr);
    }
    // The row is heard as one: what only the pointer finds over its notes is heard after its name.
    QStringList helps;
    if (!content_.nesting.empty()) helps << qt(content_.nesting);
    if (content_.discovered) helps << qt(Copy::Agents::createdByAgent);
    if (content_.processing) helps << qt(Copy::Clarify::readingTask);
    // A mark without spoken words of its own is already named by its help, so adding that here
    // would say it twice. A confidence with a message is named by its level, and its message is
    // added here.
    for (const ListRowMark& mark : content_.marks)
        if (!mark.spoken.empty() && !mark.help.empty() && mark.help != mark.spoken) helps << qt(mark.help);
    setAccessibleDescription(joinSpoken(helps, QStringLiteral(". ")));
}

// Matches the marks to show with the standing views by kind, reuses those that still apply,
// deletes the rest and then puts all in order. It must run after `content_` and `inputs_` are
// updated.
void ListRow::presentMarks(const ListRowContent& was)
{
    using Kind = ListRowMark::Kind;
    // The title lies in the title block, and that lies in the line.
    QWidget* line = title_->parentWidget()->parentWidget();
    const auto ofKind = [](auto& marks, Kind kind) {
        return std::find_if(marks.begin(), marks.end(), [kind](const auto& mark) { return markKind(mark) == kind; });
    };
    std::vector<std::pair<Kind, QWidget*>> shown;
    for (const ListRowMark& mark : content_.marks) {
        QWidget* view = nullptr;
        if (const auto found = ofKind(marks_, mark.kind); found != marks_.end()) {
            view = found->second;
            // A view taken over leaves the old list, so what remains there after the loop is what
            // the record no longer shows.
            marks_.erase(found);
        }
        // Its view is given the code on each update, since the mark itself is the same whatever
        // the code says.
        if (mark.kind == Kind::pullRequest) {
            if (view)
                static_cast<PullRequestMarker*>(view)->setCode(*inputs_.code);
            else
                view = new PullRequestMarker(*inputs_.code, line);
        } else if (const auto before = ofKind(was.marks, mark.kind); !view || before == was.marks.end() || *before != mark) {
            // Reached only for a new or changed mark; an equal one keeps its view untouched. The
            // cast holds because each kind other than the pull request is made as a MarkRow here,
            // and a null view stays null.
            auto* row = static_cast<MarkRow*>(view);
            if (!row) {
                row = new MarkRow({}, 3, 14, line);
                // The symbol and words are drawn pieces, so a screen reader gets the mark as a
                // single text with the name set below.
                AccessibleActions::on(*row).oneElement(QAccessible::StaticText);
            }
            row->setPieces(listRowMarkPieces(mark));
            row->setToolTip(qt(mark.help));
            // Spoken words come first, then the help, then the drawn text: a checklist is heard by
            // its spoken form, readiness by its help.
            row->setAccessibleName(qt(!mark.spoken.empty() ? mark.spoken : mark.help.empty() ? mark.text : mark.help));
            view = row;
        }
        shown.emplace_back(mark.kind, view);
    }
    // What the record no longer says goes; the rest stand in the row's order after the title.
    for (const auto& [kind, view] : marks_) delete view;
    marks_ = std::move(shown);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        QWidget* view = marks_[i].second;
        // Identifier and title block are items 0 and 1, so marks start at 2. Going from left to
        // right, each view already placed keeps its position: when a pull request is inserted at
        // 2, the blockers that stood there have moved to 3 and need no further move.
        const int at = 2 + static_cast<int>(i);
        if (line_->indexOf(view) == at) continue;
        line_->removeWidget(view);
        line_->insertWidget(at, view, 0, Qt::AlignVCenter);
        view->show();
    }
}

void ListRow::presentColumns(const ListRowInputs& was, const ListRowContent& wasShown)
{
    QWidget* line = stageColumn_->parentWidget();
    const bool sameTask = was.task.id == inputs_.task.id;
    if (content_.showsLabelColumn && !labelColumn_) {
        labelColumn_ = listRowColumn(labelWidth, nullptr, Qt::AlignLeft, line);
        labelColumn_->setObjectName(QStringLiteral("listRowLabel"));
        // Found by the stage column's place, since the number of marks before it varies.
        line_->insertWidget(line_->indexOf(stageColumn_), labelColumn_);
        labelColumn_->show();
    } else if (!content_.showsLabelColumn) {
        delete std::exchange(labelColumn_, nullptr);
        // The badge was a child of the deleted column and went with it, so the pointer must be
        // cleared too.
        label_ = nullptr;
    }
    // A Task without a label leaves the column empty at its width.
    const auto* badge = static_cast<const LabelBadge*>(label_);
    // Compares the optional labels: none against none changes nothing, while a label gained, lost
    // or altered swaps the badge. Losing one passes null, which empties the column but keeps it.
    if (labelColumn_ && (badge ? std::optional(badge->label()) : std::nullopt) != content_.label)
        listRowColumnHolds(*labelColumn_, label_, content_.label ? new LabelBadge(*content_.label, true) : nullptr,
                           Qt::AlignLeft, sameTask);
    // Compares the resolved name, symbol and tone, so a change of stage that looks the same leaves
    // the pill standing.
    if (!stage_ || wasShown.stage != content_.stage) {
        QWidget* pill = stage_;
        // Fades only if the row already had a pill for this same Task; a first pill or one for
        // another Task appears at once. The owners below follow the same rule.
        listRowColumnHolds(*stageColumn_, pill,
                           new StatusPill(content_.stage.name, content_.stage.symbol, content_.stage.tone, false, true),
                           Qt::AlignLeft, sameTask && stage_);
        stage_ = static_cast<StatusPill*>(pill);
    }
    const TaskSummary& task = inputs_.task;
    // The pair is replaced as a whole when the primary owner, the execution owner or the agent
    // differs; other changes of the Task leave it alone.
    if (!owners_ || was.task.primaryOwner != task.primaryOwner || was.task.executionOwner != task.executionOwner ||
        was.task.executionAgent != task.executionAgent) {
        QWidget* pair = owners_;
        listRowColumnHolds(*ownersColumn_, pair,
                           new OwnershipPair(task.primaryOwner, task.executionOwner, task.executionAgent, 20),
                           Qt::AlignRight, sameTask && owners_);
        owners_ = static_cast<OwnershipPair*>(pair);
    }
}

// Draws a temporary row that is never put on screen. Depth 0 removes the indent and the arrow,
// since the picture is seen away from the row's parents.
QPixmap ListRow::dragPicture(ListRowInputs inputs, const CardClock& clock, const QWidget& source)
{
    inputs.depth = 0;
    inputs.selected = true;
    ListRow row(std::move(inputs), clock, nullptr, {});
    // The temporary row has no parent to take its appearance from, so it takes that of the widget
    // being dragged.
    forceAppearance(row, appearanceOf(source));
    row.resize(previewWidth, rowHeight);
    const qreal ratio = source.devicePixelRatioF();
    // The pixmap is sized in device pixels and then told its ratio: at ratio 2 a width of 420
    // points becomes 840 pixels, and drawing still works in points.
    QPixmap picture(QSize(previewWidth, rowHeight) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled, so this comes before the row is drawn.
    picture.fill(resolve(ListRowPalette::canvas, row));
    // Over the page colour, not the window colour of a widget with no window.
    row.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// Null when the row shows no such mark. The row owns the view and may delete it at the next
// update.
QWidget* ListRow::markView(ListRowMark::Kind kind) const
{
    for (const auto& [shown, view] : marks_)
        if (shown == kind) return view;
    return nullptr;
}

QString ListRow::helpAt(QPoint point) const
{
    // The innermost view there that has a help text.
    const QWidget* best = nullptr;
    // Searches all levels, in an order that does not promise inner views last; hence the ancestor
    // test below.
    for (const QWidget* child : findChildren<QWidget*>()) {
        // Visibility is asked relative to the row, so the answer does not depend on whether the
        // row itself is on screen.
        if (!child->isVisibleTo(this) || child->toolTip().isEmpty()) continue;
        if (!QRect(child->mapTo(this, QPoint(0, 0)), child->size()).contains(point)) continue;
        // A later match replaces the best only if it lies inside it; of two overlapping views side
        // by side, the first found stays.
        if (!best || best->isAncestorOf(child)) best = child;
    }
    return best ? best->toolTip() : toolTip();
}

bool ListRow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = helpAt(help->pos());
        // Without this, a tip from a view the pointer has left could stay up over a place that has
        // no help.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), literalToolTip(text), this);
        // Reported as handled, so the button's own tooltip handling does not run as well.
        return true;
    }
    return RowButton::event(event);
}

// The width comes from the content, the height is the row's fixed one; the minimum below does the
// same, so layouts agree with the height set when the row was built.
QSize ListRow::sizeHint() const
{
    return {RowButton::sizeHint().width(), rowHeight};
}

QSize ListRow::minimumSizeHint() const
{
    return {RowButton::minimumSizeHint().width(), rowHeight};
}

} // namespace kestrove::app
