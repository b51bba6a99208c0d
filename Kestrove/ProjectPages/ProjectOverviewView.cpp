/*
 * Builds the scrolling overview page of one Project and keeps it in step with the store. Store and
 * model changes go through recompute(), which turns them into conditions_ and then lets applyWhy()
 * and applyPanels() bring the widgets in line, reusing those that still apply. Two keyed tasks
 * load the hub and the concourse settings, and are given new keys as the Project changes. showing_
 * holds the id of the Project on show, so that showing, hiding, switching Project and destruction
 * each settle the hub's news once. A column layout of its own places the main column and the side
 * panel by width.
 */
#include "Kestrove/ProjectPages/ProjectOverviewView.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Brief/ProjectBriefSheets.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Dashboard/ConcourseOffer.h"
#include "Kestrove/Dashboard/OverviewMoved.h"
#include "Kestrove/Dashboard/OverviewNumbers.h"
#include "Kestrove/Dashboard/OverviewSide.h"
#include "Kestrove/Dashboard/OverviewStartHere.h"
#include "Kestrove/Dashboard/RecordingOffer.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/ProjectPages/ProjectTextSheets.h"
#include "Kestrove/Views/FirstFit.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

namespace {

constexpr int whyWidth = 820;
// The "More" button stands this far before the paragraphs' leading edge, its label in line with them.
constexpr int toggleShift = 9;

// The store is taken by value so that the coroutine's own share keeps it alive across the wait.
// Without a store the task ends at once, having loaded nothing.
Task<void> loadOverviewHub(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    if (store) co_await store->loadHub(projectId);
}

// Quiet: a failure is dropped, a 404 only turns the offer off.
Task<void> loadOverviewConcourse(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool wanted)
{
    if (store && wanted) co_await store->loadProjectConcourse(projectId, true);
}

// Not tied to the page: it runs to its end after the page has gone.
Task<void> markOverviewHubSeen(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    if (store) co_await store->markHubSeen(projectId);
}

Task<void> presentWhySheet(BriefTextSheet* sheet)
{
    co_await presentSheet(sheet);
}

constexpr int pageMargin = 40;

// Asks the widget itself for its height at a width, as a widget that computes its own height
// (rather than its layout's) needs.
class OwnHeightItem final : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    int heightForWidth(int width) const override { return widget()->heightForWidth(width); }
};

// A column of its own with side margins, holding `widget` when one is given.
QVBoxLayout* inset(QWidget* widget, int left, int right)
{
    // The layout starts without a parent, so the caller must add it to another layout, which then
    // owns it. Without a widget it is an empty slot that applyPanels() fills and empties.
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(left, 0, right, 0);
    layout->setSpacing(0);
    if (widget) layout->addItem(new OwnHeightItem(widget));
    return layout;
}

int heightAt(QLayoutItem& item, int width)
{
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

// The main column and the side panel: side by side in the first arrangement that fits the width,
// else one above the other. The same two widgets move between the arrangements.
class OverviewColumnsLayout final : public QLayout {
public:
    // `bleed`: the main column reaches this far past the columns' content on each side.
    OverviewColumnsLayout(QWidget* parent, int bleed) : QLayout(parent), bleed_(bleed) { setContentsMargins(0, 0, 0, 0); }
    ~OverviewColumnsLayout() override
    {
        // The layout owns the two items but not the widgets in them, which belong to their parent
        // widget. A part handed out by takeAt() is null here and stays with its taker.
        delete main_;
        delete side_;
    }

    void setParts(QWidget* main, QWidget* side)
    {
        addChildWidget(main);
        addChildWidget(side);
        main_ = new OwnHeightItem(main);
        side_ = new OwnHeightItem(side);
        invalidate();
    }

    void addItem(QLayoutItem* item) override { delete item; }
    int count() const override { return (main_ ? 1 : 0) + (side_ ? 1 : 0); }
    QLayoutItem* itemAt(int index) const override
    {
        if (index == 0) return main_;
        if (index == 1) return side_;
        return nullptr;
    }
    QLayoutItem* takeAt(int index) override
    {
        QLayoutItem* taken = itemAt(index);
        if (index == 0) main_ = nullptr;
        if (index == 1) side_ = nullptr;
        return taken;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // The parts stand at the top at their own heights, with room below the lower one for the rise
    // of the page's entrance, which would cut it off at the columns' edge.
    int heightForWidth(int width) const override
    {
        if (!main_ || !side_) return 0;
        // The main column keeps its bleed on both sides, so its width is what the arrangement
        // leaves plus twice the bleed. With a bleed of 10 and a width of 1000, content is 980,
        // which fits 56 and 368: the side panel takes 368 and the main column 980 - 56 - 368 + 20
        // = 576. The taller of the two decides the height. setGeometry() repeats these sums and
        // must agree with them, or the parts would be cut off or leave a gap.
        const int content = std::max(0, width - 2 * bleed_);
        const auto arrangement = overviewColumns(content);
        const int riseRoom = static_cast<int>(std::ceil(StaggeredAppear::rise));
        if (arrangement.sideBySide)
            return std::max(heightAt(*main_, content - arrangement.spacing - arrangement.sideWidth + 2 * bleed_),
                            heightAt(*side_, arrangement.sideWidth)) +
                   riseRoom;
        return heightAt(*main_, content + 2 * bleed_) + arrangement.spacing + heightAt(*side_, content) + riseRoom;
    }
    QSize sizeHint() const override
    {
        const int width = 480 + 56 + 368 + 2 * bleed_;
        return {width, heightForWidth(width)};
    }
    QSize minimumSize() const override
    {
        // The wider part sets the least width, since stacked they share it. The height is left at
        // 0 because it depends on the width and comes from heightForWidth().
        if (!main_ || !side_) return {0, 0};
        return {std::max(main_->minimumSize().width(), side_->minimumSize().width()), 0};
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!main_ || !side_) return;
        const QRect content = rect.adjusted(bleed_, 0, -bleed_, 0);
        const auto arrangement = overviewColumns(content.width());
        if (arrangement.sideBySide) {
            const int mainWidth = content.width() - arrangement.spacing - arrangement.sideWidth + 2 * bleed_;
            main_->setGeometry(QRect(rect.x(), rect.y(), mainWidth, heightAt(*main_, mainWidth)));
            // QRect::right() is the last pixel inside, hence the + 1. For a rectangle 1000 wide
            // starting at 0 with a bleed of 10, the side panel runs from 622 to 990 and the main
            // column ends at 576, so the bleed takes 10 of the spacing of 56 and leaves 46.
            side_->setGeometry(QRect(content.right() + 1 - arrangement.sideWidth, rect.y(), arrangement.sideWidth,
                                     heightAt(*side_, arrangement.sideWidth)));
            return;
        }
        const int mainHeight = heightAt(*main_, rect.width());
        main_->setGeometry(QRect(rect.x(), rect.y(), rect.width(), mainHeight));
        side_->setGeometry(QRect(content.x(), rect.y() + mainHeight + arrangement.spacing, content.width(),
                                 heightAt(*side_, content.width())));
    }

private:
    int bleed_;
    QLayoutItem* main_ = nullptr;
    QLayoutItem* side_ = nullptr;
};

QVBoxLayout* stack(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QFont whyFont()
{
    return systemFont(15);
}

// A paragraph of the why, cut after `maxLines` lines (0: never cut).
LimitedLines* whyParagraph(const std::string& text, int maxLines, QWidget* parent)
{
    auto* lines = new LimitedLines(qt(text), whyFont(), P::text2, maxLines, parent, whyWidth);
    lines->setObjectName(QStringLiteral("whyParagraph"));
    lines->setLineGap(4);
    lines->setSelectable(true);
    lines->setMaximumWidth(whyWidth);
    return lines;
}

} // namespace

ProjectOverviewView::ProjectOverviewView(AppModel& model, ProjectDetail project, Actions actions, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("projectOverview"));
    auto* frame = stack(this, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("projectOverviewScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->addWidget(scroll_);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("projectOverviewContent"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 24, 0, 40);
    column_->setSpacing(32);
    setScrolledContent(*scroll_, content, qt(projectModeTitle(ProjectMode::overview)));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);

    // The why block starts a little further out, for its "More" button.
    why_ = new QWidget(content);
    why_->setObjectName(QStringLiteral("whyBlock"));
    // The outer margin is 40 - 9 = 31, and the texts inside add the 9 back, so they start at 40
    // like the numbers below while the toggle starts at 31.
    column_->addLayout(inset(why_, pageMargin - toggleShift, pageMargin));
    // What follows the why block glides with it as it opens and closes.
    pageMotion_ = new LayoutMotion(*content, {5});
    numbers_ = new OverviewNumbers(model_, OverviewNumbers::Inputs{}, content);
    column_->addLayout(inset(numbers_, pageMargin, pageMargin));

    // What moved reaches past the column for its rows' highlight; the rest keeps to the column.
    columns_ = new QWidget(content);
    columns_->setObjectName(QStringLiteral("overviewColumns"));
    auto* main = new QWidget(columns_);
    main->setObjectName(QStringLiteral("overviewMain"));
    mainColumn_ = stack(main, 32);
    // The three slots fix the order of the panels, whichever of them is made first. They stay
    // empty until applyPanels() puts a panel in, and removing one leaves its neighbours in place.
    movedSlot_ = inset(nullptr, 0, 0);
    startSlot_ = inset(nullptr, OverviewMoved::bleed, OverviewMoved::bleed);
    offersSlot_ = inset(nullptr, OverviewMoved::bleed, OverviewMoved::bleed);
    for (auto* slot : {startSlot_, movedSlot_, offersSlot_}) mainColumn_->addLayout(slot);
    OverviewSide::Inputs sideInputs;
    sideInputs.project = project_;
    side_ = new OverviewSide(model_, std::move(sideInputs), columns_);
    auto* arrangement = new OverviewColumnsLayout(columns_, OverviewMoved::bleed);
    arrangement->setParts(main, side_);
    column_->addLayout(inset(columns_, pageMargin - OverviewMoved::bleed, pageMargin - OverviewMoved::bleed));
    column_->addStretch(1);

    StaggeredAppear::apply(*why_, 0);
    StaggeredAppear::apply(*numbers_, 1);
    StaggeredAppear::apply(*side_, 3);

    // A store property that recompute() or a panel's inputs read has to be listed here, or the
    // page would show its old value until something else changed.
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::projectHubs:
        case StoreProperty::projectsWithoutHub:
        case StoreProperty::taskLists:
        case StoreProperty::completeCounts:
        case StoreProperty::receivedInbox:
        case StoreProperty::sendingInboxKeys:
        case StoreProperty::answeredInboxKeys:
        case StoreProperty::projectConcourse:
        case StoreProperty::projectConcourseUnavailable:
        case StoreProperty::account:
        case StoreProperty::currentCompany:
        case StoreProperty::connection: recompute(); break;
        default: break;
        }
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        switch (property) {
        case AppProperty::isSample:
        case AppProperty::phase:
        case AppProperty::timeReference: recompute(); break;
        default: break;
        }
    });

    // The first pass runs before the keyed tasks exist, so recompute() skips the key it would set.
    // It has to come first, since the concourse load reads conditions_ to decide whether to fetch.
    recompute();
    // Keyed by Project id, so the work runs again when setProject() brings another Project, while
    // an update of the same one neither folds the why block nor reloads the hub.
    hubLoad_ = new KeyedTask<std::int64_t>(*this, model_.executor(), project_.id, [this](std::int64_t id) {
        // A Project starts showing collapsed.
        whyExpanded_ = false;
        applyWhy();
        return loadOverviewHub(model_.store(), id);
    });
    concourseLoad_ = new KeyedTask<std::string>(
        *this, model_.executor(), concourseLoadKey(project_, model_.canManageProject(project_.role)),
        [this](const std::string&) {
            const auto& store = model_.store();
            const bool held = store && store->projectConcourse().contains(project_.id);
            return loadOverviewConcourse(store, project_.id, loadsConcourse(conditions_.offersConcourse, held));
        });
}

ProjectOverviewView::~ProjectOverviewView()
{
    // A page destroyed while on show has to settle its leaving here, since ~QWidget can no longer
    // reach this class's hideEvent(). After a normal hide showing_ is empty, so nothing is settled
    // twice.
    if (showing_) leave(*showing_);
}

void ProjectOverviewView::setProject(ProjectDetail project)
{
    if (project == project_) return;
    const auto previous = project_.id;
    project_ = std::move(project);
    // Swapping the Project of a visible page sends no hide or show event, so the old one is left
    // and the new one taken up here. leave() gets the old id because project_ already holds the
    // new one.
    if (showing_ && previous != project_.id) {
        leave(previous);
        showing_ = project_.id;
        if (clearsLeftForTask(model_.overviewLeftForTask(), project_.id)) model_.setOverviewLeftForTask(std::nullopt);
    }
    recompute();
    static_cast<KeyedTask<std::int64_t>*>(hubLoad_)->setKey(project_.id);
}

BriefTextSheet* ProjectOverviewView::whySheet() const
{
    return whySheet_ && whySheet_->isVisible() ? whySheet_.data() : nullptr;
}

void ProjectOverviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as when the window is minimised or
    // restored, and do not count as arriving or leaving. If showing_ is already set, this show has
    // been counted.
    if (event->spontaneous() || showing_) return;
    showing_ = project_.id;
    if (clearsLeftForTask(model_.overviewLeftForTask(), project_.id)) model_.setOverviewLeftForTask(std::nullopt);
}

void ProjectOverviewView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !showing_) return;
    // The id is copied and showing_ cleared before leave() runs, so that the page already counts
    // as hidden and the destructor does not leave a second time.
    const auto left = *showing_;
    showing_.reset();
    leave(left);
}

void ProjectOverviewView::leave(std::int64_t projectId)
{
    // A path that is not empty means that Task pages are open: the id is stored in the model, to
    // be cleared when the same Project's overview shows again. Otherwise the hub is marked seen in
    // a task that outlives the page, which is why it is handed the store itself.
    if (overviewLeaving(!model_.path().empty()) == OverviewLeaving::keepForTask) {
        model_.setOverviewLeftForTask(projectId);
        return;
    }
    spawn(model_.executor(), markOverviewHubSeen(model_.store(), projectId));
}

void ProjectOverviewView::toggleWhy()
{
    // Flipped first, as the new face is worked out from it. The fold goes on to applyWhy() so that
    // the label cross-fades on the same curve; recompute() passes none and the label changes at
    // once.
    whyExpanded_ = !whyExpanded_;
    // The first paragraph and the toggle stay, the others fade, and the block follows the curve.
    // Under Reduce Motion it still opens and closes, on the short ease-in-out, what comes and goes
    // only fading.
    static const Animation reducedFold = Animation::reducedMotion().keepingCurve();
    const Animation& fold = reducesMotion() ? reducedFold : Animation::standard();
    pageMotion_->play(fold, [this, &fold] { applyWhy(&fold); });
    if (whyToggle_) AccessibleActions::foldChanged(*whyToggle_);
}

void ProjectOverviewView::editWhy()
{
    if (whySheet()) return;
    auto* sheet = projectWhySheet(model_, project_, this);
    whySheet_ = sheet;
    spawn(model_.executor(), presentWhySheet(sheet));
}

void ProjectOverviewView::recompute()
{
    const auto& store = model_.store();
    const bool canManage = model_.canManageProject(project_.role);
    OverviewStoreFacts facts;
    facts.canManage = canManage;
    if (store) {
        const auto& lists = store->taskLists();
        const auto list = lists.find(project_.id);
        // Null and empty differ: null means the list is not loaded and keeps Start here away,
        // empty may bring it up. The pointer reaches into the store's own table and is used in
        // this call alone, not kept in conditions_. With no store it stays null too.
        facts.tasks = list == lists.end() ? nullptr : &list->second;
        facts.hiddenComplete = store->hiddenCompleteCount(project_.id);
        facts.withoutHub = store->projectsWithoutHub().contains(project_.id);
        facts.concourseUnavailable = store->projectConcourseUnavailable().contains(project_.id);
    }
    conditions_ = overviewConditions(project_, facts);
    if (concourseLoad_)
        static_cast<KeyedTask<std::string>*>(concourseLoad_)->setKey(concourseLoadKey(project_, canManage));
    // The page takes what the store brings on one curve: the numbers' cells and the panels glide,
    // come and go together, and what follows them glides with them.
    pageMotion_->play(Animation::standard(), [this] {
        applyWhy();
        applyPanels();
    });
}

void ProjectOverviewView::applyWhy(const Animation* words)
{
    const auto face = whyBlockFace(project_.brief, model_.canManageProject(project_.role), whyExpanded_, whyRunsOn_);
    // An unchanged face leaves the widgets alone. The layout test lets the first pass through even
    // when the face equals the default one, as when there is no brief and the user may not write
    // one.
    if (face == whyFace_ && why_->layout()) return;
    // Updating in place needs paragraphs before and after and the same edit button, because the
    // button's row and the text's top margin are laid down in rebuildWhy(). Going from prompt to
    // paragraphs, for instance, is a rebuild.
    const bool inPlace = whyFace_.kind == WhyBlockKind::paragraphs && face.kind == WhyBlockKind::paragraphs &&
                         whyText_ && whyFace_.editButton == face.editButton;
    whyFace_ = face;
    if (inPlace) {
        placeWhyParagraphs(face, words);
        return;
    }
    // The keyboard on a button of the block (or left there while its sheet is open) stays with the
    // block's button that takes its place, not lost with the one that goes: let go before the old
    // ones hide, or Qt throws the keys on to whatever follows, and move on once the new ones show,
    // after their layout has placed them.
    const bool keyboardInside = letGoOfFocus(*why_);
    rebuildWhy(face);
    if (!keyboardInside) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The pencil comes first, then the prompt's button, then the toggle; with none of them
            // the focus is not moved. Which prompt button is on show depends on the layout, hence
            // the queued call.
            QWidget* heir = editWhy_ ? static_cast<QWidget*>(editWhy_) : writeWhyButton();
            if (!heir) heir = whyToggle_;
            if (heir && heir->isVisible()) heir->setFocus(movedFocusReason());
        },
        Qt::QueuedConnection);
}

void ProjectOverviewView::rebuildWhy(const WhyBlockFace& face)
{
    // Deleting a layout leaves its widgets alive, and a widget takes a new layout only once the
    // old one is gone. The widgets themselves are hidden now and deleted later from the event
    // loop, because a button among them may be the one whose click is still being handled.
    delete why_->layout();
    for (auto* child : why_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    // The old widgets live on until the event loop runs, so the pointers are cleared by hand.
    // placeWhyParagraphs() takes a null pointer to mean that the widget has to be made anew.
    whyText_ = nullptr;
    whyParagraphs_ = nullptr;
    whyParagraph_ = nullptr;
    whyMore_.clear();
    whyToggle_ = nullptr;
    editWhy_ = nullptr;
    whyPrompt_ = nullptr;

    auto* block = stack(why_, 0);
    if (face.kind == WhyBlockKind::none) {
        why_->hide();
        return;
    }
    why_->show();
    if (face.kind == WhyBlockKind::prompt) {
        // Side by side, centred, when both fit; else the button under the prompt.
        auto* fit = new FirstFit(Qt::Horizontal, why_);
        // Each arrangement has its own prompt and button, since a widget can stand in one layout
        // at a time. Both buttons share an object name, and writeWhyButton() picks the one on
        // show. The prompt wraps in the stacked form alone, so the row asks for the width of the
        // whole line.
        for (const bool row : {true, false}) {
            auto* arrangement = new QWidget;
            QBoxLayout* layout = row ? static_cast<QBoxLayout*>(new QHBoxLayout(arrangement))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(arrangement));
            layout->setContentsMargins(toggleShift, 0, 0, 0);
            layout->setSpacing(row ? 12 : 10);
            auto* prompt = new ThemedLabel(qt(PO::purposePrompt), P::text3, arrangement);
            prompt->setObjectName(QStringLiteral("whyPrompt"));
            prompt->setFont(whyFont());
            prompt->setWordWrap(!row);
            auto* write = new StyledButton(SecondaryButtonStyle{}, arrangement);
            write->setObjectName(QStringLiteral("writeWhy"));
            write->setText(qt(PO::writeIt));
            write->setIcon(symbolMenuIcon("pencil", *this, SecondaryButtonStyle::colors(false, false).ink));
            connect(write, &QAbstractButton::clicked, this, &ProjectOverviewView::editWhy);
            layout->addWidget(prompt, 0, row ? Qt::AlignVCenter : Qt::AlignLeft);
            layout->addWidget(write, 0, row ? Qt::AlignVCenter : Qt::AlignLeft);
            if (row) layout->addStretch(1);
            fit->addArrangement(arrangement);
        }
        block->addWidget(fit);
        whyPrompt_ = fit;
        return;
    }

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* text = new QWidget(why_);
    text->setObjectName(QStringLiteral("whyText"));
    text->setMaximumWidth(whyWidth + toggleShift);
    auto* textColumn = stack(text, 8);
    auto* paragraphs = new QVBoxLayout;
    // The pencil stands 3 points higher than the text's top.
    paragraphs->setContentsMargins(toggleShift, face.editButton ? 3 : 0, 0, 0);
    paragraphs->setSpacing(8);
    textColumn->addLayout(paragraphs);
    whyText_ = text;
    whyParagraphs_ = paragraphs;
    placeWhyParagraphs(face);
    row->addWidget(text, 1, Qt::AlignTop);
    if (face.editButton) {
        auto* edit = new IconButton(IconButtonStyle{28}, why_);
        edit->setObjectName(QStringLiteral("editWhy"));
        edit->setToolTip(qt(PO::editPurpose));
        edit->setAccessibleName(qt(PO::editPurpose));
        edit->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
            const double side = 12;
            drawSymbol(painter, "pencil", QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), ink);
        });
        connect(edit, &QAbstractButton::clicked, this, &ProjectOverviewView::editWhy);
        editWhy_ = edit;
        row->addWidget(edit, 0, Qt::AlignTop);
    }
    row->addStretch(0);
    block->addLayout(row);
}

// Expects a face with at least one paragraph, and whyText_ and whyParagraphs_ already set by
// rebuildWhy(). Paragraphs after the first are made anew each time, and the toggle is made,
// relabelled or taken away to match. `words` is the curve for the label, null for an immediate
// change.
void ProjectOverviewView::placeWhyParagraphs(const WhyBlockFace& face, const Animation* words)
{
    // The first paragraph stays and lifts or takes back its limit; the toggle under it stays too,
    // so that the pointer and the keyboard on it survive the change.
    if (!whyParagraph_) {
        whyParagraph_ = whyParagraph(face.shown.front(), 0, whyText_);
        whyParagraph_->installEventFilter(this);
        // As More lifts its limit, it grows on the block's curve, showing its lines as they come.
        LayoutMotion::setSizeFollows(*whyParagraph_);
        whyParagraphs_->addWidget(whyParagraph_);
    }
    whyParagraph_->setText(qt(face.shown.front()));
    whyParagraph_->setMaxLines(face.limitedToTwoLines ? 2 : 0);
    for (QWidget* more : std::exchange(whyMore_, {})) {
        more->hide();
        more->deleteLater();
    }
    // Starts at 1, as paragraph 0 is whyParagraph_. Three paragraphs expanded make two here;
    // collapsed, the face shows one and the loop makes none.
    for (std::size_t index = 1; index < face.shown.size(); ++index) {
        auto* more = whyParagraph(face.shown[index], 0, whyText_);
        whyParagraphs_->addWidget(more);
        whyMore_.push_back(more);
    }
    if (!face.toggle) {
        // Reached, for example, when the page grows wide enough for a single collapsed paragraph
        // to fit in two lines.
        if (whyToggle_) {
            whyToggle_->hide();
            whyToggle_->deleteLater();
            whyToggle_ = nullptr;
        }
        return;
    }
    if (!whyToggle_) {
        whyToggle_ = new StyledButton(GhostButtonStyle{}, whyText_);
        whyToggle_->setObjectName(QStringLiteral("whyToggle"));
        // "More" and "Less" open and shut the brief's other paragraphs: heard as a fold.
        AccessibleActions::on(*whyToggle_).folds([this] { return whyExpanded_; });
        connect(whyToggle_, &QAbstractButton::clicked, this, &ProjectOverviewView::toggleWhy);
        // The toggle goes into the outer column, after the inner one that holds the paragraphs, so
        // that paragraphs added later still land above it.
        static_cast<QBoxLayout*>(whyText_->layout())->addWidget(whyToggle_, 0, Qt::AlignLeft);
    }
    // "More" and "Less" cross-fade in the button as the block opens or shuts.
    if (words && whyToggle_->isVisible())
        crossFadeLabel(*whyToggle_, qt(*face.toggle), *words);
    else
        whyToggle_->setText(qt(*face.toggle));
}

StyledButton* ProjectOverviewView::writeWhyButton() const
{
    if (!whyPrompt_) return nullptr;
    auto* shown = whyPrompt_->arrangement(whyPrompt_->currentIndex());
    return shown ? shown->findChild<StyledButton*>(QStringLiteral("writeWhy")) : nullptr;
}

void ProjectOverviewView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The pencil of "Write it" is drawn in the colours of the appearance it was made in.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        // A face reset to the default matches neither a prompt nor paragraphs, so applyWhy() goes
        // on to a full rebuild and draws the icon afresh. With nothing to show the faces are equal
        // and the block stays as it is.
        whyFace_ = WhyBlockFace{};
        applyWhy();
    }
}

bool ProjectOverviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == whyParagraph_ && event->type() == QEvent::Resize) noteWhyWidth();
    return QWidget::eventFilter(watched, event);
}

void ProjectOverviewView::noteWhyWidth()
{
    auto* lines = whyParagraph_;
    // Only the collapsed paragraph tells whether it runs on.
    if (!lines || lines->width() <= 0 || !whyFace_.limitedToTwoLines) return;
    // Say a paragraph needs two lines at one width and three after narrowing: runsOn turns true
    // and the next face gets a toggle. An unchanged answer stops here, so most resizes queue no
    // work. While expanded the last collapsed answer is kept.
    const bool runsOn = lines->runsOn(lines->width());
    if (runsOn == whyRunsOn_) return;
    whyRunsOn_ = runsOn;
    // The paragraph stays; only the toggle follows, after this resize has been handled.
    QMetaObject::invokeMethod(this, [this] { applyWhy(); }, Qt::QueuedConnection);
}

void ProjectOverviewView::applyPanels()
{
    const auto& store = model_.store();
    // Whatever the store does not hold stays empty. For tasks this blurs not loaded with empty, so
    // the moved panel is told the difference through conditions_.hasTasks.
    std::optional<ProjectHub> hub;
    std::vector<TaskSummary> tasks;
    std::vector<InboxItem> inboxItems;
    if (store) {
        const auto& hubs = store->projectHubs();
        if (const auto found = hubs.find(project_.id); found != hubs.end()) hub = found->second;
        const auto& lists = store->taskLists();
        if (const auto found = lists.find(project_.id); found != lists.end()) tasks = found->second;
        if (const auto inbox = store->inbox()) inboxItems = inbox->items;
    }
    const auto now = model_.wallClock()->now();
    const auto calendar = kestrove::calendar(model_.timeReference());
    const bool canManage = model_.canManageProject(project_.role);

    OverviewNumbers::Inputs numbers;
    numbers.project = project_;
    numbers.content = OverviewNumbers::Content::forProject(project_, hub, tasks, inboxItems);
    numbers.now = now;
    numbers.calendar = calendar;
    numbers_->setInputs(std::move(numbers), false);

    OverviewSide::Inputs side;
    side.project = project_;
    side.hub = hub;
    side.canEdit = canManage;
    side.openSettings = actions_.openSettings;
    side_->setInputs(std::move(side));

    const auto panels = overviewPanels(conditions_);
    auto* main = mainColumn_->parentWidget();
    // Takes the pointer by reference and nulls it, so that a later pass makes a new panel if one
    // is wanted. The slot lets go first and the widget is hidden at once, because deletion waits
    // for the event loop and the panel would otherwise stay in view until then.
    const auto drop = [](auto*& panel, QLayout* slot) {
        if (!panel) return;
        slot->removeWidget(panel);
        panel->hide();
        panel->deleteLater();
        panel = nullptr;
    };

    if (panels.startHere) {
        OverviewStartHere::Inputs start;
        start.project = project_;
        start.offersRecording = conditions_.offersRecording;
        start.offersConcourse = conditions_.offersConcourse;
        start.capturePrimary = conditions_.capturePrimary;
        start.newTask = actions_.newTask;
        start.openSettings = actions_.openSettings;
        if (startHere_) {
            startHere_->setInputs(std::move(start), false);
        } else {
            startHere_ = new OverviewStartHere(model_, std::move(start), main);
            startSlot_->addItem(new OwnHeightItem(startHere_));
            // A child added to a parent already on show stays hidden until it is shown, and
            // addItem(), unlike addWidget(), does not see to that.
            startHere_->show();
        }
    } else {
        drop(startHere_, startSlot_);
    }

    if (panels.moved) {
        OverviewMoved::Inputs moved;
        moved.project = project_;
        moved.hub = hub;
        moved.unavailable = conditions_.hubUnavailable;
        moved.hasTasks = conditions_.hasTasks;
        moved.now = now;
        moved.clock = [clock = model_.wallClock()] { return clock->now(); };
        moved.calendar = calendar;
        moved.showTimeline = actions_.showTimeline;
        if (moved_) {
            moved_->setInputs(std::move(moved), false);
        } else {
            moved_ = new OverviewMoved(model_, std::move(moved), main);
            movedSlot_->addItem(new OwnHeightItem(moved_));
            moved_->show();
        }
    } else {
        drop(moved_, movedSlot_);
    }

    if (panels.offers()) {
        // The offers share one container, so that they appear as one block, 12 apart. It is made
        // with the first offer and dropped when neither is left.
        if (!offers_) {
            offers_ = new QWidget(main);
            offers_->setObjectName(QStringLiteral("overviewOffers"));
            stack(offers_, 12);
            offersSlot_->addWidget(offers_);
            StaggeredAppear::apply(*offers_, 8);
        }
        auto* offerColumn = static_cast<QVBoxLayout*>(offers_->layout());
        if (panels.concourseOffer) {
            ConcourseOffer::Inputs concourse{project_, tasks, actions_.openSettings};
            if (concourseOffer_) {
                concourseOffer_->setInputs(std::move(concourse));
            } else {
                concourseOffer_ = new ConcourseOffer(model_, std::move(concourse), offers_);
                // Put at the top, since the recording offer may have been there first.
                offerColumn->insertItem(0, new OwnHeightItem(concourseOffer_));
                concourseOffer_->show();
            }
        } else {
            drop(concourseOffer_, offerColumn);
        }
        if (panels.recordingOffer) {
            RecordingOffer::Inputs recording{project_, tasks};
            if (recordingOffer_) {
                recordingOffer_->setInputs(std::move(recording));
            } else {
                recordingOffer_ = new RecordingOffer(model_, std::move(recording), offers_);
                offerColumn->addItem(new OwnHeightItem(recordingOffer_));
                recordingOffer_->show();
            }
        } else {
            drop(recordingOffer_, offerColumn);
        }
    } else {
        // Both offers are children of offers_ and are destroyed with it, so their pointers are
        // cleared before the container goes. Left set, a later pass would update deleted widgets.
        concourseOffer_ = nullptr;
        recordingOffer_ = nullptr;
        drop(offers_, offersSlot_);
    }
}

} // namespace kestrove::app
