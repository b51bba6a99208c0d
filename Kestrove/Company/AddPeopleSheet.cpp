/*
 * Lets people join a Project: a panel lists those who can be added, and a section below, shown
 * only to those who may invite, sends an invitation by email. The Flows coroutines do the waiting,
 * set read_, adding_, inviting_ and issued_ on the sheet, and then call refresh. refresh rebuilds
 * what is shown from those fields and from the store, so a store change noticed by StoreWatch and
 * the end of a flow take the same path. Heights are settled last, first the list's and then the
 * sheet's.
 */
#include "Kestrove/Company/AddPeopleSheet.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Company/CompanySheetFrame.h"
#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace NP = Copy::NewProject;

namespace {

constexpr int addPeopleSheetWidth = 460;

// What one load works on. The shared_ptr keeps the store alive while a load waits, even if the
// sheet is gone.
struct AddPeopleLoadKey {
    std::shared_ptr<WorkspaceStore> store;
    std::int64_t projectId = 0;
};

// A coroutine with parameters by value: they live in its own frame, so it does not depend on the
// lambda that called it staying alive.
Task<void> addPeopleMemberOp(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t userId)
{
    co_await store->addProjectMember(projectId, userId, ProjectRole::member);
}

// The operation given to perform returns no value, so the invitation comes back through `issued`,
// which is shared with the caller. It stays empty when invite throws, and that is how the caller
// tells that nothing was issued.
Task<void> addPeopleInviteOp(std::shared_ptr<WorkspaceStore> store, std::string email, std::int64_t projectId,
                             std::shared_ptr<std::optional<Invitation>> issued)
{
    // Round brackets make one element with the Project's id. For Project 7 this is [7]; with
    // braces it would be the two ids [1, 7].
    std::vector<std::int64_t> projectIds(1, projectId);
    *issued = co_await store->invite(std::move(email), std::nullopt, std::move(projectIds));
}

// Null for a missing store as well as for a Project not loaded yet, so callers test once. The
// pointer leads into the store's own table; look it up again after a wait instead of keeping it.
const ProjectDetail* addPeopleProject(const WorkspaceStore* store, std::int64_t projectId)
{
    if (!store) return nullptr;
    const auto& details = store->projectDetails();
    const auto found = details.find(projectId);
    return found == details.end() ? nullptr : &found->second;
}

// The well the people stand in: the field well edged with a hairline.
class AddPeopleWell final : public QWidget {
public:
    explicit AddPeopleWell(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("peoplePanel")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(P::line, *this), 1));
        painter.setBrush(resolve(P::sunken, *this));
        // The half-unit inset keeps the whole of the 1 wide edge inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

// The sheet's asynchronous work, nested so that it can reach the sheet's private fields. The
// functions are static and hold the sheet in a QPointer, because the sheet can be closed during a
// wait; they test it after a co_await before they touch it.
struct AddPeopleSheet::Flows {
    // Runs in order: the Project itself if the store lacks it, then the people to add, then the
    // company's members for those who may invite. The sheet refreshes between the steps, so the
    // heading can show the Project while the people are still being read.
    static Task<void> load(QPointer<AddPeopleSheet> sheet, AddPeopleLoadKey key)
    {
        if (!key.store) co_return;
        if (!addPeopleProject(key.store.get(), key.projectId)) co_await key.store->loadProject(key.projectId);
        if (!sheet) co_return;
        sheet->read_ = false;
        sheet->refresh();
        co_await key.store->loadPeopleToAdd(key.projectId);
        if (!sheet) co_return;
        // Says that the read has returned, not that it found someone. refreshPanel hands this with
        // the candidates to addPeoplePanel, which chooses what the panel shows.
        sheet->read_ = true;
        sheet->refresh();
        if (sheet->invites()) co_await key.store->loadCompanyMembers();
    }

    // The second read behind Try again. tryAgain has already cleared read_ and shown that, so only
    // the end of the read is handled here.
    static Task<void> reread(QPointer<AddPeopleSheet> sheet, std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
    {
        if (!store) co_return;
        co_await store->loadPeopleToAdd(projectId);
        if (!sheet) co_return;
        sheet->read_ = true;
        sheet->refresh();
    }

    static Task<void> add(QPointer<AddPeopleSheet> sheet, QPointer<AppModel> model, std::int64_t projectId,
                          std::int64_t userId, std::string message)
    {
        if (model) {
            auto store = model->store();
            auto sending = model->perform(std::move(message), [store, projectId, userId] {
                return addPeopleMemberOp(store, projectId, userId);
            });
            co_await std::move(sending);
        }
        if (!sheet) co_return;
        // Done whatever came of the sending, so the button does not stay on its busy words.
        // Whether the person now belongs to the Project is read from the store, not concluded
        // here.
        sheet->adding_.erase(userId);
        sheet->refresh();
    }

    static Task<void> invite(QPointer<AddPeopleSheet> sheet, QPointer<AppModel> model, std::string email,
                             std::int64_t projectId)
    {
        auto issued = std::make_shared<std::optional<Invitation>>();
        if (model) {
            auto store = model->store();
            auto sending = model->perform(std::nullopt, [store, email, projectId, issued] {
                return addPeopleInviteOp(store, email, projectId, issued);
            });
            co_await std::move(sending);
        }
        if (!sheet) co_return;
        sheet->inviting_ = false;
        // Nothing was issued: the typed address stays in the field, ready to be sent again.
        if (!*issued) {
            sheet->refresh();
            co_return;
        }
        sheet->issued_ = **issued;
        // The address is held twice, in email_ and in the field. It is cleared here before the
        // refresh below, which reads email_ to decide whether the invite button is available.
        sheet->email_.clear();
        AddPeopleSheet* shown = sheet.data();
        if (!shown->invite_ || !shown->emailField_) {
            shown->refresh();
            co_return;
        }
        shown->emailField_->setText({});
        // The refresh runs inside the callback because showInvite is what places the plate from
        // issued_. plate_ has to be read after it; read earlier, it would still be the former
        // plate or none.
        placeIssuedPlate(*shown->invite_, *shown->emailField_, [shown] {
            shown->refresh();
            return shown->plate_;
        });
    }
};

// Builds the fixed frame once; what depends on the store is filled in by refresh. That call stands
// last because it uses the labels, height_, room_ and pendingRows_, which must exist by then.
AddPeopleSheet::AddPeopleSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QDialog(parent), model_(&model), projectId_(projectId)
{
    column_ = companySheetColumn(*this, "addPeopleSheet", NP::addPeopleTitle);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    dotSlot_ = new QWidget(this);
    dotSlot_->setFixedSize(9, 9);
    new QHBoxLayout(dotSlot_);
    dotSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(dotSlot_, 0, Qt::AlignVCenter);
    title_ = sheetLabel("", "title", brandFont(BrandFace::bold, 20), P::text1, this);
    titleRow->addWidget(title_, 1);
    heading->addLayout(titleRow);
    heading->addWidget(sheetLabel(NP::addPeopleDetail, "detail", systemFont(12), P::text2, this, true));
    column_->addLayout(heading);

    panelBox_ = new AddPeopleWell(this);
    panelColumn_ = new QVBoxLayout(panelBox_);
    panelColumn_->setContentsMargins(6, 6, 6, 6);
    panelColumn_->setSpacing(0);
    column_->addWidget(panelBox_);

    inviteSection_ = new QWidget(this);
    inviteSection_->setObjectName(QStringLiteral("inviteSection"));
    auto* invite = new QVBoxLayout(inviteSection_);
    invite->setContentsMargins(0, 0, 0, 0);
    invite->setSpacing(10);
    invite->addWidget(new SignLabel(std::string(NP::inviteSomeoneNew), true, P::text3, 10.5, inviteSection_));
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    KestroveTextField::Options options;
    options.title = qt(Copy::Company::emailAddress);
    options.prompt = qt(Copy::Company::emailPrompt);
    options.onSubmit = [this] { sendInvitation(); };
    emailField_ = new KestroveTextField(options, inviteSection_);
    emailField_->setObjectName(QStringLiteral("inviteEmailField"));
    // Typing touches only the invite section; the panel does not depend on the address.
    connect(emailField_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
        email_ = typed.toStdString();
        refreshInvite();
    });
    fieldRow->addWidget(emailField_, 1, Qt::AlignBottom);
    invite_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, inviteSection_);
    invite_->setObjectName(QStringLiteral("inviteButton"));
    // A push button in a dialog is otherwise pressed by Return. The field sends through onSubmit,
    // so Return should not press this button too.
    invite_->setAutoDefault(false);
    connect(invite_, &QAbstractButton::clicked, this, [this] { sendInvitation(); });
    keepWidestWordsWidth(*invite_, {Copy::Company::invite, Copy::Company::inviting});
    fieldRow->addWidget(invite_, 0, Qt::AlignBottom);
    invite->addLayout(fieldRow);
    inviteNote_ = sheetLabel("", "inviteNote", systemFont(12), P::text2, inviteSection_, true);
    invite->addWidget(inviteNote_);
    plateSlot_ = new QWidget(inviteSection_);
    plateSlot_->setObjectName(QStringLiteral("plateSlot"));
    new QVBoxLayout(plateSlot_);
    plateSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    invite->addWidget(plateSlot_);
    plateSlot_->hide();
    // The sheet plays its changes: the plate's room that opens and closes as it fades, the panel
    // that takes another content, what follows gliding and the sheet's height with them.
    height_ = new SheetHeight(*this, addPeopleSheetWidth, {3});
    // The motion is borrowed from height_, not made anew, so the panel, the plate and the sheet's
    // height move as one.
    room_ = &height_->motion();
    auto* pending = new QVBoxLayout;
    pending->setSpacing(2);
    invite->addLayout(pending);
    pendingRows_ = new KeyedRows(*pending);
    column_->addWidget(inviteSection_);
    needsInvitation_ = sheetLabel("", "needsInvitation", systemFont(12), P::text3, this, true);
    column_->addWidget(needsInvitation_);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* done = sheetActionButton(*this, "done");
    done->setText(qt(Copy::Recording::done));
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);
    // The address field waits to be chosen.
    done->setFocus();
    column_->addLayout(footer);

    new KeyedTask<AddPeopleLoadKey>(*this, model.executor(), AddPeopleLoadKey{model.store(), projectId},
                                    [sheet = QPointer<AddPeopleSheet>(this)](AddPeopleLoadKey key) {
                                        return Flows::load(sheet, std::move(key));
                                    });
    // These are the store values that the heading, the panel and the invite section read. If
    // refresh comes to read another one, add it here, or the sheet will not follow its changes.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails || property == StoreProperty::peopleToAdd ||
            property == StoreProperty::peopleToAddUnsupported || property == StoreProperty::people ||
            property == StoreProperty::invitations || property == StoreProperty::currentCompany)
            refresh();
    });
    refresh();
}

AddPeopleSheet::~AddPeopleSheet() = default;

void AddPeopleSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

// One permission decides four things: whether the invite section shows, whether an invitation may
// be sent, whether the company's members are loaded, and how tall the list may grow. False once
// the model is gone.
bool AddPeopleSheet::invites() const
{
    return model_ && model_->canEditCategories();
}

void AddPeopleSheet::refresh()
{
    // The panel plays its own change of content; the rest moves with the sheet's height.
    refreshPanel();
    height_->change([this] { showHeading(); refreshInvite(); }, Animation::standard());
}

void AddPeopleSheet::showHeading()
{
    const auto store = model_ ? model_->store() : nullptr;
    const ProjectDetail* project = addPeopleProject(store.get(), projectId_);
    title_->setText(qt(addPeopleTitle(project)));
    // Announced by the title it shows, the Project's name with it.
    setWindowTitle(title_->text());
    // The dot is kept and takes the Project's colour: a refresh does not make it again.
    if (project) {
        if (auto* dot = dotSlot_->findChild<RouteDot*>()) {
            dot->setRoute(project->routeColour);
        } else {
            dot = new RouteDot(project->routeColour, 9, dotSlot_);
            dotSlot_->layout()->addWidget(dot);
            dot->show();
        }
    }
    // Without a Project the slot is hidden, so the title does not stand beside an empty gap.
    dotSlot_->setVisible(project != nullptr);
}

// Chooses what the well shows and does as little as it can: a list that stays only has its rows
// matched, a spinner or a refusal that stays is left alone, and otherwise the old content is taken
// out and the new built in its place.
void AddPeopleSheet::refreshPanel()
{
    const auto store = model_ ? model_->store() : nullptr;
    const ProjectDetail* project = addPeopleProject(store.get(), projectId_);
    // Null means that the store has no entry for this Project, which is not the same as an entry
    // with nobody in it. The pointer passes that difference on to addPeopleCandidates.
    const std::vector<Person>* listed = nullptr;
    if (store) {
        const auto& table = store->peopleToAdd();
        if (const auto found = table.find(projectId_); found != table.end()) listed = &found->second;
    }
    const auto candidates = addPeopleCandidates(project, listed, store && store->peopleToAddUnsupported(),
                                                store ? store->people() : std::vector<Person>{});
    // The former kind is kept before panel_ is overwritten, since the choices below compare the
    // two.
    const AddPeoplePanel shown = panel_;
    panel_ = addPeoplePanel(project != nullptr, read_, candidates);
    // The list stays while it shows, so its rows can come and go one by one.
    if (panel_ == AddPeoplePanel::list && shown == AddPeoplePanel::list && listScroll_) {
        placeRows(*candidates);
        return;
    }
    // A spinner or a refusal already shown stays as it is; the company's name in the empty
    // state's words is taken at once.
    const bool sameKind = shown == panel_ && panelColumn_->count() > 0;
    if (sameKind && panel_ != AddPeoplePanel::everyoneAdded) return;
    // The panel takes its other content on the sheet's curve: the well grows or shrinks to it
    // while what it showed fades where it stood and what comes fades in.
    room_->play(Animation::standard(), [&] {
        // This function uses the locals around it by reference, candidates among them, so it has
        // to run before refreshPanel returns.
        while (auto* item = panelColumn_->takeAt(0)) {
            if (auto* widget = item->widget()) {
                widget->hide();
                // Deleted later and not at once, because the panel can be replaced from a click on
                // its own button: Try again calls tryAgain, which refreshes and so comes here
                // while that button is still handling the click.
                widget->deleteLater();
            }
            delete item;
        }
        // The old list lives until its deferred deletion. Clearing the pointers makes fitList and
        // eventFilter pass over it when the new content is not a list.
        listScroll_ = nullptr;
        listRows_ = nullptr;
        rows_ = nullptr;
        switch (panel_) {
        case AddPeoplePanel::loading: {
            auto* box = new QWidget(panelBox_);
            box->setMinimumHeight(80);
            auto* line = new QHBoxLayout(box);
            line->addWidget(new ProgressSpinner(16, box), 0, Qt::AlignCenter);
            panelColumn_->addWidget(box);
            box->show();
            break;
        }
        case AddPeoplePanel::unreadable: {
            auto* box = new QWidget(panelBox_);
            box->setMinimumHeight(80);
            auto* v = new QVBoxLayout(box);
            v->setSpacing(10);
            v->addStretch(1);
            auto* text = sheetLabel(NP::couldntReadWho, "unreadable", systemFont(13), P::text2, box);
            v->addWidget(text, 0, Qt::AlignHCenter);
            auto* again = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, box);
            again->setObjectName(QStringLiteral("tryAgain"));
            again->setText(qt(Copy::tryAgain));
            again->setAutoDefault(false);
            connect(again, &QAbstractButton::clicked, this, [this] { tryAgain(); });
            v->addWidget(again, 0, Qt::AlignHCenter);
            v->addStretch(1);
            panelColumn_->addWidget(box);
            box->show();
            break;
        }
        case AddPeoplePanel::everyoneAdded: {
            auto* empty = new EmptyState(addPeopleEveryone(store ? store->currentCompany() : std::nullopt), std::nullopt,
                                         std::string("person.2"), panelBox_);
            empty->wrapTitle();
            panelColumn_->addWidget(empty);
            empty->show();
            break;
        }
        case AddPeoplePanel::list: {
            listScroll_ = new QScrollArea(panelBox_);
            listScroll_->setFrameShape(QFrame::NoFrame);
            listScroll_->setWidgetResizable(true);
            listScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            listScroll_->viewport()->setAutoFillBackground(false);
            auto* list = new QWidget;
            listRows_ = new QVBoxLayout(list);
            listRows_->setSpacing(2);
            // The stretch takes up spare height, so a few rows stay together at the top.
            listRows_->addStretch(1);
            // The rows fade in and out, the people list's own motion.
            rows_ = new KeyedRows(*listRows_, 0, KeyedRows::Motion{ShiftFade{}, Animation::standard()});
            // The scroll area follows the list while rows come and go.
            list->installEventFilter(this);
            setScrolledContent(*listScroll_, list, qt(Copy::Company::addPeopleList));
            layScrollBarOverContent(*listScroll_);
            listRows_->setContentsMargins(clearOfLaidOverBar(*listScroll_), 0, clearOfLaidOverBar(*listScroll_), 0);
            stopOnlyWhileItScrolls(*listScroll_);
            panelColumn_->addWidget(listScroll_);
            listScroll_->show();
            // Needs listScroll_ with its widget and rows_ in place, since placeRows makes the rows
            // as children of that widget.
            placeRows(*candidates);
            break;
        }
        }
        // The list's height is fixed first, because the sheet's height is then fitted around it.
        fitList();
        fit();
    }, !sameKind);
}

// Matches the rows to the candidates by person id, so a person who is still listed keeps their
// row, with its hover and focus. One function makes a missing row and the other brings a kept one
// up to date; both end with showBusy, so a row shows Adding while its id is in adding_.
void AddPeopleSheet::placeRows(const std::vector<Person>& candidates)
{
    std::vector<std::int64_t> ids;
    for (const auto& person : candidates) ids.push_back(person.id);
    QWidget* list = listScroll_->widget();
    const auto showBusy = [this, &candidates](QWidget& row, std::size_t index) {
        const bool busy = adding_.contains(candidates[index].id);
        if (auto* add = row.findChild<StyledButton*>(QStringLiteral("addPerson"))) {
            add->setText(qt(busy ? Copy::Company::adding : Copy::Company::add));
            setBusy(*add, busy);
        }
    };
    rows_->setRows(
        rowKeys(ids),
        [this, &candidates, list, showBusy](const RowKey&, std::size_t index) -> QWidget* {
            const Person& person = candidates[index];
            auto* row = new QWidget(list);
            row->setObjectName(QStringLiteral("candidateRow"));
            row->setFixedHeight(40);
            hoverHighlight(*row, 8, false);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(10, 0, 10, 0);
            line->setSpacing(10);
            line->addWidget(new Avatar(person, 26, AvatarRole::plain, row), 0, Qt::AlignVCenter);
            auto* name = sheetLabel(person.name, "candidateName", systemFont(13), P::text1, row);
            line->addWidget(name, 1, Qt::AlignVCenter);
            auto* add = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, row);
            add->setObjectName(QStringLiteral("addPerson"));
            add->setAccessibleName(qt("Add " + person.name));
            add->setAutoDefault(false);
            // The button keeps the width of its wider words, so the name beside it stays as Add turns
            // into Adding and back.
            keepWidestWordsWidth(*add, {Copy::Company::add, Copy::Company::adding});
            // The id is copied for the click, which can come long after this call; the candidates
            // are only referred to while rows are being placed.
            const std::int64_t id = person.id;
            connect(add, &QAbstractButton::clicked, this, [this, id] { addPerson(id); });
            line->addWidget(add, 0, Qt::AlignVCenter);
            showBusy(*row, index);
            return row;
        },
        [&candidates, showBusy](const RowKey&, QWidget& row, std::size_t index) {
            // A renamed person keeps their row, and the keyboard on its Add: the name crosses over
            // and the avatar shows the new initials.
            const Person& person = candidates[index];
            auto* name = row.findChild<QLabel*>(QStringLiteral("candidateName"));
            if (!name) return false;
            // Compared first, or a refresh that changed nothing would fade the names again.
            if (name->text() != qt(person.name))
                crossFadeText(*name, qt(person.name), motion(Animation::standard(), reducesMotion()));
            if (auto* avatar = row.findChild<Avatar*>()) avatar->setPerson(person);
            if (auto* add = row.findChild<StyledButton*>(QStringLiteral("addPerson")))
                add->setAccessibleName(qt("Add " + person.name));
            showBusy(row, index);
            return true;
        });
    fitList();
}

bool AddPeopleSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends LayoutRequest to the list when its layout has changed, for example as a row comes
    // or goes. The pointer is compared so that a list already taken out of the panel no longer
    // sets the height. The event is passed on, since the list still has to lay itself out.
    if (event->type() == QEvent::LayoutRequest && listScroll_ && watched == listScroll_->widget()) {
        fitList();
        fit();
    }
    return QDialog::eventFilter(watched, event);
}

void AddPeopleSheet::fitList()
{
    if (!listScroll_) return;
    // Rows 40 high, 2 apart, and the room a leaving row still gives back.
    const int rows = listRows_->sizeHint().height();
    // Those who may invite get a lower limit, as the invite section stands below the list. A
    // height of 124 from the layout gives 126 with the spacing; 400 gives 240 for them and 320 for
    // others. With no rows the height is 0 and the spacing is not added.
    const int cap = invites() ? 240 : 320;
    listScroll_->setFixedHeight(std::min(cap, rows > 0 ? rows + listRows_->spacing() : 0));
}

void AddPeopleSheet::refreshInvite()
{
    height_->change([this] { showInvite(); }, Animation::standard());
}

// Shows one of two things: the whole invite section, or the line that says an invitation is
// needed. In the second case it returns early, so the plate and the pending rows are left as they
// are in the hidden section.
void AddPeopleSheet::showInvite()
{
    const auto store = model_ ? model_->store() : nullptr;
    const ProjectDetail* project = addPeopleProject(store.get(), projectId_);
    const auto company = store ? store->currentCompany() : std::nullopt;
    const bool admin = invites();
    inviteSection_->setVisible(admin);
    needsInvitation_->setVisible(!admin);
    needsInvitation_->setText(qt(addPeopleNeedsInvitation(company)));
    if (!admin) return;
    inviteNote_->setText(qt(addPeopleInviteNote(company, project)));
    invite_->setText(qt(inviting_ ? Copy::Company::inviting : Copy::Company::invite));
    // The button pressed keeps the keyboard while the invitation goes.
    setBusy(*invite_, inviting_, addPeopleInviteAddress(email_, false, project != nullptr).has_value());

    if (model_)
        plate_ = placeInvitationPlate(*model_, *static_cast<QBoxLayout*>(plateSlot_->layout()), *plateSlot_, plate_,
                                      issued_, *room_, [this](bool shown) {
                                          plateSlot_->setVisible(shown);
                                          fit();
                                      });

    const auto pending =
        store ? projectPendingInvitations(store->invitations(), projectId_) : std::vector<Invitation>{};
    std::vector<std::int64_t> ids;
    for (const auto& invitation : pending) ids.push_back(invitation.id);
    // Keyed by invitation id like the rows above, so an invitation that stays pending keeps its
    // row and only has its title set again.
    pendingRows_->setRows(
        rowKeys(ids),
        [this, &pending](const RowKey&, std::size_t index) -> QWidget* {
            auto* row = new QWidget(inviteSection_);
            row->setObjectName(QStringLiteral("pendingInvitation"));
            row->setFixedHeight(34);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(10, 0, 10, 0);
            line->setSpacing(0);
            auto* envelope = new SymbolView("envelope", 12, P::text3, row);
            envelope->setFixedWidth(26);
            line->addWidget(envelope, 0, Qt::AlignVCenter);
            line->addWidget(sheetLabel(Copy::Company::invitationTitle(pending[index]), "invitee", systemFont(13),
                                       P::text1, row),
                            1);
            line->addWidget(sheetLabel(NP::invitedNotJoined, "invitedNote", systemFont(12), P::text3, row));
            return row;
        },
        [&pending](const RowKey&, QWidget& row, std::size_t index) {
            if (auto* invitee = row.findChild<QLabel*>(QStringLiteral("invitee")))
                invitee->setText(qt(Copy::Company::invitationTitle(pending[index])));
            return true;
        });
}

void AddPeopleSheet::fit()
{
    height_->fit();
}

// Marks the person as being added, shows that and starts the sending. A second press for the same
// person is ignored while the first runs, but different people can be added at the same time,
// since adding_ holds ids and not a single flag.
void AddPeopleSheet::addPerson(std::int64_t userId)
{
    const auto store = model_ ? model_->store() : nullptr;
    const ProjectDetail* project = addPeopleProject(store.get(), projectId_);
    if (!project || adding_.contains(userId)) return;
    // Looked up now for the message that goes with the sending, because the person may have left
    // the list by the time it is done. Both tables are searched and the later find wins: a name in
    // peopleToAdd replaces one from people, and the name stays empty if neither has the id.
    std::string name;
    for (const auto& person : store->people())
        if (person.id == userId) name = person.name;
    if (const auto found = store->peopleToAdd().find(projectId_); found != store->peopleToAdd().end())
        for (const auto& person : found->second)
            if (person.id == userId) name = person.name;
    // Entered before the refresh, so the row turns to Adding at once, and before the task starts,
    // which removes it again at its end.
    adding_.insert(userId);
    refresh();
    spawn(model_->executor(), Flows::add(QPointer<AddPeopleSheet>(this), model_, project->id, userId,
                                         NP::canNowSee(name, project->name)));
}

// Sets the kept address and the field together, then updates the button, so a preset address is
// treated like a typed one.
void AddPeopleSheet::setEmail(std::string email)
{
    email_ = std::move(email);
    emailField_->setText(qt(email_));
    refreshInvite();
}

// Reached from the button and from Return in the field, so it tests everything again without
// relying on the button's state. What is sent is the address that addPeopleInviteAddress returns,
// not the raw text in email_.
void AddPeopleSheet::sendInvitation()
{
    const auto store = model_ ? model_->store() : nullptr;
    const auto address = addPeopleInviteAddress(email_, inviting_, addPeopleProject(store.get(), projectId_) != nullptr);
    if (!address || !invites()) return;
    inviting_ = true;
    refreshInvite();
    spawn(model_->executor(), Flows::invite(QPointer<AddPeopleSheet>(this), model_, *address, projectId_));
}

void AddPeopleSheet::tryAgain()
{
    if (!model_) return;
    // Cleared before the refresh, so the panel is chosen as for a read that has not ended, and
    // Flows::reread sets it again when the store has answered.
    read_ = false;
    refresh();
    spawn(model_->executor(), Flows::reread(QPointer<AddPeopleSheet>(this), model_->store(), projectId_));
}

} // namespace kestrove::app
