#pragma once

// People and coding agents as small round and square marks: the avatar, the agent mark and its
// badge form, and the pair of owners shown on Tasks.

#include "KestroveKit/Design/RGBA.h"

#include <QRectF>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

namespace kestrove {
struct Person;
struct ExecutionAgent;
} // namespace kestrove

class QPainter;

namespace kestrove::app {

// ---- Decisions

enum class AvatarRole { plain, accountable, executing };

// The ring over an avatar's disc.
struct AvatarRing {
    ThemedColor colour;
    double width = 1;
    bool dashed = false; // 2.5 on, 2 off
    friend bool operator==(const AvatarRing&, const AvatarRing&) = default;
};
AvatarRing avatarRing(AvatarRole role);
double avatarInitialsSize(double size);

// The agents that have artwork of their own.
enum class AgentAsset { claude, codex };
// Only the exact names, in any letter case: "claude code", "claude", "codex", "openai codex".
std::optional<AgentAsset> agentAsset(std::string_view name);
double agentMarkRadius(double size);

// Where an agent badge of `badgeSize` sits over the avatar at `avatar`: at its bottom-trailing
// corner, shifted right by 0.62 and down by 0.42 of the badge size (1.5 of padding around the mark).
QRectF agentBadgeFrame(const QRectF& avatar, double badgeSize);

// The badge size of an owner pair of avatars of `size`.
int ownershipBadgeSize(double size);
// "Primary Owner: <name>. Execution Owner: <line>" or "... . No Execution Owner".
std::string ownershipSummary(const Person& primary, const std::optional<Person>& execution,
                             const std::optional<ExecutionAgent>& agent);

// The pieces of an owner pair, in the pair's own coordinates.
struct OwnershipPairLayout {
    QRectF primary;
    std::optional<QRectF> arrow;
    std::optional<QRectF> execution;
    std::optional<QRectF> badge;
    QSizeF size;
    friend bool operator==(const OwnershipPairLayout&, const OwnershipPairLayout&) = default;
};
OwnershipPairLayout ownershipPairLayout(const Person& primary, const std::optional<Person>& execution,
                                        bool hasAgent, double size);

// ---- Views

// The avatar's and the agent mark's drawing, for views that draw them among their own marks;
// colours as `shownIn`'s appearance resolves them.
void paintAvatar(QPainter& painter, const QRectF& disc, const std::string& initials, AvatarRole role,
                 const QWidget& shownIn);
void paintAgentMark(QPainter& painter, const QRectF& square, const std::string& name, const QWidget& shownIn);

class Avatar final : public QWidget {
public:
    Avatar(const Person& person, double size, AvatarRole role = AvatarRole::plain, QWidget* parent = nullptr);
    // The person's newer record, taken in place.
    void setPerson(const Person& person);
    QSize sizeHint() const override;
    AvatarRole role() const noexcept { return role_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string initials_;
    double size_;
    AvatarRole role_;
};

class AgentMark final : public QWidget {
public:
    AgentMark(std::string name, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    double size_;
};

// An agent's mark on a small plate of `fill`, to lay over a corner of an avatar at the frame
// `agentBadgeFrame` gives.
QWidget* agentBadge(const std::string& name, ThemedColor fill, double size, QWidget* parent = nullptr);

// The Primary Owner's avatar, then the Execution Owner's, with the agent's badge on the one who
// works through it.
class OwnershipPair final : public QWidget {
public:
    OwnershipPair(const Person& primary, const std::optional<Person>& execution,
                  const std::optional<ExecutionAgent>& agent, double size, QWidget* parent = nullptr);
    const OwnershipPairLayout& layout() const noexcept { return layout_; }
    QSize sizeHint() const override;

private:
    OwnershipPairLayout layout_;
};

} // namespace kestrove::app
