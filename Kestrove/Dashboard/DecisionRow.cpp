#include "Kestrove/Dashboard/DecisionRow.h"

#include "Kestrove/Controls/TextFade.h"

#include "Kestrove/Dashboard/RowTexts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/ToneDisc.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace kestrove::app {

namespace P = Tokens::Palette;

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
    // What stands beside a part that comes or goes (the Task line) glides to its new place.
    bodyMotion_ = new LayoutMotion(*body_, {2});
    row->addWidget(body_);
    followState();
}

void DecisionRow::showItem(InboxItem item, bool primary, platform::Instant now)
{
    DecisionRowContent content = decisionRowContent(item, primary, secondaryButton_, now, platform::userLocale());
    // On the row's short animation, the one its hover changes on.
    const Animation* crossFade = item.key == item_.key ? &Animation::quick() : nullptr;
    item_ = std::move(item);
    primary_ = primary;
    if (content == content_) return;
    const auto isButton = [](DecisionRowAction action) { return action != DecisionRowAction::label; };
    const bool actionKept = content.action == content_.action;
    // A button that turns primary or back stays the one button, its looks cross-fading in its place.
    const bool buttonRestyled = !actionKept && isButton(content.action) && isButton(content_.action);
    content_ = std::move(content);
    // The row and what it shows stay, with the pointer over them and their hover: a newer record
    // takes its words in place. Only another kind of action is another control, fading in as the
    // one it follows fades where it stood, the words beside it gliding to the room it leaves them
    // (under Reduce Motion taking it at once); a row taken for another item shows its own at once.
    const auto changeAction = [this, actionKept, buttonRestyled](const Animation* fade) {
        if (buttonRestyled && fade && button_)
            crossFadeWords(*button_, [this] { styleButton(); }, *fade);
        else if (buttonRestyled)
            styleButton();
        else if (!actionKept)
            swapPart(*bodyRow_, action_, makeAction(), fade);
    };
    if (crossFade && (actionKept || !reducesMotion())) {
        bodyMotion_->play(*crossFade, [this, crossFade, changeAction] {
            showContent();
            changeAction(crossFade);
        });
    } else {
        showContent();
        changeAction(crossFade);
    }
    followState();
}

QWidget* DecisionRow::makeBody()
{
    auto* body = new QWidget(this);
    bodyRow_ = new QHBoxLayout(body);
    bodyRow_->setContentsMargins(bleed, 16, bleed, 16);
    bodyRow_->setSpacing(16);
    badge_ = new ToneDisc(36, 15, body);
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bodyRow_->addWidget(badge_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(5);
    title_ = rowText({}, P::text1, systemFont(15, QFont::DemiBold), body);
    title_->setElided(true);
    // The words beside an action of another width give or take its room on the row's curve.
    LayoutMotion::setSizeFollows(*title_);
    texts->addWidget(title_);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(7);
    dot_ = new RouteDot(content_.route, 7, body);
    dot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(dot_, 0, Qt::AlignVCenter);
    projectName_ = rowText({}, P::text2, systemFont(12), body);
    line->addWidget(projectName_);
    identifier_ = rowText({}, P::text3, systemFont(11, QFont::Medium, FontDesign::monospaced), body);
    line->addWidget(identifier_);
    line->addWidget(rowText("\u00B7", P::text3, systemFont(12), body));
    detail_ = rowText({}, P::text3, systemFont(12), body);
    detail_->setElided(true);
    LayoutMotion::setSizeFollows(*detail_);
    line->addWidget(detail_, 1);
    texts->addLayout(line);
    bodyRow_->addLayout(texts, 1);
    bodyRow_->addSpacing(12);

    age_ = rowText({}, P::text3, systemFont(12), body);
    bodyRow_->addWidget(age_, 0, Qt::AlignVCenter);
    action_ = makeAction();
    bodyRow_->addWidget(action_, 0, Qt::AlignVCenter);
    showContent();
    return body;
}

void DecisionRow::showContent()
{
    // Named by all it shows; its action is its hint.
    setAccessibleDescription(qt(content_.actionLabel));
    // Return presses the primary row's button, which is not read: the row, heard in its place,
    // tells the key.
    tellKey(*this, content_.action == DecisionRowAction::primaryButton ? QKeySequence(Qt::Key_Return) : QKeySequence());
    badge_->setLook(content_.symbol, content_.tone);
    title_->setText(qt(content_.title));
    dot_->setRoute(content_.route);
    projectName_->setText(qt(content_.projectName));
    showOptionalText(*identifier_, content_.identifier);
    detail_->setText(qt(content_.detail));
    age_->setText(qt(content_.age));
    if (button_) button_->setText(qt(content_.actionLabel));
    if (actionText_) actionText_->setText(qt(content_.actionLabel));
}

QWidget* DecisionRow::makeAction()
{
    QWidget* body = bodyRow_->parentWidget();
    button_ = nullptr;
    actionText_ = nullptr;
    switch (content_.action) {
    case DecisionRowAction::primaryButton:
    case DecisionRowAction::secondaryButton:
        button_ = new StyledButton(SecondaryButtonStyle{}, body);
        // Its width follows the row's curve as it takes the other look.
        LayoutMotion::setSizeFollows(*button_);
        styleButton();
        break;
    case DecisionRowAction::label:
        actionText_ = rowText(content_.actionLabel, P::text2, systemFont(12.5, QFont::Medium), body);
        actionText_->setMinimumWidth(72);
        actionText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    QWidget* action = button_ ? static_cast<QWidget*>(button_) : actionText_;
    // The action's words are the row's hint: its name does not say them too.
    AccessibleActions::on(*action).hidden();
    if (button_) {
        // The row is the keyboard's stop and opens the same item: focus on its button, which is
        // not read, would be a second stop heard as nothing.
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setText(qt(content_.actionLabel));
        connect(button_, &QAbstractButton::clicked, this, [open = open_] {
            if (*open) (*open)();
        });
    }
    return action;
}

void DecisionRow::styleButton()
{
    if (content_.action == DecisionRowAction::primaryButton) {
        button_->applyStyle(PrimaryButtonStyle{});
        button_->setTrailingSymbol("return");
        button_->setTrailingSymbolLook(8, 0.5);
        makeDefaultAction(*button_);
    } else {
        button_->applyStyle(SecondaryButtonStyle{});
        button_->setTrailingSymbol({});
        dropDefaultAction(*button_);
    }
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
    paintShownFocusMark(painter, 8);
    // The label draws in its own colour: a palette set on it from outside would not be seen.
    if (actionText_) actionText_->setColour(look.ink);
}

} // namespace kestrove::app
