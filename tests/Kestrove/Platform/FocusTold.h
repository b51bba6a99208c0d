#pragma once

// The views assistive technologies are told the focus went to while `act` runs, in order: what a
// screen reader reads as where the keyboard went. With `until`, it goes on after `act` turn by
// turn, for at most two seconds, until what is told so far satisfies it: for what is told in a
// later turn.

#include <QAccessible>
#include <QObject>
#include <QTest>

#include <functional>
#include <vector>

namespace kestrove::test {

inline std::vector<QObject*> focusToldWhile(const std::function<void()>& act,
                                            const std::function<bool(const std::vector<QObject*>&)>& until = {})
{
    static std::vector<QObject*>* focusTold = nullptr;
    std::vector<QObject*> told;
    focusTold = &told;
    // What the app hears goes on to it as before, so the test hears what a user hears.
    static QAccessible::UpdateHandler passedOn = nullptr;
    passedOn = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (focusTold && event->type() == QAccessible::Focus) focusTold->push_back(event->object());
        if (passedOn) passedOn(event);
    });
    act();
    if (until) (void)QTest::qWaitFor([&] { return until(told); }, 2000);
    QAccessible::installUpdateHandler(passedOn);
    focusTold = nullptr;
    return told;
}

} // namespace kestrove::test
