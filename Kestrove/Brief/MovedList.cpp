#include "Kestrove/Brief/MovedList.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Brief/BriefLane.h"
#include "Kestrove/Brief/MovementLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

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
        setLiteralText(*this, qt(text));
        setToolTip(qt(help));
        setAccessibleName(qt(text));
        setAccessibleDescription(qt(help));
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
    setObjectName(QStringLiteral("moveRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Heard as it reads: its stage, Task and Project. How many it folds away is heard after it,
    // from the unfold button, read apart as the keyboard's stop it is.
    AccessibleActions::on(*this).named(
        [said = qt(content_.stage + ", " + content_.identifier + " " + content_.title + ", " + move_.project.name)] {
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

    auto* titled = new QHBoxLayout;
    titled->setSpacing(8);
    auto* title = movedLabel(content_.title, 13.5, QFont::Medium, MovedPalette::ink, this);
    AccessibleActions::on(*title).hidden();
    titled->addWidget(title, 0, Qt::AlignVCenter);
    if (content_.more && unfold) {
        unfoldButton_ = new MoveUnfoldButton(*content_.more, content_.moreHelp.value_or(""), this);
        connect(unfoldButton_, &QAbstractButton::clicked, this, [unfold = std::move(unfold)] { unfold(); });
        AccessibleActions::on(*this).readsApart(*unfoldButton_);
        titled->addWidget(unfoldButton_, 0, Qt::AlignVCenter);
    }
    row->addLayout(titled);
    // At least 12 between the title and the Project, on top of the stack's own spacing.
    row->addSpacerItem(new QSpacerItem(12 + 2 * row->spacing(), 0, QSizePolicy::MinimumExpanding));

    auto* project = new ProjectLabel(move_.project, this);
    project->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* projectFrame = movedFixedFrame(project, moveProjectWidth, this);
    AccessibleActions::on(*projectFrame).hidden();
    row->addWidget(projectFrame, 0, Qt::AlignVCenter);

    hoverHighlight(*this, 6, false);
}

void MoveRow::dropUnfold()
{
    if (!unfoldButton_) return;
    content_.more.reset();
    content_.moreHelp.reset();
    // The keyboard that pressed it stays on its row.
    if (unfoldButton_->hasFocus()) setFocus(Qt::OtherFocusReason);
    unfoldButton_->hide();
    unfoldButton_->deleteLater();
    unfoldButton_ = nullptr;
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

FoldedMoves::FoldedMoves(AppModel& model, std::vector<BriefMove> moves, std::string group, QWidget* parent)
    : QWidget(parent), model_(model), moves_(std::move(moves)), group_(std::move(group))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    for (FoldedMoveRow& shown : foldedMoveRows(moves_, group_, opened_)) {
        std::function<void()> unfold;
        if (shown.unfoldKey)
            unfold = [this, key = *shown.unfoldKey] { FoldedMoves::unfold(key); };
        column_->addWidget(new MoveRow(model_, std::move(shown.move), shown.more, std::move(unfold), this));
    }
    // Two levels: the unfold button that goes fades where it stood.
    motion_ = new LayoutMotion(*this, {2});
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
    const auto before = rows();
    const auto folded = std::find_if(before.begin(), before.end(), [&](const MoveRow* row) {
        return row->unfoldButton() && movesGroupKey(group_, row->move()) == key;
    });
    if (folded == before.end()) return;
    const int at = static_cast<int>(folded - before.begin());
    motion_->play(Animation::brisk(), [&] {
        (*folded)->dropUnfold();
        const auto after = foldedMoveRows(moves_, group_, opened_);
        int inserted = 0;
        for (std::size_t i = static_cast<std::size_t>(at) + 1; i < after.size(); ++i) {
            if (movesGroupKey(group_, after[i].move) != key) break;
            column_->insertWidget(at + 1 + inserted++, new MoveRow(model_, after[i].move, 0, {}, this));
        }
    });
}

MovedList::MovedList(AppModel& model, std::vector<BriefMover> people, QWidget* parent)
    : QWidget(parent), people_(std::move(people))
{
    setObjectName(QStringLiteral("movedList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(26);
    for (const BriefMover& mover : people_) {
        auto* block = new QWidget(this);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(0);
        blockColumn->addWidget(new PersonHeader(mover, block));
        auto* indented = new QVBoxLayout;
        indented->setContentsMargins(movedIndent, 0, 0, 0);
        indented->setSpacing(0);
        indented->addWidget(new FoldedMoves(model, mover.moves, personMovesGroup(mover), block));
        for (const BriefAgentMoves& agent : mover.agents) {
            indented->addWidget(new AgentHeader(agent.name, block));
            indented->addWidget(new FoldedMoves(model, agent.moves, agentMovesGroup(mover, agent), block));
        }
        blockColumn->addLayout(indented);
        column->addWidget(block);
    }
}

} // namespace kestrove::app
