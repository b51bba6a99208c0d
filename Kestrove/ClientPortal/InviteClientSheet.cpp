/*
 * Builds the dialog that adds one client person to a Project and follows that request to its end.
 * The store's state and the typed texts meet in refresh, which rebuilds the heading and the e-mail
 * preview only when their computed faces differ from those last shown, then sets the refusal
 * lines, labels and busy state. A send sets sending_ and starts a coroutine on the model's
 * executor; it comes back through accept on success or failed on failure. The coroutine holds the
 * sheet and the model weakly, because either may be gone by the time the store answers. The free
 * functions work out texts and conditions from plain values, without a widget.
 */
#include "Kestrove/ClientPortal/InviteClientSheet.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/FieldChrome.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Company/InvitationCard.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/SheetHeading.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace kestrove::app {

namespace {

namespace ClientInviteCopy = Copy::Concourse::Invite;
using ClientInviteField = ConcourseRefusal::Field;

// True for the three refusal fields that have a line of their own in the sheet. A refusal of
// another field, or none at all, gives false, and clientInviteRun then reports the failure through
// the model.
bool clientInviteShownInSheet(const std::optional<ConcourseRefusal>& refusal)
{
    return refusal && (refusal->field == ClientInviteField::name || refusal->field == ClientInviteField::email ||
                       refusal->field == ClientInviteField::invite);
}

// None means unknown, either for want of a store or because the Project's portal settings are not
// in it. Both callers in this sheet treat unknown as open.
std::optional<bool> clientInviteProjectOpen(const AppModel& model, std::int64_t projectId)
{
    const auto& store = model.store();
    if (!store) return std::nullopt;
    const auto found = store->projectConcourse().find(projectId);
    if (found == store->projectConcourse().end()) return std::nullopt;
    return found->second.open;
}

// The parameters are taken by value because they must live in the coroutine across the wait. The
// shared pointer keeps the store alive for the request, while the two QPointers turn null if their
// object is destroyed meanwhile and so are tested before each use.
Task<void> clientInviteRun(QPointer<AppModel> model, QPointer<InviteClientSheet> sheet, std::shared_ptr<WorkspaceStore> store,
                     std::int64_t projectId, std::string name, std::string email)
{
    // The failure is kept and handled after the try block, so that an exception from closing the
    // sheet or showing the toast is not mistaken for a failed request.
    std::exception_ptr failure;
    try {
        co_await store->addClientPerson(projectId, name, email);
    } catch (const Cancelled&) {
        // A cancelled request is passed on to whoever runs the task and is not shown as a failure.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // accept closes the sheet although sending_ is still true; only reject is held back by it.
        if (sheet) sheet->accept();
        // Whether the portal is open is read after the request has ended, so the toast goes by the
        // store's state at that moment and not by the state when Send was pressed.
        if (model) model->showToast(inviteClientToast(name, clientInviteProjectOpen(*model, projectId)), Tone::positive,
                                    "checkmark.circle");
        co_return;
    }
    auto refusal = ConcourseRefusal::from(failure);
    // Without the sheet a refusal has nowhere in place to go: it is reported like any failure.
    const bool inPlace = sheet && clientInviteShownInSheet(refusal);
    // Called for every failure, with or without a refusal to show, because failed is what ends the
    // busy state and gives the fields back.
    if (sheet) sheet->failed(inPlace ? refusal : std::nullopt);
    if (inPlace || !model) co_return;
    try {
        // Thrown again only to sort it by type: a WorkspaceError goes to the model's error
        // display, another standard exception becomes a toast with its own text.
        std::rethrow_exception(failure);
    } catch (const WorkspaceError& error) {
        model->showError(error);
    } catch (const std::exception& error) {
        model->showToast(error.what(), Tone::error, "exclamationmark.octagon");
    }
}

ThemedLabel* clientInviteText(std::string_view text, double points, ThemedColor colour, QWidget* parent)
{
    return sheetLabel(text, "", systemFont(points), colour, parent, true);
}

// The short bar in the ink under the sign.
class ClientInviteBar final : public QWidget {
public:
    explicit ClientInviteBar(QWidget* parent) : QWidget(parent)
    {
        // The bar is decoration, so assistive technology is not told of it.
        setFixedSize(32, 3);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), resolve(Tokens::Palette::text1, *this));
    }
};

} // namespace

// "Invite your client." in the ink, then the subtitle in the tertiary ink, as one wrapping text.
class ClientInviteTitle final : public QLabel {
public:
    ClientInviteTitle(std::string subtitle, QWidget* parent) : QLabel(parent), subtitle_(std::move(subtitle))
    {
        setObjectName(QStringLiteral("inviteClientTitle"));
        QFont font = brandFont(BrandFace::bold, 22);
        // The tightening equals 4% of the type size: 22 × 0.04 = 0.88.
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.88);
        setFont(font);
        setWordWrap(true);
        // Rich text lets two colours share one wrapping paragraph. It also means that every text
        // put in must be escaped, as apply does.
        setTextFormat(Qt::RichText);
        readAsHeading(*this);
        apply();
    }
    const std::string& subtitle() const noexcept { return subtitle_; }
    void setSubtitle(std::string subtitle)
    {
        subtitle_ = std::move(subtitle);
        apply();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        // The colours are written into the HTML as fixed values, so a palette change does not
        // reach them by itself and the text has to be made again. A new parent may resolve to
        // other colours too.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) apply();
    }
    void showEvent(QShowEvent* event) override
    {
        // Resolved once more before the label appears, for whatever changed while it was hidden.
        apply();
        QLabel::showEvent(event);
    }

private:
    void apply()
    {
        const QString ink = resolve(Tokens::Palette::text1, *this).name();
        const QString quiet = resolve(Tokens::Palette::text3, *this).name();
        // The four-argument form of arg fills all places in one pass. With chained calls, a "%3"
        // inside a company or Project name would be taken for a place to fill.
        const QString html = QStringLiteral("<span style=\"color:%1\">%2</span> <span style=\"color:%3\">%4</span>")
                                 .arg(ink, qt(Copy::Concourse::Invite::inviteYourClient).toHtmlEscaped(), quiet,
                                      qt(subtitle_).toHtmlEscaped());
        // apply runs on several kinds of event, so an unchanged text is left alone.
        if (text() != html) setText(html);
        // The sheet is named by the title: the heading is heard from what it tells after it.
        nameSheetHeading(*this, qt(Copy::Concourse::Invite::inviteYourClient) + QLatin1Char(' ') + qt(subtitle_));
    }

    std::string subtitle_;
};

// An open portal with two client people gets the subtitle that counts 2 and names the company; a
// closed one gets the subtitle saying that the e-mail waits for the opening. An unknown company
// name goes in as an empty text.
InviteClientHeading inviteClientHeading(const std::string& projectName, const ProjectConcourse& settings)
{
    InviteClientHeading heading;
    heading.sign = ClientInviteCopy::titleWithDetail(projectName, settings.clientCompanyName.value_or(""));
    heading.subtitle = settings.open
                           ? ClientInviteCopy::whoCanSee(static_cast<std::int64_t>(settings.clientPeople.size()),
                                                         settings.clientCompanyName.value_or(""))
                           : ClientInviteCopy::emailGoesWhenOpen(projectName);
    return heading;
}

std::pair<std::string, std::string> inviteClientTrimmed(const std::string& name, const std::string& email)
{
    return {platform::trimmed(name), platform::trimmed(email)};
}

// Only emptiness is tested, after trimming: a name of two spaces with a full address gives false.
// The form of the address is not checked here; an objection to it comes back from the store as a
// refusal.
bool inviteClientCanSend(const std::string& name, const std::string& email, bool sending)
{
    const auto [trimmedName, trimmedEmail] = inviteClientTrimmed(name, email);
    return !sending && !trimmedName.empty() && !trimmedEmail.empty();
}

std::string inviteClientToast(const std::string& name, std::optional<bool> projectOpen)
{
    // An unknown state counts as open, as it does for the Send button's label in showState, so the
    // button and the toast agree.
    return projectOpen.value_or(true) ? ClientInviteCopy::invitedToast(name) : ClientInviteCopy::addedWaits(name);
}

// The order matters at the end: refresh touches height_, both blocks, all refusal lines and both
// buttons, so it runs only after every one of them exists.
InviteClientSheet::InviteClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QDialog(parent), model_(&model), projectId_(projectId)
{
    setObjectName(QStringLiteral("inviteClientSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(ClientInviteCopy::inviteYourClient));
    setFixedWidth(480);
    auto* outer = new QVBoxLayout(this);
    // The layout puts no size limits on the dialog, which leaves its height to SheetHeight.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // A refusal, a heading or a card that comes or goes plays with the sheet's height.
    height_ = new SheetHeight(*this, 480);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(24);
    outer->addLayout(content);

    // Filled from the store as it changes; empty while the Project or its portal is unknown.
    heading_ = new QWidget(this);
    heading_->setObjectName(QStringLiteral("inviteClientHeading"));
    auto* headingColumn = new QVBoxLayout(heading_);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(8);
    content->addWidget(heading_);

    // Builds one labelled row and stores its edit, frame and refusal line through the pointer
    // references. It returns the inner column so that the caller can put more under the field, as
    // the name row does with its greeting.
    const auto fieldRow = [this, content](std::string_view label, QLineEdit*& edit, FieldFrame*& frame,
                                          RefusalLine*& refusal, bool monospaced) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* text = new ThemedLabel(qt(label), Tokens::Palette::text2, this);
        text->setFont(systemFont(13));
        text->setFixedSize(104, 28);
        row->addWidget(text, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        frame = chromedLineEdit(edit, this);
        nameByTitle(*text, *edit);
        edit->setFont(systemFont(monospaced ? 12 : 13, QFont::Normal,
                                 monospaced ? FontDesign::monospaced : FontDesign::standard));
        // Spare height of the sheet never stretches a one-line field.
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column->addWidget(frame);
        refusal = new RefusalLine({}, this);
        column->addWidget(refusal);
        row->addLayout(column, 1);
        content->addLayout(row);
        return column;
    };
    auto* nameColumn = fieldRow(ClientInviteCopy::name, name_, nameFrame_, nameRefusal_, false);
    name_->setObjectName(QStringLiteral("inviteClientName"));
    greeting_ = clientInviteText(ClientInviteCopy::greetedByIt, 12, Tokens::Palette::text3, this);
    nameColumn->addWidget(greeting_);
    fieldRow(ClientInviteCopy::emailAddress, email_, emailFrame_, emailRefusal_, true);
    email_->setObjectName(QStringLiteral("inviteClientEmail"));
    // Filled from the store as it changes, as the heading is.
    whatTheyGet_ = new QWidget(this);
    whatTheyGet_->setObjectName(QStringLiteral("inviteClientWhatTheyGet"));
    auto* previewColumn = new QVBoxLayout(whatTheyGet_);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(8);
    content->addWidget(whatTheyGet_);
    inviteRefusal_ = new RefusalLine({}, this);
    content->addWidget(inviteRefusal_);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 12);
    footer->setSpacing(8);
    footer->addStretch(1);
    cancel_ = new StyledButton(SecondaryButtonStyle{}, this);
    cancel_->setText(qt(Copy::Concourse::Share::cancel));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    answerEscape(*cancel_);
    footer->addWidget(cancel_);
    send_ = new StyledButton(PrimaryButtonStyle{}, this);
    send_->setObjectName(QStringLiteral("inviteClientSend"));
    send_->setDefault(true);
    connect(send_, &QPushButton::clicked, this, [this] { send(); });
    footer->addWidget(send_);
    outer->addLayout(footer);

    // textEdited fires for the user's typing and not for setText. Editing the name drops a refusal
    // of the name or of the whole invitation, while a refusal of the address stays until the
    // address is edited.
    connect(name_, &QLineEdit::textEdited, this, [this] {
        if (refusal_ && (refusal_->field == ClientInviteField::name || refusal_->field == ClientInviteField::invite)) refusal_.reset();
        refresh();
    });
    connect(email_, &QLineEdit::textEdited, this, [this] {
        if (refusal_ && (refusal_->field == ClientInviteField::email || refusal_->field == ClientInviteField::invite)) refusal_.reset();
        refresh();
    });
    // Return reaches Send, the default button, from either field.
    auto* watch = new StoreWatch(model, this);
    // These properties feed what the sheet shows: for instance, the details give the Project's
    // name, the portal settings the subtitle and the brand, and the account the signature.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails || property == StoreProperty::projectConcourse ||
            property == StoreProperty::account || property == StoreProperty::connection)
            refresh();
    });
    refresh();
    name_->setFocus();
}

void InviteClientSheet::send()
{
    const std::string name = name_->text().toStdString();
    const std::string email = email_->text().toStdString();
    // Tested here as well as on the button, because send is public and can be called without it.
    if (!model_ || !inviteClientCanSend(name, email, sending_)) return;
    auto [trimmedName, trimmedEmail] = inviteClientTrimmed(name, email);
    // Set before the task starts, so that a second call is turned away and a failure, however
    // early, finds the flag to clear.
    sending_ = true;
    // The last attempt's refusal would otherwise stay on show while the new one is on its way.
    refusal_.reset();
    refresh();
    spawn<void>(model_->executor(), clientInviteRun(model_, QPointer<InviteClientSheet>(this), model_->store(), projectId_,
                                              std::move(trimmedName), std::move(trimmedEmail)));
}

void InviteClientSheet::failed(std::optional<ConcourseRefusal> refusal)
{
    sending_ = false;
    refusal_ = std::move(refusal);
    refresh();
}

void InviteClientSheet::reject()
{
    // Escape, like Cancel, waits for the request to end.
    if (sending_) return;
    QDialog::reject();
}

namespace {

// Takes every widget out of `column` at once, so that nothing finds an old one while it waits to go.
void emptyInviteBlock(QLayout& column)
{
    while (auto* item = column.takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            // Deletion waits for the event loop, so a widget still handling an event is not
            // destroyed under it.
            widget->deleteLater();
        }
        // takeAt hands the item over to the caller; deleting it does not delete the widget it
        // held.
        delete item;
    }
}

} // namespace

std::optional<InvitePreviewFace> invitePreviewFace(const ProjectDetail* project, const ProjectConcourse* settings,
                                                   const std::optional<Account>& account)
{
    // The brand is needed as well as both records, since the card is drawn in it and the signature
    // draws on it.
    if (!project || !settings || !settings->brand) return std::nullopt;
    InvitePreviewFace face;
    // All three must hold: a portal that is open and turned on but has no client people yet gives
    // false, so the first invitation can bring the link.
    face.seeIt = settings->open && settings->concourseOn && !settings->clientPeople.empty();
    face.brand = *settings->brand;
    // The preview prefers the name meant for the client, whereas the sheet's own heading uses the
    // Project's name.
    face.projectName = settings->clientFacingName.value_or(project->name);
    face.signature = ClientInviteCopy::signature(
        settings->brand->signsAs, account ? std::optional(account->name) : std::nullopt, settings->brand->name);
    return face;
}

namespace {

// The Project and its client-portal settings, as far as the store holds them.
std::pair<const ProjectDetail*, const ProjectConcourse*> invitedProject(const WorkspaceStore& store,
                                                                        std::int64_t projectId)
{
    // The returned pointers lead into the store's own maps, so they are for use at once and not
    // for keeping. Both callers copy what they need into a face.
    const auto details = store.projectDetails().find(projectId);
    const auto portal = store.projectConcourse().find(projectId);
    return {details != store.projectDetails().end() ? &details->second : nullptr,
            portal != store.projectConcourse().end() ? &portal->second : nullptr};
}

} // namespace

void InviteClientSheet::refreshWhatTheyGet()
{
    // The conditional yields a shared pointer of its own, which keeps the store alive to the end
    // of the method.
    const auto& store = model_ ? model_->store() : nullptr;
    std::optional<InvitePreviewFace> face;
    if (store) {
        const auto [project, settings] = invitedProject(*store, projectId_);
        face = invitePreviewFace(project, settings, store->account());
    }
    // previewBuilt_ tells "not built yet" from "built with nothing to show". Without it, a first
    // pass with no face would equal the empty previewFace_ and return before the block is hidden.
    if (previewBuilt_ && face == previewFace_) return;
    // The same card with the link come or gone: the card stays, with its logo and hover.
    const bool sameCard = previewFace_ && face && previewFace_->brand == face->brand &&
                          previewFace_->projectName == face->projectName && previewFace_->signature == face->signature;
    previewBuilt_ = true;
    previewFace_ = face;
    if (sameCard) {
        // Only seeIt can differ here, as when the first client person appears in the store, so
        // only the link comes or goes.
        showSeeInConcourse(face->seeIt);
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(whatTheyGet_->layout());
    emptyInviteBlock(*column);
    card_ = nullptr;
    // Must be null before showSeeInConcourse runs below, which takes a non-null pointer to mean
    // that the link is already in place and would add none to the new row.
    seeInConcourse_ = nullptr;
    whatTheyGet_->setVisible(face.has_value());
    if (!face) return;
    auto* row = new QHBoxLayout;
    auto* heading = clientInviteText(ClientInviteCopy::whatTheyGet, 12, Tokens::Palette::text3, whatTheyGet_);
    heading->setFont(systemFont(12, QFont::DemiBold));
    heading->setWordWrap(false);
    row->addWidget(heading, 0, Qt::AlignBottom);
    row->addStretch(1);
    // Set before the next call, which adds the link to this row.
    previewRow_ = row;
    showSeeInConcourse(face->seeIt);
    column->addLayout(row);
    // A face exists only with a store, and a store only with a model, so model_ is not null here.
    card_ = new InvitationCard(*model_, projectId_, face->brand, face->projectName, face->signature, whatTheyGet_);
    column->addWidget(card_);
    // A layout shows widgets added to a shown parent only on a later turn of the event loop.
    for (auto* child : whatTheyGet_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
}

void InviteClientSheet::showSeeInConcourse(bool shown)
{
    // The pointer is itself the record of whether the link is shown, so asking for the present
    // state does nothing.
    if (shown == (seeInConcourse_ != nullptr)) return;
    if (!shown) {
        previewRow_->removeWidget(seeInConcourse_);
        seeInConcourse_->hide();
        seeInConcourse_->deleteLater();
        seeInConcourse_ = nullptr;
        return;
    }
    auto* link = new SeeInConcourseLink(13, QFont::Medium, Tokens::Palette::text2, Tokens::Palette::text1, whatTheyGet_);
    link->setObjectName(QStringLiteral("inviteClientSeeInConcourse"));
    // The action holds its own weak pointer and the id instead of the sheet, so it does not depend
    // on the sheet being alive. With the model gone it gives an empty task.
    link->setAction(model_->executor(), [owner = model_, projectId = projectId_]() -> Task<void> {
        if (!owner) return nothingToDo();
        return concoursePreview(*owner, projectId);
    });
    previewRow_->addWidget(link, 0, Qt::AlignBottom);
    link->show();
    seeInConcourse_ = link;
}

void InviteClientSheet::refreshHeading()
{
    const auto& store = model_ ? model_->store() : nullptr;
    std::optional<InviteClientHeading> face;
    if (store) {
        const auto [project, settings] = invitedProject(*store, projectId_);
        if (project && settings) face = inviteClientHeading(project->name, *settings);
    }
    // headingBuilt_ does for the heading what previewBuilt_ does for the preview: the first pass
    // goes through even with no face, and hides the block.
    if (headingBuilt_ && face == headingFace_) return;
    // Another count of the client's people is the same heading with another subtitle.
    const bool sameSign = headingFace_ && face && headingFace_->sign == face->sign;
    headingBuilt_ = true;
    headingFace_ = face;
    if (sameSign) {
        // title_ is set whenever headingFace_ holds a value, since both come from the same build,
        // so it needs no test.
        title_->setSubtitle(face->subtitle);
        return;
    }
    auto* column = heading_->layout();
    emptyInviteBlock(*column);
    title_ = nullptr;
    heading_->setVisible(face.has_value());
    if (!face) return;
    auto* sign = new SignLabel(face->sign, false, Tokens::Palette::text3, 11, heading_);
    sign->setObjectName(QStringLiteral("inviteClientSign"));
    column->addWidget(sign);
    column->addWidget(new ClientInviteBar(heading_));
    // Added to the column's spacing of 8, this puts the title 12 below the bar.
    static_cast<QVBoxLayout*>(column)->addSpacing(4);
    title_ = new ClientInviteTitle(face->subtitle, heading_);
    column->addWidget(title_);
}

void InviteClientSheet::refresh()
{
    // Every change of content goes through here, so that showState runs inside height_'s change
    // and the height can follow.
    height_->change([this] { showState(); });
}

void InviteClientSheet::showState()
{
    refreshHeading();
    refreshWhatTheyGet();
    const std::optional<bool> open = model_ ? clientInviteProjectOpen(*model_, projectId_) : std::nullopt;
    send_->setText(qt(open.value_or(true) ? ClientInviteCopy::sendInvite : ClientInviteCopy::invite));
    const auto shows = [this](ClientInviteField field) { return refusal_ && refusal_->field == field; };
    // A refusal names a single field, so at most one of the three lines is visible at a time.
    for (auto [line, field] : {std::pair{nameRefusal_, ClientInviteField::name}, std::pair{emailRefusal_, ClientInviteField::email},
                               std::pair{inviteRefusal_, ClientInviteField::invite}}) {
        line->setVisible(shows(field));
        // refusal_ may be empty, so its message is read only for the line that shows it.
        if (shows(field)) line->setMessage(refusal_->message);
    }
    // The greeting and the name's refusal take turns in the same column.
    greeting_->setVisible(!shows(ClientInviteField::name));
    nameFrame_->setRefused(shows(ClientInviteField::name));
    emailFrame_->setRefused(shows(ClientInviteField::email));
    setBusy(*name_, sending_);
    setBusy(*email_, sending_);
    setBusy(*cancel_, sending_);
    // The busy state is already told by sending_, so false is passed on to make the last argument
    // ask about the two texts alone.
    setBusy(*send_, sending_, inviteClientCanSend(name_->text().toStdString(), email_->text().toStdString(), false));
}

void InviteClientSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::raised, *this));
    // The footer's top is taken from the button's present place, so the line moves with the
    // sheet's height: a button at 300 puts it at 288.
    const int footerTop = send_->geometry().top() - 12;
    painter.fillRect(QRectF(0, footerTop, width(), 1), resolve(Tokens::Palette::line, *this));
}

InviteClientSheet* showInviteClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
{
    auto* sheet = new InviteClientSheet(model, projectId, parent);
    // The sheet frees itself on closing, so a caller that keeps the returned pointer needs a
    // QPointer, as clientInviteRun has.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once; the outcome arrives later through the sheet and the model.
    sheet->open();
    return sheet;
}

} // namespace kestrove::app
