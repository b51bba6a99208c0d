#include "Kestrove/Views/SettingsBlocks.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

ThemedLabel* settingsBlockText(const std::string& text, double points, QFont::Weight weight, ThemedColor colour,
                               bool wraps, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points, weight));
    label->setWordWrap(wraps);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The width a wrapping text of these blocks asks for, about what a wrapping label asks: they take
// the width they are given, and a text that asked for all of its length on one line would widen
// the cards and sheets that size themselves to what their content asks.
constexpr int settingsWrappingHintWidth = 280;

// The outline of the placeholders for lists still empty: dashed, rounded, just inside the edge.
void drawSettingsDashedOutline(QWidget& widget)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(resolve(P::line, widget), 1);
    pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

// One muted line in the dashed outline.
class SettingsDashedText final : public ThemedLabel {
public:
    SettingsDashedText(const std::string& text, QWidget* parent) : ThemedLabel(qt(text), P::text3, parent)
    {
        setFont(systemFont(13));
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ThemedLabel::paintEvent(event);
        drawSettingsDashedOutline(*this);
    }
};

// Muted wrapping text in the dashed outline, its lines 2 points apart.
class SettingsDashedNote final : public QWidget {
public:
    SettingsDashedNote(const std::string& text, QWidget* parent) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* lines = new LimitedLines(qt(text), systemFont(13), P::text3, 0, this, settingsWrappingHintWidth);
        lines->setLineGap(2);
        column->addWidget(lines);
    }

protected:
    void paintEvent(QPaintEvent*) override { drawSettingsDashedOutline(*this); }
};

} // namespace

SettingsFootnote::SettingsFootnote(const std::string& text, QWidget* parent)
    : ThemedLabel(qt(text), Tokens::Palette::text3, parent)
{
    setFont(systemFont(12));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setContentsMargins(14, 0, 14, 0);
}

SettingsGroup::SettingsGroup(std::optional<std::string> title, std::optional<std::string> footnote,
                             QWidget* accessory, QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (title || accessory) {
        header_ = new QWidget(this);
        header_->setMinimumHeight(24);
        auto* row = new QHBoxLayout(header_);
        row->setContentsMargins(14, 0, 2, 0);
        row->setSpacing(8);
        if (title) {
            title_ = settingsBlockText(*title, 12, QFont::DemiBold, Tokens::Palette::text2, false, header_);
            row->addWidget(title_, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        if (accessory) row->addWidget(accessory, 0, Qt::AlignVCenter);
        column->addWidget(header_);
    }
    if (content) column->addWidget(content);
    if (footnote) {
        footnote_ = new SettingsFootnote(*footnote, this);
        column->addWidget(footnote_);
    }
    // Entering it, a screen reader says which group the controls belong to: the "Edit" of one
    // titled group is told apart from the "Edit" of the next.
    if (title && !title->empty()) {
        setAccessibleName(qt(*title));
        AccessibleActions::on(*this).group({title_});
    }
}

QWidget* settingsGroup(const std::string& title, QWidget* accessory, QWidget* content, const std::string& footnote,
                       QWidget* parent)
{
    return new SettingsGroup(title.empty() ? std::nullopt : std::optional<std::string>(title),
                             footnote.empty() ? std::nullopt : std::optional<std::string>(footnote), accessory,
                             content, parent);
}

GroupedFormSection* settingsBox(QWidget* parent)
{
    auto* box = new GroupedFormSection(parent);
    box->setBoxLook();
    return box;
}

QWidget* settingsRow(const std::string& label, QWidget* trailing, bool quiet, QWidget* parent)
{
    return settingsRow(label, std::nullopt, trailing, quiet, parent);
}

QWidget* settingsRow(const std::string& label, const std::optional<std::string>& detail, QWidget* trailing,
                     bool quiet, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setMinimumHeight(40);
    auto* line = new QHBoxLayout(row);
    const int vertical = detail ? 10 : 6;
    line->setContentsMargins(14, vertical, 12, vertical);
    line->setSpacing(12);
    // Centred in a row taller than its text.
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addStretch(1);
    auto* text = new ThemedLabel(qt(label), quiet ? P::text2 : P::text1, row);
    text->setObjectName(QStringLiteral("settingsRowLabel"));
    text->setFont(systemFont(13));
    texts->addWidget(text);
    if (detail) {
        auto* shown = new LimitedLines(qt(*detail), systemFont(12), P::text3, 0, row, settingsWrappingHintWidth);
        shown->setObjectName(QStringLiteral("settingsRowDetail"));
        shown->setLineGap(2);
        texts->addSpacing(2);
        texts->addWidget(shown);
    }
    texts->addStretch(1);
    line->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        line->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
        // A switch or a picker is the label's control: it says the label as its name.
        if (qobject_cast<QAbstractButton*>(trailing) || (trailing->focusPolicy() & Qt::TabFocus))
            nameByTitle(*text, *trailing);
    }
    return row;
}

QWidget* settingsEmptyNote(const std::string& text, QWidget* parent)
{
    auto* note = new SettingsDashedNote(text, parent);
    note->setObjectName(QStringLiteral("settingsEmptyNote"));
    note->setContentsMargins(14, 10, 14, 10);
    return note;
}

QWidget* settingsEmptyRow(const std::string& text, QWidget* parent, int height, int inset)
{
    auto* row = new SettingsDashedText(text, parent);
    row->setObjectName(QStringLiteral("settingsEmptyRow"));
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setFixedHeight(height);
    row->setContentsMargins(inset, 0, inset, 0);
    return row;
}

ThemedLabel* settingsFootnote(const std::string& text, QWidget* parent)
{
    auto* note = new ThemedLabel(qt(text), P::text3, parent);
    note->setObjectName(QStringLiteral("settingsFootnote"));
    note->setFont(systemFont(12));
    note->setWordWrap(true);
    note->setContentsMargins(2, 0, 2, 0);
    return note;
}

StyledButton* settingsAddButton(const std::string& title, QWidget* parent)
{
    auto* button = new StyledButton(GhostButtonStyle{ControlSize::small}, parent);
    button->setText(qt(title));
    button->setLeadingSymbol("plus");
    return button;
}

QWidget* settingsTrailing(int spacing, QWidget* parent)
{
    auto* trailing = new QWidget(parent);
    auto* line = new QHBoxLayout(trailing);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return trailing;
}

ThemedLabel* settingsTrailingText(const std::string& text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text2, parent);
    label->setFont(systemFont(12));
    return label;
}

SettingsMenuPicker::SettingsMenuPicker(const std::string& accessibleName, std::vector<std::string> choices,
                                       QWidget* parent)
    : StyledButton(SecondaryButtonStyle{ControlSize::small}, parent), choices_(std::move(choices))
{
    setAccessibleName(qt(accessibleName));
    setTrailingSymbol("chevron.up.chevron.down");
    readAsPicker(*this);
    setChosen(0);
    connect(this, &QPushButton::clicked, this, [this] { openMenu(); });
}

void SettingsMenuPicker::setChosen(int index)
{
    if (index < 0 || index >= static_cast<int>(choices_.size())) return;
    chosen_ = index;
    setLiteralText(*this, qt(choices_[static_cast<std::size_t>(index)]));
    updateGeometry();
}

void SettingsMenuPicker::pick(int index)
{
    if (onPick_) onPick_(index);
}

void SettingsMenuPicker::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        auto* action = addLiteralMenuItem(*menu, qt(choices_[i]));
        action->setCheckable(true);
        action->setChecked(static_cast<int>(i) == chosen_);
        connect(action, &QAction::triggered, this, [this, i] { pick(static_cast<int>(i)); });
    }
    menu->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace kestrove::app
