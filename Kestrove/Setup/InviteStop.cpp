/*
 * Lets a person invite others by address or make one shared code. rows_ is the source of truth for
 * the editor: edits go into it by row id, and placeRows and refresh bring the widgets in line with
 * it. send snapshots the filled rows and starts a task, and finishSending splits the results into
 * sent invitations and rows left; once sent_ holds anything, the list replaces the editor and the
 * primary button turns to Continue. makeSharedCode runs the same way, ending in placeCode. Both
 * tasks hold the stop through a QPointer, since it can go before they end.
 */
#include "Kestrove/Setup/InviteStop.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/BusyHold.h"

#include "Kestrove/Company/InviteRequests.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/AccentCheckbox.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Async/WhenAll.h"
#include "KestroveKit/Copy/CopyInvitations.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

namespace InviteStopCopy = Copy::Setup::Invite;
namespace InviteStopWords = Copy::Invitations;

// Between the Project's box and its words.
constexpr int inviteStopCheckGap = 8;

ThemedLabel* inviteStopLabel(std::string_view text, double size, QFont::Weight weight, ThemedColor colour,
                             QWidget* parent, const char* name = nullptr)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size, weight));
    if (name) label->setObjectName(QLatin1String(name));
    return label;
}

// The checkbox of the journey's Project: the app's box, then its words, which set the Project's
// name apart in semibold. The whole row takes clicks, as the box with words of its own would.
class InviteStopProjectCheck final : public QCheckBox {
public:
    explicit InviteStopProjectCheck(QWidget* parent) : QCheckBox(parent)
    {
        new FocusMarkOver(*this, 4);
        setCursor(Qt::PointingHandCursor);
        toggleByClicking(*this);
        label_ = new ThemedLabel(QString(), Tokens::Palette::text1, this);
        label_->setFont(systemFont(13));
        label_->setTextFormat(Qt::RichText);
        // Its words hold no link: a press on them is the box's.
        label_->setTextInteractionFlags(Qt::NoTextInteraction);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* frame = new QHBoxLayout(this);
        // The left margin keeps the box's side and the gap free, which is where paintEvent draws
        // the box beside the label.
        frame->setContentsMargins(checkBoxSide + inviteStopCheckGap, 0, 0, 0);
        frame->setSpacing(0);
        frame->addWidget(label_);
    }
    ThemedLabel* label() const noexcept { return label_; }
    // QCheckBox would measure its own text, which stays empty here, so the size is worked out from
    // the label. The taller of box and words sets the height.
    QSize sizeHint() const override
    {
        const QSize words = label_->sizeHint();
        return {checkBoxSide + inviteStopCheckGap + words.width(), std::max(checkBoxSide, words.height())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // QCheckBox by default takes presses on its indicator and its own text; with no text of its
    // own, a press over the label would not toggle it.
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawCheckBox(painter, QPointF(0, (height() - checkBoxSide) / 2), checkBoxFace(*this), *this);
    }

private:
    ThemedLabel* label_ = nullptr;
};

// A plain text button with a leading symbol, in the secondary ink.
StyledButton* inviteStopPlainButton(std::string_view title, const char* symbol, QWidget* parent)
{
    auto* button = new StyledButton(GhostButtonStyle{ControlSize::regular}, parent);
    button->setText(qt(title));
    button->setLeadingSymbol(symbol);
    button->setFont(systemFont(13, QFont::Medium));
    // In a QDialog, Return presses an auto-default button; turned off here so that Return in an
    // address field is left to the row's own submit.
    button->setAutoDefault(false);
    return button;
}

std::string_view inviteStopRoleName(CompanyRole role)
{
    return role == CompanyRole::admin ? InviteStopWords::admin : InviteStopWords::member;
}

// One invitation of the sent list, ruled by a hairline along its bottom edge.
class InviteStopSentLine final : public QWidget {
public:
    explicit InviteStopSentLine(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRectF(0, height() - 1, width(), 1), resolve(Tokens::Palette::line, *this));
    }
};

// The shared code's plate, on the setup panel's fill.
class InviteStopCodePlate final : public QWidget {
public:
    explicit InviteStopCodePlate(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(Tokens::Palette::inset, *this));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

std::string inviteStopTrimmed(const std::string& email)
{
    // Rows keep the address as typed; the trimmed form is used to decide whether a row is filled,
    // to send it and to name its remove button, so a row of spaces counts as empty throughout.
    return platform::trimmed(email);
}

} // namespace

// ---- Rules ------------------------------------------------------------------------------------

std::vector<InviteRow> inviteStopFilledRows(const std::vector<InviteRow>& rows)
{
    std::vector<InviteRow> filled;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(filled),
                 [](const InviteRow& row) { return !inviteStopTrimmed(row.email).empty(); });
    return filled;
}

std::string inviteStopSendTitle(bool sending, std::size_t filledRows)
{
    if (sending) return std::string(InviteStopCopy::sending);
    return InviteStopCopy::sendButton(static_cast<std::int64_t>(filledRows));
}

std::pair<std::string, std::string> inviteStopCodeHalves(const std::string& code)
{
    // Dashes go before the split, so "ABCD-EFGH" gives "ABCD" and "EFGH", and "AB-CD" gives "ABCD"
    // and an empty second half. The second half takes whatever follows the fourth character.
    std::string stripped;
    std::copy_if(code.begin(), code.end(), std::back_inserter(stripped), [](char c) { return c != '-'; });
    if (stripped.size() <= 4) return {stripped, ""};
    return {stripped.substr(0, 4), stripped.substr(4)};
}

bool inviteStopShowsNotEmailedNote(const std::vector<Invitation>& sent)
{
    return std::any_of(sent.begin(), sent.end(),
                       [](const Invitation& invitation) { return invitation.emailSent != true; });
}

// Splits a finished send into what went and what stays. Rows 1, 2 and 3 with 2 blank give filled 1
// and 3; if only the first result holds an invitation, sent gets that one and rows 2 and 3 stay.
// The leftovers are drawn from rows as they are now, not from filled, so a row added or retyped
// while the sending ran is kept in its present state unless its id succeeded.
InviteStopOutcome inviteStopOutcome(const std::vector<InviteRow>& rows, const std::vector<InviteRow>& filled,
                                    const std::vector<std::optional<Invitation>>& results, std::int64_t freshRowId)
{
    InviteStopOutcome outcome;
    std::vector<std::int64_t> succeeded;
    for (std::size_t i = 0; i < filled.size() && i < results.size(); ++i) {
        if (!results[i]) continue;
        outcome.sent.push_back(*results[i]);
        succeeded.push_back(filled[i].id);
    }
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(outcome.rows), [&succeeded](const InviteRow& row) {
        return std::find(succeeded.begin(), succeeded.end(), row.id) == succeeded.end();
    });
    // Everything went, so one blank row is put in and the editor is never without a row.
    // freshRowId is used only here, and finishSending tells from it whether the id has been used
    // up.
    if (outcome.rows.empty()) outcome.rows.push_back({freshRowId, "", CompanyRole::member});
    return outcome;
}

// ---- The stop ---------------------------------------------------------------------------------

struct InviteStop::RowView {
    // Ties a row's id to its widgets. The pointers own nothing, as the widgets belong to their Qt
    // parents, so dropping a RowView deletes no widget.
    std::int64_t id = 0;
    QWidget* line = nullptr;
    KestroveTextField* field = nullptr;
    StyledButton* role = nullptr;
    IconButton* remove = nullptr;
};

// The coroutines take their parameters by value, so these live in the coroutine's frame; a
// reference to one of send's locals would dangle once send had returned.
struct InviteStop::Flows {
    // Every row at once; the stop takes the results only when the last one has ended.
    static Task<void> send(QPointer<InviteStop> stop, QPointer<AppModel> model, std::vector<InviteRow> filled,
                           std::vector<std::int64_t> projectIds)
    {
        // Built in filled's order, so that results and filled line up by index in
        // inviteStopOutcome.
        std::vector<Task<std::optional<Invitation>>> children;
        for (const auto& row : filled)
            children.push_back(performInvite(model, inviteStopTrimmed(row.email), row.role, projectIds));
        auto results = co_await whenAll(std::move(children));
        // The stop may have been closed while the requests ran; its QPointer is then null and the
        // results are dropped.
        if (stop) stop->finishSending(filled, results);
    }

    static Task<void> makeCode(QPointer<InviteStop> stop, QPointer<AppModel> model)
    {
        // No address and no Projects: this invitation is not for one person but carries the code
        // that is shared, at the member role.
        auto invitation = co_await performInvite(model, std::nullopt, CompanyRole::member, {});
        if (!stop) co_return;
        // Cleared before placeCode and refresh, which both choose the button's words by it; after
        // a failure the button thus offers the code again.
        stop->makingCode_ = false;
        if (invitation) stop->sharedCode_ = std::move(invitation);
        stop->placeCode();
        stop->refresh();
    }
};

InviteStop::InviteStop(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("inviteStop"));
    // The editor starts with one blank row, which has to exist before buildEditor calls placeRows.
    // Ids come from a counter that only rises, so a callback holding an old id cannot reach a
    // later row.
    rows_.push_back({nextRowId_++, "", CompanyRole::member});

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    page_ = new SetupPage(model,
                          {SetupStop::invite, std::string(InviteStopCopy::heading),
                           std::string(InviteStopCopy::subheading), std::string(InviteStopCopy::expiryNote)},
                          this);
    frame->addWidget(page_);

    page_->content()->addSpacing(40);
    blocks_ = new QWidget(page_);
    blocks_->setObjectName(QStringLiteral("inviteBlocks"));
    auto* blocks = new QVBoxLayout(blocks_);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(36);
    buildEditor();
    blocks->addWidget(editor_);
    sentList_ = new QWidget(page_);
    sentList_->setObjectName(QStringLiteral("sentList"));
    new QVBoxLayout(sentList_);
    sentList_->layout()->setContentsMargins(0, 0, 0, 0);
    sentList_->layout()->setSpacing(0);
    sentList_->hide();
    blocks->addWidget(sentList_);
    codeSlot_ = new QVBoxLayout;
    codeSlot_->setContentsMargins(0, 0, 0, 0);
    blocks->addLayout(codeSlot_);
    page_->content()->addWidget(blocks_);
    // The sent list takes the editor's place as it fades out, its lines rising in, and the code
    // block below glides to its new place.
    blocksMotion_ = new LayoutMotion(*blocks_, {2, [](const QWidget& widget) -> std::optional<ShiftFade> {
        // Matched by the object names set in this file; renaming the sent list or a row would
        // leave it with the plain fade of the last return.
        if (widget.objectName() == QLatin1String("sentList") || widget.objectName() == QLatin1String("inviteRow"))
            return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
        return ShiftFade{};
    }});
    page_->content()->addStretch(1);

    placeCode();
    // Has to run before the first refresh, which sets the primary button's title and state through
    // the pointers made here.
    placeButtons();

    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::currentCompany ||
            property == StoreProperty::connection) {
            placeCode();
            refresh();
        }
    });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::setup || property == AppProperty::phase || property == AppProperty::isSample)
            refresh();
    });
    refresh();
}

// Defaulted here, where RowView is complete, since the unique_ptr in rowViews_ needs the full type
// to delete it.
InviteStop::~InviteStop() = default;

bool InviteStop::mayInvite() const
{
    // Inviting goes by the model's permission to edit categories. send, submitRow and
    // makeSharedCode ask again when called, as the answer may change while the stop is open.
    return model_.canEditCategories();
}

// A value means the Project chosen in setup is in the store's list at this moment, and refresh
// counts on that when it looks the Project up again. Without setup, a chosen Project, a store or a
// match, the result is empty.
std::optional<std::int64_t> InviteStop::firstProjectId() const
{
    const auto& setup = model_.setup();
    const auto& store = model_.store();
    if (!setup || !setup->projectId || !store) return std::nullopt;
    const auto& projects = store->projects();
    const auto found = std::find_if(projects.begin(), projects.end(),
                                    [&setup](const ProjectSummary& project) { return project.id == *setup->projectId; });
    if (found == projects.end()) return std::nullopt;
    return found->id;
}

void InviteStop::buildEditor()
{
    editor_ = new QWidget(page_);
    editor_->setObjectName(QStringLiteral("inviteEditor"));
    auto* column = new QVBoxLayout(editor_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* email = inviteStopLabel(InviteStopCopy::emailAddress, 12, QFont::Medium, Tokens::Palette::text2, editor_);
    header->addWidget(email, 1);
    auto* role = inviteStopLabel(InviteStopCopy::role, 12, QFont::Medium, Tokens::Palette::text2, editor_);
    // The same width as each row's role picker, and the 28 added after it answers to the remove
    // button, so the headings stand over their columns.
    role->setFixedWidth(120);
    // The columns' headings: each row's field and role picker say them as their names.
    AccessibleActions::on(*email).hidden();
    AccessibleActions::on(*role).hidden();
    header->addWidget(role);
    header->addSpacing(28);
    column->addLayout(header);

    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(8);
    column->addLayout(rowsColumn_);
    // The rows are kept; the stop's own layout motion moves them as they come and go.
    keyedRows_ = new KeyedRows(*rowsColumn_);
    placeRows();

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 4, 0, 0);
    auto* add = inviteStopPlainButton(InviteStopCopy::addAnother, "plus", editor_);
    add->setObjectName(QStringLiteral("addAnother"));
    connect(add, &QPushButton::clicked, this, &InviteStop::addRow);
    tools->addWidget(add);
    tools->addStretch(1);
    auto* projectCheck = new InviteStopProjectCheck(editor_);
    projectCheck_ = projectCheck;
    projectCheck_->setObjectName(QStringLiteral("alsoAddToProject"));
    // Set before toggled is connected, so the starting state does not call setAlsoAddToProject.
    projectCheck_->setChecked(alsoAddToProject_);
    connect(projectCheck_, &QCheckBox::toggled, this, &InviteStop::setAlsoAddToProject);
    projectLabel_ = projectCheck->label();
    projectLabel_->setObjectName(QStringLiteral("alsoAddToProjectLabel"));
    tools->addWidget(projectCheck_);
    column->addLayout(tools);
}

// Rows are kept by id: one being typed in keeps its text, focus and cursor while others come and go.
void InviteStop::placeRows()
{
    std::vector<RowKey> ids;
    for (const auto& row : rows_) ids.emplace_back(row.id);
    std::vector<std::unique_ptr<RowView>> made;
    // A kept row needs no change, as its field and picker already hold what was typed or chosen,
    // so the second callback does nothing to it.
    keyedRows_->setRows(
        ids,
        [this, &made](const RowKey&, std::size_t index) {
            made.push_back(buildRow(rows_[index]));
            return made.back()->line;
        },
        [](const RowKey&, QWidget&, std::size_t) { return true; }, false);
    std::vector<std::unique_ptr<RowView>> views;
    for (const auto& row : rows_) {
        for (auto* held : {&rowViews_, &made}) {
            // Views already taken were moved out and left null, hence the test before the id is
            // read.
            const auto found = std::find_if(held->begin(), held->end(),
                                            [&row](const std::unique_ptr<RowView>& view) { return view && view->id == row.id; });
            if (found != held->end()) {
                views.push_back(std::move(*found));
                break;
            }
        }
    }
    // The new list follows rows_ order, which addRow and the index lookups at the end rely on.
    // Views of rows that have gone are dropped here.
    rowViews_ = std::move(views);
}

// A row comes rising in or fades where it stood as the editor makes or gives back its room, the
// code block below and the remove buttons that come or go moving with it on one curve.
void InviteStop::placeRowsMoving()
{
    blocksMotion_->play(Animation::brisk(), [this] {
        placeRows();
        refresh();
    });
}

std::unique_ptr<InviteStop::RowView> InviteStop::buildRow(const InviteRow& row)
{
    auto owned = std::make_unique<RowView>();
    auto* view = owned.get();
    view->id = row.id;
    view->line = new QWidget(editor_);
    view->line->setObjectName(QStringLiteral("inviteRow"));
    auto* line = new QHBoxLayout(view->line);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    KestroveTextField::Options options;
    options.prompt = qt(InviteStopCopy::emailPlaceholder);
    options.text = qt(row.email);
    // A row made behind the sent list takes no keyboard from the button that sent them.
    options.autofocus = sent_.empty();
    options.onSubmit = [this] { submitRow(); };
    view->field = new KestroveTextField(options, view->line);
    view->field->setObjectName(QStringLiteral("inviteEmail"));
    // Named by its column, not by the sample address shown while it is empty.
    view->field->lineEdit()->setAccessibleName(qt(InviteStopCopy::emailAddress));
    // Callbacks hold the id, not an index or a reference, because rows_ changes as rows are added,
    // removed or sent while this widget lives on.
    const std::int64_t id = row.id;
    connect(view->field, &KestroveTextField::textEdited, this,
            [this, id](const QString& typed) { setRowEmail(id, typed.toStdString()); });
    line->addWidget(view->field, 1);
    auto* picker = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, view->line);
    picker->setObjectName(QStringLiteral("inviteRole"));
    picker->setAccessibleName(qt(InviteStopCopy::role));
    picker->setText(qt(inviteStopRoleName(row.role)));
    readAsPicker(*picker);
    picker->setTrailingSymbol("chevron.up.chevron.down");
    picker->setAutoDefault(false);
    picker->setFixedWidth(120);
    connect(picker, &QAbstractButton::clicked, this, [this, picker, id] {
        auto* menu = new QMenu(picker);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* current = nullptr;
        for (const CompanyRole role : {CompanyRole::member, CompanyRole::admin}) {
            auto* action = menu->addAction(qt(inviteStopRoleName(role)));
            action->setCheckable(true);
            // The picker's text doubles as its record of the role, which is why the triggered
            // handler below sets it along with the role in rows_.
            const bool chosen = picker->text() == qt(inviteStopRoleName(role));
            action->setChecked(chosen);
            if (chosen) current = action;
            connect(action, &QAction::triggered, this, [this, picker, id, role] {
                picker->setText(qt(inviteStopRoleName(role)));
                setRowRole(id, role);
            });
        }
        // As a pop-up menu opens: the chosen entry over the button.
        menu->popup(picker->mapToGlobal(QPoint(0, 0)), current);
    });
    view->role = picker;
    line->addWidget(picker);
    view->remove = new IconButton(IconButtonStyle{28}, view->line);
    view->remove->setObjectName(QStringLiteral("removeRow"));
    view->remove->setToolTip(qt(InviteStopWords::remove));
    view->remove->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        drawSymbol(painter, "xmark", QRectF(box.center() - QPointF(5, 5), QSizeF(10, 10)), ink, 1.4);
    });
    QSizePolicy keep = view->remove->sizePolicy();
    // Its room stays reserved while hidden, so the field and picker keep their width when the
    // button comes or goes.
    keep.setRetainSizeWhenHidden(true);
    view->remove->setSizePolicy(keep);
    connect(view->remove, &QAbstractButton::clicked, this, [this, id] { removeRow(id); });
    line->addWidget(view->remove);
    // Every row has its role: it tells the address it is for, as it is typed (its remove button
    // names it already).
    const auto tellRow = [picker](const QString& email) { describeByRow(*picker, email.trimmed()); };
    tellRow(qt(row.email));
    connect(view->field, &KestroveTextField::textEdited, picker, tellRow);
    return owned;
}

void InviteStop::addRow()
{
    InviteRow row{nextRowId_++, "", CompanyRole::member};
    rows_.push_back(row);
    placeRowsMoving();
    // placeRows leaves the views in rows_ order, so the last is the new row's. This counts on play
    // having run its change before returning.
    rowViews_.back()->field->focusInput();
}

void InviteStop::removeRow(std::int64_t rowId)
{
    std::erase_if(rows_, [rowId](const InviteRow& row) { return row.id == rowId; });
    // The row left alone shows no remove button to take the keyboard over, so the keyboard goes
    // straight to its address, once, rather than to a button about to hide and on by Tab.
    if (rows_.size() == 1) {
        const auto viewOf = [this](std::int64_t id) {
            const auto found = std::find_if(rowViews_.begin(), rowViews_.end(), [id](const auto& view) { return view->id == id; });
            return found == rowViews_.end() ? nullptr : found->get();
        };
        RowView* going = viewOf(rowId);
        RowView* staying = viewOf(rows_.front().id);
        // Has to come before placeRowsMoving. With rows 5 and 6 and 5 removed, rows_ holds 6 alone
        // while both views are still listed; afterwards the view of 5 would be gone and the focus
        // could not be handed on.
        if (going && staying) handOnFocus(*going->line, {staying->field});
    }
    placeRowsMoving();
}

void InviteStop::setRowEmail(std::int64_t rowId, std::string email)
{
    for (auto& row : rows_)
        if (row.id == rowId) row.email = std::move(email);
    // The number of filled rows may have changed, and with it the send button's title and whether
    // it can be pressed.
    refresh();
}

void InviteStop::setRowRole(std::int64_t rowId, CompanyRole role)
{
    // No refresh follows: nothing refresh sets depends on a row's role, and the picker has already
    // changed its own text.
    for (auto& row : rows_)
        if (row.id == rowId) row.role = role;
}

void InviteStop::setAlsoAddToProject(bool on)
{
    alsoAddToProject_ = on;
}

void InviteStop::submitRow()
{
    // Submitting any address field leads here. send makes the same three tests, as the primary
    // button calls it directly.
    if (sending_ || inviteStopFilledRows(rows_).empty() || !mayInvite()) return;
    send();
}

void InviteStop::send()
{
    // A snapshot: rows_ can change while the invitations go, and finishSending needs the rows as
    // sent to match them with the results.
    auto filled = inviteStopFilledRows(rows_);
    if (sending_ || filled.empty() || !mayInvite()) return;
    // Raised before the task starts, so a second press or submit goes no further than the guard
    // above.
    sending_ = true;
    std::vector<std::int64_t> projectIds;
    // The box keeps its tick even while hidden for want of a Project; then no id is added and the
    // invitations go out with an empty list.
    if (alsoAddToProject_)
        if (const auto project = firstProjectId()) projectIds.push_back(*project);
    refresh();
    spawn(model_.executor(),
          Flows::send(QPointer<InviteStop>(this), QPointer<AppModel>(&model_), std::move(filled), std::move(projectIds)));
}

void InviteStop::finishSending(const std::vector<InviteRow>& filled,
                               const std::vector<std::optional<Invitation>>& results)
{
    auto outcome = inviteStopOutcome(rows_, filled, results, nextRowId_);
    // nextRowId_ has not been given to any row yet, so a lone row bearing it can only be the blank
    // one just made. With nextRowId_ at 7, a leftover row 7 uses the id up and the counter goes to
    // 8; a lone leftover row 3 leaves it at 7.
    if (outcome.rows.size() == 1 && outcome.rows.front().id == nextRowId_) ++nextRowId_;
    sending_ = false;
    // Not one went, so the editor stays and send can be pressed again with the same rows; the
    // setup answer is not given.
    if (outcome.sent.empty()) {
        // The editor shows the rows left.
        rows_ = std::move(outcome.rows);
        placeRows();
        refresh();
        return;
    }
    // The editor fades where it stood as it was drawn: its rows are left as they are until its
    // picture is taken, and the rows left are placed behind the list, out of sight.
    blocksMotion_->play(Animation::standard(), [&] {
        sent_ = std::move(outcome.sent);
        placeSent();
        refresh();
    });
    rows_ = std::move(outcome.rows);
    placeRows();
    // "Continue" takes the primary button's place, its width following the same curve.
    buttonsMotion_->play(Animation::standard(), [this] {
        placeButtons();
        refresh();
    });
    // Counts the invitations that went, not the rows filled: three filled and one failed answers
    // with 2. The person then leaves the stop through Continue, which calls advanceSetup.
    const auto count = static_cast<std::int64_t>(sent_.size());
    model_.answerSetupStop(InviteStopCopy::invitedCount(count), false);
    refresh();
}

void InviteStop::makeSharedCode()
{
    if (makingCode_ || !mayInvite()) return;
    makingCode_ = true;
    refresh();
    spawn(model_.executor(), Flows::makeCode(QPointer<InviteStop>(this), QPointer<AppModel>(&model_)));
}

void InviteStop::placeSent()
{
    auto* column = static_cast<QVBoxLayout*>(sentList_->layout());
    // takeAt hands over the layout item but not the widget, so the two are freed apart; the
    // spacing before the note is an item with no widget.
    while (auto* item = column->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const auto& invitation : sent_) {
        auto* line = new InviteStopSentLine(sentList_);
        line->setObjectName(QStringLiteral("sentInvitation"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 12, 0, 12);
        row->setSpacing(12);
        auto* email = inviteStopLabel(invitation.emailAddress.value_or(""), 13, QFont::Medium, Tokens::Palette::text1,
                                      line, "sentEmail");
        row->addWidget(email);
        auto* role = inviteStopLabel(inviteStopRoleName(invitation.role.value_or(CompanyRole::member)), 12,
                                     QFont::Normal, Tokens::Palette::text3, line, "sentRole");
        row->addWidget(role);
        row->addStretch(1);
        // Heard as the group of whom it invites, as it reads, then what became of it: a Copy on a
        // line not emailed is then known by the line it stands in, under its own name.
        QStringList said;
        if (!email->text().isEmpty()) said << email->text();
        said << role->text();
        line->setAccessibleName(joinSpoken(said, QStringLiteral(", ")));
        AccessibleActions::on(*line).group({email, role});
        // An emailed invitation shows the pill even when it has a code; one not emailed shows its
        // code to pass on by hand, and one with neither shows just address and role.
        if (invitation.emailSent == true) {
            auto* pill = new StatusPill(std::string(InviteStopCopy::emailed), "checkmark", Tone::positive, false, true, line);
            pill->setObjectName(QStringLiteral("emailedPill"));
            row->addWidget(pill);
        } else if (invitation.code) {
            auto* code = new ThemedLabel(qt(*invitation.code), Tokens::Palette::text1, line);
            code->setObjectName(QStringLiteral("sentCode"));
            QFont font = systemFont(13, QFont::DemiBold, FontDesign::monospaced);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
            code->setFont(font);
            code->setTextInteractionFlags(Qt::TextSelectableByMouse);
            row->addWidget(code);
            row->addWidget(new SetupCopyButton(*invitation.code, std::nullopt, line));
        }
        column->addWidget(line);
    }
    if (inviteStopShowsNotEmailedNote(sent_)) {
        column->addSpacing(10);
        auto* note = inviteStopLabel(InviteStopCopy::notEmailed, 12, QFont::Normal, Tokens::Palette::text3, sentList_,
                                     "notEmailedNote");
        note->setWordWrap(true);
        column->addWidget(note);
    }
}

void InviteStop::placeCode()
{
    const bool plate = sharedCode_ && sharedCode_->code;
    if (plate && codePlate_) return;
    if (!plate) {
        // The button pressed stays under the keyboard while the code is being made.
        const auto title = makingCode_ ? InviteStopCopy::makingCode : InviteStopCopy::orCopyCode;
        if (codeButton_) {
            static_cast<StyledButton*>(codeButton_)->setText(qt(title));
            return;
        }
        auto* button = inviteStopPlainButton(title, "doc.on.doc", page_);
        button->setObjectName(QStringLiteral("makeCode"));
        connect(button, &QPushButton::clicked, this, &InviteStop::makeSharedCode);
        codeButton_ = button;
        codeSlot_->addWidget(button, 0, Qt::AlignLeft);
        return;
    }
    // codeButton_ is cleared at once so that refresh stops writing to the outgoing button; the
    // local pointer keeps hold of it for the focus check and the motion below.
    QPointer<QWidget> button(codeButton_);
    codeButton_ = nullptr;
    const std::string& code = *sharedCode_->code;
    auto* panel = new InviteStopCodePlate(page_);
    panel->setObjectName(QStringLiteral("sharedCodePlate"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(18, 16, 16, 16);
    row->setSpacing(20);
    auto* halves = new QWidget(panel);
    halves->setObjectName(QStringLiteral("codeHalves"));
    halves->setAccessibleName(qt(InviteStopWords::codeSpoken(code)));
    // The code is read whole, dashes kept, not as two displays of cells.
    readAsOneElement(*halves);
    auto* pair = new QHBoxLayout(halves);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(6);
    const auto [first, second] = inviteStopCodeHalves(code);
    for (const auto& [value, label] : {std::pair{first, InviteStopWords::codeFirstHalf},
                                       std::pair{second, InviteStopWords::codeSecondHalf}}) {
        FlapDisplayContent content;
        content.value = value;
        content.length = 4;
        content.size = FlapSize::medium;
        content.label = std::string(label);
        auto* display = new FlapDisplay(content, halves);
        display->setObjectName(QStringLiteral("codeHalf"));
        pair->addWidget(display);
    }
    row->addWidget(halves);
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    const auto& store = model_.store();
    const auto company = store ? store->currentCompany() : std::nullopt;
    auto* joins = inviteStopLabel(InviteStopCopy::codeJoins(company ? company->name : std::string(InviteStopWords::theCompany)),
                                  13, QFont::DemiBold, Tokens::Palette::text1, panel, "codeJoins");
    joins->setWordWrap(true);
    words->addWidget(joins);
    auto* note = inviteStopLabel(InviteStopCopy::codeNote, 12, QFont::Normal, Tokens::Palette::text3, panel);
    note->setWordWrap(true);
    words->addWidget(note);
    row->addLayout(words, 1);
    auto* copy = new SetupCopyButton(code, std::string(InviteStopCopy::copyCode), panel);
    row->addWidget(copy);
    codePlate_ = panel;
    // The keyboard that made the code goes on to its Copy, not past the plate to the footer.
    const bool heldFocus = button && letGoOfFocus(*button);
    const ShiftFade rising{QSizeF(0, 6), QSizeF(0, 0)};
    const auto dropButton = [this, &button] {
        if (!button) return;
        codeSlot_->removeWidget(button);
        button->hide();
        button->deleteLater();
    };
    // The button fades where it stood as the plate rises in, the block taking the plate's height on
    // the same curve.
    LayoutMotion::setTransition(*panel, rising);
    blocksMotion_->play(Animation::standard(), [&] {
        dropButton();
        codeSlot_->addWidget(panel);
        panel->show();
    });
    // Last, because a widget takes focus only once it is shown, and the plate is shown in the
    // motion's change.
    if (heldFocus) copy->setFocus(movedFocusReason());
}

void InviteStop::placeButtons()
{
    // One primary button, kept when the invitations have gone and it turns into Continue, so the
    // keyboard that pressed it stays on it.
    if (!primary_) {
        skip_ = setupQuietButton(std::string(Copy::Setup::skipForNow), [this] { model_.skipSetupStop(); }, page_);
        skip_->setObjectName(QStringLiteral("skip"));
        page_->buttons()->addWidget(skip_);
        primary_ = setupPrimaryButton(inviteStopSendTitle(false, 0), true,
                                      [this] {
                                          // Decided when pressed, not when built: an empty sent_
                                          // sends, anything else moves setup on. That lets one
                                          // button serve both stages.
                                          if (sent_.empty())
                                              send();
                                          else
                                              model_.advanceSetup(SetupDirection::forward);
                                      },
                                      page_);
        page_->buttons()->addWidget(primary_);
        // The footnote beside the buttons gives or takes their room on the same curve.
        LayoutMotion::setSizeFollows(*primary_);
        if (auto* footnote = page_->findChild<QWidget*>(QStringLiteral("footnote"))) LayoutMotion::setSizeFollows(*footnote);
        buttonsMotion_ = new LayoutMotion(*page_->buttons()->parentWidget(), {1, {}, false});
    }
    // Not the same as sending_: true for as long as nothing has been sent, whether or not a
    // request is running.
    const bool sending = sent_.empty();
    skip_->setVisible(sending);
    // Both name the same button, and one of the two is null, which tells refresh which stage it is
    // in and keeps it from putting the send title back over Continue.
    send_ = sending ? primary_ : nullptr;
    continue_ = sending ? nullptr : primary_;
    if (continue_ && continue_->text() != qt(Copy::Setup::continueButton)) {
        crossFadeLabel(*continue_, qt(Copy::Setup::continueButton), motion(Animation::standard(), reducesMotion()));
        // refresh stops setting the busy state once send_ is null, so the one left from sending is
        // cleared here.
        setBusy(*continue_, false);
    }
}

// The remove button fades in or out in the room it keeps, on the rows' curve; it is reachable only
// while it shows, and hidden once faded out.
void InviteStop::showRemove(RowView& view, bool shows)
{
    IconButton& button = *view.remove;
    // Enabled holds the state asked for, while visible trails it until a fade out ends, so both
    // must agree before there is nothing to do.
    if (button.isEnabled() == shows && button.isVisibleTo(view.line) == shows) return;
    button.setEnabled(shows);
    if (!view.line->isVisible()) {
        settleLook(button);
        button.setVisible(shows);
        return;
    }
    const Animation& curve = motion(Animation::brisk(), reducesMotion());
    // A button caught part way through a fade goes on from the look it has; a hidden one starts
    // from nothing.
    const MotionLook from = button.isVisibleTo(view.line) ? motionLookOf(button) : MotionLook{0, {}, 1};
    button.show();
    QPointer<IconButton> guarded(&button);
    changeLook(button, from, MotionLook{shows ? 1.0 : 0.0, {}, 1}, curve, [guarded] {
        // The row may be gone when the fade ends, and the button may have been asked back
        // meanwhile; it is hidden only if it still exists and is still disabled.
        if (guarded && !guarded->isEnabled()) {
            guarded->hide();
            settleLook(*guarded);
        }
    });
}

// Brings the standing widgets in line with rows_, sent_, the flags and the store. It makes and
// removes none; that is left to the place methods, so a change of rows has to go through placeRows
// first.
void InviteStop::refresh()
{
    const bool may = mayInvite();
    const auto filled = inviteStopFilledRows(rows_);
    editor_->setVisible(sent_.empty());
    sentList_->setVisible(!sent_.empty());
    for (const auto& view : rowViews_) {
        const auto row = std::find_if(rows_.begin(), rows_.end(), [&view](const InviteRow& r) { return r.id == view->id; });
        showRemove(*view, rows_.size() > 1);
        if (row != rows_.end())
            view->remove->setAccessibleName(qt(InviteStopWords::removeRow(inviteStopTrimmed(row->email))));
    }
    const auto project = firstProjectId();
    projectCheck_->setVisible(project.has_value());
    if (project) {
        const auto& store = model_.store();
        const auto& projects = store->projects();
        // found is used without a test because firstProjectId has just taken this id from the same
        // list, which also means there is a store.
        const auto found = std::find_if(projects.begin(), projects.end(),
                                        [&project](const ProjectSummary& p) { return p.id == *project; });
        const std::string name = found->name;
        // The label reads rich text, so the name is escaped; the ampersand in a name such as R&D
        // would otherwise be read as markup. The leading words are asked for without a name, which
        // is then added in its own weight.
        projectLabel_->setText(qt(InviteStopCopy::alsoAddTo("")).toHtmlEscaped() +
                               QStringLiteral("<span style=\"font-weight:600\">") + qt(name).toHtmlEscaped() +
                               QStringLiteral("</span>"));
        projectCheck_->updateGeometry();
        projectCheck_->setAccessibleName(qt(InviteStopCopy::alsoAddTo(name)));
    }
    // Both are tested because finishSending fills sent_ and refreshes before placeButtons clears
    // send_; in between, the title has to stay as it is.
    if (send_ && sent_.empty()) {
        // A new count or "Sending invitations" takes its width on the curve.
        const QString title = qt(inviteStopSendTitle(sending_, filled.size()));
        // Played only for a new title, as refresh runs on each edit and the count may well stay
        // the same. title is captured by reference, so play has to run the change before
        // returning.
        if (send_->text() != title) buttonsMotion_->play(Animation::standard(), [this, &title] { send_->setText(title); });
        // Pressed from the keyboard, it keeps the keyboard while the invitations go and it turns
        // into Continue: disabled under the keyboard, Qt would pass the focus on.
        setBusy(*send_, sending_, !filled.empty() && may);
    }
    if (auto* button = qobject_cast<StyledButton*>(codeButton_)) {
        button->setText(qt(makingCode_ ? InviteStopCopy::makingCode : InviteStopCopy::orCopyCode));
        setBusy(*button, makingCode_, may);
    }
}

KestroveTextField* InviteStop::emailField(std::size_t index) const
{
    // The index counts rows from the top, in rows_ order; past the end it gives null, as do the
    // two methods below.
    return index < rowViews_.size() ? rowViews_[index]->field : nullptr;
}

StyledButton* InviteStop::rolePicker(std::size_t index) const
{
    return index < rowViews_.size() ? rowViews_[index]->role : nullptr;
}

QWidget* InviteStop::removeButton(std::size_t index) const
{
    return index < rowViews_.size() ? rowViews_[index]->remove : nullptr;
}

} // namespace kestrove::app
