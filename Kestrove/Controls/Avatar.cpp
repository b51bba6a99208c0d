/*
 * Draws round marks with a person's initials, square marks for agents, and the pair that shows a
 * Primary Owner beside an Execution Owner. Free functions work out rings, sizes, frames and the
 * spoken summary from plain values; paintAvatar and paintAgentMark draw into a given rectangle, so
 * a view can use them without a child widget. The widgets add fixed sizes, tool tips and
 * accessible names. OwnershipPair lets ownershipPairLayout decide which parts exist, then places a
 * child widget at each of those frames.
 */
#include "Kestrove/Controls/Avatar.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/SaidBeside.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "Platform/Text.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr double pairSpacing = 3;
// The plate's rim on each side of the mark: a mark of 11 sits on a plate of 14.
constexpr double badgePadding = 1.5;
// The shifts are shares of the badge's size, so the badge hangs over the avatar's corner by the
// same proportion at every size.
constexpr double badgeShiftX = 0.62;
constexpr double badgeShiftY = 0.42;

// Rounded up, so that a fractional size is not cut off: 22.5 takes 23.
int side(double size) { return static_cast<int>(std::ceil(size)); }

// Glyph art for the agents with artwork, tinted with the ink, fitted to `box`.
void drawAgentArt(QPainter& painter, AgentAsset asset, const QRectF& box, const QColor& ink)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = box.center();
    const double radius = std::min(box.width(), box.height()) / 2;
    if (asset == AgentAsset::claude) {
        // A burst of eight rays.
        QPen pen(ink, std::max(1.0, radius * 0.28), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // The rays stand 45 degrees apart and run from 0.22 to 0.92 of the radius, which leaves
        // the centre open and some room for the round caps.
        for (int ray = 0; ray < 8; ++ray) {
            const double angle = ray * std::numbers::pi / 4;
            const QPointF direction(std::cos(angle), std::sin(angle));
            painter.drawLine(centre + direction * radius * 0.22, centre + direction * radius * 0.92);
        }
    } else {
        // A hexagonal knot.
        QPainterPath hexagon;
        for (int corner = 0; corner < 6; ++corner) {
            // Starting at 30 degrees puts corners at 90 and 270, so the hexagon stands on a point.
            const double angle = std::numbers::pi / 6 + corner * std::numbers::pi / 3;
            const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 0.9;
            corner == 0 ? hexagon.moveTo(point) : hexagon.lineTo(point);
        }
        // Closing the path gives the last corner a round join like the others.
        hexagon.closeSubpath();
        painter.setPen(QPen(ink, std::max(1.0, radius * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hexagon);
        painter.drawEllipse(centre, radius * 0.3, radius * 0.3);
    }
    painter.restore();
}

class AgentBadge final : public QWidget {
public:
    AgentBadge(const std::string& name, ThemedColor fill, double size, QWidget* parent)
        : QWidget(parent), fill_(fill), size_(size)
    {
        const int plate = side(size + 2 * badgePadding);
        setFixedSize(plate, plate);
        auto* mark = new AgentMark(name, size, this);
        // AgentMark takes its name as a tool tip; it is cleared here so that the badge shows none
        // of its own.
        mark->setToolTip(QString());
        mark->setGeometry(QRect(QPoint(static_cast<int>(badgePadding), static_cast<int>(badgePadding)),
                                mark->sizeHint()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(fill_, *this));
        // The corner follows the mark's size, not the larger plate's.
        const double radius = 0.3 * size_;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    ThemedColor fill_;
    double size_;
};

} // namespace

// The accountable and the executing ring share colour and width; only the dashes tell them apart.
AvatarRing avatarRing(AvatarRole role)
{
    switch (role) {
    case AvatarRole::plain: return {P::line, 1, false};
    case AvatarRole::accountable: return {P::text2, 1.5, false};
    case AvatarRole::executing: return {P::text2, 1.5, true};
    }
    // Reached only by a value that is none of the enumerators, which is drawn as plain.
    return {P::line, 1, false};
}

double avatarInitialsSize(double size) { return 0.4 * size; }

std::optional<AgentAsset> agentAsset(std::string_view name)
{
    // Case is ignored but the whole name must match: "Claude Code" finds its art, while a name
    // with anything added finds none and paintAgentMark falls back to the terminal symbol.
    const auto lower = platform::lowercased(name);
    if (lower == "claude code" || lower == "claude") return AgentAsset::claude;
    if (lower == "codex" || lower == "openai codex") return AgentAsset::codex;
    return std::nullopt;
}

// The floor of 2.5 takes over below a size of about 10.4; a mark of 20 gets 4.8.
double agentMarkRadius(double size) { return std::max(0.24 * size, 2.5); }

QRectF agentBadgeFrame(const QRectF& avatar, double badgeSize)
{
    // For an avatar of 22 at the origin and a badge of 12, the plate is 15 and its bottom right
    // corner lies at 29.44, 27.04, so its top left is at 14.44, 12.04.
    const double plate = badgeSize + 2 * badgePadding;
    const QPointF bottomRight(avatar.right() + badgeShiftX * badgeSize, avatar.bottom() + badgeShiftY * badgeSize);
    return {bottomRight - QPointF(plate, plate), QSizeF(plate, plate)};
}

int ownershipBadgeSize(double size)
{
    // A size of 22 gives 12.1, rounded to 12; a size of 16 gives 9, raised to the least badge of
    // 11.
    return std::max(static_cast<int>(std::lround(0.55 * size)), 11);
}

std::string ownershipSummary(const Person& primary, const std::optional<Person>& execution,
                             const std::optional<ExecutionAgent>& agent)
{
    std::string summary = "Primary Owner: " + primary.name;
    // Without an Execution Owner the sentence ends here, and an agent passed along is not
    // mentioned.
    if (!execution) return summary + ". No Execution Owner";
    const auto agentName = agent ? std::optional<std::string>(agent->name) : std::nullopt;
    return summary + ". Execution Owner: " + Copy::Agents::executionOwnerLine(execution, agentName);
}

OwnershipPairLayout ownershipPairLayout(const Person& primary, const std::optional<Person>& execution,
                                        bool hasAgent, double size)
{
    const double badgeSize = ownershipBadgeSize(size);
    // A badged avatar keeps room after it for the shifted badge.
    const double badgeRoom = badgeShiftX * badgeSize;
    OwnershipPairLayout layout;
    layout.primary = QRectF(0, 0, size, size);
    double end = size;
    // Compared by id, so two people of the same name still get two avatars.
    const bool sameOwner = execution && execution->id == primary.id;
    // One person in both roles is drawn once, and the badge goes on that avatar. With no Execution
    // Owner neither branch runs, so an agent alone brings no badge.
    if (sameOwner && hasAgent) {
        layout.badge = agentBadgeFrame(layout.primary, badgeSize);
        end += badgeRoom;
    }
    if (execution && !sameOwner) {
        // At size 22 the arrow is 8.36 wide and runs from 25 to 33.36, and the second avatar from
        // 36.36 to 58.36. An agent's badge of 12 then moves the end to 65.8, which is the badge's
        // own right edge.
        const double arrow = 0.38 * size;
        layout.arrow = QRectF(end + pairSpacing, (size - arrow) / 2, arrow, arrow);
        layout.execution = QRectF(layout.arrow->right() + pairSpacing, 0, size, size);
        end = layout.execution->right();
        if (hasAgent) {
            layout.badge = agentBadgeFrame(*layout.execution, badgeSize);
            end += badgeRoom;
        }
    }
    // The badge hangs below its avatar, so the pair grows with it: 27.04 high instead of 22 in the
    // same example.
    const double bottom = layout.badge ? std::max(size, layout.badge->bottom()) : size;
    layout.size = QSizeF(end, bottom);
    return layout;
}

namespace {

// A mark stands for the person or agent it names: read as that name, and not again beside it.
void readAsNameMark(QWidget& mark)
{
    AccessibleActions::on(mark).readAs(QAccessible::StaticText);
    hideWhileSaidBeside(mark);
}

} // namespace

Avatar::Avatar(const Person& person, double size, AvatarRole role, QWidget* parent)
    : QWidget(parent), size_(size), role_(role)
{
    setFixedSize(side(size), side(size));
    setPerson(person);
    readAsNameMark(*this);
}

void Avatar::setPerson(const Person& person)
{
    // Only the initials are painted, so a person with the same initials changes the tool tip and
    // the accessible name without a repaint.
    if (initials_ != person.initials) {
        initials_ = person.initials;
        update();
    }
    setToolTip(QString::fromStdString(person.name));
    setAccessibleName(QString::fromStdString(person.name));
}

QSize Avatar::sizeHint() const { return {side(size_), side(size_)}; }

void paintAvatar(QPainter& painter, const QRectF& disc, const std::string& initials, AvatarRole role,
                 const QWidget& shownIn)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(P::raised, shownIn));
    painter.drawEllipse(disc);
    const auto ring = avatarRing(role);
    QPen pen(resolve(ring.colour, shownIn), ring.width);
    // Qt counts dashes in pen widths. Dividing by the width keeps them at 2.5 on and 2 off,
    // whatever the ring's width.
    if (ring.dashed) pen.setDashPattern({2.5 / ring.width, 2 / ring.width});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Stroked inside the circle.
    const double inset = ring.width / 2;
    painter.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    // The letters are sized from the disc passed in, not from a widget: a disc of 22 gives 8.8.
    painter.setFont(systemFont(avatarInitialsSize(disc.width()), QFont::DemiBold, FontDesign::rounded));
    painter.setPen(resolve(P::text1, shownIn));
    drawKeptText(painter, disc, Qt::AlignCenter, QString::fromStdString(initials));
    painter.restore();
}

void Avatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAvatar(painter, QRectF(0, 0, size_, size_), initials_, role_, *this);
}

AgentMark::AgentMark(std::string name, double size, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size)
{
    setFixedSize(side(size), side(size));
    setToolTip(QString::fromStdString(name_));
    setAccessibleName(QString::fromStdString(name_));
    readAsNameMark(*this);
}

QSize AgentMark::sizeHint() const { return {side(size_), side(size_)}; }

void paintAgentMark(QPainter& painter, const QRectF& square, const std::string& name, const QWidget& shownIn)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = square.width();
    const double radius = agentMarkRadius(size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(P::pairTile, shownIn));
    painter.drawRoundedRect(square, radius, radius);
    painter.setPen(QPen(resolve(P::pairTileRing, shownIn), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a point inwards keeps the whole line of 1 inside the square, and the radius shrinks by
    // the same half so that the line runs parallel to the tile's edge.
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    const QColor ink = resolve(P::pairTileBorder, shownIn);
    if (const auto asset = agentAsset(name)) {
        const double art = 0.62 * size;
        drawAgentArt(painter, *asset, QRectF(square.center() - QPointF(art / 2, art / 2), QSizeF(art, art)), ink);
    } else {
        const double glyph = 0.5 * size;
        drawSymbol(painter, "terminal", QRectF(square.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                   ink, 1.3);
    }
    painter.restore();
}

void AgentMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAgentMark(painter, QRectF(0, 0, size_, size_), name_, *this);
}

QWidget* agentBadge(const std::string& name, ThemedColor fill, double size, QWidget* parent)
{
    auto* badge = new AgentBadge(name, fill, size, parent);
    badge->setObjectName("agentBadge");
    // The badge says nothing to assistive technology, so whoever places it must name the agent
    // elsewhere, as OwnershipPair does in its summary.
    AccessibleActions::on(*badge).hidden();
    return badge;
}

OwnershipPair::OwnershipPair(const Person& primary, const std::optional<Person>& execution,
                             const std::optional<ExecutionAgent>& agent, double size, QWidget* parent)
    : QWidget(parent), layout_(ownershipPairLayout(primary, execution, agent.has_value(), size))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Takes the smallest whole-pixel rectangle around the frame: 36.36 to 58.36 becomes 36 to 59.
    // A child of fixed size keeps that size and takes only the position.
    const auto place = [](QWidget* widget, const QRectF& frame) { widget->setGeometry(frame.toAlignedRect()); };
    auto* first = new Avatar(primary, size, AvatarRole::accountable, this);
    first->setObjectName("primaryAvatar");
    place(first, layout_.primary);
    if (layout_.execution) {
        auto* arrow = new SymbolView("arrow.right", layout_.arrow->width(), P::text3, this);
        arrow->setWeight(1.3);
        place(arrow, *layout_.arrow);
        auto* second = new Avatar(*execution, size, AvatarRole::executing, this);
        second->setObjectName("executionAvatar");
        place(second, *layout_.execution);
    }
    // The layout sets a badge only when it was told of an agent, which is why agent can be
    // dereferenced here. Taking the padding off the plate gives the mark's size back: 15 becomes
    // 12.
    if (layout_.badge) {
        // The badge's frame includes the plate's padding around the mark.
        auto* badge = agentBadge(agent->name, P::surface, layout_.badge->width() - 2 * badgePadding, this);
        place(badge, *layout_.badge);
        // The badge overlaps its avatar's corner, so it has to be stacked above it.
        badge->raise();
    }
    // The pair speaks as one: its summary, not each avatar's name.
    for (auto* child : findChildren<QWidget*>()) child->setToolTip(QString());
    const auto summary = QString::fromStdString(ownershipSummary(primary, execution, agent));
    // With the children's tool tips emptied, hovering over one of them passes on to this one.
    setToolTip(summary);
    setAccessibleName(summary);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

QSize OwnershipPair::sizeHint() const
{
    // Rounded up so that the shifted badge is not cut: 65.8 by 27.04 asks for 66 by 28.
    return {static_cast<int>(std::ceil(layout_.size.width())), static_cast<int>(std::ceil(layout_.size.height()))};
}

} // namespace kestrove::app
