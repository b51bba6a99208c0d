#include "Kestrove/Dashboard/TaskLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SectionHeader.h"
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
    setObjectName(QStringLiteral("taskLine"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (open) connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] { open(); });
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(18, 9, 18, 9);
    outer->setSpacing(0);
    body_ = makeBody();
    outer->addWidget(body_);
    hoverHighlight(*this, 0, false);
}

void TaskLine::showTask(TaskSummary task, RouteColour route, std::optional<std::string> projectName)
{
    if (task == task_ && route == route_ && projectName == projectName_) return;
    task_ = std::move(task);
    route_ = route;
    projectName_ = std::move(projectName);
    content_ = taskLineContent(task_, projectName_);
    // The line itself stays, with the pointer over it or the focus on it; what it draws is made again.
    swapPart(*layout(), body_, makeBody());
}

QWidget* TaskLine::makeBody()
{
    auto* body = new QWidget(this);
    // The whole rectangle takes the clicks: nothing inside keeps them.
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    row->addWidget(taskLineColumn(new IdentifierText(content_.identifier, Tokens::Palette::text3), 56,
                                  Qt::AlignLeading, body));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new ThemedLabel(qt(content_.title), Tokens::Palette::text1, body);
    title->setFont(systemFont(13, QFont::Medium));
    title->setElided(true);
    texts->addWidget(title);
    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    const auto small = [body](const std::string& text) {
        auto* label = new ThemedLabel(qt(text), Tokens::Palette::text3, body);
        label->setFont(systemFont(11.5));
        return label;
    };
    if (content_.projectName) {
        second->addWidget(new RouteDot(route_, 6, body), 0, Qt::AlignVCenter);
        second->addWidget(small(*content_.projectName));
    }
    if (content_.message) {
        second->addWidget(small("\u00B7"));
        auto* message = small(*content_.message);
        message->setElided(true);
        second->addWidget(message, 1);
    }
    // An empty second line takes no room: the title then stands in the middle.
    auto* holder = new QWidget(body);
    holder->setLayout(second);
    second->setContentsMargins(0, 0, 0, 0);
    second->addStretch(1);
    holder->setVisible(content_.projectName || content_.message);
    texts->addWidget(holder);
    row->addLayout(texts, 1);

    if (content_.blockers)
        row->addWidget(new StatusPill(*content_.blockers, "exclamationmark.octagon", Tone::error, false, true, body),
                       0, Qt::AlignVCenter);
    row->addWidget(new StatusPill(content_.stage.name, content_.stage.symbol, content_.stage.tone, false, true, body),
                   0, Qt::AlignVCenter);
    auto* owners = taskLineColumn(new OwnershipPair(task_.primaryOwner, task_.executionOwner, task_.executionAgent, 20),
                                  66, Qt::AlignTrailing, body);
    // As tall as the tallest pair (one with an agent's badge), so every line of a list is as tall.
    owners->setFixedHeight(static_cast<int>(
        std::ceil(ownershipPairLayout(task_.primaryOwner, task_.primaryOwner, true, 20).size.height())));
    row->addWidget(owners);
    return body;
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
