#include "Kestrove/Platform/DrawnPrompt.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace kestrove::app {

namespace {

constexpr const char* drawnPromptMark = "kestroveDrawnPrompt";

// Kept with the field: a change of whether the prompt shows is told as a change of the field's
// description.
class DrawnPrompt final : public QObject {
public:
    DrawnPrompt(QLabel& prompt, QWidget& field) : QObject(&field), prompt_(&prompt), field_(&field)
    {
        setObjectName(QString::fromLatin1(drawnPromptMark));
        prompt.installEventFilter(this);
    }

    QString shown() const
    {
        const auto* label = qobject_cast<const QLabel*>(prompt_.data());
        return label && field_ && label->isVisibleTo(field_) ? label->text() : QString();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == prompt_.data() && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
            field_ && QAccessible::isActive()) {
            QAccessibleEvent changed(field_.data(), QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Events come to the filter while the label is taken apart, no longer a label.
    QPointer<QWidget> prompt_;
    QPointer<QWidget> field_;
};

const DrawnPrompt* drawnPromptOf(const QWidget& field)
{
    return field.findChild<const DrawnPrompt*>(QString::fromLatin1(drawnPromptMark), Qt::FindDirectChildrenOnly);
}

} // namespace

void promptDrawnBy(QLineEdit& field, QLabel& prompt)
{
    AccessibleActions::on(prompt).hidden();
    if (!drawnPromptOf(field)) new DrawnPrompt(prompt, field);
}

QString drawnPrompt(const QWidget& field)
{
    const DrawnPrompt* drawn = drawnPromptOf(field);
    return drawn ? drawn->shown() : QString();
}

} // namespace kestrove::app
