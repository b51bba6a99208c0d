#include "Kestrove/Controls/SectionHeader.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/TextFade.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

SectionHeader::SectionHeader(std::string title, std::optional<int> count, QWidget* accessory, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    title_ = new ThemedLabel(QString::fromStdString(title), P::text1, this);
    title_->setObjectName("sectionTitle");
    title_->setFont(brandTitleFont());
    count_ = new RollingLabel(QString(), P::text3, this);
    count_->setObjectName("sectionCount");
    count_->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    // Title and count share their first baseline; the accessory sits centred.
    row->addWidget(title_, 0, Qt::AlignBottom);
    row->addWidget(count_, 0, Qt::AlignBottom);
    // Spacers get no layout spacing around them: at least 8 before the accessory.
    row->addSpacing(8);
    row->addStretch(1);
    setAccessory(accessory);
    // The title is the heading and says the count with it; the row holds the accessory, which stays
    // reachable after it.
    AccessibleActions::on(*title_).heading().countedBy(*count_);
    setCount(count);
}

void SectionHeader::setCount(std::optional<int> count) { setCount(count, Animation::brisk()); }

void SectionHeader::setCount(std::optional<int> count, const Animation& animation)
{
    const Animation played = motion(animation, reducesMotion());
    if (!count) {
        // The last count fades where it stood; the heading says none at once.
        if (count_->isVisible()) fadeOutWhereItStood(*count_, QSizeF(0, 0), played, this);
        count_->setText(QString());
        count_->setVisible(false);
        return;
    }
    const QString number = QString::number(*count);
    if (count_->isVisibleTo(this)) {
        count_->rollTo(number, played);
        return;
    }
    // A first count fades in: there is no number to roll from.
    count_->setText(number);
    count_->setVisible(true);
    if (isVisible()) ShiftFade{}.insert(*count_, played);
}

void SectionHeader::setTitle(const std::string& title, const Animation& animation)
{
    const QString text = QString::fromStdString(title);
    if (title_->text() == text) return;
    crossFadeText(*title_, text, motion(animation, reducesMotion()));
}

void SectionHeader::setAccessory(QWidget* accessory)
{
    if (accessory == accessory_) return;
    if (accessory_) {
        accessory_->hide();
        accessory_->deleteLater();
    }
    accessory_ = accessory;
    if (accessory) static_cast<QHBoxLayout*>(layout())->addWidget(accessory, 0, Qt::AlignVCenter);
    // A layout not yet laid out tells no one its size changed, so the one holding the header
    // would keep the height it measured before and lay it out short until its next full pass.
    updateGeometry();
}

QLabel* SectionHeader::titleLabel() const noexcept { return title_; }

QLabel* SectionHeader::countLabel() const noexcept { return count_->isVisibleTo(this) ? count_ : nullptr; }

IdentifierText::IdentifierText(const std::string& text, ThemedColor colour, QWidget* parent)
    : ThemedLabel(QString::fromStdString(text), colour, parent)
{
    setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    // A selectable label carries a whole text document, and a board shows hundreds of
    // identifiers: selection is made ready when the pointer or the focus first reaches it. Qt
    // gives a label that can take the focus its document too, so the click focus comes then.
    setFocusPolicy(Qt::NoFocus);
}

void IdentifierText::setIdentifier(const std::string& text)
{
    if (const QString shown = QString::fromStdString(text); this->text() != shown) setText(shown);
}

void IdentifierText::becomeSelectable()
{
    constexpr Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (focusPolicy() != Qt::ClickFocus) setFocusPolicy(Qt::ClickFocus);
    if (textInteractionFlags() != selectable) setTextInteractionFlags(selectable);
}

void IdentifierText::enterEvent(QEnterEvent* event)
{
    becomeSelectable();
    ThemedLabel::enterEvent(event);
}

void IdentifierText::focusInEvent(QFocusEvent* event)
{
    becomeSelectable();
    ThemedLabel::focusInEvent(event);
}

} // namespace kestrove::app
