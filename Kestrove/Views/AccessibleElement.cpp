#include "Kestrove/Views/AccessibleElement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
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

constexpr const char* headingProperty = "kestroveHeading";

class HeadingElementAccessible final : public QAccessibleWidget {
public:
    explicit HeadingElementAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* oneElementFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (object->property(headingProperty).toBool()) return new HeadingElementAccessible(static_cast<QWidget*>(object));
    if (!object->property(oneElementProperty).isValid()) return nullptr;
    return new OneElementAccessible(static_cast<QWidget*>(object));
}

void installOneElementFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(oneElementFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

void readAsOneElement(QWidget& view, const QString& value)
{
    installOneElementFactory();
    view.setProperty(oneElementProperty, value);
    // An interface made for the view before would still read its children: make it again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view);
        made && !dynamic_cast<OneElementAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void readAsHeading(QWidget& view)
{
    installOneElementFactory();
    view.setProperty(headingProperty, true);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view);
        made && !dynamic_cast<HeadingElementAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace kestrove::app
