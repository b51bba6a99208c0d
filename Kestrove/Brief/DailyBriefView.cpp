#include "Kestrove/Brief/DailyBriefView.h"

#include "Kestrove/Brief/DailyBriefModel.h"

#include "Kestrove/Brief/BriefClock.h"
#include "Kestrove/Brief/BriefLane.h"
#include "Kestrove/Brief/MorningArrivalPlayer.h"
#include "Kestrove/Brief/BriefSectionFrame.h"
#include "Kestrove/Brief/BriefTaskLists.h"
#include "Kestrove/Brief/MovedList.h"
#include "Kestrove/Brief/MovementLine.h"
#include "Kestrove/Brief/WaitingList.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/PageActions.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Dashboard/RefreshButton.h"
#include "Kestrove/History/WeekSignBriefLine.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/BodySwap.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Platform/DateFormatting.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHideEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolBar>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrove::app {

// The page's load: the brief, the arrival's counts from it, then the settings.
Task<void> dailyBriefLoad(QPointer<DailyBriefView> view)
{
    if (!view) co_return;
    const auto store = view->model_.store();
    if (!store) co_return;
    std::optional<platform::Instant> before;
    if (const auto& held = store->brief()) before = held->generatedAt;
    co_await store->loadBrief();
    if (!view) co_return;
    view->player_->arrive(briefArrivalCounts(before, store->brief()), view->arrivalDay_.value_or(std::string()));
    if (view->model_.isSample()) co_return;
    co_await store->loadBriefSettings();
}

namespace {

// Steps the arrival's frames while its run plays.
Task<void> dailyBriefFrames(QPointer<DailyBriefView> view)
{
    while (view && view->player().run().isPlaying()) {
        view->drawArrivalFrame();
        co_await sleepFor(DailyBriefView::frameInterval);
    }
}

Task<void> dailyBriefReload(std::shared_ptr<WorkspaceStore> store)
{
    co_await store->loadBrief();
}

std::optional<platform::Instant> briefInboxGeneratedAt(const AppModel& model)
{
    const auto& store = model.store();
    if (!store) return std::nullopt;
    const auto inbox = store->inbox();
    return inbox ? std::optional<platform::Instant>(inbox->generatedAt) : std::nullopt;
}

QWidget* dailyBriefBlock(const char* name, QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return block;
}

} // namespace

DailyBriefView::DailyBriefView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , page_(std::make_unique<DailyBriefPage>())
    , player_(std::make_unique<MorningArrivalPlayer>(model.executor()))
{
    setObjectName(QStringLiteral("dailyBriefView"));
    setMotionExecutor(*this, model.executor());

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("dailyBriefScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->addWidget(scroll_);

    auto* centring = new QWidget;
    centring->setObjectName(QStringLiteral("dailyBriefCentring"));
    auto* row = new QHBoxLayout(centring);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column_ = new QWidget(centring);
    column_->setObjectName(QStringLiteral("dailyBriefColumn"));
    column_->setMaximumWidth(columnWidth);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(column_, 1000, Qt::AlignTop);
    row->addStretch(1);
    setScrolledContent(*scroll_, centring, qt(Copy::Brief::page));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);

    stack_ = new QVBoxLayout(column_);
    stack_->setContentsMargins(48, 18, 48, 48);
    stack_->setSpacing(0);
    top_ = dailyBriefBlock("dailyBriefTop", column_);
    topStack_ = static_cast<QVBoxLayout*>(top_->layout());
    topMotion_ = new LayoutMotion(*top_, {3});
    stack_->addWidget(top_);
    bodyHost_ = dailyBriefBlock("dailyBriefBodyHost", column_);
    stack_->addWidget(bodyHost_);
    stack_->addStretch(1);

    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::connection:
            inboxGeneratedAt_.reset();
            inboxChanged();
            recompute();
            break;
        case StoreProperty::receivedInbox: inboxChanged(); break;
        case StoreProperty::brief:
        case StoreProperty::briefUnavailable:
        case StoreProperty::briefSettings:
        case StoreProperty::currentCompany: recompute(); break;
        default: break;
        }
    });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) recompute();
    });
    connect(player_.get(), &MorningArrivalPlayer::runChanged, this, &DailyBriefView::followRun);
    connect(player_.get(), &MorningArrivalPlayer::cutsChanged, this, &DailyBriefView::replaceMovementLine);

    load_ = new KeyedTask<int>(*this, model.executor(), 0,
                               [view = QPointer<DailyBriefView>(this)](int) { return dailyBriefLoad(view); });
    inboxChanged();
    recompute(true);
}

DailyBriefView::~DailyBriefView()
{
    frames_.cancel();
}

void DailyBriefView::addPageActions(QToolBar& toolbar)
{
    PageActions({new RefreshButton(model_, &toolbar)}).addTo(toolbar);
}

DailyBriefInputs DailyBriefView::inputs() const
{
    DailyBriefInputs in;
    if (const auto& store = model_.store()) {
        in.brief = store->brief();
        in.briefUnavailable = store->briefUnavailable();
        in.settings = store->briefSettings();
        in.company = store->currentCompany();
    }
    in.now = model_.wallClock()->now();
    in.reference = kestrove::calendar(model_.timeReference());
    in.current = model_.calendar();
    in.locale = platform::userLocale();
    return in;
}

void DailyBriefView::recompute(bool rebuild)
{
    auto in = inputs();
    auto next = dailyBriefPage(in);
    // The lists show the brief's rows, which the page's decisions alone do not tell apart.
    const bool sameBrief = shownBrief_ ? in.brief == *shownBrief_ : !in.brief;
    if (built_ && !rebuild && next == *page_ && sameBrief) return;
    shownBrief_ = in.brief ? std::make_unique<DailyBrief>(std::move(*in.brief)) : nullptr;
    const bool topChanged = !built_ || rebuild || next.state != page_->state || next.title != page_->title ||
                            next.statement != page_->statement || next.note != page_->note;
    *page_ = std::move(next);
    built_ = true;
    if (shownBrief_) setBriefIdentifierLane(*column_, briefLaneWidth(*shownBrief_));
    // The sign and the movement line take another state in place, on the body's curve; a sign made
    // anew in another appearance is there at once.
    const auto top = [&] {
        if (topChanged) rebuildTop(rebuild);
        showMovement();
    };
    topMotion_->play(Animation::gentle(), top, !rebuild);
    rebuildBody();
}

void DailyBriefView::rebuildTop(bool anew)
{
    // Another state or brief takes new texts in place: the sign and its note stay where they are,
    // the sign's words cross-fading on the top's curve.
    if (sign_ && !anew) {
        const auto words = crossFadingWords(motion(Animation::gentle(), reducesMotion()));
        sign_->setTexts(std::string(Copy::Brief::dailyBrief), page_->title, page_->statement, words);
        if (auto* note = sign_->findChild<QWidget*>(QStringLiteral("briefSignNote")))
            static_cast<BriefSignNote*>(note)->setText(page_->note, words);
        sign_->setRuleProgress(page_->followsArrival && frame_ ? std::optional<double>(frame_->rule) : std::nullopt);
        movement_->setContentsMargins(0, 30, 0, page_->movementBottom);
        return;
    }
    if (sign_) {
        topStack_->removeWidget(sign_);
        sign_->hide();
        sign_->deleteLater();
    }
    SignContent content;
    content.label = std::string(Copy::Brief::dailyBrief);
    content.title = page_->title;
    content.statement = page_->statement;
    content.size = 52;
    content.stacked = true;
    content.sublined = false;
    if (page_->followsArrival && frame_) content.ruleProgress = frame_->rule;
    content.statementColor = Tokens::Palette::lineStrong;
    sign_ = new KestroveSign(content, new BriefSignNote(model_, page_->note), top_);
    sign_->setObjectName(QStringLiteral("dailyBriefSign"));
    topStack_->insertWidget(0, sign_);
    sign_->show();
    if (!movement_) replaceMovementLine();
    movement_->setContentsMargins(0, 30, 0, page_->movementBottom);
}

void DailyBriefView::replaceMovementLine()
{
    // Each cut of the arrival gives the line a fresh identity: it is rebuilt, never animated on.
    const int identity = player_->cuts();
    if (movement_ && identity == movementIdentity_) return;
    movementIdentity_ = identity;
    auto* fresh = dailyBriefBlock("dailyBriefMovement", top_);
    fresh->setContentsMargins(0, 30, 0, page_->movementBottom);
    line_ = new MovementLine(fresh);
    fresh->layout()->addWidget(line_);
    // It opens on what it shows: given its counts once on screen, its tiles would riffle to them.
    showMovement();
    if (movement_) {
        delete topStack_->replaceWidget(movement_, fresh);
        movement_->hide();
        movement_->deleteLater();
    } else {
        topStack_->addWidget(fresh);
    }
    movement_ = fresh;
    movement_->show();
}

void DailyBriefView::showMovement()
{
    if (!line_) return;
    MovementLine::Inputs in;
    switch (page_->state) {
    case BriefPageState::brief:
        if (shownBrief_) in.moved = shownBrief_->moved;
        in.frame = frame_;
        break;
    case BriefPageState::loading:
        in.loading = !frame_;
        in.frame = frame_;
        break;
    case BriefPageState::unavailable: break;
    }
    line_->setInputs(std::move(in));
}

namespace {

// What a section lists, to tell whether a newer brief changed it. The moved, due, stuck and next
// sections take their new rows in place, the waiting list its rows while its tiers stay.
std::string dailyBriefSectionShows(BriefSection section, const DailyBrief& brief)
{
    switch (section) {
    case BriefSection::moved:
    case BriefSection::due:
    case BriefSection::next:
    case BriefSection::stuck: return {};
    case BriefSection::waiting: return WaitingList::shape(brief.waiting);
    }
    return {};
}

} // namespace

void DailyBriefView::rebuildBody()
{
    if (!body_) {
        body_ = new QWidget(bodyHost_);
        body_->setObjectName(QStringLiteral("dailyBriefBody"));
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        bodyRows_ = new KeyedRows(*column);
        // The body plays its changes itself, the page following its height on the curve: what
        // goes fades where it stood as its room closes, what stays glides, and what comes rises in.
        bodyMotion_ = new LayoutMotion(*body_, {1, [](const QWidget&) -> std::optional<ShiftFade> {
            return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
        }});
        placeBody(*bodyHost_, *body_);
    }
    // A new brief is a new arrival: the sections it lists anew come in one after another while
    // those it no longer lists leave. A section that lists the same stays, and the moved list takes
    // a newer brief's moves in place, so its open groups stay open and its entrance plays on.
    const std::string briefKey = shownBrief_ ? platform::formatISO8601(shownBrief_->generatedAt) : std::string();
    ArrivalScope::on(*column_).evaluate(ArrivalKey(briefKey));
    std::vector<RowKey> ids;
    std::map<RowKey, std::function<QWidget*()>> makers;
    // The rows made now, with their turns in the staggered entrance.
    std::vector<std::pair<QPointer<QWidget>, int>> entering;
    if (shownBrief_) {
        for (const auto& numbered : page_->sections) {
            // A section stays while it lists the same, across briefs too: what it shows keeps its
            // hover and its entrance; one that lists otherwise fades for its new list.
            const RowKey id = "section:" + std::to_string(static_cast<int>(numbered.section)) + ":" +
                              std::to_string(numbered.number) + "@" +
                              dailyBriefSectionShows(numbered.section, *shownBrief_);
            ids.push_back(id);
            makers[id] = [this, numbered, &entering]() -> QWidget* {
                const auto& brief = *shownBrief_;
                QWidget* content = nullptr;
                switch (numbered.section) {
                case BriefSection::moved: content = new MovedList(model_, brief.moved.people); break;
                case BriefSection::waiting: content = new WaitingList(model_, brief.waiting); break;
                case BriefSection::due: content = new DueList(model_, brief.dueItems()); break;
                case BriefSection::stuck: content = new StuckList(model_, brief.stuck, brief.generatedAt); break;
                case BriefSection::next: content = new NextList(model_, brief.next); break;
                }
                auto* frame = new BriefSectionFrame(numbered.number, numbered.section, content, body_);
                entering.emplace_back(frame, numbered.number);
                return frame;
            };
        }
    }
    if (page_->legend) {
        ids.emplace_back(std::string("legend"));
        makers[ids.back()] = [this, &entering]() -> QWidget* {
            auto* legend = new BriefLegend(briefLegendStops(), body_);
            entering.emplace_back(legend, 1);
            return legend;
        };
    }
    if (page_->state == BriefPageState::brief) {
        ids.emplace_back(std::string("weekSign"));
        makers[ids.back()] = [this]() -> QWidget* { return new WeekSignBriefLine(model_, body_); };
    }
    if (page_->endText) {
        // Keyed by its action alone: a newer brief's words are taken in place, so the line glides
        // with the page, its words cross-fading on the way.
        ids.emplace_back(std::string("end:") + (page_->settingsLink ? "settings" : "") +
                         (page_->dashboardButton ? "dashboard" : ""));
        makers[ids.back()] = [this]() -> QWidget* {
            QWidget* action = nullptr;
            if (page_->settingsLink) action = new BriefSettingsLink(model_);
            if (page_->dashboardButton) {
                auto* open = new StyledButton(GhostButtonStyle{ControlSize::small});
                open->setObjectName(QStringLiteral("openDashboard"));
                open->setText(QString::fromUtf8(Copy::Brief::openDashboard.data(),
                                                static_cast<qsizetype>(Copy::Brief::openDashboard.size())));
                open->setTrailingSymbol("chevron.right");
                connect(open, &QAbstractButton::clicked, this, [this] { model_.navigate(Destination::overview()); });
                action = open;
            }
            return new BriefEnd(*page_->endText, action, body_);
        };
    }
    std::vector<QPointer<BriefSectionFrame>> kept;
    bodyMotion_->play(Animation::gentle(), [&] {
        std::vector<std::pair<RowKey, QWidget*>> before;
        for (std::size_t i = 0; i < bodyRows_->ids().size(); ++i)
            before.emplace_back(bodyRows_->ids()[i], bodyRows_->rows()[i]);
        bodyRows_->setRows(
            ids, [&makers](const RowKey& id, std::size_t) { return makers.at(id)(); },
            [this, &kept](const RowKey&, QWidget& row, std::size_t) {
                if (auto* frame = dynamic_cast<BriefSectionFrame*>(&row)) kept.emplace_back(frame);
                if (auto* end = dynamic_cast<BriefEnd*>(&row); end && page_->endText)
                    end->setText(*page_->endText, motion(Animation::gentle(), reducesMotion()));
                return true;
            },
            false);
        // A row that went leaves its picture to the body's motion; one drawn again takes its place.
        const std::set<RowKey> listed(ids.begin(), ids.end());
        for (const auto& [id, row] : before)
            if (!listed.count(id)) LayoutMotion::setLeavingByItself(*row, false);
        // A kept list takes a newer brief's rows in place, a moved list's opened groups staying
        // open, within the body's change: what goes in one list and comes in another is one
        // change, so what follows them moves once.
        for (const auto& frame : kept) {
            if (!frame || !shownBrief_) continue;
            if (auto* moved = dynamic_cast<MovedList*>(frame->content())) moved->setPeople(shownBrief_->moved.people);
            if (auto* stuck = dynamic_cast<StuckList*>(frame->content()))
                stuck->setItems(shownBrief_->stuck, shownBrief_->generatedAt);
            if (auto* waiting = dynamic_cast<WaitingList*>(frame->content())) waiting->setWaiting(shownBrief_->waiting);
            if (auto* due = dynamic_cast<DueList*>(frame->content())) due->setItems(shownBrief_->dueItems());
            if (auto* next = dynamic_cast<NextList*>(frame->content())) next->setItems(shownBrief_->next);
        }
    });
    // Their own entrance takes the place of the body's rise, once the body has placed them.
    for (const auto& [row, index] : entering)
        if (row) StaggeredAppear::apply(*row, index);
}

void DailyBriefView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) appear();
}

void DailyBriefView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) disappear();
}

void DailyBriefView::appear()
{
    const auto due = model_.briefArrivalDay();
    const auto appearance = briefAppearance(due, model_.sheet().has_value(), reducesMotion(), model_.flapMotion());
    if (appearance.markArrived)
        if (const auto key = model_.scopedDefaultsKey("briefArrivedOn"))
            model_.defaults()->setText(*key, *appearance.arrivalDay);
    if (appearance.arrivalDay) arrivalDay_ = appearance.arrivalDay;
    if (appearance.fadeIn) fadeIn();
    if (appearance.beginArrival) {
        frames_.cancel();
        player_ = std::make_unique<MorningArrivalPlayer>(model_.executor());
        connect(player_.get(), &MorningArrivalPlayer::runChanged, this, &DailyBriefView::followRun);
        connect(player_.get(), &MorningArrivalPlayer::cutsChanged, this, &DailyBriefView::replaceMovementLine);
        replaceMovementLine();
        player_->begin(arrivalStops);
    }
}

void DailyBriefView::disappear()
{
    player_->end(false);
}

void DailyBriefView::followRun()
{
    if (player_->run().isPlaying()) {
        drawArrivalFrame();
        if (!frames_ || frames_.done())
            frames_ = spawn<void>(model_.executor(), dailyBriefFrames(QPointer<DailyBriefView>(this)));
        return;
    }
    frames_.cancel();
    frames_ = {};
    drawArrivalFrame();
}

void DailyBriefView::drawArrivalFrame()
{
    frame_ = briefArrivalFrame(player_->run(), player_->arrival(), player_->now());
    if (sign_ && page_->followsArrival)
        sign_->setRuleProgress(frame_ ? std::optional<double>(frame_->rule) : std::nullopt);
    showMovement();
}

void DailyBriefView::fadeIn()
{
    pageShown_ = false;
    setMotionLook(*column_, {0, {}});
    model_.executor()->post([view = QPointer<DailyBriefView>(this)] {
        if (!view) return;
        view->pageShown_ = true;
        changeLook(*view->column_, {0, {}}, {}, Animation::reducedMotion());
    });
}

void DailyBriefView::inboxChanged()
{
    const auto generatedAt = briefInboxGeneratedAt(model_);
    if (!inboxGeneratedAt_) {
        inboxGeneratedAt_ = generatedAt;
        return;
    }
    if (*inboxGeneratedAt_ == generatedAt) return;
    inboxGeneratedAt_ = generatedAt;
    if (const auto& store = model_.store()) spawn<void>(model_.executor(), dailyBriefReload(store));
}

void DailyBriefView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The sign is drawn in the colours of the appearance it was made in.
    if (built_ && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange))
        recompute(true);
}

void DailyBriefView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::canvas, *this));
}

} // namespace kestrove::app
