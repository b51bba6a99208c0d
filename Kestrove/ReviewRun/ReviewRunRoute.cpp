#include "Kestrove/ReviewRun/ReviewRunRoute.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Design/Tokens.h"

#include <algorithm>
#include <QLayout>
#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace kestrove::app {

namespace Palette = Tokens::Palette;

namespace {

// The current stop's highlight, drawn under the rows and moved from row to row.
class RouteHighlight final : public QWidget {
public:
    explicit RouteHighlight(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("routeHighlight"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The current stop tells it is current.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSelectionHighlight(painter, QRectF(rect()).adjusted(0, 1, 0, -1), 9, *this);
    }
};

} // namespace

ReviewRunStopRow::ReviewRunStopRow(RouteStopRow row, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("routeRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12 + 14 + 14, 8, 12, 14);
    layout->setSpacing(3);
    title_ = new ThemedLabel(QString(), Palette::text2, this);
    title_->setObjectName(QStringLiteral("routeTitle"));
    title_->setWordWrap(true);
    layout->addWidget(title_);
    state_ = new ThemedLabel(QString(), Palette::text3, this);
    state_->setObjectName(QStringLiteral("routeState"));
    state_->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    state_->setElided(true);
    layout->addWidget(state_);
    setRow(std::move(row));
}

void ReviewRunStopRow::setRow(RouteStopRow row, const Animation& words)
{
    row_ = std::move(row);
    crossFadeText(*title_, qt(row_.title), words);
    title_->setColour(row_.current ? Palette::text1 : row_.marker == RouteMarker::decided ? Palette::text3 : Palette::text2);
    title_->setFont(systemFont(13, row_.current ? QFont::DemiBold : QFont::Medium));
    crossFadeText(*state_, qt(row_.stateLine), words);
    setAccessibleName(qt(row_.accessibleLabel));
    AccessibleActions::on(*this)
        .oneElement(QAccessible::StaticText, qt(row_.accessibleValue))
        .selectable([this] { return row_.current; });
    update();
}

void ReviewRunStopRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF marker(12 + 1.5, 8 + 1.5, 11, 11);
    if (row_.lineAbove)
        painter.fillRect(QRectF(12 + 6, 0, 2, marker.top() - 2),
                         resolve(row_.strongLineAbove ? Palette::text2 : Palette::line, *this));
    if (row_.hasLine)
        painter.fillRect(QRectF(12 + 6, marker.bottom() + 3, 2, height() - marker.bottom() - 3),
                         resolve(row_.strongLine ? Palette::text2 : Palette::line, *this));
    switch (row_.marker) {
    case RouteMarker::decided:
        painter.setPen(QPen(resolve(Palette::text2, *this), 3));
        painter.setBrush(resolve(Palette::text2, *this));
        break;
    case RouteMarker::current:
        painter.setPen(QPen(resolve(Palette::accent, *this), 3));
        painter.setBrush(resolve(Palette::canvas, *this));
        break;
    case RouteMarker::open:
        painter.setPen(QPen(resolve(Palette::lineStrong, *this), 3));
        painter.setBrush(resolve(Palette::canvas, *this));
        break;
    }
    painter.drawEllipse(marker);
}

ReviewRunRoute::ReviewRunRoute(QWidget* parent) : QScrollArea(parent)
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("reviewRunRoute"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layScrollBarOverContent(*this);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);

    auto* header = new QWidget(content);
    header->setObjectName(QStringLiteral("routeHeader"));
    header_ = header;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(24, 28, 24, 22);
    headerColumn->setSpacing(18);
    auto* ruled = new RuledLabel(std::string(Copy::ReviewRun::title), true, nullptr, header);
    place_ = new RollingLabel(QString(), Palette::text3, ruled);
    place_->setObjectName(QStringLiteral("routePlace"));
    place_->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    ruled->setTrailing(place_);
    headerColumn->addWidget(ruled);
    // It takes the focus to scroll by keys: a pane named by the place its ruled label shows, which
    // is not read again; the run's page around it is told by the label's title.
    AccessibleActions::on(*ruled).hidden();
    AccessibleActions::on(*this).readAs(QAccessible::Pane).named([this] {
        const QString place = place_->text();
        return place.isEmpty() ? qt(Copy::ReviewRun::title) : place;
    });
    auto* texts = new QVBoxLayout();
    texts->setSpacing(8);
    title_ = new ThemedLabel(QString(), Palette::text1, header);
    title_->setObjectName(QStringLiteral("routeHeading"));
    title_->setFont(spacedBrandFont(BrandFace::bold, 26, -0.91));
    title_->setWordWrap(true);
    texts->addWidget(title_);
    note_ = new ThemedLabel(QString(), Palette::text3, header);
    note_->setObjectName(QStringLiteral("routeNote"));
    note_->setFont(systemFont(13));
    note_->setWordWrap(true);
    texts->addWidget(note_);
    headerColumn->addLayout(texts);
    column->addWidget(header);

    auto* rows = new QWidget(content);
    rowList_ = new QVBoxLayout(rows);
    rowList_->setContentsMargins(12, 8, 12, 0);
    rowList_->setSpacing(0);
    highlight_ = new RouteHighlight(rows);
    highlight_->hide();
    rows_ = new KeyedRows(*rowList_);
    column->addWidget(rows);
    column->addStretch(1);
    // Named as the pane above, not as a scroll stop.
    setScrolledContent(*this, content, {});
    stopOnlyWhileItScrolls(*this);
}

std::vector<ReviewRunStopRow*> ReviewRunRoute::rows() const
{
    std::vector<ReviewRunStopRow*> rows;
    for (auto* row : rows_->rows()) rows.push_back(static_cast<ReviewRunStopRow*>(row));
    return rows;
}

ReviewRunStopRow* ReviewRunRoute::currentRow() const
{
    for (auto* row : rows())
        if (row->row().current) return row;
    return nullptr;
}

void ReviewRunRoute::setSession(const ReviewRunSession& session)
{
    ReviewRunRouteContent next = reviewRunRouteContent(session);
    const bool moved = shown_ && next.currentKey && next.currentKey != content_.currentKey;
    const bool rowsChanged = !shown_ || next.rows != content_.rows;
    content_ = std::move(next);
    // The words change inside the page's switch of stops, which Reduce Motion leaves unanimated:
    // the place rolls, the sentences and the rows' words cross-fade.
    const Animation words = reducesMotion() ? Animation{} : Animation::measured();
    if (reducesMotion()) {
        place_->setText(qt(content_.place));
    } else {
        place_->rollTo(qt(content_.place), words);
    }
    crossFadeText(*title_, qt(content_.title), words);
    crossFadeText(*note_, qt(content_.note), words);
    if (rowsChanged) {
        std::vector<RowKey> ids;
        for (const RouteStopRow& row : content_.rows) ids.emplace_back(row.key);
        const auto& listed = content_.rows;
        rows_->setRows(
            ids,
            [this, &listed](const RowKey&, std::size_t index) -> QWidget* {
                auto* made = new ReviewRunStopRow(listed[index], rowList_->parentWidget());
                // Its words end short of the bar laid over the route's trailing side.
                QMargins margins = made->layout()->contentsMargins();
                margins.setRight(std::max(margins.right(), laidOverBarRoom(*this)));
                made->layout()->setContentsMargins(margins);
                return made;
            },
            [&listed, &words](const RowKey&, QWidget& row, std::size_t index) {
                static_cast<ReviewRunStopRow&>(row).setRow(listed[index], words);
                return true;
            });
    }
    shown_ = true;
    // Under Reduce Motion the highlight moves with the change itself, in the frame the rows take
    // their new looks, not a frame after the stop that leaves has begun its fade.
    if (moved && reducesMotion() && highlight_->isVisibleTo(highlight_->parentWidget())) {
        rowList_->activate();
        placeHighlight(false);
    }
    // Once the rows have their places: the highlight glides to the current row, which scrolls to the middle.
    QTimer::singleShot(0, this, [this, moved] {
        placeHighlight(moved);
        if (!moved) return;
        for (auto* row : rows()) {
            if (!row->row().current) continue;
            const int centre = row->mapTo(widget(), row->rect().center()).y();
            auto* bar = verticalScrollBar();
            const int target = std::clamp(centre - viewport()->height() / 2, bar->minimum(), bar->maximum());
            auto* scroll = new QPropertyAnimation(bar, "value", this);
            const Animation& animation = motion(Animation::standard(), reducesMotion());
            scroll->setDuration(durationMs(animation));
            scroll->setEasingCurve(easingCurve(animation));
            scroll->setEndValue(target);
            scroll->start(QAbstractAnimation::DeleteWhenStopped);
        }
    });
}

void ReviewRunRoute::placeHighlight(bool glides)
{
    ReviewRunStopRow* current = currentRow();
    if (highlighted_ != current) {
        if (highlighted_) highlighted_->removeEventFilter(this);
        highlighted_ = current;
        if (current) current->installEventFilter(this);
    }
    // The highlight goes and comes with the stop page it belongs to, fading on the switch's curve;
    // Reduce Motion keeps the fade.
    if (!current) {
        if (fadedOut_) return;
        if (!highlight_->isVisible()) {
            highlight_->hide();
            return;
        }
        stopAnimations(*highlight_);
        fadedOut_ = true;
        changeLook(*highlight_, motionLookOf(*highlight_), MotionLook{0, {}, 1},
                   motion(Animation::standard(), reducesMotion()), [this] {
                       highlight_->hide();
                       setMotionLook(*highlight_, {});
                   });
        return;
    }
    stopAnimations(*highlight_);
    heightReached_ = 1;
    const QRect from = highlight_->geometry();
    // Caught fading out, it comes back from where its fade got.
    const bool comesBack = std::exchange(fadedOut_, false);
    const double drawn = highlight_->isVisible() ? motionLookOf(*highlight_).opacity : 0;
    const bool wasShown = highlight_->isVisibleTo(highlight_->parentWidget()) && !comesBack;
    highlight_->setGeometry(current->geometry());
    highlight_->show();
    highlight_->lower();
    if (comesBack) {
        changeLook(*highlight_, MotionLook{drawn, {}, 1}, {}, motion(Animation::measured(), reducesMotion()));
        return;
    }
    // Under Reduce Motion the highlight moves at once, as the switch of stops it belongs to does.
    const QRect to = current->geometry();
    if (!glides || !wasShown || reducesMotion() || from == to) return;
    slideFrom(*highlight_, QPointF(from.topLeft() - to.topLeft()), Animation::measured());
    // A row of another height: the highlight takes it on the same curve as it slides there.
    if (from.height() == to.height()) return;
    heightFrom_ = from.height();
    heightReached_ = 0;
    fitHighlight();
    animate(highlight_, Animation::measured(), 0, 0, 1, [this](double reached) {
        heightReached_ = reached;
        fitHighlight();
    });
}

void ReviewRunRoute::fitHighlight()
{
    if (!highlighted_) return;
    QRect frame = highlighted_->geometry();
    frame.setHeight(static_cast<int>(std::lround(heightFrom_ + (frame.height() - heightFrom_) * heightReached_)));
    highlight_->setGeometry(frame);
}

void ReviewRunRoute::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // The run's page arrives with its header rising in, once.
    if (std::exchange(arrived_, true)) return;
    ArrivalScope::on(*this).evaluate(ArrivalKey(std::string("review-run")));
    StaggeredAppear::apply(*header_, 0);
}

bool ReviewRunRoute::eventFilter(QObject* watched, QEvent* event)
{
    // A row placed or sized after the highlight came (its first layout, a wrap) takes it along.
    if (watched == highlighted_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) fitHighlight();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace kestrove::app
