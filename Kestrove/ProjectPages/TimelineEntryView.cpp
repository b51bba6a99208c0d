#include "Kestrove/ProjectPages/TimelineEntryView.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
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
        setFixedSize(count * size - (count - 1) * overlap, size);
        // Drawn last to first, so each avatar lies over the one after it.
        for (int i = count - 1; i >= 0; --i) {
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
    // The controls go before the row's last item (the "Open Task" link) while they fit.
    void setShare(QWidget* share)
    {
        share_ = share;
        below_->addWidget(share_, 0, Qt::AlignLeft);
        below_->addStretch(1);
        place(width());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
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
        if (!share_) return;
        const bool fits = idealWidth() <= width;
        if (fits == inRow()) return;
        if (fits) {
            below_->removeWidget(share_);
            row_->insertWidget(row_->count() - 1, share_, 0, Qt::AlignVCenter);
        } else {
            row_->removeWidget(share_);
            below_->insertWidget(0, share_, 0, Qt::AlignLeft);
        }
        updateGeometry();
    }

    QHBoxLayout* row_ = nullptr;
    QHBoxLayout* below_ = nullptr;
    QWidget* share_ = nullptr;
};

// A wrapping label narrower than its room: its height is that of its lines at the width it gets.
class TimelineBodyText final : public ThemedLabel {
public:
    explicit TimelineBodyText(QWidget* parent) : ThemedLabel(QString(), P::text2, parent) {}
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

} // namespace

TimelineEntryView::TimelineEntryView(AppModel& model, TimelineEntryInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    look_ = std::make_unique<TimelineEntryLook>(timelineEntryLook(inputs_, stopping_, platform::userLocale()));
    rebuild();
}

TimelineEntryView::~TimelineEntryView() = default;

const TimelineEntryLook& TimelineEntryView::look() const noexcept { return *look_; }

TimelinePictureView* TimelineEntryView::pictureView() const noexcept { return picture_; }

TimelineCodeCard* TimelineEntryView::codeCard() const noexcept { return codeCard_; }

void TimelineEntryView::setInputs(TimelineEntryInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void TimelineEntryView::refresh()
{
    auto next = timelineEntryLook(inputs_, stopping_, platform::userLocale());
    TimelineEntryLook withoutShare = next;
    withoutShare.share = look_->share;
    const bool onlyShareChanged = withoutShare == *look_;
    const bool shareKept = look_->share.has_value() == next.share.has_value();
    *look_ = std::move(next);
    if (picture_ && inputs_.entry.picture) picture_->setPicture(inputs_.entry, *inputs_.entry.picture);
    if (codeCard_ && inputs_.entry.code) codeCard_->setInputs({inputs_.entry, *inputs_.entry.code, inputs_.isNew, {}});
    if (onlyShareChanged && shareKept) {
        if (share_) share_->setLook(*look_->share, inputs_.now, inputs_.calendar);
        return;
    }
    rebuild();
}

void TimelineEntryView::openTask() { model_.openTask(inputs_.entry.taskId); }

void TimelineEntryView::requestShare()
{
    if (inputs_.sharing) model_.requestShare(inputs_.entry.taskId, inputs_.sharing->projectId);
}

void TimelineEntryView::stopSharing()
{
    if (stopping_ || !inputs_.sharing || !inputs_.entry.share) return;
    stopping_ = true;
    refresh();
    QPointer<TimelineEntryView> view(this);
    spawn<void>(model_.executor(),
                stopTimelineSharing(QPointer<AppModel>(&model_), inputs_.entry.taskId, inputs_.sharing->projectId,
                                    inputs_.sharing->client.companyName, [view] {
                                        if (view) view->stopEnded();
                                    }));
}

void TimelineEntryView::stopEnded()
{
    stopping_ = false;
    refresh();
}

void TimelineEntryView::clearParts()
{
    tag_ = nullptr;
    clock_ = nullptr;
    waiting_ = nullptr;
    review_ = nullptr;
    headlineButton_ = nullptr;
    headlineLabel_ = nullptr;
    writing_ = nullptr;
    body_ = nullptr;
    worthKnowing_ = nullptr;
    facts_.clear();
    howToTry_ = nullptr;
    credit_ = nullptr;
    avatarCount_ = 0;
    names_ = nullptr;
    record_ = nullptr;
    share_ = nullptr;
    openTask_ = nullptr;
}

void TimelineEntryView::rebuild()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    clearParts();
    column->addWidget(makeHeader(content));
    if (QWidget* visual = makeVisual(content)) column->addWidget(visual);
    if (!look_->worthKnowing.empty()) column->addWidget(makeWorthKnowing(content));
    if (look_->howToTry) {
        howToTry_ = new TimelineHowToTry(*inputs_.entry.share, [this] { requestShare(); }, content);
        // "Edit" stands in every shared entry's box: it tells the Task it is for.
        describeByRow(*howToTry_->editLink(), qt(inputs_.entry.identifier));
        column->addWidget(howToTry_);
    }
    if (look_->showsCredit) column->addWidget(makeCredit(content));
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    layout()->addWidget(content);
    content_ = content;
    updateGeometry();
}

QWidget* TimelineEntryView::makeHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    if (look_->tag) {
        tag_ = new StatusTag(look_->tag->text, look_->tag->ink, header);
        status->addWidget(tag_, 0, Qt::AlignVCenter);
    }
    auto* clock = new ThemedLabel(qt(look_->clock), P::text3, header);
    clock->setFont(clockFont());
    clock_ = clock;
    status->addWidget(clock_, 0, Qt::AlignVCenter);
    if (look_->waitsOnYou) {
        auto* waiting = new ThemedLabel(qt(T::waitingOnYou), P::accentInk, header);
        waiting->setFont(systemFont(12, QFont::Medium));
        waiting_ = waiting;
        status->addWidget(waiting_, 0, Qt::AlignVCenter);
        status->addItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        review_ = new StyledButton(PrimaryButtonStyle{ControlSize::small, false}, header);
        review_->setText(qt(T::review));
        review_->setAccessibleName(qt(look_->reviewSpoken));
        review_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(review_, &QAbstractButton::clicked, this, [this] { openTask(); });
        status->addWidget(review_, 0, Qt::AlignVCenter);
    } else {
        status->addStretch(1);
    }
    column->addLayout(status);

    if (look_->headlineOpensTask) {
        headlineButton_ = new TimelineHeadline(inputs_.entry.headline, [this] { openTask(); }, header);
        headlineButton_->setToolTip(qt(look_->openTaskSpoken));
        headlineButton_->setAccessibleDescription(qt(look_->openTaskSpoken));
        AccessibleActions::on(*headlineButton_).heading().pressable([this] { openTask(); });
        column->addWidget(headlineButton_);
    } else {
        auto* headline = new ThemedLabel(qt(inputs_.entry.headline), P::text1, header);
        headline->setFont(timelineHeadlineFont());
        headline->setWordWrap(true);
        headline->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        headline->setTextFormat(Qt::PlainText);
        AccessibleActions::on(*headline).heading();
        headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
        headlineLabel_ = headline;
        column->addWidget(headlineLabel_);
    }

    if (look_->writing) {
        writing_ = new QWidget(header);
        auto* row = new QHBoxLayout(writing_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* spinner = new ProgressSpinner(12, writing_);
        row->addWidget(spinner, 0, Qt::AlignVCenter);
        auto* note = new ThemedLabel(qt(T::beingWrittenUp), P::text3, writing_);
        spinner->saidBy(*note);
        note->setFont(systemFont(13));
        row->addWidget(note, 0, Qt::AlignVCenter);
        row->addStretch(1);
        column->addWidget(writing_);
    }

    if (look_->body) {
        auto* body = new TimelineBodyText(header);
        body->setFont(systemFont(16));
        setLineSpacedText(*body, *look_->body, 6);
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body->setMaximumWidth(640);
        body_ = body;
        column->addWidget(body_);
    }
    return header;
}

QWidget* TimelineEntryView::makeVisual(QWidget* parent)
{
    const TimelineEntry& entry = inputs_.entry;
    if (look_->visual != TimelineVisual::picture && picture_) delete picture_.data();
    if (look_->visual != TimelineVisual::code && codeCard_) delete codeCard_.data();
    switch (look_->visual) {
    case TimelineVisual::picture:
        if (!picture_) picture_ = new TimelinePictureView(model_, entry, *entry.picture, parent);
        picture_->setParent(parent);
        picture_->setVisible(true);
        return picture_;
    case TimelineVisual::code:
        if (!codeCard_) codeCard_ = new TimelineCodeCard(model_, {entry, *entry.code, inputs_.isNew, {}}, parent);
        codeCard_->setParent(parent);
        codeCard_->setVisible(true);
        return codeCard_;
    case TimelineVisual::none:
        break;
    }
    return nullptr;
}

QWidget* TimelineEntryView::makeWorthKnowing(QWidget* parent)
{
    worthKnowing_ = new QWidget(parent);
    auto* column = new QVBoxLayout(worthKnowing_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SignLabel(std::string(T::worthKnowing), false, P::text3, 11, worthKnowing_));
    for (const std::string& fact : look_->worthKnowing) {
        auto* view = new TimelineFact(fact, worthKnowing_);
        facts_.push_back(view);
        column->addWidget(view);
    }
    return worthKnowing_;
}

QWidget* TimelineEntryView::makeCredit(QWidget* parent)
{
    auto* credit = new TimelineCreditRow(parent);
    credit_ = credit;
    QHBoxLayout& row = credit->row();
    if (!look_->avatars.empty()) {
        avatarCount_ = static_cast<int>(look_->avatars.size());
        row.addWidget(new TimelineAvatarStack(look_->avatars, credit_), 0, Qt::AlignVCenter);
    }
    auto* names = new ThemedLabel(qt(look_->creditNames), P::text2, credit_);
    names->setFont(systemFont(13));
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
        share_ = new TimelineShareControls(*look_->share, inputs_.now, inputs_.calendar,
                                           {[this] { requestShare(); }, [this] { stopSharing(); }}, credit_);
        credit->setShare(share_);
    }
    return credit_;
}

} // namespace kestrove::app
