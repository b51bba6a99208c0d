#include "Kestrove/Brief/MovedList.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Brief/BriefLane.h"
#include "Kestrove/Brief/MovementLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kestrove::app {

namespace {

namespace MovedPalette {
namespace P = Tokens::Palette;
inline constexpr const ThemedColor& ink = P::text1;
inline constexpr const ThemedColor& secondary = P::text3;
inline constexpr const ThemedColor& label = P::text2;
inline constexpr const ThemedColor& hairline = P::lineSoft;
inline constexpr const ThemedColor& capsule = P::line;
} // namespace MovedPalette

constexpr double moveRowMinHeight = 34;
constexpr int moveStageWidth = 112;
constexpr int moveProjectWidth = 168;
constexpr int movedIndent = 40;

void paintMovedHairline(QWidget& widget)
{
    QPainter painter(&widget);
    painter.fillRect(QRectF(0, 0, widget.width(), 1), resolve(MovedPalette::hairline, widget));
}

ThemedLabel* movedLabel(const std::string& text, double points, QFont::Weight weight, ThemedColor colour,
                        QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points, weight));
    label->setElided(true);
    // The row under the label takes the clicks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// "and 2 more" with a chevron, in a capsule outline.
class MoveUnfoldButton final : public QAbstractButton {
public:
    MoveUnfoldButton(const std::string& text, const std::string& help, QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 6);
        show(text, help);
        setFont(systemFont(11.5, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
        return {static_cast<int>(std::ceil(padding * 2 + textWidth + spacing + chevron)), height};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    using QAbstractButton::show;
    void show(const std::string& text, const std::string& help)
    {
        if (this->text() == qt(text) && toolTip() == qt(help)) return;
        setLiteralText(*this, qt(text));
        setToolTip(qt(help));
        setAccessibleName(qt(text));
        setAccessibleDescription(qt(help));
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(resolve(MovedPalette::capsule, *this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline, outline.height() / 2, outline.height() / 2);
        const QColor ink = resolve(MovedPalette::label, *this);
        painter.setPen(ink);
        painter.setFont(font());
        const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
        const double left = (width() - (textWidth + spacing + chevron)) / 2;
        painter.drawText(QRectF(left, 0, textWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter, text());
        drawSymbol(painter, "chevron.down", QRectF(left + textWidth + spacing, (height - chevron) / 2.0, chevron, chevron),
                   ink, 1.3);
    }

private:
    static constexpr double padding = 7;
    static constexpr double spacing = 3;
    static constexpr double chevron = 9;
    static constexpr int height = 20;
};

QWidget* movedFixedFrame(QWidget* content, int width, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setFixedWidth(width);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 1, Qt::AlignLeading | Qt::AlignVCenter);
    return frame;
}

} // namespace

// ---- Decisions -----------------------------------------------------------------------------------

std::string personMovesGroup(const BriefMover& mover) { return "person-" + std::to_string(mover.person.id); }

std::string agentMovesGroup(const BriefMover& mover, const BriefAgentMoves& agent)
{
    return "agent-" + std::to_string(mover.person.id) + "-" + agent.name;
}

std::string movesGroupKey(std::string_view group, const BriefMove& move)
{
    return std::string(group) + "-" + std::string(rawValue(move.stage.category)) + "-" +
           std::to_string(move.project.id);
}

std::vector<FoldedMoveRow> foldedMoveRows(const std::vector<BriefMove>& moves, std::string_view group,
                                          const std::set<std::string>& opened)
{
    std::vector<std::pair<std::string, std::vector<const BriefMove*>>> groups;
    std::map<std::string, std::size_t> at;
    for (const BriefMove& move : moves) {
        std::string key = movesGroupKey(group, move);
        const auto [found, added] = at.try_emplace(key, groups.size());
        if (added) groups.emplace_back(std::move(key), std::vector<const BriefMove*>{});
        groups[found->second].second.push_back(&move);
    }
    std::vector<FoldedMoveRow> rows;
    for (const auto& [key, members] : groups) {
        if (members.size() > 2 && !opened.contains(key)) {
            rows.push_back({*members.front(), static_cast<std::int64_t>(members.size() - 1), key});
            continue;
        }
        for (const BriefMove* move : members) rows.push_back({*move, 0, std::nullopt});
    }
    return rows;
}

PersonHeaderContent personHeaderContent(const BriefMover& mover)
{
    if (mover.you) return {std::string(Copy::Brief::you), std::string(Copy::Brief::agentsNote)};
    return {mover.person.name, std::nullopt};
}

MoveRowContent moveRowContent(const BriefMove& move, std::int64_t more, bool canUnfold)
{
    const BriefStageLook look = briefStageLook(move.stage.category);
    MoveRowContent content{std::string(look.symbol),
                           look.tone,
                           move.raised ? std::string(Copy::Brief::raised) : move.stage.name,
                           move.task.identifier,
                           move.task.title,
                           std::nullopt,
                           std::nullopt};
    if (more > 0 && canUnfold) {
        content.more = Copy::Brief::andMore(more);
        content.moreHelp = Copy::Brief::showTheOther(more);
    }
    return content;
}

// ---- Headers -------------------------------------------------------------------------------------

PersonHeader::PersonHeader(const BriefMover& mover, QWidget* parent)
    : QWidget(parent), content_(personHeaderContent(mover))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(12);
    auto* avatar = new Avatar(mover.person, 28, AvatarRole::plain, this);
    // The name beside it says who ("You" for the signed-in user).
    AccessibleActions::on(*avatar).hidden();
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* name = new ThemedLabel(qt(content_.name), MovedPalette::ink, this);
    name->setFont(systemFont(15, QFont::DemiBold));
    row->addWidget(name, 0, Qt::AlignVCenter);
    if (content_.note) {
        auto* note = new ThemedLabel(qt(*content_.note), MovedPalette::secondary, this);
        note->setFont(systemFont(12));
        note->setElided(true);
        row->addWidget(note, 1, Qt::AlignVCenter);
    } else {
        row->addStretch(1);
    }
    // One heading of what it shows: the name and, for the signed-in user, the note.
    AccessibleActions::on(*this).oneElement(QAccessible::Heading);
}

AgentHeader::AgentHeader(const std::string& name, QWidget* parent) : QWidget(parent), name_(name)
{
    setMinimumHeight(static_cast<int>(moveRowMinHeight));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* mark = new AgentMark(Copy::Brief::nameBeforeFor(name), 18, this);
    // The full name beside it says the mark's short one.
    AccessibleActions::on(*mark).hidden();
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* label = new ThemedLabel(qt(name), MovedPalette::label, this);
    label->setFont(systemFont(12.5, QFont::DemiBold));
    label->setElided(true);
    row->addWidget(label, 1, Qt::AlignVCenter);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

void AgentHeader::paintEvent(QPaintEvent*) { paintMovedHairline(*this); }

// ---- Rows ----------------------------------------------------------------------------------------

MoveRow::MoveRow(AppModel& model, BriefMove move, std::int64_t more, std::function<void()> unfold, QWidget* parent)
    : QAbstractButton(parent), model_(model), move_(std::move(move)),
      content_(moveRowContent(move_, more, static_cast<bool>(unfold)))
{
    new FocusMarkOver(*this, 8);
    setObjectName(QStringLiteral("moveRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Heard as it reads: its stage, Task and Project. How many it folds away is heard after it,
    // from the unfold button, read apart as the keyboard's stop it is.
    AccessibleActions::on(*this).named(
        [said = joinSpoken({qt(content_.stage), qt(content_.identifier + " " + content_.title), qt(move_.project.name)},
                           QStringLiteral(", "))] {
            return said;
        });
    connect(this, &QAbstractButton::clicked, this, [this] { model_.openTask(move_.task.id); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* stage = new QWidget(this);
    stage->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stageRow = new QHBoxLayout(stage);
    stageRow->setContentsMargins(0, 0, 0, 0);
    stageRow->setSpacing(7);
    auto* symbol = new SymbolView(content_.symbol, 12, toneColor(content_.tone), stage);
    symbol->setWeight(1.3);
    stageRow->addWidget(movedFixedFrame(symbol, 14, stage), 0, Qt::AlignVCenter);
    stageRow->addWidget(movedLabel(content_.stage, 12.5, QFont::Normal, MovedPalette::label, stage), 1,
                        Qt::AlignVCenter);
    stage->setFixedWidth(moveStageWidth);
    row->addWidget(stage, 0, Qt::AlignVCenter);
    // The row's name says its stage, Task and Project; only the unfold button is heard inside it.
    AccessibleActions::on(*stage).hidden();

    auto* lane = new LaneIdentifier(content_.identifier, this);
    lane->setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleActions::on(*lane).hidden();
    row->addWidget(lane, 0, Qt::AlignVCenter);

    titled_ = new QHBoxLayout;
    titled_->setSpacing(8);
    auto* title = movedLabel(content_.title, 13.5, QFont::Medium, MovedPalette::ink, this);
    AccessibleActions::on(*title).hidden();
    titled_->addWidget(title, 0, Qt::AlignVCenter);
    title_ = title;
    row->addLayout(titled_);
    setMore(more, std::move(unfold));
    // At least 12 between the title and the Project, on top of the stack's own spacing.
    row->addSpacerItem(new QSpacerItem(12 + 2 * row->spacing(), 0, QSizePolicy::MinimumExpanding));

    auto* project = new ProjectLabel(move_.project, this);
    project->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* projectFrame = movedFixedFrame(project, moveProjectWidth, this);
    AccessibleActions::on(*projectFrame).hidden();
    row->addWidget(projectFrame, 0, Qt::AlignVCenter);

    hoverHighlight(*this, 6, false);
}

void MoveRow::setMore(std::int64_t more, std::function<void()> unfold, const Animation* change)
{
    unfold_ = std::move(unfold);
    const MoveRowContent next = moveRowContent(move_, more, static_cast<bool>(unfold_));
    if (!next.more) return dropUnfold(change);
    releaseTitle();
    content_ = next;
    if (auto* shown = static_cast<MoveUnfoldButton*>(unfoldButton_)) {
        shown->show(*content_.more, content_.moreHelp.value_or(""));
        return;
    }
    auto* button = new MoveUnfoldButton(*content_.more, content_.moreHelp.value_or(""), this);
    unfoldButton_ = button;
    connect(button, &QAbstractButton::clicked, this, [this] {
        // Unfolding hands the row its next action: the one running is held apart from it.
        if (const auto unfold = unfold_) unfold();
    });
    AccessibleActions::on(*this).readsApart(*button);
    titled_->addWidget(button, 0, Qt::AlignVCenter);
    button->show();
}

void MoveRow::dropUnfold(const Animation* change)
{
    unfold_ = {};
    if (!unfoldButton_) return;
    content_.more.reset();
    content_.moreHelp.reset();
    // Its words would show under the capsule still fading over them.
    if (change && LayoutMotion::fadesGoing(*unfoldButton_, *unfoldButton_)) {
        releaseTitle();
        auto* hold = new QObject(this);
        titleHold_ = hold;
        title_->setMaximumWidth(title_->width());
        animate(hold, motion(*change, reducesMotion()), 0, 0, 1, [](double) {}, [this, hold] {
            // Its own motion is ending: it goes after.
            titleHold_ = nullptr;
            hold->deleteLater();
            title_->setMaximumWidth(QWIDGETSIZE_MAX);
        });
    }
    // It fades where it stood on its own, in the same turn as the moves it unfolds come in: the
    // list's change, which would have what comes wait for what goes under Reduce Motion, leaves it be.
    if (change && LayoutMotion::fadesGoing(*unfoldButton_, *unfoldButton_)) {
        if (QWidget* picture = fadeOutWhereItStood(*unfoldButton_, {}, *change, this))
            LayoutMotion::setLeavingByItself(*picture, true);
        LayoutMotion::setLeavingByItself(*unfoldButton_, true);
    }
    // The keyboard that pressed it stays on its row.
    handOnFocus(*unfoldButton_, {}, this);
    unfoldButton_->hide();
    unfoldButton_->deleteLater();
    unfoldButton_ = nullptr;
}

void MoveRow::releaseTitle()
{
    if (!titleHold_) return;
    delete titleHold_;
    title_->setMaximumWidth(QWIDGETSIZE_MAX);
}

QSize MoveRow::sizeHint() const
{
    const QSize hint = layout()->sizeHint();
    return {hint.width(), std::max(hint.height(), static_cast<int>(moveRowMinHeight))};
}

QSize MoveRow::minimumSizeHint() const
{
    const QSize hint = layout()->minimumSize();
    return {hint.width(), std::max(hint.height(), static_cast<int>(moveRowMinHeight))};
}

void MoveRow::paintEvent(QPaintEvent*) { paintMovedHairline(*this); }

// ---- Lists ---------------------------------------------------------------------------------------

namespace {

// A row's key among its list's: the first move of a group stands for the group (folded or not),
// so that unfolding keeps it; the others are their moves.
std::vector<RowKey> foldedRowKeys(const std::vector<FoldedMoveRow>& rows, std::string_view group)
{
    std::vector<RowKey> keys;
    std::set<std::string> groups;
    for (const FoldedMoveRow& row : rows) {
        const std::string key = movesGroupKey(group, row.move);
        const std::string move = encodeJSON(row.move);
        keys.emplace_back(groups.insert(key).second ? "group:" + key + "|" + move : "move:" + move);
    }
    return distinctRowKeys(keys);
}

constexpr const char* moveKeyProperty = "kestroveMoveKey";

QString rowKeyText(const RowKey& key)
{
    const auto* text = std::get_if<std::string>(&key);
    return text ? qt(*text) : QString::number(std::get<std::int64_t>(key));
}

// Takes the widgets of `layout` from `first` on out and puts `widgets` there in their order;
// those not among them go, hidden at once so that a motion around the change fades them.
void reorderWidgets(QBoxLayout& layout, int first, const std::vector<QWidget*>& widgets)
{
    std::vector<QWidget*> shown;
    for (int i = first; i < layout.count(); ++i)
        if (QWidget* widget = layout.itemAt(i)->widget()) shown.push_back(widget);
    for (QWidget* widget : shown) layout.removeWidget(widget);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        layout.insertWidget(first + static_cast<int>(i), widgets[i]);
        widgets[i]->show();
    }
    for (QWidget* widget : shown)
        if (std::find(widgets.begin(), widgets.end(), widget) == widgets.end()) {
            widget->hide();
            widget->deleteLater();
        }
}

} // namespace

FoldedMoves::FoldedMoves(AppModel& model, std::vector<BriefMove> moves, std::string group, QWidget* parent)
    : QWidget(parent), model_(model), moves_(std::move(moves)), group_(std::move(group))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Two levels: the unfold button that goes fades where it stood.
    motion_ = new LayoutMotion(*this, {2});
    place(Animation::gentle(), false);
}

std::vector<MoveRow*> FoldedMoves::rows() const
{
    std::vector<MoveRow*> rows;
    for (int i = 0; i < column_->count(); ++i)
        if (auto* row = dynamic_cast<MoveRow*>(column_->itemAt(i)->widget())) rows.push_back(row);
    return rows;
}

void FoldedMoves::unfold(const std::string& key)
{
    if (!opened_.insert(key).second) return;
    // The folded row stays where it is and the group's other moves fade in below it, while the
    // list opens their room and what follows it glides down.
    place(Animation::brisk(), true);
}

void FoldedMoves::setMoves(std::vector<BriefMove> moves, bool animated)
{
    if (moves == moves_) return;
    moves_ = std::move(moves);
    place(Animation::gentle(), animated);
}

void FoldedMoves::place(const Animation& animation, bool animated)
{
    std::vector<FoldedMoveRow> shown = foldedMoveRows(moves_, group_, opened_);
    const std::vector<RowKey> keys = foldedRowKeys(shown, group_);
    motion_->play(animation, [&] {
        std::map<QString, MoveRow*> kept;
        for (MoveRow* row : rows()) kept.emplace(row->property(moveKeyProperty).toString(), row);
        std::vector<QWidget*> order;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            std::function<void()> unfold;
            if (shown[i].unfoldKey)
                unfold = [this, key = *shown[i].unfoldKey] { FoldedMoves::unfold(key); };
            const QString key = rowKeyText(keys[i]);
            if (const auto found = kept.find(key); found != kept.end()) {
                found->second->setMore(shown[i].more, std::move(unfold), animated ? &animation : nullptr);
                order.push_back(found->second);
                kept.erase(found);
                continue;
            }
            auto* row = new MoveRow(model_, std::move(shown[i].move), shown[i].more, std::move(unfold), this);
            row->setProperty(moveKeyProperty, key);
            order.push_back(row);
        }
        reorderWidgets(*column_, 0, order);
    }, animated);
}

namespace {

// A person's block: their header, their own moves and each agent's, indented.
class MoverBlock final : public QWidget {
public:
    MoverBlock(AppModel& model, const BriefMover& mover, QWidget* parent) : QWidget(parent), model_(model)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new PersonHeader(mover, this));
        indented_ = new QVBoxLayout;
        indented_->setContentsMargins(movedIndent, 0, 0, 0);
        indented_->setSpacing(0);
        own_ = new FoldedMoves(model, mover.moves, personMovesGroup(mover), this);
        indented_->addWidget(own_);
        column->addLayout(indented_);
        // An agent who comes or goes fades in or out as its room opens or closes.
        motion_ = new LayoutMotion(*this, {1});
        shownAgents_ = {std::string("\n")};
        setMover(mover, false);
    }

    void setMover(const BriefMover& mover, bool animated)
    {
        own_->setMoves(mover.moves, animated);
        // The same agents take their moves in place; their lists follow their own size.
        std::vector<std::string> names;
        for (const BriefAgentMoves& agent : mover.agents) names.push_back(agent.name);
        if (names == shownAgents_) {
            for (const BriefAgentMoves& agent : mover.agents) agents_.at(agent.name).second->setMoves(agent.moves, animated);
            return;
        }
        shownAgents_ = std::move(names);
        motion_->play(Animation::gentle(), [&] {
            std::map<std::string, std::pair<AgentHeader*, FoldedMoves*>> kept = std::exchange(agents_, {});
            std::vector<QWidget*> order;
            for (const BriefAgentMoves& agent : mover.agents) {
                if (agents_.contains(agent.name)) continue;
                auto found = kept.find(agent.name);
                std::pair<AgentHeader*, FoldedMoves*> shown;
                if (found != kept.end()) {
                    shown = found->second;
                    kept.erase(found);
                    shown.second->setMoves(agent.moves, animated);
                } else {
                    shown = {new AgentHeader(agent.name, this),
                             new FoldedMoves(model_, agent.moves, agentMovesGroup(mover, agent), this)};
                }
                agents_.emplace(agent.name, shown);
                order.push_back(shown.first);
                order.push_back(shown.second);
            }
            reorderWidgets(*indented_, 1, order);
        }, animated);
    }

private:
    AppModel& model_;
    QVBoxLayout* indented_ = nullptr;
    FoldedMoves* own_ = nullptr;
    std::map<std::string, std::pair<AgentHeader*, FoldedMoves*>> agents_;
    std::vector<std::string> shownAgents_;
    LayoutMotion* motion_ = nullptr;
};

// A person's block stays while they read the same: the same person, named the same.
QString moverKey(const BriefMover& mover) { return qt(encodeJSON(mover.person) + (mover.you ? "|you" : "")); }

} // namespace

MovedList::MovedList(AppModel& model, std::vector<BriefMover> people, QWidget* parent)
    : QWidget(parent), model_(model), people_(std::move(people))
{
    setObjectName(QStringLiteral("movedList"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(26);
    motion_ = new LayoutMotion(*this, {1});
    place(false);
}

void MovedList::setPeople(std::vector<BriefMover> people, bool animated)
{
    if (people == people_) return;
    people_ = std::move(people);
    place(animated);
}

void MovedList::place(bool animated)
{
    std::vector<QString> keys;
    for (const BriefMover& mover : people_) keys.push_back(moverKey(mover));
    if (keys == shownKeys_) {
        // The same people: each block takes its moves, the lists following their own size.
        std::size_t at = 0;
        for (int i = 0; i < column_->count(); ++i)
            if (auto* block = dynamic_cast<MoverBlock*>(column_->itemAt(i)->widget())) block->setMover(people_[at++], animated);
        return;
    }
    shownKeys_ = std::move(keys);
    motion_->play(Animation::gentle(), [&] {
        std::map<QString, MoverBlock*> kept;
        for (int i = 0; i < column_->count(); ++i)
            if (auto* block = dynamic_cast<MoverBlock*>(column_->itemAt(i)->widget()))
                kept.emplace(block->property(moveKeyProperty).toString(), block);
        std::vector<QWidget*> order;
        for (const BriefMover& mover : people_) {
            const QString key = moverKey(mover);
            if (const auto found = kept.find(key); found != kept.end()) {
                found->second->setMover(mover, animated);
                order.push_back(found->second);
                kept.erase(found);
                continue;
            }
            auto* block = new MoverBlock(model_, mover, this);
            block->setProperty(moveKeyProperty, key);
            order.push_back(block);
        }
        reorderWidgets(*column_, 0, order);
    }, animated);
}

} // namespace kestrove::app
