/*
 * Draws the timeline's header controls and keeps them in step with the store. refresh() is the
 * hub: it copies the Project's page out of the store, has timelineControlsModel derive what shows
 * from it, the role and the choices, then relabels, shows or hides the items and emits
 * contentChanged. Store changes, a new Project, a new divider wish and choicesChanged() lead
 * there. The menus go the other way: their items are built from shown_ as a menu opens, and
 * choosing one writes through choices_.
 */
#include "Kestrove/ProjectPages/TimelineControls.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/HoverFade.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/UprightRule.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectPages/TimelinePill.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

// ---- The menu button ----------------------------------------------------------------------------

namespace {

constexpr double menuPadding = 8;
constexpr double menuHeight = 26;
constexpr double menuSymbol = 12;
constexpr double menuGap = 6;

QFont menuFont() { return systemFont(12, QFont::Medium); }

} // namespace

// The items function is kept and called afresh at each opening, so whatever it captures must
// outlive the button. The fixed size policy lets sizeHint() alone decide the size in a layout.
TimelineMenuButton::TimelineMenuButton(std::function<std::vector<Item>()> items, QWidget* parent)
    : QToolButton(parent), itemsNow_(std::move(items))
{
    new FocusMarkOver(*this, 6);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setPopupMode(QToolButton::InstantPopup);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hover_ = new HoverFade(this, [this] { update(); });
    menu_ = new QMenu(this);
    setMenu(menu_);
    // Built as it opens: rebuilding while an item's choice is handled would delete that item.
    connect(menu_, &QMenu::aboutToShow, this, &TimelineMenuButton::rebuildMenu);
}

void TimelineMenuButton::setLabel(const std::string& symbol, const std::string& words, const std::string& heard)
{
    const std::string& named = heard.empty() ? words : heard;
    if (symbol == symbol_ && words == words_ && named == heard_) return;
    symbol_ = symbol;
    words_ = words;
    heard_ = named;
    setAccessibleName(qt(heard_));
    // The width follows the words, so the layout has to ask sizeHint() again; a repaint alone
    // would leave the old width.
    updateGeometry();
    update();
}

void TimelineMenuButton::rebuildMenu()
{
    menu_->clear();
    // The list is a temporary that lives until the loop ends; items are taken by non-const
    // reference so that each choose can be moved into its handler.
    for (Item& item : itemsNow_()) {
        auto* action = addLiteralMenuItem(*menu_, qt(item.title));
        action->setCheckable(true);
        action->setChecked(item.on);
        // Chosen again while on, it stays chosen.
        connect(action, &QAction::triggered, this, [choose = std::move(item.choose)] {
            if (choose) choose();
        });
        if (item.dividerAfter) menu_->addSeparator();
    }
}

// Padding, symbol and gap add up to 8 * 2 + 12 + 6 = 34; words 50.3 wide make 84.3, rounded up to
// 85 so that the last letter is not cut.
QSize TimelineMenuButton::sizeHint() const
{
    const QFontMetricsF metrics(menuFont());
    const double width = menuPadding * 2 + menuSymbol + menuGap + metrics.horizontalAdvance(qt(words_));
    return {static_cast<int>(std::ceil(width)), static_cast<int>(menuHeight)};
}

// Paints everything itself without calling QToolButton, so no native frame or menu arrow appears.
// In a button 26 high the symbol stands at y 7, and the words start at x 26.
void TimelineMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pressed fill follows the button at once; the wash eases in and out.
    if (isDown()) {
        paintRoundedBody(painter, QRectF(rect()), 6, *this, Tokens::Palette::pressed, ControlPalette::clear, 0);
    } else if (hover_->level() > 0) {
        QColor wash = resolve(Tokens::Palette::hover, *this);
        // Scales the colour's own alpha, so a level of 0.5 shows the wash at half its strength.
        wash.setAlphaF(static_cast<float>(wash.alphaF() * hover_->level()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QColor ink = resolve(Tokens::Palette::text1, *this);
    const QRectF symbolBox(menuPadding, (height() - menuSymbol) / 2, menuSymbol, menuSymbol);
    drawSymbol(painter, symbol_, symbolBox, ink);
    painter.setFont(menuFont());
    painter.setPen(ink);
    painter.drawText(QRectF(symbolBox.right() + menuGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     qt(words_));
}

void TimelineMenuButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    hover_->setOn(true);
}

void TimelineMenuButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    hover_->setOn(false);
}

// ---- The controls ---------------------------------------------------------------------------------

TimelineControls::TimelineControls(AppModel& model, ProjectDetail project, TimelineChoices choices, bool divider,
                                   QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), choices_(std::move(choices)),
      dividerWanted_(divider)
{
    setObjectName(QStringLiteral("timelineControls"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(spacing);

    // The item functions read shown_ when a menu opens, not now: shown_ holds only its defaults
    // until the refresh() at the end of this constructor.
    status_ = new TimelineMenuButton(
        [this] {
            std::vector<TimelineMenuButton::Item> items;
            if (!shown_.status) return items;
            for (const TimelineStatusItem& item : shown_.status->items) {
                // Copied into the handler: item refers into shown_, which refresh() replaces,
                // perhaps before the choice is made.
                const auto filter = item.filter;
                items.push_back({item.title, item.on, filter == TimelineStatusFilter::everything, [this, filter] {
                                     // Read, change one field, write back: the person choice stays
                                     // as it stands.
                                     auto chosen = choices_.read();
                                     chosen.status = filter;
                                     choices_.write(chosen);
                                 }});
            }
            return items;
        },
        this);
    status_->setObjectName(QStringLiteral("timelineStatusMenu"));
    status_->setToolTip(qt(Copy::Timeline::statusFilterHelp));

    person_ = new TimelineMenuButton(
        [this] {
            std::vector<TimelineMenuButton::Item> items;
            if (!shown_.person) return items;
            for (const TimelinePersonItem& item : shown_.person->items) {
                // The item without an id is the one followed by the divider, and choosing it
                // writes an empty person choice.
                const auto id = item.id;
                items.push_back({item.title, item.on, !id, [this, id] {
                                     auto chosen = choices_.read();
                                     chosen.person = id;
                                     choices_.write(chosen);
                                 }});
            }
            return items;
        },
        this);
    person_->setObjectName(QStringLiteral("timelinePersonMenu"));
    person_->setToolTip(qt(Copy::Timeline::personFilterHelp));

    copy_ = new TimelinePill(std::string(Copy::Timeline::copyAsText), this);
    copy_->setObjectName(QStringLiteral("copyTimelineAsText"));
    copy_->setToolTip(qt(Copy::Timeline::copyAsTextHelp));
    connect(copy_, &QAbstractButton::clicked, this, &TimelineControls::copyAsText);

    divider_ = new UprightRule(this);
    divider_->setObjectName(QStringLiteral("timelineControlsDivider"));
    for (QWidget* item : {static_cast<QWidget*>(status_), static_cast<QWidget*>(person_),
                          static_cast<QWidget*>(copy_), divider_})
        row_->addWidget(item, 0, Qt::AlignVCenter);

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::timelines || property == StoreProperty::connection) refresh();
    });
    // Nobody outside can be connected yet, so this first contentChanged goes unheard; an owner has
    // to ask for the first width itself.
    refresh();
}

void TimelineControls::setProject(ProjectDetail project)
{
    if (project == project_) return;
    project_ = std::move(project);
    refresh();
}

void TimelineControls::setDivider(bool divider)
{
    if (divider == dividerWanted_) return;
    dividerWanted_ = divider;
    refresh();
}

void TimelineControls::choicesChanged()
{
    refresh();
}

void TimelineControls::refresh()
{
    // Reset first, so that a missing store or a Project without a page leaves no old page behind,
    // and copyAsText() then does nothing.
    page_.reset();
    if (const auto& store = model_.store()) {
        const auto& timelines = store->timelines();
        if (const auto found = timelines.find(project_.id); found != timelines.end()) page_ = found->second;
    }
    shown_ = timelineControlsModel(page_ ? &*page_ : nullptr, project_.role, choices_.read());
    if (shown_.status) status_->setLabel(shown_.status->symbol, shown_.status->label);
    if (shown_.person) person_->setLabel("line.3.horizontal.decrease", shown_.person->label, shown_.person->heard);
    const auto items = shownItems(dividerWanted_);
    for (QWidget* item : {static_cast<QWidget*>(status_), static_cast<QWidget*>(person_),
                          static_cast<QWidget*>(copy_), divider_})
        item->setVisible(std::find(items.begin(), items.end(), item) != items.end());
    // shown_ and the visibility are settled before the signal, so a listener that asks widthFor()
    // gets the new width.
    updateGeometry();
    emit contentChanged();
}

// refresh() sets visibility and widthFor() measures by this one list, so the two agree. When the
// model shows nothing the list is empty, without even the divider.
std::vector<QWidget*> TimelineControls::shownItems(bool divider) const
{
    std::vector<QWidget*> items;
    if (!shown_.shown) return items;
    if (shown_.status) items.push_back(status_);
    if (shown_.person) items.push_back(person_);
    items.push_back(copy_);
    if (divider) items.push_back(divider_);
    return items;
}

// Measures the wish passed in, not the current one, so an owner can compare both before calling
// setDivider(). Items 90, 110 and 100 wide give 300 + 2 * 14 = 328; a rule 1 wide makes it 343.
int TimelineControls::widthFor(bool divider) const
{
    int width = 0;
    const auto items = shownItems(divider);
    for (std::size_t i = 0; i < items.size(); ++i) width += items[i]->sizeHint().width() + (i > 0 ? spacing : 0);
    return width;
}

QSize TimelineControls::sizeHint() const
{
    return {widthFor(dividerWanted_), shown_.shown ? static_cast<int>(menuHeight) : 0};
}

void TimelineControls::copyAsText()
{
    if (!page_) return;
    const auto text = timelineCopyText(*page_, calendar(model_.timeReference()), choices_.read());
    if (text.empty()) return;
    Clipboard::copyPlainText(text);
    model_.showToast(std::string(Copy::Timeline::copiedAsText), Tone::positive, "checkmark.circle");
}

} // namespace kestrove::app
