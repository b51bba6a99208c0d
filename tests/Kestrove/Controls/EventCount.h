#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <initializer_list>

namespace kestrove::test {

// Counts the events of one type that the watched objects receive (with `andInside`, every widget
// inside them too).
class EventCount final : public QObject {
public:
    EventCount(QEvent::Type type, std::initializer_list<QObject*> watched, bool andInside = false) : type_(type)
    {
        for (QObject* object : watched) {
            object->installEventFilter(this);
            if (andInside)
                for (QWidget* inside : object->findChildren<QWidget*>()) inside->installEventFilter(this);
        }
    }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_) ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

} // namespace kestrove::test
