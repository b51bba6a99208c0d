/*
 * Shows the guests of one project with the invitations still open, and lets the user invite by
 * email address, cancel an invitation or remove a guest after a confirmation. Store changes and
 * finished row operations go through rebuildList, which works out the face, reconciles the rows
 * and then has the texts and the invite button set; typing needs only that last step. The
 * asynchronous work sits in Flows and may end after the sheet has gone, so it holds the sheet
 * weakly. Records being removed or cancelled stay in busy_, which turns away a second start and
 * keeps the row's button busy across rebuilds.
 */
#include "Kestrove/Company/GuestsSheet.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Company/InvitationWell.h"
#include "Kestrove/Company/InviteRequests.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyInvitations.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace GuestsCopy = Copy::Guests;
namespace GuestsWords = Copy::Invitations;

// Keeps the list's scroll area as high as its rows, at most 220 points, as they change: a row that
// goes gives its room back over its motion, and the list closes with it instead of keeping the
// room as blank space; the sheet's motion carries the area's height on its curve.
class GuestsListFit final : public QObject {
public:
    // A child of the scroll area, so it lives as long as the area whose height it sets.
    GuestsListFit(QScrollArea& scroll, QWidget& rows) : QObject(&scroll), scroll_(scroll), rows_(rows)
    {
        setObjectName(name());
        rows.installEventFilter(this);
    }
    static QString name() { return QStringLiteral("guestsListFit"); }
    static GuestsListFit* of(const QScrollArea& scroll)
    {
        // The class has no Q_OBJECT, so findChild cannot look for its type: it is found as a plain
        // QObject by name and then cast. No other direct child of the scroll area may carry this
        // name.
        return static_cast<GuestsListFit*>(scroll.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    // Three rows of 40 points with 2 between them come to 124 and get that height; six come to
    // 250, get 220, and the rest scrolls.
    void fit() { scroll_.setFixedHeight(std::min(220, rows_.sizeHint().height())); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends a layout request to the rows' widget when its layout has been invalidated, as
        // when a row comes, goes or changes height. The event is only observed: returning false
        // lets the widget handle it too.
        if (watched == &rows_ && event->type() == QEvent::LayoutRequest) fit();
        return false;
    }

private:
    QScrollArea& scroll_;
    QWidget& rows_;
};

// The envelope of an invitation row, in a 26-point column.
class GuestsSheetEnvelope final : public QWidget {
public:
    explicit GuestsSheetEnvelope(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(26, 26);
        // Kept from assistive technology, as the labels beside it already tell in words that this
        // is an invitation.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawSymbol(painter, "envelope", QRectF(7, 7, 12, 12), resolve(Tokens::Palette::text3, *this));
    }
};

// The result points into the store's own entry and is null both without a store and while the
// project is not loaded. Callers look it up again at each use instead of keeping it, since the
// store may change in between.
const ProjectDetail* guestsSheetProject(const AppModel& model, std::int64_t projectId)
{
    const auto& store = model.store();
    if (!store) return nullptr;
    const auto found = store->projectDetails().find(projectId);
    return found == store->projectDetails().end() ? nullptr : &found->second;
}

// Gives a copy, so the rows can hold on to their invitations whatever the store does next. A
// project without an entry and one with an empty list look the same here.
std::vector<Invitation> guestsSheetInvitations(const AppModel& model, std::int64_t projectId)
{
    const auto& store = model.store();
    if (!store) return {};
    const auto found = store->guestInvitations().find(projectId);
    return found == store->guestInvitations().end() ? std::vector<Invitation>{} : found->second;
}

std::optional<std::string> guestsSheetCompany(const AppModel& model)
{
    const auto& store = model.store();
    const auto company = store ? store->currentCompany() : std::nullopt;
    return company ? std::optional(company->name) : std::nullopt;
}

std::string guestsSheetProjectName(const ProjectDetail* project)
{
    return project ? project->name : std::string(GuestsWords::thisProject);
}

// Shared by the rows' motion and the sheet's height change: with two different curves the sheet's
// edge and the rows would drift apart on the way.
const Animation& guestsSheetListCurve()
{
    return Animation::standard();
}

// The kind is part of the key because a guest and an invitation may carry the same number: 7 gives
// "guest 7" and "invitation 7", two separate rows.
RowKey guestsSheetRowKey(const GuestsRecordId& record)
{
    return RowKey((record.first == GuestsRecord::guest ? "guest " : "invitation ") + std::to_string(record.second));
}

} // namespace

GuestsSheetFace guestsSheetFace(const ProjectDetail* project, std::size_t invitations,
                                const std::optional<std::string>& company)
{
    const std::string name = guestsSheetProjectName(project);
    GuestsSheetFace face;
    face.title = GuestsCopy::guestsOn(name);
    face.explanation = GuestsCopy::explanation(company.value_or(std::string(GuestsWords::theCompany)));
    face.inviteNote = GuestsCopy::inviteDetail(name);
    // Loading depends on the project alone. Once it is there, the list counts as empty only
    // without guests and without invitations: 0 guests and 2 invitations still make a list.
    if (!project)
        face.list = GuestsListState::loading;
    else
        face.list = project->guests().empty() && invitations == 0 ? GuestsListState::empty : GuestsListState::list;
    return face;
}

// Used both to decide whether there is an address and to make the one that is sent, so the two
// cannot disagree about blanks at the ends.
std::string guestsSheetAddress(const std::string& email)
{
    return platform::trimmed(email, platform::WhiteSpace::horizontal);
}

// Asks only for something other than blanks; the form of the address is not judged here.
bool guestsSheetCanInvite(const std::string& email, bool inviting, bool projectPresent)
{
    return !inviting && projectPresent && !guestsSheetAddress(email).empty();
}

// The coroutines behind the sheet's actions. Their parameters are taken by value because a
// suspended coroutine outlives the call that started it, and those that return to the sheet test
// their weak pointer after the wait before touching a member.
struct GuestsSheet::Flows {
    static Task<void> load(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
    {
        if (!store) co_return;
        // Project details already in the store are used as they are, while the invitations are
        // asked for each time a sheet opens. Nothing is handed back: the results reach the sheet
        // as store changes.
        if (!store->projectDetails().contains(projectId)) co_await store->loadProject(projectId);
        co_await store->loadGuestInvitations(projectId);
    }

    // Not tied to the sheet: the invitation is made even after the sheet closed.
    static Task<void> invite(QPointer<GuestsSheet> sheet, QPointer<AppModel> model, std::int64_t projectId,
                             std::string address)
    {
        auto invitation = co_await performGuestInvite(model, projectId, std::move(address));
        if (!sheet) co_return;
        // Cleared on both outcomes and before the face is shown again, since showFace reads it to
        // choose the button's title and busy state.
        sheet->inviting_ = false;
        // Without an invitation the typed address stays in the field, so it can be sent again or
        // corrected.
        if (!invitation) {
            sheet->refresh();
            co_return;
        }
        sheet->issued_ = std::move(invitation);
        GuestsSheet* shown = sheet.data();
        // The field empties and the button takes its title in the same change as the plate.
        shown->plate_ = placeIssuedPlate(*shown->invite_, *shown->email_, [shown, &model] {
            // The plate shown so far is passed in and the one returned is kept in plate_, ready to
            // be passed in for the next invitation.
            return placeInvitationPlate(*model, *shown->plateSlot_, *shown, shown->plate_, shown->issued_,
                                        *shown->plateRoom_, [shown](bool) {
                                            // The kept text goes before showFace runs, because the
                                            // invite button is judged by it and not by what the
                                            // field shows.
                                            shown->emailText_.clear();
                                            shown->email_->setText(QString());
                                            shown->showFace();
                                            shown->height_->fit();
                                        });
        });
    }

    static Task<void> perform(QPointer<GuestsSheet> sheet, QPointer<AppModel> model, GuestsRecordId record,
                              std::string message, AppModel::Operation operation)
    {
        // Serves both removing a guest and cancelling an invitation; the operation passed in makes
        // the difference.
        if (model) co_await model->perform(std::move(message), std::move(operation));
        if (!sheet) co_return;
        // The record is released whatever came of the operation. If it succeeded the row leaves
        // with the store's entry; if it failed the row is still listed and its button can be
        // pressed again.
        sheet->busy_.erase(record);
        sheet->rebuildList();
    }
};

// Lays out the heading, the well for the list, the invite part and the footer. The parts that
// rebuildList fills, height_ among them, must exist before it is called near the end.
GuestsSheet::GuestsSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QDialog(parent), model_(&model), projectId_(projectId)
{
    setObjectName(QStringLiteral("guestsSheet"));
    setWindowModality(Qt::WindowModal);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(18);
    column_->setSizeConstraint(QLayout::SetNoConstraint);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    dot_ = new RouteDot(RouteColour::unknown, 9, this);
    titleRow->addWidget(dot_, 0, Qt::AlignVCenter);
    title_ = sheetLabel("", "title", brandFont(BrandFace::bold, 20), Tokens::Palette::text1, this, true);
    titleRow->addWidget(title_, 1);
    heading->addLayout(titleRow);
    explanation_ = sheetLabel("", "explanation", systemFont(12), Tokens::Palette::text2, this, true);
    heading->addWidget(explanation_);
    column_->addLayout(heading);

    box_ = new InvitationWell(10, this);
    box_->setObjectName(QStringLiteral("guestsBox"));
    boxLayout_ = new QVBoxLayout(box_);
    boxLayout_->setContentsMargins(6, 6, 6, 6);
    column_->addWidget(box_);

    auto* inviting = new QVBoxLayout;
    inviting->setSpacing(10);
    inviting->addWidget(new SignLabel(std::string(GuestsCopy::inviteAGuest), true, Tokens::Palette::text3, 10.5, this));
    auto* field = new QHBoxLayout;
    field->setSpacing(8);
    KestroveTextField::Options options;
    options.title = qt(GuestsWords::emailAddress);
    options.prompt = qt(GuestsWords::emailPlaceholder);
    options.onSubmit = [this] { invite(); };
    email_ = new KestroveTextField(options, this);
    email_->setObjectName(QStringLiteral("guestEmail"));
    connect(email_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
        // Kept beside the field as UTF-8 text; each edit decides anew whether the invite button
        // can be pressed.
        emailText_ = typed.toStdString();
        refresh();
    });
    field->addWidget(email_, 1, Qt::AlignBottom);
    invite_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, this);
    invite_->setObjectName(QStringLiteral("inviteGuest"));
    // Push buttons in a dialog are auto-default unless told otherwise and would answer Return.
    // Return in the address field already invites through onSubmit.
    invite_->setAutoDefault(false);
    // "Inviting" takes the room of "Invite guest": the button keeps to the sheet's edge and the
    // field beside it keeps its width as the one turns into the other.
    keepWidestWordsWidth(*invite_, {GuestsCopy::inviteGuest, GuestsCopy::inviting});
    connect(invite_, &QPushButton::clicked, this, &GuestsSheet::invite);
    field->addWidget(invite_, 0, Qt::AlignBottom);
    inviting->addLayout(field);
    note_ = sheetLabel("", "inviteNote", systemFont(12), Tokens::Palette::text2, this, true);
    inviting->addWidget(note_);
    // Empty until an invitation has been issued; the plate with its code is then placed here,
    // under the note.
    plateSlot_ = new QVBoxLayout;
    plateSlot_->setContentsMargins(0, 0, 0, 0);
    inviting->addLayout(plateSlot_);
    column_->addLayout(inviting);
    // The sheet makes and gives back the plate's room as it fades, what follows gliding with its height.
    // A row that leaves the list gives its room back within the sheet's change, so that the list's
    // well and the sheet's bottom close with the rows instead of after them.
    LayoutMotionOptions sheetOptions;
    sheetOptions.closesRoomsWithin = true;
    height_ = new SheetHeight(*this, sheetWidth, sheetOptions);
    // Points at the motion held by height_, so that the plate's room and the sheet's height move
    // as one; it is good only as long as height_ is.
    plateRoom_ = &height_->motion();

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* done = sheetActionButton(*this, "done");
    done->setText(qt(GuestsWords::done));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);
    // The address field waits to be chosen.
    done->setFocus();
    column_->addLayout(footer);

    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails || property == StoreProperty::guestInvitations ||
            property == StoreProperty::currentCompany || property == StoreProperty::connection)
            rebuildList();
    });
    // The first build shows what the store already holds, or the spinner without a project. The
    // load starts after the watch is connected, so what it brings leads to another build.
    rebuildList();
    load_ = spawn(model.executor(), Flows::load(model.store(), projectId_));
}

GuestsSheet::~GuestsSheet()
{
    // Only the loading ends with the sheet. Invitations, removals and cancellations were started
    // without keeping a handle and run on to their end.
    load_.cancel();
}

void GuestsSheet::invite()
{
    // Return in the field leads here as well as the button, so the conditions are tested again
    // instead of relying on the button's state. The project's pointer counts as a yes or no: null
    // while it is not loaded.
    if (!model_ || !guestsSheetCanInvite(emailText_, inviting_, guestsSheetProject(*model_, projectId_))) return;
    // Set before the work is started, so that a second press or Return finds it and goes no
    // further.
    inviting_ = true;
    refresh();
    spawn(model_->executor(),
          Flows::invite(QPointer<GuestsSheet>(this), model_, projectId_, guestsSheetAddress(emailText_)));
}

void GuestsSheet::askToRemove(const Membership& guest)
{
    if (!model_) return;
    // A copy, because the list may be rebuilt or the guest renamed while the question is open; the
    // answer then still concerns the guest who was asked about.
    removing_ = guest;
    const std::string project = guestsSheetProjectName(guestsSheetProject(*model_, projectId_));
    auto* sheet = showConfirmationSheet(this, GuestsCopy::removeFrom(guest.user.name, project),
                                        GuestsCopy::removeDetail(project),
                                        SheetChoice{std::string(GuestsCopy::remove), true, std::string(GuestsWords::cancel)});
    confirmation_ = sheet;
    connect(sheet, &QDialog::finished, this, [this](int result) {
        // Taken out and cleared before acting, so that neither answer leaves a guest behind for
        // the next question.
        auto chosen = removing_;
        removing_.reset();
        if (result == QDialog::Accepted && chosen) remove(*chosen);
    });
}

void GuestsSheet::remove(const Membership& guest)
{
    const GuestsRecordId record{GuestsRecord::guest, guest.id};
    if (!model_ || busy_.contains(record)) return;
    // Marked before the rebuild, because placeRows reads the set to make this row's button busy.
    busy_.insert(record);
    rebuildList();
    const std::string project = guestsSheetProjectName(guestsSheetProject(*model_, projectId_));
    // Holds the store and the ids themselves and nothing of the sheet, as the removal may go on
    // after the sheet has closed.
    AppModel::Operation operation = [store = model_->store(), projectId = projectId_, id = guest.id] {
        return store->removeProjectMember(projectId, id);
    };
    spawn(model_->executor(), Flows::perform(QPointer<GuestsSheet>(this), model_, record,
                                             GuestsCopy::noLongerHasAccess(guest.user.name, project),
                                             std::move(operation)));
}

// Runs at once without a confirmation, unlike removing a guest; the marking, the rebuild and the
// release follow the same path.
void GuestsSheet::cancelInvitation(const Invitation& invitation)
{
    const GuestsRecordId record{GuestsRecord::invitation, invitation.id};
    if (!model_ || busy_.contains(record)) return;
    busy_.insert(record);
    rebuildList();
    AppModel::Operation operation = [store = model_->store(), projectId = projectId_, id = invitation.id] {
        return store->revokeGuestInvitation(projectId, id);
    };
    spawn(model_->executor(), Flows::perform(QPointer<GuestsSheet>(this), model_, record,
                                             Copy::Company::invitationCancelled(invitation.emailAddress),
                                             std::move(operation)));
}

// Null for a record without a row, which includes the whole time the sheet shows the spinner or
// the empty state.
StyledButton* GuestsSheet::rowButton(GuestsRecord record, std::int64_t id) const
{
    for (const auto& [rowRecord, button] : rowButtons_)
        if (rowRecord == GuestsRecordId{record, id}) return button;
    return nullptr;
}

void GuestsSheet::rebuildList()
{
    // On the rows' curve: the list's well and the sheet close up with the rows.
    height_->change([this] { showList(); }, guestsSheetListCurve());
}

// Works in a fixed order: the new face, then the well's content if it has to change, then the
// rows, and last the texts, which are read from that face.
void GuestsSheet::showList()
{
    if (!model_) return;
    const ProjectDetail* project = guestsSheetProject(*model_, projectId_);
    const auto invitations = guestsSheetInvitations(*model_, projectId_);
    // Read before face_ is overwritten, as the test below compares the old state with the new one.
    const auto shown = face_.list;
    face_ = guestsSheetFace(project, invitations.size(), guestsSheetCompany(*model_));

    // The list stays while there is one, its rows kept by their record. What takes another's place
    // fades in as that one fades where it stood, on the curve of the sheet's change.
    const Animation& fade = motion(Animation::brisk(), reducesMotion());
    bool replaced = false;
    // Only a list that stays a list is kept. The spinner and the empty state are made anew on each
    // pass, even when the state has not changed.
    if (listContent_ && (shown != face_.list || face_.list != GuestsListState::list)) {
        // False while the sheet itself is not on screen yet; the contents then change places
        // without any fading.
        replaced = listContent_->isVisible();
        if (replaced) fadeOutWhereItStood(*listContent_, QSizeF(0, 0), fade, box_);
        boxLayout_->removeWidget(listContent_);
        listContent_->hide();
        // Left to the event loop, since the click of a button inside this content may be what led
        // here.
        listContent_->deleteLater();
        listContent_ = nullptr;
        // The rows and their buttons stand inside the old content, so these go with it; otherwise
        // placeRows would go on filling a list that is about to be deleted.
        listRows_ = nullptr;
        rowButtons_.clear();
    }
    if (!listContent_) {
        switch (face_.list) {
        case GuestsListState::loading: {
            auto* holder = new QWidget(box_);
            holder->setObjectName(QStringLiteral("guestsLoading"));
            holder->setMinimumHeight(60);
            auto* centre = new QHBoxLayout(holder);
            centre->addWidget(new ProgressSpinner(16, holder), 0, Qt::AlignCenter);
            listContent_ = holder;
            break;
        }
        case GuestsListState::empty:
            listContent_ = new EmptyState(std::string(GuestsCopy::noGuestsYet), std::nullopt,
                                          std::string("person.crop.circle.badge.clock"), box_);
            listContent_->setObjectName(QStringLiteral("guestsEmpty"));
            break;
        case GuestsListState::list: {
            auto* scroll = new QScrollArea(box_);
            scroll->setObjectName(QStringLiteral("guestsList"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* rows = new QWidget(scroll);
            auto* stack = new QVBoxLayout(rows);
            stack->setSpacing(2);
            // Takes up spare height below the rows, so that they stay together at the top when the
            // area is taller than they are.
            stack->addStretch(1);
            setScrolledContent(*scroll, rows, qt(Copy::Guests::title));
            layScrollBarOverContent(*scroll);
            // The scroll bar lies over the content, and the margin keeps the row buttons out from
            // under it. The left side gets the same, so the rows stay in the middle of the well.
            stack->setContentsMargins(clearOfLaidOverBar(*scroll), 0, clearOfLaidOverBar(*scroll), 0);
            stopOnlyWhileItScrolls(*scroll);
            // Owned by the scroll area it is given, and found again by name in placeRows.
            new GuestsListFit(*scroll, *rows);
            listRows_ = new KeyedRows(*stack, 0, KeyedRows::Motion{ShiftFade{}, guestsSheetListCurve()});
            listContent_ = scroll;
            break;
        }
        }
        boxLayout_->addWidget(listContent_);
        // Shown now, not when the layout gets to it, so the sheet's height is fitted with it.
        listContent_->show();
        if (replaced) changeLook(*listContent_, MotionLook{0, {}, 1}, {}, fade);
    }
    // The rows exist only in the list state, and that state requires a project, so the pointer is
    // not null here.
    if (listRows_) placeRows(*project, invitations);
    refresh();
}

// Describes the wanted rows, guests first and then invitations, and lets KeyedRows match them by
// key with those already there. The order matters: a guest's index in `listed` is also its index
// in the project's guests.
void GuestsSheet::placeRows(const ProjectDetail& project, const std::vector<Invitation>& invitations)
{
    auto* scroll = static_cast<QScrollArea*>(listContent_);
    QWidget* rows = scroll->widget();
    struct GuestsSheetRow {
        GuestsRecordId record;
        std::string text;
        // Builds the widgets only when called, so a row that is kept costs no new ones.
        std::function<QWidget*()> make;
    };
    const auto addRow = [this, rows](QWidget* lead, QLayout* words, const std::string& accessible,
                                     std::string_view title, std::function<void()> action) {
        auto* row = new QWidget(rows);
        row->setFixedHeight(40);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 0, 10, 0);
        line->setSpacing(10);
        // The lead and the labels are made under the common rows widget and move into this row as
        // they are laid out. They then go when the row goes, and findChild on the row can reach
        // them.
        lead->setParent(row);
        line->addWidget(lead, 0, Qt::AlignVCenter);
        line->addLayout(words, 1);
        auto* button = new StyledButton(SecondaryButtonStyle{ControlSize::small}, row);
        button->setObjectName(QStringLiteral("guestsRowButton"));
        button->setText(qt(title));
        button->setAccessibleName(qt(accessible));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(action));
        line->addWidget(button, 0, Qt::AlignVCenter);
        return row;
    };
    std::vector<GuestsSheetRow> listed;
    for (const auto& guest : project.guests())
        listed.push_back({{GuestsRecord::guest, guest.id}, guest.user.name, [this, guest, rows, addRow] {
                              auto* words = new QVBoxLayout;
                              words->addWidget(
                                  sheetLabel(guest.user.name, "guestName", systemFont(13), Tokens::Palette::text1, rows));
                              // Asks about the guest as the row shows them now: it outlives a new name.
                              return addRow(new Avatar(guest.user, 26, AvatarRole::plain, rows), words,
                                            GuestsWords::removePerson(guest.user.name), GuestsCopy::remove,
                                            [this, id = guest.id] {
                                                const ProjectDetail* shown =
                                                    model_ ? guestsSheetProject(*model_, projectId_) : nullptr;
                                                // A click does nothing if the project, or below it
                                                // the guest with this id, has gone from the store
                                                // since the row was made.
                                                if (!shown) return;
                                                for (const auto& member : shown->guests())
                                                    if (member.id == id) return askToRemove(member);
                                            });
                          }});
    for (const auto& invitation : invitations) {
        // An invitation may have no address; it is then listed as a shared code.
        const std::string email = invitation.emailAddress.value_or(std::string(GuestsWords::aSharedCode));
        listed.push_back({{GuestsRecord::invitation, invitation.id}, email, [this, invitation, email, rows, addRow] {
                              auto* words = new QVBoxLayout;
                              words->setSpacing(1);
                              words->addWidget(
                                  sheetLabel(email, "invitationEmail", systemFont(13), Tokens::Palette::text1, rows));
                              words->addWidget(sheetLabel(GuestsCopy::invitedNotJoined, "invitationState",
                                                          systemFont(11), Tokens::Palette::text3, rows));
                              return addRow(new GuestsSheetEnvelope(rows), words,
                                            GuestsWords::cancelInvitationFor(invitation.emailAddress), GuestsCopy::cancel,
                                            [this, invitation] { cancelInvitation(invitation); });
                          }});
    }
    std::vector<RowKey> ids;
    for (const auto& row : listed) ids.push_back(guestsSheetRowKey(row.record));
    // Both callbacks refer to local variables of this method, so they may be used only during this
    // call.
    listRows_->setRows(
        ids,
        [&listed](const RowKey&, std::size_t index) {
            QWidget* row = listed[index].make();
            row->setProperty("rowText", qt(listed[index].text));
            return row;
        },
        [&listed, &project](const RowKey&, QWidget& row, std::size_t index) {
            const QString text = qt(listed[index].text);
            // The property remembers the text the row shows, so an unchanged row is left alone. An
            // invitation whose text has changed is refused below and not altered, as its cancel
            // button holds a copy of the old invitation.
            if (row.property("rowText").toString() == text) return true;
            // A guest's new name is taken in place, keeping the row's hover and keyboard.
            if (listed[index].record.first != GuestsRecord::guest) return false;
            // The index fits because guests come first: with 2 guests and 1 invitation, 0 and 1
            // are guests, and 2 has already returned above.
            const Membership guest = project.guests()[index];
            row.findChild<ThemedLabel*>(QStringLiteral("guestName"))->setText(text);
            row.findChild<Avatar*>()->setPerson(guest.user);
            // The button's spoken name contains the guest's name as well, so it has to change
            // along with the label and the avatar.
            row.findChild<StyledButton*>(QStringLiteral("guestsRowButton"))
                ->setAccessibleName(qt(GuestsWords::removePerson(guest.user.name)));
            row.setProperty("rowText", text);
            return true;
        });
    // Collected afresh after each placing, since rows may have been made or dropped and an old
    // pointer could belong to a row on its way out.
    rowButtons_.clear();
    for (const auto& row : listed) {
        QWidget* shown = listRows_->row(guestsSheetRowKey(row.record));
        if (!shown) continue;
        auto* button = shown->findChild<StyledButton*>(QStringLiteral("guestsRowButton"));
        // Taken from the set and not from the button, so a row made anew during an operation is
        // busy too.
        setBusy(*button, busy_.contains(row.record));
        rowButtons_.emplace_back(row.record, button);
    }
    // Fitted at once, without waiting for the posted layout request, so that the sheet's height
    // change already counts the list's new height.
    if (auto* fit = GuestsListFit::of(*scroll)) fit->fit();
}

void GuestsSheet::refresh()
{
    // Goes through the sheet's height change because a new text may wrap to more or fewer lines.
    height_->change([this] { showFace(); });
}

// Takes the texts from the face that showList last worked out, but looks the project up again for
// the dot and the invite button.
void GuestsSheet::showFace()
{
    if (!model_) return;
    const ProjectDetail* project = guestsSheetProject(*model_, projectId_);
    // The dot has no route colour to show until the project is loaded, so it stays hidden until
    // then.
    dot_->setVisible(project != nullptr);
    if (project) dot_->setRoute(project->routeColour);
    title_->setText(qt(face_.title));
    explanation_->setText(qt(face_.explanation));
    note_->setText(qt(face_.inviteNote));
    setWindowTitle(qt(face_.title));
    invite_->setText(qt(inviting_ ? GuestsCopy::inviting : GuestsCopy::inviteGuest));
    // Pressed from the keyboard, it keeps the keyboard while the invitation is out.
    setBusy(*invite_, inviting_, guestsSheetCanInvite(emailText_, inviting_, project != nullptr));
}

void GuestsSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::surface, *this));
}

} // namespace kestrove::app
