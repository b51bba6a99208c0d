/*
 * Shows the face that clientPaneFace() picks from the store's record and the host's read flag.
 * Store changes, setRead(), setProject() and both ends of a retry lead to refresh(), which picks
 * the face and passes it to showFace(), through the motion when the face differs from the last.
 * showFace() builds, updates and drops the form and shows or hides the failure row and the notice.
 * A retry runs as a coroutine that may outlast the pane, and comes back through finishRetry().
 */
#include "Kestrove/ClientPortal/ClientSettingsPane.h"

#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace ClientText = Copy::Concourse::Client;

namespace {

// The Concourse mark: an arch on a round field, drawn in the secondary text colour.
class ConcourseArch final : public QWidget {
public:
    explicit ConcourseArch(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("concourseArch"));
        setFixedSize(40, 40);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::sunken, *this));
        painter.drawEllipse(QRectF(0, 0, 40, 40));
        // 20 x 20 centred: two piers under a round head.
        QPainterPath arch;
        const QRectF box(10, 10, 20, 20);
        arch.moveTo(box.left() + 2, box.bottom() - 1);
        arch.lineTo(box.left() + 2, box.top() + 9);
        // Qt counts angles anticlockwise from three o'clock, so 180 swept by -180 runs from the
        // left end over the top to the right. The circle spans x 12 to 28 and y 11 to 27, so the
        // arc starts at (12, 19), where the left pier ends, and stops at (28, 19), above the right
        // one.
        arch.arcTo(QRectF(box.left() + 2, box.top() + 1, 16, 16), 180, -180);
        arch.lineTo(box.right() - 2, box.bottom() - 1);
        QPen pen(resolve(P::text2, *this), 2.2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arch);
        painter.drawLine(QPointF(box.left() + 7, box.bottom() - 1), QPointF(box.left() + 7, box.top() + 10));
        painter.drawLine(QPointF(box.right() - 7, box.bottom() - 1), QPointF(box.right() - 7, box.top() + 10));
    }
};

// The parameters are taken by value so that they live in the coroutine's frame across the wait:
// the shared pointer keeps the store alive while it loads, and the QPointer turns null if the pane
// is destroyed meanwhile. Without a store there is no load, but the pane is still told, or it
// would stay busy.
Task<void> retryLoad(QPointer<ClientSettingsPane> pane, std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    if (store) co_await store->loadProjectConcourse(projectId, false);
    if (pane) pane->finishRetry();
}

} // namespace

ConcourseOffNotice::ConcourseOffNotice(AppModel& model, std::function<void()> dismiss,
                                       std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), model_(&model), dismiss_(std::move(dismiss)), openSettingsAction_(std::move(openSettings))
{
    setObjectName(QStringLiteral("concourseOffNotice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 32, 0, 0);
    column->setSpacing(16);
    column->addWidget(new ConcourseArch(this), 0, Qt::AlignLeft);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    title_ = new ThemedLabel({}, P::text1, this);
    title_->setObjectName(QStringLiteral("concourseOffTitle"));
    title_->setFont(systemFont(15, QFont::DemiBold));
    title_->setWordWrap(true);
    texts->addWidget(title_);
    auto* words = new ThemedLabel(qt(ClientText::adminSetsUp), P::text2, this);
    words->setFont(systemFont(13));
    words->setWordWrap(true);
    words->setMaximumWidth(380);
    auto* wordsLine = new QHBoxLayout;
    wordsLine->setSpacing(0);
    wordsLine->addWidget(words, 1);
    wordsLine->addStretch(0);
    texts->addLayout(wordsLine);
    column->addLayout(texts);
    openSettings_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, this);
    openSettings_->setObjectName(QStringLiteral("concourseOpenSettings"));
    openSettings_->setText(qt(ClientText::openSettings));
    connect(openSettings_, &QPushButton::clicked, this, [this] { openConcourseSettings(); });
    column->addWidget(openSettings_, 0, Qt::AlignLeft);
    refresh();
}

// With no model, store or current company the title is made with an empty name and the button is
// hidden.
void ConcourseOffNotice::refresh()
{
    const auto company = model_ && model_->store() ? model_->store()->currentCompany() : std::nullopt;
    const auto face = concourseOffNoticeFace(company);
    title_->setText(qt(face.title));
    // No longer an admin: the keyboard goes on to the next control; the notice, unnamed, would be
    // heard as nothing.
    if (!face.opensSettings) handOnFocus(*openSettings_);
    openSettings_->setVisible(face.opensSettings);
}

void ConcourseOffNotice::openConcourseSettings()
{
    // Copies: closing the sheet may take this notice with it.
    auto dismiss = dismiss_;
    auto open = openSettingsAction_;
    QPointer<AppModel> model = model_;
    if (dismiss) dismiss();
    if (model && model->settingsTab() != SettingsTab::concourse) model->setSettingsTab(SettingsTab::concourse);
    if (open) open();
}

ClientSettingsPane::ClientSettingsPane(AppModel& model, ProjectDetail project, bool read, QWidget* parent)
    : QWidget(parent), model_(&model), project_(std::move(project)), read_(read)
{
    setObjectName(QStringLiteral("clientSettingsPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    failure_ = new QWidget(this);
    failure_->setObjectName(QStringLiteral("clientDetailsFailure"));
    auto* failureLine = new QHBoxLayout(failure_);
    failureLine->setContentsMargins(0, 4, 0, 0);
    failureLine->setSpacing(12);
    auto* failureText = new ThemedLabel(qt(ClientText::detailsDidntLoad), P::text2, failure_);
    failureText->setFont(systemFont(13));
    failureLine->addWidget(failureText, 0, Qt::AlignVCenter);
    tryAgain_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, failure_);
    tryAgain_->setObjectName(QStringLiteral("clientDetailsTryAgain"));
    tryAgain_->setText(qt(Copy::tryAgain));
    connect(tryAgain_, &QPushButton::clicked, this, [this] { retry(); });
    failureLine->addWidget(tryAgain_, 0, Qt::AlignVCenter);
    failureLine->addStretch(1);
    column->addWidget(failure_);

    // Both functions are read at the press, not now: setEnvironment() fills them after
    // construction, and an empty one is skipped.
    notice_ = new ConcourseOffNotice(
        model, [this] { if (dismiss_) dismiss_(); }, [this] { if (openSettings_) openSettings_(); }, this);
    column->addWidget(notice_);
    column->addStretch(1);

    // The current company counts as well as the record, since the notice takes its title and its
    // button from it. The watch is a child of the pane and goes with it.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectConcourse || property == StoreProperty::currentCompany ||
            property == StoreProperty::companyConcourse)
            refresh();
    });
    // Runs while motion_ is still null, so the first face is set at once; later changes of face
    // are animated.
    refresh();
    // What shows instead fades in as what it replaces fades out where it stood.
    motion_ = new LayoutMotion(*this);
}

ClientForm* ClientSettingsPane::form() const
{
    return form_;
}

void ClientSettingsPane::setRead(bool read)
{
    read_ = read;
    refresh();
}

void ClientSettingsPane::setProject(ProjectDetail project)
{
    project_ = std::move(project);
    // The form gets the new Project first. refresh() then looks the record up by the new id, and
    // drops the form if that Project has no record or its Concourse is off.
    if (form_) form_->setProject(project_);
    refresh();
}

void ClientSettingsPane::setEnvironment(std::function<void()> dismiss, std::function<void()> openSettings)
{
    dismiss_ = std::move(dismiss);
    openSettings_ = std::move(openSettings);
}

void ClientSettingsPane::retry()
{
    if (retrying_ || !model_) return;
    // Set and shown before the load is spawned, so that finishRetry(), however soon it comes, is
    // the last to write the flag.
    retrying_ = true;
    refresh();
    spawn<void>(model_->executor(),
                retryLoad(QPointer<ClientSettingsPane>(this), model_->store(), project_.id));
}

// No result is passed in: refresh() judges by the record. If the load left none and the host's
// load has ended, the failure row stays and its button can be pressed again.
void ClientSettingsPane::finishRetry()
{
    retrying_ = false;
    refresh();
}

// The pointer leads into the store's own table, so it is looked up afresh for each use and not
// kept in a member.
const ProjectConcourse* ClientSettingsPane::record() const
{
    if (!model_ || !model_->store()) return nullptr;
    const auto& table = model_->store()->projectConcourse();
    const auto found = table.find(project_.id);
    return found == table.end() ? nullptr : &found->second;
}

void ClientSettingsPane::refresh()
{
    const ClientPaneFace face = clientPaneFace(record(), read_);
    // The same face still goes through showFace(), as the record, the busy button or the notice's
    // words may have changed under it. The lambda holds the local face by reference, so it must
    // run before play() returns.
    if (motion_ && face != face_)
        motion_->play(Animation::standard(), [&] { showFace(face); });
    else
        showFace(face);
}

void ClientSettingsPane::showFace(ClientPaneFace face)
{
    const ProjectConcourse* record = this->record();
    face_ = face;
    // "Try again" pressed from the keyboard, and what it loaded takes its row away: the keyboard
    // goes on to what shows in its place, not to whatever follows in the window.
    const bool failureLeft = face_ != ClientPaneFace::notLoaded && letGoOfFocus(*failure_);
    failure_->setVisible(face_ == ClientPaneFace::notLoaded);
    setBusy(*tryAgain_, retrying_);
    notice_->setVisible(face_ == ClientPaneFace::concourseOff);
    if (face_ == ClientPaneFace::concourseOff) notice_->refresh();
    if (face_ == ClientPaneFace::form) {
        if (!form_) {
            // The record can be dereferenced here: clientPaneFace() answers form only for a record
            // that is not null.
            form_ = new ClientForm(*model_, project_, *record, this);
            // The failure row is 0, the notice 1 and the stretch 2; inserting at 2 puts the form
            // above the stretch, which moves to 3 and keeps the content at the top.
            static_cast<QVBoxLayout*>(layout())->insertWidget(2, form_);
            // A child made after its parent was shown starts hidden.
            form_->show();
        } else if (form_->concourse() != *record) {
            form_->setConcourse(*record);
        } else {
            form_->refresh();
        }
    } else if (form_) {
        // Later: the form may be reporting the very change that took it away.
        form_->hide();
        form_->deleteLater();
        // Cleared at once, though the form lives until the event loop deletes it, so that a return
        // to the form face builds a new one.
        form_ = nullptr;
    }
    if (failureLeft) {
        std::vector<QWidget*> heirs;
        if (form_) heirs.push_back(form_);
        if (notice_->isVisible()) heirs.push_back(notice_);
        // The form comes before the notice. When the new face is nothing, the list is empty.
        passFocusOn(*failure_, heirs);
    }
}

} // namespace kestrove::app
