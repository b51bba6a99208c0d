#include "Kestrove/Shell/RootView.h"

#include "Kestrove/Company/AddPeopleSheet.h"
#include "Kestrove/Company/AddTranscriptSheet.h"
#include "Kestrove/Images/TaskImageViewer.h"

#include "Kestrove/Agents/ConnectAgentSheetView.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ModelMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Company/GuestsSheet.h"
#include "Kestrove/Company/InviteSheet.h"
#include "Kestrove/History/WeekSignSheet.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectScreen/ImportTasksSheet.h"
#include "Kestrove/Recording/RecordThisMacSheet.h"
#include "Kestrove/Recording/WhereWorkHappensSheet.h"
#include "Kestrove/Setup/JoinCompanySheet.h"
#include "Kestrove/Setup/NewProjectSheet.h"
#include "Kestrove/Setup/SetupView.h"
#include "Kestrove/Setup/StartCompanySheet.h"
#include "Kestrove/Requests/ShareWithClientSheet.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Shell/LaunchView.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/ToastStack.h"
#include "Kestrove/Shell/SignInView.h"
#include "Kestrove/Shell/StoreReactions.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Shell/WorkspaceView.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractAnimation>
#include <QDialog>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

// How much larger the sign-in screen is drawn at the far end of its fade.
constexpr double signInScale = 1.02;

} // namespace

RootScreen rootScreen(AppPhase phase, const std::optional<SetupStop>& setupStop)
{
    switch (phase) {
    case AppPhase::launching: return RootScreen::launch;
    case AppPhase::signedOut: return RootScreen::signIn;
    case AppPhase::workspace: return setupStop ? RootScreen::setup : RootScreen::workspace;
    }
    return RootScreen::launch;
}

bool sheetHasView(const WorkspaceSheet& sheet)
{
    return std::holds_alternative<WorkspaceSheet::ConnectAgent>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::ConnectOtherServer>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::ImportTasks>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::WeekSign>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::NewProject>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::NewProjectIn>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::JoinCompany>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::StartCompany>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::Invite>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::Guests>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::RecordThisMac>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::AddTranscript>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::AddPeople>(sheet.value) ||
           std::holds_alternative<WorkspaceSheet::WhereWorkHappens>(sheet.value);
}

RootView::RootView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , connectServices_(&ConnectAgentSheet::Services::standard)
{
    reactions_ = new StoreReactions(model, this);
    const auto toasts = makeToastSlot(model, *this, {}, [this] { placeToasts(); });
    toastSlot_ = toasts.slot;
    toasts_ = toasts.stack;
    followModelMotion(*this, model);
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        // The reset for a new company takes a journey of another company away without motion.
        if (property == AppProperty::phase || property == AppProperty::setupStop) showScreen(!reactions_->resetting());
        if (property == AppProperty::sheet) presentSheet();
        if (property == AppProperty::isCommandBarPresented) presentCommandBar();
        if (property == AppProperty::imageViewing) presentImageViewer();
        if (property == AppProperty::shareRequest) presentShareSheet();
    });
    showScreen(false);
    presentSheet();
    presentShareSheet();
}

RootView::~RootView()
{
    launch_.cancel();
    toastsHandOver_.cancel();
    takeDownSheet();
    delete shareSheet_.data();
}

ShareWithClientSheet* RootView::shareSheet() const { return shareSheet_; }

void RootView::presentShareSheet()
{
    const auto& wanted = model_.shareRequest();
    if (shareSheet_ && wanted && shareSheet_->request() == *wanted) return;
    if (ShareWithClientSheet* old = shareSheet_.data()) {
        shareSheet_ = nullptr;
        old->close();
        old->deleteLater();
    }
    if (!wanted) return;
    auto* sheet = new ShareWithClientSheet(model_, *wanted, this);
    shareSheet_ = sheet;
    // Closed by its own controls or by the window system: the model's request goes with it.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (shareSheet_ != sheet) return;
        shareSheet_ = nullptr;
        sheet->deleteLater();
        model_.setShareRequest(std::nullopt);
    });
    sheet->open();
}

void RootView::setConnectServices(ConnectServices services)
{
    connectServices_ = std::move(services);
}

void RootView::setUpdater(AppUpdater* updater)
{
    updater_ = updater;
}

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (launched_) return;
    launched_ = true;
    launch_ = spawn(model_.executor(), model_.launch());
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Screens fill the view, the one leaving as well as the one entering.
    for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child != toastSlot_) child->setGeometry(rect());
    placeToasts();
}

void RootView::placeToasts()
{
    auto* shadows = findChild<QWidget*>(QStringLiteral("toastShadows"), Qt::FindDirectChildrenOnly);
    if (screen_ == RootScreen::workspace && !toastsHandOver_.pending()) {
        toastSlot_->hide();
        if (shadows) shadows->hide();
        return;
    }
    toastSlot_->show();
    placeToastSlot(*toastSlot_, *toasts_);
}

void RootView::paintEvent(QPaintEvent*)
{
    // Before the screens over the canvas draw this frame: it is the first the fades show.
    for (const auto& fade : std::exchange(unseenFades_, {}))
        if (fade && fade->state() == QAbstractAnimation::Running) fade->setCurrentTime(0);
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::canvas, *this));
}

void RootView::fadeFromNextFrame(const std::function<void()>& start)
{
    // The entering screen is built before the window draws again: a fade whose clock ran meanwhile
    // would show first at its middle.
    const auto running = [this] {
        std::vector<QAbstractAnimation*> found;
        for (auto* child : children()) {
            for (auto* animation : child->findChildren<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly))
                if (animation->state() == QAbstractAnimation::Running) found.push_back(animation);
            if (auto* animation = qobject_cast<QAbstractAnimation*>(child);
                animation && animation->state() == QAbstractAnimation::Running)
                found.push_back(animation);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto before = running();
    start();
    if (!isVisible()) return;
    for (auto* animation : running())
        if (!std::binary_search(before.begin(), before.end(), animation)) unseenFades_.emplace_back(animation);
}

void RootView::showScreen(bool animated)
{
    const auto next = rootScreen(model_.phase(), model_.setupStop());
    const auto stop = next == RootScreen::setup ? model_.setupStop() : std::nullopt;
    if (current_ && next == screen_ && stop == shownStop_) return;
    // The journey screen stays while its stop changes: the rail keeps its place, the page swaps.
    if (auto* journey = dynamic_cast<SetupView*>(current_.data()); journey && next == screen_ && stop) {
        shownStop_ = stop;
        journey->setStop(*stop);
        return;
    }
    screen_ = next;
    shownStop_ = stop;
    QWidget* leaving = current_;
    current_ = makeScreen(next);
    current_->setGeometry(rect());
    current_->show();
    current_->raise();
    toastsHandOver_.cancel();
    if (animated && leaving && next == RootScreen::workspace && toastSlot_->isVisible() &&
        !toasts_->shownIds().empty()) {
        // The workspace's own stack tells what arrives from here on.
        toasts_->setTellsArrivals(false);
        // A frame past the fade's end: its clock starts at the next frame drawn.
        const auto length =
            std::chrono::milliseconds(durationMs(motion(Animation::standard(), reducesMotion())) + 16);
        toastsHandOver_ = model_.executor()->postAfter(length, [view = QPointer<RootView>(this)] {
            if (!view) return;
            view->toasts_->setTellsArrivals(true);
            view->placeToasts();
        });
    } else {
        toasts_->setTellsArrivals(true);
    }
    placeToasts();
    presentCommandBar();
    if (commandBar_) commandBar_->raise();
    if (imageViewer_) imageViewer_->raise();
    if (!leaving) return;
    landFocus(*leaving, *current_);
    // A screen whose fade-in has not begun was never seen: the next takes its place in the fade,
    // at once, as the journey does when it begins with the workspace a new account enters.
    if (animated && motionLookOf(*leaving).opacity <= 0) {
        leaving->hide();
        leaving->deleteLater();
        fadeFromNextFrame([this] { fadeIn(*current_, motion(Animation::standard(), reducesMotion())); });
    } else if (animated) {
        fadeFromNextFrame([this, leaving] { crossFade(leaving, current_); });
    } else {
        leaving->hide();
        leaving->deleteLater();
    }
}

void RootView::landFocus(QWidget& leaving, QWidget& entering)
{
    if (!holdsFocus(leaving) || holdsFocus(entering)) return;
    // The journey's keyboard is its page's, as each stop's page takes it: not a rail row of a stop
    // not shown.
    QWidget* first = nullptr;
    if (auto* journey = dynamic_cast<SetupView*>(&entering); journey && journey->page())
        first = firstControlIn(*journey->page());
    if (!focusComesWithScreen(entering, first)) letGoOfFocus(leaving);
}

QWidget* RootView::makeScreen(RootScreen screen)
{
    switch (screen) {
    case RootScreen::launch: return new LaunchView(this);
    case RootScreen::signIn: return new SignInView(model_, this);
    case RootScreen::setup: return new SetupView(model_, *shownStop_, this);
    case RootScreen::workspace: return new WorkspaceView(model_, this, updater_);
    }
    return new LaunchView(this);
}

void RootView::crossFade(QWidget* leaving, QWidget* entering)
{
    // The standard motion, or its short ease-in-out under Reduce Motion, where the screens only
    // fade: the bullet fades with each, and neither scales.
    const bool reduce = reducesMotion();
    const auto& animation = motion(Animation::standard(), reduce);
    const int duration = durationMs(animation);
    const QEasingCurve curve = easingCurve(animation);
    // Before the snapshot: the leaving bullet is already off, the flying one stands for it.
    if (!reduce) moveBrandBullet(leaving, entering, duration, curve);
    // The leaving screen fades as a picture of itself; its live tree goes at once. The launch
    // screen draws nothing of its own: a picture of its tiles stands for it.
    auto* snapshot = new ScreenSnapshot(*leaving, this,
                                        qobject_cast<LaunchView*>(leaving) ? ScreenSnapshot::Picture::children
                                                                           : ScreenSnapshot::Picture::drawn);
    snapshot->setObjectName(QStringLiteral("leavingScreen"));
    snapshot->stackUnder(entering);
    snapshot->show();
    letGoOfFocus(*leaving);
    leaving->hide();
    leaving->deleteLater();
    auto* out = new QVariantAnimation(snapshot);
    out->setDuration(duration);
    out->setEasingCurve(curve);
    out->setStartValue(1.0);
    out->setEndValue(0.0);
    // The sign-in screen grows a little as it fades out, and settles from that size as it fades in.
    const double leavingScale = !reduce && qobject_cast<SignInView*>(leaving) ? signInScale : 1;
    connect(out, &QVariantAnimation::valueChanged, snapshot, [snapshot, leavingScale](const QVariant& value) {
        snapshot->setOpacity(value.toDouble());
        snapshot->setScale(leavingScale + (1 - leavingScale) * value.toDouble());
    });
    connect(out, &QAbstractAnimation::finished, snapshot, [snapshot] {
        snapshot->hide();
        snapshot->deleteLater();
    });
    out->start(QAbstractAnimation::DeleteWhenStopped);

    fadeIn(*entering, animation);
}

void RootView::fadeIn(QWidget& screen, const Animation& animation)
{
    // Drawn through the app's fade, which shows each frame of what moves inside the screen.
    const double from = !reducesMotion() && qobject_cast<SignInView*>(&screen) ? signInScale : 1;
    changeLook(screen, {0, {}, from}, {}, animation);
}

void RootView::moveBrandBullet(QWidget* leaving, QWidget* entering, int duration, const QEasingCurve& curve)
{
    auto* from = leaving->findChild<KBullet*>(QStringLiteral("brandBullet"));
    QPointer<KBullet> to = entering->findChild<KBullet*>(QStringLiteral("brandBullet"));
    if (!from || !to || !from->isVisible()) return;
    const QRectF start(from->mapTo(this, QPoint(0, 0)), QSizeF(from->diameter(), from->diameter()));
    auto* flying = new KBullet(from->diameter(), std::nullopt, this);
    flying->setObjectName(QStringLiteral("flyingBullet"));
    flying->setAttribute(Qt::WA_TransparentForMouseEvents);
    flying->move(start.topLeft().toPoint());
    flying->show();
    flying->raise();
    // One bullet while it moves: the flying one stands for both ends.
    from->setPainted(false);
    to->setPainted(false);
    auto* move = new QVariantAnimation(flying);
    move->setDuration(duration);
    move->setEasingCurve(curve);
    move->setStartValue(0.0);
    move->setEndValue(1.0);
    // The destination is read at every step: the entering screen may still be laying itself out.
    connect(move, &QVariantAnimation::valueChanged, flying, [this, flying, to, start](const QVariant& value) {
        if (!to) return;
        const double t = value.toDouble();
        const QPointF end = to->mapTo(this, QPoint(0, 0));
        const double size = start.width() + (to->diameter() - start.width()) * t;
        flying->setDiameter(size);
        flying->move((start.topLeft() + (end - start.topLeft()) * t).toPoint());
    });
    connect(move, &QAbstractAnimation::finished, flying, [flying, to] {
        if (to) to->setPainted(true);
        flying->hide();
        flying->deleteLater();
    });
    move->start();
}

void RootView::presentSheet()
{
    const auto& sheet = model_.sheet();
    if (!sheet) {
        takeDownSheet();
        return;
    }
    if (!sheetHasView(*sheet)) {
        takeDownSheet();
        model_.setSheet(std::nullopt);
        return;
    }
    const auto identity = sheet->identity();
    if (dialog_ && identity == dialogIdentity_) return;
    takeDownSheet();
    QDialog* dialog = nullptr;
    if (const auto* importing = std::get_if<WorkspaceSheet::ImportTasks>(&sheet->value))
        dialog = new ImportTasksSheet(model_, importing->projectId, this);
    else if (std::holds_alternative<WorkspaceSheet::WeekSign>(sheet->value))
        dialog = new WeekSignSheet(model_, this);
    else if (std::holds_alternative<WorkspaceSheet::NewProject>(sheet->value))
        dialog = new NewProjectSheet(model_, std::nullopt, this);
    else if (const auto* in = std::get_if<WorkspaceSheet::NewProjectIn>(&sheet->value))
        dialog = new NewProjectSheet(model_, in->categoryId, this);
    else if (std::holds_alternative<WorkspaceSheet::JoinCompany>(sheet->value))
        dialog = new JoinCompanySheet(model_, this);
    else if (std::holds_alternative<WorkspaceSheet::StartCompany>(sheet->value))
        dialog = new StartCompanySheet(model_, this);
    else if (const auto* adding = std::get_if<WorkspaceSheet::AddPeople>(&sheet->value))
        dialog = new AddPeopleSheet(model_, adding->projectId, this);
    else if (std::holds_alternative<WorkspaceSheet::AddTranscript>(sheet->value))
        dialog = new AddTranscriptSheet(model_, this);
    else if (std::holds_alternative<WorkspaceSheet::Invite>(sheet->value))
        dialog = new InviteSheet(model_, this);
    else if (const auto* guests = std::get_if<WorkspaceSheet::Guests>(&sheet->value))
        dialog = new GuestsSheet(model_, guests->projectId, this);
    else if (std::holds_alternative<WorkspaceSheet::RecordThisMac>(sheet->value))
        dialog = new RecordThisMacSheet(model_, model_.recordingRows(), this);
    else if (const auto* asking = std::get_if<WorkspaceSheet::WhereWorkHappens>(&sheet->value))
        dialog = new WhereWorkHappensSheet(model_, asking->projectId, this);
    else
        dialog = new ConnectAgentSheetView(model_, *sheet, connectServices_(model_.store()), this);
    dialog_ = dialog;
    dialogIdentity_ = identity;
    // Closed by its own controls or by the window system: the model's sheet goes with it.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog_ != dialog) return;
        dialog_ = nullptr;
        dialog->deleteLater();
        model_.setSheet(std::nullopt);
    });
    dialog->open();
}

void RootView::presentCommandBar()
{
    const bool wanted = model_.isCommandBarPresented();
    if (wanted && screen_ != RootScreen::workspace) {
        // Nothing to search before the workspace shows: the request lapses rather than wait for it.
        model_.setIsCommandBarPresented(false);
        return;
    }
    if (wanted && !commandBar_) {
        commandBar_ = new CommandBar(model_, this);
        commandBar_->setGeometry(rect());
        commandBar_->show();
        commandBar_->raise();
    } else if (!wanted && commandBar_) {
        // Fades out on its own and goes; the next opening makes a new one.
        CommandBar* leaving = commandBar_;
        commandBar_ = nullptr;
        leaving->dismiss();
    }
}

void RootView::presentImageViewer()
{
    const bool wanted = model_.imageViewing().has_value();
    if (wanted && !imageViewer_) {
        imageViewer_ = new TaskImageViewer(model_, this);
        imageViewer_->setGeometry(rect());
        imageViewer_->show();
        imageViewer_->raise();
        imageViewer_->appear();
    } else if (!wanted && imageViewer_) {
        TaskImageViewer* leaving = imageViewer_;
        imageViewer_ = nullptr;
        leaving->dismiss();
    }
}

void RootView::takeDownSheet()
{
    QDialog* dialog = dialog_;
    dialog_ = nullptr;
    dialogIdentity_.clear();
    if (!dialog) return;
    dialog->close();
    dialog->deleteLater();
}

} // namespace kestrove::app
