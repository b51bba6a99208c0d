/*
 * Turns the state of a ConnectAgentSheet into a dialog in two steps: connectAgentFace computes a
 * plain value of texts and flags, and showFace builds widgets from it. The sheet's changed signal
 * leads back to showFace, so loading, answering and failing all reach the screen by one path. Deny
 * and Connect go through answer, which starts the sheet's own task and closes the dialog once that
 * task reports delivery. The sheet holds the state of the request; the view keeps just the last
 * face and the widget that shows it.
 */
#include "Kestrove/Agents/ConnectAgentSheetView.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

// The catalogue has no words for these two buttons.
constexpr std::string_view denyText = "Deny";
constexpr std::string_view closeText = "Close";

using Notice = ConnectAgentSheet::Notice;
using SheetStage = ConnectAgentSheet::Stage;

// std::visit picks the overload for the alternative the notice holds, so a new kind of notice
// needs its own overload here. Being signed in changes the wording for a request meant for another
// server and nothing else.
std::string noticeText(const Notice& notice, bool signedIn)
{
    struct Text {
        bool signedIn;
        std::string operator()(const Notice::OtherServer& other) const
        {
            return signedIn ? Copy::Agents::requestForOtherServerSignedIn(other.host)
                            : Copy::Agents::requestForOtherServer(other.host);
        }
        std::string operator()(const Notice::Failed& failed) const { return failed.message; }
        std::string operator()(Notice::Expired) const { return std::string(Copy::Agents::requestExpired); }
        std::string operator()(Notice::Unreachable) const { return std::string(Copy::Agents::agentStoppedWaiting); }
    };
    return std::visit(Text{signedIn}, notice.value);
}

// Without a name, as before the request has loaded, the title falls back to the general one.
std::string titleFor(const std::optional<std::string>& agent)
{
    return agent ? Copy::Agents::connectTitle(*agent) : std::string(Copy::Agents::connectAnAgent);
}

// `parent` must not be null: the colour is resolved against it. The label belongs to `parent` and
// goes when it goes.
QLabel* textLabel(const std::string& text, const char* name, const QFont& font, const ThemedColor& colour,
                  QWidget* parent)
{
    auto* label = new QLabel(QString::fromStdString(text), parent);
    // Left to itself, QLabel guesses whether a string is rich text. Agent names and failure
    // messages pass through here, so a name such as "<b>x</b>" must appear letter for letter.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setWordWrap(true);
    auto palette = label->palette();
    palette.setColor(QPalette::WindowText, resolve(colour, *parent));
    label->setPalette(palette);
    return label;
}

QFont roman(double size)
{
    return brandFont("HaasGrotTextTrial-55Roman", size);
}

} // namespace

// Has no side effects: it reads the sheet and returns a value, so faces can be compared without a
// window. Title and problem are set for any stage, then one branch fills the rest. A stopped
// sheet, for example, gets a statement and `closes`, while `rows` stays empty and `answers` stays
// false.
ConnectAgentFace connectAgentFace(const ConnectAgentSheet& sheet, const std::optional<Account>& account,
                                  std::string_view server)
{
    const auto& request = sheet.request();
    const std::optional<std::string> agent = request ? std::optional(request->agentName) : std::nullopt;
    ConnectAgentFace face;
    face.title = titleFor(agent);
    // Set before the stage is looked at, so a problem shows beside whatever else the face holds.
    face.problem = sheet.problem();
    const auto& stage = sheet.stage().value;
    if (std::holds_alternative<SheetStage::Loading>(stage)) {
        face.busy = std::string(Copy::Agents::loadingRequest);
    } else if (std::holds_alternative<SheetStage::Connecting>(stage)) {
        // Neither busy face sets `answers` or `closes`, so there is no button to send a second
        // answer while the first is on its way.
        face.busy = std::string(Copy::Agents::connecting);
    } else if (const auto* stopped = std::get_if<SheetStage::Stopped>(&stage)) {
        // The name kept in the stopped stage wins over the one in the request. If both are
        // missing, the general title stands.
        face.title = titleFor(stopped->agent ? stopped->agent : agent);
        face.statement = noticeText(stopped->notice, account.has_value());
        face.closes = true;
    } else {
        // Every stage not handled above lands here. The sentence names both sides, so it is left
        // out while the agent or the account is unknown; the rows and buttons still appear.
        if (agent && account) face.statement = Copy::Agents::willWorkAs(*agent, account->name);
        // Signed out, the account row is missing altogether. An account with an empty email
        // address is shown by its name, so the row doesn't end up blank for want of an address.
        if (account)
            face.rows.emplace_back(Copy::Agents::account,
                                   account->emailAddress.empty() ? account->name : account->emailAddress);
        // Added even when `server` is empty, which is what showFace passes while there is no
        // store.
        face.rows.emplace_back(Copy::Agents::server, server);
        if (const auto returnsTo = sheet.returnsTo()) face.rows.emplace_back(Copy::Agents::returnsTo, *returnsTo);
        face.listsPowers = true;
        face.answers = true;
    }
    return face;
}

// A static coroutine with parameters taken by value: they live in its own frame, so nothing it
// uses after the wait depends on the dialog still being there.
struct ConnectAgentSheetView::Answer {
    // The work is done once the agent has the answer; otherwise the sheet says why.
    static Task<void> await(QPointer<ConnectAgentSheetView> view, Task<bool> sending)
    {
        // The dialog may be destroyed during this wait. QPointer turns null when that happens,
        // which is why `view` is tested after the wait and not before it.
        const bool delivered = co_await std::move(sending);
        if (delivered && view) view->accept();
    }
};

// The order matters: the layout must exist before showFace, which calls layout(), and the signal
// is connected before loading starts so that no change goes undrawn.
ConnectAgentSheetView::ConnectAgentSheetView(AppModel& model, const WorkspaceSheet& sheet,
                                             ConnectAgentSheet::Services services, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(440);
    // A Qt child of the dialog, deleted with it; the destructor has nothing to do for it.
    sheet_ = new ConnectAgentSheet(sheet, std::move(services), this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(24, 24, 24, 20);
    connect(sheet_, &ConnectAgentSheet::changed, this, &ConnectAgentSheetView::showFace);
    showFace();
    spawn(model.executor(), sheet_->load());
}

ConnectAgentSheetView::~ConnectAgentSheetView() = default;

// Calls either approve or deny, and both end in accept() once delivered. An accepted dialog
// therefore means that the agent got its answer, not that the answer was yes.
void ConnectAgentSheetView::answer(bool approving)
{
    spawn(model_.executor(), Answer::await(QPointer<ConnectAgentSheetView>(this),
                                           approving ? sheet_->approve() : sheet_->deny()));
}

// Runs once from the constructor and again on each changed signal. It computes the face first and
// stores it, so face() matches what is on screen when this returns.
void ConnectAgentSheetView::showFace()
{
    const auto& store = model_.store();
    // Without a store the app counts as signed out: no account, and an empty server label.
    face_ = connectAgentFace(*sheet_, store ? store->account() : std::nullopt,
                             store ? ConnectLink::hostLabel(store->client().baseURL) : std::string());
    setWindowTitle(QString::fromStdString(face_.title));

    // The faces differ in every part: each is laid out afresh.
    if (content_) {
        // This can run inside a click on one of the old buttons, by way of answer and the changed
        // signal. Deleting the button there would destroy it while its signal is still being sent,
        // so deletion waits for the event loop and the old face is hidden until then.
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // Labels and buttons are made as children of this widget, so dropping it drops the whole face.
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(textLabel(face_.title, "title", brandFont("HaasGrotTextTrial-75Bold", Tokens::TypeScale::size22),
                                Tokens::Palette::text1, content_));
    if (face_.busy)
        column->addWidget(textLabel(*face_.busy, "busy", roman(Tokens::TypeScale::size13), Tokens::Palette::text2,
                                    content_));
    if (face_.statement)
        column->addWidget(textLabel(*face_.statement, "statement", roman(Tokens::TypeScale::size13),
                                    Tokens::Palette::text1, content_));
    if (!face_.rows.empty()) {
        auto* rows = new QFormLayout;
        for (const auto& [name, value] : face_.rows)
            rows->addRow(textLabel(name, "rowLabel", roman(Tokens::TypeScale::size12), Tokens::Palette::text3, content_),
                         textLabel(value, "rowValue", roman(Tokens::TypeScale::size13), Tokens::Palette::text1,
                                   content_));
        column->addLayout(rows);
    }
    if (face_.listsPowers) {
        // Puts a newline before an item once there is text ahead of it: "a" and "b" give "a\nb",
        // with no newline at the end.
        const auto list = [](const auto& items) {
            std::string joined;
            for (const auto& item : items) joined += (joined.empty() ? "" : "\n") + std::string(item);
            return joined;
        };
        auto* powers = new QHBoxLayout;
        powers->setSpacing(24);
        for (const auto& [heading, items] : {std::pair{Copy::Agents::itCan, list(Copy::Agents::canList)},
                                             std::pair{Copy::Agents::itCant, list(Copy::Agents::cannotList)}}) {
            auto* side = new QVBoxLayout;
            side->setSpacing(4);
            side->addWidget(textLabel(std::string(heading), "powersHeading", roman(Tokens::TypeScale::size12),
                                      Tokens::Palette::text3, content_));
            auto* listed = textLabel(items, "powers", roman(Tokens::TypeScale::size13), Tokens::Palette::text2, content_);
            // One short line an item: wrapping would only clip them.
            listed->setWordWrap(false);
            side->addWidget(listed, 0, Qt::AlignTop);
            powers->addLayout(side);
        }
        column->addLayout(powers);
    }
    if (face_.problem)
        column->addWidget(textLabel(*face_.problem, "problem", roman(Tokens::TypeScale::size12),
                                    Tokens::Palette::attention, content_));

    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the trailing
    // edge.
    buttons->addStretch();
    const auto button = [&](std::string_view text, const char* name) {
        auto* made = new QPushButton(qt(text), content_);
        made->setObjectName(QLatin1String(name));
        buttons->addWidget(made);
        return made;
    };
    if (face_.answers) {
        auto* deny = button(denyText, "denyButton");
        // Return connects, whichever button has the focus.
        deny->setAutoDefault(false);
        connect(deny, &QPushButton::clicked, this, [this] { answer(false); });
        auto* approve = button(Copy::Agents::connect, "approveButton");
        // Deny would otherwise be auto-default, as push buttons in a QDialog are, and would take
        // Return while focused.
        approve->setDefault(true);
        connect(approve, &QPushButton::clicked, this, [this] { answer(true); });
    }
    if (face_.closes) {
        auto* close = button(closeText, "closeButton");
        // Closing a stopped sheet rejects the dialog, unlike a delivered answer, which accepts it.
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        answerEscape(*close);
    }
    column->addLayout(buttons);
    layout()->addWidget(content_);
    // A child made after its parent is visible starts hidden, and layouts skip hidden widgets when
    // they work out a size. Showing it first lets adjustSize fit the dialog to the new face.
    content_->show();
    adjustSize();
}

} // namespace kestrove::app
