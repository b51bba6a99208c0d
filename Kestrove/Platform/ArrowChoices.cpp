#include "Kestrove/Platform/ArrowChoices.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>

namespace kestrove::app {

ArrowChoices::ArrowChoices(std::vector<QAbstractButton*> choices, std::function<int()> chosen, QObject* parent)
    : QObject(parent), choices_(std::move(choices)), chosen_(std::move(chosen))
{
    for (QAbstractButton* choice : choices_) {
        choice->installEventFilter(this);
        // After the owner's own answer to the click, which changes the choice.
        connect(choice, &QAbstractButton::clicked, this, [this] { follow(); });
        connect(choice, &QObject::destroyed, this, [this, choice] { std::erase(choices_, choice); });
    }
    follow();
}

void ArrowChoices::follow()
{
    const int chosen = chosen_();
    const int stop = chosen >= 0 && chosen < int(choices_.size()) ? chosen : 0;
    for (int index = 0; index < int(choices_.size()); ++index) {
        // The others still take a click's focus, and a screen reader may still move to them.
        const Qt::FocusPolicy policy = index == stop ? Qt::StrongFocus : Qt::ClickFocus;
        if (choices_[index]->focusPolicy() != policy) choices_[index]->setFocusPolicy(policy);
    }
}

bool ArrowChoices::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const auto at = std::find(choices_.begin(), choices_.end(), watched);
    if (at == choices_.end()) return false;
    const bool rightToLeft = (*at)->layoutDirection() == Qt::RightToLeft;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Right: step = rightToLeft ? -1 : 1; break;
    case Qt::Key_Left: step = rightToLeft ? 1 : -1; break;
    default: return false;
    }
    // Round from the last to the first, past any that cannot be chosen now.
    const int count = int(choices_.size());
    const int from = int(at - choices_.begin());
    for (int moved = 1; moved < count; ++moved) {
        QAbstractButton* next = choices_[((from + step * moved) % count + count) % count];
        if (!next->isEnabled() || !next->isVisible()) continue;
        next->setFocus(Qt::TabFocusReason);
        next->click();
        follow();
        break;
    }
    return true;
}

} // namespace kestrove::app
