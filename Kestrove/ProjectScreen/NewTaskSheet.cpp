/*
 * Builds the sheet that captures a new task or edits an earlier capture, and keeps its widgets in
 * step with what was entered. Handlers write to fields_ or to the shared images_ list; a refresh
 * derives a face from both, and showFace puts it on the widgets, tiles included. Files and
 * pictures come by chooser, paste or drop and end in addFiles or addImages, whose work runs on the
 * model's executor and can outlast the sheet. The list's listener brings later previews and
 * outcomes back through refresh. Capturing turns the current state into a body for the store and
 * accepts the dialog.
 */
#include "Kestrove/ProjectScreen/NewTaskSheet.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Inspector/IncomingImage.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectScreen/NewTaskImageTile.h"
#include "Kestrove/ProjectScreen/NewTaskImageUploads.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/LabelViews.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/FlowLayout.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyNewTask.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The dashed outline over the whole sheet while files are dragged over it; takes no clicks.
class NewTaskDropOutline final : public QWidget {
public:
    explicit NewTaskDropOutline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Visible while the level is above 0, so the outline is hidden only once its fade out has
        // ended. The callback reads fade_ and so must not run before this assignment is done.
        fade_ = new HoverFade(this, [this] {
            setVisible(fade_->level() > 0);
            update();
        });
        hide();
    }
    void setOn(bool on) { fade_->setOn(on); }
    bool isOn() const { return fade_->isOn(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(fade_->level());
        QPen pen(resolve(P::accentLine, *this), 1.5);
        // Dashes are counted in pen widths: 6 on, 4 off.
        pen.setDashPattern({6 / 1.5, 4 / 1.5});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The rectangle runs along the middle of the line: 6.75 less half of the 1.5 pen leaves
        // the outer edge 6 points inside the sheet, and a radius of 9.25 plus 0.75 rounds that
        // edge at 10.
        painter.drawRoundedRect(QRectF(rect()).adjusted(6.75, 6.75, -6.75, -6.75), 9.25, 9.25);
    }

private:
    HoverFade* fade_ = nullptr;
};

ThemedLabel* newTaskSheetText(const QString& text, double points, ThemedColor colour, QWidget* parent,
                              QFont::Weight weight = QFont::Normal)
{
    auto* label = new ThemedLabel(text, colour, parent);
    label->setFont(systemFont(points, weight));
    return label;
}

// Tiles rise 6 points as they come, and fade where they stood as they go.
ShiftFade newTaskTileShift()
{
    return {QSizeF(0, 6), QSizeF(0, 0)};
}

// One local file is enough: a mixed drag counts, while a drag of web links or text alone does not.
bool newTaskDragCarriesFiles(const QMimeData* data)
{
    if (!data) return false;
    for (const auto& url : data->urls())
        if (url.isLocalFile()) return true;
    return false;
}

} // namespace

NewTaskSheet::NewTaskSheet(AppModel& model, ProjectDetail project, std::optional<std::int64_t> deliverableId,
                           std::optional<Capture> editing, QWidget* parent)
    : QDialog(parent), model_(&model), project_(std::move(project)), editing_(std::move(editing))
{
    setObjectName(QStringLiteral("newTaskSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(Copy::NewTask::sheetTitle(project_.name)));
    setAcceptDrops(true);
    fields_ = NewTaskSheetState::filled(project_, deliverableId, editing_ ? &*editing_ : nullptr,
                                        model.captureImages());
    // From here on images_ holds the live list and fields_.images only the starting set, so the
    // current images have to be read through state().
    images_ = std::make_shared<NewTaskImageList>(fields_.images);
    build();
    // The listener is set after build() because refresh needs the widgets made there; the direct
    // refresh below then gives them their first face.
    images_->changed = [self = QPointer<NewTaskSheet>(this)] {
        if (self) self->refresh();
    };
    refresh();
}

NewTaskSheet::~NewTaskSheet()
{
    // The uploads carry on; nothing of theirs reaches this sheet any more.
    images_->changed = nullptr;
}

void NewTaskSheet::build()
{
    setFixedWidth(sheetWidth);
    // What changes inside a section (a field that grows, the images' row) moves with the height.
    height_ = new SheetHeight(*this, sheetWidth, {2});
    // Which parts the sheet has is settled once, from this first face. labels_, picker_ and
    // criteria_ are set only when their part is built, so later code has to test them; a refresh
    // changes what the built widgets show and adds no missing part.
    const auto initial = newTaskSheetFace(state(), project_, editing_.has_value());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new RouteDot(initial.route, 9, this), 0, Qt::AlignVCenter);
    auto* heading = new ThemedLabel(qt(initial.header), P::text1, this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setFont(brandFont("HaasGrotTextTrial-75Bold", 20));
    header->addWidget(heading, 1, Qt::AlignVCenter);
    column->addLayout(header);

    KestroveTextField::Options titleOptions;
    titleOptions.title = qt(Copy::NewTask::titleField);
    titleOptions.text = qt(fields_.title);
    titleOptions.prompt = qt(Copy::NewTask::titlePrompt);
    titleOptions.autofocus = true;
    title_ = new KestroveTextField(titleOptions, this);
    // An edit of the title refreshes the sheet. The description and the criteria below only keep
    // their text, so whatever the face shows must not hang on those two alone, or it would lag
    // until the next refresh.
    connect(title_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        fields_.title = text.toStdString();
        refresh();
    });
    column->addWidget(title_);

    if (!initial.labels.empty()) {
        auto* section = new QWidget(this);
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        auto* labelsTitle = newTaskSheetText(qt(Copy::Labels::label), 11, P::text2, section, QFont::Medium);
        stack->addWidget(labelsTitle);
        labels_ = new LabelChips(initial.labels, section);
        // The chips' group is named by the title above it, heard once.
        nameByTitle(*labelsTitle, *labels_);
        labels_->setObjectName(QStringLiteral("labelChips"));
        labels_->setSelection(fields_.label);
        labels_->onSelect([this](std::int64_t labelId) { chooseLabel(labelId); });
        stack->addWidget(labels_);
        column->addWidget(section);
    }

    if (!initial.deliverableChoices.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* pickerTitle = newTaskSheetText(qt(Copy::NewTask::deliverable), 13, P::text1, this);
        row->addWidget(pickerTitle, 0, Qt::AlignVCenter);
        picker_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, this);
        picker_->setObjectName(QStringLiteral("deliverablePicker"));
        picker_->setTrailingSymbol("chevron.up.chevron.down");
        picker_->setAccessibleName(qt(Copy::NewTask::deliverable));
        // Named by its title, heard once; the Deliverable it shows is its value.
        readAsPicker(*picker_);
        nameByTitle(*pickerTitle, *picker_);
        connect(picker_, &QPushButton::clicked, this, [this] {
            // Built anew at each click, so the entries and the check mark follow the current face;
            // closing the menu deletes it.
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            const auto choices = face().deliverableChoices;
            for (const auto& choice : choices) {
                auto* action = addLiteralMenuItem(*menu, qt(choice.text));
                action->setCheckable(true);
                action->setChecked(choice.id == fields_.deliverable);
                // The id is captured by value, since choices is gone by the time an entry is
                // triggered.
                connect(action, &QAction::triggered, this, [this, id = choice.id] { chooseDeliverable(id); });
            }
            menu->popup(picker_->mapToGlobal(QPoint(0, picker_->height())));
        });
        row->addWidget(picker_, 0, Qt::AlignVCenter);
        row->addStretch();
        column->addLayout(row);
    }

    KestroveTextField::Options descriptionOptions;
    descriptionOptions.title = qt(Copy::NewTask::descriptionField);
    descriptionOptions.text = qt(fields_.description);
    descriptionOptions.prompt = qt(Copy::NewTask::descriptionPrompt);
    descriptionOptions.axis = FieldAxis::vertical;
    description_ = new KestroveTextField(descriptionOptions, this);
    connect(description_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        fields_.description = text.toStdString();
    });
    column->addWidget(description_);

    if (initial.showsCriteria) {
        KestroveTextField::Options criteriaOptions;
        criteriaOptions.title = qt(Copy::NewTask::criteriaField);
        criteriaOptions.text = qt(fields_.criteria);
        criteriaOptions.prompt = qt(Copy::NewTask::criteriaPrompt);
        criteriaOptions.axis = FieldAxis::vertical;
        criteria_ = new KestroveTextField(criteriaOptions, this);
        connect(criteria_, &KestroveTextField::textEdited, this, [this](const QString& text) {
            fields_.criteria = text.toStdString();
        });
        column->addWidget(criteria_);
    }

    column->addWidget(buildImagesSection());

    auto* note = new QHBoxLayout;
    note->setSpacing(6);
    note->addWidget(new SymbolView("info.circle", 12, P::text2, this), 0, Qt::AlignTop);
    auto* noteText = newTaskSheetText(qt(initial.note), 12, P::text2, this);
    noteText->setObjectName(QStringLiteral("note"));
    noteText->setWordWrap(true);
    note->addWidget(noteText, 1);
    column->addLayout(note);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    // The message comes, goes and gives way to the next on the quick curve, Reduce Motion or not:
    // its holder fades it in and out, and in there one message cross-fades to another.
    auto* statusHolder = new QWidget(this);
    auto* statusBox = new QVBoxLayout(statusHolder);
    statusBox->setContentsMargins(0, 0, 0, 0);
    status_ = newTaskSheetText(QString(), 12, P::text3, statusHolder);
    status_->setObjectName(QStringLiteral("footerStatus"));
    statusBox->addWidget(status_);
    statusHolder_ = statusHolder;
    // The holder starts invisible, to match a fade that has not been turned on. statusHolder_ is
    // assigned before the fade is made because the fade's callback writes to it.
    setMotionLook(*statusHolder, {0, QPointF()});
    statusFade_ = new HoverFade(statusHolder, [this] { setMotionLook(*statusHolder_, {statusFade_->level(), QPointF()}); });
    footer->addWidget(statusHolder, 1, Qt::AlignVCenter);
    if (initial.showsDiscard) {
        discard_ = new StyledButton(GhostButtonStyle{ControlSize::regular}, this);
        discard_->setObjectName(QStringLiteral("discardButton"));
        discard_->setText(qt(Copy::Capture::discard));
        // Push buttons in a dialog are autoDefault, so a focused Discard would otherwise answer
        // Return; that key belongs to the capture button, the dialog's default.
        discard_->setAutoDefault(false);
        connect(discard_, &QPushButton::clicked, this, &NewTaskSheet::discard);
        footer->addWidget(discard_);
    }
    auto* cancel = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(Copy::NewTask::cancel));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    footer->addWidget(cancel);
    capture_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, this);
    capture_->setObjectName(QStringLiteral("captureButton"));
    capture_->setText(qt(Copy::NewTask::captureTask));
    capture_->setDefault(true);
    connect(capture_, &QPushButton::clicked, this, &NewTaskSheet::capture);
    footer->addWidget(capture_);
    column->addLayout(footer);
    // A height on its way is given or taken below the footer: what is measured meanwhile stands
    // where the sheet's exact height puts it.
    column->addStretch(1);

    // The outline is in no layout: resizeEvent stretches it over the sheet, and setDropping raises
    // it above the sheet's other children.
    dropOutline_ = new NewTaskDropOutline(this);
    dropOutline_->setObjectName(QStringLiteral("dropOutline"));

    // The sheet's paste command: files or a picture on the clipboard become images, even from a
    // text field; text still pastes as text.
    for (QWidget* input : {static_cast<QWidget*>(title_->lineEdit()), static_cast<QWidget*>(description_->textEdit()),
                           criteria_ ? static_cast<QWidget*>(criteria_->textEdit()) : nullptr}) {
        // criteria_ gives null here when the sheet was built without that field.
        if (!input) continue;
        input->installEventFilter(this);
    }
    // This serves the sheet while the focus is outside the fields. Inside them eventFilter accepts
    // the key's ShortcutOverride when the clipboard holds images, which keeps this shortcut from
    // firing and the images from being added twice.
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    connect(paste, &QShortcut::activated, this, [this] { pasteFromClipboard(); });
}

QWidget* NewTaskSheet::buildImagesSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = newTaskSheetText(qt(Copy::Images::title), 11, P::text2, section, QFont::Medium);
    title->setObjectName(QStringLiteral("imagesTitle"));
    AccessibleActions::on(*title).heading();
    column->addWidget(title);

    tileRow_ = new QWidget(section);
    tileRow_->setObjectName(QStringLiteral("imageRow"));
    // Ten tiles need 952 points: the row wraps inside the sheet rather than widen it.
    tileFlow_ = new FlowLayout(tileRow_, 8, 8);
    tileFlow_->setContentsMargins(0, 0, 0, 0);
    addTile_ = new NewTaskAddImageTile([this] { chooseFiles(); }, [this] { pasteFromClipboard(); }, tileRow_);
    addTile_->setObjectName(QStringLiteral("addImageTile"));
    tileFlow_->addWidget(addTile_);

    auto* hint = new QWidget(tileRow_);
    hint->setObjectName(QStringLiteral("dropHint"));
    auto* hintBox = new QVBoxLayout(hint);
    hintBox->setContentsMargins(0, 8, 0, 0);
    auto* hintText = newTaskSheetText(qt(Copy::Images::dropHint), 12, P::text3, hint);
    hintText->setWordWrap(true);
    const int natural = QFontMetrics(hintText->font()).horizontalAdvance(hintText->text()) + 2;
    // Text 150 wide gets a width of 152 and stays on one line; text 300 wide is held to 220,
    // wraps, and takes the height that this width needs. The 8 added to the hint's height is the
    // top margin set above.
    const int width = std::min(natural, 220);
    hintText->setFixedWidth(width);
    hintText->setFixedHeight(hintText->heightForWidth(width));
    hintBox->addWidget(hintText);
    hint->setFixedSize(width, hintText->height() + 8);
    hint_ = hint;
    tileFlow_->addWidget(hint_);
    column->addWidget(tileRow_);
    // What stays in the row glides to its new place as images come and go, and the row's height,
    // with the sheet's, follows; the hint and the add tile fade.
    tileMotion_ = new LayoutMotion(*tileRow_, {1, [](const QWidget& widget) -> std::optional<ShiftFade> {
        if (qobject_cast<const NewTaskImageTile*>(&widget)) return newTaskTileShift();
        return ShiftFade{};
    }});
    return section;
}

NewTaskSheetState NewTaskSheet::state() const
{
    auto current = fields_;
    current.images = images_->images();
    return current;
}

NewTaskSheetFace NewTaskSheet::face() const
{
    return newTaskSheetFace(state(), project_, editing_.has_value());
}

std::vector<NewTaskImageTile*> NewTaskSheet::tiles() const
{
    // The order comes from the list, as the map only finds a tile by id. An image that is listed
    // but has no tile yet is passed over until syncTiles has made one.
    std::vector<NewTaskImageTile*> ordered;
    for (const auto& image : images_->images())
        if (const auto found = tilesById_.find(image.id); found != tilesById_.end()) ordered.push_back(found->second);
    return ordered;
}

void NewTaskSheet::refresh()
{
    // The tiles play their own change; the sheet's height and what stands below follow it.
    height_->change([this] { showFace(); }, Animation::standard());
}

void NewTaskSheet::showFace()
{
    const auto current = face();
    capture_->setEnabled(current.captureEnabled);
    if (picker_) picker_->setText(qt(current.deliverableText));
    // A message that is already up cross-fades to the next; otherwise the text is set at once and
    // the holder fades in with it. When the status goes, the old text is left in place, so the
    // holder has something to fade out.
    if (current.status) {
        if (statusFade_->isOn())
            crossFadeText(*status_, qt(current.status->text), Animation::quick());
        else
            status_->setText(qt(current.status->text));
        static_cast<ThemedLabel*>(status_)->setColour(current.status->tone == FooterTone::attention ? P::attention
                                                                                                     : P::text3);
    }
    statusFade_->setOn(current.status.has_value());
    // play has to run this change before it returns, as the change borrows current, a local, by
    // reference.
    tileMotion_->play(Animation::standard(), [this, &current] {
        // An add tile coming back is there before a tile goes, so the keyboard of its remove button goes on to it.
        if (current.showsAddTile) addTile_->setVisible(true);
        syncTiles();
        addTile_->setVisible(current.showsAddTile);
        addTile_->setShowsWord(current.showsAddWord);
        hint_->setVisible(current.showsHint);
        tileFlow_->invalidate();
    });
}

void NewTaskSheet::syncTiles()
{
    // Three passes, in this order: tiles whose image has left, tiles to update or make, then the
    // row put together afresh. The first pass needs the row still in its old order, because the
    // search for the next focus reads positions from it.
    const auto& images = images_->images();
    // Gone: its picture fades where it stood as its room closes, then it leaves.
    for (auto it = tilesById_.begin(); it != tilesById_.end();) {
        const bool listed = std::any_of(images.begin(), images.end(),
                                        [&](const NewTaskImage& image) { return image.id == it->first; });
        if (listed) {
            ++it;
            continue;
        }
        // Off the map first, so tiles() no longer returns it and the rebuild below leaves it out.
        // The widget itself stays until its fade has ended and deleteLater takes effect, so its
        // own remove button can finish the click that led here.
        QPointer<NewTaskImageTile> leaving = it->second;
        it = tilesById_.erase(it);
        // Its remove button pressed from the keyboard, the keyboard goes on to what follows the
        // tile (the next tile, else the add tile), not with the tile as it fades away.
        if (holdsFocus(*leaving)) {
            std::vector<QWidget*> after;
            // With A, B, C, the add tile and the hint in the row and B leaving, B is at 1, so the
            // candidates are C, the add tile and the hint. For a tile that is not in the row
            // indexOf gives -1, the index starts at 0 and the loop does not run.
            for (int index = tileFlow_->indexOf(leaving) + 1; index > 0 && index < tileFlow_->count(); ++index)
                if (QWidget* next = tileFlow_->itemAt(index)->widget()) after.push_back(next);
            handOnFocus(*leaving, after);
        }
        newTaskTileShift().remove(*leaving, Animation::standard(), [leaving] {
            if (leaving) leaving->deleteLater();
        });
        tileFlow_->removeWidget(leaving);
    }
    // New ones go before the add tile, in list order.
    for (const auto& image : images) {
        const auto found = tilesById_.find(image.id);
        if (found != tilesById_.end()) {
            // The tile is kept and only given the new image, so its hover state lasts through a
            // change of the upload.
            found->second->setImage(image);
        } else {
            // The callback holds its own copy of the id: the list's entry is erased during the
            // call, and its string goes with it.
            auto* tile = new NewTaskImageTile(image, [this, id = image.id] { removeImage(id); }, tileRow_);
            tile->setObjectName(QStringLiteral("imageTile"));
            tilesById_.emplace(image.id, tile);
            tileFlow_->addWidget(tile);
            // It opens its room as it comes up.
            newTaskTileShift().insert(*tile, Animation::standard());
        }
    }
    // Rebuild the order: tiles, add tile, hint.
    while (tileFlow_->count() > 0) delete tileFlow_->takeAt(0);
    for (auto* tile : tiles()) tileFlow_->addWidget(tile);
    tileFlow_->addWidget(addTile_);
    tileFlow_->addWidget(hint_);
}

void NewTaskSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // build() must have made the outline before the first resize event arrives.
    dropOutline_->setGeometry(rect());
    dropOutline_->raise();
}

void NewTaskSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

void NewTaskSheet::capture()
{
    // captured is set before the store is called, so a second click or Return after a capture gets
    // no further than this line. Whether capturing is allowed is asked of a fresh face, not of the
    // button.
    if (fields_.captured || !face().captureEnabled || !model_) return;
    fields_.captured = true;
    const auto current = state();
    const auto body = newTaskBody(current, project_);
    auto store = model_->store();
    if (!store) return;
    if (!editing_) {
        const auto captureId = store->captureTask(body, project_.id);
        // A new capture keeps its images under the id the store has just given, and only if it has
        // some. The retry below writes its list even when empty, so that a list emptied in the
        // sheet replaces the one kept before.
        if (!current.images.empty())
            model_->editCaptureImages([&](auto& kept) { kept[captureId] = current.images; });
    } else {
        store->retryCapture(editing_->id, body);
        model_->editCaptureImages([&](auto& kept) { kept[editing_->id] = current.images; });
    }
    accept();
}

void NewTaskSheet::discard()
{
    // Only an edited capture can be discarded. The model keeps its images apart from the store, so
    // the entry is erased there as well. The sheet ends as rejected; capture() is what accepts it.
    if (!editing_ || !model_) return;
    if (auto store = model_->store()) store->discardCapture(editing_->id);
    model_->editCaptureImages([&](auto& kept) { kept.erase(editing_->id); });
    reject();
}

void NewTaskSheet::chooseDeliverable(std::optional<std::int64_t> deliverableId)
{
    fields_.deliverable = deliverableId;
    refresh();
}

void NewTaskSheet::chooseLabel(std::optional<std::int64_t> labelId)
{
    fields_.label = labelId;
    // The chips are set only when they show something else, which brings them into line when the
    // choice did not come from them.
    if (labels_ && labels_->selection() != labelId) labels_->setSelection(labelId);
    refresh();
}

void NewTaskSheet::addFiles(std::vector<QUrl> urls)
{
    if (!model_ || urls.empty()) return;
    // The coroutine is given the shared list and the project's id, not the sheet, so reading and
    // uploading go on after the sheet has closed.
    spawn(model_->executor(), readIntoNewTaskImages(std::move(urls), model_, images_, project_.id));
}

void NewTaskSheet::addImages(std::vector<IncomingImage> images)
{
    if (!model_ || images.empty()) return;
    addIncomingImages(images_, std::move(images), *model_, project_.id);
}

void NewTaskSheet::removeImage(const std::string& imageId)
{
    // Only the list is touched: its announcement runs refresh, and syncTiles then takes the tile
    // out. An upload under way is not stopped; its outcome finds no entry and changes nothing.
    images_->remove(imageId);
}

void NewTaskSheet::pasteImages()
{
    pasteFromClipboard();
}

bool NewTaskSheet::pasteFromClipboard()
{
    // Files come first: a clipboard that yields both files and pictures adds only the files. True
    // means that something was handed on, not that it has been read or uploaded.
    auto pasted = readPasteboardImages();
    if (!pasted.files.empty()) {
        addFiles(std::move(pasted.files));
        return true;
    }
    if (!pasted.images.empty()) {
        addImages(std::move(pasted.images));
        return true;
    }
    return false;
}

void NewTaskSheet::chooseFiles()
{
    // importing stays set until the chooser's finished signal, which comes after a cancel as well
    // as a choice. Until then a second call does nothing, so two choosers are not open at once.
    if (fields_.importing || !model_) return;
    fields_.importing = true;
    auto* chooser = new QFileDialog(this);
    chooser->setFileMode(QFileDialog::ExistingFiles);
    chooser->setNameFilter(imageFileNameFilter());
    chooser->setWindowTitle(qt(Copy::Images::chooseImages));
    QPointer<NewTaskSheet> self(this);
    connect(chooser, &QFileDialog::urlsSelected, this, [this](const QList<QUrl>& urls) {
        addFiles(std::vector<QUrl>(urls.begin(), urls.end()));
    });
    connect(chooser, &QDialog::finished, this, [self] {
        if (self) self->fields_.importing = false;
    });
    spawn(model_->executor(), presentSheet(chooser));
}

void NewTaskSheet::setDropping(bool dropping)
{
    fields_.dropping = dropping;
    static_cast<NewTaskDropOutline*>(dropOutline_)->setOn(dropping);
    dropOutline_->raise();
}

bool NewTaskSheet::dropFiles(const QMimeData* data)
{
    // The outline is turned off before the data is looked at, because no leave event follows a
    // drop.
    setDropping(false);
    if (!data) return false;
    QPointer<NewTaskSheet> self(this);
    // The callback must not assume that the sheet still exists, hence the guarded pointer. Each
    // URL it is given becomes an addFiles call of its own.
    return loadDroppedImageURLs(*data, [self](const QUrl& url) {
        if (self) self->addFiles({url});
    });
}

void NewTaskSheet::dragEnterEvent(QDragEnterEvent* event)
{
    if (!newTaskDragCarriesFiles(event->mimeData())) return event->ignore();
    event->acceptProposedAction();
    setDropping(true);
}

void NewTaskSheet::dragMoveEvent(QDragMoveEvent* event)
{
    if (newTaskDragCarriesFiles(event->mimeData())) event->acceptProposedAction();
}

void NewTaskSheet::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropping(false);
    QDialog::dragLeaveEvent(event);
}

void NewTaskSheet::dropEvent(QDropEvent* event)
{
    // The drop is accepted only if loading took it on, so the source of the drag learns whether
    // its files were used.
    if (dropFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool NewTaskSheet::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste)) break;
        // The clipboard is read for each of the two events. With text alone the filter steps aside
        // and the field pastes as usual. With images the accepted override makes the same key
        // arrive again as a KeyPress, and that second pass adds them and keeps the press from the
        // field.
        const auto pasted = readPasteboardImages();
        if (pasted.files.empty() && pasted.images.empty()) break;
        if (event->type() == QEvent::ShortcutOverride) {
            // Keep the field from taking the paste; the key press below does the work.
            event->accept();
            return true;
        }
        pasteFromClipboard();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Setting the
        // outline on each move as well as on entry lights it again after a leave event from the
        // sheet or another field has put it out.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!newTaskDragCarriesFiles(drag->mimeData())) break;
        drag->acceptProposedAction();
        setDropping(true);
        return true;
    }
    case QEvent::DragLeave:
        setDropping(false);
        // The leave event goes on to the field, which may have been following a drag of plain text
        // that this filter let through.
        break;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!newTaskDragCarriesFiles(drop->mimeData())) break;
        // The result is not used: returning true below keeps the field from inserting the files'
        // addresses as text, whether or not an image could be loaded.
        dropFiles(drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrove::app
