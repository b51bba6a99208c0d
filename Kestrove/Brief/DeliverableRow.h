#pragma once

// One Deliverable in a list: its lettered bullet in the Project's route colour, then its title
// with the count of its Tasks, its description and its Primary Owner. Read as one element.

#include "Kestrove/Brief/ProjectBriefSheetModels.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <QWidget>

namespace kestrove::app {

class ThemedLabel;

class DeliverableRow final : public QWidget {
    Q_OBJECT

public:
    DeliverableRow(Deliverable deliverable, RouteColour route, QWidget* parent = nullptr);

    const DeliverableRowFace& face() const noexcept { return face_; }
    ThemedLabel* titleLabel() const noexcept { return title_; }
    ThemedLabel* countLabel() const noexcept { return count_; }
    // None when the Deliverable has no description.
    ThemedLabel* descriptionLabel() const noexcept { return description_; }
    ThemedLabel* ownerLabel() const noexcept { return owner_; }

private:
    DeliverableRowFace face_;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* count_ = nullptr;
    ThemedLabel* description_ = nullptr;
    ThemedLabel* owner_ = nullptr;
};

} // namespace kestrove::app
