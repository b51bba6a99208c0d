/*
 * Runs the form for a project's client settings, from the user's action to the stored change. An
 * action first passes a `clientFormBegin` function, which works on `state_` and can decline it;
 * the form then redraws and a coroutine awaits the store, after which the mark in `state_` is
 * cleared and the form redraws again. Each redraw derives `frame_` from the project, the stored
 * record and `state_`, and sets the widgets from it. The coroutines hold the form weakly, since a
 * request can outlast it, and hiding or destroying the form sends the edits still pending.
 */
#include "Kestrove/ClientPortal/ClientForm.h"

#include "Kestrove/Controls/LayoutMotion.h"

#include "Kestrove/ClientPortal/ClientFormDetails.h"
#include "Kestrove/ClientPortal/ClientFormPeople.h"
#include "Kestrove/ClientPortal/InviteClientSheet.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DashedCircle.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace ClientText = Copy::Concourse::Client;

namespace {

// The open and close rows: space above, a rule across the top, then the row's own content.
struct RuledRow {
    // `outer` is what the form places, shows and hides; `row` is the bare widget inside it that
    // the caller gives a layout.
    QWidget* outer;
    QWidget* row;
};
RuledRow ruledRow(QWidget* parent, const char* name, int spaceAbove)
{
    auto* outer = new QWidget(parent);
    outer->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(0, spaceAbove, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Hairline(outer));
    auto* row = new QWidget(outer);
    column->addWidget(row);
    return {outer, row};
}

// The widget no wider than `width`, on the leading side of what it is given.
QHBoxLayout* leadingAtMost(QWidget* widget, int width)
{
    // With a width of 380 and 600 available, the widget stops at 380 and the stretch after it
    // takes the other 220.
    widget->setMaximumWidth(width);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(widget, 1);
    line->addStretch(0);
    return line;
}

ThemedLabel* formText(std::string_view text, double points, ThemedColor colour, QWidget* parent,
                      QFont::Weight weight = QFont::Normal)
{
    return sheetLabel(text, "", systemFont(points, weight), colour, parent, true);
}

// A task that does nothing, for the link's action to return when the model has gone.
Task<void> clientFormIdle()
{
    co_return;
}

// Sends one change and deals with its failure here, so that callers receive either the store's
// answer or an empty value. The empty value covers a missing store as well as a refusal; a
// cancellation is thrown on to the caller.
Task<std::optional<ProjectConcourse>> sendClientFormChange(QPointer<AppModel> model, QPointer<ClientForm> form,
                                                           std::shared_ptr<WorkspaceStore> store,
                                                           std::int64_t projectId, ProjectConcourseChange change,
                                                           bool asToast)
{
    if (!store) co_return std::nullopt;
    std::exception_ptr failure;
    try {
        co_return co_await store->updateProjectConcourse(projectId, std::move(change));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        // Kept as an exception, because `reportFailure` takes the failure itself and not the
        // refusal read from it.
        failure = std::current_exception();
    }
    const auto refusal = ConcourseRefusal::from(failure);
    // A form that went away keeps nothing; only a toast can still tell.
    ClientFormState gone;
    const auto routed = clientFormRouteRefusal(form ? form->editState() : gone, refusal, asToast || !form);
    // Comes before the model is checked, since the form can still redraw from its edit state when
    // the model has gone.
    if (form) form->refresh();
    if (!model) co_return std::nullopt;
    if (routed.toast) model->showToast(*routed.toast, Tone::error, "exclamationmark.octagon");
    if (routed.report) reportFailure(*model, failure);
    co_return std::nullopt;
}

// The answer is not needed: a failure has been routed by the time the await ends, so what remains
// is to drop the mark and redraw from the stored record.
Task<void> runOpen(QPointer<ClientForm> form, Task<std::optional<ProjectConcourse>> sending)
{
    co_await std::move(sending);
    if (!form) co_return;
    form->editState().sendingOpen.reset();
    form->refresh();
}

// Unlike the other runners, this one passes the answer on, because `clientFormFinishSave` has to
// settle the field that was edited. An empty answer means that the change was not stored.
Task<void> runSave(QPointer<ClientForm> form, Task<std::optional<ProjectConcourse>> sending, ClientFormField field)
{
    auto answer = co_await std::move(sending);
    if (!form) co_return;
    clientFormFinishSave(form->editState(), field, answer);
    form->refresh();
}

Task<void> runReaderChoice(QPointer<ClientForm> form, Task<std::optional<ProjectConcourse>> sending)
{
    co_await std::move(sending);
    if (!form) co_return;
    form->editState().sendingReader.reset();
    form->refresh();
}

// Drops whatever the store call answers, to give the plain `Task<void>` that an operation returns.
// As a coroutine taking its arguments by value, it also keeps the store alive until the request
// ends.
Task<void> weeklyEmailSet(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t personId,
                          bool on)
{
    co_await store->setClientWeeklyEmail(projectId, personId, on);
}

Task<void> runWeekly(QPointer<AppModel> model, QPointer<ClientForm> form, std::shared_ptr<WorkspaceStore> store,
                     std::int64_t projectId, std::int64_t personId, bool on)
{
    if (model && store) {
        // Captures the store and plain values and not the form, so the operation stays valid if
        // the form goes in the meantime.
        AppModel::Operation operation = [store, projectId, personId, on]() -> Task<void> {
            return weeklyEmailSet(store, projectId, personId, on);
        };
        co_await model->perform(std::nullopt, std::move(operation));
    }
    if (!form) co_return;
    // Clears this person's entry alone; changes for other people may still be out.
    form->editState().sendingWeekly.erase(personId);
    form->refresh();
}

Task<void> runRemoval(QPointer<AppModel> model, QPointer<ClientForm> form, std::shared_ptr<WorkspaceStore> store,
                      std::int64_t projectId, std::int64_t personId)
{
    if (model && store) {
        AppModel::Operation operation = [store, projectId, personId]() -> Task<void> {
            return store->removeClientPerson(projectId, personId);
        };
        co_await model->perform(std::nullopt, std::move(operation));
    }
    if (!form) co_return;
    form->editState().removingId.reset();
    form->refresh();
}

} // namespace

// `state_` is started from the member, as the parameter has already been moved from. The widgets
// are built before the first refresh, which writes to them.
ClientForm::ClientForm(AppModel& model, ProjectDetail project, ProjectConcourse concourse, QWidget* parent)
    : QWidget(parent), model_(&model), project_(std::move(project)), concourse_(std::move(concourse)),
      state_(clientFormStart(concourse_))
{
    setObjectName(QStringLiteral("clientForm"));
    build();
    refresh();
}

// The flag is set before `saveAll`, so that `save` sends without redrawing a form that is being
// taken down. The saves ask for toasts, since the form will not be there to show a refusal.
ClientForm::~ClientForm()
{
    destroying_ = true;
    details_->stopFollowingFocus();
    saveAll(true);
}

AppModel* ClientForm::model() const
{
    return model_;
}

MessageSheet* ClientForm::confirmation() const
{
    return confirmation_;
}

bool ClientForm::editable() const
{
    return project_.isLeadOrAdmin();
}

void ClientForm::setConcourse(ProjectConcourse concourse)
{
    // Needs the old record and the new one side by side, so it has to run before `concourse_` is
    // replaced.
    clientFormFollowStored(state_, concourse_, concourse);
    concourse_ = std::move(concourse);
    refresh();
}

void ClientForm::setProject(ProjectDetail project)
{
    project_ = std::move(project);
    refresh();
}

// The store and the project's id are taken now, so a later `setProject` does not redirect a
// request already under way.
Task<std::optional<ProjectConcourse>> ClientForm::send(ProjectConcourseChange change, bool asToast)
{
    return sendClientFormChange(model_, QPointer<ClientForm>(this), model_ ? model_->store() : nullptr, project_.id,
                                std::move(change), asToast);
}

void ClientForm::setOpen(bool open)
{
    auto change = clientFormBeginSetOpen(state_, editable(), open);
    // Runs even when there is nothing to send, so that the switch and the lines under it follow
    // whatever `state_` now holds.
    refresh();
    if (!change || !model_) return;
    spawn<void>(model_->executor(), runOpen(QPointer<ClientForm>(this), send(std::move(*change), false)));
}

void ClientForm::save(ClientFormField field, bool asToast)
{
    auto change = clientFormBeginSave(state_, field, concourse_, editable());
    if (!change || !model_) return;
    // Skipped during destruction, when the edits still go out but the widgets must not be redrawn.
    if (!destroying_) refresh();
    spawn<void>(model_->executor(), runSave(QPointer<ClientForm>(this), send(std::move(*change), asToast), field));
}

// Each field goes out as a request of its own, so one being refused does not hold back the others;
// a field for which `clientFormBeginSave` returns nothing is passed over.
void ClientForm::saveAll(bool asToast)
{
    for (const auto field : {ClientFormField::company, ClientFormField::facing, ClientFormField::testSite})
        save(field, asToast);
}

void ClientForm::chooseReader(RequestReaderChoice choice)
{
    auto change = clientFormBeginChooseReader(state_, editable(), std::move(choice));
    if (!change || !model_) return;
    refresh();
    spawn<void>(model_->executor(), runReaderChoice(QPointer<ClientForm>(this), send(std::move(*change), false)));
}

void ClientForm::setWeekly(std::int64_t personId, bool on)
{
    // The model is tested first, so that without one no change is begun that could never be sent
    // and cleared again.
    if (!model_ || !clientFormBeginSetWeekly(state_, editable(), personId, on)) return;
    refresh();
    spawn<void>(model_->executor(),
                runWeekly(model_, QPointer<ClientForm>(this), model_->store(), project_.id, personId, on));
}

void ClientForm::askToClose()
{
    // Closing and removing share `confirmation_`, so while either question stands the other is not
    // asked. A close is also not offered while an opening or closing is still out.
    if (state_.sendingOpen || confirmation_) return;
    state_.confirmingClose = true;
    auto* sheet = showConfirmationSheet(this, frame_.closeRow.question, frame_.closeRow.warning,
                                        SheetChoice{std::string(ClientText::close), true});
    sheet->returnFocusTo(*closeButton_);
    confirmation_ = sheet;
    // Nothing is sent until the sheet is accepted, and the close then takes the same path through
    // `setOpen` as the switch does.
    connect(sheet, &QDialog::finished, this, [this](int result) {
        state_.confirmingClose = false;
        if (result == QDialog::Accepted) setOpen(false);
    });
}

void ClientForm::askToRemove(ClientPerson person)
{
    if (confirmation_) return;
    // Built before the person is moved into `state_`, after which `person.name` can no longer be
    // relied on.
    const std::string title = ClientText::removeQuestion(person.name);
    state_.confirmingRemoval = std::move(person);
    auto* sheet = showConfirmationSheet(this, title, ClientText::removeDetail(project_.name),
                                        SheetChoice{std::string(ClientText::remove), true});
    confirmation_ = sheet;
    connect(sheet, &QDialog::finished, this, [this](int result) {
        // Empties the state however the sheet ends, so that a declined question leaves nobody
        // marked for removal.
        auto person = std::exchange(state_.confirmingRemoval, std::nullopt);
        if (result == QDialog::Accepted && person) removePerson(std::move(*person));
    });
}

void ClientForm::removePerson(ClientPerson person)
{
    if (!model_) return;
    state_.removingId = person.id;
    refresh();
    spawn<void>(model_->executor(),
                runRemoval(model_, QPointer<ClientForm>(this), model_->store(), project_.id, person.id));
}

void ClientForm::invite()
{
    // `inviting` stays set until the sheet finishes, so a second press does not open a second
    // sheet.
    if (!model_ || state_.inviting) return;
    state_.inviting = true;
    auto* sheet = showInviteClientSheet(*model_, project_.id, this);
    connect(sheet, &QDialog::finished, this, [this] {
        state_.inviting = false;
        refresh();
    });
}

void ClientForm::hideEvent(QHideEvent* event)
{
    // Leaving, not a window going to the Dock.
    if (!event->spontaneous()) saveAll(true);
    QWidget::hideEvent(event);
}

// The five parts are made here but not yet put in the column, which holds just the closing
// stretch. The first refresh has `placeParts` insert them ahead of it in the frame's order.
void ClientForm::build()
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 4, 0, 0);
    column_->setSpacing(28);
    details_ = new ClientFormDetails(*this, this);
    people_ = new ClientFormPeople(*this, this);
    openRow_ = buildOpenRow();
    companyWide_ = buildCompanyWideRow();
    closeRow_ = buildCloseRow();
    column_->addStretch(1);
    // A refusal or note line opens and closes its room on the field frame's curve.
    motion_ = new LayoutMotion(*this, {4});
}

QWidget* ClientForm::buildOpenRow()
{
    const auto [outer, row] = ruledRow(this, "clientOpenRow", 24);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(14, 16, 14, 0);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    openTitle_ = formText({}, 14, P::text1, row, QFont::DemiBold);
    openTitle_->setObjectName(QStringLiteral("clientOpenTitle"));
    texts->addWidget(openTitle_);
    openExplanation_ = formText(ClientText::explanation, 13, P::text2, row);
    texts->addLayout(leadingAtMost(openExplanation_, 380));
    top->addLayout(texts, 1);
    openSwitch_ = new KestroveSwitch(QString(), row);
    openSwitch_->setObjectName(QStringLiteral("clientOpenSwitch"));
    openSwitch_->setShowsOwnerValue(true);
    nameByTitle(*openTitle_, *openSwitch_);
    describeByLine(*openExplanation_, *openSwitch_);
    // A click asks for the opposite of the checked value, so a switch that shows off asks to open.
    // `showFrame` then sets the switch from the frame, which leaves the state and not the click to
    // decide what it shows.
    connect(openSwitch_, &QAbstractButton::clicked, this, [this] { setOpen(!openSwitch_->isChecked()); });
    top->addWidget(openSwitch_, 0, Qt::AlignTop);
    column->addLayout(top);

    // The refusal, the note and the hint below are all built up front; `showFrame` shows at most
    // one of them, as `under` holds a single value.
    openRefusal_ = new RefusalLine({}, row);
    openRefusal_->setObjectName(QStringLiteral("clientOpenRefusal"));
    column->addWidget(openRefusal_);
    openNote_ = formText({}, 12, P::text3, row);
    openNote_->setObjectName(QStringLiteral("clientOpeningNote"));
    column->addWidget(openNote_);
    nameHint_ = new QWidget(row);
    nameHint_->setObjectName(QStringLiteral("clientNameCompanyHint"));
    auto* hint = new QHBoxLayout(nameHint_);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(8);
    // The hint that the client company is still to be named.
    auto* circle = new DashedCircle({13, 1.3, 2.2, 2.0, P::text3}, QSize(13, 13), nameHint_);
    circle->setObjectName(QStringLiteral("dashedCircle"));
    hint->addWidget(circle, 0, Qt::AlignVCenter);
    hint->addWidget(formText(ClientText::nameCompanyToOpen, 12, P::text2, nameHint_), 1, Qt::AlignVCenter);
    column->addWidget(nameHint_);
    return outer;
}

QWidget* ClientForm::buildCompanyWideRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("clientCompanyWideRow"));
    auto* line = new QHBoxLayout(row);
    // Inset as the ruled rows' contents are.
    line->setContentsMargins(14, 2, 14, 2);
    line->setSpacing(12);
    auto* note = formText(Copy::Concourse::SeeIt::companyWideNote, 12, P::text3, row);
    note->setFixedWidth(300);
    line->addWidget(note, 0, Qt::AlignTop);
    line->addStretch(1);
    auto* link = new SeeInConcourseLink(12, QFont::DemiBold, P::text2, P::text1, row);
    link->setObjectName(QStringLiteral("clientSeeInConcourse"));
    link->setAction(model_->executor(), [model = model_, projectId = project_.id]() -> Task<void> {
        if (!model) return clientFormIdle();
        return concoursePreview(*model, projectId);
    });
    line->addWidget(link, 0, Qt::AlignTop);
    seeInConcourse_ = link;
    return row;
}

QWidget* ClientForm::buildCloseRow()
{
    const auto [outer, row] = ruledRow(this, "clientCloseRow", 20);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 14, 14, 0);
    line->setSpacing(20);
    closingNote_ = formText({}, 12, P::text3, row);
    closingNote_->setMaximumWidth(360);
    line->addWidget(closingNote_, 1, Qt::AlignVCenter);
    closeButton_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, row);
    closeButton_->setObjectName(QStringLiteral("clientCloseButton"));
    closeButton_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(closeButton_, &QPushButton::clicked, this, [this] { askToClose(); });
    line->addWidget(closeButton_, 0, Qt::AlignVCenter);
    return outer;
}

void ClientForm::placeParts()
{
    // An unchanged order leaves the layout and the keyboard focus alone. For a new one the
    // sequence matters: place the parts, show those that arrive, hand over the focus, and only
    // then hide those that leave.
    if (placed_ == frame_.order) return;
    // Indexed by the numeric value of `ClientFormPart`, so the array and the enumeration have to
    // list the parts in the same order; `openRow` must be 3 and `closeRow` 4.
    QWidget* const parts[] = {details_, people_, companyWide_, openRow_, closeRow_};
    for (QWidget* part : parts) column_->removeWidget(part);
    int index = 0;
    for (const auto part : frame_.order) {
        QWidget* widget = parts[static_cast<int>(part)];
        // Counting from 0 keeps the parts ahead of the stretch: three parts take places 0 to 2 and
        // the stretch ends up at 3.
        column_->insertWidget(index++, widget);
    }
    const auto shown = [this](int part) {
        return std::find(frame_.order.begin(), frame_.order.end(), static_cast<ClientFormPart>(part)) !=
               frame_.order.end();
    };
    // Arriving rows are shown before the focus is handed over, because a hidden widget cannot take
    // the keyboard.
    for (int i = 0; i < 5; ++i)
        if (shown(i)) parts[i]->setVisible(true);
    // Opened or closed from the keyboard, the row that goes hands it to the one that takes its place.
    // The heir takes the keyboard as it is, then holds it busy while the change is still out.
    if (!shown(static_cast<int>(ClientFormPart::openRow)) && holdsFocus(*openRow_)) {
        setBusy(*closeButton_, false);
        handOnFocus(*openRow_, {}, closeButton_);
    }
    if (!shown(static_cast<int>(ClientFormPart::closeRow)) && holdsFocus(*closeRow_)) {
        setBusy(*openSwitch_, false);
        handOnFocus(*closeRow_, {}, openSwitch_);
    }
    // Hiding a row that still held the focus would let Qt move it to a widget of its own choosing,
    // so this waits until the hand-over is done.
    for (int i = 0; i < 5; ++i)
        if (!shown(i)) parts[i]->setVisible(false);
    placed_ = frame_.order;
}

void ClientForm::refresh()
{
    // `motion_` is made at the end of `build`; a refresh before that has nothing to play on and
    // shows the frame directly.
    if (!motion_) return showFrame();
    // Gliding to a new order, the sections would pass through one another: they fade through it.
    if (clientFormFrame(project_, concourse_, state_).order != placed_)
        return motion_->reorder(Animation::quick(), [this] { showFrame(); });
    motion_->play(Animation::quick(), [this] { showFrame(); });
}

void ClientForm::showFrame()
{
    // Taken afresh on every redraw and before the widgets are touched, so that the texts, the
    // visibility and the order of the parts all come from one reading of the state.
    frame_ = clientFormFrame(project_, concourse_, state_);
    details_->refresh();
    people_->refresh();

    const ClientOpenRow& open = frame_.openRow;
    openTitle_->setText(qt(open.title));
    openTitle_->setColour(open.named ? P::text1 : P::text4);
    openExplanation_->setColour(open.named ? P::text2 : P::text3);
    openSwitch_->setAccessibleName(qt(open.title));
    openSwitch_->setChecked(open.switchOn);
    openRefusal_->setVisible(open.under == ClientOpenRow::Under::refusal);
    openNote_->setVisible(open.under == ClientOpenRow::Under::note);
    nameHint_->setVisible(open.under == ClientOpenRow::Under::nameCompany);
    // The text is written only for the line being shown, so a line that is leaving keeps its last
    // words and is not blanked.
    if (open.under == ClientOpenRow::Under::refusal) openRefusal_->setMessage(open.underText);
    if (open.under == ClientOpenRow::Under::note) openNote_->setText(qt(open.underText));

    seeInConcourse_->setVisible(frame_.seeInConcourse);
    closingNote_->setText(qt(frame_.closeRow.note));
    closeButton_->setText(qt(frame_.closeRow.button));
    // Has to come before the busy marks are set: it clears the mark on the control that inherits
    // the keyboard, and the calls below put it back while a change is still out.
    placeParts();
    // Busy while the opening or closing is out, keeping the keyboard of a switch or button pressed
    // from it.
    const bool sendingOpen = state_.sendingOpen.has_value();
    setBusy(*openSwitch_, sendingOpen, open.switchEnabled);
    setBusy(*closeButton_, sendingOpen, frame_.closeRow.enabled);
}

} // namespace kestrove::app
