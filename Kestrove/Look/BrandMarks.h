#pragma once

// The railway-sign look: the sign and its parts, the route marks and the brand marks. None holds
// state of its own beyond what it draws.

#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>


namespace kestrove::app {

// The product letter as one closed outline, on a 100-unit grid of the frame's smaller side,
// centred in the frame.
QPainterPath kGlyph(const QRectF& frame);
// The share of a progress rule that is filled: below 0 none, above 1 all.
double ruleFill(double progress);
// The letter size of a line bullet of diameter `diameter`: smaller for two letters or more.
double lineBulletLetterSize(std::string_view letter, double diameter);

enum class SignTitleStyle { title, largeTitle };
// The text style a sign title scales with.
SignTitleStyle signTitleStyle(double size);

// Draws the brand bullet into `frame`; in one colour the letter is a hole. For a view that shows
// the bullet as part of its own painting, since it cannot paint another widget from its paint.
void paintKBullet(QPainter& painter, const QRectF& frame, const std::optional<QColor>& monochrome);

// A circular brand bullet; in one colour the letter is a hole.
class KBullet final : public QWidget {
public:
    explicit KBullet(double size, std::optional<QColor> monochrome = std::nullopt, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    double diameter() const noexcept { return size_; }
    void setDiameter(double size);
    // Off while a copy of it moves to its place between screens: it keeps its room, unpainted.
    bool painted() const noexcept { return painted_; }
    void setPainted(bool painted);
    // Drawn faded by itself: a graphics effect here would nest in the effect that fades its screen.
    double opacity() const noexcept { return opacity_; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    std::optional<QColor> monochrome_;
    bool painted_ = true;
    double opacity_ = 1;
};

// A disc in a route's colour.
class RouteDot final : public QWidget {
public:
    RouteDot(RouteColour route, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    RouteColour route() const noexcept { return route_; }
    void setRoute(RouteColour route);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteColour route_;
    double size_;
};

// A Deliverable's lettered disc, drawn in `frame`.
void paintLineBullet(QPainter& painter, const QRectF& frame, const std::string& letter, RouteColour route);

// A Deliverable's lettered disc.
class LineBullet final : public QWidget {
public:
    LineBullet(std::string letter, RouteColour route, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    const std::string& letter() const noexcept { return letter_; }
    void setLetter(std::string letter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string letter_;
    RouteColour route_;
    double size_;
};

// "Kestrove" with its bullet, and "by Tovra" under it when endorsed; the words in `color` as the
// appearance shown resolves it.
class Wordmark final : public QWidget {
public:
    Wordmark(double size, ThemedColor color, bool endorsed, QWidget* parent = nullptr);
};

// A spaced capital label, with a hairline under it when `rule`, in a palette colour that follows
// the appearance it is shown in.
class SignLabel final : public QWidget {
public:
    SignLabel(const std::string& text, bool rule, ThemedColor color, double size, QWidget* parent = nullptr);
    void setText(const std::string& text);

private:
    ThemedLabel* label_ = nullptr;
};

// A small monospaced note in capitals.
class SignNote final : public ThemedLabel {
public:
    explicit SignNote(const std::string& text, QWidget* parent = nullptr);
    void setNote(const std::string& text);
};

struct SignContent {
    std::string label;
    std::string title;
    std::string statement;
    double size = 34;
    bool stacked = false;
    bool sublined = false;
    std::optional<double> ruleProgress;
    std::optional<ThemedColor> statementColor;
};

// The large titled block: label row with its note, a rule, then title and statement.
class KestroveSign final : public QWidget {
public:
    // `note` (may be null) sits at the trailing end of the label row; the sign takes it.
    explicit KestroveSign(SignContent content, QWidget* note = nullptr, QWidget* parent = nullptr);
    const SignContent& content() const noexcept { return content_; }
    // How a line of words takes new ones: `change` sets them, played as the caller likes (a
    // cross-fade on the change's animation).
    using WordsChange = std::function<void(QWidget& words, const std::function<void()>& change)>;
    // Takes new texts in place, so that what holds the sign keeps it (and its motion) across them;
    // the sign keeps the shape it was made with (size, stacking, subline and rule). With `words`,
    // each line whose words change takes them through it; the others stand as they are.
    void setTexts(const std::string& label, const std::string& title, const std::string& statement,
                  const WordsChange& words = {});
    // The statement's and the title's own labels in a stacked sign, and the label row's words;
    // none otherwise.
    QLabel* statementLabel() const noexcept { return statement_; }
    QLabel* titleLabel() const noexcept { return title_; }
    QWidget* labelView() const noexcept { return label_; }
    // Redraws the rule alone, as an animation steps it along.
    void setRuleProgress(std::optional<double> progress);

private:
    SignContent content_;
    QWidget* rule_ = nullptr;
    SignLabel* label_ = nullptr;
    QWidget* heading_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* statement_ = nullptr;
};

} // namespace kestrove::app
