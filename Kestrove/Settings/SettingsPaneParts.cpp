/*
 * Lays out what the simpler settings panes have in common: a page that scrolls vertically,
 * wrapping text, and a title over a note that is tied to a control. A pane calls settingsPanePage
 * once on itself and adds its sections to the returned column, while settingsTitledLabel builds
 * both its lines with settingsPaneText.
 */
#include "Kestrove/Settings/SettingsPaneParts.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Settings/SettingsView.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>


namespace kestrove::app {

QVBoxLayout* settingsPanePage(QWidget& pane, const char* name, SettingsTab tab)
{
    auto* outer = new QVBoxLayout(&pane);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&pane);
    scroll->setObjectName(QLatin1String(name));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    // Made without a parent, since setScrolledContent places it in the scroll area below, once its
    // column exists.
    auto* content = new QWidget;
    // The scroll area fills it with the application's window colour; the window paints the page.
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(0);
    setScrolledContent(*scroll, content, qt(settingsPaneTitle(tab)));
    layScrollBarOverContent(*scroll);
    stopOnlyWhileItScrolls(*scroll);
    return column;
}

ThemedLabel* settingsPaneText(const std::string& text, double points, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points));
    label->setWordWrap(true);
    // Plain text keeps markup characters in the text literal, where Qt's automatic format could
    // read them as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* settingsTitledLabel(const std::string& title, const std::string& note, QWidget& control)
{
    // The label has no parent yet, so it belongs to the caller until a layout or widget takes it.
    auto* label = new QWidget;
    auto* lines = new QVBoxLayout(label);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    ThemedLabel* titleLine = settingsPaneText(title, 13, Tokens::Palette::text1, label);
    ThemedLabel* noteLine = settingsPaneText(note, 11, Tokens::Palette::text2, label);
    lines->addWidget(titleLine);
    lines->addWidget(noteLine);
    nameByTitle(*titleLine, control);
    describeByLine(*noteLine, control);
    return label;
}

} // namespace kestrove::app
