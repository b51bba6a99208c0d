/*
 * Runs the sheet in which a Task's share is worded and sent to the client. It has two faces, a
 * loading one and an editor built when the first share is seen in the store. Shares flow from the
 * store through fillDraft into the draft and on into the fields; edits flow back through
 * fieldEdited, and sendShare turns the draft into a change. Whatever alters the state ends in
 * refresh, where showFace sets the widgets from the store's share, the draft, the refusal and the
 * sending flag. The coroutines reach the sheet through guarded pointers, as it may close before
 * they end.
 */
#include "Kestrove/Requests/ShareWithClientSheet.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/ClientPortal/FieldPlaceholder.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FieldChrome.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestDecisionModel.h"
#include "Kestrove/Requests/RequestSheetFrame.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Requests/SheetTextEditor.h"
#include "Kestrove/Requests/ShareRows.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace WPal = Tokens::Palette;
namespace WS = Copy::Concourse::Share;

// Asks the store for a draft and deals only with failure. On success there is nothing to do here,
// since the sheet hears of the share through its store watch and takes it in fillDraft.
Task<void> shareLoad(QPointer<ShareWithClientSheet> sheet, std::weak_ptr<WorkspaceStore> weakStore,
                     QPointer<AppModel> model, std::int64_t taskId)
{
    auto store = weakStore.lock();
    // The strong reference taken by the lock keeps the store alive until the request has ended.
    if (!store) co_return;
    auto drafting = sendFailure(store->draftConcourseShare(taskId));
    const std::exception_ptr failure = co_await std::move(drafting);
    if (!failure) co_return;
    if (sheet) sheet->draftFailed();
    if (model) reportSheetFailure(failure, *model);
}

// Carries one send to its end, even if the sheet goes away meanwhile: the toast and the failure
// report need only the model. The company's name is passed along for the toast, so the share need
// not be looked up again afterwards.
Task<void> shareSend(QPointer<AppModel> model, QPointer<ShareWithClientSheet> sheet,
                     std::shared_ptr<WorkspaceStore> store, ShareRequest request, ConcourseShareChange change,
                     ShareSendMode mode, std::string company)
{
    auto saving = sendFailure(store->updateConcourseShare(request.taskId, request.projectId, std::move(change)));
    const std::exception_ptr failure = co_await std::move(saving);
    if (!failure) {
        // Closing goes through accept because the sending flag is still set, and the sheet's
        // reject does nothing while it is.
        if (sheet) sheet->accept();
        if (const auto toast = shareToast(mode, company); toast && model)
            model->showToast(*toast, Tone::positive, "checkmark.circle");
        co_return;
    }
    auto refusal = ConcourseRefusal::from(failure);
    // A refusal is shown in one place only. One that belongs to the headline or the try address
    // goes to the sheet; for any other failure the sheet just becomes editable again and the model
    // gets the report.
    const bool inPlace = shareShowsInPlace(refusal);
    if (sheet) sheet->failed(inPlace ? refusal : std::nullopt);
    if (!inPlace && model) reportSheetFailure(failure, *model);
}

// The rows' top rule is theirs, so it goes where they are drawn as they glide.
class ShareRowsBox final : public QWidget {
public:
    explicit ShareRowsBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(WPal::line, *this));
    }
};

// Builds the title as rich text with both colours written into it, so it must be made again when
// the appearance changes. The words are escaped because the company's name could hold characters
// that rich text would read as markup.
QString shareTitleHtml(const ConcourseShare& share, const QWidget& widget)
{
    const ShareTitle title = shareTitle(share);
    return QStringLiteral("<span style=\"color:%1\">%2</span> <span style=\"color:%3\">%4</span>")
        .arg(resolve(WPal::text1, widget).name(), qt(title.lead).toHtmlEscaped(), resolve(WPal::text3, widget).name(),
             qt(title.rest).toHtmlEscaped());
}

} // namespace

ShareWithClientSheet::ShareWithClientSheet(AppModel& model, ShareRequest request, QWidget* parent)
    : QDialog(parent), model_(&model), request_(request)
{
    setObjectName(QStringLiteral("shareWithClientSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(WS::whatTheClientWillRead));
    setFixedWidth(600);
    // What changes inside the editor's card and rows moves with the sheet's height, down to what
    // comes and goes inside a row (the try address's refusal).
    height_ = new SheetHeight(*this, 0, {4});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 28, 28, 28);
    outer->setSpacing(20);

    loading_ = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->setSpacing(20);
    auto* spinnerBox = new QWidget(loading_);
    spinnerBox->setMinimumHeight(120);
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    spinner_ = new ProgressSpinner(16, spinnerBox);
    spinnerRow->addWidget(spinner_, 0, Qt::AlignCenter);
    loadingColumn->addWidget(spinnerBox);
    loadRefusal_ = new RefusalLine(std::string(WS::didntLoad), loading_);
    loadingColumn->addWidget(loadRefusal_);
    auto* cancel = new StyledButton(SecondaryButtonStyle{}, loading_);
    cancel->setObjectName(QStringLiteral("shareLoadingCancel"));
    cancel->setText(qt(WS::cancel));
    cancel->setAutoDefault(false);
    // Calls the base class directly, past the sheet's own reject, which refuses while a send is
    // running.
    connect(cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    answerEscape(*cancel);
    loadingColumn->addWidget(cancel, 0, Qt::AlignLeft);
    outer->addWidget(loading_);

    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property != StoreProperty::concourseShares && property != StoreProperty::connection) return;
        fillDraft(share());
    });
    // The signal is the application's, so it also tells of focus moving between the headline and
    // the body, which share one frame.
    connect(qApp, &QApplication::focusChanged, this, [this] { focusChanged(); });
    const std::weak_ptr<WorkspaceStore> store = model.store();
    // The load starts after the store watch is connected, so that a share arriving from it is
    // heard.
    load_ = new KeyedTask<std::int64_t>(
        *this, model.executor(), request_.taskId,
        [sheet = QPointer<ShareWithClientSheet>(this), store, owner = QPointer<AppModel>(&model)](std::int64_t taskId) {
            return shareLoad(sheet, store, owner, taskId);
        });
    // A share the store already holds opens the editor straight away. Without one fillDraft
    // returns early, and the refresh that follows is what sets up the loading face.
    fillDraft(share());
    refresh();
}

ShareWithClientSheet::~ShareWithClientSheet()
{
    // Focus moves while the dialog's bases take its children down.
    disconnect(qApp, nullptr, this, nullptr);
}

// The pointer leads into the store's own map, so it is looked up afresh by each handler and not
// kept. It is null without a model, without a store, or while the store has no share for this
// Task.
const ConcourseShare* ShareWithClientSheet::share() const
{
    if (!model_ || !model_->store()) return nullptr;
    const auto& shares = model_->store()->concourseShares();
    const auto found = shares.find(request_.taskId);
    return found == shares.end() ? nullptr : &found->second;
}

// Brings a share from the store into the sheet. The order matters: the draft is settled first,
// then the rows are made to fit the picture, then the fields are filled, since rows built on the
// way start with empty fields.
void ShareWithClientSheet::fillDraft(const ConcourseShare* share)
{
    if (!share) return;
    if (shareRefillsDraft(draft_, filled_)) {
        draft_ = ConcourseShareDraft(*share);
        // The copy records what was filled in, so that later edits can be told from the server's
        // text.
        filled_ = draft_;
    }
    const std::optional<std::int64_t> picture =
        share->picture ? std::optional<std::int64_t>(share->picture->id) : std::nullopt;
    // After the first build, a change from picture 7 to picture 9 keeps the row and swaps the
    // thumbnail, while a change from 7 to none, or from none to 7, places the rows again.
    if (!built_) {
        buildEditor(*share);
    } else if (picture && builtPicture_ && thumbnail_) {
        // Another picture shows in the same row, so the caption, the toggle and their focus stay.
        thumbnail_->setPicture(*share->picture);
        builtPicture_ = picture;
    } else if (picture != builtPicture_) {
        placeRows(*share);
    }
    // Runs even when the user's edits were kept, because a picture row just built needs the
    // draft's caption. Fields that already match are left alone.
    putDraftInFields();
    refresh();
}

void ShareWithClientSheet::draftFailed()
{
    // A share may have reached the store by another way while the request failed; the editor is
    // then showing and the failure line would have no use.
    if (share()) return;
    loadFailed_ = true;
    QWidget* spinnerBox = spinner_->parentWidget();
    auto* column = static_cast<QVBoxLayout*>(loading_->layout());
    // The spinner's visibility, geometry and index are read before refresh, which hides it and
    // lets the layout close the gap.
    const bool spinning = spinnerBox->isVisible();
    const QRect stood = spinnerBox->geometry();
    const int at = column->indexOf(spinnerBox);
    refresh();
    // The failure line takes the spinner's place on the field animation; the spinner fades where it
    // stood, out of the layout, then goes back to its place hidden.
    ShiftFade{}.insert(*loadRefusal_, Animation::quick());
    // With no spinner on view there is nothing to fade out.
    if (!spinning || at < 0) return;
    column->removeWidget(spinnerBox);
    spinnerBox->setGeometry(stood);
    spinnerBox->show();
    QPointer<ShareWithClientSheet> sheet(this);
    QPointer<QWidget> box(spinnerBox);
    ShiftFade{}.remove(*spinnerBox, Animation::quick(), [sheet, box, at] {
        // The fade may end after the sheet has closed, so both pointers are checked before the box
        // goes back to its old index.
        if (!sheet || !box) return;
        static_cast<QVBoxLayout*>(sheet->loading_->layout())->insertWidget(at, box);
        box->setVisible(!sheet->loadFailed_);
    });
}

// Creates the editor once, guarded by the built flag, and leaves its fields empty; fillDraft puts
// the words in afterwards. Parts that depend on the state, such as button titles and refusals, get
// their values in showFace.
void ShareWithClientSheet::buildEditor(const ConcourseShare& share)
{
    built_ = true;
    editor_ = new QWidget(this);
    editor_->setObjectName(QStringLiteral("shareEditor"));
    auto* body = new QVBoxLayout(editor_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(20);

    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    header->addWidget(new SignLabel(shareSignText(share), false, WPal::text1, 11, editor_), 0, Qt::AlignLeft);
    header->addWidget(new SheetInkBar(0, editor_));
    title_ = new QLabel(editor_);
    title_->setObjectName(QStringLiteral("shareTitle"));
    title_->setTextFormat(Qt::RichText);
    title_->setWordWrap(true);
    QFont titleFont = brandFont(BrandFace::bold, 28);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -1.12);
    title_->setFont(titleFont);
    readAsHeading(*title_);
    header->addWidget(title_);
    body->addLayout(header);

    auto* cardSection = new QVBoxLayout;
    cardSection->setSpacing(6);
    QFont capsFont = systemFont(11, QFont::DemiBold);
    capsFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.88);
    capsFont.setCapitalization(QFont::AllUppercase);
    auto* cardLabel = sheetLabel(WS::whatTheClientWillRead, "shareCardLabel", capsFont, WPal::text3, editor_);
    readAsHeading(*cardLabel);
    cardSection->addWidget(cardLabel);
    cardContent_ = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardContent_);
    cardColumn->setContentsMargins(14, 14, 14, 14);
    cardColumn->setSpacing(8);
    headline_ = framedLineEdit(cardContent_, 2);
    headline_->setObjectName(QStringLiteral("shareHeadline"));
    headlinePlaceholder_ = fieldPlaceholder(*headline_, std::string(WS::headline), WPal::text4);
    cardColumn->addWidget(headline_);
    body_ = new SheetTextEditor(std::string(WS::whatChangedPlaceholder), WPal::text2, QMargins(2, 0, 2, 0), cardContent_);
    body_->setObjectName(QStringLiteral("shareBody"));
    body_->setAccessibleName(qt(WS::whatChangedPlaceholder));
    body_->setLineRange(1, 10);
    cardColumn->addWidget(body_);
    card_ = new FieldFrame(cardContent_, WPal::sunken, 8, editor_);
    card_->setObjectName(QStringLiteral("shareCard"));
    cardSection->addWidget(card_);
    headlineRefusal_ = new RefusalLine({}, editor_);
    cardSection->addWidget(headlineRefusal_);
    note_ = sheetLabel("", "shareNote", systemFont(12), WPal::text3, editor_, true);
    cardSection->addWidget(note_);
    body->addLayout(cardSection);

    rows_ = new ShareRowsBox(editor_);
    rows_->setObjectName(QStringLiteral("shareRows"));
    auto* rowColumn = new QVBoxLayout(rows_);
    rowColumn->setContentsMargins(0, 1, 0, 0);
    rowColumn->setSpacing(0);
    shareRows_ = new KeyedRows(*rowColumn);
    placeRows(share);
    body->addWidget(rows_);

    buttons_ = new QWidget(editor_);
    auto* buttonRow = new QHBoxLayout(buttons_);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    primary_ = new StyledButton(PrimaryButtonStyle{}, buttons_);
    primary_->setObjectName(QStringLiteral("sharePrimary"));
    // A button with auto-default becomes the dialog's default when it takes the focus. It is off
    // for the buttons here, so Return stays with this one.
    primary_->setAutoDefault(false);
    primary_->setDefault(true);
    connect(primary_, &QPushButton::clicked, this, [this] {
        // The mode is read from the store at the click, not when the button was made, as the share
        // can become shared while the sheet is open.
        const ConcourseShare* current = this->share();
        sendShare(current && current->shared ? ShareSendMode::save : ShareSendMode::share);
    });
    buttonRow->addWidget(primary_);
    secondary_ = new StyledButton(SecondaryButtonStyle{}, buttons_);
    secondary_->setObjectName(QStringLiteral("shareSecondary"));
    secondary_->setAutoDefault(false);
    connect(secondary_, &QPushButton::clicked, this, [this] {
        const ConcourseShare* current = this->share();
        // For a shared Task this button is Cancel and sends nothing; before that it keeps the
        // share internal, which still sends any edits.
        if (current && current->shared) reject();
        else sendShare(ShareSendMode::keepInternal);
    });
    buttonRow->addWidget(secondary_);
    buttonRow->addSpacing(16);
    buttonRow->addStretch(1);
    link_ = new SeeInConcourseLink(13, QFont::Medium, WPal::text2, WPal::text1, buttons_);
    // The action holds its own guarded model and copy of the request, so it does not touch the
    // sheet. If the model has gone it hands back a task that ends at once.
    link_->setAction(model_->executor(), [model = model_, request = request_]() -> Task<void> {
        if (!model) return []() -> Task<void> { co_return; }();
        return concoursePreview(*model, request.projectId, request.taskId);
    });
    buttonRow->addWidget(link_);
    body->addWidget(buttons_);

    connect(headline_, &QLineEdit::textChanged, this, [this] { fieldEdited(); });
    connect(body_, &QPlainTextEdit::textChanged, this, [this] { fieldEdited(); });

    static_cast<QVBoxLayout*>(layout())->addWidget(editor_);
    // Remembers the appearance the title's colours were chosen for; paintEvent compares against
    // it.
    titleDark_ = appearanceOf(*this) == Appearance::dark;
    refreshTitle();
}

// Takes each edit into the draft and drops a refusal once the text it was about has changed. A
// headline refusal thus stays while the user types in the body.
void ShareWithClientSheet::fieldEdited()
{
    // Without this guard, filling the headline would read the still empty body back into the draft
    // and wipe the text that was about to be put there.
    if (fillingFields_) return;
    const ConcourseShareDraft before = draft_.value_or(ConcourseShareDraft{});
    takeFieldsIntoDraft();
    if (refusal_ && refusal_->field == ConcourseRefusal::Field::headline && draft_ &&
        draft_->headline != before.headline)
        refusal_.reset();
    if (refusal_ && refusal_->field == ConcourseRefusal::Field::tryURL && draft_ && draft_->tryURL != before.tryURL)
        refusal_.reset();
    refresh();
}

namespace {

// The values are the rows' keys, by which a row is recognised when the rows are placed again, so
// they must differ from one another.
enum class ShareSheetRow : std::int64_t { tryIt = -1, steps = -2, shownAs = -3, picture = -4 };

} // namespace

// The picture's row comes and goes with the share's picture; another picture shows in the same
// row. The other rows, and what is typed in them, stay.
void ShareWithClientSheet::placeRows(const ConcourseShare& share)
{
    // The pointers are cleared before the rows are set, because buildPictureRow fills them in
    // again only if there is a picture. Null afterwards means no picture row, which is what the
    // other methods test for.
    builtPicture_ = share.picture ? std::optional<std::int64_t>(share.picture->id) : std::nullopt;
    thumbnail_ = nullptr;
    caption_ = nullptr;
    captionFrame_ = nullptr;
    leftOut_ = nullptr;
    pictureToggle_ = nullptr;
    std::vector<RowKey> ids;
    if (share.picture) ids.emplace_back(static_cast<std::int64_t>(ShareSheetRow::picture));
    for (const auto row : {ShareSheetRow::tryIt, ShareSheetRow::steps, ShareSheetRow::shownAs})
        ids.emplace_back(static_cast<std::int64_t>(row));
    shareRows_->setRows(
        ids,
        [this, &share](const RowKey& id, std::size_t) -> QWidget* {
            switch (static_cast<ShareSheetRow>(std::get<std::int64_t>(id))) {
            case ShareSheetRow::tryIt: return buildTryRow();
            case ShareSheetRow::steps: return buildStepsRow();
            case ShareSheetRow::shownAs: return buildShownAsRow();
            case ShareSheetRow::picture: break;
            }
            return buildPictureRow(share);
        },
        [](const RowKey&, QWidget&, std::size_t) { return true; });
}

// Needs a share with a picture, as it reads it unchecked; placeRows asks for this row only then.
QWidget* ShareWithClientSheet::buildPictureRow(const ConcourseShare& share)
{
    auto* row = new ShareRow(std::string(WS::picture), true, rows_);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    thumbnail_ = new ShareThumbnail(*model_, share.taskId, *share.picture, rows_);
    line->addWidget(thumbnail_);
    captionFrame_ = chromedLineEdit(caption_, rows_);
    caption_->setObjectName(QStringLiteral("shareCaption"));
    caption_->setFont(systemFont(13));
    caption_->setAccessibleName(qt(WS::pictureCaptionPlaceholder));
    fieldPlaceholder(*caption_, std::string(WS::pictureCaptionPlaceholder), WPal::text4);
    line->addWidget(captionFrame_, 1);
    leftOut_ = sheetLabel(WS::leftOut, "shareLeftOut", systemFont(13), WPal::text3, rows_);
    // Has the same stretch as the caption field, so it can stand in the same room; showFace shows
    // one of the two at a time.
    line->addWidget(leftOut_, 1);
    pictureToggle_ = new StyledButton(GhostButtonStyle{}, rows_);
    pictureToggle_->setObjectName(QStringLiteral("sharePictureToggle"));
    pictureToggle_->setAutoDefault(false);
    // The caption field and "Left out" cross-fade as the button takes its new title's width and
    // the thumbnail dims, on the field motion.
    LayoutMotion::setSizeFollows(*pictureToggle_);
    auto* motion = new LayoutMotion(*row);
    connect(pictureToggle_, &QPushButton::clicked, this, [this, motion] {
        if (!draft_) return;
        motion->play(Animation::quick(), [this] {
            takeFieldsIntoDraft();
            draft_->showPicture = !draft_->showPicture;
            refresh();
        });
    });
    line->addWidget(pictureToggle_);
    row->content()->addLayout(line);
    connect(caption_, &QLineEdit::textChanged, this, [this] { fieldEdited(); });
    return row;
}

// The refusal line sits under the field from the start and is shown or hidden by showFace, so a
// refusal needs no new widgets.
QWidget* ShareWithClientSheet::buildTryRow()
{
    auto* tryRow = new ShareRow(std::string(WS::whereToTryIt), true, rows_);
    tryFrame_ = chromedLineEdit(try_, rows_);
    try_->setObjectName(QStringLiteral("shareTryURL"));
    try_->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    nameByTitle(*tryRow->label(), *try_);
    fieldPlaceholder(*try_, std::string(WS::tryItPlaceholder), WPal::text4);
    tryRow->content()->addWidget(tryFrame_);
    tryRefusal_ = new RefusalLine({}, rows_);
    tryRow->content()->addWidget(tryRefusal_);
    connect(try_, &QLineEdit::textChanged, this, [this] { fieldEdited(); });
    return tryRow;
}

QWidget* ShareWithClientSheet::buildStepsRow()
{
    auto* stepsRow = new ShareRow(std::string(WS::stepsToTry), true, rows_);
    steps_ = new StepsEditor(rows_);
    stepsRow->content()->addWidget(steps_);
    nameByTitle(*stepsRow->label(), *steps_->editor());
    connect(steps_->editor(), &QPlainTextEdit::textChanged, this, [this] { fieldEdited(); });
    return stepsRow;
}

QWidget* ShareWithClientSheet::buildShownAsRow()
{
    // The last row has no hairline under it.
    auto* shownRow = new ShareRow(std::string(WS::showItAs), false, rows_);
    shownAs_ = new SegmentedControl(qt(WS::showItAs), {qt(WS::ownEntry), qt(WS::lineUnderMaintenance)}, 0,
                                    [this](int index) {
                                        if (!draft_) return;
                                        takeFieldsIntoDraft();
                                        // Index 1 is the second title, the line under maintenance;
                                        // showFace selects by the same numbering.
                                        draft_->shownAs = index == 1 ? ConcourseShare::ShownAs::maintenance
                                                                     : ConcourseShare::ShownAs::entry;
                                        refresh();
                                    },
                                    rows_);
    shownAs_->setMinimumHeight(28);
    shownRow->content()->addWidget(shownAs_, 0, Qt::AlignLeft);
    nameByTitle(*shownRow->label(), *shownAs_);
    smallNote_ = sheetLabel(WS::smallTasksStartHere, "shareSmallNote", systemFont(12), WPal::text3, rows_);
    shownRow->content()->addWidget(smallNote_);
    return shownRow;
}

// Writes the draft into the fields, touching only those that differ so that the cursor stays where
// the user has it. The flag around the writes keeps the fields' change signals from being taken as
// edits.
void ShareWithClientSheet::putDraftInFields()
{
    if (!draft_ || !editor_) return;
    fillingFields_ = true;
    const auto put = [](QLineEdit* field, const std::string& text) {
        if (field && field->text() != qt(text)) field->setText(qt(text));
    };
    put(headline_, draft_->headline);
    if (body_->toPlainText() != qt(draft_->body)) body_->setPlainText(qt(draft_->body));
    put(caption_, draft_->caption);
    put(try_, draft_->tryURL);
    steps_->setText(qt(draft_->stepsText));
    fillingFields_ = false;
}

// Reads the text fields back into the draft. How the share is shown and whether its picture is
// included are not read here, since their controls set them in the draft directly.
void ShareWithClientSheet::takeFieldsIntoDraft()
{
    if (!draft_ || !editor_) return;
    draft_->headline = headline_->text().toStdString();
    draft_->body = body_->toPlainText().toStdString();
    // Without a picture row there is no field to read, and the draft keeps the caption it has.
    if (caption_) draft_->caption = caption_->text().toStdString();
    draft_->tryURL = try_->text().toStdString();
    draft_->stepsText = steps_->text().toStdString();
}

// Sends the draft as the mode asks, or closes the sheet, or does nothing, as shareSendPlan
// decides. The fields are read first so that the plan is made from what is on the screen.
void ShareWithClientSheet::sendShare(ShareSendMode mode)
{
    if (!model_) return;
    takeFieldsIntoDraft();
    const ConcourseShare* current = share();
    ShareSendPlan plan = shareSendPlan(mode, draft_, current, sending_);
    if (plan.step == ShareSendStep::nothing) return;
    if (plan.step == ShareSendStep::dismiss) {
        accept();
        return;
    }
    // Set before the refresh so that the sheet turns busy at once; a further click then gets a
    // plan to do nothing.
    sending_ = true;
    refusal_.reset();
    refresh();
    // The share is known to exist here, because a plan to send is made only with one. The
    // coroutine takes its own copy of the company's name.
    spawn<void>(model_->executor(), shareSend(model_, QPointer<ShareWithClientSheet>(this), model_->store(), request_,
                                              std::move(plan.change), mode, current->client.companyName));
}

// Ends a failed send and makes the sheet editable again, with the draft as the user left it. An
// empty refusal means the failure is reported elsewhere, so the focus stays put.
void ShareWithClientSheet::failed(std::optional<ConcourseRefusal> refusal)
{
    sending_ = false;
    refusal_ = std::move(refusal);
    // The refresh comes before the focus moves, so that the field is no longer held busy when the
    // keyboard reaches it.
    refresh();
    if (!refusal_ || !editor_) return;
    if (refusal_->field == ConcourseRefusal::Field::headline) headline_->setFocus();
    else try_->setFocus();
}

// Escape and the window's close button both arrive here, so the sheet stays open until a running
// send has ended one way or the other.
void ShareWithClientSheet::reject()
{
    if (sending_) return;
    QDialog::reject();
}

void ShareWithClientSheet::refresh()
{
    // The face is changed inside the height's own change, so that the window's height can follow
    // what appears and goes.
    height_->change([this] { showFace(); });
}

// Sets every widget from the current state and can run as often as needed. The editor's parts are
// touched only past the early return, which makes sure that the share, the draft and the editor
// all exist.
void ShareWithClientSheet::showFace()
{
    const ConcourseShare* current = share();
    // If the store loses the share while the sheet is open, the loading face comes back, and the
    // draft is kept.
    const bool editing = current && draft_ && editor_;
    // The loading face's Cancel gives the keyboard to the editor's default button as the text comes,
    // else to the button beside it; no field takes it unasked.
    const bool loadingHeldKeyboard = editing && letGoOfFocus(*loading_);
    // Words shown for the first time come in with the editor; only words that change on it fade.
    const bool shownBefore = editor_ && editor_->isVisible();
    // A duration of zero applies the words without a fade.
    const Animation atOnce{Tokens::Motion::easeOutStrong, 0};
    const Animation& wordsChange = shownBefore ? motion(Animation::brisk(), reducesMotion()) : atOnce;
    loading_->setVisible(!editing);
    spinner_->parentWidget()->setVisible(!loadFailed_);
    loadRefusal_->setVisible(loadFailed_);
    if (editor_) editor_->setVisible(editing);
    if (!editing) return;
    const bool busy = shareBusy(sending_, current);
    const bool maintenance = draft_->shownAs == ConcourseShare::ShownAs::maintenance;
    // A line under maintenance has no body, so its only text is set in the plain 13-point font; an
    // entry's headline is larger and semibold.
    const QFont headlineFont = maintenance ? systemFont(13) : systemFont(15, QFont::DemiBold);
    const std::string_view headlineText = maintenance ? WS::headlinePlaceholder : WS::headline;
    // The headline takes its other size as the body comes or goes beside it, its words fading out
    // and in again: the two sizes would show over one another.
    if (headline_->font() != headlineFont || headlinePlaceholder_->text() != qt(headlineText))
        fadeWordsThrough(*headline_, [this, &headlineFont, headlineText] {
            headline_->setFont(headlineFont);
            headlinePlaceholder_->setText(qt(headlineText));
        }, wordsChange);
    headline_->setAccessibleName(qt(headlineText));
    // The body is hidden but not emptied, and takeFieldsIntoDraft goes on reading it, so choosing
    // the own entry again brings its text back.
    body_->setVisible(!maintenance);
    // What the keyboard is in as the share goes keeps it, looking and acting disabled: Qt would
    // pass the focus on from a control disabled under it, and a screen reader read what it lands on.
    setBusy(*cardContent_, busy);
    const bool headlineRefused = refusal_ && refusal_->field == ConcourseRefusal::Field::headline;
    const bool tryRefused = refusal_ && refusal_->field == ConcourseRefusal::Field::tryURL;
    card_->setRefused(headlineRefused);
    headlineRefusal_->setVisible(headlineRefused);
    // The message is read only when there is a refusal for this field; once it is cleared the
    // hidden line keeps its old words.
    if (headlineRefused) headlineRefusal_->setMessage(refusal_->message);
    // Its new words come in where the old ones stood as what follows takes the room they need.
    crossFadeText(*note_, qt(shareNote(*current)), wordsChange);
    setBusy(*rows_, busy);
    // The thumbnail stands for the whole picture row: the caption's frame, the label and the
    // toggle are built and cleared together with it.
    if (thumbnail_) {
        thumbnail_->setDimmed(!draft_->showPicture);
        captionFrame_->setVisible(draft_->showPicture);
        leftOut_->setVisible(!draft_->showPicture);
        pictureToggle_->setText(qt(draft_->showPicture ? WS::leaveItOut : WS::showIt));
    }
    tryFrame_->setRefused(tryRefused);
    tryRefusal_->setVisible(tryRefused);
    if (tryRefused) tryRefusal_->setMessage(refusal_->message);
    shownAs_->setSelected(maintenance ? 1 : 0);
    smallNote_->setVisible(current->small);
    // Only a send holds the whole button row. While the server writes, the second button still
    // works, so the user can cancel or keep the share internal.
    setBusy(*buttons_, sending_);
    primary_->setText(qt(current->shared ? std::string(WS::save) : WS::shareWith(current->client.companyName)));
    // While Claude writes the text the default waits, busy; under the keyboard it keeps it. While
    // the share goes, the row waits as one.
    setBusy(*primary_, current->writing && !sending_);
    secondary_->setText(qt(current->shared ? WS::cancel : WS::keepItInternal));
    refreshTitle();
    // The keyboard is handed on last, when the editor is on view and both buttons have their final
    // state.
    if (loadingHeldKeyboard) passFocusOn(*loading_, {primary_, secondary_});
    focusChanged();
}

// Sets the title again in the colours of the present appearance, and does nothing until both the
// title and a share exist.
void ShareWithClientSheet::refreshTitle()
{
    const ConcourseShare* current = share();
    if (!title_ || !current) return;
    title_->setText(shareTitleHtml(*current, *this));
    // The sheet is announced by its question as it opens, as every sheet is by its title.
    const ShareTitle words = shareTitle(*current);
    setWindowTitle(qt(words.lead + " " + words.rest));
}

// The headline and the body lie in one card, so the card shows focus when either has it. The check
// on the card covers focus moves before the editor is built.
void ShareWithClientSheet::focusChanged()
{
    if (!card_) return;
    QWidget* focus = QApplication::focusWidget();
    card_->setFocused(focus && (focus == headline_ || focus == body_));
}

void ShareWithClientSheet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The title's colours are fixed in its text and do not follow the palette by themselves.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) refreshTitle();
}

void ShareWithClientSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The height is fitted to the face that is on view as the sheet appears.
    height_->fit();
}

void ShareWithClientSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(WPal::raised, *this));
    const bool dark = appearanceOf(*this) == Appearance::dark;
    // Catches a change of appearance that the title has not taken up yet. The new value is stored
    // before the title is set, so the repaint that follows finds the two equal and does not set it
    // again.
    if (dark != titleDark_) {
        titleDark_ = dark;
        refreshTitle();
    }
}

// Opens the sheet modal to its window and returns at once, without waiting for an answer. The
// sheet deletes itself when it closes, so a caller that keeps the pointer must guard it.
ShareWithClientSheet* showShareWithClientSheet(AppModel& model, ShareRequest request, QWidget* parent)
{
    auto* sheet = new ShareWithClientSheet(model, request, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace kestrove::app
