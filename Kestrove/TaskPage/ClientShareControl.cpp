#include "Kestrove/TaskPage/ClientShareControl.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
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
    return content_ ? content_->findChild<StyledButton*>() : nullptr;
}

TimelineLink* ClientShareControl::stopLink() const
{
    return content_ ? content_->findChild<TimelineLink*>() : nullptr;
}

SharedWithClient* ClientShareControl::sharedLine() const
{
    return content_ ? content_->findChild<SharedWithClient*>() : nullptr;
}

void ClientShareControl::refreshTime()
{
    if (auto* line = sharedLine(); line && face_.sharedAt)
        line->setInputs({face_.client, *face_.sharedAt, std::nullopt, model_.wallClock()->now(),
                         kestrove::calendar(model_.timeReference())});
}

void ClientShareControl::rebuild()
{
    Face next = face(share_, asked_, stopping_);
    const bool sameKind = content_ && next.shared == face_.shared && next.client == face_.client &&
                          next.sharedAt == face_.sharedAt && next.buttonTitle == face_.buttonTitle &&
                          next.primary == face_.primary;
    face_ = std::move(next);
    if (minutes_) minutes_->setKey(face_.shared);
    if (sameKind) {
        if (auto* link = stopLink()) link->setEnabled(face_.linkEnabled);
        refreshTime();
        return;
    }
    if (content_) content_->deleteLater();
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    if (face_.shared) {
        row->setSpacing(12);
        auto* line = new SharedWithClient({face_.client, *face_.sharedAt, std::nullopt, model_.wallClock()->now(),
                                           kestrove::calendar(model_.timeReference())},
                                          content);
        row->addWidget(line, 1, Qt::AlignTop);
        auto* link = new TimelineLink(std::string(Copy::Concourse::Share::stopSharing), std::nullopt,
                                      Tokens::Palette::text2, 13, content);
        link->setEnabled(face_.linkEnabled);
        connect(link, &QAbstractButton::clicked, this, [this] { stop(); });
        row->addWidget(link, 0, Qt::AlignTop);
    } else {
        StyledButton* button = face_.primary
                                   ? new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, content)
                                   : new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, content);
        setLiteralText(*button, qt(face_.buttonTitle));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this,
                [this] { model_.requestShare(share_.taskId, projectId_); });
        row->addWidget(button);
    }
    layout()->addWidget(content);
    content_ = content;
    updateGeometry();
}

} // namespace kestrove::app
