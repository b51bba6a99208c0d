#include "Kestrove/Dashboard/DecisionRow.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/ToneDisc.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

ThemedLabel* decisionRowText(const std::string& text, const ThemedColor& colour, const QFont& font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

DecisionRowContent decisionRowContent(const InboxItem& item, bool primary, bool secondaryButton,
                                      platform::Instant now, std::string_view locale)
{
    DecisionRowContent content;
    content.symbol = std::string(inboxSymbol(item.kind));
    content.tone = inboxTone(item.kind);
    content.title = item.title;
    content.projectName = item.project.name;
    content.route = item.project.routeColour;
    if (item.task) content.identifier = item.task->identifier;
    content.detail = item.detail;
    content.age = Copy::namedRelativeAge(item.occurredAt, now, locale);
    content.actionLabel = item.actionLabel;
    content.action = primary           ? DecisionRowAction::primaryButton
                     : secondaryButton ? DecisionRowAction::secondaryButton
                                       : DecisionRowAction::label;
    return content;
}

ControlLook decisionRowLook(bool hovered, bool primary)
{
    ControlLook look;
    look.fill = hovered && !primary ? ControlPalette::hoverWash : ControlPalette::clear;
    look.ink = hovered ? P::text1 : P::text2;
    return look;
}

DecisionRow::DecisionRow(InboxItem item, bool primary, bool secondaryButton, std::function<void()> open,
                         QWidget* parent)
    : DecisionRow(std::move(item), primary, secondaryButton, std::move(open), platform::SystemWallClock().now(), parent)
{
}

DecisionRow::DecisionRow(InboxItem item, bool primary, bool secondaryButton, std::function<void()> open,
                         platform::Instant now, QWidget* parent)
    : ControlButton<QAbstractButton>(parent)
    , item_(std::move(item))
    , primary_(primary)
    , secondaryButton_(secondaryButton)
    , content_(decisionRowContent(item_, primary, secondaryButton, now, platform::userLocale()))
    , open_(std::make_shared<std::function<void()>>(std::move(open)))
{
    setObjectName(QStringLiteral("decisionRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One button for assistive technologies: the row and its own button open the same item.
    AccessibleActions::on(*this).oneElement(QAccessible::Button);
    connect(this, &QAbstractButton::clicked, this, [open = open_] {
        if (*open) (*open)();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    body_ = makeBody();
    row->addWidget(body_);
    followState();
}

void DecisionRow::showItem(InboxItem item, bool primary, platform::Instant now)
{
    DecisionRowContent content = decisionRowContent(item, primary, secondaryButton_, now, platform::userLocale());
    item_ = std::move(item);
    primary_ = primary;
    if (content == content_) return;
    content_ = std::move(content);
    // The row stays, with the pointer over it; what it shows is made again.
    swapPart(*layout(), body_, makeBody());
    followState();
}

QWidget* DecisionRow::makeBody()
{
    // Named by all it shows; its action is its hint.
    setAccessibleDescription(qt(content_.actionLabel));
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(bleed, 16, bleed, 16);
    row->setSpacing(16);
    auto* badge = new ToneDisc(36, 15, body);
    badge->setLook(content_.symbol, content_.tone);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(badge, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(5);
    auto* title = decisionRowText(content_.title, P::text1, systemFont(15, QFont::DemiBold), body);
    title->setElided(true);
    texts->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(7);
    auto* dot = new RouteDot(content_.route, 7, body);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(dot, 0, Qt::AlignVCenter);
    line->addWidget(decisionRowText(content_.projectName, P::text2, systemFont(12), body));
    if (content_.identifier)
        line->addWidget(
            decisionRowText(*content_.identifier, P::text3, systemFont(11, QFont::Medium, FontDesign::monospaced), body));
    line->addWidget(decisionRowText("\u00B7", P::text3, systemFont(12), body));
    auto* detail = decisionRowText(content_.detail, P::text3, systemFont(12), body);
    detail->setElided(true);
    line->addWidget(detail, 1);
    texts->addLayout(line);
    row->addLayout(texts, 1);
    row->addSpacing(12);

    row->addWidget(decisionRowText(content_.age, P::text3, systemFont(12), body), 0, Qt::AlignVCenter);

    button_ = nullptr;
    actionText_ = nullptr;
    switch (content_.action) {
    case DecisionRowAction::primaryButton:
        button_ = new StyledButton(PrimaryButtonStyle{}, body);
        button_->setTrailingSymbol("return");
        button_->setTrailingSymbolLook(8, 0.5);
        makeDefaultAction(*button_);
        break;
    case DecisionRowAction::secondaryButton: button_ = new StyledButton(SecondaryButtonStyle{}, body); break;
    case DecisionRowAction::label:
        actionText_ = decisionRowText(content_.actionLabel, P::text2, systemFont(12.5, QFont::Medium), body);
        actionText_->setMinimumWidth(72);
        actionText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(actionText_, 0, Qt::AlignVCenter);
        break;
    }
    // The action's words are the row's hint: its name does not say them too.
    if (QWidget* action = button_ ? static_cast<QWidget*>(button_) : actionText_) AccessibleActions::on(*action).hidden();
    if (button_) {
        // The row is the keyboard's stop and opens the same item: focus on its button, which is
        // not read, would be a second stop heard as nothing.
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setText(qt(content_.actionLabel));
        connect(button_, &QAbstractButton::clicked, this, [open = open_] {
            if (*open) (*open)();
        });
        row->addWidget(button_, 0, Qt::AlignVCenter);
    }
    return body;
}

QSize DecisionRow::sizeHint() const { return layout()->sizeHint(); }

QSize DecisionRow::minimumSizeHint() const { return layout()->minimumSize(); }

ControlLook DecisionRow::lookNow() const { return decisionRowLook(hovered(), primary_); }

double DecisionRow::cornerRadius() const { return 0; }

void DecisionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& look = fade().current();
    paintRoundedBody(painter, QRectF(rect()), 8, *this, look.fill, ControlPalette::clear, 0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(bleed, height() - 1, std::max(0, width() - 2 * bleed), 1), resolve(P::line, *this));
    // The label draws in its own colour: a palette set on it from outside would not be seen.
    if (actionText_) actionText_->setColour(look.ink);
}

} // namespace kestrove::app
