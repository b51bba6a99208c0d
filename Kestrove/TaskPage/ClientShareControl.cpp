#include "Kestrove/TaskPage/ClientShareControl.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/SharedWithClient.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Copy/KestroveTime.h"

#include <QHBoxLayout>

#include <chrono>

namespace kestrove::app {

namespace {

Task<void> stoppingClientShare(QPointer<AppModel> model, QPointer<ClientShareControl> control, std::int64_t taskId,
                               std::int64_t projectId, std::string client)
{
    if (model) {
        auto stopping = model->stopSharing(taskId, projectId, std::move(client));
        co_await std::move(stopping);
    }
    if (control) control->stopEnded();
}

// Wakes on each new minute of the wall clock so the marker's "at 3:05 PM" stays current.
Task<void> clientShareMinutes(bool shared, QPointer<ClientShareControl> control,
                              std::shared_ptr<const platform::WallClock> clock)
{
    using namespace std::chrono;
    while (shared && control && clock) {
        const auto intoMinute = clock->now().time_since_epoch() % minutes(1);
        auto waiting = sleepFor(duration_cast<Duration>(minutes(1) - intoMinute));
        co_await std::move(waiting);
        if (!control) co_return;
        control->refreshTime();
    }
}

} // namespace

ClientShareControl::Face ClientShareControl::face(const ConcourseShare& share, bool asked, bool stopping)
{
    Face face;
    face.client = share.client.companyName;
    face.shared = share.shared && share.sharedAt.has_value();
    if (face.shared) {
        face.sharedAt = share.sharedAt;
        face.linkEnabled = !stopping;
    } else {
        face.buttonTitle = Copy::Concourse::Share::shareWith(share.client.companyName);
        face.primary = asked;
    }
    return face;
}

ClientShareControl::ClientShareControl(AppModel& model, ConcourseShare share, std::int64_t projectId, bool asked,
                                       QWidget* parent)
    : QWidget(parent), model_(model), share_(std::move(share)), projectId_(projectId), asked_(asked)
{
    setObjectName(QStringLiteral("clientShareControl"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    face_ = face(share_, asked_, stopping_);
    motion_ = new LayoutMotion(*this);
    rebuild();
    const std::shared_ptr<const platform::WallClock> clock = model_.wallClock();
    minutes_ = new KeyedTask<bool>(*this, model_.executor(), face_.shared, [this, clock](bool shared) {
        return clientShareMinutes(shared, QPointer<ClientShareControl>(this), clock);
    });
}

ClientShareControl::~ClientShareControl() = default;

void ClientShareControl::setInputs(ConcourseShare share, std::int64_t projectId, bool asked)
{
    share_ = std::move(share);
    projectId_ = projectId;
    asked_ = asked;
    rebuild();
}

void ClientShareControl::stop()
{
    if (stopping_) return;
    stopping_ = true;
    rebuild();
    spawn<void>(model_.executor(),
                stoppingClientShare(QPointer<AppModel>(&model_), QPointer<ClientShareControl>(this), share_.taskId,
                                    projectId_, share_.client.companyName));
}

void ClientShareControl::stopEnded()
{
    stopping_ = false;
    rebuild();
}

QAbstractButton* ClientShareControl::shareButton() const
{
    return face_.shared ? nullptr : button_;
}

TimelineLink* ClientShareControl::stopLink() const
{
    return face_.shared ? link_ : nullptr;
}

SharedWithClient* ClientShareControl::sharedLine() const
{
    return face_.shared ? line_ : nullptr;
}

void ClientShareControl::refreshTime()
{
    if (auto* line = sharedLine(); line && face_.sharedAt)
        line->setInputs({face_.client, *face_.sharedAt, std::nullopt, model_.wallClock()->now(),
                         kestrove::calendar(model_.timeReference())});
}

QWidget& ClientShareControl::shareRow()
{
    if (shareRow_) return *shareRow_;
    shareRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(shareRow_);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, shareRow_);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button_, &QAbstractButton::clicked, this, [this] { model_.requestShare(share_.taskId, projectId_); });
    row->addWidget(button_);
    layout()->addWidget(shareRow_);
    return *shareRow_;
}

QWidget& ClientShareControl::sharedRow()
{
    if (sharedRow_) return *sharedRow_;
    sharedRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(sharedRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    line_ = new SharedWithClient({face_.client, *face_.sharedAt, std::nullopt, model_.wallClock()->now(),
                                  kestrove::calendar(model_.timeReference())},
                                 sharedRow_);
    row->addWidget(line_, 1, Qt::AlignTop);
    link_ = new TimelineLink(std::string(Copy::Concourse::Share::stopSharing), std::nullopt, Tokens::Palette::text2,
                             13, sharedRow_);
    connect(link_, &QAbstractButton::clicked, this, [this] { stop(); });
    row->addWidget(link_, 0, Qt::AlignTop);
    layout()->addWidget(sharedRow_);
    return *sharedRow_;
}

void ClientShareControl::rebuild()
{
    const bool wasShared = face_.shared;
    face_ = face(share_, asked_, stopping_);
    if (minutes_) minutes_->setKey(face_.shared);
    // A share that comes or goes while the control is seen changes its face on the page's curve.
    motion_->play(Animation::standard(), [this, wasShared] {
        QWidget* going = face_.shared ? shareRow_ : sharedRow_;
        QWidget& coming = face_.shared ? sharedRow() : shareRow();
        if (face_.shared) {
            refreshTime();
            setBusy(*link_, stopping_, face_.linkEnabled);
        } else {
            if (face_.primary) button_->applyStyle(PrimaryButtonStyle{ControlSize::regular, false});
            else button_->applyStyle(SecondaryButtonStyle{ControlSize::regular, false});
            setLiteralText(*button_, qt(face_.buttonTitle));
        }
        coming.show();
        if (going && !going->isHidden()) {
            const QWidget* focused = window()->focusWidget();
            if (focused && going->isAncestorOf(focused) && wasShared != face_.shared) {
                QWidget* next = face_.shared ? static_cast<QWidget*>(link_) : button_;
                next->setFocus(movedFocusReason());
            }
            going->hide();
        }
        updateGeometry();
    }, wasShared != face_.shared);
}

} // namespace kestrove::app
