#pragma once

// The views assistive technologies are told the focus went to while `act` runs, in order: what a
// screen reader reads as where the keyboard went.

#include <QAccessible>
#include <QObject>

#include <functional>
#include <vector>

namespace kestrove::test {

inline std::vector<QObject*> focusToldWhile(const std::function<void()>& act)
{
    static std::vector<QObject*>* focusTold = nullptr;
    std::vector<QObject*> told;
    focusTold = &told;
    const QAccessible::UpdateHandler bridge = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (focusTold && event->type() == QAccessible::Focus) focusTold->push_back(event->object());
    });
    act();
    QAccessible::installUpdateHandler(bridge);
    focusTold = nullptr;
    return told;
}

} // namespace kestrove::test
