#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AnswersReturn.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace kestrove::app {

namespace {

constexpr const char* defaultActionShortcutName = "defaultActionKey";

bool isPlainReturn(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

class ReturnSubmits final : public QObject {
public:
    ReturnSubmits(std::function<void()> submit, QObject* parent) : QObject(parent), submit_(std::move(submit)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!isPlainReturn(*event)) return QObject::eventFilter(watched, event);
        // Taking the override keeps the key from the window's shortcuts; taking the press keeps
        // it from the dialog's default button.
        event->accept();
        if (event->type() == QEvent::KeyPress && submit_) submit_();
        return true;
    }

private:
    std::function<void()> submit_;
};

} // namespace

void makeDefaultAction(QAbstractButton& button)
{
    if (isDefaultAction(button)) return;
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), &button);
        shortcut->setObjectName(QLatin1String(defaultActionShortcutName));
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &button, [&button] {
            if (looksEnabled(button) && button.isVisible()) button.click();
        });
    }
    // The window's shortcut is tied to no control: told as the button's key, a screen reader says
    // that Return presses it. A key the button tells already (its cap's) stays.
    if (toldKey(button).isEmpty()) tellKey(button, QKeySequence(Qt::Key_Return));
}

void dropDefaultAction(QAbstractButton& button)
{
    if (!isDefaultAction(button)) return;
    for (auto* shortcut : button.findChildren<QShortcut*>(QLatin1String(defaultActionShortcutName), Qt::FindDirectChildrenOnly))
        delete shortcut;
    if (toldKey(button) == QKeySequence(Qt::Key_Return)) tellKey(button, QKeySequence());
}

void answerEscape(QAbstractButton& button)
{
    // The dialog takes Escape itself, tied to no control: told as the button's key. A key the
    // button tells already (Return on a lone Close) stays.
    if (toldKey(button).isEmpty()) tellKey(button, QKeySequence(Qt::Key_Escape));
}

bool isDefaultAction(const QAbstractButton& button)
{
    return button.findChild<QShortcut*>(QLatin1String(defaultActionShortcutName), Qt::FindDirectChildrenOnly) !=
           nullptr;
}

void submitOnReturn(QWidget& field, std::function<void()> submit)
{
    field.installEventFilter(new ReturnSubmits(std::move(submit), &field));
    answersReturnItself(field);
}

} // namespace kestrove::app
