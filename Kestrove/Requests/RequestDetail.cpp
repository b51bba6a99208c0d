/*
 * Shows one request as a card and lets the user accept it or open a sheet to join, ask or decline.
 * The constructor and setRequest both lead to place(), which compares the previous record with
 * request_ and updates, replaces or drops the parts that differ. A part's member is null while the
 * part is absent, and buttons_ has entries only while the row of decision buttons stands. accept()
 * marks that row busy and starts the acceptRequest coroutine, which finishes in acceptEnded(). A
 * newer record may arrive in between, so accepting_ also decides whether buttons made meanwhile
 * start out busy.
 */
#include "Kestrove/Requests/RequestDetail.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestDecisionModel.h"
#include "Kestrove/Requests/RequestDecisionSheet.h"
#include "Kestrove/Requests/RequestDetailParts.h"
#include "Kestrove/Requests/RequestFiles.h"
#include "Kestrove/Requests/RequestSheetFrame.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/DateFormatting.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace {

namespace RdP = Tokens::Palette;
namespace RdC = Copy::Requests;

// A wrapping text, selectable unless told otherwise.
ThemedLabel* requestDetailText(const std::string& text, const QFont& font, ThemedColor colour, QWidget* parent,
                               bool selectable = true)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(true);
    // QLabel otherwise detects rich text by itself, and words typed by a client could then be
    // rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(qt(text));
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Neither wraps nor allows selection; callers turn on eliding or wrapping where the text may be
// long.
ThemedLabel* requestDetailLine(const std::string& text, const QFont& font, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

QVBoxLayout* requestDetailStack(QWidget* widget, int spacing)
{
    // Installs itself as the widget's layout, so the widget must not have one yet. The margins are
    // zero because the card's padding comes from the outer layout alone.
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Runs on while the user may close the detail or the model may go, hence the guarded pointers,
// tested again after each wait, and ids passed by value rather than read from the view.
Task<void> acceptRequest(QPointer<AppModel> model, QPointer<RequestDetail> view, std::int64_t requestId,
                         std::int64_t projectId)
{
    std::exception_ptr failure;
    if (model && model->store()) {
        // Held in a local so that the lines after the wait reach the store without going through
        // the model.
        auto store = model->store();
        try {
            const ConcourseRequest answer = co_await store->acceptConcourseRequest(requestId, projectId);
            const auto& details = store->concourseRequestDetails();
            const auto stored = details.find(answer.id);
            const auto identifier =
                acceptedTaskIdentifier(answer, stored == details.end() ? nullptr : &stored->second);
            if (identifier && model)
                model->showToast(RdC::acceptedAs(*identifier), Tone::positive, std::string("checkmark.circle"));
        } catch (const Cancelled&) {
            // A cancelled accept leaves the coroutine here, with no toast, no failure report and
            // no call to acceptEnded.
            throw;
        } catch (...) {
            // Kept for later because a coroutine may not co_await inside a catch block, and
            // reporting the failure has to wait.
            failure = std::current_exception();
        }
    }
    // Reported through the model, the read-only sample too: the view may be gone by now.
    if (failure && model) co_await showRequestFailure(failure, requestId, projectId, *model);
    // Comes after the failure report has finished, so the buttons stay busy until then.
    if (view) view->acceptEnded();
}

std::string requestDetailLocale() { return QLocale().name().toStdString(); }

} // namespace

RequestDetail::RequestDetail(AppModel& model, ConcourseRequest request, ProjectDetail project,
                             std::optional<Person> reader, QWidget* parent)
    : QWidget(parent), model_(model), request_(std::move(request)), project_(std::move(project)),
      reader_(std::move(reader))
{
    setObjectName(QStringLiteral("requestDetail"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(0);
    body_ = new QWidget(this);
    column_ = requestDetailStack(body_, 20);
    outer->addWidget(body_);
    // Three levels down are a section's rows: a message, the answers and files.
    motion_ = new LayoutMotion(*body_, {.depth = 3});
    // No previous record: every part that the request calls for is built, and the reader argument
    // is not consulted.
    place(nullptr, std::nullopt);
}

void RequestDetail::setRequest(ConcourseRequest request, ProjectDetail project, std::optional<Person> reader)
{
    // An identical record starts no motion and touches no widget.
    if (request == request_ && project == project_ && reader == reader_) return;
    // The old record is kept so that place() can compare it with request_, which already holds the
    // new one. The lambda below refers to these locals, so it has to run before this function
    // returns.
    ConcourseRequest was = std::exchange(request_, std::move(request));
    project_ = std::move(project);
    std::optional<Person> wasReader = std::exchange(reader_, std::move(reader));
    // The parts take the newer record in place: a button under the pointer or the keyboard stays;
    // a part that comes or goes plays in the detail's layout motion.
    motion_->play(Animation::standard(), [this, &was, &wasReader] { place(&was, wasReader); });
}

QAbstractButton* RequestDetail::button(RequestAction action) const
{
    // Null when the action is not offered at present.
    const auto found = buttons_.find(action);
    return found == buttons_.end() ? nullptr : found->second;
}

QWidget* RequestDetail::section(QWidget* content)
{
    auto* holder = new QWidget(body_);
    holder->setObjectName(QStringLiteral("requestSection"));
    // The rule along the top is the section's own, so that it glides and fades with it.
    auto* column = requestDetailStack(holder, 0);
    column->addWidget(new Hairline(holder));
    column->addSpacing(15);
    // Content may arrive without a parent; from here the holder owns it, so letting go of the
    // holder removes the content too. The holder itself enters column_ at the end of place().
    content->setParent(holder);
    column->addWidget(content);
    return holder;
}

namespace {

// A part that goes: it fades where it stood while the layout motion closes its room.
void letGo(QWidget*& part)
{
    if (!part) return;
    part->hide();
    // Deletion waits for the event loop, because the part may be the widget whose signal or event
    // is being handled. The caller's pointer is cleared at once, so the code that follows sees the
    // part as absent.
    part->deleteLater();
    part = nullptr;
}

void showWith(QWidget* part, const QWidget& holder)
{
    // Qt leaves a child hidden when it is added to a parent already on screen, so it needs an
    // explicit show. Under a hidden holder nothing is done, as the child appears together with it.
    if (part && holder.isVisible()) part->show();
}

} // namespace

// Brings the parts in line with request_. A null was means the first build; otherwise was and
// wasReader describe what is on screen now. Widgets are changed or replaced first, and the order
// in the column is settled at the end, so the blocks need not care where a new part lands.
void RequestDetail::place(const ConcourseRequest* was, const std::optional<Person>& wasReader)
{
    const std::string firstName = requesterFirstName(request_);
    const Animation& fade = motion(Animation::standard(), reducesMotion());

    // Header.
    if (!header_) {
        header_ = new QWidget(body_);
        auto* headerColumn = requestDetailStack(header_, 8);
        QFont titleFont = systemFont(22, QFont::Bold);
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.22);
        title_ = requestDetailText(request_.title, titleFont, RdP::text1, header_);
        title_->setObjectName(QStringLiteral("requestTitle"));
        readAsHeading(*title_);
        headerColumn->addWidget(title_);
    } else if (title_->text() != qt(request_.title)) {
        crossFadeText(*title_, qt(request_.title), fade);
        // The accessible name is a copy made with the label and does not follow its text.
        title_->setAccessibleName(qt(request_.title));
    }
    // An empty summary counts as none, so it leaves no blank line under the title.
    const bool summarised = request_.summary && !request_.summary->empty();
    if (summarised && summary_) {
        crossFadeText(*summary_, qt(*request_.summary), fade);
        summary_->setAccessibleName(qt(*request_.summary));
    } else if (summarised) {
        summary_ = requestDetailText(*request_.summary, systemFont(13), RdP::text2, header_);
        summary_->setObjectName(QStringLiteral("requestSummary"));
        header_->layout()->addWidget(summary_);
        showWith(summary_, *header_);
    } else if (summary_) {
        // letGo takes a reference to a QWidget pointer, which a label pointer cannot bind to, so a
        // copy is passed and the member is cleared by hand.
        QWidget* gone = summary_;
        summary_ = nullptr;
        letGo(gone);
    }

    // The client's words.
    if (!was || requesterFirstName(*was) != firstName) {
        // The heading carries the first name, so a change of name replaces the whole section; when
        // just the words change, the quoted label is updated in place.
        letGo(words_);
        auto* words = new QWidget;
        wordsColumn_ = requestDetailStack(words, 10);
        wordsColumn_->addWidget(new RequestSectionLabel(RdC::inTheirWords(firstName), words));
        quoted_ = requestDetailText("\u201C" + request_.words + "\u201D", systemFont(13), RdP::text1, words);
        quoted_->setObjectName(QStringLiteral("requestWords"));
        wordsColumn_->addWidget(quoted_);
        // The old extras were children of the section just let go and are deleted with it.
        // Clearing the pointer keeps them from being touched again and makes the next block build
        // new ones.
        extras_ = nullptr;
        words_ = section(words);
        showWith(words_, *body_);
    } else if (request_.words != was->words) {
        const std::string text = "\u201C" + request_.words + "\u201D";
        crossFadeText(*quoted_, qt(text), fade);
        quoted_->setAccessibleName(qt(text));
    }
    // The null test must stay first: on the first build was is null, but extras_ is null too, so
    // was is not dereferenced. The id is compared as well because RequestFiles is made for one
    // request, and two requests could hold equal files.
    if (!extras_ || request_.followUps != was->followUps || request_.files != was->files || request_.id != was->id) {
        letGo(extras_);
        const auto followUps = answeredFollowUps(request_);
        if (!followUps.empty() || !request_.files.empty()) {
            QWidget* holder = quoted_->parentWidget();
            extras_ = new QWidget(holder);
            auto* extraColumn = requestDetailStack(extras_, 10);
            for (const auto& followUp : followUps) {
                auto* row = new QWidget(extras_);
                row->setObjectName(QStringLiteral("requestFollowUp"));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(12);
                auto* question = requestDetailText(followUp.question, systemFont(13), RdP::text3, row, false);
                question->setFixedWidth(190);
                line->addWidget(question, 0, Qt::AlignTop);
                // The answer is dereferenced without a check, so answeredFollowUps must return no
                // entry that lacks one.
                line->addWidget(requestDetailText(*followUp.answer, systemFont(13), RdP::text1, row), 1, Qt::AlignTop);
                extraColumn->addWidget(row);
            }
            if (!request_.files.empty()) {
                extraColumn->addSpacing(4);
                extraColumn->addWidget(new RequestFiles(model_, request_, extras_));
            }
            wordsColumn_->addWidget(extras_);
            showWith(extras_, *holder);
        }
    }

    // Similar Task.
    if (!was || request_.similarTask != was->similarTask) {
        // This section is never missing: it holds either a link to the similar task or a line
        // saying that there is none, so any change swaps one for the other.
        letGo(similar_);
        if (request_.similarTask) {
            auto* link = new TaskLinkButton;
            link->setObjectName(QStringLiteral("similarTaskLink"));
            auto* label =
                requestDetailLine(RdC::looksLike(request_.similarTask->identifier, request_.similarTask->title),
                                  systemFont(13), RdP::text1, link);
            label->setElided(true);
            link->addToRow(label);
            link->finish();
            link->setAccessibleName(label->text());
            // The id is copied into the handler, so the link keeps opening the task it names even
            // if request_ changes before it is replaced.
            QObject::connect(link, &QAbstractButton::clicked, link,
                             [this, id = request_.similarTask->id] { model_.openTask(id); });
            auto* holder = new QWidget;
            requestDetailStack(holder, 0)->addWidget(pulledBack(link, holder));
            similar_ = section(holder);
        } else {
            auto* none = requestDetailLine(std::string(RdC::noSimilarTask), systemFont(13), RdP::text3, nullptr);
            none->setObjectName(QStringLiteral("noSimilarTask"));
            similar_ = section(none);
        }
        showWith(similar_, *body_);
    }

    // Messages, each keeping its row.
    placeMessages();

    // Decision.
    const auto area = requestDecisionArea(request_, reader_.has_value());
    // Compares what the decision area displays: the status in the pill, the task in the link, the
    // first name in the ask button and note, and the reader's name. If all are equal the area is
    // left as it is.
    const bool sameDecision = was && requestDecisionArea(*was, wasReader.has_value()) == area &&
                              was->state == request_.state && was->clientStatus == request_.clientStatus &&
                              was->task == request_.task && requesterFirstName(*was) == firstName &&
                              (wasReader ? wasReader->name : std::string()) == (reader_ ? reader_->name : std::string());
    // A request that stays open keeps its buttons' row (their hover and focus with it) as the
    // buttons it offers change.
    const bool keepsButtons = was && decision_ && area == RequestDecisionArea::buttons &&
                              requestDecisionArea(*was, wasReader.has_value()) == area &&
                              requesterFirstName(*was) == firstName;
    // Tested first, so a standing row is matched rather than rebuilt even when its state changed.
    // When nothing changed, the match finds the buttons in place and alters nothing.
    if (keepsButtons)
        matchDecisionButtons(firstName);
    else if (!sameDecision)
        placeDecision(area, firstName);

    // addWidget appends, so a part made late would end up last. Taking all parts out and adding
    // them again restores the order: when a first message arrives, its section goes above the
    // decision row instead of below the note. removeWidget neither hides nor deletes, so focus and
    // hover survive.
    for (QWidget* part : {header_, words_, similar_, messages_, decision_, decideNote_})
        if (part) column_->removeWidget(part);
    for (QWidget* part : {header_, words_, similar_, messages_, decision_, decideNote_})
        if (part) column_->addWidget(part);
}

void RequestDetail::placeMessages()
{
    const auto inOrder = messagesInOrder(request_);
    if (inOrder.empty()) {
        // The row widgets belong to the section and are deleted with it, so their records are
        // simply dropped.
        messageRows_.clear();
        letGo(messages_);
        return;
    }
    if (!messages_) {
        auto* messages = new QWidget;
        messages->setObjectName(QStringLiteral("requestMessages"));
        messagesColumn_ = requestDetailStack(messages, 14);
        messages_ = section(messages);
        showWith(messages_, *body_);
    }
    QWidget* holder = messagesColumn_->parentWidget();
    // Read once, so that all rows count their times from the same moment.
    const auto now = model_.wallClock()->now();
    const std::string locale = requestDetailLocale();
    std::vector<MessageRow> rows;
    for (const auto& message : inOrder) {
        // Matches on the whole message, so an edited one gets a new row while an unchanged one
        // keeps its widget and any selected text.
        const auto same = std::find_if(messageRows_.begin(), messageRows_.end(),
                                       [&](const MessageRow& row) { return row.message == message; });
        if (same != messageRows_.end()) {
            // The wording depends on the current time, so a kept row needs it again.
            same->time->setText(qt(requestTimeText(message.createdAt, now, locale)));
            rows.push_back(*same);
            // Copied before it is erased, since erasing invalidates the iterator. A claimed row
            // cannot serve a second, equal message, and what remains after the loop are the rows
            // of messages that have gone.
            messageRows_.erase(same);
            continue;
        }
        auto* item = new QWidget(holder);
        item->setObjectName(QStringLiteral("requestMessage"));
        auto* itemColumn = requestDetailStack(item, 4);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        top->addWidget(requestDetailLine(message.author.name, systemFont(12, QFont::Medium), RdP::text2, item));
        auto* time = requestDetailLine(requestTimeText(message.createdAt, now, locale), systemFont(12), RdP::text3, item);
        time->setObjectName(QStringLiteral("requestMessageTime"));
        time->setToolTip(qt(KestroveTime::dateTime(message.createdAt, model_.timeReference(),
                                                   platform::currentZoneIdentifier(), locale)));
        top->addWidget(time);
        top->addStretch(1);
        itemColumn->addLayout(top);
        itemColumn->addWidget(requestDetailText(message.body, systemFont(13), RdP::text1, item));
        showWith(item, *holder);
        rows.push_back({message, item, time});
    }
    for (MessageRow& gone : messageRows_) letGo(gone.row);
    messageRows_ = std::move(rows);
    // Puts kept and new rows into message order, in the same way as place() does with the
    // sections.
    for (const MessageRow& row : messageRows_) messagesColumn_->removeWidget(row.row);
    for (const MessageRow& row : messageRows_) messagesColumn_->addWidget(row.row);
}

// Makes and connects a button but leaves it to the caller to add it to the layout and to buttons_.
// Accept acts directly, while the other three go through decide(), which opens a sheet.
StyledButton* RequestDetail::decisionButton(RequestAction action, const std::string& firstName, QWidget* row)
{
    StyledButton* button = nullptr;
    switch (action) {
    case RequestAction::accept:
        button = new StyledButton(PrimaryButtonStyle{}, row);
        button->setText(qt(RdC::acceptIntoBacklog));
        QObject::connect(button, &QAbstractButton::clicked, this, [this] { accept(); });
        break;
    case RequestAction::join:
        button = new StyledButton(SecondaryButtonStyle{}, row);
        button->setText(qt(RdC::joinWithTaskMenu));
        break;
    case RequestAction::ask:
        button = new StyledButton(SecondaryButtonStyle{}, row);
        button->setText(qt(RdC::askQuestion(firstName)));
        break;
    case RequestAction::decline:
        button = new StyledButton(GhostButtonStyle{}, row);
        button->setText(qt(RdC::declineMenu));
        break;
    }
    if (action != RequestAction::accept)
        QObject::connect(button, &QAbstractButton::clicked, this, [this, action] { decide(action); });
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

void RequestDetail::matchDecisionButtons(const std::string& firstName)
{
    const auto offered = requestActions(request_.state);
    // Relies on decision_ being the row built for the buttons area, whose layout is a QHBoxLayout;
    // place() calls this only when that area was shown before and is still wanted.
    auto* line = static_cast<QHBoxLayout*>(decision_->layout());
    for (auto shown = buttons_.begin(); shown != buttons_.end();) {
        if (std::ranges::find(offered, shown->first) != offered.end()) {
            ++shown;
            continue;
        }
        QWidget* gone = shown->second;
        line->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
        // erase returns the following entry, which keeps the loop valid while it removes.
        shown = buttons_.erase(shown);
    }
    // Each offered button after the one before it; the decline button, always offered, keeps the
    // space before it.
    int next = 0;
    // Positions count layout items, spaces included. If accept stands at 0, the space and stretch
    // at 1 and 2 and decline at 3, a newly offered ask following accept goes in at 1, which leaves
    // it on the left and moves decline to 4.
    for (RequestAction action : offered) {
        auto found = buttons_.find(action);
        if (found == buttons_.end()) {
            StyledButton* button = decisionButton(action, firstName, decision_);
            line->insertWidget(next, button);
            showWith(button, *decision_);
            // Made while the row waits, it waits with it.
            if (accepting_) setBusy(*button, true);
            found = buttons_.emplace(action, button).first;
        }
        next = line->indexOf(found->second) + 1;
    }
}

void RequestDetail::placeDecision(RequestDecisionArea area, const std::string& firstName)
{
    // These buttons are about to go. The map stays empty for every area but the buttons one, and
    // accept() and acceptEnded() rely on that to tell whether a row exists.
    buttons_.clear();
    // Its heir is made below: the keyboard waits for it rather than moving on by itself.
    const QPointer<QWidget> going = decision_;
    // Has to come before letGo, because hiding a widget that holds the focus makes Qt move the
    // focus elsewhere.
    const bool heldFocus = decision_ && letGoOfFocus(*decision_);
    letGo(decision_);
    letGo(decideNote_);
    switch (area) {
    case RequestDecisionArea::outcome: {
        auto* row = new QWidget(body_);
        row->setObjectName(QStringLiteral("requestOutcome"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        const auto look = requestOutcomeLook(request_.state);
        auto* pill = new StatusPill(request_.clientStatus, look.symbol, look.tone, false, false, row);
        pill->setObjectName(QStringLiteral("requestOutcomePill"));
        pill->setAccessibleName(qt(request_.clientStatus));
        line->addWidget(pill);
        if (request_.task) {
            auto* link = new TaskLinkButton;
            link->setObjectName(QStringLiteral("requestTaskLink"));
            auto* identifier = requestDetailLine(request_.task->identifier,
                                                 systemFont(11.5, QFont::Medium, FontDesign::monospaced),
                                                 RdP::accentInk, link);
            link->addToRow(identifier);
            auto* taskTitle = requestDetailLine(request_.task->title, systemFont(13), RdP::text1, link);
            taskTitle->setElided(true);
            link->addToRow(taskTitle);
            link->finish();
            link->setAccessibleName(qt(request_.task->identifier + " " + request_.task->title));
            QObject::connect(link, &QAbstractButton::clicked, link,
                             [this, id = request_.task->id] { model_.openTask(id); });
            line->addWidget(pulledBack(link, row), 1);
        } else {
            // Without a link to fill the row, the stretch keeps the pill at the left.
            line->addStretch(1);
        }
        decision_ = row;
        break;
    }
    case RequestDecisionArea::buttons: {
        auto* row = new QWidget(body_);
        row->setObjectName(QStringLiteral("requestDecisionButtons"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        for (RequestAction action : requestActions(request_.state)) {
            // Decline is set apart: the stretch pushes it to the right edge, and the fixed space
            // keeps a gap when the row is too narrow to stretch.
            if (action == RequestAction::decline) {
                line->addSpacing(8);
                line->addStretch(1);
            }
            StyledButton* button = decisionButton(action, firstName, row);
            buttons_[action] = button;
            line->addWidget(button);
        }
        decision_ = row;
        auto* note = requestDetailText(RdC::choiceNote(firstName), systemFont(12), RdP::text3, body_, false);
        note->setObjectName(QStringLiteral("requestDecideNote"));
        decideNote_ = note;
        break;
    }
    case RequestDecisionArea::readerNote: {
        // reader_ is dereferenced unchecked, so requestDecisionArea must choose this area only
        // when told that there is a reader.
        auto* note = requestDetailLine(RdC::readsRequests(reader_->name), systemFont(13), RdP::text3, body_);
        note->setObjectName(QStringLiteral("requestReaderNote"));
        note->setWordWrap(true);
        decision_ = note;
        break;
    }
    // decision_ stays null, and place() then skips it in the column.
    case RequestDecisionArea::nothing: break;
    }
    showWith(decision_, *body_);
    showWith(decideNote_, *body_);
    if (heldFocus && going) {
        // What takes the buttons' place: the Task the request became part of, else the outcome or
        // the line itself, read where the keyboard rests.
        QWidget* resting = decision_ ? decision_->findChild<QWidget*>(QStringLiteral("requestOutcomePill")) : nullptr;
        // An outcome row offers its pill; a buttons row or reader note has none and stands in
        // itself; with no decision area at all, the title takes the role.
        if (!resting) resting = decision_ ? decision_ : title_;
        passFocusOn(*going, {decision_}, 0, resting);
    }
    // A row made anew while the accept runs waits as the row it took over from did, keeping the
    // keyboard that came to it.
    if (accepting_ && !buttons_.empty()) setBusy(*decision_, true);
}

void RequestDetail::accept()
{
    // A second press while the first accept is running does nothing.
    if (accepting_) return;
    // Set before the spawn: without a store the coroutine has nothing to wait for, and if
    // acceptEnded ran first, the flag would stay set.
    accepting_ = true;
    // The row waits as one; pressed from the keyboard it keeps the keyboard while it waits.
    if (!buttons_.empty()) setBusy(*decision_, true);
    spawn(model_.executor(), acceptRequest(QPointer<AppModel>(&model_), QPointer<RequestDetail>(this), request_.id,
                                           project_.id));
}

void RequestDetail::acceptEnded()
{
    accepting_ = false;
    // The accepted request may have reached setRequest already and replaced the row with an
    // outcome, which leaves nothing to release.
    if (buttons_.empty()) return;
    setBusy(*decision_, false);
    // Buttons that matchDecisionButtons added during the wait were made busy one by one, so
    // releasing the row alone would not cover them.
    for (const auto& shown : buttons_) setBusy(*shown.second, false);
}

void RequestDetail::decide(RequestAction action)
{
    // One sheet at a time, and none while an accept is running, so that two answers to the same
    // request do not overlap.
    if (action == RequestAction::accept || sheet_ || accepting_) return;
    // Accept was turned away above, so the last branch can only mean decline.
    const RequestDecision decision = action == RequestAction::join  ? RequestDecision::join
                                     : action == RequestAction::ask ? RequestDecision::ask
                                                                    : RequestDecision::decline;
    QDialog* sheet = showRequestDecisionSheet(model_, decision, request_, project_, this);
    if (!sheet) return;
    deciding_ = action;
    sheet_ = sheet;
    // With this as the context object, Qt drops the connection if the detail is destroyed before
    // the sheet finishes.
    connect(sheet, &QDialog::finished, this, [this] { deciding_.reset(); });
}

void RequestDetail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    // The colour is resolved at each paint rather than stored, so a palette change needs nothing
    // more than the repaint requested in changeEvent.
    painter.fillPath(card, resolve(RdP::surface, *this));
}

void RequestDetail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) update();
}

} // namespace kestrove::app
