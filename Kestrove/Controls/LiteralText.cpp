#include "Kestrove/Controls/LiteralText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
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

void setLiteralText(QAbstractButton& button, const QString& text)
{
    button.setText(text);
    button.setShortcut(QKeySequence());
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
