#pragma once

// The small mark that says what a knowledge entry applies to: the Task's identifier after a scope
// symbol, else the deliverable's lettered bullet, else nothing. A Task wins over a deliverable.

#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <QWidget>

#include <string>

namespace kestrove::app {

enum class ItemScopeKind { none, task, deliverable };

struct ItemScopeMark {
    ItemScopeKind kind = ItemScopeKind::none;
    // The Task's identifier or the deliverable's letter.
    std::string text;
    std::string help;

    friend bool operator==(const ItemScopeMark&, const ItemScopeMark&) = default;
};

ItemScopeMark itemScopeMark(const KnowledgeItem& item);

class ItemScope final : public QWidget {
public:
    ItemScope(const KnowledgeItem& item, RouteColour route, QWidget* parent = nullptr);

    const ItemScopeMark& mark() const noexcept { return mark_; }

    static constexpr double symbolSize = 9.5;
    static constexpr double identifierSize = 10.5;
    static constexpr double bulletSize = 15;

private:
    ItemScopeMark mark_;
};

} // namespace kestrove::app
