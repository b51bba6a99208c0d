#include "Kestrove/ClientPortal/InviteClientSheet.h"

#include "Kestrove/ClientPortal/FieldFrame.h"
#include "Kestrove/ClientPortal/RefusalLine.h"
#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace I = Copy::Concourse::Invite;
using Field = ConcourseRefusal::Field;

namespace {

bool shownInSheet(const std::optional<ConcourseRefusal>& refusal)
{
    return refusal && (refusal->field == Field::name || refusal->field == Field::email ||
                       refusal->field == Field::invite);
}

std::optional<bool> projectOpen(const AppModel& model, std::int64_t projectId)
{
    const auto& store = model.store();
    if (!store) return std::nullopt;
    const auto found = store->projectConcourse().find(projectId);
    if (found == store->projectConcourse().end()) return std::nullopt;
    return found->second.open;
}

Task<void> runInvite(QPointer<AppModel> model, QPointer<InviteClientSheet> sheet, std::shared_ptr<WorkspaceStore> store,
                     std::int64_t projectId, std::string name, std::string email)
{
    std::exception_ptr failure;
    try {
        co_await store->addClientPerson(projectId, name, email);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (sheet) sheet->accept();
        if (model) model->showToast(inviteClientToast(name, projectOpen(*model, projectId)), Tone::positive,
                                    "checkmark.circle");
        co_return;
    }
    auto refusal = ConcourseRefusal::from(failure);
    if (sheet) sheet->failed(shownInSheet(refusal) ? refusal : std::nullopt);
    if (shownInSheet(refusal) || !model) co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const WorkspaceError& error) {
        model->showError(error);
    } catch (const std::exception& error) {
        model->showToast(error.what(), Tone::error, "exclamationmark.octagon");
    }
}

ThemedLabel* sheetText(std::string_view text, double points, ThemedColor colour, QWidget* parent)
{
    return sheetLabel(text, "", systemFont(points), colour, parent, true);
}

} // namespace

std::pair<std::string, std::string> inviteClientTrimmed(const std::string& name, const std::string& email)
{
    return {platform::trimmed(name), platform::trimmed(email)};
}

bool inviteClientCanSend(const std::string& name, const std::string& email, bool sending)
{
    const auto [trimmedName, trimmedEmail] = inviteClientTrimmed(name, email);
    return !sending && !trimmedName.empty() && !trimmedEmail.empty();
}

std::string inviteClientToast(const std::string& name, std::optional<bool> projectOpen)
{
    return projectOpen.value_or(true) ? I::invitedToast(name) : I::addedWaits(name);
}

InviteClientSheet::InviteClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QDialog(parent), model_(&model), projectId_(projectId)
{
    setObjectName(QStringLiteral("inviteClientSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(I::inviteYourClient));
    setFixedWidth(480);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(24);
    outer->addLayout(content);

    const std::optional<bool> open = projectOpen(model, projectId);
    std::string subtitle;
    if (const auto& store = model.store()) {
        const auto details = store->projectDetails().find(projectId);
        const auto settings = store->projectConcourse().find(projectId);
        if (details != store->projectDetails().end() && settings != store->projectConcourse().end()) {
            subtitle = settings->second.open
                           ? I::whoCanSee(static_cast<std::int64_t>(settings->second.clientPeople.size()),
                                          settings->second.clientCompanyName.value_or(""))
                           : I::emailGoesWhenOpen(details->second.name);
        }
    }
    auto* title = new ThemedLabel(qt(I::inviteYourClient), P::text1, this);
    title->setFont(systemFont(18, QFont::DemiBold));
    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(title);
    if (!subtitle.empty()) heading->addWidget(sheetText(subtitle, 13, P::text3, this));
    content->addLayout(heading);

    const auto fieldRow = [this, content](std::string_view label, QLineEdit*& edit, FieldFrame*& frame,
                                          RefusalLine*& refusal, bool monospaced) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* text = new ThemedLabel(qt(label), P::text2, this);
        text->setFont(systemFont(13));
        text->setFixedSize(104, 28);
        row->addWidget(text, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        edit = framedLineEdit(nullptr, 10);
        edit->setAccessibleName(qt(label));
        edit->setFont(systemFont(monospaced ? 12 : 13, QFont::Normal,
                                 monospaced ? FontDesign::monospaced : FontDesign::standard));
        frame = new FieldFrame(edit, P::sunken, 6, this);
        column->addWidget(frame);
        refusal = new RefusalLine({}, this);
        column->addWidget(refusal);
        row->addLayout(column, 1);
        content->addLayout(row);
        return column;
    };
    auto* nameColumn = fieldRow(I::name, name_, nameFrame_, nameRefusal_, false);
    name_->setObjectName(QStringLiteral("inviteClientName"));
    greeting_ = sheetText(I::greetedByIt, 12, P::text3, this);
    nameColumn->addWidget(greeting_);
    fieldRow(I::emailAddress, email_, emailFrame_, emailRefusal_, true);
    email_->setObjectName(QStringLiteral("inviteClientEmail"));
    inviteRefusal_ = new RefusalLine({}, this);
    content->addWidget(inviteRefusal_);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 12);
    footer->setSpacing(8);
    footer->addStretch(1);
    cancel_ = new StyledButton(SecondaryButtonStyle{}, this);
    cancel_->setText(qt(Copy::Concourse::Share::cancel));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel_);
    send_ = new StyledButton(PrimaryButtonStyle{}, this);
    send_->setObjectName(QStringLiteral("inviteClientSend"));
    send_->setText(qt(open.value_or(true) ? I::sendInvite : I::invite));
    send_->setDefault(true);
    connect(send_, &QPushButton::clicked, this, [this] { send(); });
    footer->addWidget(send_);
    outer->addLayout(footer);

    connect(name_, &QLineEdit::textEdited, this, [this] {
        if (refusal_ && (refusal_->field == Field::name || refusal_->field == Field::invite)) refusal_.reset();
        refresh();
    });
    connect(email_, &QLineEdit::textEdited, this, [this] {
        if (refusal_ && (refusal_->field == Field::email || refusal_->field == Field::invite)) refusal_.reset();
        refresh();
    });
    connect(name_, &QLineEdit::returnPressed, this, [this] { send(); });
    connect(email_, &QLineEdit::returnPressed, this, [this] { send(); });
    refresh();
    name_->setFocus();
}

void InviteClientSheet::send()
{
    const std::string name = name_->text().toStdString();
    const std::string email = email_->text().toStdString();
    if (!model_ || !inviteClientCanSend(name, email, sending_)) return;
    auto [trimmedName, trimmedEmail] = inviteClientTrimmed(name, email);
    sending_ = true;
    refusal_.reset();
    refresh();
    spawn<void>(model_->executor(), runInvite(model_, QPointer<InviteClientSheet>(this), model_->store(), projectId_,
                                              std::move(trimmedName), std::move(trimmedEmail)));
}

void InviteClientSheet::failed(std::optional<ConcourseRefusal> refusal)
{
    sending_ = false;
    refusal_ = std::move(refusal);
    refresh();
}

void InviteClientSheet::refresh()
{
    const auto shows = [this](Field field) { return refusal_ && refusal_->field == field; };
    for (auto [line, field] : {std::pair{nameRefusal_, Field::name}, std::pair{emailRefusal_, Field::email},
                               std::pair{inviteRefusal_, Field::invite}}) {
        line->setVisible(shows(field));
        if (shows(field)) line->setMessage(refusal_->message);
    }
    greeting_->setVisible(!shows(Field::name));
    nameFrame_->setRefused(shows(Field::name));
    emailFrame_->setRefused(shows(Field::email));
    name_->setEnabled(!sending_);
    email_->setEnabled(!sending_);
    cancel_->setEnabled(!sending_);
    send_->setEnabled(inviteClientCanSend(name_->text().toStdString(), email_->text().toStdString(), sending_));
}

void InviteClientSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::raised, *this));
    const int footerTop = send_->geometry().top() - 12;
    painter.fillRect(QRectF(0, footerTop, width(), 1), resolve(P::line, *this));
}

InviteClientSheet* showInviteClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
{
    auto* sheet = new InviteClientSheet(model, projectId, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace kestrove::app
