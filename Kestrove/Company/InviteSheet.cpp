/*
 * Builds the invite dialog and carries one invitation at a time from the typed address to the
 * plate. The field writes `emailText_` and the checklist writes `projectIds_`; `refresh` derives
 * the titles and the invite button's state from the text, `inviting_` and `issued_`, so it has to
 * follow a change to them. `invite` spawns a coroutine that comes back through `issue` and
 * `refresh` if the sheet still exists. Store changes go through `placeProjects`, which moves the
 * one checklist into or out of a scroll area.
 */
#include "Kestrove/Company/InviteSheet.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Company/InvitationWell.h"
#include "Kestrove/Company/InviteRequests.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/SettingsOpener.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyInvitations.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace InviteSheetCopy = Copy::Invitations;

// None when there is no store or no current company; `sheetTitle` takes that case as well as a
// name.
std::optional<std::string> inviteSheetCompanyName(const AppModel& model)
{
    const auto& store = model.store();
    const auto company = store ? store->currentCompany() : std::nullopt;
    if (!company) return std::nullopt;
    return company->name;
}

} // namespace

std::string inviteSheetAddress(const std::string& email)
{
    return platform::trimmed(email, platform::WhiteSpace::horizontal);
}

bool inviteSheetCanInvite(const std::string& email, bool inviting)
{
    // The trimmed address is tested, so a field holding only spaces or tabs counts as empty.
    return !inviting && !inviteSheetAddress(email).empty();
}

std::string inviteSheetButtonTitle(bool inviting, bool issued)
{
    // `inviting` is tested first: while a second invitation is on its way the button shows that,
    // though one was already issued.
    if (inviting) return std::string(InviteSheetCopy::inviting);
    return std::string(issued ? InviteSheetCopy::inviteAnother : InviteSheetCopy::invite);
}

std::string inviteSheetDismissTitle(bool issued)
{
    return std::string(issued ? InviteSheetCopy::done : InviteSheetCopy::cancel);
}

bool inviteSheetProjectsScroll(std::size_t openProjects)
{
    return openProjects > 6;
}

// Nested in the sheet so that its coroutine can reach the private members it updates on return.
struct InviteSheet::Flows {
    // Not tied to the sheet: the invitation is made even after the sheet closed.
    static Task<void> invite(QPointer<InviteSheet> sheet, QPointer<AppModel> model, std::string address,
                             std::vector<std::int64_t> projectIds)
    {
        auto invitation = co_await performInvite(model, std::move(address), std::nullopt, std::move(projectIds));
        // The sheet may have been deleted during the await; the QPointer is then null and no
        // member may be touched.
        if (!sheet) co_return;
        // Cleared on success and failure alike, and before `refresh`, which would otherwise leave
        // the button busy. After a failure `emailText_` still holds the address, so the same
        // invitation can be sent again.
        sheet->inviting_ = false;
        if (invitation) sheet->issue(std::move(*invitation));
        sheet->refresh();
    }
};

InviteSheet::InviteSheet(AppModel& model, QWidget* parent) : QDialog(parent), model_(&model)
{
    setObjectName(QStringLiteral("inviteSheet"));
    setWindowModality(Qt::WindowModal);
    const auto company = inviteSheetCompanyName(model);
    setWindowTitle(qt(InviteSheetCopy::sheetTitle(company)));
    // The default needs a parent to open Settings from; for a sheet without one it does nothing.
    openSettings_ = [this] {
        if (parentWidget()) openSettingsFrom(*parentWidget());
    };

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(18);
    // Keeps the layout from imposing its own minimum size on the dialog, whose size `height_`
    // looks after.
    column_->setSizeConstraint(QLayout::SetNoConstraint);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    title_ = sheetLabel(InviteSheetCopy::sheetTitle(company), "title", brandFont(BrandFace::bold, 20), Tokens::Palette::text1,
                        this, true);
    heading->addWidget(title_);
    heading->addWidget(sheetLabel(Copy::Company::sharedCodeRule, "rule", systemFont(12), Tokens::Palette::text2, this, true));
    column_->addLayout(heading);

    KestroveTextField::Options options;
    options.title = qt(InviteSheetCopy::emailAddress);
    options.prompt = qt(InviteSheetCopy::emailPlaceholder);
    options.autofocus = true;
    options.onSubmit = [this] { invite(); };
    email_ = new KestroveTextField(options, this);
    email_->setObjectName(QStringLiteral("email"));
    // `emailText_` is what `refresh` and `invite` read, so it is updated before the refresh that
    // may enable the button.
    connect(email_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
        emailText_ = typed.toStdString();
        refresh();
    });
    column_->addWidget(email_);

    auto* projects = new QVBoxLayout;
    projects->setSpacing(8);
    projects->addWidget(sheetLabel(Copy::Company::addThemToProjects, "projectsTitle", systemFont(12.5, QFont::Medium),
                                   Tokens::Palette::text1, this));
    box_ = new InvitationWell(10, this);
    box_->setObjectName(QStringLiteral("projectsBox"));
    boxLayout_ = new QVBoxLayout(box_);
    boxLayout_->setContentsMargins(12, 12, 12, 12);
    boxLayout_->setSpacing(0);
    // The ticks live in this sheet's `projectIds_`: the checklist gets a copy to read and hands
    // back a whole new set.
    checklist_ = new InviteProjectsChecklist(
        model, {[this] { return projectIds_; }, [this](ProjectIdSet next) { projectIds_ = std::move(next); }}, box_);
    checklist_->setItemSpacing(7);
    boxLayout_->addWidget(checklist_);
    projects->addWidget(box_);
    projects->addWidget(sheetLabel(Copy::Company::addThemToProjectsDetail, "projectsDetail", systemFont(12),
                                   Tokens::Palette::text2, this, true));
    column_->addLayout(projects);

    // An empty slot between the Projects and the buttons; `issue` has the plate placed in it.
    plateSlot_ = new QVBoxLayout;
    plateSlot_->setContentsMargins(0, 0, 0, 0);
    column_->addLayout(plateSlot_);
    // The sheet makes and gives back the plate's room as it fades, the buttons gliding with its height.
    height_ = new SheetHeight(*this, sheetWidth);
    plateRoom_ = &height_->motion();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    manage_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    manage_->setObjectName(QStringLiteral("manageInvitations"));
    manage_->setText(qt(InviteSheetCopy::manageInvitations));
    manage_->setAutoDefault(false);
    connect(manage_, &QPushButton::clicked, this, &InviteSheet::manageInvitations);
    buttons->addWidget(manage_);
    buttons->addStretch(1);
    dismiss_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(InviteSheetCopy::cancel));
    buttons->addWidget(dismiss_);
    invite_ = sheetActionButton(*this, "invite");
    connect(invite_, &QPushButton::clicked, this, &InviteSheet::invite);
    buttons->addWidget(invite_);
    column_->addLayout(buttons);
    // A title that changes with the plate takes its width on the plate's curve, from the right edge.
    LayoutMotion::setSizeFollows(*dismiss_);
    LayoutMotion::setSizeFollows(*invite_);

    auto* watch = new StoreWatch(model, this);
    // The title comes from the current company and the scrolling from the number of open Projects,
    // so these changes need both steps again.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::connection ||
            property == StoreProperty::currentCompany)
            // Projects that come or go play with the sheet's height.
            height_->change([this] {
                placeProjects();
                refresh();
            });
    });
    // The checklist is placed and the titles are set before `fit`, so that the sheet is fitted to
    // its real content.
    placeProjects();
    refresh();
    height_->fit();
}

InviteSheet::~InviteSheet() = default;

void InviteSheet::setOpenSettings(std::function<void()> openSettings)
{
    openSettings_ = std::move(openSettings);
}

void InviteSheet::invite()
{
    // Return in the field comes here without passing through the button, so the check is made
    // again; it also stops a second request while one is under way.
    if (!model_ || !inviteSheetCanInvite(emailText_, inviting_)) return;
    inviting_ = true;
    const auto& store = model_->store();
    // The ids are settled now, so ticks changed during the request do not alter it. With 3 and 9
    // ticked and 9 since archived, only 3 is sent.
    auto ids = store ? chosenOpenProjectIds(store->projects(), projectIds_, platform::userLocale())
                     : std::vector<std::int64_t>{};
    refresh();
    spawn(model_->executor(),
          Flows::invite(QPointer<InviteSheet>(this), model_, inviteSheetAddress(emailText_), std::move(ids)));
}

void InviteSheet::manageInvitations()
{
    // The tab is chosen before Settings opens, so that the window comes up on the company's page.
    if (model_ && model_->settingsTab() != SettingsTab::company) model_->setSettingsTab(SettingsTab::company);
    if (openSettings_) openSettings_();
    reject();
}

void InviteSheet::issue(Invitation invitation)
{
    // Stored first, because the plate is placed from `issued_`. `plate_` still holds the previous
    // plate at that point, or null for the first invitation.
    issued_ = std::move(invitation);
    plate_ = placeIssuedPlate(*invite_, *email_, [this] {
        return placeInvitationPlate(*model_, *plateSlot_, *this, plate_, issued_, *plateRoom_, [this](bool) {
            // The buttons take their new titles, and the sheet its size, in the change.
            emailText_.clear();
            refresh(&motion(Animation::standard(), reducesMotion()));
            height_->fit();
        });
    });
    // The text and the field are cleared together, so the button waits for a new address.
    // `projectIds_` is not cleared here: the ticks stay for the next person.
    emailText_.clear();
    email_->setText(QString());
}

void InviteSheet::placeProjects()
{
    const auto& store = model_ ? model_->store() : nullptr;
    const std::size_t open = store ? InviteProjectsChecklist::openProjects(*store).size() : 0;
    const bool scrolls = inviteSheetProjectsScroll(open);
    // `scroll_` being set is the record of the current arrangement. Going from 6 to 7 open
    // Projects builds the scroll area; going from 7 to 8 returns here.
    if (scrolls == (scroll_ != nullptr)) return;
    if (scrolls) {
        // The same checklist is moved rather than rebuilt, so it leaves this layout before the
        // scroll area takes it.
        boxLayout_->removeWidget(checklist_);
        scroll_ = new QScrollArea(box_);
        scroll_->setObjectName(QStringLiteral("projectsScroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setAutoFillBackground(false);
        scroll_->setFixedHeight(inviteSheetProjectsHeight);
        setScrolledContent(*scroll_, checklist_, qt(Copy::Invitations::projects));
        boxLayout_->addWidget(scroll_);
    } else {
        QScrollArea* leaving = scroll_;
        scroll_ = nullptr;
        if (leaving) {
            // The checklist is taken out and given back to `box_` before the scroll area goes,
            // since a QWidget deletes its children with itself.
            leaving->takeWidget();
            checklist_->setParent(box_);
            leaving->deleteLater();
        }
        boxLayout_->addWidget(checklist_);
        // `setParent` hides a widget, so it has to be shown again.
        checklist_->show();
    }
}

void InviteSheet::refresh(const Animation* fade)
{
    if (model_) title_->setText(qt(InviteSheetCopy::sheetTitle(inviteSheetCompanyName(*model_))));
    // A button that already has the title is left alone, so a refresh on each keystroke starts no
    // needless change or fade.
    const auto retitle = [fade](StyledButton& button, const std::string& title) {
        if (button.text() == qt(title)) return;
        if (fade)
            crossFadeLabel(button, qt(title), *fade);
        else
            button.setText(qt(title));
    };
    // Below, `inviting_` reaches `setBusy` as its own argument, so whether the button is otherwise
    // enabled is worked out from the address alone.
    retitle(*invite_, inviteSheetButtonTitle(inviting_, issued_.has_value()));
    // The button pressed keeps the keyboard while the invitation is made.
    setBusy(*invite_, inviting_, inviteSheetCanInvite(emailText_, false));
    retitle(*dismiss_, inviteSheetDismissTitle(issued_.has_value()));
}

void InviteSheet::paintEvent(QPaintEvent*)
{
    // The colour is resolved for this widget at each paint, not stored.
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::surface, *this));
}

InviteSheet* showInviteSheet(AppModel& model, QWidget* parent)
{
    auto* sheet = new InviteSheet(model, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // `open` returns at once, so the caller gets the sheet while it is up; a pointer kept past the
    // closing must be a QPointer.
    sheet->open();
    return sheet;
}

} // namespace kestrove::app
