// The composer's work that outlives it: reading and uploading attached files, and sending the
// question. Each holds the composer's state by shared pointer and the model by QPointer; a view
// that went no longer hears of it.

#include "Kestrove/Decisions/QuestionComposer.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAskFiles.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"
#include "Platform/Uuid.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <utility>

namespace kestrove::app {

namespace {

// The outcome of one read: `bytes` counts only when `read` is true, and `reason` is filled on each
// failing return. An empty file gives `read` true with no bytes, so emptiness is no sign of
// failure.
struct AskFileRead {
    bool read = false;
    std::string bytes;
    std::string reason;
};

// Runs through offMain, so it takes the path by value and touches no composer state. A path that
// does not exist passes the regular-file check and fails at open, which supplies the reason.
AskFileRead readAskFileOffMain(std::string path)
{
    AskFileRead result;
    QFile file(QString::fromStdString(path));
    // A pipe or a device could keep the reader waiting for ever.
    if (QFileInfo(file).exists() && !QFileInfo(file).isFile()) {
        result.reason = std::string(Copy::AskFiles::notARegularFile);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString().toStdString();
        return result;
    }
    // One byte past the limit tells a file that grew after it was measured (or whose size was
    // unknown): it is never held whole.
    const QByteArray bytes = file.read(QuestionFile::maxBytes + 1);
    // A failed read can look like a short or empty one, so the error is asked for separately;
    // without this a file cut short would be uploaded as if whole.
    if (file.error() != QFileDevice::NoError) {
        result.reason = file.errorString().toStdString();
        return result;
    }
    if (bytes.size() > QuestionFile::maxBytes) {
        result.reason = std::string(Copy::AskFiles::grewTooLarge);
        return result;
    }
    result.read = true;
    result.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return result;
}

std::optional<QImage> askThumbnailOffMain(std::shared_ptr<const std::string> bytes)
{
    return makeQuestionFileThumbnail(*bytes);
}

// A folder, a device or a missing path gives no size rather than 0, which would read as an empty
// file.
std::optional<std::int64_t> askFileSizeOnDisk(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) return std::nullopt;
    return info.size();
}

// The upload inside the model's perform: keeps the answer; a failure of a file no longer listed
// is nobody's concern.
Task<void> uploadAskFileOperation(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::string filename,
                                  std::shared_ptr<const std::string> bytes,
                                  std::shared_ptr<std::optional<UploadedQuestionFile>> kept,
                                  std::shared_ptr<QuestionComposerState> state, std::string fileId)
{
    std::exception_ptr failure;
    try {
        *kept = co_await store->uploadQuestionFile(taskId, std::move(filename), *bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    // Rethrowing lets the model's perform see the upload fail. When the file was removed meanwhile
    // the failure is dropped and the operation ends normally, with `kept` still empty.
    if (failure && state->file(fileId)) std::rethrow_exception(failure);
}

// Carries one file from disk to the server: read, then preview for a picture, then upload. The
// list may change during a co_await, so the file is looked up by id whenever its record is
// touched, and no pointer to it is kept across a wait; a removed file is simply not found.
Task<void> uploadAskFile(QPointer<AppModel> model, std::shared_ptr<QuestionComposerState> state, std::string fileId,
                         std::string filename, std::string path, bool picture)
{
    auto read = co_await offMain(&readAskFileOffMain, std::move(path));
    if (!read.read) {
        if (auto* file = state->file(fileId)) {
            file->state = AskFile::State::failed;
            state->notify();
        }
        if (model)
            model->showToast(Copy::AskFiles::couldNotRead(filename, read.reason), Tone::error,
                             "exclamationmark.octagon");
        co_return;
    }
    auto bytes = std::make_shared<const std::string>(std::move(read.bytes));
    if (picture) {
        auto preview = co_await offMain(&askThumbnailOffMain, bytes);
        auto* file = state->file(fileId);
        // A preview that could not be made changes nothing else: the upload goes ahead and
        // `preview` stays empty.
        if (preview && file) {
            file->preview = std::move(*preview);
            state->notify();
        }
    }
    // Carries the answer out of the operation; its being empty afterwards is the sign of failure.
    // A missing model, a missing store and a refused upload therefore all end in `failed` below.
    auto kept = std::make_shared<std::optional<UploadedQuestionFile>>();
    if (model) {
        if (auto store = model->store()) {
            // The lambda is not itself a coroutine: it copies its captures into the parameters of
            // one, so the upload does not depend on the lambda staying alive.
            AppModel::Operation upload = [store, taskId = state->taskId, filename, bytes, kept, state, fileId] {
                return uploadAskFileOperation(store, taskId, filename, bytes, kept, state, fileId);
            };
            co_await model->perform(std::nullopt, upload);
        }
    }
    auto* file = state->file(fileId);
    if (!file) co_return;
    if (*kept) {
        file->state = AskFile::State::uploaded;
        file->signedId = (*kept)->signedId;
        file->byteSize = (*kept)->byteSize;
    } else {
        file->state = AskFile::State::failed;
    }
    state->notify();
}

// What a send needs, copied when it starts, so later changes to the draft do not reach it.
// `questionId` is set for an edit and empty for a new question.
struct QuestionSend {
    std::int64_t taskId = 0;
    std::optional<std::int64_t> questionId;
    std::string body;
    QuestionMentions mentions;
    std::vector<std::string> signedIds;
};

Task<void> sendQuestionWork(QPointer<AppModel> model, std::shared_ptr<QuestionComposerState> state,
                            QPointer<QuestionComposer> view, std::function<void()> finished, QuestionSend request)
{
    std::exception_ptr failure;
    auto store = model ? model->store() : nullptr;
    if (!store) {
        state->sending = false;
        state->notify();
        co_return;
    }
    try {
        // An edit passes neither signed ids nor the agent mention to the store; only a new
        // question does.
        if (request.questionId)
            (void)co_await store->editQuestion(request.taskId, *request.questionId, request.body,
                                         request.mentions.personIds, request.mentions.everyone);
        else
            (void)co_await store->askQuestion(request.taskId, request.body, request.mentions.personIds, request.signedIds,
                                        request.mentions.agent, request.mentions.everyone);
    } catch (...) {
        failure = std::current_exception();
    }
    state->sending = false;
    if (!failure) {
        if (request.questionId) {
            state->notify();
            if (view && finished) finished();
        } else {
            if (view) {
                view->cancel();
            } else {
                // With no view to cancel, the shared state is emptied here field by field, so that
                // whatever still holds it does not keep the words and files of a question already
                // sent.
                state->draft.clear();
                state->chosen.clear();
                state->files.clear();
                state->picker = {};
                state->problem.reset();
                state->open = false;
            }
        }
        co_return;
    }
    const auto shown = questionSendFailure(failure);
    switch (shown.shown) {
    case QuestionSendFailure::Shown::underField:
        state->problem = shown.message;
        state->notify();
        if (view && view->field()) view->field()->setFocus(movedFocusReason());
        break;
    case QuestionSendFailure::Shown::reported:
        state->notify();
        if (model) {
            // Thrown again to get the exception back as a WorkspaceError, which showError is
            // given. questionSendFailure must answer `reported` for that type only: another type
            // would pass this handler and leave the coroutine.
            try {
                std::rethrow_exception(failure);
            } catch (const WorkspaceError& error) {
                model->showError(error);
            }
        }
        break;
    case QuestionSendFailure::Shown::toast:
        state->notify();
        if (model) model->showToast(shown.message, Tone::error, "exclamationmark.octagon");
        break;
    }
}

} // namespace

void QuestionComposer::addFiles(const std::vector<QUrl>& urls)
{
    if (editing_) return;
    expandAnimated();
    std::vector<AskFileOffer> offers;
    // Kept parallel to `offers`, because an upload names its offer by index. If the second of
    // three offers is refused for its size, the uploads hold offers 0 and 2, and paths[2] is still
    // the third file's.
    std::vector<QString> paths;
    for (const auto& url : urls) {
        const QString path = url.toLocalFile();
        paths.push_back(path);
        offers.push_back({url.fileName().toStdString(), askFileSizeOnDisk(path)});
    }
    auto intake = takeAskFiles(state_->files, offers, [] { return platform::makeUuid(); });
    // The new list is stored before any upload starts, since each upload finds its file in
    // `state_` by id.
    state_->files = std::move(intake.files);
    refresh();
    for (const auto& upload : intake.uploads) {
        const auto* file = state_->file(upload.fileId);
        spawn(model_.executor(), uploadAskFile(QPointer<AppModel>(&model_), state_, upload.fileId, file->filename,
                                               paths[upload.offer].toStdString(), file->isPicture));
    }
    for (auto& notice : intake.notices) model_.showToast(std::move(notice), Tone::attention, "exclamationmark.circle");
}

void QuestionComposer::openFilePanel()
{
    if (editing_) return;
    expandAnimated();
    if (state_->importing) return;
    state_->importing = true;
    auto* chooser = new QFileDialog(this);
    chooser->setObjectName(QStringLiteral("questionComposerFilePanel"));
    chooser->setFileMode(QFileDialog::ExistingFiles);
    chooser->setWindowTitle(qt(Copy::AskFiles::chooseFiles));
    connect(chooser, &QFileDialog::urlsSelected, this, [this](const QList<QUrl>& picked) {
        addFiles(std::vector<QUrl>(picked.begin(), picked.end()));
    });
    // The dialog finishes on accept and on cancel, so `importing` is released either way. The weak
    // pointer keeps this connection from prolonging the state's life.
    connect(chooser, &QDialog::finished, this, [state = std::weak_ptr<QuestionComposerState>(state_)] {
        if (auto held = state.lock()) held->importing = false;
    });
    spawn(model_.executor(), presentSheet(chooser));
}

void QuestionComposer::send()
{
    if (!canSend()) return;
    QuestionSend request;
    request.taskId = task_.id;
    if (editing_) request.questionId = editing_->id;
    // Mentions are resolved from the trimmed text that is sent, not from the raw draft, so the two
    // agree.
    request.body = platform::trimmed(state_->draft);
    request.mentions = resolveQuestionMentions(request.body, knownCandidates());
    if (!editing_) request.signedIds = askSignedIds(state_->files);
    state_->sending = true;
    refresh();
    spawn(model_.executor(), sendQuestionWork(QPointer<AppModel>(&model_), state_, QPointer<QuestionComposer>(this),
                                              finished_, std::move(request)));
}

} // namespace kestrove::app
