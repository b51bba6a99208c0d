#include "Kestrove/Requests/RequestDetail.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StatusPill.h"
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
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(qt(text));
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

ThemedLabel* requestDetailLine(const std::string& text, const QFont& font, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

QVBoxLayout* requestDetailStack(QWidget* widget, int spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

Task<void> acceptRequest(QPointer<AppModel> model, QPointer<RequestDetail> view, std::int64_t requestId,
                         std::int64_t projectId)
{
    std::exception_ptr failure;
    if (model && model->store()) {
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
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Reported through the model, the read-only sample too: the view may be gone by now.
    if (failure && model) co_await showRequestFailure(failure, requestId, projectId, *model);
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
    rebuild();
}

void RequestDetail::setRequest(ConcourseRequest request, ProjectDetail project, std::optional<Person> reader)
{
    if (request == request_ && project == project_ && reader == reader_) return;
    request_ = std::move(request);
    project_ = std::move(project);
    reader_ = std::move(reader);
    rebuild();
}

QAbstractButton* RequestDetail::button(RequestAction action) const
{
    const auto found = buttons_.find(action);
    return found == buttons_.end() ? nullptr : found->second;
}

QWidget* RequestDetail::section(QWidget* content)
{
    auto* holder = new QWidget(body_);
    holder->setObjectName(QStringLiteral("requestSection"));
    auto* column = requestDetailStack(holder, 0);
    column->setContentsMargins(0, 16, 0, 0);
    content->setParent(holder);
    column->addWidget(content);
    holder->installEventFilter(this);
    return holder;
}

void RequestDetail::rebuild()
{
    buttons_.clear();
    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (body_) {
        outer->removeWidget(body_);
        body_->hide();
        // Out of the detail at once: a click that rebuilt it may still be on its way out of it.
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    auto* column = requestDetailStack(body_, 20);
    const std::string firstName = requesterFirstName(request_);
    const auto now = model_.wallClock()->now();
    const std::string locale = requestDetailLocale();

    // Header.
    auto* header = new QWidget(body_);
    auto* headerColumn = requestDetailStack(header, 8);
    QFont titleFont = systemFont(22, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.22);
    auto* title = requestDetailText(request_.title, titleFont, RdP::text1, header);
    title->setObjectName(QStringLiteral("requestTitle"));
    readAsHeading(*title);
    headerColumn->addWidget(title);
    if (request_.summary && !request_.summary->empty()) {
        auto* summary = requestDetailText(*request_.summary, systemFont(13), RdP::text2, header);
        summary->setObjectName(QStringLiteral("requestSummary"));
        headerColumn->addWidget(summary);
    }
    column->addWidget(header);

    // The client's words.
    auto* words = new QWidget;
    auto* wordsColumn = requestDetailStack(words, 10);
    wordsColumn->addWidget(new RequestSectionLabel(RdC::inTheirWords(firstName), words));
    auto* quoted = requestDetailText("\u201C" + request_.words + "\u201D", systemFont(13), RdP::text1, words);
    quoted->setObjectName(QStringLiteral("requestWords"));
    wordsColumn->addWidget(quoted);
    for (const auto& followUp : answeredFollowUps(request_)) {
        auto* row = new QWidget(words);
        row->setObjectName(QStringLiteral("requestFollowUp"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* question = requestDetailText(followUp.question, systemFont(13), RdP::text3, row, false);
        question->setFixedWidth(190);
        line->addWidget(question, 0, Qt::AlignTop);
        line->addWidget(requestDetailText(*followUp.answer, systemFont(13), RdP::text1, row), 1, Qt::AlignTop);
        wordsColumn->addWidget(row);
    }
    if (!request_.files.empty()) {
        wordsColumn->addSpacing(4);
        wordsColumn->addWidget(new RequestFiles(model_, request_, words));
    }
    column->addWidget(section(words));

    // Similar Task.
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
        QObject::connect(link, &QAbstractButton::clicked, link,
                         [this, id = request_.similarTask->id] { model_.openTask(id); });
        auto* holder = new QWidget;
        requestDetailStack(holder, 0)->addWidget(pulledBack(link, holder));
        column->addWidget(section(holder));
    } else {
        auto* none = requestDetailLine(std::string(RdC::noSimilarTask), systemFont(13), RdP::text3, nullptr);
        none->setObjectName(QStringLiteral("noSimilarTask"));
        column->addWidget(section(none));
    }

    // Messages.
    if (!request_.messages.empty()) {
        auto* messages = new QWidget;
        messages->setObjectName(QStringLiteral("requestMessages"));
        auto* messagesColumn = requestDetailStack(messages, 14);
        for (const auto& message : messagesInOrder(request_)) {
            auto* item = new QWidget(messages);
            item->setObjectName(QStringLiteral("requestMessage"));
            auto* itemColumn = requestDetailStack(item, 4);
            auto* top = new QHBoxLayout;
            top->setSpacing(6);
            top->addWidget(requestDetailLine(message.author.name, systemFont(12, QFont::Medium), RdP::text2, item));
            auto* time = requestDetailLine(requestTimeText(message.createdAt, now, locale), systemFont(12), RdP::text3,
                                           item);
            time->setObjectName(QStringLiteral("requestMessageTime"));
            time->setToolTip(qt(KestroveTime::dateTime(message.createdAt, model_.timeReference(),
                                                       platform::currentZoneIdentifier(), locale)));
            top->addWidget(time);
            top->addStretch(1);
            itemColumn->addLayout(top);
            itemColumn->addWidget(requestDetailText(message.body, systemFont(13), RdP::text1, item));
            messagesColumn->addWidget(item);
        }
        column->addWidget(section(messages));
    }

    // Decision.
    switch (requestDecisionArea(request_, reader_.has_value())) {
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
            line->addStretch(1);
        }
        column->addWidget(row);
        break;
    }
    case RequestDecisionArea::buttons: {
        auto* row = new QWidget(body_);
        row->setObjectName(QStringLiteral("requestDecisionButtons"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        for (RequestAction action : requestActions(request_.state)) {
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
                line->addSpacing(8);
                line->addStretch(1);
                button = new StyledButton(GhostButtonStyle{}, row);
                button->setText(qt(RdC::declineMenu));
                break;
            }
            if (action != RequestAction::accept)
                QObject::connect(button, &QAbstractButton::clicked, this, [this, action] { decide(action); });
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            buttons_[action] = button;
            line->addWidget(button);
        }
        row->setEnabled(!accepting_);
        column->addWidget(row);
        auto* note = requestDetailText(RdC::choiceNote(firstName), systemFont(12), RdP::text3, body_, false);
        note->setObjectName(QStringLiteral("requestDecideNote"));
        column->addWidget(note);
        break;
    }
    case RequestDecisionArea::readerNote: {
        auto* note = requestDetailLine(RdC::readsRequests(reader_->name), systemFont(13), RdP::text3, body_);
        note->setObjectName(QStringLiteral("requestReaderNote"));
        note->setWordWrap(true);
        column->addWidget(note);
        break;
    }
    case RequestDecisionArea::nothing: break;
    }
    outer->addWidget(body_);
    body_->show();
    updateGeometry();
}

void RequestDetail::accept()
{
    if (accepting_) return;
    accepting_ = true;
    if (auto* row = body_->findChild<QWidget*>(QStringLiteral("requestDecisionButtons"))) row->setEnabled(false);
    spawn(model_.executor(), acceptRequest(QPointer<AppModel>(&model_), QPointer<RequestDetail>(this), request_.id,
                                           project_.id));
}

void RequestDetail::acceptEnded()
{
    accepting_ = false;
    if (auto* row = body_->findChild<QWidget*>(QStringLiteral("requestDecisionButtons"))) row->setEnabled(true);
}

void RequestDetail::decide(RequestAction action)
{
    if (action == RequestAction::accept || sheet_ || accepting_) return;
    const RequestDecision decision = action == RequestAction::join  ? RequestDecision::join
                                     : action == RequestAction::ask ? RequestDecision::ask
                                                                    : RequestDecision::decline;
    QDialog* sheet = showRequestDecisionSheet(model_, decision, request_, project_, this);
    if (!sheet) return;
    deciding_ = action;
    sheet_ = sheet;
    connect(sheet, &QDialog::finished, this, [this] { deciding_.reset(); });
}

void RequestDetail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(card, resolve(RdP::surface, *this));
    // The rule above each section, across the card's content width.
    painter.setPen(QPen(resolve(RdP::line, *this), 1));
    for (const QWidget* holder : body_->findChildren<QWidget*>(QStringLiteral("requestSection"),
                                                               Qt::FindDirectChildrenOnly)) {
        const QPoint top = holder->mapTo(this, QPoint(0, 0));
        const double y = top.y() + 0.5;
        painter.drawLine(QPointF(top.x(), y), QPointF(top.x() + holder->width(), y));
    }
}

void RequestDetail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) update();
}

} // namespace kestrove::app
