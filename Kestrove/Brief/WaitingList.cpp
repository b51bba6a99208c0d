/*
 * Shows the work that waits in a brief as a stack of tiers: one panel for the batches, and rows of
 * decisions or questions for the others. The constructor builds the frame of each tier once;
 * placeRows then fills it, and runs again for a newer brief so that rows still wanted can stay and
 * be updated. tiers_ runs parallel to content_.tiers and is matched by position, so setWaiting
 * suits only a brief whose shape() equals the one the list was built from. BatchPanel follows the
 * same pattern, with its content and review items replaced by setBatches.
 */
#include "Kestrove/Brief/WaitingList.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Brief/BriefSectionFrame.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Dashboard/DecisionRow.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyCommandBar.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

ThemedLabel* waitingText(std::string_view text, const ThemedColor& colour, const QFont& font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

// A widget with a 1-point line of `colour` over its top edge, drawn over its children and
// starting `indent` in from the leading edge.
class WaitingRuledBox final : public QWidget {
public:
    WaitingRuledBox(const ThemedColor& colour, int indent, QWidget* parent) : QWidget(parent), indent_(indent)
    {
        // The line is in no layout: it takes no room from the rows, and resizeEvent has to place
        // it.
        rule_ = new WaitingRule(colour, this);
        // A row the focus is in draws its ring along the top edge: the line goes under that row
        // meanwhile, where over it, it hid the ring's top.
        connect(qApp, &QApplication::focusChanged, this, [this] { stackRule(); });
    }

    void setColour(const ThemedColor& colour) { rule_->setColour(colour); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // A box 300 wide with an indent of 18 gets a line from 18 on, 282 wide; a box narrower
        // than its indent gets width 0 instead of a negative one.
        rule_->setGeometry(indent_, 0, std::max(0, width() - indent_), 1);
        // Children added later are stacked above older ones, so a row placed since the last call
        // may cover the line.
        stackRule();
    }

private:
    void stackRule()
    {
        // The focus may be deep inside a row, so this climbs to the box's direct child, as
        // stackUnder works only between siblings. With the focus elsewhere the climb ends at null,
        // and the line goes on top.
        QWidget* row = QApplication::focusWidget();
        while (row && row->parentWidget() != this) row = row->parentWidget();
        if (row && row != rule_)
            rule_->stackUnder(row);
        else
            rule_->raise();
    }

    // The line itself, as a widget of its own, since what the box paints would lie under its
    // children.
    class WaitingRule final : public QWidget {
    public:
        WaitingRule(const ThemedColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
        {
            // The line lies over the rows, so it lets clicks through to them.
            setAttribute(Qt::WA_TransparentForMouseEvents);
            AccessibleActions::on(*this).hidden();
        }

        void setColour(const ThemedColor& colour)
        {
            // Storing the colour does not repaint by itself; update() asks for that.
            colour_ = colour;
            update();
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), resolve(colour_, *this));
        }

    private:
        ThemedColor colour_;
    };

    int indent_;
    WaitingRule* rule_;
};

// One kind of waiting work: its symbol, "3 reviews" and the Tasks it names.
QWidget* batchPanelRow(const BatchRowContent& line, QWidget* parent)
{
    // A row without a rule still gets the box, with a clear line, so that showBatchRow can colour
    // it when the row changes place.
    auto* row = new WaitingRuledBox(line.rule ? P::lineSoft : ControlPalette::clear, 0, parent);
    row->setObjectName(QStringLiteral("batchRow"));
    row->setMinimumHeight(46);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* symbol = new SymbolView(line.symbol, 13, toneColor(line.tone), row);
    symbol->setWeight(1.3);
    auto* symbolCell = new QWidget(row);
    // The fixed cell gives symbols of different widths the same room and keeps the labels in line.
    symbolCell->setFixedWidth(16);
    auto* symbolLayout = new QHBoxLayout(symbolCell);
    symbolLayout->setContentsMargins(0, 0, 0, 0);
    symbol->setParent(symbolCell);
    symbolLayout->addWidget(symbol, 0, Qt::AlignCenter);
    layout->addWidget(symbolCell, 0, Qt::AlignVCenter);
    auto* label = waitingText(line.label, P::text1, systemFont(14, QFont::DemiBold), row);
    // showBatchRow finds the two labels by these object names, so a change here has to be made
    // there too.
    label->setObjectName(QStringLiteral("batchLabel"));
    // With the fixed width the identifiers start at the same place in each row: 16 + 14 + 220 + 14
    // = 264. A longer label is elided.
    label->setFixedWidth(220);
    label->setElided(true);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    auto* identifiers = waitingText(line.identifiers, P::text3, systemFont(12.5), row);
    identifiers->setObjectName(QStringLiteral("batchIdentifiers"));
    identifiers->setElided(true);
    layout->addWidget(identifiers, 1, Qt::AlignVCenter);
    return row;
}

// A kind still waiting in a newer brief: its words cross-fade in the row that stands, and its rule
// follows its place.
void showBatchRow(QWidget& row, const BatchRowContent& line)
{
    // The cast holds only for rows made by batchPanelRow, which are the ones the panel hands in.
    static_cast<WaitingRuledBox&>(row).setColour(line.rule ? P::lineSoft : ControlPalette::clear);
    const Animation fade = motion(Animation::standard(), reducesMotion());
    for (const auto& [name, words] : {std::pair{QStringLiteral("batchLabel"), qt(line.label)},
                                      std::pair{QStringLiteral("batchIdentifiers"), qt(line.identifiers)}})
        if (auto* label = row.findChild<QLabel*>(name)) crossFadeText(*label, words, fade);
}

} // namespace

BatchPanel::BatchPanel(AppModel& model, std::vector<BriefBatch> batches, bool primary, QWidget* parent)
    : QWidget(parent), content_(batchPanelContent(batches, primary)), items_(batchRunItems(batches))
{
    setObjectName(QStringLiteral("batchPanel"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(18, 4, 18, 4);
    rows->setSpacing(0);
    stack->addLayout(rows);
    rows_ = new KeyedRows(*rows);
    // Needs rows_ and content_, both set by now. The first rows are placed without animation.
    placeRows(false);

    auto* footer = new WaitingRuledBox(P::line, 0, this);
    footer->setObjectName(QStringLiteral("batchFooter"));
    auto* bar = new QHBoxLayout(footer);
    bar->setContentsMargins(18, 12, 14, 12);
    bar->setSpacing(6);
    const QFont small = systemFont(12);
    auto* legend = new QWidget(footer);
    legend->setObjectName(QStringLiteral("batchKeys"));
    auto* keys = new QHBoxLayout(legend);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(12);
    const auto keyPair = [&](std::string_view shown, std::string_view words) {
        keys->addWidget(keyLegendItem(shown, *waitingText(words, P::text3, small, legend), 6, legend), 0, Qt::AlignVCenter);
    };
    keyPair(Copy::CommandBar::arrowKeys, Copy::CommandBar::moveHint);
    keyPair(Copy::CommandBar::returnKey, Copy::CommandBar::openHint);
    readAsKeyLegend(*legend);
    bar->addWidget(legend, 0, Qt::AlignVCenter);
    bar->addSpacing(12);
    auto* note = waitingText(Copy::Brief::batchNote, P::text3, small, footer);
    note->setElided(true);
    // The note has the bar's only stretch and can be elided, so it absorbs changes in the panel's
    // width while the keys and the button keep theirs.
    bar->addWidget(note, 1, Qt::AlignVCenter);
    bar->addSpacing(12);

    // The style is chosen once. setBatches passes content_.primary back in, so a newer brief does
    // not change the button's rank.
    button_ = content_.primary ? new StyledButton(PrimaryButtonStyle{}, footer)
                               : new StyledButton(SecondaryButtonStyle{}, footer);
    button_->setObjectName(QStringLiteral("batchButton"));
    button_->setText(qt(content_.buttonText));
    button_->setTrailingSymbol("arrow.right");
    button_->setTrailingSymbolLook(8, 1);
    if (content_.primary) makeDefaultAction(*button_);
    // A newer brief's words take their width on the curve the page plays them with.
    LayoutMotion::setSizeFollows(*button_);
    bar->addWidget(button_, 0, Qt::AlignVCenter);
    stack->addWidget(footer);

    // The items as the panel lists them when pressed, a newer brief's included.
    QPointer<AppModel> owner(&model);
    // The handler reads items_ through the panel and ends with it, while owner turns null if the
    // model goes first.
    connect(button_, &QAbstractButton::clicked, this, [this, owner] {
        if (owner) owner->startReviewRun(items_);
    });
}

void BatchPanel::setBatches(const std::vector<BriefBatch>& batches)
{
    BatchPanelContent next = batchPanelContent(batches, content_.primary);
    // Replaced before the comparison: the panel's words can be equal while the items behind them
    // differ, and an early return would leave the button starting a run of the old ones.
    items_ = batchRunItems(batches);
    if (next == content_) return;
    // Kept aside because content_ is overwritten before the comparison that decides on the
    // cross-fade.
    const std::string was = content_.buttonText;
    content_ = std::move(next);
    // placeRows reads content_, so the new content has to be in place first.
    placeRows(true);
    if (content_.buttonText != was)
        crossFadeWords(*button_, [this] { button_->setText(qt(content_.buttonText)); },
                       motion(Animation::standard(), reducesMotion()));
}

void BatchPanel::placeRows(bool animated)
{
    // The kind is a row's key: a kind that is still waiting keeps its widget and gets new words,
    // while a new kind gets a new row.
    std::vector<std::int64_t> kinds;
    for (const BatchRowContent& line : content_.rows) kinds.push_back(static_cast<std::int64_t>(line.kind));
    rows_->setRows(
        distinctRowKeys(rowKeys(kinds)),
        [this](const RowKey&, std::size_t index) { return batchPanelRow(content_.rows[index], this); },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            showBatchRow(row, content_.rows[index]);
            return true;
        },
        animated);
}

void BatchPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), 10, *this, P::surface, P::line, 1);
}

WaitingList::WaitingList(AppModel& model, BriefWaiting waiting, QWidget* parent)
    : QWidget(parent), model_(model), content_(waitingListContent(waiting))
{
    setObjectName(QStringLiteral("waitingList"));
    // The decision rows' wash reaches past the column on the leading side: the frame lets the
    // list stand out by as much, and everything but the rows keeps to the column. On the trailing
    // side the rows keep their padding inside the column.
    constexpr int bleed = DecisionRow::bleed;
    setProperty(briefContentBleedProperty, bleed);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    for (const WaitingTier& tier : content_.tiers) {
        // Both branches below add exactly one Tier to tiers_, which keeps its positions equal to
        // those of content_.tiers.
        Tier shown;
        shown.label = new TierLabel(tier.label, tier.count, this);
        shown.label->setContentsMargins(bleed, tier.topPadding, 0, 12);
        stack->addWidget(shown.label);
        if (tier.kind == WaitingTierKind::batches) {
            // This tier gets no rows of its own, so placeRows passes over it; setWaiting reaches
            // the panel through batchPanel_.
            batchPanel_ = new BatchPanel(model, waiting.batches, content_.batchPrimary, this);
            auto* holder = new QHBoxLayout;
            holder->setContentsMargins(bleed, 0, 0, 0);
            holder->addWidget(batchPanel_);
            stack->addLayout(holder);
            tiers_.push_back(shown);
            continue;
        }
        // The box spans the bleed as well, so a row's wash can fill it, while its line is indented
        // to start at the column's edge.
        auto* rows = new WaitingRuledBox(P::line, bleed, this);
        rows->setObjectName(tier.kind == WaitingTierKind::decisions ? QStringLiteral("decisionRows")
                                                                    : QStringLiteral("questionRows"));
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        shown.box = rows;
        shown.rows = new KeyedRows(*column);
        stack->addWidget(rows);
        tiers_.push_back(shown);
    }
    // Runs after the loop, once the box and the row keeper of each tier exist.
    placeRows(waiting, false);
}

// Names the tiers by kind and in order: kinds 1 and 2 give "1,2,", where the comma keeps them
// apart from a kind 12. Equal strings mean setWaiting can update the list in place; it neither
// adds nor removes tiers, so another shape needs a new list.
std::string WaitingList::shape(const BriefWaiting& waiting)
{
    std::string shape;
    for (const WaitingTier& tier : waitingListContent(waiting).tiers) shape += std::to_string(static_cast<int>(tier.kind)) + ",";
    return shape;
}

void WaitingList::setWaiting(BriefWaiting waiting)
{
    content_ = waitingListContent(waiting);
    // Null when the list was built without a batch tier.
    if (batchPanel_) batchPanel_->setBatches(waiting.batches);
    // Stops at the shorter of the two lists, so a brief with more or fewer tiers cannot index past
    // either.
    for (std::size_t at = 0; at < content_.tiers.size() && at < tiers_.size(); ++at) {
        const WaitingTier& tier = content_.tiers[at];
        const std::string count = std::to_string(tier.count);
        tiers_[at].label->countLabel()->setText(qt(count));
        // The spoken name contains the count, so it has to change together with the visible
        // number.
        tiers_[at].label->setAccessibleName(qt(tier.label + " " + count));
    }
    placeRows(waiting, true);
}

void WaitingList::placeRows(const BriefWaiting& waiting, bool animated)
{
    // Read once, so the rows of all tiers are built and updated against the same instant. The
    // system clock steps in when the model has none.
    const platform::Instant now = model_.wallClock() ? model_.wallClock()->now() : platform::SystemWallClock().now();
    QPointer<AppModel> owner(&model_);
    // rows_ lists the rows of all tiers in order. It is emptied first, as it may point to rows
    // that are about to be dropped.
    rows_.clear();
    for (std::size_t at = 0; at < content_.tiers.size() && at < tiers_.size(); ++at) {
        const WaitingTier& tier = content_.tiers[at];
        if (!tiers_[at].rows) continue;
        const auto& items = tier.kind == WaitingTierKind::decisions ? waiting.decisions : waiting.questions;
        std::vector<RowKey> keys;
        // The same index is used for tier.rows and items below, so the flags must stand in the
        // order of the brief's own list.
        for (const WaitingRowFlags& flags : tier.rows) keys.emplace_back(flags.key);
        tiers_[at].rows->setRows(
            distinctRowKeys(keys),
            [&](const RowKey&, std::size_t index) -> QWidget* {
                const WaitingRowFlags& flags = tier.rows[index];
                // A click opens the item as the row shows it then, a newer record included.
                auto shown = std::make_shared<QPointer<DecisionRow>>();
                // The click handler is needed before the row exists, so it reaches the row through
                // a shared holder that is filled right after construction. The QPointer inside is
                // null once the row is deleted, and it doesn't keep the row alive.
                auto* row = new DecisionRow(
                    items[index], flags.primary, flags.secondaryButton,
                    [owner, shown] {
                        if (owner && *shown) owner->openInboxItem((*shown)->item());
                    },
                    now, tiers_[at].box);
                *shown = row;
                return row;
            },
            [&](const RowKey&, QWidget& row, std::size_t index) {
                static_cast<DecisionRow&>(row).showItem(items[index], tier.rows[index].primary, now);
                return true;
            },
            animated);
        // Asked after setRows, so these are the rows that stand now. The cast holds because the
        // rows of these tiers are all made as DecisionRow above.
        for (QWidget* row : tiers_[at].rows->rows()) rows_.push_back(static_cast<DecisionRow*>(row));
    }
}

} // namespace kestrove::app
