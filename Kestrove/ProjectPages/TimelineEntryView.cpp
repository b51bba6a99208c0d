/*
 * Shows one timeline entry and keeps its widgets standing while its inputs change. Inputs become a
 * TimelineEntryLook, and refresh compares the new look with the last one: a change to the sharing
 * controls alone goes straight to them, and anything else goes to rebuild. There, each part is
 * made again only if its own slice of the look differs, then the parts are laid in order and the
 * new ones shown. Stopping a share sets a flag that is part of the look, so its busy state takes
 * the same path.
 */
#include "Kestrove/ProjectPages/TimelineEntryView.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectPages/StatusTag.h"
#include "Kestrove/ProjectPages/TimelineCodeCard.h"
#include "Kestrove/ProjectPages/TimelineEntryModel.h"
#include "Kestrove/ProjectPages/TimelineFact.h"
#include "Kestrove/ProjectPages/TimelineHeadline.h"
#include "Kestrove/ProjectPages/TimelineHowToTry.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/ProjectPages/TimelinePictureView.h"
#include "Kestrove/ProjectPages/TimelineShareControls.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace T = Copy::Timeline;

namespace {

// Up to three people's avatars, each overlapping the one before by 6 points.
class TimelineAvatarStack final : public QWidget {
public:
    TimelineAvatarStack(const std::vector<Person>& people, QWidget* parent) : QWidget(parent)
    {
        const int count = static_cast<int>(people.size());
        // Each avatar after the first adds 16: one person gives a width of 22, three give 3 * 22 -
        // 2 * 6 = 54. The sum holds from one person up, and makeCredit builds no stack for an
        // empty list.
        setFixedSize(count * size - (count - 1) * overlap, size);
        // Drawn last to first, so each avatar lies over the one after it.
        for (int i = count - 1; i >= 0; --i) {
            // Child widgets made later lie above earlier ones, which is why the loop runs
            // backwards. With three people the left edges are 32, 16 and 0.
            auto* avatar = new Avatar(people[static_cast<std::size_t>(i)], size, AvatarRole::plain, this);
            avatar->setGeometry(i * (size - overlap), 0, size, size);
        }
    }

    static constexpr int size = 22;
    static constexpr int overlap = 6;
};

// The credit row: a hairline across its top edge, 12 points above its content. The sharing
// controls stand in the row while everything fits at its ideal width; otherwise they move to a
// line of their own under it, so that nothing is cut.
class TimelineCreditRow final : public QWidget {
public:
    explicit TimelineCreditRow(QWidget* parent) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 12, 0, 0);
        column->setSpacing(10);
        row_ = new QHBoxLayout;
        row_->setSpacing(8);
        column->addLayout(row_);
        below_ = new QHBoxLayout;
        below_->setSpacing(0);
        column->addLayout(below_);
    }

    QHBoxLayout& row() const noexcept { return *row_; }
    // The controls go before the row's last item (the "Open Task" link) while they fit. Given
    // none, the row lets go of the ones it held (which its owner lets go of too).
    void setShare(QWidget* share)
    {
        // The old controls may be in either line, so both are cleared. Taking them out of a layout
        // does not delete them: they belong to the entry view.
        if (share_) {
            row_->removeWidget(share_);
            while (QLayoutItem* item = below_->takeAt(0)) delete item;
        }
        share_ = share;
        if (share_) {
            // New controls start on the lower line, and place then lifts them into the row if they
            // fit at the present width. The stretch after them keeps them at the left.
            below_->addWidget(share_, 0, Qt::AlignLeft);
            below_->addStretch(1);
            place(width());
        }
        updateGeometry();
    }
    // Plays the sharing controls that come or go: they fade in or out as the row takes its size.
    LayoutMotion& motion()
    {
        // Made on first use, so a row whose controls never come or go has none.
        if (!motion_) motion_ = new LayoutMotion(*this, {1});
        return *motion_;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The width decides which line the controls stand on, so each resize asks again. Where the
        // answer is the same, place changes nothing.
        place(width());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::line, *this));
    }

private:
    // The row's ideal width with the controls in it.
    int idealWidth() const
    {
        int ideal = share_->sizeHint().width() + row_->spacing() * row_->count();
        for (int i = 0; i < row_->count(); ++i) {
            QLayoutItem* item = row_->itemAt(i);
            // The controls' width was counted at the start. Skipping them here keeps them from
            // counting twice when they already stand in the row.
            if (item->widget() == share_) continue;
            // An elided label asks for no width: its whole text is what it would like.
            if (const auto* label = qobject_cast<const QLabel*>(item->widget()))
                ideal += static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
            else
                ideal += item->widget() ? item->widget()->sizeHint().width() : item->sizeHint().width();
        }
        return ideal;
    }
    bool inRow() const { return row_->indexOf(share_) >= 0; }
    void place(int width)
    {
        // idealWidth reads share_ without a check, so this test has to come first.
        if (!share_) return;
        const bool fits = idealWidth() <= width;
        if (fits == inRow()) return;
        if (fits) {
            below_->removeWidget(share_);
            // The place before the last item is found by count, so "Open Task" must already be in
            // the row. With avatars, names, record, spacer and link the count is 5, and the
            // controls go in at index 4.
            row_->insertWidget(row_->count() - 1, share_, 0, Qt::AlignVCenter);
        } else {
            row_->removeWidget(share_);
            // Index 0 puts them ahead of the stretch that setShare left on this line.
            below_->insertWidget(0, share_, 0, Qt::AlignLeft);
        }
        // Moved between the lines, the controls come before "Open Task" or after it, for Tab too.
        tabOrderMayHaveChanged(*share_);
        updateGeometry();
    }

    QHBoxLayout* row_ = nullptr;
    QHBoxLayout* below_ = nullptr;
    QWidget* share_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

// A wrapping label narrower than its room: its height is that of its lines at the width it gets.
class TimelineBodyText final : public ThemedLabel {
public:
    explicit TimelineBodyText(QWidget* parent) : ThemedLabel(QString(), P::text2, parent) {}
    // Given a width of 900 and a maximum of 640, the text wraps at 640, so that is the width to
    // measure. Measured at 900 it would count fewer lines and the last ones could be cut.
    int heightForWidth(int width) const override { return ThemedLabel::heightForWidth(std::min(width, maximumWidth())); }
};

QFont recordFont()
{
    QFont font = systemFont(11, QFont::Normal, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

QFont clockFont()
{
    QFont font = systemFont(11, QFont::Medium, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

// A part the entry no longer shows as it was: it goes from the screen now, and from memory once
// the motion around has taken its picture.
template <class Part> void timelineEntryLetGo(Part*& part)
{
    if (!part) return;
    part->hide();
    part->deleteLater();
    part = nullptr;
}

// `layout` holds `parts`, those shown, in this order.
void timelineEntryPlace(QVBoxLayout& layout, std::initializer_list<QWidget*> parts)
{
    // Parts the entry does not have arrive as null and are left out, so a caller can name every
    // possible part in its fixed order.
    std::vector<QWidget*> wanted;
    for (QWidget* part : parts)
        if (part) wanted.push_back(part);
    std::vector<QWidget*> laid;
    for (int at = 0; at < layout.count(); ++at) laid.push_back(layout.itemAt(at)->widget());
    // Layouts that already match are left alone, so an update that replaced no part causes no new
    // layout here.
    if (laid == wanted) return;
    while (QLayoutItem* item = layout.takeAt(0)) delete item;
    // The loop above deleted the layout's items, not the widgets in them, so parts that stay are
    // simply added again with their state.
    for (QWidget* part : wanted) layout.addWidget(part);
}

} // namespace

TimelineEntryView::TimelineEntryView(AppModel& model, TimelineEntryInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    look_ = std::make_unique<TimelineEntryLook>(timelineEntryLook(inputs_, stopping_, platform::userLocale()));
    // Reads look_, which therefore has to be set first. Null says there is no earlier look to
    // compare with, so every part is made.
    rebuild(nullptr);
}

// Defaulted here, where TimelineEntryLook is a complete type, as destroying look_ requires.
TimelineEntryView::~TimelineEntryView() = default;

const TimelineEntryLook& TimelineEntryView::look() const noexcept { return *look_; }

TimelinePictureView* TimelineEntryView::pictureView() const noexcept { return picture_; }

TimelineCodeCard* TimelineEntryView::codeCard() const noexcept { return codeCard_; }

// The new inputs are stored before the look is worked out, because refresh and the parts it makes
// read them from inputs_.
void TimelineEntryView::setInputs(TimelineEntryInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void TimelineEntryView::refresh()
{
    auto next = timelineEntryLook(inputs_, stopping_, platform::userLocale());
    TimelineEntryLook withoutShare = next;
    // With the old share put into the copy, equality means that nothing else differs. When only
    // stopBusy turns true, for example, the copy equals the old look and no part is made again.
    withoutShare.share = look_->share;
    const bool onlyShareChanged = withoutShare == *look_;
    // Compares presence, not content. Controls that come or go need a place in the credit row,
    // which setLook cannot give them, so that case goes on to rebuild.
    const bool shareKept = look_->share.has_value() == next.share.has_value();
    // The old look is kept in a local that lives until rebuild returns, since rebuild compares
    // against it through a pointer.
    const TimelineEntryLook was = std::exchange(*look_, std::move(next));
    // The look records only that there is a picture or code, not its content. A new picture in
    // place of an old one leaves the looks equal, so both views are given their inputs before the
    // early return.
    if (picture_ && inputs_.entry.picture) picture_->setPicture(inputs_.entry, *inputs_.entry.picture);
    if (codeCard_ && inputs_.entry.code) codeCard_->setInputs({inputs_.entry, *inputs_.entry.code, inputs_.isNew, {}});
    if (onlyShareChanged && shareKept) {
        // Passed on even when the look is the same: the current time and the calendar are not part
        // of the look, and the controls need the new ones.
        if (share_) share_->setLook(*look_->share, inputs_.now, inputs_.calendar);
        return;
    }
    rebuild(&was);
}

void TimelineEntryView::openTask() { model_.openTask(inputs_.entry.taskId); }

void TimelineEntryView::requestShare()
{
    // Without sharing there is no project to name in the request, so nothing is sent.
    if (inputs_.sharing) model_.requestShare(inputs_.entry.taskId, inputs_.sharing->projectId);
}

void TimelineEntryView::stopSharing()
{
    // While one request runs, a second call ends here, so an entry has at most one at a time. The
    // other two tests guard the values read below.
    if (stopping_ || !inputs_.sharing || !inputs_.entry.share) return;
    stopping_ = true;
    // Comes before the request starts, so the controls are already busy while it runs.
    refresh();
    QPointer<TimelineEntryView> view(this);
    spawn<void>(model_.executor(),
                stopTimelineSharing(QPointer<AppModel>(&model_), inputs_.entry.taskId, inputs_.sharing->projectId,
                                    inputs_.sharing->client.companyName, [view] {
                                        // The request can outlive this view, for instance when the
                                        // entry leaves the timeline. The QPointer is null by then,
                                        // and the end of the request is ignored.
                                        if (view) view->stopEnded();
                                    }));
}

void TimelineEntryView::stopEnded()
{
    // Cleared before refresh, which copies the flag into the new look. In the other order the
    // controls would stay busy.
    stopping_ = false;
    refresh();
}

// `was` is the look the standing parts were made from, null on the first call only. look_ already
// holds the new one.
void TimelineEntryView::rebuild(const TimelineEntryLook* was)
{
    // The content and header widgets are made once and never replaced, so their absence marks the
    // first call.
    const bool first = !content_;
    if (first) {
        content_ = new QWidget(this);
        contentColumn_ = new QVBoxLayout(content_);
        contentColumn_->setContentsMargins(0, 0, 0, 0);
        contentColumn_->setSpacing(20);
        layout()->addWidget(content_);
        header_ = new QWidget(content_);
        headerColumn_ = new QVBoxLayout(header_);
        headerColumn_->setContentsMargins(0, 0, 0, 0);
        headerColumn_->setSpacing(12);
    }
    const TimelineEntryLook& now = *look_;
    // Only the parts whose words changed are made again: the rest stand, with their hover and focus.
    const auto changed = [&](auto part) { return first || part(*was) != part(now); };
    std::vector<QWidget*> made;
    const auto remake = [&made](auto& part, const auto& make) {
        // The old part is hidden and set to null before its replacement is made. A make that
        // returns null therefore leaves the entry without that part.
        timelineEntryLetGo(part);
        part = make();
        if (part) made.push_back(part);
    };

    if (changed([](const TimelineEntryLook& look) {
            return std::tie(look.tag, look.clock, look.waitsOnYou, look.reviewSpoken);
        })) {
        // These point into the old status line, which is about to go. makeStatusLine sets tag_,
        // waiting_ and review_ only when they are shown, so an old pointer would otherwise remain.
        tag_ = nullptr;
        clock_ = nullptr;
        waiting_ = nullptr;
        review_ = nullptr;
        remake(statusLine_, [this] { return makeStatusLine(header_); });
    }
    if (changed([](const TimelineEntryLook& look) {
            return std::tie(look.headline, look.headlineOpensTask, look.openTaskSpoken);
        })) {
        // makeHeadline sets just one of the two, so the other has to be null already.
        headlineButton_ = nullptr;
        headlineLabel_ = nullptr;
        remake(headline_, [this] { return makeHeadline(header_); });
    }
    if (changed([](const TimelineEntryLook& look) { return look.writing; }))
        remake(writing_, [this] { return look_->writing ? makeWritingNote(header_) : nullptr; });
    if (changed([](const TimelineEntryLook& look) { return look.body; }))
        remake(body_, [this] { return look_->body ? makeBody(header_) : nullptr; });
    timelineEntryPlace(*headerColumn_, {statusLine_, headline_, writing_, body_});

    // Called on every rebuild, outside the comparison: it returns the standing picture or code
    // view when the kind is the same, so that view is not made again.
    QWidget* visual = makeVisual(content_);
    if (changed([](const TimelineEntryLook& look) { return look.worthKnowing; })) {
        // The facts that stay keep their rows, with focus and selection; only the list's coming
        // and going makes or drops the section.
        if (worthKnowing_ && !look_->worthKnowing.empty()) {
            showFacts(true);
        } else {
            // The rows belong to the section being replaced, so the pointers to them are dropped
            // before it goes.
            facts_.clear();
            factRows_ = nullptr;
            remake(worthKnowing_, [this] { return look_->worthKnowing.empty() ? nullptr : makeWorthKnowing(content_); });
        }
    }
    if (changed([](const TimelineEntryLook& look) { return look.howToTry; })) {
        // The box is first asked to take the new share as it stands, and is made again only if it
        // declines or if there was no box or no longer is one.
        const bool inPlace = howToTry_ && look_->howToTry && howToTry_->setShare(*inputs_.entry.share);
        if (!inPlace) remake(howToTry_, [this] { return look_->howToTry ? makeHowToTry(content_) : nullptr; });
    }
    const auto creditWords = [](const TimelineEntryLook& look) {
        return std::tie(look.showsCredit, look.avatars, look.creditNames, look.creditRecord, look.openTaskSpoken);
    };
    // False on the first call without reading `was`. The branches below that do read it are never
    // reached then, since changed is true for the credit row.
    const bool shareKept = !first && was->share.has_value() == now.share.has_value();
    if (changed(creditWords)) {
        // All of these live inside the credit row and go with it, the sharing controls included.
        // makeCredit sets them again.
        avatarCount_ = 0;
        names_ = nullptr;
        record_ = nullptr;
        share_ = nullptr;
        openTask_ = nullptr;
        remake(credit_, [this] { return look_->showsCredit ? makeCredit(content_) : nullptr; });
    } else if (!shareKept && credit_) {
        // The sharing controls come or go in the row that stands, which keeps the keyboard: the
        // controls that go hand it to "Open Task" beside them.
        auto& credit = static_cast<TimelineCreditRow&>(*credit_);
        credit.motion().play(Animation::gentle(), [&] {
            if (share_) {
                // Done while the controls are still visible: once a focused widget is hidden, Qt
                // chooses the next focus itself and the keyboard could land elsewhere.
                handOnFocus(*share_, {openTask_});
                // The row keeps its own pointer to the controls and measures them on every resize,
                // so it has to let go before they are scheduled for deletion.
                credit.setShare(nullptr);
                timelineEntryLetGo(share_);
            }
            if (now.share) {
                share_ = makeShare(*credit_);
                credit.setShare(share_);
                // A child made under a parent that is already visible stays hidden until it is
                // shown. These controls are not in `made`, so they are shown here.
                share_->show();
            }
        });
    } else if (share_ && now.share && was->share != now.share) {
        // Reached when the controls changed together with another part, such as the body, while
        // the credit words stayed the same.
        share_->setLook(*now.share, inputs_.now, inputs_.calendar);
    }
    timelineEntryPlace(*contentColumn_, {header_, visual, worthKnowing_, howToTry_, credit_});
    // Shown now, not on the next turn as a layout would: the change that brought them measures the
    // entry with them, so what follows moves with it from the first frame.
    if (first) {
        header_->show();
        content_->show();
    }
    // Parts that stood are not in this list. Showing a new part brings up the children made inside
    // it as well.
    for (QWidget* part : made) part->show();
    updateGeometry();
}

QWidget* TimelineEntryView::makeStatusLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* status = new QHBoxLayout(line);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(10);
    if (look_->tag) {
        tag_ = new StatusTag(look_->tag->text, look_->tag->ink, line);
        status->addWidget(tag_, 0, Qt::AlignVCenter);
    }
    auto* clock = new ThemedLabel(qt(look_->clock), P::text3, line);
    clock->setFont(clockFont());
    clock_ = clock;
    status->addWidget(clock_, 0, Qt::AlignVCenter);
    if (look_->waitsOnYou) {
        auto* waiting = new ThemedLabel(qt(T::waitingOnYou), P::accentInk, line);
        waiting->setFont(systemFont(12, QFont::Medium));
        waiting_ = waiting;
        status->addWidget(waiting_, 0, Qt::AlignVCenter);
        // The expanding spacer pushes "Review" to the right edge and keeps at least 8 between it
        // and the words before it. The other branch needs only a stretch.
        status->addItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        review_ = new StyledButton(PrimaryButtonStyle{ControlSize::small, false}, line);
        review_->setText(qt(T::review));
        review_->setAccessibleName(qt(look_->reviewSpoken));
        review_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(review_, &QAbstractButton::clicked, this, [this] { openTask(); });
        status->addWidget(review_, 0, Qt::AlignVCenter);
    } else {
        status->addStretch(1);
    }
    return line;
}

QWidget* TimelineEntryView::makeHeadline(QWidget* parent)
{
    // A credited entry gets a button that opens the Task, any other a label whose text can be
    // selected.
    if (look_->headlineOpensTask) {
        headlineButton_ = new TimelineHeadline(inputs_.entry.headline, [this] { openTask(); }, parent);
        headlineButton_->setToolTip(qt(look_->openTaskSpoken));
        headlineButton_->setAccessibleDescription(qt(look_->openTaskSpoken));
        AccessibleActions::on(*headlineButton_).heading().pressable([this] { openTask(); });
        return headlineButton_;
    }
    auto* headline = new ThemedLabel(qt(inputs_.entry.headline), P::text1, parent);
    headline->setFont(timelineHeadlineFont());
    headline->setWordWrap(true);
    headline->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label otherwise guesses whether its text is markup. A headline with tags in it must appear
    // as written.
    headline->setTextFormat(Qt::PlainText);
    AccessibleActions::on(*headline).heading();
    headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
    headlineLabel_ = headline;
    return headlineLabel_;
}

QWidget* TimelineEntryView::makeWritingNote(QWidget* parent)
{
    auto* writing = new QWidget(parent);
    auto* row = new QHBoxLayout(writing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* spinner = new ProgressSpinner(12, writing);
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    auto* note = new ThemedLabel(qt(T::beingWrittenUp), P::text3, writing);
    spinner->saidBy(*note);
    note->setFont(systemFont(13));
    row->addWidget(note, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return writing;
}

QLabel* TimelineEntryView::makeBody(QWidget* parent)
{
    auto* body = new TimelineBodyText(parent);
    body->setFont(systemFont(16));
    setLineSpacedText(*body, *look_->body, 6);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // heightForWidth in TimelineBodyText reads this maximum, so the two stay in step when it is
    // changed.
    body->setMaximumWidth(640);
    return body;
}

TimelineHowToTry* TimelineEntryView::makeHowToTry(QWidget* parent)
{
    // The share is certain to be there: the look has a howToTry only for an entry whose share has
    // steps, and callers check the look first.
    auto* box = new TimelineHowToTry(*inputs_.entry.share, [this] { requestShare(); }, parent);
    // "Edit" stands in every shared entry's box: it tells the Task it is for.
    describeByRow(*box->editLink(), qt(inputs_.entry.identifier));
    return box;
}

QWidget* TimelineEntryView::makeVisual(QWidget* parent)
{
    const TimelineEntry& entry = inputs_.entry;
    // A view whose kind is no longer shown is deleted at once, before its successor is made, so
    // the entry holds a picture or a code card but not both.
    if (look_->visual != TimelineVisual::picture && picture_) delete picture_.data();
    if (look_->visual != TimelineVisual::code && codeCard_) delete codeCard_.data();
    switch (look_->visual) {
    case TimelineVisual::picture:
        // An existing view is reused, which lets a picture or code card stand while the text
        // around it changes. refresh has already given it the new content.
        if (!picture_) picture_ = new TimelinePictureView(model_, entry, *entry.picture, parent);
        if (picture_->parentWidget() != parent) picture_->setParent(parent);
        picture_->setVisible(true);
        return picture_;
    case TimelineVisual::code:
        if (!codeCard_) codeCard_ = new TimelineCodeCard(model_, {entry, *entry.code, inputs_.isNew, {}}, parent);
        if (codeCard_->parentWidget() != parent) codeCard_->setParent(parent);
        codeCard_->setVisible(true);
        return codeCard_;
    case TimelineVisual::none:
        break;
    }
    return nullptr;
}

QWidget* TimelineEntryView::makeWorthKnowing(QWidget* parent)
{
    // Set here and not only by the caller, because showFacts reads worthKnowing_ as the parent of
    // the rows it makes.
    worthKnowing_ = new QWidget(parent);
    auto* column = new QVBoxLayout(worthKnowing_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SignLabel(std::string(T::worthKnowing), false, P::text3, 11, worthKnowing_));
    factRows_ = new KeyedRows(*column, 1);
    // The first facts come with the section itself, so they are not animated on their own. Later
    // changes are.
    showFacts(false);
    return worthKnowing_;
}

void TimelineEntryView::showFacts(bool animated)
{
    std::vector<RowKey> keys;
    // A fact is known by its words. One that is reworded counts as a new row, and one that only
    // moves keeps its row.
    for (const std::string& fact : look_->worthKnowing) keys.emplace_back(fact);
    QWidget* section = worthKnowing_;
    factRows_->setRows(
        distinctRowKeys(keys),
        [this, section](const RowKey&, std::size_t index) -> QWidget* {
            // Keys are listed in the order of worthKnowing, so a row's index also finds its fact.
            return new TimelineFact(look_->worthKnowing[index], section);
        },
        {}, animated);
    facts_.clear();
    // The cast holds because the function above makes nothing but TimelineFact rows. The list is
    // filled again each time, so it follows the rows' present order.
    for (QWidget* row : factRows_->rows()) facts_.push_back(static_cast<TimelineFact*>(row));
}

QWidget* TimelineEntryView::makeCredit(QWidget* parent)
{
    auto* credit = new TimelineCreditRow(parent);
    // Set before the children are made, since they take credit_ as their parent.
    credit_ = credit;
    QHBoxLayout& row = credit->row();
    if (!look_->avatars.empty()) {
        avatarCount_ = static_cast<int>(look_->avatars.size());
        row.addWidget(new TimelineAvatarStack(look_->avatars, credit_), 0, Qt::AlignVCenter);
    }
    auto* names = new ThemedLabel(qt(look_->creditNames), P::text2, credit_);
    names->setFont(systemFont(13));
    // The names are the part that gives way when the row is narrow. Their full text still counts
    // in the row's ideal width, so the sharing controls move down before names are shortened for
    // them.
    names->setElided(true);
    names_ = names;
    row.addWidget(names_, 0, Qt::AlignVCenter);
    auto* record = new ThemedLabel(QString(), P::text3, credit_);
    setCapitalsText(*record, look_->creditRecord);
    record->setFont(recordFont());
    record_ = record;
    row.addWidget(record_, 0, Qt::AlignVCenter);
    row.addItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    openTask_ = new TimelineLink(std::string(T::openTask), std::string("arrow.right"), P::text2, 13, credit_);
    openTask_->setAccessibleName(qt(look_->openTaskSpoken));
    readAsLink(*openTask_);
    connect(openTask_, &QAbstractButton::clicked, this, [this] { openTask(); });
    row.addWidget(openTask_, 0, Qt::AlignVCenter);
    if (look_->share) {
        share_ = makeShare(*credit_);
        // Comes after "Open Task" was added: the row places the controls before its last item,
        // which has to be that link.
        credit->setShare(share_);
    }
    return credit_;
}

TimelineShareControls* TimelineEntryView::makeShare(QWidget& credit)
{
    // The two callbacks lead back to this view, so the controls need not know the Task or the
    // project. stopSharing also sets the busy state they show.
    return new TimelineShareControls(*look_->share, inputs_.now, inputs_.calendar,
                                     {[this] { requestShare(); }, [this] { stopSharing(); }}, &credit);
}

} // namespace kestrove::app
