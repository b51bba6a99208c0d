#pragma once

// The colours and small parts the recording and work-place views share: palette colours by the
// names these views use, a rounded card, a box ruled along its top and a folder question alert.

#include "Kestrove/Controls/Tones.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QPainter;

namespace kestrove::app {

namespace RecordingColor {
namespace P = Tokens::Palette;
inline constexpr const ThemedColor& ink = P::text1;
inline constexpr const ThemedColor& secondary = P::text2;
inline constexpr const ThemedColor& muted = P::text3;
// Not `text4`: the faint of these views is the strong line colour.
inline constexpr const ThemedColor& faint = P::lineStrong;
inline constexpr const ThemedColor& rule = P::line;
inline constexpr const ThemedColor& wash = P::hover;
inline constexpr const ThemedColor& hover = P::hover;
inline constexpr const ThemedColor& surface = P::surface;
inline constexpr const ThemedColor& surfaceRaised = P::raised;
inline constexpr const ThemedColor& inset = P::inset;
inline constexpr const ThemedColor& accent = P::accent;
inline constexpr const ThemedColor& accentWash = P::accentWash;
inline constexpr const ThemedColor& accentInk = P::accentInk;
inline constexpr const ThemedColor& onAccent = P::onAccent;
inline constexpr const ThemedColor& green = P::positive;
inline constexpr const ThemedColor& orange = P::attention;
inline constexpr const ThemedColor& red = P::error;
} // namespace RecordingColor

struct CardLook {
    std::optional<ThemedColor> fill;
    std::optional<ThemedColor> outline;
    double outlineOpacity = 1;
    bool dashed = false;
    double dash = 4;
    double gap = 3;
    double radius = 8;

    friend bool operator==(const CardLook&, const CardLook&) = default;
};

struct Animation;

// A card's fill and outline, blended from one look to another as drawn: its colours are often
// see-through, so a picture of the old look laid over the new would add the two up, showing a
// colour neither has. `owner` runs the blend and is drawn again at each step.
class CardLookBlend {
public:
    explicit CardLookBlend(CardLook look) : look_(std::move(look)) {}
    const CardLook& look() const noexcept { return look_; }
    // Takes `look` at once, stopping a blend on its way.
    void take(QWidget& owner, CardLook look);
    // Blends to `look`; turned back mid-way, it goes back from where it stands.
    void blendTo(QWidget& owner, CardLook look, const Animation& animation);
    // Draws the look as it stands over `owner`'s rectangle.
    void paint(QPainter& painter, const QWidget& owner) const;

private:
    CardLook look_;
    // The look blended from, while it is, and how far it has come to `look_`.
    std::optional<CardLook> leaving_;
    double level_ = 1;
};

// A rounded rectangle behind its children, outlined inside its edge.
class RecordingCard : public QWidget {
public:
    explicit RecordingCard(CardLook look, QWidget* parent = nullptr);
    // Takes `look` at once.
    void setLook(CardLook look);
    // Blends the look drawn now into `look`.
    void setLook(CardLook look, const Animation& animation);
    const CardLook& look() const noexcept { return blend_.look(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardLookBlend blend_;
};

// A box with a hairline along its top edge (and its bottom one when asked).
class RuledBox : public QWidget {
public:
    explicit RuledBox(QWidget* parent = nullptr, bool bottomToo = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool bottomToo_;
};

// The replace question about a folder whose marker names another Project; `replace` runs on
// "Replace", and "Cancel" does nothing.
void askToReplaceProject(QWidget* parent, const std::string& namedKey, const std::string& projectKey,
                         std::function<void()> replace);

} // namespace kestrove::app
