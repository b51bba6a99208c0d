/*
 * Draws one selectable card per role and turns the chosen one into setup progress. The faces for a
 * given choice are worked out by aboutYouCards, which both the first build and later changes of
 * choice read. The card, mark and symbol vectors run parallel to that list, so one index means the
 * same role in each. A click goes through chooseCard, which changes choice_ and the look; the
 * model gets the role in continueSetup.
 */
#include "Kestrove/Setup/AboutYouStop.h"

#include "Kestrove/Platform/ArrowChoices.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Setup/SetupPage.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

// Support has no return of its own: it breaks out of the switch and shares the bubble with a value
// outside the enumeration. With no default case, a compiler that checks switches can point out a
// role added later.
std::string_view aboutYouSymbol(SetupRole role)
{
    switch (role) {
    case SetupRole::software: return "chevron.left.forwardslash.chevron.right";
    case SetupRole::design: return "paintbrush.pointed";
    case SetupRole::operations: return "doc.text";
    case SetupRole::support: break;
    }
    return "bubble.left";
}

// The order here is the order of the cards and of the indices in cards_, marks_ and symbols_. A
// role left out gets no card.
constexpr SetupRole aboutYouRoles[] = {SetupRole::software, SetupRole::design, SetupRole::operations,
                                       SetupRole::support};

} // namespace

std::vector<AboutYouCard> aboutYouCards(SetupRole choice)
{
    std::vector<AboutYouCard> cards;
    for (const SetupRole role : aboutYouRoles)
        cards.push_back({role, Copy::Setup::AboutYou::roleLabel(role), Copy::Setup::AboutYou::roleLine(role),
                         aboutYouSymbol(role), role == choice});
    return cards;
}

// Progress that exists but holds no role yet falls back to the preset too.
SetupRole restoredAboutYouChoice(const std::optional<SetupProgress>& progress, SetupRole preset)
{
    return progress && progress->role ? *progress->role : preset;
}

// The role is set on a copy, so the caller's progress stays as it was until the result is stored.
std::optional<SetupProgress> continuedAboutYou(const std::optional<SetupProgress>& progress, SetupRole choice)
{
    if (!progress) return std::nullopt;
    SetupProgress copy = *progress;
    copy.chooseRole(choice);
    return copy;
}

RadioMark::RadioMark(bool selected, QWidget* parent) : QWidget(parent), selection_(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("radioMark"));
    setFixedSize(18, 18);
    AccessibleActions::on(*this).hidden();
}

void RadioMark::setSelection(double amount, bool grows)
{
    // Held to 0 to 1, as the value serves as an opacity and scales the dot: 1.04 becomes 1.
    selection_ = std::clamp(amount, 0.0, 1.0);
    grows_ = grows;
    update();
}

void RadioMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    // Ring and disc cross-fade: at 0.25 the ring has opacity 0.75 and the disc 0.25, with a
    // growing dot of radius 0.875. At exactly 0 or 1 just one of them is drawn.
    if (selection_ < 1) {
        painter.setOpacity(1 - selection_);
        painter.setPen(QPen(resolve(Tokens::Palette::lineStrong, *this), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half the 1.5 pen, which keeps the stroke's outer edge inside the widget.
        painter.drawEllipse(frame.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    if (selection_ > 0) {
        painter.setOpacity(selection_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF2, 0xC4, 0x3A));
        painter.drawEllipse(frame);
        // The dot grows into the disc as the choice lands.
        const double dot = grows_ ? 3.5 * selection_ : 3.5;
        painter.setBrush(QColor(0x11, 0x11, 0x11));
        painter.drawEllipse(QRectF(frame.center() - QPointF(dot, dot), QSizeF(2 * dot, 2 * dot)));
    }
}

AboutYouStop::AboutYouStop(AppModel& model, SetupRole choice, QWidget* parent)
    : QWidget(parent), model_(model), choice_(restoredAboutYouChoice(model.setup(), choice))
{
    setObjectName(QStringLiteral("aboutYouStop"));
    namespace A = Copy::Setup::AboutYou;
    page_ = new SetupPage(model, {SetupStop::aboutYou, std::string(A::question), std::string(A::followsAnswer),
                                  std::nullopt},
                          this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(page_);
    page_->content()->addSpacing(44);
    cardBox_ = new QWidget(page_);
    cardBox_->setObjectName(QStringLiteral("aboutYouCards"));
    cardColumn_ = new QVBoxLayout(cardBox_);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    cardColumn_->setSpacing(6);
    page_->content()->addWidget(cardBox_);
    buildCards();
    // Skipping does not go through continueSetup, so the choice on screen is not recorded here.
    page_->buttons()->addWidget(
        setupQuietButton(std::string(Copy::Setup::skipForNow), [&model] { model.skipSetupStop(); }, page_));
    page_->buttons()->addWidget(setupPrimaryButton(std::string(Copy::Setup::continueButton), false,
                                                   [this] { continueSetup(); }, page_));
}

// Runs once, from the constructor, after cardBox_ and cardColumn_ exist; it appends to the three
// vectors without clearing them.
void AboutYouStop::buildCards()
{
    for (const auto& face : aboutYouCards(choice_)) {
        SetupChoiceCard::Options options;
        options.title = face.title;
        options.detail = face.detail;
        options.selected = face.selected;
        options.padding = QMargins(16, 14, 16, 14);
        options.detailSize = 13;
        options.bordered = false;
        auto* tile = new QWidget;
        tile->setFixedSize(20, 36);
        auto* tileRow = new QHBoxLayout(tile);
        tileRow->setContentsMargins(0, 0, 0, 0);
        // Starts at one of the two inks that chooseCard mixes between, so an ease begins without a
        // jump in colour.
        auto* symbol = new SymbolView(std::string(face.symbol), 15,
                                      face.selected ? Tokens::Palette::text1 : Tokens::Palette::text2, tile);
        symbol->setWeight(1.15);
        tileRow->addWidget(symbol, 0, Qt::AlignCenter);
        // Copied for the click handler, which outlives the list that face refers to.
        const SetupRole role = face.role;
        auto* mark = new RadioMark(face.selected);
        auto* card = new SetupChoiceCard(std::move(options), [this, role] { chooseCard(role); }, tile, mark, cardBox_);
        card->setObjectName(QStringLiteral("aboutYouCard"));
        cardColumn_->addWidget(card);
        cards_.push_back(card);
        marks_.push_back(mark);
        symbols_.push_back(symbol);
    }
    // The cards are one answer among them: one Tab stop, the arrows choosing as they move.
    std::vector<QAbstractButton*> choices(cards_.begin(), cards_.end());
    // The chosen index is worked out from choice_ at each call, so it follows later changes; -1
    // means no card is chosen.
    new ArrowChoices(std::move(choices), [this] {
        const auto roles = aboutYouCards(choice_);
        const auto chosen = std::find_if(roles.begin(), roles.end(), [](const AboutYouCard& card) { return card.selected; });
        return chosen == roles.end() ? -1 : int(chosen - roles.begin());
    }, this);
}

void AboutYouStop::chooseCard(SetupRole role)
{
    // Choosing the same role again must not cut short an ease that is still running.
    if (role == choice_) return;
    choice_ = role;
    // The old motion goes before the marks are read, so the new one starts from settled values.
    // Deleting null the first time does nothing.
    delete selectionMotion_;
    selectionMotion_ = new QObject(this);
    const bool reduced = reducesMotion();
    const Animation& animation = motion(Animation::brisk(), reduced);
    const auto faces = aboutYouCards(choice_);
    for (std::size_t i = 0; i < faces.size() && i < cards_.size(); ++i) {
        const bool chosen = faces[i].selected;
        cards_[i]->setSelected(chosen);
        const double from = marks_[i]->selection();
        const double to = chosen ? 1 : 0;
        // Each mark starts from where it stands: if design is at 0.6 when operations is chosen,
        // design eases from 0.6 to 0 and operations from 0 to 1, while a mark resting at 0 is
        // skipped.
        if (from == to) continue;
        // The symbol's ink eases with the card, from soft ink to ink.
        animate(selectionMotion_, animation, 0, from, to,
                [card = QPointer<SetupChoiceCard>(cards_[i]), mark = QPointer<RadioMark>(marks_[i]),
                 symbol = QPointer<SymbolView>(symbols_[i]), reduced](double amount) {
                    if (card) card->setSelection(amount);
                    if (mark) mark->setSelection(amount, !reduced);
                    if (symbol) symbol->setColour(mix(Tokens::Palette::text2, Tokens::Palette::text1, amount));
                });
    }
}

void AboutYouStop::continueSetup()
{
    // With no progress there is nothing to store, and the stop just moves on. Otherwise the role
    // is set and saved before the move.
    if (auto next = continuedAboutYou(model_.setup(), choice_)) {
        model_.setSetup(std::move(next));
        model_.saveSetup();
    }
    model_.advanceSetup(SetupDirection::forward);
}

} // namespace kestrove::app
