#pragma once

// One quiet sentence for the plan sections the page does not show ("No open Blockers or Checklist
// steps."), and for a person who may edit one small button per section that can be started here.

#include "KestroveKit/Records/TaskDetail.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class QuietLine;
class StyledButton;

enum class FoldedPlanPart { checklist, prerequisite, blocker };

struct FoldedPlanButton {
    FoldedPlanPart part = FoldedPlanPart::checklist;
    std::string title;
    std::string help;

    friend bool operator==(const FoldedPlanButton&, const FoldedPlanButton&) = default;
};

struct FoldedPlanModel {
    // None: the line shows nothing at all.
    std::optional<std::string> sentence;
    std::vector<FoldedPlanButton> buttons;

    friend bool operator==(const FoldedPlanModel&, const FoldedPlanModel&) = default;
};

class FoldedPlanLine final : public QWidget {
public:
    struct Inputs {
        TaskDetail task;
        bool showsChecklist = false;
        bool showsPrerequisites = false;
        bool showsBlockers = false;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    FoldedPlanLine(AppModel& model, Inputs inputs, std::function<void()> openChecklist,
                   std::function<void()> openPrerequisites, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const FoldedPlanModel& shown() const noexcept { return shown_; }
    QuietLine* sentence() const noexcept { return sentence_; }
    // Null when the line does not offer it.
    StyledButton* button(FoldedPlanPart part) const;
    bool raising() const noexcept { return raising_; }

private:
    void apply();
    void placeButtons();
    void pressed(FoldedPlanPart part, StyledButton* button);

    AppModel& model_;
    Inputs inputs_;
    std::function<void()> openChecklist_;
    std::function<void()> openPrerequisites_;
    FoldedPlanModel shown_;
    QuietLine* sentence_ = nullptr;
    QWidget* buttons_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    std::vector<std::pair<FoldedPlanPart, QPointer<StyledButton>>> made_;
    bool raising_ = false;
};

FoldedPlanModel foldedPlanModel(const FoldedPlanLine::Inputs& inputs);

} // namespace kestrove::app
