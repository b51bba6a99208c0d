#pragma once

// The line above a group of Projects: its name (which folds the group), a "+" on hover to add a
// Project to the category, and the chevron of the fold. Uncategorised has neither fold nor "+".

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Records/SharedEnums.h"
#endif

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class FoldedRoutes;
class LayoutMotion;
class SymbolButton;
class ThemedLabel;

// What assistive technologies read for the header's title.
struct CategoryHeaderSpeech {
    std::string label;
    std::string value;

    friend bool operator==(const CategoryHeaderSpeech&, const CategoryHeaderSpeech&) = default;
};
// The title, or while folded the title with its number of Projects and ", folded".
CategoryHeaderSpeech categoryHeaderSpeech(const std::string& title, std::size_t projects, bool folded);

class CategoryHeader final : public QWidget {
    Q_OBJECT

public:
    struct Add {
        std::string label;
        std::function<void()> action;
    };
    struct Content {
        std::string title;
        std::vector<RouteColour> routes;
        bool isFolded = false;
        // None for a group that does not fold.
        std::function<void()> onToggle;
        std::optional<Add> add;
    };

    explicit CategoryHeader(Content content, QWidget* parent = nullptr);

    void apply(Content content);
    const Content& content() const noexcept { return content_; }
    bool hovered() const noexcept { return hovered_; }
    // The part a drag starts from: the title's button, or the whole header without one.
    QWidget& dragHandle() const;
    QAbstractButton* titleButton() const noexcept { return titleButton_; }
    SymbolButton* addButton() const noexcept { return add_; }
    SymbolButton* chevron() const noexcept { return chevron_; }
    ThemedLabel* titleLabel() const noexcept { return title_; }
    FoldedRoutes* foldedRoutes() const noexcept { return routes_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Content content_;
    bool hovered_ = false;
    // Whether the hover wash was last drawn, the one look the header paints itself.
    bool washDrawn_ = false;
    QAbstractButton* titleButton_ = nullptr;
    ThemedLabel* title_ = nullptr;
    FoldedRoutes* routes_ = nullptr;
    SymbolButton* add_ = nullptr;
    SymbolButton* chevron_ = nullptr;
    // Plays a fold: the route dots and the chevron fade as the title gives or takes their room.
    LayoutMotion* foldMotion_ = nullptr;
};

} // namespace kestrove::app
