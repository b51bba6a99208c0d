#pragma once

// Named actions that assistive technologies offer on a view besides pressing it ("Move to Top"):
// the view keeps the list, read each time it is asked for, and a screen reader runs one by name.
// Qt's widgets offer only their standard actions; an accessibility factory serves these.

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace kestrove::app {

struct AccessibleAction {
    QString name;
    std::function<void()> run;
};

class AccessibleActions final : public QObject {
public:
    using Source = std::function<std::vector<AccessibleAction>()>;

    // Gives `view` the actions `source` lists (replacing any it had).
    static AccessibleActions& attach(QWidget& view, Source source);
    // Those of `view`; none without any.
    static AccessibleActions* of(const QObject& view);

    std::vector<AccessibleAction> actions() const { return source_ ? source_() : std::vector<AccessibleAction>{}; }
    QStringList names() const;
    // Runs the action of that name; false when the view has none.
    bool run(const QString& name) const;

private:
    AccessibleActions(QWidget& view, Source source);

    Source source_;
};

} // namespace kestrove::app
