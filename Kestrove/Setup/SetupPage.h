#pragma once

// The page frame of every setup stop and the blocks the stops build their pages from.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kestrove {
enum class SetupStop;
}

namespace kestrove::app {

struct Animation;
class AppModel;
class HoverFade;
class KestroveSign;
class LayoutMotion;
class StyledButton;
class ThemedLabel;

// The page's side margin for its width: half of what exceeds 820, kept between 40 and 96.
double setupPageMargin(double width);
// The key's point size in a bullet of `size`: 0.36 of it under three characters, else 0.30.
double projectKeyFontSize(const std::string& key, double size);
// The widest the page's body and footer bar grow.
inline constexpr int setupPageWidth = 820;

struct SetupPageContent {
    SetupStop stop;
    std::string title;
    std::string statement;
    std::optional<std::string> footnote;
};

// The heading sign, the stop's content (scrolling when it does not fit) and the footer bar.
class SetupPage final : public QWidget {
public:
    SetupPage(const AppModel& model, SetupPageContent content, QWidget* parent = nullptr);

    // The stop's content goes here, under the heading.
    QVBoxLayout* content() const noexcept { return content_; }
    // The stop's buttons go here, at the end of the footer bar.
    QHBoxLayout* buttons() const noexcept { return buttons_; }

    // Empties the content and the buttons, for a stop that lays them out again; the heading stays.
    void clearContent();
    // The heading and footnote again, when what the stop shows changes them, in the sign that
    // stays; with `fade`, the words that change cross-fade and the footnote comes or goes on it.
    void setHeading(std::string title, std::string statement, std::optional<std::string> footnote,
                    const Animation* fade = nullptr);
    // Makes `change` to the footer's buttons and plays it on `animation`: what stays glides to its
    // new place, what comes or goes fades; `animated` false changes at once.
    void playFooter(const Animation& animation, const std::function<void()>& change, bool animated = true);
    const SetupPageContent& heading() const noexcept { return heading_; }
    double margin() const noexcept { return margin_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeSign();

    const AppModel& model_;
    SetupPageContent heading_;
    QVBoxLayout* column_ = nullptr;
    KestroveSign* sign_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QWidget* footer_ = nullptr;
    ThemedLabel* footnote_ = nullptr;
    QWidget* footnoteSpace_ = nullptr;
    LayoutMotion* footerMotion_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    double margin_ = 40;
};

// The footer's main button: the window's default action, so Return presses it while enabled.
StyledButton* setupPrimaryButton(const std::string& title, bool disabled, std::function<void()> action,
                                 QWidget* parent);
StyledButton* setupQuietButton(const std::string& title, std::function<void()> action, QWidget* parent);

// A heading inside a page's content: spaced capitals, a hairline, then `trailing` (may be null).
class SetupSectionLabel final : public QWidget {
public:
    SetupSectionLabel(const std::string& text, QWidget* trailing = nullptr, QWidget* parent = nullptr);
};

// What the copied look comes in with (`copied`) and goes with.
const Animation& setupCopyMotion(bool copied, bool reduceMotion);

// Copies its text; shows "Copied" and a checkmark for 1.6 s after each copy.
class SetupCopyButton final : public QAbstractButton {
public:
    SetupCopyButton(std::string text, std::optional<std::string> label = std::nullopt, QWidget* parent = nullptr);

    bool copied() const noexcept { return copied_; }
    // How far the copied look is drawn, from 0 to 1, while the one look replaces the other.
    double copiedLevel() const noexcept { return copiedLevel_; }
    const std::string& text() const noexcept { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void copy();
    void setCopied(bool copied);

    std::string text_;
    std::optional<std::string> label_;
    bool copied_ = false;
    double copiedLevel_ = 0;
    // Owns the change running now; a new change takes its place.
    QObject* copiedChange_ = nullptr;
};

// A command or other text to copy, on the code fill, with its copy button.
class SetupCodeBlock final : public QWidget {
public:
    SetupCodeBlock(const std::string& text, std::optional<std::string> file, const std::string& copyLabel, double size,
                   QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A numbered instruction: the number in an ink disc, the title, then `detail` (may be null).
class SetupStep final : public QWidget {
public:
    SetupStep(int number, const QString& title, double spacing, QWidget* detail = nullptr, QWidget* parent = nullptr);
};

// One option among several: a tile, its title and detail, and a trailing view.
class SetupChoiceCard final : public QAbstractButton {
public:
    struct Options {
        std::string title;
        std::optional<std::string> detail;
        bool selected = false;
        QMargins padding{12, 12, 12, 12};
        double detailSize = 13;
        bool bordered = false;
    };
    SetupChoiceCard(Options options, std::function<void()> action, QWidget* tile = nullptr, QWidget* trailing = nullptr,
                    QWidget* parent = nullptr);

    bool hovered() const noexcept { return hovered_; }
    // How far the hover wash is drawn, from 0 to 1.
    double hoverLevel() const;
    const Options& options() const noexcept { return options_; }
    QSize sizeHint() const override;

    // Chosen or not, for a screen reader; the drawn look, the detail's ink with it, follows
    // `setSelection`.
    void setSelected(bool selected);
    // How far the card is drawn chosen, from 0 to 1, for a change that eases between the two.
    void setSelection(double amount);
    double selection() const noexcept { return selection_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Options options_;
    bool hovered_ = false;
    HoverFade* hoverFade_ = nullptr;
    double selection_ = 0;
    ThemedLabel* detail_ = nullptr;
};

// A small disc in a palette colour, the separator and status dot of the stops' lines.
class SetupDot final : public QWidget {
public:
    SetupDot(ThemedColor colour, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedColor colour_;
};

// A Project's key on its route colour.
class ProjectKeyBullet final : public QWidget {
public:
    ProjectKeyBullet(std::string key, RouteColour route, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Fills the disc with `fill` in place of the route's colour, for a colour on its way to it.
    void setFill(const QColor& fill);
    void setKey(std::string key, RouteColour route);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string key_;
    RouteColour route_;
    double size_;
    std::optional<QColor> fill_;
};

} // namespace kestrove::app
