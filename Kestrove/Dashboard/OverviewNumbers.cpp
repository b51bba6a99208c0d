#include "Kestrove/Dashboard/OverviewNumbers.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/DiscardItems.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

namespace {

constexpr int cellPadding = 32;
constexpr int narrowSpacing = 16;

// The "0" of a count with nothing behind it, in a dashed slot the size of one tile.
class EmptyNumberSlot final : public QWidget {
public:
    explicit EmptyNumberSlot(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("emptyNumberSlot"));
        setFixedSize(34, NumberCell::cellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(resolve(P::lineStrong, *this), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({3, 3});
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Tokens::Radius::r3,
                                Tokens::Radius::r3);
        painter.setFont(brandFont("HaasGrotTextTrial-75Bold", 28));
        painter.setPen(resolve(P::text4, *this));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("0"));
    }
};

// The rule between two cells of the row.
class NumberDivider final : public QWidget {
public:
    explicit NumberDivider(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("numberDivider"));
        setFixedSize(1, NumberCell::cellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::line, *this));
    }
};

FlapDisplayContent numberFlaps(const NumberCellContent& content)
{
    FlapDisplayContent flaps;
    flaps.value = std::to_string(content.count);
    flaps.size = FlapSize::board;
    flaps.label = content.title;
    return flaps;
}

} // namespace

// ---- NumberCell ----------------------------------------------------------------------------------

NumberCell::NumberCell(NumberCellContent content, std::function<void()> action, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), action_(std::move(action))
{
    setObjectName(QStringLiteral("numberCell"));
    setFixedHeight(cellHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
}

void NumberCell::setContent(NumberCellContent content)
{
    const bool turns = display_ && content.count >= 1 && content.title == content_.title;
    const bool sameButton = content.button == content_.button && content.primary == content_.primary;
    const bool sameTexts = content.detail == content_.detail;
    content_ = std::move(content);
    if (turns && sameButton && sameTexts) {
        display_->setValue(std::to_string(content_.count));
        titles_->setAccessibleName(qt(content_.spoken()));
        return;
    }
    rebuild();
}

void NumberCell::rebuild()
{
    for (QObject* child : children())
        if (child->isWidgetType()) {
            static_cast<QWidget*>(child)->hide();
            child->deleteLater();
        }
    delete layout();
    display_ = nullptr;
    slot_ = nullptr;
    button_ = nullptr;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    const bool counted = content_.count >= 1;
    if (counted) {
        display_ = new FlapDisplay(numberFlaps(content_), this);
        row->addWidget(display_, 0, Qt::AlignVCenter);
    } else {
        slot_ = new EmptyNumberSlot(this);
        row->addWidget(slot_, 0, Qt::AlignVCenter);
    }

    titles_ = new QWidget(this);
    auto* titles = new QVBoxLayout(titles_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    titles->addWidget(sheetLabel(content_.title, "numberTitle",
                                 systemFont(15, counted ? QFont::DemiBold : QFont::Medium),
                                 counted ? P::text1 : P::text3, titles_));
    titles->addWidget(sheetLabel(content_.detail, "numberDetail", systemFont(12), P::text3, titles_));
    titles_->setAccessibleName(qt(content_.spoken()));
    AccessibleActions::on(*titles_).oneElement(QAccessible::StaticText);
    row->addWidget(titles_, 0, Qt::AlignVCenter);

    if (counted) {
        button_ = content_.primary ? new StyledButton(PrimaryButtonStyle{ControlSize::small}, this)
                                   : new StyledButton(SecondaryButtonStyle{ControlSize::small}, this);
        button_->setObjectName(QStringLiteral("numberButton"));
        button_->setText(qt(content_.button));
        connect(button_, &QAbstractButton::clicked, this, [this] {
            if (action_) action_();
        });
        row->addSpacing(cellPadding - row->spacing());
        row->addWidget(button_, 0, Qt::AlignVCenter);
    }
    updateGeometry();
}

// ---- OverviewNumbers -------------------------------------------------------------------------

OverviewNumbers::OverviewNumbers(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("overviewNumbers"));
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

OverviewNumbers::~OverviewNumbers() = default;

void OverviewNumbers::setInputs(Inputs inputs)
{
    inputs_ = std::move(inputs);
    rebuild();
}

void OverviewNumbers::openWaiting()
{
    const auto reviews = inputs_.content.reviews();
    if (!reviews.empty())
        model_.startReviewRun(reviews);
    else if (!inputs_.content.waitingItems.empty())
        model_.openInboxItem(inputs_.content.waitingItems.front());
}

void OverviewNumbers::showBlocked()
{
    const std::int64_t id = inputs_.project.id;
    const std::optional<StageCategory> focus = inputs_.content.blockedFocus;
    model_.revealProject(id);
    model_.editProjectModes([id](auto& modes) { modes[id] = ProjectMode::board; });
    model_.editBoardFocus([id, focus](auto& foci) {
        if (focus)
            foci[id] = *focus;
        else
            foci.erase(id);
    });
    model_.navigate(Destination::project(id));
}

void OverviewNumbers::readRequests()
{
    const std::int64_t id = inputs_.project.id;
    model_.revealProject(id);
    model_.editProjectModes([id](auto& modes) { modes[id] = ProjectMode::requests; });
    model_.editBoardFocus([id](auto& foci) { foci.erase(id); });
    model_.navigate(Destination::project(id));
}

void OverviewNumbers::run(NumberAction action)
{
    switch (action) {
    case NumberAction::openWaiting: openWaiting(); break;
    case NumberAction::showBlocked: showBlocked(); break;
    case NumberAction::readRequests: readRequests(); break;
    }
}

void OverviewNumbers::rebuild()
{
    const bool quiet = inputs_.content.quiet();
    const std::vector<NumberCellContent> contents =
        quiet ? std::vector<NumberCellContent>() : numberCells(inputs_.content, inputs_.now, inputs_.calendar);

    bool sameCells = !quiet && contents.size() == cells_.size();
    for (std::size_t i = 0; sameCells && i < contents.size(); ++i) sameCells = cells_[i]->content().id == contents[i].id;
    if (sameCells) {
        for (std::size_t i = 0; i < contents.size(); ++i) cells_[i]->setContent(contents[i]);
        arrange(wideWidth() <= width() || width() == 0);
        return;
    }

    discardItems(*layout_);
    if (shownQuiet_ && *shownQuiet_ != quiet) fadeIn();
    shownQuiet_ = quiet;
    cells_.clear();
    dividers_.clear();
    quietLine_ = nullptr;

    if (quiet) {
        layout_->setDirection(QBoxLayout::LeftToRight);
        layout_->setSpacing(8);
        auto* symbol = new SymbolView("circle.dashed", 13, P::text3, this);
        AccessibleActions::on(*symbol).hidden();
        layout_->addWidget(symbol, 0, Qt::AlignVCenter);
        auto* line = sheetLabel(PO::nothingWaitsOrBlocked, "numbersQuiet", systemFont(13), P::text3, this, true);
        quietLine_ = line;
        layout_->addWidget(line, 1, Qt::AlignVCenter);
        return;
    }
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (i > 0) {
            dividers_.push_back(new NumberDivider(this));
        }
        const NumberAction action = contents[i].action;
        cells_.push_back(new NumberCell(contents[i], [this, action] { run(action); }, this));
    }
    arrange(wideWidth() <= width() || width() == 0);
}

void OverviewNumbers::fadeIn()
{
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    QPointer<QGraphicsOpacityEffect> fading(effect);
    animate(this, motion(Animation::standard(), reducesMotion()), 0, 0, 1, [this, fading](double opacity) {
        if (!fading) return;
        fading->setOpacity(opacity);
        if (opacity >= 1) setGraphicsEffect(nullptr);
    });
}

int OverviewNumbers::wideWidth() const
{
    int total = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        total += cells_[i]->sizeHint().width() + cellPadding + (i > 0 ? cellPadding + 1 : 0);
    return total;
}

void OverviewNumbers::arrange(bool wide)
{
    if (quietLine_) return;
    wide_ = wide;
    while (QLayoutItem* item = layout_->takeAt(0)) delete item;
    layout_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout_->setSpacing(wide ? 0 : narrowSpacing);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (wide && i > 0) {
            QWidget* divider = dividers_[i - 1];
            divider->show();
            layout_->addWidget(divider, 0, Qt::AlignVCenter);
            layout_->addSpacing(cellPadding);
        } else if (i > 0) {
            dividers_[i - 1]->hide();
        }
        layout_->addWidget(cells_[i], 0, Qt::AlignLeft | Qt::AlignVCenter);
        if (wide) layout_->addSpacing(cellPadding);
    }
    layout_->addStretch(1);
    updateGeometry();
}

QSize OverviewNumbers::minimumSizeHint() const
{
    if (quietLine_) return QWidget::minimumSizeHint();
    int width = 0;
    for (const NumberCell* cell : cells_) width = std::max(width, cell->sizeHint().width());
    return {width, NumberCell::cellHeight};
}

void OverviewNumbers::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = wideWidth() <= width();
    if (wide != wide_ && !quietLine_) arrange(wide);
}

} // namespace kestrove::app
