#pragma once

// The numbers at the top of a Project's overview: what waits on the user here, how many Tasks are
// blocked and, for a Project open to a client, the unread client requests. Each non-zero cell
// offers one button to the work behind it; with nothing to count the panel is one quiet line.

#ifndef Q_MOC_RUN
#include "Kestrove/Dashboard/OverviewNumbersModel.h"
#endif

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QHBoxLayout;

namespace kestrove::app {

class AppModel;
class FlapDisplay;
class KeyedRows;
class LayoutMotion;
class StyledButton;
class ThemedLabel;

// One count: the number on split-flap tiles (an empty "0" slot at zero), its title and detail,
// and at a count above zero the button to the work behind it.
class NumberCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cellHeight = 46;

    NumberCell(NumberCellContent content, std::function<void()> action, QWidget* parent = nullptr);

    // The cell takes its new content in place: a count that stays above zero turns on the tiles,
    // and the tiles and the empty slot take each other's place as the count crosses zero.
    void setContent(NumberCellContent content);
    const NumberCellContent& content() const noexcept { return content_; }
    // Null at a count of zero.
    FlapDisplay* display() const noexcept { return display_; }
    StyledButton* button() const noexcept { return button_; }

private:
    // `first` when the cell is made; `wasCounted` whether it counted above zero until now.
    void applyContent(bool wasCounted, bool first);

    NumberCellContent content_;
    std::function<void()> action_;
    QHBoxLayout* row_ = nullptr;
    FlapDisplay* display_ = nullptr;
    QWidget* slot_ = nullptr;
    StyledButton* button_ = nullptr;
    QWidget* titles_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* detail_ = nullptr;
};

class OverviewNumbers final : public QWidget {
    Q_OBJECT

public:
    using Content = OverviewNumbersContent;

    struct Inputs {
        // Only its id is read.
        ProjectDetail project;
        Content content;
        platform::Instant now;
        platform::Calendar calendar = platform::Calendar::utc();
    };

    OverviewNumbers(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewNumbers() override;

    // `animated` false inside an owner's layout motion, which then plays the cells' change with its own.
    void setInputs(Inputs inputs, bool animated = true);
    const Inputs& inputs() const noexcept { return inputs_; }

    // The cells' actions.
    void openWaiting();
    void showBlocked();
    void readRequests();

    bool quiet() const { return inputs_.content.quiet(); }
    std::vector<NumberCell*> cells() const;
    // The cells stand in a row (else in a column).
    bool wide() const noexcept { return wide_; }

    // As narrow as the widest cell: the cells stack when the row does not fit.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(bool animated);
    void arrange(bool wide);
    int wideWidth() const;
    void run(NumberAction action);

    AppModel& model_;
    Inputs inputs_;
    QBoxLayout* layout_ = nullptr;
    QWidget* quiet_ = nullptr;
    KeyedRows* cells_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    bool wide_ = true;
};

} // namespace kestrove::app
