#include "Kestrove/Board/HistoryStepBody.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Board/CodeChips.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;
} // namespace

std::optional<AttributionPill> attributionPill(Attribution attribution)
{
    switch (attribution) {
    case Attribution::observed: return std::nullopt;
    case Attribution::humanReported: return AttributionPill{"Human-reported", "person.wave.2", Tone::info};
    case Attribution::agentReported: return AttributionPill{"Agent-reported", "terminal", Tone::info};
    case Attribution::unconfirmed: return AttributionPill{"Unconfirmed", "questionmark.circle", Tone::attention};
    case Attribution::unknown: break;
    }
    return AttributionPill{"Unattributed", "circle.dashed", Tone::attention};
}

bool isPlainStepLine(const HistoryStepLine& line)
{
    for (const auto& part : line.parts) {
        if (!std::holds_alternative<HistoryStepLine::Part::Text>(part.value) &&
            !std::holds_alternative<HistoryStepLine::Part::Strong>(part.value))
            return false;
    }
    return true;
}

std::string stageMoveSpoken(std::string_view from, std::string_view to)
{
    return std::string(from) + " " + std::string(Copy::History::to) + " " + std::string(to);
}

namespace {

ThemedLabel* historyText(const std::string& text, double points, ThemedColor colour, QWidget* parent,
                         QFont::Weight weight = QFont::Normal)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points, weight));
    return label;
}

// A wrapping holder: the flow layout's height follows its width.
class HistoryFlow final : public QWidget {
public:
    HistoryFlow(int spacing, int lineSpacing, QWidget* parent) : QWidget(parent)
    {
        flow_ = new FlowLayout(this, spacing, lineSpacing);
        flow_->setContentsMargins(0, 0, 0, 0);
        flow_->setRowAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    FlowLayout& flow() const noexcept { return *flow_; }
    void add(QWidget* child, int height)
    {
        if (height > 0) child->setFixedHeight(height);
        flow_->addWidget(child);
    }

private:
    FlowLayout* flow_;
};

// A mark (avatar or agent mark) and a name, 5 points apart.
QWidget* historyNamed(QWidget* mark, const std::string& name, QFont::Weight weight, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    mark->setParent(holder);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    row->addWidget(historyText(name, 13, P::text1, holder, weight), 0, Qt::AlignVCenter);
    return holder;
}

QWidget* historyPart(const HistoryStepLine::Part& part, RouteColour route, QWidget* parent)
{
    using Part = HistoryStepLine::Part;
    return std::visit(
        [&](const auto& value) -> QWidget* {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Part::Text>) {
                return historyText(value.text, 13, P::text2, parent);
            } else if constexpr (std::is_same_v<T, Part::Strong>) {
                return historyText(value.text, 13, P::text1, parent, QFont::Medium);
            } else if constexpr (std::is_same_v<T, Part::Person>) {
                return historyNamed(new HistoryAvatar(HistoryPerson{value.id, value.name}, 16), value.name,
                                    QFont::DemiBold, parent);
            } else if constexpr (std::is_same_v<T, Part::Agent>) {
                return historyNamed(new AgentMark(value.name, 16), value.name, QFont::Medium, parent);
            } else if constexpr (std::is_same_v<T, Part::StageMove>) {
                return new StageMoveMark(value.from, value.to, route, parent);
            } else if constexpr (std::is_same_v<T, Part::Branch>) {
                return new BranchButton(value.name, parent);
            } else {
                return new PullRequestButton(value.url, parent);
            }
        },
        part.value);
}

// What a part of a step's sentence says, as its view shows it.
std::string historyPartSpoken(const HistoryStepLine::Part& part)
{
    using Part = HistoryStepLine::Part;
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Part::Text> || std::is_same_v<T, Part::Strong>) {
                return value.text;
            } else if constexpr (std::is_same_v<T, Part::Person> || std::is_same_v<T, Part::Agent>) {
                return value.name;
            } else if constexpr (std::is_same_v<T, Part::StageMove>) {
                return stageMoveSpoken(value.from, value.to);
            } else if constexpr (std::is_same_v<T, Part::Branch>) {
                // The chip is heard apart as the button it is, with its name: the sentence only
                // says what stands there.
                return std::string(Copy::History::aBranch);
            } else {
                return std::string(Copy::History::aPullRequest);
            }
        },
        part.value);
}

std::vector<HistoryRun> historyPlainRuns(const HistoryStepLine& line)
{
    std::vector<HistoryRun> runs;
    for (const auto& part : line.parts) {
        const auto* strong = std::get_if<HistoryStepLine::Part::Strong>(&part.value);
        const auto& text = strong ? strong->text : std::get<HistoryStepLine::Part::Text>(part.value).text;
        runs.push_back({(runs.empty() ? "" : " ") + text, strong ? P::text1 : P::text2, strong ? 500 : 400});
    }
    return runs;
}

QWidget* historyStepLineView(const WorkHistoryEntry& entry, const HistoryStepLine& line, RouteColour route,
                             QWidget* parent)
{
    std::optional<std::string> badge;
    if (entry.isAgentCreateOrHandOff()) badge = entry.actor.agentName();
    if (isPlainStepLine(line)) {
        auto* holder = new QWidget(parent);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        holder->setMinimumHeight(22);
        auto* text = new HistoryRichText(historyPlainRuns(line), 13, holder);
        row->addWidget(text, 1, Qt::AlignVCenter);
        if (badge) row->addWidget(new AgentBadge(*badge, holder), 0, Qt::AlignTop);
        return holder;
    }
    auto* flow = new HistoryFlow(6, 2, parent);
    QStringList words;
    for (const auto& part : line.parts) {
        QWidget* view = historyPart(part, route, flow);
        flow->add(view, 22);
        // A chip is a keyboard's stop and a button of its own, read after the sentence, not in it.
        if (dynamic_cast<CodeChip*>(view)) AccessibleActions::on(*flow).readsApart(*view);
        if (const std::string said = historyPartSpoken(part); !said.empty()) words << qt(said);
    }
    QPointer<QWidget> badgeView;
    if (badge) {
        badgeView = new AgentBadge(*badge, flow);
        flow->add(badgeView, 22);
    }
    // Heard as the sentence it shows, "Moved from Ready to Doing", not piece by piece.
    AccessibleActions::on(*flow).oneElement(QAccessible::StaticText).named([sentence = words.join(QLatin1Char(' ')), badgeView] {
        QAccessibleInterface* said = badgeView ? QAccessible::queryAccessibleInterface(badgeView.data()) : nullptr;
        return said ? joinSpoken({sentence, said->text(QAccessible::Name)}, QStringLiteral(", ")) : sentence;
    });
    return flow;
}

} // namespace

// ---- Rich text

HistoryRichText::HistoryRichText(std::vector<HistoryRun> runs, double points, QWidget* parent)
    : QLabel(parent), runs_(std::move(runs))
{
    setFont(systemFont(points));
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    refresh();
}

void HistoryRichText::setRuns(std::vector<HistoryRun> runs)
{
    runs_ = std::move(runs);
    refresh();
}

void HistoryRichText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refresh();
}

void HistoryRichText::refresh()
{
    QString html;
    for (const auto& run : runs_) {
        html += QStringLiteral("<span style=\"color:%1;font-weight:%2\">%3</span>")
                    .arg(resolve(run.colour, *this).name(QColor::HexArgb))
                    .arg(run.weight)
                    .arg(qt(run.text).toHtmlEscaped());
    }
    if (text() != html) setText(html);
}

// ---- Step body

HistoryStepBody::HistoryStepBody(const WorkHistoryEntry& entry, std::optional<std::int64_t> you, RouteColour route,
                                 bool showsSymbol, bool showsPullRequest, QWidget* parent)
    : QWidget(parent)
{
    const HistoryStepLine line(entry);
    const auto handOff = HandOff::fromEntry(entry);
    handOff_ = handOff.has_value();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (showsSymbol) row->addWidget(new StepSymbol(line.symbol, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(handOff ? 8 : 5);
    row->addLayout(column, 1);
    if (handOff) {
        auto* header = new HistoryFlow(8, 2, this);
        auto* said = historyText(std::string(Copy::History::handedOff), 13, P::text2, header);
        said->setMinimumHeight(22);
        header->add(said, 0);
        if (handOff->agentName) header->add(new AgentBadge(*handOff->agentName, header), 22);
        column->addWidget(header);
        column->addWidget(new HandOffCard(*handOff, HistoryPerson{entry.actor.id, entry.actor.personName()}, you,
                                          showsPullRequest, true, this));
        return;
    }
    line_ = historyStepLineView(entry, line, route, this);
    column->addWidget(line_);
    if (const auto pill = attributionPill(entry.attribution))
        column->addWidget(new StatusPill(pill->label, pill->symbol, pill->tone, false, true, this), 0, Qt::AlignLeft);
}

std::vector<QWidget*> HistoryStepBody::readApart() const
{
    const auto* traits = line_ ? AccessibleActions::of(*line_) : nullptr;
    return traits ? traits->readApart() : std::vector<QWidget*>{};
}

int HistoryStepBody::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

// ---- Step symbol

StepSymbol::StepSymbol(std::optional<std::string> name, QWidget* parent) : QWidget(parent), name_(std::move(name))
{
    setFixedSize(16, 22);
    // It only marks the line, whose words say what happened.
    AccessibleActions::on(*this).hidden();
}

void StepSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (name_) {
        drawSymbol(painter, *name_, QRectF(centre.x() - 5.25, centre.y() - 5.25, 10.5, 10.5),
                   resolve(P::text3, *this), 1.3);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(P::lineStrong, *this));
    painter.drawEllipse(centre, 2, 2);
}

// ---- Hand-off card

namespace {

QLabel* handOffHeading(std::string_view text, QWidget* parent)
{
    auto* heading = new ThemedLabel(QString(), P::text3, parent);
    heading->setFont(spacedBrandFont(BrandFace::medium, 9.5, 2.09));
    setCapitalsText(*heading, text);
    AccessibleActions::on(*heading).heading();
    return heading;
}

// A wrapping, selectable paragraph at 13 points in the primary ink.
QLabel* handOffParagraph(const std::string& text, QWidget* parent)
{
    auto* label = historyText(text, 13, P::text1, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// The 4-point bullet of a change, raised 3 points from the text's baseline.
class HandOffBullet final : public QWidget {
public:
    explicit HandOffBullet(QWidget* parent) : QWidget(parent)
    {
        const QFontMetricsF metrics(systemFont(13));
        setFixedSize(4, static_cast<int>(std::ceil(metrics.ascent())));
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::text2, *this));
        painter.drawEllipse(QRectF(0, height() - 3 - 4, 4, 4));
    }
};

// The reported-by sentence, the agent's name in it stressed.
std::vector<HistoryRun> handOffReportRuns(const std::string& sentence, const std::optional<std::string>& agent)
{
    if (agent && !agent->empty()) {
        if (const auto at = sentence.find(*agent); at != std::string::npos) {
            return {{sentence.substr(0, at), P::text3},
                    {*agent, P::text1, 500},
                    {sentence.substr(at + agent->size()), P::text3}};
        }
    }
    return {{sentence, P::text3}};
}

} // namespace

HandOffCard::HandOffCard(const HandOff& handOff, const HistoryPerson& person, std::optional<std::int64_t> you,
                         bool showsPullRequest, bool showsRemaining, QWidget* parent)
    : QWidget(parent)
{
    // One column with its gaps spelled out: wrapping text nested in further layouts would be
    // given the room of more lines than it has.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(0);
    heading_ = handOffHeading(Copy::History::whatChanged, this);
    rule_ = new Hairline(this);
    showsRemaining_ = showsRemaining;
    update(handOff, person, you, showsPullRequest);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void HandOffCard::update(const HandOff& handOff, const HistoryPerson& person, std::optional<std::int64_t> you,
                         bool showsPullRequest)
{
    const auto drop = [](auto*& widget) {
        if (!widget) return;
        widget->hide();
        widget->deleteLater();
        widget = nullptr;
    };
    // A change told in the same words keeps its paragraph; one in other words is another, which
    // fades in as the one it replaces fades where it stood.
    std::vector<QLabel*> changes;
    for (const auto& change : handOff.changes) {
        const auto same = std::find_if(changes_.begin(), changes_.end(),
                                       [&](const QLabel* kept) { return kept && kept->text() == qt(change); });
        if (same != changes_.end()) {
            changes.push_back(std::exchange(*same, nullptr));
            continue;
        }
        auto* paragraph = handOffParagraph(change, this);
        paragraph->setContentsMargins(4 + 9, 0, 0, 0);
        new HandOffBullet(paragraph);
        changes.push_back(paragraph);
    }
    for (QLabel*& gone : changes_) drop(gone);
    changes_ = std::move(changes);
    remaining_ = handOff.remaining;
    if (remainingWords_ && (!showsRemaining_ || !remaining_ || remainingWords_->text() != qt(*remaining_)))
        drop(remainingWords_);
    if (showsRemaining_ && remaining_) {
        if (!remainingHeading_) remainingHeading_ = handOffHeading(Copy::History::notCheckedYet, this);
        if (!remainingWords_) remainingWords_ = handOffParagraph(*remaining_, this);
    } else {
        drop(remainingHeading_);
    }
    const std::string sentence = Copy::History::reportedBy(handOff.agentName, person, you);
    std::string saidKey = sentence + '\n' + handOff.agentName.value_or(std::string());
    if (said_ && saidKey != saidKey_) drop(said_);
    saidKey_ = std::move(saidKey);
    if (!said_) {
        said_ = new HistoryRichText(handOffReportRuns(sentence, handOff.agentName), 12, this);
        said_->setToolTip(qt(Copy::Agents::agentReported));
        // The symbol stands in the text's own margin, as the bullets do.
        auto* symbol = new SymbolView("terminal", 10.5, P::text3, said_);
        symbol->setWeight(1.3);
        symbol->setGeometry(QRect(QPoint(0, 2), symbol->sizeHint()));
        said_->setContentsMargins(symbol->sizeHint().width() + 7, 0, 0, 0);
    }
    const std::optional<std::string> address = showsPullRequest ? handOff.pullRequestURL : std::nullopt;
    if (pullRequest_ && (!address || pullRequest_->address() != *address)) drop(pullRequest_);
    if (address && !pullRequest_) pullRequest_ = new PullRequestButton(*address, this);
    lay();
    // Shown already, what it has just made comes in with it; made with it, they show with it.
    if (isVisible())
        for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (part->isHidden() && !part->testAttribute(Qt::WA_WState_ExplicitShowHide)) part->show();
}

void HandOffCard::setShowsRemaining(bool shows)
{
    if (shows == showsRemaining_) return;
    showsRemaining_ = shows;
    const bool showsNow = shows && remaining_;
    if (showsNow == (remainingWords_ != nullptr)) return;
    if (showsNow) {
        remainingHeading_ = handOffHeading(Copy::History::notCheckedYet, this);
        remainingWords_ = handOffParagraph(*remaining_, this);
    } else {
        for (QWidget* gone : {static_cast<QWidget*>(std::exchange(remainingHeading_, nullptr)),
                              static_cast<QWidget*>(std::exchange(remainingWords_, nullptr))}) {
            gone->hide();
            gone->deleteLater();
        }
    }
    lay();
}

void HandOffCard::lay()
{
    auto& column = *static_cast<QVBoxLayout*>(layout());
    while (auto* item = column.takeAt(0)) delete item;
    column.addWidget(heading_);
    for (QLabel* change : changes_) {
        column.addSpacing(7);
        column.addWidget(change);
    }
    if (remainingWords_) {
        column.addSpacing(14);
        column.addWidget(remainingHeading_);
        column.addSpacing(7);
        column.addWidget(remainingWords_);
    }
    column.addSpacing(14);
    column.addWidget(rule_);
    column.addSpacing(10);
    column.addWidget(said_);
    if (pullRequest_) {
        column.addSpacing(10);
        column.addWidget(pullRequest_, 0, Qt::AlignLeft);
    }
    // Room beyond what the text needs goes below it, not between its lines.
    column.addStretch(1);
}

int HandOffCard::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void HandOffCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(P::lineSoft, *this));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

// ---- Avatar, badge and stage move

Person HistoryAvatar::avatarPerson(const HistoryPerson& person)
{
    return Person{person.id.value_or(-1), person.name, person.initials(), ActorKind::human};
}

HistoryAvatar::HistoryAvatar(const HistoryPerson& person, double size, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new Avatar(avatarPerson(person), size, AvatarRole::plain, this));
    setFixedSize(static_cast<int>(size), static_cast<int>(size));
    // It stands beside words that name its person, as "You" where it is the user: its own name
    // would say them again, or say someone else beside "You".
    AccessibleActions::on(*this).hidden();
}

namespace {
QFont agentBadgeFont() { return systemFont(10.5, QFont::Medium); }
QFont stageMoveFont(bool strong) { return systemFont(13, strong ? QFont::DemiBold : QFont::Normal); }
} // namespace

AgentBadge::AgentBadge(std::string agent, QWidget* parent)
    : QWidget(parent), agent_(std::move(agent)), text_(qt(Copy::History::withPrefix(agent_)))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* mark = new AgentMark(agent_, 11, this);
    mark->setGeometry(3, (18 - 11) / 2, 11, 11);
    setToolTip(text_);
    setAccessibleName(text_);
    // Its mark is the agent's, said in its words.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

QSize AgentBadge::sizeHint() const
{
    const double width = 3 + 11 + 4 + QFontMetricsF(agentBadgeFont()).horizontalAdvance(text_) + 7;
    return {static_cast<int>(std::ceil(width)), 18};
}

void AgentBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(0, (height() - 18) / 2.0, width(), 18);
    painter.setPen(QPen(resolve(P::line, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
    painter.setFont(agentBadgeFont());
    painter.setPen(resolve(P::text3, *this));
    painter.drawText(frame.adjusted(3 + 11 + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

StageMoveMark::StageMoveMark(std::string from, std::string to, RouteColour route, QWidget* parent)
    : QWidget(parent), from_(std::move(from)), to_(std::move(to)), route_(route)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(qt(stageMoveSpoken(from_, to_)));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

QSize StageMoveMark::sizeHint() const
{
    const double width = 7 + 6 + QFontMetricsF(stageMoveFont(false)).horizontalAdvance(qt(from_)) + 6 + 20 + 6 + 10 +
                         6 + QFontMetricsF(stageMoveFont(true)).horizontalAdvance(qt(to_));
    return {static_cast<int>(std::ceil(width)) + 1, 22};
}

void StageMoveMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor routeColour = toQColor(Tokens::Route::color(route_));
    const double mid = height() / 2.0;
    double x = 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(routeColour);
    painter.drawEllipse(QRectF(x, mid - 3.5, 7, 7));
    x += 7 + 6;
    painter.setFont(stageMoveFont(false));
    painter.setPen(resolve(P::text2, *this));
    const double fromWidth = QFontMetricsF(painter.font()).horizontalAdvance(qt(from_));
    painter.drawText(QRectF(x, 0, fromWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, qt(from_));
    x += fromWidth + 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(routeColour, 0.55));
    painter.drawRect(QRectF(x, mid - 1, 20, 2));
    x += 20 + 6;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(routeColour, 3));
    painter.drawEllipse(QRectF(x + 1.5, mid - 5 + 1.5, 7, 7));
    x += 10 + 6;
    painter.setFont(stageMoveFont(true));
    painter.setPen(resolve(P::text1, *this));
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, qt(to_));
}

} // namespace kestrove::app
