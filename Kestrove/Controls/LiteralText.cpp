#include "Kestrove/Controls/LiteralText.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleMenuItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace kestrove::app {

QString literalToolTip(const QString& text)
{
    if (text.isEmpty()) return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString literalMenuText(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

namespace {

// Qt names the item by its text, the dots drawn between its parts read out as "middle dot".
void speakLiteralMenuText(QAction& item, const QString& text)
{
    if (const QString heard = withoutDrawnDots(text); heard != text) speakMenuItemAs(item, heard);
}

} // namespace

QAction* addLiteralMenuItem(QMenu& menu, const QString& text)
{
    QAction* item = menu.addAction(literalMenuText(text));
    speakLiteralMenuText(*item, text);
    return item;
}

QMenu* addLiteralSubmenu(QMenu& menu, const QString& title)
{
    QMenu* submenu = menu.addMenu(literalMenuText(title));
    speakLiteralMenuText(*submenu->menuAction(), title);
    return submenu;
}

namespace {

// The name this file gave a button, so one its caller gave is never replaced.
constexpr auto literalNameProperty = "kestroveLiteralName";

// Qt names a button by its text less each '&' it takes for a mark; a literal text with one is
// named as written instead.
void nameAsWritten(QAbstractButton& button, const QString& name)
{
    const QString ours = button.property(literalNameProperty).toString();
    if (!button.accessibleName().isEmpty() && button.accessibleName() != ours) return;
    button.setAccessibleName(name);
    button.setProperty(literalNameProperty, name);
}

} // namespace

void setLiteralText(QAbstractButton& button, const QString& text)
{
    button.setText(text);
    button.setShortcut(QKeySequence());
    nameAsWritten(button, text.contains(QLatin1Char('&')) ? text : QString());
}

void setMarkedText(QAbstractButton& button, const QString& text)
{
    button.setText(text);
    // Qt sets the key only when the text changes.
    button.setShortcut(QKeySequence::mnemonic(text));
    nameAsWritten(button, QString());
}

QString withoutKeyMarks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

namespace {

constexpr auto literalToolTipsName = "literalToolTips";

class LiteralToolTips final : public QObject {
public:
    explicit LiteralToolTips(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(literalToolTipsName)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString tip = widget->toolTip();
        if (tip.isEmpty()) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), literalToolTip(tip), widget, QRect(), widget->toolTipDuration());
        return true;
    }
};

} // namespace

void showToolTipsLiterally(QCoreApplication& application)
{
    if (application.findChild<LiteralToolTips*>(QLatin1String(literalToolTipsName), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new LiteralToolTips(&application));
}

} // namespace kestrove::app
