#include "Kestrove/Dashboard/TaskLine.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Dashboard/RowTexts.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace {

// The divider: the primary text colour at 7 %, as the palette's soft line.
constexpr const ThemedColor& taskLineDivider = Tokens::Palette::lineSoft;

QWidget* taskLineColumn(QWidget* view, int width, Qt::Alignment alignment, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(width);
    auto* layout = new QHBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 0, alignment | Qt::AlignVCenter);
    return column;
}

} // namespace

TaskLineContent taskLineContent(const TaskSummary& task, const std::optional<std::string>& projectName)
{
    TaskLineContent content;
    content.identifier = task.identifier;
    content.title = task.title;
    content.projectName = projectName;
    content.message = task.confidence.message;
    if (task.openBlockerCount >= 1) content.blockers = Copy::Plan::blockerCount(task.openBlockerCount);
    content.stage = listRowStage(task.stage);
    return content;
}

TaskLine::TaskLine(TaskSummary task, RouteColour route, std::optional<std::string> projectName, bool showsDivider,
                   std::function<void()> open, QWidget* parent)
    : QAbstractButton(parent),
      task_(std::move(task)),
      route_(route),
      projectName_(std::move(projectName)),
      content_(taskLineContent(task_, projectName_)),
      showsDivider_(showsDivider)
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("taskLine"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (open) connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] { open(); });
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(18, 9, 18, 9);
    outer->setSpacing(0);
    body_ = makeBody();
    // The parts fade by themselves as they change; the change only moves what stands beside them.
    bodyMotion_ =
        new LayoutMotion(*body_, {1, [](const QWidget&) -> std::optional<ShiftFade> { return std::nullopt; }});
    outer->addWidget(body_);
    hoverHighlight(*this, 0, false);
}

void TaskLine::showTask(TaskSummary task, RouteColour route, std::optional<std::string> projectName)
{
    if (task == task_ && route == route_ && projectName == projectName_) return;
    TaskLineContent content = taskLineContent(task, projectName);
    const bool blockersKept = content.blockers == content_.blockers;
    const bool stageKept = content.stage == content_.stage;
    const bool ownersKept = task.primaryOwner == task_.primaryOwner && task.executionOwner == task_.executionOwner &&
                            task.executionAgent == task_.executionAgent;
    // On the row's short animation, the one its hover changes on.
    const Animation* crossFade = task.id == task_.id ? &Animation::quick() : nullptr;
    task_ = std::move(task);
    route_ = route;
    projectName_ = std::move(projectName);
    content_ = std::move(content);
    // The line and what it shows stay, with the pointer over them or the focus on them: a newer
    // record takes its words in place. Only another pill or other owners are drawn anew, the ones
    // they follow fading where they stood; a line taken for another Task shows its own at once.
    const auto change = [&] {
        showContent();
        if (!blockersKept) swapPart(*bodyRow_, blockers_, makeBlockers(), crossFade);
        if (!stageKept) swapPart(*bodyRow_, stage_, makeStage(), crossFade);
        if (!ownersKept) swapPart(*bodyRow_, owners_, makeOwners(), crossFade);
    };
    // A pill of another width moves the title beside it on the pill's curve; under Reduce Motion it
    // takes its width at once, as the cross-fade starts.
    if (crossFade && (!blockersKept || !stageKept) && !standsStill(*crossFade, reducesMotion()))
        bodyMotion_->play(*crossFade, change);
    else
        change();
}

QWidget* TaskLine::makeBody()
{
    auto* body = new QWidget(this);
    // The whole rectangle takes the clicks: nothing inside keeps them.
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    bodyRow_ = new QHBoxLayout(body);
    bodyRow_->setContentsMargins(0, 0, 0, 0);
    bodyRow_->setSpacing(12);

    identifier_ = new IdentifierText(content_.identifier, Tokens::Palette::text3);
    bodyRow_->addWidget(taskLineColumn(identifier_, 56, Qt::AlignLeading, body));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new ThemedLabel({}, Tokens::Palette::text1, body);
    title_->setFont(systemFont(13, QFont::Medium));
    title_->setElided(true);
    LayoutMotion::setSizeFollows(*title_);
    texts->addWidget(title_);
    // An empty second line takes no room: the title then stands in the middle.
    second_ = new QWidget(body);
    auto* second = new QHBoxLayout(second_);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(6);
    const QFont small = systemFont(11.5);
    dot_ = new RouteDot(route_, 6, second_);
    second->addWidget(dot_, 0, Qt::AlignVCenter);
    project_ = rowText({}, Tokens::Palette::text3, small, second_);
    second->addWidget(project_);
    separator_ = rowText("\u00B7", Tokens::Palette::text3, small, second_);
    second->addWidget(separator_);
    message_ = rowText({}, Tokens::Palette::text3, small, second_);
    message_->setElided(true);
    second->addWidget(message_, 1);
    second->addStretch(1);
    texts->addWidget(second_);
    bodyRow_->addLayout(texts, 1);

    blockers_ = makeBlockers();
    bodyRow_->addWidget(blockers_, 0, Qt::AlignVCenter);
    stage_ = makeStage();
    bodyRow_->addWidget(stage_, 0, Qt::AlignVCenter);
    owners_ = makeOwners();
    bodyRow_->addWidget(owners_);
    showContent();
    return body;
}

void TaskLine::showContent()
{
    identifier_->setIdentifier(content_.identifier);
    title_->setText(qt(content_.title));
    dot_->setRoute(route_);
    dot_->setVisible(content_.projectName.has_value());
    showOptionalText(*project_, content_.projectName);
    separator_->setVisible(content_.message.has_value());
    showOptionalText(*message_, content_.message);
    second_->setVisible(content_.projectName || content_.message);
}

QWidget* TaskLine::makeBlockers()
{
    // Without an open Blocker the pill is not there: hidden, it takes no room.
    auto* pill = new StatusPill(content_.blockers.value_or(std::string()), "exclamationmark.octagon", Tone::error,
                                false, true, bodyRow_->parentWidget());
    pill->setVisible(content_.blockers.has_value());
    return pill;
}

QWidget* TaskLine::makeStage()
{
    return new StatusPill(content_.stage.name, content_.stage.symbol, content_.stage.tone, false, true,
                          bodyRow_->parentWidget());
}

QWidget* TaskLine::makeOwners()
{
    auto* owners = taskLineColumn(new OwnershipPair(task_.primaryOwner, task_.executionOwner, task_.executionAgent, 20),
                                  66, Qt::AlignTrailing, bodyRow_->parentWidget());
    // As tall as the tallest pair (one with an agent's badge), so every line of a list is as tall.
    owners->setFixedHeight(static_cast<int>(
        std::ceil(ownershipPairLayout(task_.primaryOwner, task_.primaryOwner, true, 20).size.height())));
    return owners;
}

void TaskLine::setShowsDivider(bool shows)
{
    if (shows == showsDivider_) return;
    showsDivider_ = shows;
    update();
}

QSize TaskLine::sizeHint() const { return layout()->sizeHint(); }

QSize TaskLine::minimumSizeHint() const { return layout()->minimumSize(); }

void TaskLine::paintEvent(QPaintEvent*)
{
    if (!showsDivider_) return;
    QPainter painter(this);
    painter.fillRect(QRectF(dividerIndent, 0, std::max(0.0, width() - dividerIndent), 1),
                     resolve(taskLineDivider, *this));
}

} // namespace kestrove::app
