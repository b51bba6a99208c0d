/*
 * Takes a call transcript's name and text, typed, pasted or read from a file, sends it to the
 * store and lists recent ones below. Typing and file reads both end in name_ and content_, from
 * which refresh() sets the button and the file label, while showRecent() sets the recent rows from
 * the store. Choosing, reading and adding run as coroutines in Flows, which test their pointer to
 * the sheet after a wait because the sheet may be gone by then. The flags importing_ and adding_
 * keep a second chooser or a second add from starting meanwhile.
 */
#include "Kestrove/Company/AddTranscriptSheet.h"

#include "Kestrove/Company/CompanySheetFrame.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace TR = Copy::Transcripts;

namespace {

constexpr int transcriptSheetWidth = 600;

ThemedColor transcriptStateInk(TranscriptStateColour colour)
{
    // The done case leaves the switch and shares the return after it, so each path gives a colour.
    switch (colour) {
    case TranscriptStateColour::attention: return P::attention;
    case TranscriptStateColour::softInk: return P::text2;
    case TranscriptStateColour::done: break;
    }
    return P::positive;
}

// The path comes by value, so the read away from the main thread does not lean on anything the
// sheet owns.
TranscriptFileRead readTranscriptOffMain(std::filesystem::path path)
{
    return readTranscriptFile(path);
}

// The task returns nothing, so the stored transcript travels through the shared optional, which
// Flows::add reads once the work has ended. It stays empty if the store call does not complete.
Task<void> transcriptAddOp(std::shared_ptr<WorkspaceStore> store, NewCallTranscript transcript,
                           std::shared_ptr<std::optional<CallTranscript>> added)
{
    *added = co_await store->addCallTranscript(std::move(transcript));
}

// The store is held by value, which keeps it alive across the wait. With no store the task ends at
// once.
Task<void> transcriptsLoad(std::shared_ptr<WorkspaceStore> store)
{
    if (store) co_await store->loadCallTranscripts();
}

} // namespace

// face_ is filled before the body runs, since the symbol, the labels and showLines() all take
// their first content from it.
RecentTranscriptRow::RecentTranscriptRow(const CallTranscript& transcript, platform::Instant now, QWidget* parent)
    : QWidget(parent), face_(recentTranscriptFace(transcript, now, platform::userLocale()))
{
    setObjectName(QStringLiteral("recentTranscript"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    symbol_ = new SymbolView(std::string(face_.state.symbol), 11, transcriptStateInk(face_.state.colour), this);
    symbol_->setObjectName(QStringLiteral("transcriptState"));
    symbol_->setWeight(1.3);
    head->addWidget(symbol_, 0, Qt::AlignVCenter);
    title_ = new ThemedLabel(qt(face_.title), P::text1, this);
    title_->setObjectName(QStringLiteral("transcriptTitle"));
    title_->setFont(systemFont(12.5, QFont::Medium));
    // The title takes the spare width and is shortened when it does not fit, so the time beside it
    // stays whole.
    title_->setElided(true);
    head->addWidget(title_, 1);
    head->addSpacing(8);
    time_ = new ThemedLabel(qt(face_.time), P::text3, this);
    time_->setObjectName(QStringLiteral("transcriptTime"));
    time_->setFont(systemFont(11));
    head->addWidget(time_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    // The lines fade out where they stood and in where they stand, the row taking its height on
    // the list's curve: one that comes waits until nothing going or the row's edge is across it,
    // so that words never lie over words and no line is seen cut.
    KeyedRows::Motion lines = KeyedRows::Motion::framed();
    lines.transition = ShiftFade{};
    lines.comesOnceLeavingFaded = true;
    lines_ = new KeyedRows(*column, 1, lines);
    showLines(false);
    // One element that says its texts in order, each once: its state symbol and dots are marks.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

// Brings the row to a new face, changing just the parts that differ. An equal face returns at
// once, so refreshing the whole list does not restart fades in rows that stayed the same. A null
// animation makes the changes directly.
void RecentTranscriptRow::setFace(RecentTranscriptFace face, const Animation* animation)
{
    if (face == face_) return;
    // The new face is in place before the changes below run, because they read face_ and not the
    // argument; the old one is kept for the comparisons.
    const RecentTranscriptFace was = std::exchange(face_, std::move(face));
    const auto crossing = [animation](QWidget& view, const std::function<void()>& change) {
        if (animation) crossFadeWords(view, change, *animation);
        else change();
    };
    if (was.state != face_.state)
        crossing(*symbol_, [this] {
            symbol_->setName(std::string(face_.state.symbol));
            symbol_->setColour(transcriptStateInk(face_.state.colour));
        });
    if (was.title != face_.title) crossing(*title_, [this] { title_->setText(qt(face_.title)); });
    if (was.time != face_.time) crossing(*time_, [this] { time_->setText(qt(face_.time)); });
    showLines(animation != nullptr);
}

// Matches the line rows to face_: a line whose key is still there keeps its widget and gets new
// words, and a new key gets a new holder. lines_ must exist before this is called.
void RecentTranscriptRow::showLines(bool animated)
{
    // The status line, else one line per placement, each known by its Project.
    std::vector<RowKey> keys;
    if (face_.statusLine) keys.emplace_back(std::string("status"));
    // The prefix keeps a Project from taking the status line's key: one called "status" gets "in
    // status". Two placements in the same Project give equal keys, which are made distinct next.
    for (const auto& placement : face_.placements) keys.emplace_back("in " + placement.project);
    keys = distinctRowKeys(keys);
    // An empty answer means the row is the status line. Otherwise the row index is also the
    // placement index, because the keys were added in that order.
    const auto lineAt = [this](std::size_t index) {
        return face_.statusLine ? std::optional<std::size_t>() : std::optional<std::size_t>(index);
    };
    lines_->setRows(
        keys,
        [this, lineAt](const RowKey&, std::size_t index) -> QWidget* {
            auto* holder = new QWidget(this);
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            const auto placement = lineAt(index);
            if (!placement) {
                holder->setObjectName(QStringLiteral("transcriptStatus"));
                auto* status = new ThemedLabel(qt(*face_.statusLine), P::text2, holder);
                // The update step finds the label by this name, so the status line and the
                // placement line must both carry it.
                status->setObjectName(QStringLiteral("lineText"));
                status->setFont(systemFont(11.5));
                status->setWordWrap(true);
                line->addWidget(status, 1);
                return holder;
            }
            const auto& shown = face_.placements[*placement];
            holder->setObjectName(QStringLiteral("transcriptPlacement"));
            line->addWidget(new RouteDot(shown.route, 6, holder), 0, Qt::AlignVCenter);
            // The update step leaves this label alone: the Project's name is part of the row's
            // key, so another name makes another row.
            auto* project = new ThemedLabel(qt(shown.project), P::text1, holder);
            project->setFont(systemFont(11.5, QFont::Medium));
            line->addWidget(project, 0, Qt::AlignTop);
            auto* text = new ThemedLabel(qt(shown.line), P::text2, holder);
            text->setObjectName(QStringLiteral("lineText"));
            text->setFont(systemFont(11.5));
            text->setWordWrap(true);
            line->addWidget(text, 1, Qt::AlignTop);
            return holder;
        },
        // A line kept takes its new words across, its Project's dot the new colour.
        [this, lineAt, animated](const RowKey&, QWidget& holder, std::size_t index) {
            const auto placement = lineAt(index);
            const std::string& words = placement ? face_.placements[*placement].line : *face_.statusLine;
            if (placement)
                if (auto* dot = holder.findChild<RouteDot*>()) dot->setRoute(face_.placements[*placement].route);
            auto* text = holder.findChild<ThemedLabel*>(QStringLiteral("lineText"));
            // Words that did not change are left alone, so a row whose dot alone took a new colour
            // does not fade its text.
            if (text && text->text() != qt(words)) {
                if (animated) crossFadeText(*text, qt(words), motion(Animation::gentle(), reducesMotion()));
                else text->setText(qt(words));
            }
            // Tells whether the row had a label to take the words.
            return text != nullptr;
        },
        animated);
}

// The steps that wait. They are static and take the sheet as a QPointer by value, so the pointer
// lives in the coroutine and turns null when the sheet is destroyed; a captured this would dangle.
// Code after a co_await must test the pointer before it touches the sheet.
struct AddTranscriptSheet::Flows {
    static Task<void> read(QPointer<AddTranscriptSheet> sheet, std::filesystem::path path)
    {
        // The name is taken before the path is moved into the read: "/calls/standup.txt" gives
        // "standup.txt", which later serves the file label and the suggested meeting name.
        const std::string fileName = path.filename().string();
        auto read = co_await offMain(&readTranscriptOffMain, std::move(path));
        if (sheet) sheet->takeRead(fileName, std::move(read));
    }

    static Task<void> choose(QPointer<AddTranscriptSheet> sheet)
    {
        auto* dialog = new QFileDialog(sheet);
        dialog->setObjectName(QStringLiteral("transcriptFileChooser"));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(qt(transcriptFileFilter()));
        Answer<QString> chosen;
        // The selected file reaches the wait below through chosen. The dialog is also the
        // connection's context, so the connection ends with it.
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& file) { chosen.give(file); });
        const auto file = co_await presentSheet(dialog, chosen);
        if (!sheet) co_return;
        // Cleared before the result is looked at, so a chooser closed without a file can be opened
        // again.
        sheet->importing_ = false;
        if (!file || file->isEmpty()) co_return;
        sheet->readFile(std::filesystem::path(file->toStdString()));
    }

    // Not tied to the sheet: the transcript is added, and its toast shown, after Cancel too.
    static Task<void> add(QPointer<AddTranscriptSheet> sheet, QPointer<AppModel> model, NewCallTranscript transcript)
    {
        // Shared with the operation, which writes it while this coroutine waits, so neither side
        // depends on the other's lifetime.
        auto added = std::make_shared<std::optional<CallTranscript>>();
        bool ok = false;
        if (model) {
            auto store = model->store();
            // The lambda owns copies of what it needs and hands copies on, so it does not rely on
            // the sheet's fields, which may change or go during the send.
            auto sending = model->perform(std::nullopt, [store, transcript, added] {
                return transcriptAddOp(store, transcript, added);
            });
            ok = co_await std::move(sending);
        }
        // Done on success and failure alike: the button leaves its busy state, and after a failed
        // add the text is still there to send again.
        if (sheet) {
            sheet->adding_ = false;
            sheet->refresh();
        }
        // Both tests are needed, as the toast is made from the stored transcript and reads the
        // optional. After a failure the sheet stays open and no toast is shown from here.
        if (!ok || !*added || !model) co_return;
        const auto toast = transcriptAddedToast(**added, platform::userLocale());
        model->showToast(toast.message, toast.tone);
        // After Cancel the sheet may still exist but be hidden; only one still on screen is
        // accepted.
        if (sheet && sheet->isVisible()) sheet->accept();
    }
};

// Builds the sheet from top to bottom, then starts the load and draws the first state. The order
// matters at the end: refresh() and refreshRecent() use height_, fileLabel_, add_, recent_ and
// recentRows_, so all of these must exist before either is called.
AddTranscriptSheet::AddTranscriptSheet(AppModel& model, QWidget* parent) : QDialog(parent), model_(&model)
{
    column_ = companySheetColumn(*this, "addTranscriptSheet", TR::addACallTranscript);
    height_ = new SheetHeight(*this, transcriptSheetWidth);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(sheetLabel(TR::addACallTranscript, "title", brandFont(BrandFace::bold, 20), P::text1, this));
    heading->addWidget(sheetLabel(TR::sheetIntro, "intro", systemFont(12), P::text2, this, true));
    column_->addLayout(heading);

    auto* naming = new QVBoxLayout;
    naming->setSpacing(6);
    KestroveTextField::Options options;
    options.title = qt(TR::meetingName);
    options.prompt = qt(TR::meetingNamePlaceholder);
    options.autofocus = true;
    nameField_ = new KestroveTextField(options, this);
    nameField_->setObjectName(QStringLiteral("meetingName"));
    // add() sends name_ and does not read the field, so each edit must be copied here.
    connect(nameField_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
        name_ = typed.toStdString();
        refresh();
    });
    naming->addWidget(nameField_);
    naming->addWidget(sheetLabel(TR::meetingNameHelp, "nameHelp", systemFont(11.5), P::text3, this, true));
    column_->addLayout(naming);

    auto* transcript = new QVBoxLayout;
    transcript->setSpacing(8);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    ThemedLabel* transcriptTitle = sheetLabel(TR::transcript, "transcriptLabel", systemFont(11, QFont::Medium), P::text2, this);
    bar->addWidget(transcriptTitle);
    bar->addStretch(1);
    fileLabel_ = sheetLabel("", "fileLabel", systemFont(11.5), P::text3, this);
    bar->addWidget(fileLabel_);
    choose_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, this);
    choose_->setObjectName(QStringLiteral("chooseFile"));
    choose_->setText(qt(TR::chooseFile));
    choose_->setToolTip(qt(TR::fileKinds));
    // A push button in a QDialog is auto-default unless told otherwise, and Return in the name
    // field could then open the file chooser.
    choose_->setAutoDefault(false);
    connect(choose_, &QAbstractButton::clicked, this, [this] { chooseFile(); });
    bar->addWidget(choose_);
    transcript->addLayout(bar);
    editor_ = new TextEditorBox(qt(TR::pasteOrChoose), 170, this);
    editor_->setObjectName(QStringLiteral("transcriptEditor"));
    // Named by the title above it, the prompt saying what goes in: the prompt goes once text is in.
    editor_->nameByCaption(*transcriptTitle);
    // content_ is what gets sent and what decides whether adding is possible, so each edit also
    // refreshes the button and the file label.
    connect(editor_, &TextEditorBox::textEdited, this, [this](const QString& typed) {
        content_ = typed.toStdString();
        refresh();
    });
    transcript->addWidget(editor_);
    column_->addLayout(transcript);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(Copy::Company::cancelAction)));
    add_ = sheetActionButton(*this, "addTranscript");
    // Cancel beside it stays put as "Add transcript" turns into "Adding" and back.
    keepWidestWordsWidth(*add_, {TR::addTranscript, TR::adding});
    connect(add_, &QAbstractButton::clicked, this, [this] { add(); });
    buttons->addWidget(add_);
    column_->addLayout(buttons);

    // The divider, the caption and the rows share one parent, so showRecent() can hide the whole
    // part with a single call.
    recent_ = new QWidget(this);
    recent_->setObjectName(QStringLiteral("recentTranscripts"));
    auto* recentColumn = new QVBoxLayout(recent_);
    recentColumn->setContentsMargins(0, 0, 0, 0);
    recentColumn->setSpacing(8);
    recentColumn->addWidget(new Hairline(recent_));
    recentColumn->addWidget(sheetLabel(TR::recentTranscripts, "recentLabel", systemFont(11, QFont::Medium), P::text2, recent_));
    auto* recentRows = new QVBoxLayout;
    recentRows->setSpacing(8);
    recentColumn->addLayout(recentRows);
    recentRows_ = new KeyedRows(*recentRows);
    column_->addWidget(recent_);

    // Nothing here waits for this load. Its transcripts reach the rows through the watch below,
    // when callTranscripts changes.
    new KeyedTask<std::shared_ptr<WorkspaceStore>>(*this, model.executor(), model.store(),
                                                   [](std::shared_ptr<WorkspaceStore> store) { return transcriptsLoad(store); });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        // Other store changes are passed over, so they do not cause the rows to be worked out
        // again.
        if (property == StoreProperty::callTranscripts) refreshRecent();
    });
    // Shows transcripts the store already holds without waiting for a change, then sets the button
    // for the empty form.
    refreshRecent();
    refresh();
}

AddTranscriptSheet::~AddTranscriptSheet() = default;

// The colour is resolved against this widget at each paint and not stored, so a repaint picks up
// the current appearance.
void AddTranscriptSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

// Sets the stored name and the field together; changing one alone would let the sheet show a name
// other than the one add() sends.
void AddTranscriptSheet::setName(std::string name)
{
    name_ = std::move(name);
    nameField_->setText(qt(name_));
    refresh();
}

// The counterpart of setName() for the text. The editor is filled from content_ after the move,
// since the argument no longer holds the text by then.
void AddTranscriptSheet::setContent(std::string content)
{
    content_ = std::move(content);
    editor_->setText(qt(content_));
    refresh();
}

// importing_ stays true from here until the chooser has closed, so a second press meanwhile opens
// nothing.
void AddTranscriptSheet::chooseFile()
{
    if (importing_) return;
    importing_ = true;
    spawn(model_->executor(), Flows::choose(QPointer<AddTranscriptSheet>(this)));
}

// Starts the read and returns at once; the result arrives in takeRead(), and reading_ is true in
// between.
void AddTranscriptSheet::readFile(std::filesystem::path path)
{
    if (!model_) return;
    reading_ = true;
    spawn(model_->executor(), Flows::read(QPointer<AddTranscriptSheet>(this), std::move(path)));
}

// Takes over a finished read. reading_ is cleared ahead of the early returns, so a failed read
// does not leave it set. When the file cannot be read or is not text, a toast says so and the
// name, text and file label stay as they were.
void AddTranscriptSheet::takeRead(const std::string& fileName, TranscriptFileRead read)
{
    reading_ = false;
    if (!model_) return;
    switch (read.outcome) {
    case TranscriptFileRead::Outcome::unreadable:
        model_->showToast(std::string(TR::fileNotRead) + read.error, Tone::error);
        return;
    case TranscriptFileRead::Outcome::notText:
        model_->showToast(std::string(TR::unreadableFile), Tone::attention);
        return;
    case TranscriptFileRead::Outcome::text: break;
    }
    // The suggestion looks at the file's text and at the name already there, so it must come
    // before the text is moved away below. No suggestion leaves the name alone.
    if (auto suggested = transcriptNameFromFile(fileName, read.text, name_)) setName(std::move(*suggested));
    // Set before setContent(), whose refresh makes the file label from the file name and the new
    // text together.
    fileName_ = fileName;
    setContent(std::move(read.text));
}

// Tests the conditions itself and does not rely on the button's state, so a call during an add
// sends nothing. adding_ is set before the work is started, which closes the gap for a second
// call. The transcript is built from the fields as they stand now, so later typing does not change
// what is sent.
void AddTranscriptSheet::add()
{
    if (!canAddTranscript(content_, adding_) || !model_) return;
    adding_ = true;
    refresh();
    spawn(model_->executor(),
          Flows::add(QPointer<AddTranscriptSheet>(this), model_, newCallTranscript(name_, content_)));
}

// The state is changed inside height_->change, as in refreshRecent(), because showing or hiding a
// part can change the height the sheet needs.
void AddTranscriptSheet::refresh()
{
    height_->change([this] { showState(); });
}

void AddTranscriptSheet::showState()
{
    // Busy and ready are passed on separately below: adding_ says the work is running, while
    // canAddTranscript gets false in its place, so that it judges the text alone.
    add_->setText(qt(adding_ ? TR::adding : TR::addTranscript));
    // The button pressed keeps the keyboard while the transcript is added.
    setBusy(*add_, adding_, canAddTranscript(content_, false));
    fileLabel_->setVisible(fileName_.has_value());
    // Made again from the current text at each refresh, so the label follows edits made after the
    // file was loaded, while the file name stays.
    if (fileName_) fileLabel_->setText(qt(transcriptFileLabel(*fileName_, content_, platform::userLocale())));
}

void AddTranscriptSheet::refreshRecent()
{
    height_->change([this] { showRecent(); });
}

// Sets the recent part from the store as it stands. No model or no store counts as no transcripts,
// and an empty list hides the part with its divider and caption.
void AddTranscriptSheet::showRecent()
{
    const auto store = model_ ? model_->store() : nullptr;
    const auto shown = recentTranscripts(store ? store->callTranscripts() : std::nullopt);
    recent_->setVisible(!shown.empty());
    // One moment is used for the whole list, so the rows' times are all measured from the same
    // point. Without a clock it is a default Instant.
    const auto now = model_ && model_->wallClock() ? model_->wallClock()->now() : platform::Instant{};
    // A transcript may be listed twice.
    std::vector<RowKey> keys;
    // Keys are made in the order of shown, because both callbacks below use the row index to look
    // up the transcript there.
    for (const auto& transcript : shown) keys.emplace_back(transcript.id);
    keys = distinctRowKeys(keys);
    const std::string locale = platform::userLocale();
    // The callbacks hold shown and locale by reference, so they may run only during this call and
    // must not be kept for later.
    recentRows_->setRows(
        keys,
        [this, &shown, now](const RowKey&, std::size_t index) -> QWidget* {
            return new RecentTranscriptRow(shown[index], now, recent_);
        },
        // A transcript whose state or placements moved on takes them in its row.
        [&shown, now, &locale](const RowKey&, QWidget& row, std::size_t index) {
            // The cast holds because the callback above creates nothing but RecentTranscriptRow
            // for this list; another kind of row here would break it.
            static_cast<RecentTranscriptRow&>(row).setFace(recentTranscriptFace(shown[index], now, locale),
                                                           &motion(Animation::gentle(), reducesMotion()));
            return true;
        });
}

} // namespace kestrove::app
