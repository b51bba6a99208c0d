// Temporary: the focus panel's heading alone, until the panel itself lands.

#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Dashboard/SignalBoard.h"
#include "Kestrove/Shell/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>

namespace kestrove::app {

// Builds a plain widget with the signal's title over a one-pixel rule, and no list. The model is
// not read, and the title is fixed when the widget is made, so another signal needs another
// widget.
QWidget* makeFocusPanel(AppModel&, OverviewSignal signal, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("focusPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The signal's value is the index, so these four titles must keep the order of
    // OverviewSignal's enumerators, counted from zero.
    const char* titles[] = {"Your decision is needed", "In review", "Blocked", "Unconfirmed"};
    auto* title = new ThemedLabel(QString::fromUtf8(titles[static_cast<int>(signal)]), Tokens::Palette::text1, panel);
    title->setFont(spacedBrandFont("HaasGrotTextTrial-75Bold", 22, -0.77));
    title->setContentsMargins(0, 0, 0, 10);
    column->addWidget(title);
    auto* rule = new QWidget(panel);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80, 80));
    rule->setPalette(palette);
    column->addWidget(rule);
    return panel;
}

} // namespace kestrove::app
