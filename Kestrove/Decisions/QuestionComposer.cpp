#include "Kestrove/Decisions/QuestionComposer.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Views/RefusalLine.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/MentionPicker.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextEntry.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Decisions/AskFileChip.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Decisions/QuestionComposerStart.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Copy/CopyAskFiles.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr double composerRadius = 10;
constexpr int composerFieldLines = 12;
constexpr double composerTextSize = 13;

std::optional<Person> composerAccountPerson(const AppModel& model)
{
    const auto store = model.store();
    if (!store || !store->account()) return std::nullopt;
    const auto& account = *store->account();
    return Person{account.id, account.name, account.initials, account.kind};
}

// The plain button of the prompt row: the account's avatar, the prompt and a flexible space.
class ComposerPromptButton final : public QAbstractButton {
public:
    explicit ComposerPromptButton(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 8);
        setCursor(Qt::PointingHandCursor);
        // Reached by Tab, so that a question can be asked from the keyboard; a click leaves the
        // focus to the field it opens.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return QSize(200, 28); }
    QSize minimumSizeHint() const override { return QSize(60, 24); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

AskFile* QuestionComposerState::file(const std::string& id)
{
    const auto found = std::find_if(files.begin(), files.end(), [&](const AskFile& held) { return held.id == id; });
    return found == files.end() ? nullptr : &*found;
}

// A rounded body in the look's fill and border.
class QuestionComposer::Face final : public QWidget {
public:
    explicit Face(QWidget* parent) : QWidget(parent)
    {
        ControlLook first;
        first.fill = P::surface;
        first.border = P::line;
        fade_ = new ControlFade(first, [this] { update(); }, this);
    }
    // Hover, focus and drops change the look on the release motion once the face is on screen.
    void setLook(ThemedColor fill, ThemedColor border, double width)
    {
        ControlLook next;
        next.fill = fill;
        next.border = border;
        next.borderWidth = width;
        if (next == fade_->target()) return;
        const ControlTransition release = reducesMotion() ? ControlTransitions::reduced : ControlTransitions::hover;
        fade_->moveTo(next, isVisible() ? std::optional(release) : std::nullopt);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ControlLook& now = fade_->current();
        paintRoundedBody(painter, QRectF(rect()), composerRadius, *this, now.fill, now.border, now.borderWidth);
    }

private:
    ControlFade* fade_ = nullptr;
};

// The plain text field: no frame, no background, from 1 to 12 lines high, then it scrolls.
class QuestionComposer::Field final : public QPlainTextEdit {
public:
    explicit Field(QWidget* parent) : QPlainTextEdit(parent), mark_(*this)
    {
        setFrameShape(QFrame::NoFrame);
        setFont(systemFont(composerTextSize));
        setTabChangesFocus(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        setAccessibleName(qt(Copy::AskFiles::fieldLabel));
        connect(this, &QPlainTextEdit::textChanged, this, &Field::fit);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &Field::fit);
        fit();
    }
    TextEntryMark& mark() noexcept { return mark_; }
    void recolour()
    {
        QPalette colours = palette();
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, resolve(P::text1, *this));
        colours.setColor(QPalette::PlaceholderText, resolve(P::text3, *this));
        if (colours != palette()) setPalette(colours);
    }
    void fit()
    {
        const int lines =
            std::clamp(static_cast<int>(std::lround(document()->documentLayout()->documentSize().height())), 1,
                       composerFieldLines);
        const int height = lines * fontMetrics().lineSpacing() + 4;
        if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fit();
    }

private:
    TextEntryMark mark_;
};

QuestionComposer::QuestionComposer(AppModel& model, TaskDetail task, std::optional<TaskQuestion> editing,
                                   std::function<void()> finished, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), editing_(std::move(editing)),
      finished_(std::move(finished)), state_(std::make_shared<QuestionComposerState>())
{
    setObjectName(QStringLiteral("questionComposer"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    state_->taskId = task_.id;
    const auto start = QuestionComposerStart::make(editing_);
    state_->open = start.open;
    state_->draft = start.draft;
    state_->chosen = start.chosen;
    state_->picker = start.picker;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildPrompt();
    buildEditor();
    column->addWidget(promptRow_);
    column->addWidget(editor_);
    faceMotion_ = new LayoutMotion(*this);

    // A list that opens is new to the ear, as one that narrows.
    pickerTelling_.show(this, QString(), [] { return QString(); });
    // After the composer's own key filter, so that the panel sees its keys first.
    keys_ = new MentionKeyFilter(
        *field_, state_->picker,
        {[this] { return pickerRows_ ? static_cast<int>(mentionRowCount(*pickerRows_)) : 0; },
         [this] { return state_->draft; },
         [this](int selection) {
             if (!pickerRows_) return;
             const auto joined = joinedMentionRows(*pickerRows_);
             if (selection >= 0 && selection < static_cast<int>(joined.size()))
                 choose(joined[static_cast<std::size_t>(selection)]);
         },
         [this] { refresh(); },
         [this](int selection) {
             const QWidget* row = picker_ ? picker_->row(selection) : nullptr;
             return row ? row->accessibleName() : QString();
         }});

    watch_ = new StoreWatch(model_, this);
    connect(watch_, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::account:
        case StoreProperty::people:
        case StoreProperty::projectDetails:
        case StoreProperty::taskDetails:
        case StoreProperty::connection: refresh(); break;
        default: break;
        }
    });
    state_->changed = [self = QPointer<QuestionComposer>(this)] {
        if (self) self->refresh();
    };
    settingText_ = true;
    field_->setPlainText(qt(state_->draft));
    field_->moveCursor(QTextCursor::End);
    settingText_ = false;
    refresh();
}

QuestionComposer::~QuestionComposer()
{
    state_->changed = nullptr;
    // The key filter holds the picker state by reference: it goes before the state can.
    delete keys_;
    keys_ = nullptr;
    if (picker_) picker_->deleteLater();
}

void QuestionComposer::buildPrompt()
{
    promptRow_ = new Face(this);
    promptRow_->setObjectName(QStringLiteral("questionComposerPrompt"));
    promptRow_->setFixedHeight(44);
    promptRow_->setAttribute(Qt::WA_Hover);
    promptRow_->installEventFilter(this);
    auto* row = new QHBoxLayout(promptRow_);
    row->setContentsMargins(10, 0, 6, 0);
    row->setSpacing(10);

    promptButton_ = new ComposerPromptButton(promptRow_);
    promptButton_->setAccessibleName(qt(Copy::Questions::askPlaceholder));
    auto* inner = new QHBoxLayout(promptButton_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(10);
    auto* prompt = new ThemedLabel(qt(Copy::Questions::askPlaceholder), P::text3, promptButton_);
    prompt->setObjectName(QStringLiteral("questionComposerPromptText"));
    prompt->setFont(systemFont(composerTextSize));
    prompt->setElided(true);
    prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(prompt, 1);
    inner->addSpacing(8);
    connect(promptButton_, &QAbstractButton::clicked, this, [this] { expandAnimated(); });
    row->addWidget(promptButton_, 1);

    const auto makeAttach = [this](QWidget* parent) {
        auto* attach = new IconButton(IconButtonStyle{28}, parent);
        attach->setObjectName(QStringLiteral("questionComposerAttach"));
        attach->setGlyph([attach](QPainter& painter, const QRectF& box, const QColor&) {
            const QRectF glyph(box.center().x() - 6.5, box.center().y() - 6.5, 13, 13);
            drawSymbol(painter, "paperclip", glyph, resolve(P::text2, *attach), 1.15);
        });
        attach->setToolTip(qt(Copy::AskFiles::attachHelp));
        attach->setAccessibleName(qt(Copy::AskFiles::attachLabel));
        connect(attach, &QAbstractButton::clicked, this, [this] { openFilePanel(); });
        return attach;
    };
    promptAttach_ = makeAttach(promptRow_);
    row->addWidget(promptAttach_, 0, Qt::AlignVCenter);
    promptSend_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, promptRow_);
    promptSend_->setText(qt(editing_ ? Copy::AskFiles::save : Copy::AskFiles::ask));
    promptSend_->setEnabled(false);
    row->addWidget(promptSend_, 0, Qt::AlignVCenter);

    editorAttach_ = makeAttach(nullptr);
}

void QuestionComposer::buildEditor()
{
    editor_ = new Face(this);
    editor_->setObjectName(QStringLiteral("questionComposerEditor"));
    auto* column = new QVBoxLayout(editor_);
    column->setContentsMargins(12, 10, 10, 8);
    column->setSpacing(10);

    // The account's avatar beside the field and the problem line.
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    first->setAlignment(Qt::AlignTop);
    avatarColumn_ = new QWidget(editor_);
    avatarColumn_->setObjectName(QStringLiteral("questionComposerAvatarColumn"));
    avatarColumn_->setFixedWidth(24);
    new QVBoxLayout(avatarColumn_);
    avatarColumn_->layout()->setContentsMargins(0, 0, 0, 0);
    first->addWidget(avatarColumn_, 0, Qt::AlignTop);
    auto* textColumn = new QVBoxLayout;
    textColumn->setContentsMargins(0, 2, 0, 0);
    textColumn->setSpacing(6);
    field_ = new Field(editor_);
    field_->setObjectName(QStringLiteral("questionComposerField"));
    setFieldPrompt(*field_, qt(Copy::Questions::askPlaceholder));
    field_->installEventFilter(this);
    field_->viewport()->installEventFilter(this);
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_) fieldEdited();
    });
    textColumn->addWidget(field_);

    first->addLayout(textColumn, 1);
    column->addLayout(first);
    // The problem line under the field fades in and out on the settle motion; going, it keeps its
    // room while it fades and the room closes with it.
    problemRows_ = new KeyedRows(*textColumn, 1, KeyedRows::Motion{ShiftFade{}, Animation::standard()});

    filesRow_ = new QWidget(editor_);
    filesRow_->setObjectName(QStringLiteral("questionComposerFiles"));
    // Each chip keeps room for its remove button above and after it: with it the gaps are 10.
    filesFlow_ = new FlowLayout(filesRow_, 10 - AskFileChip::overhang, 10 - AskFileChip::overhang);
    filesFlow_->setContentsMargins(34, 0, 0, 0);
    // Chips come and go fading where they stand; the others glide to their new places.
    fileChips_ = new KeyedRows(*filesFlow_);
    filesRow_->hide();
    filesRow_->installEventFilter(this);
    column->addWidget(filesRow_);
    // The row comes without a fade of its own, its chips fading in; it goes as a fading picture.
    filesMotion_ = new LayoutMotion(*editor_, {1, [this](const QWidget& widget) -> std::optional<ShiftFade> {
                                                   if (&widget == filesRow_ && widget.isVisible()) return std::nullopt;
                                                   return ShiftFade{};
                                               }});

    // The action bar is a box of its own: its status plays on the release curve, and what fades
    // out of it glides with the bar as the files' room opens or closes above.
    bar_ = new QWidget(editor_);
    bar_->setObjectName(QStringLiteral("questionComposerBar"));
    auto* bar = new QHBoxLayout(bar_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    editorAttach_->setParent(bar_);
    bar->addWidget(editorAttach_, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    bar->addSpacing(8);
    status_ = new ThemedLabel(QString(), P::text3, bar_);
    status_->setObjectName(QStringLiteral("questionComposerStatus"));
    status_->setFont(systemFont(12));
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status_->setMaximumHeight(QFontMetrics(status_->font()).lineSpacing() * 2 + 2);
    status_->hide();
    bar->addWidget(status_, 0, Qt::AlignVCenter);
    cancel_ = new StyledButton(GhostButtonStyle{ControlSize::small}, bar_);
    cancel_->setText(qt(Copy::AskFiles::cancel));
    connect(cancel_, &QAbstractButton::clicked, this, [this] { cancel(); });
    bar->addWidget(cancel_, 0, Qt::AlignVCenter);
    auto* sendKeys = new KeyHint("\u2318\u21A9", bar_);
    bar->addWidget(sendKeys, 0, Qt::AlignVCenter);
    send_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, bar_);
    send_->setObjectName(QStringLiteral("questionComposerSend"));
    tellKeysOf(*sendKeys, *send_);
    send_->setText(qt(editing_ ? Copy::AskFiles::save : Copy::AskFiles::ask));
    connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
    bar->addWidget(send_, 0, Qt::AlignVCenter);
    column->addWidget(bar_);
    // The status fades by itself, so that its fades keep to the release curve even when the bar
    // is moved by a change already playing around it.
    barMotion_ = new LayoutMotion(*bar_, {1, [this](const QWidget& widget) -> std::optional<ShiftFade> {
                                              if (&widget == status_) return std::nullopt;
                                              return ShiftFade{};
                                          }});
    LayoutMotion::setSizeFollows(*status_);
}

QWidget* QuestionComposer::promptRow() const noexcept
{
    return promptRow_;
}

QWidget* QuestionComposer::editor() const noexcept
{
    return editor_;
}

const TaskDetail& QuestionComposer::currentTask() const
{
    // The host hands over the Task once; the store holds its latest state.
    if (const auto store = model_.store()) {
        const auto& details = store->taskDetails();
        const auto found = details.find(task_.id);
        if (found != details.end()) return found->second;
    }
    return task_;
}

bool QuestionComposer::fieldFocused() const
{
    return field_->hasFocus();
}

QuestionComposerLook QuestionComposer::look() const
{
    QuestionComposerInputs inputs;
    inputs.open = state_->open;
    if (editing_) inputs.editedBody = editing_->body;
    inputs.draft = state_->draft;
    inputs.files = &state_->files;
    inputs.sending = state_->sending;
    inputs.problem = state_->problem;
    inputs.focused = fieldFocused();
    inputs.dropping = state_->dropping;
    inputs.hovered = state_->hovered;
    inputs.hasAccount = composerAccountPerson(model_).has_value();
    return questionComposerLook(inputs);
}

MentionCandidates::Lists QuestionComposer::candidateLists() const
{
    const auto store = model_.store();
    const auto& task = currentTask();
    if (!store) return questionCandidateLists(task, nullptr, {}, std::nullopt);
    std::optional<std::int64_t> accountId;
    if (store->account()) accountId = store->account()->id;
    return questionCandidateLists(task, store->projectDetail(task), store->people(), accountId);
}

std::optional<MentionCandidates::Lists> QuestionComposer::shownRows() const
{
    return shownMentionRows(state_->picker, state_->draft, candidateLists());
}

std::vector<MentionCandidate> QuestionComposer::knownCandidates() const
{
    return knownMentionCandidates(state_->chosen, candidateLists());
}

QAbstractButton* QuestionComposer::attachButton() const
{
    return state_->open ? editorAttach_ : promptAttach_;
}

bool QuestionComposer::canSend() const
{
    return questionCanSend(state_->draft, state_->files, state_->sending,
                           editing_ ? std::optional<std::string>(editing_->body) : std::nullopt);
}

void QuestionComposer::expand()
{
    state_->problem.reset();
    state_->open = true;
    refresh();
}

void QuestionComposer::expandAnimated()
{
    if (!state_->open) expand();
}

void QuestionComposer::reset()
{
    auto& state = *state_;
    state.draft.clear();
    state.chosen.clear();
    state.files.clear();
    state.picker = {};
    state.problem.reset();
    state.open = false;
    settingText_ = true;
    field_->clear();
    settingText_ = false;
    refresh();
}

void QuestionComposer::cancel()
{
    if (editing_) {
        if (finished_) finished_();
        return;
    }
    reset();
}

bool QuestionComposer::escapePressed()
{
    if (!escapeCancelsComposer(state_->draft, state_->files)) return false;
    cancel();
    return true;
}

void QuestionComposer::setDraft(const std::string& draft)
{
    field_->setPlainText(qt(draft));
    field_->moveCursor(QTextCursor::End);
}

void QuestionComposer::fieldEdited()
{
    state_->draft = field_->toPlainText().toStdString();
    state_->picker.textChanged(state_->draft);
    state_->problem.reset();
    refresh();
}

void QuestionComposer::choose(const MentionCandidate& candidate)
{
    auto choice = chooseQuestionMention(state_->draft, state_->chosen, candidate);
    if (!choice) return;
    state_->chosen = std::move(choice->chosen);
    // The new text goes through the field like typing: the selection goes back to the first row
    // and a problem shown goes.
    setDraft(choice->draft);
    focusField();
}

void QuestionComposer::focusField()
{
    if (!field_->isVisible()) return;
    field_->setFocus(Qt::OtherFocusReason);
}

void QuestionComposer::setDropping(bool dropping)
{
    if (state_->dropping == dropping) return;
    state_->dropping = dropping;
    refresh();
}

void QuestionComposer::refresh()
{
    const auto shown = look();
    const bool opened = shown.open && !wasOpen_;
    // After the first drawing, the two faces replace each other in a fade on the settle motion, the
    // one that goes fading where it stood, while the composer's height follows the same curve; what
    // changes on the way (the files that opened it) joins the motion.
    const bool faceChanged = refreshed_ && shown.open != wasOpen_ && isVisible();
    refreshed_ = true;
    wasOpen_ = shown.open;
    if (faceChanged || faceMotion_->playing())
        faceMotion_->play(Animation::standard(), [this, &shown] { showLook(shown); });
    else
        showLook(shown);
    if (opened) focusField();
}

void QuestionComposer::showLook(const QuestionComposerLook& shown)
{
    promptRow_->setVisible(!shown.open);
    editor_->setVisible(shown.open);
    promptRow_->setLook(shown.open ? P::surface : shown.fill, shown.open ? P::line : shown.border,
                        shown.open ? 1 : shown.borderWidth);
    editor_->setLook(shown.fill, shown.border, shown.borderWidth);
    static_cast<QVBoxLayout*>(editor_->layout())->setSpacing(shown.spacing);
    static_cast<Field*>(field_)->recolour();

    refreshAvatars();
    editorAttach_->setVisible(shown.showsAttach);
    promptAttach_->setVisible(shown.showsAttach);
    send_->setText(qt(shown.sendTitle));
    setBusy(*send_, state_->sending, shown.sendEnabled);
    refreshProblem(shown.problem);
    refreshFiles(shown.status);
    refreshPicker();
}

namespace {

const RowKey& questionComposerProblemKey()
{
    static const RowKey key(std::string("problem"));
    return key;
}

} // namespace

void QuestionComposer::refreshProblem(const std::optional<std::string>& problem)
{
    std::vector<RowKey> ids;
    if (problem) ids.push_back(questionComposerProblemKey());
    problemRows_->setRows(
        ids,
        [this, &problem](const RowKey&, std::size_t) -> QWidget* {
            // Told as it comes, the focus staying in the field.
            auto* line = new RefusalLine(attentionLook(), *problem, editor_);
            line->setObjectName(QStringLiteral("questionComposerProblem"));
            line->messageLabel()->setObjectName(QStringLiteral("questionComposerProblemText"));
            return line;
        },
        [&problem](const RowKey&, QWidget& line, std::size_t) {
            static_cast<RefusalLine&>(line).setMessage(*problem);
            return true;
        });
}

QWidget* QuestionComposer::problemLine() const
{
    return problemRows_->row(questionComposerProblemKey());
}

QLabel* QuestionComposer::problemLabel() const
{
    QWidget* line = problemLine();
    return line ? line->findChild<QLabel*>(QStringLiteral("questionComposerProblemText")) : nullptr;
}

void QuestionComposer::refreshAvatars()
{
    const auto person = composerAccountPerson(model_);
    std::optional<std::pair<std::int64_t, std::string>> key;
    if (person) key.emplace(person->id, person->initials);
    if (avatarsMade_ && key == avatarFor_) return;
    avatarsMade_ = true;
    avatarFor_ = key;
    delete promptAvatar_;
    delete editorAvatar_;
    promptAvatar_ = editorAvatar_ = nullptr;
    if (person) {
        editorAvatar_ = new Avatar(*person, 24, AvatarRole::plain, avatarColumn_);
        avatarColumn_->layout()->addWidget(editorAvatar_);
        promptAvatar_ = new Avatar(*person, 24, AvatarRole::plain, promptButton_);
        static_cast<QHBoxLayout*>(promptButton_->layout())->insertWidget(0, promptAvatar_, 0, Qt::AlignVCenter);
    }
    avatarColumn_->setVisible(person.has_value());
}

void QuestionComposer::refreshFiles(const std::optional<std::string>& status)
{
    // The row of files comes and goes with what is under it gliding and the editor's height
    // following; the status its files give changes within that, so that the bar it plays in is
    // moved by it.
    filesMotion_->play(Animation::standard(), [this, &status] {
        placeFiles();
        refreshStatus(status);
    });
}

void QuestionComposer::refreshStatus(const std::optional<std::string>& status)
{
    // The status plays the action bar on the release curve: it fades in and out, and new words
    // cross-fade as the label takes their size.
    const QString text = status ? qt(*status) : QString();
    const bool was = !status_->isHidden();
    if (was == status.has_value() && (!status || status_->text() == text)) return;
    const bool animated = isVisible() && editor_->isVisible();
    const Animation& release = motion(Animation::quick(), reducesMotion());
    // Going, its picture stands in the bar, gliding with it.
    if (animated && was && !status) fadeOutWhereItStood(*status_, QSizeF(0, 0), release, bar_);
    barMotion_->play(
        Animation::quick(),
        [&] {
            status_->setVisible(status.has_value());
            if (!status) return;
            if (animated && was)
                crossFadeText(*status_, text, release);
            else
                status_->setText(text);
        },
        animated);
    if (animated && !was && status) ShiftFade{}.insert(*status_, release);
}

void QuestionComposer::placeFiles()
{
    const auto& files = state_->files;
    std::vector<RowKey> ids;
    for (const auto& file : files) ids.emplace_back(file.id);
    // Shown first, so that a chip joining the row fades in; hidden after its chips were told, so
    // that the row's last look shows them.
    const bool shown = state_->open && !files.empty();
    if (shown) filesRow_->show();
    // Chips come and go on the settle motion; a file that changes in place moves its neighbours on
    // the release one.
    const bool sameFiles = ids == fileChips_->ids();
    fileChips_->setMotion({ShiftFade{}, sameFiles ? Animation::quick() : Animation::standard()});
    // Chips follow the files by id: a chip stays with its file, however the list moves.
    fileChips_->setRows(
        ids,
        [this, &files](const RowKey&, std::size_t index) -> QWidget* {
            auto* chip = new AskFileChip(
                files[index],
                [self = QPointer<QuestionComposer>(this), id = files[index].id] {
                    if (self) self->removeFile(id);
                },
                filesRow_);
            // A chip whose file changes state grows or shrinks to its new look on the curve.
            LayoutMotion::setSizeFollows(*chip);
            return chip;
        },
        [&files](const RowKey&, QWidget& chip, std::size_t index) {
            static_cast<AskFileChip&>(chip).setFile(files[index]);
            return true;
        });
    chips_.clear();
    for (QWidget* chip : fileChips_->rows()) chips_.push_back(static_cast<AskFileChip*>(chip));
    if (!shown) filesRow_->hide();
    fitFilesRow();
}

void QuestionComposer::fitFilesRow()
{
    // The rows of chips as high as they wrap at the row's width, whatever the host's layout does
    // with heights that follow widths.
    const int width = filesRow_->width() > 0 ? filesRow_->width() : editor_->contentsRect().width() - 22;
    const int height = filesFlow_->heightForWidth(std::max(width, 1));
    if (filesRow_->minimumHeight() != height || filesRow_->maximumHeight() != height) filesRow_->setFixedHeight(height);
}

void QuestionComposer::refreshPicker()
{
    showPicker();
    // The field keeps the focus as the list opens or narrows: the row Return would insert is told,
    // as the arrows tell the rows they reach.
    QString shown;
    for (int index = 0; picker_ && index < picker_->rowCount(); ++index)
        shown += picker_->row(index)->accessibleName() + QLatin1Char('\n');
    pickerTelling_.show(this, shown, [this] {
        const QWidget* row = picker_ ? picker_->row(state_->picker.selection) : nullptr;
        return row ? row->accessibleName() : QString();
    });
}

void QuestionComposer::showPicker()
{
    const bool wanted = state_->open && isVisible();
    auto rows = wanted ? shownRows() : std::nullopt;
    const auto same = [](const std::optional<MentionCandidates::Lists>& a,
                         const std::optional<MentionCandidates::Lists>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->lead == b->lead && a->other == b->other);
    };
    if (picker_ && same(rows, pickerRows_)) {
        picker_->setSelection(state_->picker.selection);
        placePicker();
        return;
    }
    if (picker_ && rows) {
        // The open panel takes the narrower list: a row that still matches stays under the pointer.
        picker_->setCandidates(rows->lead, rows->other, state_->picker.selection);
        pickerRows_ = rows;
        picker_->adjustSize();
        placePicker();
        return;
    }
    if (picker_) {
        // The panel leaves in a fade.
        picker_->setAttribute(Qt::WA_TransparentForMouseEvents);
        ShiftFade{}.remove(*picker_, Animation::quick(), [gone = QPointer<MentionPicker>(picker_)] {
            if (gone) gone->deleteLater();
        });
        picker_ = nullptr;
    }
    for (auto& ancestor : watchedAncestors_)
        if (ancestor) ancestor->removeEventFilter(this);
    watchedAncestors_.clear();
    pickerRows_ = rows;
    if (!rows) return;

    // The panel floats over what follows the composer: it belongs to the scrolled page (or the
    // window) that holds it.
    QWidget* host = this;
    while (host->parentWidget()) {
        if (host->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport")) break;
        host = host->parentWidget();
    }
    for (auto* ancestor = parentWidget(); ancestor && ancestor != host->parentWidget();
         ancestor = ancestor->parentWidget()) {
        if (ancestor == host) break;
        ancestor->installEventFilter(this);
        watchedAncestors_.emplace_back(ancestor);
    }
    const auto joined = joinedMentionRows(*rows);
    picker_ = new MentionPicker(
        rows->lead, rows->other, state_->picker.selection,
        [self = QPointer<QuestionComposer>(this)](int index) {
            if (!self) return;
            self->state_->picker.selection = index;
            if (self->picker_) self->picker_->setSelection(index);
        },
        [self = QPointer<QuestionComposer>(this)](const MentionCandidate& candidate) {
            if (self) self->choose(candidate);
        },
        host == this ? window() : host);
    picker_->setObjectName(QStringLiteral("questionMentionPicker"));
    // Its host may lay out its own children; the panel is sized by itself.
    picker_->adjustSize();
    placePicker();
    picker_->show();
    picker_->raise();
    ShiftFade{}.insert(*picker_, Animation::quick());
}

void QuestionComposer::placePicker()
{
    if (!picker_) return;
    // Under the editor, lined up with the text: the 12-point inset and the 34-point avatar column.
    const QPoint anchor = editor_->mapTo(window(), QPoint(46, editor_->height() + 6));
    picker_->move(picker_->parentWidget()->mapFrom(window(), anchor));
    picker_->raise();
}

void QuestionComposer::removeFile(const std::string& fileId)
{
    std::erase_if(state_->files, [&](const AskFile& file) { return file.id == fileId; });
    refresh();
}

bool QuestionComposer::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange: static_cast<Field*>(field_)->recolour(); break;
    default: break;
    }
    return QWidget::event(event);
}

bool QuestionComposer::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == promptRow_) {
        if (type == QEvent::HoverEnter || type == QEvent::HoverLeave) {
            state_->hovered = type == QEvent::HoverEnter;
            refresh();
        }
        return false;
    }
    if (watched == field_) {
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            static_cast<Field*>(field_)->mark().update(type == QEvent::FocusIn);
            refresh();
            return false;
        }
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool ret = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const bool command = key->modifiers() & Qt::ControlModifier;
            if (ret && command) {
                if (type == QEvent::KeyPress) send();
                event->accept();
                return true;
            }
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                escapeCancelsComposer(state_->draft, state_->files)) {
                event->accept();
                if (type == QEvent::KeyPress) escapePressed();
                return true;
            }
        }
        return false;
    }
    if (field_ && watched == field_->viewport()) {
        // A drag of files over the field is the composer's, not the text's.
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData() && drag->mimeData()->hasUrls()) {
                if (type == QEvent::DragEnter) dragEnterEvent(static_cast<QDragEnterEvent*>(event));
                else if (type == QEvent::DragMove) dragMoveEvent(static_cast<QDragMoveEvent*>(event));
                else dropEvent(drag);
                return true;
            }
        } else if (type == QEvent::DragLeave) {
            setDropping(false);
        }
        return false;
    }
    if (watched == filesRow_) {
        // Also once a chip that kept its room while fading has gone.
        if (type == QEvent::Resize || type == QEvent::LayoutRequest) fitFilesRow();
        return false;
    }
    if (type == QEvent::Move || type == QEvent::Resize) placePicker();
    return false;
}

bool QuestionComposer::acceptsDrop(const QMimeData* data) const
{
    if (editing_ || !data) return false;
    const auto urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void QuestionComposer::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // Files over an edit are refused; the drag still marks the composer as a target it passes.
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropping(true);
}

void QuestionComposer::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QuestionComposer::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropping(false);
}

void QuestionComposer::dropEvent(QDropEvent* event)
{
    setDropping(false);
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Each dropped file is added, limited and reported on its own, unlike a pick of several.
    for (const auto& url : event->mimeData()->urls())
        if (url.isLocalFile()) addFiles({url});
}

void QuestionComposer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (state_->open) focusField();
    refreshPicker();
}

void QuestionComposer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    static_cast<Field*>(field_)->mark().disappeared();
    refreshPicker();
}

void QuestionComposer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePicker();
}

void QuestionComposer::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placePicker();
}

void installQuestionComposer()
{
    DiscussionSlots::installed().composer = [](AppModel& model, const TaskDetail& task,
                                               const std::optional<TaskQuestion>& editing,
                                               std::function<void()> finished, QWidget* parent) -> QWidget* {
        return new QuestionComposer(model, task, editing, std::move(finished), parent);
    };
}

} // namespace kestrove::app
