#include "Kestrove/Board/BoardColumn.h"

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/ShadowHost.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Board/BoardCardSlot.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EdgeScroller.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyBoardChanges.h"
#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace kestrove::app {

namespace {

namespace ColumnText = Copy::ProjectBoard;

constexpr int columnHeaderHeight = 22;
constexpr int columnStackSpacing = 12;
// The list reaches 8 points up into the gap under the header.
constexpr int columnListPull = 8;
constexpr int columnListSpacing = 8;

ControlLook columnLightLook(const BoardColumnLook& look)
{
    ControlLook light;
    light.fill = look.wash;
    light.border = withOpacity(ViewColor::accent, look.borderOpacity);
    light.borderWidth = look.borderWidth;
    return light;
}

ControlTransition columnTransition(const Animation& animation)
{
    const auto& shown = motion(animation, reducesMotion());
    return {shown.duration, shown.curve};
}

} // namespace

// ---- Look ----------------------------------------------------------------------------------------

BoardColumnLook boardColumnLook(const BoardColumnInput& input)
{
    BoardColumnLook look;
    const auto category = input.stage.category;
    look.name = input.stage.name;
    look.nameColour = input.count != 0 ? ViewColor::text1 : ViewColor::text3;
    if (category == StageCategory::backlog)
        look.nameHelp = ColumnText::readinessWait;
    else if (category == StageCategory::ready)
        look.nameHelp = ColumnText::readyWait;
    look.note = input.note;
    if (input.arrivals >= 1) {
        look.arrivalsBadge = Copy::BoardChanges::plusCount(input.arrivals);
        look.arrivalsHelp = Copy::BoardChanges::arrivedSince(input.arrivals);
    }
    if (input.offersAdd) {
        look.addHelp = category == StageCategory::backlog ? platformKeyNames(ColumnText::newTaskWithKey)
                                                          : std::string(ColumnText::newTaskStartsInBacklog);
    }
    if (input.count == 0 && !input.isSlim) {
        if (input.isTargeted)
            look.emptyText = ColumnText::dropToMoveHere;
        else if (category == StageCategory::ready)
            look.emptyText = ColumnText::readyWait;
        else
            look.emptyText = ColumnText::noTasks;
    }
    const bool lit = input.isTargeted || input.isFocused;
    look.wash = lit ? ViewColor::accentWash : ControlPalette::clear;
    look.borderOpacity = input.isTargeted ? 0.7 : input.isFocused ? 0.35 : 0;
    look.borderWidth = input.isTargeted ? 1.5 : 1;
    look.accessibleLabel = ColumnText::columnLabel(input.stage.name, input.count, input.arrivals);
    return look;
}

// ---- Arrivals badge ------------------------------------------------------------------------------

// "+3" in the accent ink, fading in and out as arrivals come and go; a new count cross-fades from
// the one shown, on the same motion.
class BoardColumn::ArrivalsBadge final : public QWidget {
public:
    explicit ArrivalsBadge(QWidget* parent) : QWidget(parent)
    {
        setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        swap_ = new QObject(this);
        hide();
    }

    void apply(const std::optional<std::string>& text, const std::string& help)
    {
        setToolTip(qt(help));
        setAccessibleName(qt(help));
        if (text) {
            const QString next = qt(*text);
            if (wanted_ && opacity_ > 0 && next != text_) crossFadeFrom(text_);
            text_ = next;
            updateGeometry();
            if (!wanted_) {
                wanted_ = true;
                show();
                fadeTo(1);
            }
        } else if (wanted_) {
            wanted_ = false;
            fadeTo(0);
        }
        update();
    }

    bool wanted() const noexcept { return wanted_; }

    QSize sizeHint() const override
    {
        // Wide enough for the count it leaves too while the two cross-fade.
        const QFontMetricsF metrics(font());
        const double width = std::max(metrics.horizontalAdvance(text_),
                                      swapLevel_ < 1 ? metrics.horizontalAdvance(leaving_) : 0.0);
        return {static_cast<int>(std::ceil(width)), columnHeaderHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(resolve(ViewColor::accentInk, *this));
        if (swapLevel_ < 1) {
            painter.setOpacity(opacity_ * (1 - swapLevel_));
            painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, leaving_);
        }
        painter.setOpacity(opacity_ * swapLevel_);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    void fadeTo(double target)
    {
        const QPointer<ArrivalsBadge> self(this);
        animate(this, motion(Animation::quick(), reducesMotion()), 0, opacity_, target, [self, target](double value) {
            if (!self) return;
            self->opacity_ = value;
            if (value == target && target == 0 && !self->wanted_) self->hide();
            self->update();
        });
    }

    void crossFadeFrom(const QString& shown)
    {
        // A count already on its way out of an earlier change leaves from where the swap stands.
        leaving_ = swapLevel_ >= 0.5 ? shown : leaving_;
        stopAnimations(*swap_);
        const QPointer<ArrivalsBadge> self(this);
        animate(swap_, motion(Animation::quick(), reducesMotion()), 0, 0, 1, [self](double level) {
            if (!self) return;
            self->swapLevel_ = level;
            if (level >= 1) self->updateGeometry();
            self->update();
        });
    }

    QString text_;
    QString leaving_;
    QObject* swap_ = nullptr;
    double swapLevel_ = 1;
    bool wanted_ = false;
    double opacity_ = 0;
};

// ---- Column --------------------------------------------------------------------------------------

BoardColumn::BoardColumn(const BoardColumnInput& input, std::shared_ptr<EdgeScroller> scroller,
                         std::function<void()> add, QWidget* parent)
    : QWidget(parent), input_(input), look_(boardColumnLook(input)), scroller_(std::move(scroller)),
      add_(std::move(add))
{
    setAttribute(Qt::WA_Hover);
    auto* stack = new QVBoxLayout(this);
    // The list reaches into the bleed by the cards' outset; the stop and the header keep to the frame.
    stack->setContentsMargins(bleed - cardOutset, bleed, bleed - cardOutset, bleed);
    stack->setSpacing(0);

    stop_ = new RouteKestrove(input.count, input.route, this);
    auto* stopRow = new QHBoxLayout;
    stopRow->setContentsMargins(cardOutset, 0, 0, 0);
    stopRow->addWidget(stop_, 0, Qt::AlignLeft);
    stopRow->addStretch(1);
    stack->addLayout(stopRow);
    stack->addSpacing(columnStackSpacing);

    auto* header = new QWidget(this);
    header->setFixedHeight(columnHeaderHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(cardOutset, 0, cardOutset, 0);
    row->setSpacing(7);
    name_ = new ThemedLabel(QString(), ViewColor::text1, header);
    name_->setObjectName(QStringLiteral("columnName"));
    name_->setFont(systemFont(13, QFont::DemiBold));
    name_->setElided(true);
    row->addWidget(name_, 0);
    note_ = new ThemedLabel(QString(), ViewColor::text3, header);
    note_->setObjectName(QStringLiteral("columnNote"));
    note_->setFont(systemFont(12));
    note_->setToolTip(qt(ColumnText::completedLastSevenDays));
    row->addWidget(note_, 0);
    arrivals_ = new ArrivalsBadge(header);
    arrivals_->setObjectName(QStringLiteral("columnArrivals"));
    row->addWidget(arrivals_, 0);
    // At least 4 points between the texts and the button, besides the row's own spacing.
    row->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addButton_ = new IconButton(IconButtonStyle{22}, header);
    addButton_->setObjectName(QStringLiteral("columnAdd"));
    addButton_->setAccessibleName(qt(ColumnText::newTask));
    addButton_->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        const QRectF glyph(box.center().x() - 5.5, box.center().y() - 5.5, 11, 11);
        drawSymbol(painter, "plus", glyph, ink, 1.3);
    });
    connect(addButton_, &QAbstractButton::clicked, this, [this] {
        if (add_) add_();
    });
    row->addWidget(addButton_, 0);
    stack->addWidget(header);
    stack->addSpacing(columnStackSpacing - columnListPull);

    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("columnList"));
    new FocusMarkOver(*list_, 6);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setWidgetResizable(true);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    auto* content = new QWidget(list_);
    content->setAutoFillBackground(false);
    // A hovered card's shadow reaches past its own room, into the gaps and the bleed.
    ShadowHost::on(*content);
    cardsLayout_ = new QVBoxLayout(content);
    cardsLayout_->setContentsMargins(0, columnListSpacing, 0, columnListSpacing);
    cardsLayout_->setSpacing(columnListSpacing);
    empty_ = new ThemedLabel(QString(), ViewColor::text3, content);
    empty_->setObjectName(QStringLiteral("columnEmpty"));
    empty_->setFont(systemFont(12));
    empty_->setWordWrap(true);
    empty_->setContentsMargins(cardOutset, 2, cardOutset, 0);
    empty_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cardsLayout_->addWidget(empty_);
    cardsLayout_->addStretch(1);
    // The column's wash must show through.
    setScrolledContent(*list_, content, qt(Copy::ProjectBoard::columnCards));
    list_->installEventFilter(this);
    content->installEventFilter(this);
    stack->addWidget(list_, 1);

    light_ = new ControlFade(columnLightLook(look_), [this] { update(); }, this);
    // A group of its cards, named by its stage, count and arrivals: the name and the arrivals shown
    // in the header are said in that name, the new-Task button and the cards stay reachable.
    setAccessibleName(qt(look_.accessibleLabel));
    AccessibleActions::on(*this).group({name_, arrivals_});
    apply(input);
    // The first look shows at once.
    light_->moveTo(columnLightLook(look_), std::nullopt);
    registerWithScroller();
}

BoardColumn::~BoardColumn() = default;

std::string BoardColumn::space() const
{
    return "board-column-" + std::to_string(input_.stage.id);
}

bool BoardColumn::showsArrivals() const
{
    return arrivals_->wanted();
}

void BoardColumn::apply(const BoardColumnInput& input)
{
    const bool restaged = input.stage.id != input_.stage.id;
    const bool retargeted = input.isTargeted != input_.isTargeted;
    const bool relit = retargeted || input.isFocused != input_.isFocused;
    input_ = input;
    look_ = boardColumnLook(input);
    stop_->apply(input.count, input.route, &motion(Animation::gentle(), reducesMotion()));
    name_->setText(qt(look_.name));
    name_->setColour(look_.nameColour);
    name_->setToolTip(qt(look_.nameHelp));
    // The name is heard only in the column's name, so its help is heard with the column, unless
    // the empty list says the same words (an empty Ready column), which are then heard there once.
    setAccessibleDescription(look_.emptyText == look_.nameHelp ? QString() : qt(look_.nameHelp));
    note_->setVisible(look_.note.has_value());
    note_->setText(qt(look_.note.value_or(std::string())));
    arrivals_->apply(look_.arrivalsBadge, look_.arrivalsHelp);
    addButton_->setVisible(look_.addHelp.has_value());
    setKeyedToolTip(*addButton_, look_.addHelp.value_or(std::string()));
    empty_->setVisible(look_.emptyText.has_value());
    empty_->setText(qt(look_.emptyText.value_or(std::string())));
    setAccessibleName(qt(look_.accessibleLabel));
    // A drag's target lights on the brisk curve; the board's focus comes and goes on its standard one.
    if (relit)
        light_->moveTo(columnLightLook(look_), columnTransition(retargeted ? Animation::brisk() : Animation::standard()));
    if (restaged) registerWithScroller();
}

void BoardColumn::setCards(const std::vector<QWidget*>& cards, const std::vector<int>& spaceAbove, int spaceBelow)
{
    QWidget* content = list_->widget();
    // The cards and the room between them, in the order they stand.
    std::vector<QWidget*> items;
    items.reserve(cards.size() + 2);
    spaceAt_.assign(cards.size() + 1, nullptr);
    std::size_t usedSpaces = 0;
    const auto keepRoom = [&](int height, std::size_t index) {
        if (height <= 0) return;
        if (usedSpaces == spaces_.size()) {
            auto* space = new QWidget(content);
            space->setObjectName(QStringLiteral("columnSpace"));
            space->setAttribute(Qt::WA_TransparentForMouseEvents);
            space->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            spaces_.push_back(space);
        }
        QWidget* space = spaces_[usedSpaces++];
        space->setFixedHeight(height);
        spaceAt_[index] = space;
        items.push_back(space);
    };
    for (std::size_t index = 0; index < cards.size(); ++index) {
        keepRoom(index < spaceAbove.size() ? spaceAbove[index] : 0, index);
        items.push_back(cards[index]);
    }
    keepRoom(spaceBelow, cards.size());
    for (std::size_t index = usedSpaces; index < spaces_.size(); ++index) {
        cardsLayout_->removeWidget(spaces_[index]);
        spaces_[index]->hide();
    }

    const std::set<QWidget*> kept(items.begin(), items.end());
    for (auto* old : cards_) {
        // One taken out of the list (to play its leaving) is no longer the column's.
        if (old->parentWidget() != content) continue;
        if (kept.count(old) == 0) {
            cardsLayout_->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto* item = items[index];
        // Most passes keep the cards in their order: only one out of place is moved.
        const auto* standingItem = cardsLayout_->itemAt(static_cast<int>(index));
        if (standingItem && standingItem->widget() == item) {
            item->show();
            continue;
        }
        // A card moved further down stands here with the next card right behind it: taken out, it
        // goes back in where it now belongs, instead of every card it passed moving up one by one.
        if (QWidget* standing = standingItem ? standingItem->widget() : nullptr;
            standing && kept.count(standing) && cardsLayout_->indexOf(item) == static_cast<int>(index) + 1) {
            cardsLayout_->removeWidget(standing);
            item->show();
            continue;
        }
        cardsLayout_->removeWidget(item);
        if (item->parentWidget() != content) item->setParent(content);
        cardsLayout_->insertWidget(static_cast<int>(index), item);
        item->show();
    }
    cards_ = cards;
}

QWidget* BoardColumn::spaceAt(std::size_t index) const
{
    return index < spaceAt_.size() ? spaceAt_[index] : nullptr;
}

void BoardColumn::setCardSpacing(int spacing)
{
    cardsLayout_->setSpacing(spacing);
}

void followBoardWidth(QWidget& box, int width, const Animation* animation, int from, QWidget* held, int heldMargins,
                      QPointer<QObject>& motion)
{
    if (motion && from < 0 && motion->property("boardWidthTarget").toInt() == width) return;
    delete motion.data();
    const QPointer<QWidget> contents(held);
    const auto release = [contents] {
        if (!contents) return;
        contents->setMinimumWidth(0);
        contents->setMaximumWidth(QWIDGETSIZE_MAX);
    };
    const int start = from >= 0 ? from : box.width();
    // Under Reduce Motion it takes the width at once: what goes from the board has faded first.
    if (!animation || !box.isVisible() || start == width || reducesMotion()) {
        release();
        box.setFixedWidth(width);
        return;
    }
    if (held) held->setFixedWidth(std::max(start, width) - heldMargins);
    box.setFixedWidth(start);
    motion = new QObject(&box);
    motion->setProperty("boardWidthTarget", width);
    const QPointer<QWidget> guarded(&box);
    animate(
        motion, *animation, 0, start, width,
        [guarded](double shown) {
            if (guarded) guarded->setFixedWidth(static_cast<int>(std::lround(shown)));
        },
        release);
}

void BoardColumn::setWidth(int width, const Animation* animation, int from)
{
    const int start = from >= 0 ? from : this->width();
    // One that comes or goes keeps its cards as they stand at its whole width.
    QWidget* held = start == 0 || width == 0 ? list_->widget() : nullptr;
    if (!held) {
        list_->widget()->setMinimumWidth(0);
        list_->widget()->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    const int margins = 2 * (bleed - cardOutset);
    followBoardWidth(*this, width, animation, from, held, margins, widthMotion_);
    // Its cards follow on the same curve, each laid out once at its new width; at once when the
    // column's width is taken at once or its cards are held. A pass that asks for no curve lets a
    // running change go on.
    if (!held && widthMotion_ && !animation) return;
    const Animation* follows = widthMotion_ && !held ? animation : nullptr;
    for (QWidget* card : cards_)
        if (auto* slot = dynamic_cast<BoardCardSlot*>(card); slot && slot->parentWidget() == list_->widget())
            slot->followWidth(width - margins, follows);
}

void BoardColumn::registerWithScroller()
{
    if (!scroller_) return;
    scroller_->setScrollView(input_.stage.id, list_);
    reportArea();
}

void BoardColumn::reportArea()
{
    if (!scroller_) return;
    const QRect frame = list_->geometry();
    const double top = frame.top();
    scroller_->setArea(input_.stage.id, top, std::max(top, static_cast<double>(frame.top() + frame.height())));
}

bool BoardColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) reportArea();
    if (watched == list_->widget() && event->type() == QEvent::LayoutRequest) {
        // The cards were just laid out in the height the list had: one that grew (as the column
        // narrows) squeezed those above it up by its growth. The list takes the height they need
        // now, at once, and lays them out again there, before anything is drawn.
        QEvent relayout(QEvent::LayoutRequest);
        QApplication::sendEvent(list_, &relayout);
    }
    return QWidget::eventFilter(watched, event);
}

void BoardColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& shown = light_->current();
    paintRoundedBody(painter, QRectF(rect()), cornerRadius, *this, shown.fill, shown.border, shown.borderWidth);
}

} // namespace kestrove::app
