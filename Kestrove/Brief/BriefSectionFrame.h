#pragma once

// The page structure of the Daily brief: the numbered frame every section sits in, the tier label
// of the waiting section, the legend shown when the brief has nothing to tell, the closing line
// and its link to the brief's settings.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/RGBA.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace kestrove::app {

class AppModel;
struct Animation;
class BriefWrappedText;

// The sections of a brief, in the order the page shows them.
enum class BriefSection { moved, waiting, due, stuck, next };
std::string_view briefSectionTitle(BriefSection section);
std::string_view briefSectionSummary(BriefSection section);
// "01", "05": two digits at least.
std::string briefSectionNumber(std::int64_t number);

// Set on a section's content (an int of points): the frame lets the content stand out of its
// column on the leading side by that much, for rows whose hover wash reaches past their text.
inline constexpr const char* briefContentBleedProperty = "kestroveBriefContentBleed";

// The heading column (number, title, summary) and the content beside it, under a hairline.
class BriefSectionFrame final : public QWidget {
public:
    static constexpr int headingWidth = 200;
    static constexpr int gap = 40;

    // Takes `content`.
    BriefSectionFrame(int number, BriefSection section, QWidget* content, QWidget* parent = nullptr);

    int number() const noexcept { return number_; }
    BriefSection section() const noexcept { return section_; }
    QWidget* content() const noexcept { return content_; }
    QLabel* numberLabel() const noexcept { return numberLabel_; }
    QLabel* titleLabel() const noexcept { return titleLabel_; }
    BriefWrappedText* summary() const noexcept { return summary_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    BriefSection section_;
    QWidget* content_;
    QLabel* numberLabel_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    BriefWrappedText* summary_ = nullptr;
};

// "DECISIONS 3": a tier's name upper-cased and its count in monospaced digits, read as one.
class TierLabel final : public QWidget {
public:
    TierLabel(std::string text, std::int64_t count, QWidget* parent = nullptr);

    QLabel* textLabel() const noexcept { return text_; }
    QLabel* countLabel() const noexcept { return count_; }

private:
    QLabel* text_;
    QLabel* count_;
};

// What the brief shows, stop by stop, beside "What it shows"; in a grid of two columns.
class BriefLegend final : public QWidget {
public:
    struct Stop {
        int number = 0;
        std::string title;
        // A system symbol name.
        std::string symbol;
        Tone tone = Tone::neutral;
        std::string detail;

        friend bool operator==(const Stop&, const Stop&) = default;
    };

    explicit BriefLegend(std::vector<Stop> stops, QWidget* parent = nullptr);
    const std::vector<Stop>& stops() const noexcept { return stops_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Stop> stops_;
};

// The four stops the page passes whenever it shows the legend; the due section has none.
std::vector<BriefLegend::Stop> briefLegendStops();
// A stop's symbol: muted ink for the neutral tone, else the tone's colour.
const ThemedColor& briefLegendSymbolColour(Tone tone);

// The page's closing line: a heavy rule, then the text and, at the line's end, `action`.
class BriefEnd final : public QWidget {
public:
    // Takes `action`, which may be null.
    BriefEnd(std::string text, QWidget* action, QWidget* parent = nullptr);
    // Takes the words of a newer brief in place, the old ones fading out over them on `animation`.
    void setText(const std::string& text, const Animation& animation);
    QLabel* textLabel() const noexcept { return text_; }
    QWidget* action() const noexcept { return action_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_;
    QWidget* action_;
};

// A title with its icon after it, the icon at the small scale.
class TrailingIcon final : public QWidget {
public:
    TrailingIcon(std::string title, std::string symbol, const QFont& font, ThemedColor colour,
                 QWidget* parent = nullptr);
    QLabel* titleLabel() const noexcept { return title_; }

private:
    QLabel* title_;
};

// "Brief settings ›": selects the Settings window's brief tab and brings the window up.
class BriefSettingsLink final : public QAbstractButton {
public:
    explicit BriefSettingsLink(AppModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppModel& model_;
    TrailingIcon* label_;
};

// What the link does to the model: the brief tab, written only when another tab is selected.
void selectBriefSettingsTab(AppModel& model);

} // namespace kestrove::app
