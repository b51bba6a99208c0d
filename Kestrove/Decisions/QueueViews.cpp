/*
 * Builds and paints the widgets of the decisions queue from records and callbacks handed in by an
 * owner. Plain functions turn an item or a bucket's state into words, line limits and shades, and
 * the widgets show the result. A click goes out through a callback and leaves the selection as it
 * is; the owner brings the new one back through setBucket, setSelected or setSelectedKey, and
 * newer records through showItem or showBatch. Those compare with what is shown and change the
 * existing child widgets in place, so an unchanged value starts no motion.
 */
#include "Kestrove/Decisions/QueueViews.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// A string_view cannot be added to a std::string with + before C++26, so queueRowMeta converts it
// first.
constexpr std::string_view queueMetaDot = " \u00b7 ";

ThemedLabel* queueText(const std::string& text, const QFont& font, const ThemedColor& colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

// The Project's dot and a line of text beside it, vertically centred.
QHBoxLayout* queueMetaLine(RouteColour route, ThemedLabel* text, QWidget* parent)
{
    // Made without a parent: the caller passes it to addLayout, which takes ownership.
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // The dot has to stay the first item: QueueRow and BatchCard take it back with itemAt(0) and
    // cast it to RouteDot unchecked.
    line->addWidget(new RouteDot(route, 6, parent), 0, Qt::AlignVCenter);
    text->setElided(true);
    // The dot has stretch 0 and the text 1, so the text takes the width that is left.
    line->addWidget(text, 1, Qt::AlignVCenter);
    return line;
}

// Leaves the painter without a pen and with this brush, so a caller that draws text or an outline
// afterwards sets its own pen. Smooth corners depend on the caller having turned antialiasing on.
void paintContinuousRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

// ---- What they show -----------------------------------------------------------------------------

std::string queueRowKindLabel(const InboxItem& item)
{
    // The first match wins: an item with both a Knowledge item and a question is labelled by the
    // Knowledge kind.
    if (item.knowledgeItem) return std::string(Copy::knowledgeItemKindName(item.knowledgeItem->kind));
    if (item.question) return item.question->agentName ? *item.question->agentName : item.question->askedBy.name;
    return std::string(inboxTitle(item.kind));
}

int queueRowTitleLines(const InboxItem& item)
{
    // Reads as (Knowledge item and titled) ? 1 : 2. The presence check has to come first, since
    // hasTitle() is called through the Knowledge item.
    return item.knowledgeItem && item.knowledgeItem->hasTitle() ? 1 : 2;
}

std::string queueRowMeta(const InboxItem& item)
{
    return item.project.name + std::string(queueMetaDot) + queueRowKindLabel(item);
}

// Depends on its arguments alone, and selected wins over hovered. A count of 3, hovered but not
// selected, gives "3" in text3, a title in text1 at the lighter weight, and the wash; selected as
// well, it gives a semibold title, the count in text2 and the raised backing.
BucketSegmentLook bucketSegmentLook(InboxBucket bucket, std::int64_t count, bool selected, bool hovered)
{
    BucketSegmentLook look;
    look.title = Copy::Waiting::bucketTitle(bucket);
    look.count = std::to_string(count);
    look.semibold = selected;
    look.titleColour = selected || hovered ? P::text1 : P::text2;
    look.countColour = selected ? P::text2 : P::text3;
    look.backing = selected ? SegmentBacking::raised : hovered ? SegmentBacking::wash : SegmentBacking::none;
    look.accessibleName = look.title + ", " + look.count;
    return look;
}

std::optional<InboxBucket> bucketPickerHover(std::optional<InboxBucket> hovered, InboxBucket segment, bool entered)
{
    if (entered) return segment;
    // Moving from A to B with B's enter first, the hover already names B when A's leave arrives,
    // so this test fails and B stays. With A's leave first, the hover is cleared here and B's
    // enter then sets it.
    if (hovered == segment) return std::nullopt;
    return hovered;
}

// ---- Bucket picker ------------------------------------------------------------------------------

class BucketPicker::Segment final : public QAbstractButton {
public:
    // Keeps no selection, count or title of its own: painting and measuring ask the picker through
    // look(), so the picker has to change its state before it repaints a segment. The picker is
    // also the Qt parent and deletes the segment.
    Segment(BucketPicker& picker, InboxBucket bucket) : QAbstractButton(&picker), picker_(picker), bucket_(bucket)
    {
        new FocusMarkOver(*this, 6);
        setObjectName(QStringLiteral("bucketSegment"));
        setCursor(Qt::PointingHandCursor);
        // Tab reaches each bucket and Space switches to it; a click leaves the focus on the queue.
        setFocusPolicy(Qt::TabFocus);
        // Qt keeps no checked state here. The picker's bucket_ is the one record of the selection,
        // and a click merely asks the owner for a change.
        setCheckable(false);
        readAsSelectable(*this, [this] { return picker_.bucket() == bucket_; });
        // The hover wash and ink fade on the release motion.
        hover_ = new HoverFade(this, [this] { update(); });
    }

    InboxBucket bucket() const noexcept { return bucket_; }

    // Side padding of 11, the title's room, a gap of 6, the count, and 11 again: a title room of
    // 48.2 and a count of 6.3 make 82.5, rounded up to 83 so that the text is not cut. paintEvent
    // places its texts with the same 11 and 6, so the two change together.
    QSize sizeHint() const override
    {
        const auto look = picker_.look(bucket_);
        const QFontMetricsF count(countFont());
        const double width = 11 + titleRoom(look) + 6 + count.horizontalAdvance(qt(look.count)) + 11;
        return {static_cast<int>(std::ceil(width)), 26};
    }
    // The smallest size equals the preferred one, so a layout does not squeeze a segment below its
    // words.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        // The hover is kept twice for two uses: the picker's hovered_ switches at once and feeds
        // look(), while hover_ gives the fading level that paintEvent mixes with.
        picker_.setHovered(bucket_, true);
        hover_->setOn(true);
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        picker_.setHovered(bucket_, false);
        hover_->setOn(false);
    }
    void paintEvent(QPaintEvent*) override
    {
        const auto look = picker_.look(bucket_);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool raised = look.backing == SegmentBacking::raised;
        // Goes by the fading level and not by look.backing, so that the wash is still drawn on its
        // way out after the picker has cleared the hover. A raised segment paints no backing,
        // since the picker draws the pill behind it.
        if (!raised && hover_->level() > 0) {
            QColor wash = resolve(P::hover, *this);
            // Scales the palette colour's own alpha: an alpha of 0.08 at level 0.5 is painted at
            // 0.04.
            wash.setAlphaF(wash.alphaF() * hover_->level());
            paintContinuousRect(painter, QRectF(rect()), 6, wash);
        }
        const QFont titleFace = titleFont(look);
        const QFont countFace = countFont();
        // These metrics centre the title: in a height of 26, an ascent of 12 and a descent of 3
        // put the baseline at 17.5, which leaves 5.5 above and below the text.
        const QFontMetricsF titleMetrics(titleFace);
        const QFontMetricsF countMetrics(countFace);
        // Both texts sit on the title's baseline.
        const double baseline = (height() + titleMetrics.ascent() - titleMetrics.descent()) / 2.0;
        painter.setFont(titleFace);
        // An unselected title is mixed from text2 to text1 by the hover level. Taking
        // look.titleColour here would jump to text1 as soon as the pointer enters.
        painter.setPen(raised ? resolve(look.titleColour, *this)
                              : mixedColour(resolve(P::text2, *this), resolve(P::text1, *this), hover_->level()));
        painter.drawText(QPointF(11, baseline), qt(look.title));
        painter.setFont(countFace);
        painter.setPen(resolve(look.countColour, *this));
        painter.drawText(QPointF(11 + titleRoom(look) + 6, baseline), qt(look.count));
    }

private:
    static QFont titleFont(const BucketSegmentLook& look)
    {
        return systemFont(12.5, look.semibold ? QFont::DemiBold : QFont::Medium);
    }
    // The title's room fits its bolder, selected weight either way, so that a segment keeps its
    // width and its count its place as the selection comes or goes.
    static double titleRoom(const BucketSegmentLook& look)
    {
        BucketSegmentLook bold = look;
        bold.semibold = true;
        // Takes the larger of both widths, since a bolder face is not bound to be wider for every
        // text. For a selected look the two measurements are the same.
        return std::max(QFontMetricsF(titleFont(bold)).horizontalAdvance(qt(look.title)),
                        QFontMetricsF(titleFont(look)).horizontalAdvance(qt(look.title)));
    }
    static QFont countFont() { return systemFont(10.5, QFont::Medium, FontDesign::monospaced); }

    BucketPicker& picker_;
    InboxBucket bucket_;
    HoverFade* hover_ = nullptr;
};

// Either callback may be empty: the counts then read 0 and a click does nothing. The segments
// follow the order of InboxQueue::buckets, and refresh() comes last because it walks the finished
// list.
BucketPicker::BucketPicker(InboxBucket bucket, std::function<std::int64_t(InboxBucket)> count,
                           std::function<void(InboxBucket)> select, QWidget* parent)
    : QWidget(parent), bucket_(bucket), count_(std::move(count)), select_(std::move(select))
{
    setObjectName(QStringLiteral("bucketPicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (const InboxBucket each : InboxQueue::buckets) {
        auto* segment = new Segment(*this, each);
        // The bucket is captured by value, since the loop variable is gone by the time of a click.
        connect(segment, &QAbstractButton::clicked, this, [this, each] {
            if (select_) select_(each);
        });
        segments_.push_back(segment);
        row->addWidget(segment, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

// Gives null for a bucket without a segment; setBucket and pillFrame both allow for that.
QAbstractButton* BucketPicker::segment(InboxBucket bucket) const
{
    for (Segment* segment : segments_)
        if (segment->bucket() == bucket) return segment;
    return nullptr;
}

// Calls count_ anew each time, so painting, measuring and naming a segment all run the owner's
// callback. It has to stay callable for as long as the picker lives. With no hover, the comparison
// with hovered_ is false for every bucket.
BucketSegmentLook BucketPicker::look(InboxBucket bucket) const
{
    return bucketSegmentLook(bucket, count_ ? count_(bucket) : 0, bucket == bucket_, hovered_ == bucket);
}

// A count going from 9 to 10 needs more width, hence updateGeometry() besides the repaint. The
// picker repaints itself too, as it draws the pill from the selected segment's geometry.
void BucketPicker::refresh()
{
    for (Segment* segment : segments_) {
        segment->setAccessibleName(qt(look(segment->bucket()).accessibleName));
        segment->updateGeometry();
        segment->update();
    }
    update();
}

void BucketPicker::setHovered(InboxBucket segment, bool entered)
{
    const auto next = bucketPickerHover(hovered_, segment, entered);
    // Without a change nothing is repainted, as when a leave arrives for a segment that is no
    // longer the hovered one.
    if (next == hovered_) return;
    hovered_ = next;
    for (Segment* each : segments_) each->update();
}

// The resting place of the pill, in the picker's coordinates. An empty rectangle means that no
// segment has the current bucket, and the callers then draw or slide nothing.
QRectF BucketPicker::pillFrame() const
{
    const QAbstractButton* selected = segment(bucket_);
    return selected ? QRectF(selected->geometry()) : QRectF();
}

void BucketPicker::setBucket(InboxBucket bucket, const Animation* slide)
{
    if (bucket == bucket_) return;
    // Read before anything changes. If a slide is still under way this is the pill's present
    // in-between frame, so a second change carries on from there without a jump.
    const QRectF from = sliding_.value_or(pillFrame());
    const bool reduce = reducesMotion();
    const bool moves = slide && !from.isEmpty() && isVisible();
    // bucket_ is set first because the steps after it read it: the segments' selectable state
    // compares against it, and refresh() takes names and looks from it.
    const auto change = [this, bucket] {
        bucket_ = bucket;
        for (auto* segment : segments_) AccessibleActions::selectionChanged(*segment);
        refresh();
    };
    // Looked up while bucket_ still names the old bucket; after `change` this would find the new
    // segment.
    QAbstractButton* left = segment(bucket_);
    QAbstractButton* taken = segment(bucket);
    if (moves && left && taken) {
        // The segment left and the one taken change their words' weights and shades together.
        const Animation& crossing = motion(*slide, reduce);
        // Nested so that one `change` serves both fades. The lambdas borrow locals by reference
        // and the lines below read the new bucket_, so this relies on crossFadeWords having run
        // the change by the time it returns.
        crossFadeWords(*left, [&] { crossFadeWords(*taken, change, crossing); }, crossing);
    } else {
        change();
    }
    // updateGeometry() merely asks for a later layout. Laying out now gives the segments their new
    // places before the pill's target is read from them.
    layout()->activate();
    const QRectF to = pillFrame();
    // Ends an earlier slide before a new one starts; its start frame has already been taken into
    // `from`.
    sliding_.reset();
    stopAnimations(*this);
    // Under Reduce Motion the pill is drawn under the segment taken at once.
    if (!moves || reduce) {
        update();
        return;
    }
    QPointer<BucketPicker> guarded(this);
    animate(this, *slide, 0, 0, 1, [guarded, from, to, bucket](double t) {
        // A tick does nothing once the picker is gone or another bucket has been chosen, so an
        // outdated slide cannot write its frame over the current one.
        if (!guarded || guarded->bucket_ != bucket) return;
        // Linear between the two ends: from 2 to 90 at t = 0.25 gives 24.
        const auto between = [t](double a, double b) { return a + (b - a) * t; };
        // At the end the stored frame is dropped instead of kept at `to`, so that the pill follows
        // the segment's geometry again when a count later changes its width.
        if (t >= 1)
            guarded->sliding_.reset();
        else
            guarded->sliding_ = QRectF(QPointF(between(from.left(), to.left()), between(from.top(), to.top())),
                                       QSizeF(between(from.width(), to.width()), between(from.height(), to.height())));
        guarded->update();
    });
}

void BucketPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: the track, the shadow, the pill. The segments are child widgets,
    // so their words land on top of all three.
    paintContinuousRect(painter, QRectF(rect()), 8, resolve(P::hover, *this));
    const QRectF pill = sliding_.value_or(pillFrame());
    if (pill.isEmpty()) return;
    // The pill's shadow: black at 12 %, one point down, slightly soft.
    QColor shadow(0, 0, 0);
    // Two flat passes give the soft edge: first a shape half a point larger on each side at 6 %,
    // then one of the pill's own size at 12 %. Where they overlap they add up to about 17 %, as 1
    // - 0.94 × 0.88 = 0.17.
    shadow.setAlphaF(0.06);
    paintContinuousRect(painter, pill.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5), 6.5, shadow);
    shadow.setAlphaF(0.12);
    paintContinuousRect(painter, pill.translated(0, 1), 6, shadow);
    paintContinuousRect(painter, pill, 6, resolve(P::raised, *this));
}

// ---- Day label ----------------------------------------------------------------------------------

DayLabel::DayLabel(const std::string& text, QWidget* parent)
    : ThemedLabel(QString(), P::text3, parent)
{
    setObjectName(QStringLiteral("dayLabel"));
    setFont(spacedBrandFont(BrandFace::medium, 10.5, 2.31));
    setContentsMargins(14, 22, 14, 6);
    // The base class is constructed with an empty string; the heading's words arrive here.
    setCapitalsText(*this, text);
    AccessibleActions::on(*this).heading();
}

// ---- Queue row ----------------------------------------------------------------------------------

namespace {

// The one place for a queue row's two weights. The constructor also passes the selected one to
// setWrapsLike, so a change here reaches both the drawing and the wrapping.
QFont queueRowTitleFont(bool selected)
{
    return systemFont(13.5, selected ? QFont::DemiBold : QFont::Medium);
}

} // namespace

// `item` and `select` are moved from: the body reads item_, and the callback lives on in the click
// handler alone. An empty callback makes a click do nothing.
QueueRow::QueueRow(InboxItem item, bool selected, GlideNamespace* glide, std::function<void()> select, QWidget* parent)
    : QWidget(parent), item_(std::move(item))
{
    setObjectName(QStringLiteral("queueRow"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    button_ = new RowButton(RowButtonStyle{selected, 9, glide}, this);
    button_->setObjectName(QStringLiteral("queueRowButton"));
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(button_, &QAbstractButton::clicked, this, [select = std::move(select)] {
        if (select) select();
    });
    frame->addWidget(button_);

    // Has no parent yet; the button receives it through setContent once its parts are in place.
    auto* label = new QWidget;
    auto* stack = new QVBoxLayout(label);
    stack->setContentsMargins(14, 11, 14, 11);
    stack->setSpacing(5);
    title_ = new LimitedLines(qt(item_.title), queueRowTitleFont(selected), P::text1, queueRowTitleLines(item_), label,
                              340);
    title_->setObjectName(QStringLiteral("queueRowTitle"));
    // The title wraps as the selected one's heavier weight does, so a selection that comes or
    // goes never makes the row taller or shorter.
    title_->setWrapsLike(queueRowTitleFont(true));
    // A newer title that takes another line opens it on the row's curve.
    LayoutMotion::setSizeFollows(*title_);
    stack->addWidget(title_);
    meta_ = queueText(queueRowMeta(item_), systemFont(11.5), selected ? P::text2 : P::text3, label);
    meta_->setObjectName(QStringLiteral("queueRowMeta"));
    QHBoxLayout* meta = queueMetaLine(item_.project.routeColour, meta_, label);
    route_ = static_cast<RouteDot*>(meta->itemAt(0)->widget());
    stack->addLayout(meta);
    button_->setContent(label);
    // The label fills the row, its parts at the leading edge.
    button_->layout()->setAlignment(label, Qt::Alignment());
    showName();
    // The meta line glides under a title that takes another line, as the row's height follows.
    motion_ = new LayoutMotion(*this, {3});
}

// The button holds the row's selected state and the row keeps no copy, so the two cannot disagree.
bool QueueRow::selected() const noexcept
{
    return button_->selected();
}

// An equal record goes straight to the selection. For a newer one item_ is replaced first, because
// showWords() reads it, and the words change inside the motion so that the row's height can
// follow. The weight and the shade are left to setSelected().
void QueueRow::showItem(InboxItem item, bool selected)
{
    if (item == item_) {
        setSelected(selected);
        return;
    }
    item_ = std::move(item);
    motion_->play(Animation::gentle(), [&] { showWords(); });
    setSelected(selected);
}

void QueueRow::setSelected(bool selected)
{
    if (selected == button_->selected()) return;
    // In place: the title keeps its lines, so the row keeps its height. Its weight and the meta
    // line's shade cross over with the highlight.
    const QFont font = queueRowTitleFont(selected);
    const Animation& crossing = motion(Animation::brisk(), reducesMotion());
    // A hidden row, or a title already in this font, takes the font directly, as there is no
    // change on screen to fade.
    if (isVisible() && title_->font() != font)
        crossFadeWords(*title_, [this, &font] { title_->setFont(font); }, crossing);
    else
        title_->setFont(font);
    const ThemedColor shade = selected ? P::text2 : P::text3;
    if (isVisible())
        crossFadeWords(*meta_, [this, &shade] { meta_->setColour(shade); }, crossing);
    else
        meta_->setColour(shade);
    button_->setSelected(selected);
}

void QueueRow::showWords()
{
    // The words change where they stand, the old ones fading out as the new ones fade in.
    const Animation& fade = motion(Animation::gentle(), reducesMotion());
    const QString title = qt(item_.title);
    const int lines = queueRowTitleLines(item_);
    // The text and its line limit change within one fade, so new words are not laid out under the
    // old limit. With equal words the limit can still differ: a question and a titled Knowledge
    // item with the same title take 2 lines and 1.
    if (title_->text() != title)
        crossFadeWords(*title_, [&] {
            title_->setText(title);
            title_->setMaxLines(lines);
        }, fade);
    else
        title_->setMaxLines(lines);
    crossFadeText(*meta_, qt(queueRowMeta(item_)), fade);
    route_->setRoute(item_.project.routeColour);
    showName();
}

void QueueRow::showName()
{
    // The words stand in child labels and not in the button's own text, so the spoken name is put
    // together here. The constructor and showWords() both call this, which keeps the name in step
    // with item_.
    button_->setAccessibleName(joinSpoken({qt(item_.title), qt(queueRowMeta(item_))}, QStringLiteral(", ")));
}

// ---- Batch card ---------------------------------------------------------------------------------

namespace {

QFont batchRowTitleFont(bool selected)
{
    return systemFont(13, selected ? QFont::DemiBold : QFont::Normal);
}

// A batch row's title also dims to text2 when it is not selected, whereas a queue row's title is
// text1 in either state. The result is a reference, so both arms have to name palette objects that
// outlive the call.
const ThemedColor& batchRowTitleColour(bool selected)
{
    return selected ? P::text1 : P::text2;
}

} // namespace

// What showRows() reads is stored before the body runs, and frame_ and rows_ are made before the
// body calls it, as new rows take frame_ as their parent. `acceptAll` is kept in the button's
// click handler alone.
BatchCard::BatchCard(InboxBatch batch, std::optional<std::string> selectedKey, GlideNamespace* glide,
                     std::function<void(std::string)> select, std::function<void(const InboxBatch&)> acceptAll,
                     QWidget* parent)
    : QWidget(parent), batch_(std::move(batch)), selectedKey_(std::move(selectedKey)), glide_(glide),
      select_(std::move(select))
{
    setObjectName(QStringLiteral("batchCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    // Holds all of the card's content. paintEvent draws the outline around this widget's geometry,
    // so the outer margins of 4 stay outside the line.
    frame_ = new QWidget(this);
    outer->addWidget(frame_);
    auto* card = new QVBoxLayout(frame_);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 14, 16, 12);
    header->setSpacing(16);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    title_ = new LimitedLines(qt(batch_.title), systemFont(13.5, QFont::DemiBold), P::text1, 2, frame_, 300);
    title_->setObjectName(QStringLiteral("batchTitle"));
    LayoutMotion::setSizeFollows(*title_);
    heading->addWidget(title_);
    summary_ = queueText(Copy::Waiting::batchLine(batch_.project.name, static_cast<std::int64_t>(batch_.items.size())),
                         systemFont(11.5), P::text3, frame_);
    summary_->setObjectName(QStringLiteral("batchSummary"));
    QHBoxLayout* meta = queueMetaLine(batch_.project.routeColour, summary_, frame_);
    // The line starts with the Project's dot.
    route_ = static_cast<RouteDot*>(meta->itemAt(0)->widget());
    heading->addLayout(meta);
    header->addLayout(heading, 1);
    acceptAll_ = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, frame_);
    acceptAll_->setObjectName(QStringLiteral("batchAcceptAll"));
    acceptAll_->setText(qt(Copy::Settle::acceptAll));
    acceptAll_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(acceptAll_, &QAbstractButton::clicked, this, [this, acceptAll = std::move(acceptAll)] {
        if (acceptAll) acceptAll(batch_);
    });
    header->addWidget(acceptAll_, 0, Qt::AlignTop);
    card->addLayout(header);
    // Heard as the group of proposals it is, by its title and what it holds, so that each card's
    // "Accept all" and rows are told apart by the card they stand in; its rows stay reachable.
    AccessibleActions::on(*this)
        .named([this] {
            // Put together from batch_ when it is asked for, so showBatch() has no name to update.
            return joinSpoken({qt(batch_.title), qt(Copy::Waiting::batchLine(batch_.project.name,
                                                                            static_cast<std::int64_t>(batch_.items.size())))},
                              QStringLiteral(", "));
        })
        .group({title_, summary_});

    // Drawn by itself, so that it glides under a title that takes another line.
    auto* divider = new Hairline(P::lineSoft, frame_);
    divider->setObjectName(QStringLiteral("batchDivider"));
    card->addWidget(divider);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(2);
    card->addLayout(rows);
    rows_ = new KeyedRows(*rows);
    showRows();
    // Words that take another line grow or shrink the card on the queue's curve, what lies under
    // them gliding.
    motion_ = new LayoutMotion(*this, {3});
}

std::vector<RowButton*> BatchCard::rows() const
{
    std::vector<RowButton*> rows;
    // The cast holds because the function in showRows() that makes the rows returns nothing but
    // RowButtons.
    for (QWidget* row : rows_->rows()) rows.push_back(static_cast<RowButton*>(row));
    return rows;
}

RowButton* BatchCard::row(const std::string& key) const
{
    return rows_->rowAs<RowButton>(RowKey(key));
}

void BatchCard::showBatch(InboxBatch batch, const std::optional<std::string>& selectedKey)
{
    if (batch == batch_ && selectedKey == selectedKey_) return;
    // Both members are replaced before the motion is played, since the words and showRows() read
    // them and not the arguments.
    batch_ = std::move(batch);
    selectedKey_ = selectedKey;
    motion_->play(Animation::gentle(), [&] {
        // The header's words change where they stand, the old ones fading out as the new ones fade in.
        const Animation& fade = motion(Animation::gentle(), reducesMotion());
        const QString title = qt(batch_.title);
        if (title_->text() != title) crossFadeWords(*title_, [&] { title_->setText(title); }, fade);
        crossFadeText(*summary_, qt(Copy::Waiting::batchLine(batch_.project.name,
                                                            static_cast<std::int64_t>(batch_.items.size()))),
                      fade);
        route_->setRoute(batch_.project.routeColour);
        // Within the motion, so that rows that come, go or change their lines move along with the
        // card's height.
        showRows();
    });
}

void BatchCard::setSelectedKey(const std::optional<std::string>& selectedKey)
{
    if (selectedKey == selectedKey_) return;
    selectedKey_ = selectedKey;
    // Played without motion_, unlike in showBatch(): the titles wrap as the selected weight does,
    // so a selection leaves the heights as they are.
    showRows();
}

// Matches the rows to batch_.items by key. The first function makes a row for a new key, the
// second updates one that is already there, and both find their item by index, so `keys` has to
// keep the order of the items. shownRows_ has one entry per key, so two items with the same key
// would share it.
void BatchCard::showRows()
{
    std::vector<RowKey> keys;
    for (const InboxItem& item : batch_.items) keys.emplace_back(item.key);
    rows_->setRows(
        keys,
        [this](const RowKey&, std::size_t index) -> QWidget* {
            const InboxItem& item = batch_.items[index];
            // With no selected key this is false for each item, as an empty optional equals no
            // string.
            const bool selected = selectedKey_ == item.key;
            auto* row = new RowButton(RowButtonStyle{selected, 7, glide_}, frame_);
            row->setObjectName(QStringLiteral("batchRow"));
            row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            // The key is copied into the handler because showBatch() replaces batch_, which would
            // leave a reference to the item dangling. The row stays tied to this key however the
            // order changes.
            connect(row, &QAbstractButton::clicked, this, [this, key = item.key] {
                if (select_) select_(key);
            });
            auto* label = new QWidget;
            auto* stack = new QVBoxLayout(label);
            stack->setContentsMargins(10, 9, 10, 9);
            auto* title = new LimitedLines(qt(item.title), batchRowTitleFont(selected), batchRowTitleColour(selected),
                                           queueRowTitleLines(item), label, 320);
            title->setObjectName(QStringLiteral("batchRowTitle"));
            // Wrapped as the selected weight, so that a selection never changes the row's height.
            title->setWrapsLike(batchRowTitleFont(true));
            // A newer title that takes another line opens it on the card's curve.
            LayoutMotion::setSizeFollows(*title);
            stack->addWidget(title);
            row->setContent(label);
            row->layout()->setAlignment(label, Qt::Alignment());
            row->setAccessibleName(qt(item.title));
            // Records what the new row shows, so that the next showRow() has something to compare
            // with.
            shownRows_[item.key] = {item, selected};
            return row;
        },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            const InboxItem& item = batch_.items[index];
            auto& button = static_cast<RowButton&>(row);
            const bool selected = selectedKey_ == item.key;
            showRow(button, item, selected);
            button.setSelected(selected);
            return true;
        });
    // Forgets the rows that are gone, so the map does not grow with each batch. It comes after
    // setRows because it asks rows_ which keys remain.
    std::erase_if(shownRows_, [this](const auto& shown) { return !rows_->row(RowKey(shown.first)); });
}

void BatchCard::showRow(RowButton& row, const InboxItem& item, bool selected)
{
    // A reference into the map, so writing to it updates the record. A row made by showRows()
    // already has its entry here.
    auto& shown = shownRows_[item.key];
    if (shown.first == item && shown.second == selected) return;
    // Found by the object name given in showRows(). The two names have to match, or the title
    // keeps its old words.
    auto* title = row.findChild<LimitedLines*>(QStringLiteral("batchRowTitle"));
    // New words fade on the queue's curve, a weight that follows the selection on the selection's.
    const bool newWords = shown.first.title != item.title || queueRowTitleLines(shown.first) != queueRowTitleLines(item);
    // When the words and the weight change together, the words decide and the gentler motion is
    // used.
    const bool reweighted = shown.second != selected;
    // Written after both comparisons, since `shown` is the stored entry itself, and before the
    // return below, so that a change in fields the title does not show is recorded too.
    shown = {item, selected};
    row.setAccessibleName(qt(item.title));
    // A record whose other fields changed leaves the words as they stand.
    if (!title || (!newWords && !reweighted)) return;
    const auto show = [&] {
        title->setText(qt(item.title));
        title->setMaxLines(queueRowTitleLines(item));
        title->setFont(batchRowTitleFont(selected));
        title->setColour(batchRowTitleColour(selected));
    };
    // A card made in this turn that takes the selection after (the highlight gliding into it).
    if (!drawn_)
        show();
    else
        crossFadeWords(*title, show, motion(newWords ? Animation::gentle() : Animation::brisk(), reducesMotion()));
}

void BatchCard::paintEvent(QPaintEvent*)
{
    drawn_ = true;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(frame_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(resolve(P::line, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, 12, 12);
}

} // namespace kestrove::app
