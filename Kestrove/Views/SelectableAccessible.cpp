#include "Kestrove/Views/SelectableAccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace kestrove::app {

namespace {

class SelectableButtonAccessible final : public QAccessibleWidget {
public:
    SelectableButtonAccessible(QAbstractButton* button, std::function<bool()> selected)
        : QAccessibleWidget(button, QAccessible::Button), selected_(std::move(selected))
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = selected_();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction()) static_cast<QAbstractButton*>(widget())->click();
    }

private:
    std::function<bool()> selected_;
};

} // namespace

QAccessibleInterface* selectableButtonAccessible(QAbstractButton* button, std::function<bool()> selected)
{
    return new SelectableButtonAccessible(button, std::move(selected));
}

} // namespace kestrove::app
