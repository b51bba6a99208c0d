#pragma once

// Buttons that stand for one choice among them (colour swatches, answer cards) are one stop of
// the keyboard, as a radio group is: Tab lands on the chosen one and goes on past the rest, and
// the arrows move along them and choose as they go.

#include <QObject>

#include <functional>
#include <vector>

class QAbstractButton;
class QEvent;

namespace kestrove::app {

class ArrowChoices final : public QObject {
public:
    // `choices` in the order they stand; `chosen` says which is chosen (-1: none, when Tab lands on
    // the first). A press of an arrow clicks the choice it moves to, which is to choose it.
    ArrowChoices(std::vector<QAbstractButton*> choices, std::function<int()> chosen, QObject* parent);

    // Moves the Tab stop to the chosen one; for a choice the owner changes itself.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QAbstractButton*> choices_;
    std::function<int()> chosen_;
};

} // namespace kestrove::app
