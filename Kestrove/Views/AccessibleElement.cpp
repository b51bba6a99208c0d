#include "Kestrove/Views/AccessibleElement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace kestrove::app {
namespace {

constexpr const char* oneElementProperty = "kestroveOneElement";

class OneElementAccessible final : public QAccessibleWidget {
public:
    explicit OneElementAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return widget()->property(oneElementProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* oneElementFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType() || !object->property(oneElementProperty).isValid()) return nullptr;
    return new OneElementAccessible(static_cast<QWidget*>(object));
}

} // namespace

void readAsOneElement(QWidget& view, const QString& value)
{
    static const bool installed = [] {
        QAccessible::installFactory(oneElementFactory);
        return true;
    }();
    (void)installed;
    view.setProperty(oneElementProperty, value);
    // An interface made for the view before would still read its children: make it again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view);
        made && !dynamic_cast<OneElementAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace kestrove::app
