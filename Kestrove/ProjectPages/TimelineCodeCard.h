#pragma once

// The dark departure-board card of what a Task's pushed commits changed in the code: counts on
// split-flap tiles, the rows the server chose and a line for the files it leaves out.

#ifndef Q_MOC_RUN
#include "KestroveKit/Design/Character.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#endif

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class CodeCardTurn;
class CodeCountsRow;
class KeyedRows;
class LayoutMotion;
class TimelineLink;
struct TimelineCodeCardContent;
struct CodeTilesLayout;

struct TimelineCodeCardInputs {
    TimelineEntry entry;
    TimelineCode code;
    // The entry is new to the reader: its counts may turn when first seen.
    bool isNew = false;
    // Fixed characters for the count tiles, row i for count i: a still picture, no turn.
    std::optional<std::vector<std::vector<std::string>>> frozen;
};

class TimelineCodeCard final : public QWidget {
    Q_OBJECT

public:
    TimelineCodeCard(AppModel& model, TimelineCodeCardInputs inputs, QWidget* parent = nullptr);
    ~TimelineCodeCard() override;

    void setInputs(TimelineCodeCardInputs inputs);
    const TimelineCodeCardInputs& inputs() const noexcept { return inputs_; }

    const TimelineCodeCardContent& content() const noexcept { return *content_; }
    CodeCardTurn& turn() const noexcept { return *turn_; }
    // The measured width of the inner column.
    double innerWidth() const noexcept { return innerWidth_; }
    const CodeTilesLayout& tilesLayout() const noexcept { return *tilesLayout_; }
    // The characters the count tiles are given now, row i for count i.
    std::vector<std::vector<Character>> tileCharacters() const;
    // The more-files link; none without that row.
    TimelineLink* allFilesLink() const noexcept { return link_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The parts of the card, made once; `apply` shows the inputs in them.
    void build();
    void apply();
    // The more-files row anew: its link may be the one being clicked.
    void buildMore();
    void setInnerWidth(double width);
    // The count tiles anew, showing what they show now without a flip.
    void showCounts(bool atOnce);
    void refreshTiles(bool atOnce);

    AppModel& model_;
    TimelineCodeCardInputs inputs_;
    std::unique_ptr<TimelineCodeCardContent> content_;
    std::unique_ptr<CodeTilesLayout> tilesLayout_;
    double innerWidth_;
    CodeCardTurn* turn_ = nullptr;
    bool built_ = false;
    QWidget* panel_ = nullptr;
    QVBoxLayout* inner_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* commits_ = nullptr;
    CodeCountsRow* counts_ = nullptr;
    QWidget* headings_ = nullptr;
    QWidget* table_ = nullptr;
    KeyedRows* tableRows_ = nullptr;
    QWidget* more_ = nullptr;
    QLabel* moreSentence_ = nullptr;
    QLabel* caption_ = nullptr;
    TimelineLink* link_ = nullptr;
    // Plays the more-files row coming and going.
    LayoutMotion* moreMotion_ = nullptr;
    // Plays the more-files row's own changes: its link taking another width.
    LayoutMotion* moreRowMotion_ = nullptr;
};

} // namespace kestrove::app
