#include "Kestrove/Settings/SettingsPaneParts.h"

#include "Kestrove/Controls/ControlText.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

QVBoxLayout* settingsPanePage(QWidget& pane, const char* name)
{
    auto* outer = new QVBoxLayout(&pane);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&pane);
    scroll->setObjectName(QLatin1String(name));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    // The scroll area fills it with the application's window colour; the window paints the page.
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(0);
    scroll->setWidget(content);
    return column;
}

ThemedLabel* settingsPaneText(const std::string& text, double points, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* settingsTitledLabel(const std::string& title, const std::string& note, QWidget* parent)
{
    auto* label = new QWidget(parent);
    auto* lines = new QVBoxLayout(label);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(settingsPaneText(title, 13, Tokens::Palette::text1, label));
    lines->addWidget(settingsPaneText(note, 11, Tokens::Palette::text2, label));
    label->setAccessibleName(qt(title));
    return label;
}

SettingsPicker::SettingsPicker(std::vector<std::string> options, QWidget* parent)
    : StyledButton(SecondaryButtonStyle{ControlSize::regular}, parent), options_(std::move(options))
{
    setTrailingSymbol("chevron.up.chevron.down");
    int widest = 0;
    const QFontMetrics metrics(font());
    for (const auto& option : options_) widest = std::max(widest, metrics.horizontalAdvance(qt(option)));
    setMinimumWidth(widest + 44);
    connect(this, &QPushButton::clicked, this, [this] { openMenu(); });
}

void SettingsPicker::setCurrent(int index)
{
    current_ = index;
    setText(index >= 0 && index < static_cast<int>(options_.size()) ? qt(options_[static_cast<std::size_t>(index)])
                                                                    : QString());
}

void SettingsPicker::choose(int index)
{
    if (choose_) choose_(index);
}

void SettingsPicker::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* checked = nullptr;
    for (int index = 0; index < static_cast<int>(options_.size()); ++index) {
        QAction* action = menu->addAction(qt(options_[static_cast<std::size_t>(index)]));
        action->setCheckable(true);
        action->setChecked(index == current_);
        if (index == current_) checked = action;
        connect(action, &QAction::triggered, this, [this, index] { choose(index); });
    }
    // As a pop-up menu opens: the chosen entry over the button.
    menu->popup(mapToGlobal(QPoint(0, 0)), checked);
}

} // namespace kestrove::app
