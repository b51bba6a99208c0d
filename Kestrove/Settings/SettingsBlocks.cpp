/*
 * Supplies the building blocks of a settings page: a group with heading and footnote, a rounded
 * box of rows, and dashed placeholders for empty lists. A SettingsGroup stacks its parts around
 * content such as a SettingsBox, and the box stacks the rows given to addRow. Box and row share
 * the drawing of lines: the box paints the outer border, and a SettingsRow paints a rule along its
 * own top unless it lies at the box's top edge.
 */
#include "Kestrove/Settings/SettingsBlocks.h"

#include "Kestrove/Controls/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {


constexpr double settingsBoxRadius = 10;

ThemedLabel* settingsBlockText(const std::string& text, double points, QFont::Weight weight, ThemedColor colour,
                               bool wraps, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points, weight));
    label->setWordWrap(wraps);
    // Shows the text exactly as written. Left to detect the format, a label may take angle
    // brackets in a name for markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The dashed outline of both empty placeholders, 1 wide inside the widget's edge.
void paintSettingsDashes(QWidget& widget)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(resolve(Tokens::Palette::line, widget), 1);
    // Dash lengths count in pen widths, so with a pen of 1 this is 4 drawn and 3 left blank.
    pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen of 1 spreads 0.5 to either side of its path. Pulling the path in by 0.5 keeps the
    // stroke inside the widget, and a radius of 9.5 gives the outer edge its full 10.
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), settingsBoxRadius - 0.5,
                            settingsBoxRadius - 0.5);
}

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
    // Either one is enough to need the header. With neither, header_ stays unset and the content
    // starts at the top.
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
        // Pushes the accessory to the right edge, even when there is no title.
        row->addStretch(1);
        if (accessory) row->addWidget(accessory, 0, Qt::AlignVCenter);
        column->addWidget(header_);
    }
    if (content) column->addWidget(content);
    if (footnote) {
        footnote_ = new SettingsFootnote(*footnote, this);
        column->addWidget(footnote_);
    }
}

SettingsBox::SettingsBox(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this))
{
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
}

void SettingsBox::addRow(QWidget* row)
{
    // The row must be the box's direct child, since SettingsRow checks its parent's type and its
    // own y to decide whether to draw a rule. The layout's zero margins put the first row at y 0.
    row->setParent(this);
    rows_->addWidget(row);
}

void SettingsBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
    painter.setBrush(resolve(Tokens::Palette::sunken, *this));
    // The same inset of 0.5 as the dashes, so border and placeholder have matching corners.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), settingsBoxRadius - 0.5,
                            settingsBoxRadius - 0.5);
}

SettingsRow::SettingsRow(const std::string& label, std::optional<std::string> detail, bool quiet, QWidget* trailing,
                         QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(40);
    auto* row = new QHBoxLayout(this);
    // A second line of text gets more air: 10 above and below instead of 6.
    const int vertical = detail ? 10 : 6;
    row->setContentsMargins(14, vertical, 12, vertical);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    label_ = settingsBlockText(label, 13, QFont::Normal, quiet ? Tokens::Palette::text2 : Tokens::Palette::text1,
                               true, this);
    texts->addWidget(label_);
    if (detail) {
        detail_ = settingsBlockText(*detail, 12, QFont::Normal, Tokens::Palette::text3, true, this);
        texts->addWidget(detail_);
    }
    // The texts take the spare width and wrap within it, leaving the trailing widget at the right.
    row->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

// Three rows in a box give two rules, above the second and the third. The position is read at
// paint time, so whichever row lies at the top goes without.
void SettingsRow::paintEvent(QPaintEvent*)
{
    // At a box's top the box's own border is the rule, and it follows the rounded corners.
    if (y() == 0 && dynamic_cast<const SettingsBox*>(parentWidget()) != nullptr) return;
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), resolve(Tokens::Palette::line, *this));
}

SettingsAddButton::SettingsAddButton(const std::string& title, QWidget* parent)
    : StyledButton(GhostButtonStyle{ControlSize::small}, parent)
{
    setText(qt(title));
    setLeadingSymbol("plus");
}

SettingsEmptyRow::SettingsEmptyRow(const std::string& text, int height, int inset, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, 0, inset, 0);
    text_ = settingsBlockText(text, 13, QFont::Normal, Tokens::Palette::text3, false, this);
    // The height is fixed, so a long text is cut short with an ellipsis instead of wrapping.
    // SettingsEmptyNote does the opposite: it wraps and has no fixed height.
    text_->setElided(true);
    row->addWidget(text_, 1, Qt::AlignVCenter);
}

void SettingsEmptyRow::paintEvent(QPaintEvent*)
{
    paintSettingsDashes(*this);
}

SettingsEmptyNote::SettingsEmptyNote(const std::string& text, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    text_ = settingsBlockText(text, 13, QFont::Normal, Tokens::Palette::text3, true, this);
    row->addWidget(text_, 1);
}

void SettingsEmptyNote::paintEvent(QPaintEvent*)
{
    paintSettingsDashes(*this);
}

} // namespace kestrove::app
