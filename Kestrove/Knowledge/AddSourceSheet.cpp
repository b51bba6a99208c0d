/*
 * Builds and runs the sheet that adds sources to one Project from files, pasted text or a link.
 * What is typed and chosen lives in fields_; a control writes its value there and refresh()
 * redraws the widgets from it, with the sheet's height following. Pending files live in files_, a
 * shared list whose changed signal rebuilds the rows. Reading and sending are coroutines in Flows
 * that share that list but hold the sheet weakly, since it may close while they wait. add() turns
 * fields and files into sends, and their outcome either closes the sheet or leaves it open for
 * another try.
 */
#include "Kestrove/Knowledge/AddSourceSheet.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlButton.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "Kestrove/Knowledge/SourceBadge.h"
#include "Kestrove/Knowledge/SourceKindSymbol.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/Presentation.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace KnowledgeWords = Copy::Knowledge;

namespace {

// The list of pending files: rows framed by one rounded outline, hairlines between them.
class FileListFrame final : public QWidget {
public:
    explicit FileListFrame(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("fileList")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(P::line, *this), 1));
        painter.setBrush(Qt::NoBrush);
        // The line is drawn half its width inside the widget, so that its outer half is not cut
        // off at the edge. The outer corner radius comes to 10.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    }
};

// The footer under its hairline: a band of the sheet's own ground, so that the fields of a mode
// left behind, fading where they stood, are hidden by it as it glides up into their room.
class AddSourceFooterBand final : public QWidget {
public:
    explicit AddSourceFooterBand(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("footer")); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), resolve(P::surface, *this)); }
};

// The distance from the sheet's edge to the outer side of the drop outline's stroke; the painting
// adds half the pen's width to it.
constexpr double outlineInset = 6;

} // namespace

// ---- The choose-files box ------------------------------------------------------------------------

class AddSourceSheet::ChooseBox final : public QAbstractButton {
public:
    explicit ChooseBox(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("chooseFiles"));
        setCursor(Qt::PointingHandCursor);
        // Repainted as the pointer comes and goes.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setListed(false);
    }

    // Files are listed above: a slim box; none: the tall recessed one. Shown, the two looks
    // cross-fade as the height moves between them, however long the sheet's curve waits to start.
    void setListed(bool listed)
    {
        // The flag, words and height change at once, but a visible box keeps its drawn look:
        // resizeEvent moves look_ by the heights the box really gets. A hidden box has nothing to
        // show in motion, so its look is set here, after stopping a fade that would otherwise go
        // on writing look_.
        listed_ = listed;
        const auto text = listed ? KnowledgeWords::dropMore : KnowledgeWords::dropOrChoose;
        setText(qt(text));
        setAccessibleName(qt(text));
        setFixedHeight(listed ? slim : tall);
        if (!isVisible()) {
            stopAnimations(*fade_);
            look_ = listed ? 1 : 0;
            update();
        }
    }
    bool listed() const noexcept { return listed_; }

protected:
    // A press in the square corners outside the rounded shape does not count as one on the box.
    bool hitButton(const QPoint& pos) const override { return withinRoundedRect(rect(), 8, pos); }

    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        const int high = height();
        // Strictly between the two heights the look is read off the height itself: at 81 it is
        // (120 - 81) / 78 = 0.5, at 100 about 0.26. A running cross-fade is stopped first, because
        // it would write look_ as well.
        if (high > slim && high < tall) {
            // On its way, the looks are as far from one another as the height is.
            stopAnimations(*fade_);
            following_ = true;
            look_ = double(tall - high) / (tall - slim);
            update();
            return;
        }
        const double target = listed_ ? 1 : 0;
        // The box stands at a height other than the one asked for and is not moving yet. After
        // setListed(true) at 120 high, target is 1 and the look stays 0, the tall face, until the
        // height starts to change.
        if (high != (listed_ ? slim : tall)) {
            // Held at the size it was drawn with (while what goes above fades), it keeps that look.
            stopAnimations(*fade_);
            following_ = false;
            look_ = 1 - target;
            // The asked height is reached. If the look followed the height here it is all but
            // there, so it is set outright. The exchange also clears the flag; left set, a later
            // jump in one step would be taken for the end of a glide and would not cross-fade.
            update();
        } else if (std::exchange(following_, false) || !isVisible()) {
            look_ = target;
            update();
        } else if (look_ != target) {
            // Taken at once (under Reduce Motion), the looks cross-fade in its new room.
            QPointer<ChooseBox> guarded(this);
            animate(fade_, motion(Animation::brisk(), reducesMotion()), 0, look_, target, [guarded](double value) {
                if (!guarded) return;
                guarded->look_ = value;
                guarded->update();
            });
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF area(rect());
        QPainterPath shape;
        shape.addRoundedRect(area, 8, 8);
        // The recessed ground belongs to the tall look and fades with it: at a look of 0.25 it
        // keeps three quarters of its own alpha, and at 1 it is left out, so that the sheet shows
        // through the slim box.
        if (look_ < 1) {
            QColor fill = resolve(P::sunken, *this);
            fill.setAlphaF(static_cast<float>(fill.alphaF() * (1 - look_)));
            painter.fillPath(shape, fill);
        }
        if (underMouse() || isDown()) painter.fillPath(shape, resolve(isDown() ? P::pressed : P::hover, *this));
        // Dashes 5 long with gaps of 4, 1.5 wide, drawn inside the edge.
        QPen dashed(resolve(hasFocus() ? P::focus : P::line, *this), 1.5);
        // Qt counts dash lengths in pen widths, hence the division: 5 / 1.5 widths of a 1.5 pen
        // are 5 points.
        dashed.setDashPattern({5 / 1.5, 4 / 1.5});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // Half the pen's width inside, with the corner radius reduced from 8 by the same 0.75, so
        // that the stroke's outer edge falls on the edge of the fill.
        painter.drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), 7.25, 7.25);

        // Between the looks both faces are drawn, with opacities that add up to 1; at either end
        // just one is.
        if (look_ < 1) drawFace(painter, false, 1 - look_);
        if (look_ > 0) drawFace(painter, true, look_);
    }

private:
    // The symbol and words of one look, centred in the box as it stands.
    void drawFace(QPainter& painter, bool listed, double opacity) const
    {
        const QString words = qt(listed ? KnowledgeWords::dropMore : KnowledgeWords::dropOrChoose);
        const double symbolSize = listed ? 11 : 18;
        const QFont font = systemFont(12, QFont::Medium);
        const double advance = QFontMetricsF(font).horizontalAdvance(words);
        // Symbol, gap of 8 and words are centred as one group. In a box 512 wide with words 200
        // wide, the tall look takes 18 + 8 + 200 = 226, so the symbol starts at 143 and the words
        // at 169.
        const double left = (width() - (symbolSize + 8 + advance)) / 2;
        const QColor ink = resolve(P::text2, *this);
        painter.setOpacity(opacity);
        drawSymbol(painter, listed ? "plus" : "arrow.up.doc",
                   QRectF(left, (height() - symbolSize) / 2, symbolSize, symbolSize), ink, 1.15);
        painter.setFont(font);
        painter.setPen(ink);
        // Two points more than the measured width keep the last letter from being cut should the
        // advance come out a little short.
        painter.drawText(QRectF(left + symbolSize + 8, 0, advance + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, words);
        painter.setOpacity(1);
    }

    static constexpr int slim = 42;
    static constexpr int tall = 120;

    bool listed_ = false;
    // 0 the tall look, 1 the slim one; between, the two cross-fade.
    double look_ = 0;
    // The height moves between the looks.
    bool following_ = false;
    // Owns the cross-fade, so a change that follows takes over from where it stands.
    QObject* fade_ = new QObject(this);
};

// ---- The drop outline ----------------------------------------------------------------------------

// Drawn over everything while files hover over the sheet; it never takes the pointer.
class AddSourceSheet::DropOutline final : public QWidget {
public:
    explicit DropOutline(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dropOutline"));
        // The outline covers the whole sheet even at opacity 0, so without this it would catch the
        // clicks meant for the fields beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        AccessibleActions::on(*this).hidden();
    }

    double shown() const noexcept { return shown_; }
    void setShown(bool shown)
    {
        const double target = shown ? 1 : 0;
        // Compared with where the fade is heading, not with where it stands, so that being told
        // the same thing again in mid-fade does not start it anew.
        if (target == target_) return;
        target_ = target;
        // The fade begins at the opacity drawn now: files that leave at 0.4 fade out from 0.4,
        // without a jump to full.
        QPointer<DropOutline> guarded(this);
        // The hover curve, Reduce Motion or not.
        animate(this, Animation::quick(), 0, shown_, target, [guarded](double value) {
            if (!guarded) return;
            guarded->shown_ = value;
            guarded->update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (shown_ <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(shown_);
        QPen dashed(resolve(P::accentInk, *this), 1.5);
        dashed.setDashPattern({6 / 1.5, 4 / 1.5});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on its path, so half of its 1.5 is added to the inset. The radius
        // of 9.25 gives the outer edge one of 10.
        const double inset = outlineInset + 0.75;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 9.25, 9.25);
    }

private:
    // The opacity drawn at this moment; target_ is the end its fade is heading for, 0 or 1.
    double shown_ = 0;
    double target_ = 0;
};

// ---- Work that outlives the sheet ----------------------------------------------------------------

struct AddSourceSheet::Flows {
    // Shared between add() and sendAll() rather than returned: a send that fails ends sendAll()
    // without a result, and add() must still learn how far it came.
    struct Progress {
        int added = 0;
        std::optional<std::int64_t> lastId;
        // The pending files the server has taken, in order.
        std::vector<std::string> sentFiles;
    };

    static Task<void> sendAll(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                              std::vector<AddSourceSend> sends, std::shared_ptr<Progress> progress)
    {
        // Sources go one at a time, in order, and a call that throws ends the loop with the rest
        // unsent. Of three files with the second failing, added is 1 and sentFiles holds the first
        // id alone.
        for (auto& send : sends) {
            // With a reviseId the send becomes a revision of that source, made from its content,
            // format and note; without one, send.source must hold a value.
            KnowledgeSourceDetail answer;
            if (send.reviseId)
                answer = co_await store->reviseKnowledgeSource(*send.reviseId, send.content, send.format, send.note);
            else
                answer = co_await store->addKnowledgeSource(projectId, *send.source);
            // Written after the answer has come, so that progress never counts a source whose call
            // failed.
            ++progress->added;
            progress->lastId = answer.id;
            if (send.fileId) progress->sentFiles.push_back(*send.fileId);
        }
    }

    static Task<void> add(QPointer<AddSourceSheet> sheet, QPointer<AppModel> model,
                          std::shared_ptr<PendingSourceFiles> files, std::int64_t projectId,
                          std::vector<AddSourceSend> sends, std::function<void(std::int64_t)> onAdded)
    {
        auto progress = std::make_shared<Progress>();
        bool succeeded = false;
        // Without a model or a store nothing is sent: succeeded stays false, the list of sent
        // files is empty, and the pending files stay as they are.
        if (model && model->store()) {
            // Made apart from the co_await: GCC 12 destroys a capturing lambda inside one twice.
            AppModel::Operation operation = [store = model->store(), projectId, sends, progress] {
                // sendAll() takes its arguments by value, so the running coroutine owns its copies
                // and does not lean on this lambda's captures.
                return sendAll(store, projectId, sends, progress);
            };
            succeeded = co_await model->perform(std::nullopt, std::move(operation));
        }
        // The sheet may have been destroyed during the wait. If it is still there, its Add button
        // leaves the busy state whether the sends succeeded or not.
        if (sheet) {
            sheet->fields_.saving = false;
            sheet->refresh();
        }
        // If files a and b were taken and c failed, a and b are removed and c stays, with the
        // sheet open for another try. Sends without a fileId have nothing in the list to remove.
        if (!succeeded) {
            // What the server already took leaves the list, so that sending again adds none twice.
            for (const auto& id : progress->sentFiles) files->remove(id);
            co_return;
        }
        // The toast belongs to the model, so it appears even where the sheet was closed while the
        // sends ran.
        if (model)
            model->showToast(KnowledgeWords::addedCount(progress->added), Tone::positive, std::string("checkmark.circle"));
        files->clear();
        // A sheet that is alive but already hidden is not accepted a second time.
        if (sheet && sheet->isVisible()) sheet->accept();
        // Told of a source just when there is exactly one: a single source with id 41 calls it
        // with 41, while three added files call it not at all. The function was copied into this
        // coroutine, so it works after the sheet is gone, and it runs after the sheet has been
        // accepted.
        if (progress->added == 1 && progress->lastId && onAdded) onAdded(*progress->lastId);
    }

    static Task<void> take(QPointer<AddSourceSheet> sheet, QPointer<AppModel> model,
                           std::shared_ptr<PendingSourceFiles> files, std::int64_t projectId,
                           std::vector<std::filesystem::path> paths)
    {
        // A copy of the Project's known sources, because the reading below suspends and the
        // store's map may change meanwhile. It stays empty where the store holds none for this
        // Project.
        std::vector<KnowledgeSource> sources;
        if (model && model->store()) {
            const auto& known = model->store()->knowledgeSources();
            if (const auto found = known.find(projectId); found != known.end()) sources = found->second;
        }
        auto read = co_await PendingSourceFile::load(std::move(paths), std::move(sources), model);
        // The mode changes before the files arrive, so that files dropped on the paste or link
        // fields bring the list into view first and their rows then come into a panel that is
        // showing.
        if (sheet) sheet->setMode(AddSourceMode::files);
        // The list is held by this coroutine too, so files read after the sheet has closed still
        // join it, and another holder of the list finds them there.
        files->append(std::move(read));
    }

    static Task<void> choose(QPointer<AddSourceSheet> sheet)
    {
        // As a child of the sheet, the dialog is destroyed with it, which is why the sheet is
        // looked at again after the wait.
        auto* dialog = new QFileDialog(sheet);
        dialog->setObjectName(QStringLiteral("sourceFileChooser"));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setNameFilter(PendingSourceFile::chooserFilter());
        Answer<QStringList> chosen;
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                         [chosen](const QStringList& files) { chosen.give(files); });
        const auto files = co_await presentSheet(dialog, chosen);
        if (!sheet) co_return;
        // Cleared before the empty answer is looked at, so that a dialog closed without a choice
        // lets the box open the next one.
        sheet->fields_.importing = false;
        if (!files || files->isEmpty()) co_return;
        std::vector<std::filesystem::path> paths;
        for (const QString& file : *files) paths.emplace_back(file.toStdString());
        // Chosen files take the same road as dropped ones from here.
        sheet->takeFiles(std::move(paths));
    }
};

// ---- The sheet -----------------------------------------------------------------------------------

AddSourceSheet::AddSourceSheet(AppModel& model, const ProjectDetail& project,
                               std::shared_ptr<PendingSourceFiles> files, AddSourceMode mode, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , projectId_(project.id)
    , projectName_(project.name)
    , files_(files ? std::move(files) : std::make_shared<PendingSourceFiles>())
{
    // files_ now holds either the caller's list, whose pending files can outlast this sheet, or an
    // empty one of its own where none was given.
    setObjectName(QStringLiteral("addSourceSheet"));
    setWindowModality(Qt::WindowModal);
    setAcceptDrops(true);
    fields_.mode = mode;
    setWindowTitle(qt(KnowledgeWords::addTo(projectName_)));

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // By default a layout imposes its minimum size on its window. Without that, height_ is free to
    // move the sheet through heights smaller than its content.
    column_->setSizeConstraint(QLayout::SetNoConstraint);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(24, 22, 24, 18);
    header->setSpacing(4);
    auto* title = sheetLabel(KnowledgeWords::addTo(projectName_), "title", systemFont(18, QFont::DemiBold), P::text1, this);
    title->setElided(true);
    header->addWidget(title);
    header->addWidget(sheetLabel(KnowledgeWords::addSheetNote, "explainer", systemFont(13), P::text2, this, true));
    column_->addLayout(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 20);
    body->setSpacing(14);
    std::vector<QString> modeLabels;
    for (const AddSourceMode each : addSourceModes) modeLabels.push_back(qt(addSourceModeLabel(each)));
    // The picker speaks in indexes and the sheet in modes: the cast here and addSourceModes[index]
    // in the callback agree only while addSourceModes lists the modes in the order of their enum
    // values, from 0 up.
    modePicker_ = new SegmentedControl(qt(KnowledgeWords::sourcePicker), std::move(modeLabels), static_cast<int>(mode),
                                       [this](int index) { setMode(addSourceModes[index]); }, this);
    modePicker_->setObjectName(QStringLiteral("modePicker"));
    body->addWidget(modePicker_, 0, Qt::AlignLeft);
    filesPanel_ = buildFilesPanel();
    pastePanel_ = buildPastePanel();
    linkPanel_ = buildLinkPanel();
    // The three panels stand in the layout together. showFields() leaves one of them visible, and
    // a hidden widget takes no room in a layout.
    for (auto* panel : {filesPanel_, pastePanel_, linkPanel_}) body->addWidget(panel);
    column_->addLayout(body);

    // Made after the panels: later siblings are painted over earlier ones, which is what lets the
    // band cover fading fields.
    auto* band = new AddSourceFooterBand(this);
    auto* bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(0, 0, 0, 0);
    bandColumn->setSpacing(0);
    bandColumn->addWidget(new Hairline(band));
    column_->addWidget(band);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 14, 24, 14);
    footer->setSpacing(12);
    auto* ai = new QHBoxLayout;
    ai->setSpacing(8);
    aiLabel_ = sheetLabel(KnowledgeWords::agentsCanRead, "aiLabel", systemFont(12), P::text2, band);
    // The switch carries the same words; they are heard once.
    AccessibleActions::on(*aiLabel_).hidden();
    ai->addWidget(aiLabel_, 0, Qt::AlignVCenter);
    aiSwitch_ = new KestroveSwitch(qt(KnowledgeWords::agentsCanRead), band);
    aiSwitch_->setObjectName(QStringLiteral("aiSwitch"));
    aiSwitch_->setChecked(fields_.aiAccess);
    connect(aiSwitch_, &QAbstractButton::toggled, this, [this](bool on) {
        // Stops the echo when showFields() sets the switch: the value is stored by then, and going
        // on would call refresh() from inside the very drawing that caused it.
        if (on == fields_.aiAccess) return;
        fields_.aiAccess = on;
        refresh();
    });
    ai->addWidget(aiSwitch_, 0, Qt::AlignVCenter);
    footer->addLayout(ai);
    footer->addStretch(1);
    cancel_ = sheetCancelButton(*this, SecondaryButtonStyle{ControlSize::regular, false}.body(), qt(KnowledgeWords::cancel));
    footer->addWidget(cancel_);
    add_ = sheetActionButton(*this, "add");
    connect(add_, &QAbstractButton::clicked, this, &AddSourceSheet::add);
    footer->addWidget(add_);
    bandColumn->addLayout(footer);

    // Made last, so that it starts on top of the rest. It is in no layout, and resizeEvent() gives
    // it its place.
    outline_ = new DropOutline(this);

    // The first drawing is done directly, since height_ does not exist yet; fit() below then sizes
    // the sheet to what these two calls have shown.
    rebuildFileRows();
    showFields();
    // The slim box and the Add button take their new sizes on the curve too.
    LayoutMotion::setSizeFollows(*chooseBox_);
    LayoutMotion::setSizeFollows(*add_);
    // 560 points wide and as tall as what its mode shows. A file's row rises in as the list opens its
    // room, as the list's own rows do elsewhere.
    height_ = new SheetHeight(*this, sheetWidth, {3, [](const QWidget& widget) -> std::optional<ShiftFade> {
        return widget.objectName() == QLatin1String("fileRow") ? ShiftFade{QSizeF(0, 6), QSizeF(0, 0)} : ShiftFade{};
    }});
    height_->fit();
    connect(files_.get(), &PendingSourceFiles::changed, this, [this] {
        // Rows and fields change inside one call, so the sheet makes a single move to the final
        // height. The rows come first, because showFields() has the list measured again with the
        // rows it now has.
        height_->change([this] {
            rebuildFileRows();
            showFields();
        });
        // A file that comes fades in once the list's growing edge has passed its room, never seen
        // cut there.
        fileRows_->comeWhenClear();
    });
}

AddSourceSheet::~AddSourceSheet() = default;

// A reference into the shared list, good only until that list changes; whatever has to last longer
// copies what it needs, as a row does with its file's id.
const std::vector<PendingSourceFile>& AddSourceSheet::files() const noexcept
{
    return files_->files();
}

bool AddSourceSheet::canAdd() const
{
    // Qualified with the namespace because inside the class the plain name finds this method,
    // which takes no arguments.
    return app::canAdd(fields_, files());
}

QAbstractButton* AddSourceSheet::chooseBox() const noexcept
{
    return chooseBox_;
}

// The outline's opacity as drawn now, from 0 to 1, and so a value in between while it fades.
double AddSourceSheet::dropOutline() const noexcept
{
    return outline_->shown();
}

QWidget* AddSourceSheet::buildFilesPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("filesPanel"));
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    fileList_ = new FileListFrame(panel);
    // The choose-files box, see-through where files are listed, glides into the list's room as the
    // last file goes: it waits until the list has faded, never seen cut at the box's edge.
    LayoutMotion::setKeepsRoomUntilFaded(*fileList_);
    auto* rows = new QVBoxLayout(fileList_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Files come and go with the sheet's own motion.
    fileRows_ = new KeyedRows(*rows, 0, KeyedRows::Motion::framed());
    stack->addWidget(fileList_);
    chooseBox_ = new ChooseBox(panel);
    connect(chooseBox_, &QAbstractButton::clicked, this, &AddSourceSheet::chooseFiles);
    stack->addWidget(chooseBox_);
    return panel;
}

QWidget* AddSourceSheet::buildPastePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pastePanel"));
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    KestroveTextField::Options titleOptions;
    titleOptions.title = qt(KnowledgeWords::title);
    titleOptions.prompt = qt(KnowledgeWords::pasteTitlePrompt);
    titleOptions.autofocus = true;
    pasteTitle_ = new KestroveTextField(titleOptions, panel);
    pasteTitle_->setObjectName(QStringLiteral("pasteTitle"));
    connect(pasteTitle_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        fields_.title = text.toStdString();
        refresh();
    });
    row->addWidget(pasteTitle_, 1, Qt::AlignBottom);
    pasteKind_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, panel);
    pasteKind_->setObjectName(QStringLiteral("pasteKind"));
    pasteKind_->setAccessibleName(qt(KnowledgeWords::kindPicker));
    pasteKind_->setTrailingSymbol("chevron.up.chevron.down");
    readAsPicker(*pasteKind_);
    // Dialogs hand the Return key to an auto-default button, which would open this menu instead of
    // adding the source.
    pasteKind_->setAutoDefault(false);
    connect(pasteKind_, &QAbstractButton::clicked, this, [this] {
        showKindMenu(pasteKind_, fields_.kind, [this](SourceKind kind) {
            fields_.kind = kind;
            refresh();
        });
    });
    row->addWidget(pasteKind_, 0, Qt::AlignBottom);
    stack->addLayout(row);
    pasteContent_ = new TextEditorBox(qt(KnowledgeWords::pasteHint), 180, panel);
    pasteContent_->setObjectName(QStringLiteral("pasteContent"));
    connect(pasteContent_, &TextEditorBox::textEdited, this, [this](const QString& text) {
        fields_.content = text.toStdString();
        refresh();
    });
    stack->addWidget(pasteContent_);
    return panel;
}

QWidget* AddSourceSheet::buildLinkPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("linkPanel"));
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    KestroveTextField::Options titleOptions;
    titleOptions.title = qt(KnowledgeWords::title);
    titleOptions.prompt = qt(KnowledgeWords::linkTitlePrompt);
    titleOptions.autofocus = true;
    linkTitle_ = new KestroveTextField(titleOptions, panel);
    linkTitle_->setObjectName(QStringLiteral("linkTitle"));
    connect(linkTitle_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        fields_.title = text.toStdString();
        refresh();
    });
    stack->addWidget(linkTitle_);
    KestroveTextField::Options addressOptions;
    addressOptions.title = qt(KnowledgeWords::address);
    addressOptions.prompt = qt(KnowledgeWords::addressPrompt);
    linkAddress_ = new KestroveTextField(addressOptions, panel);
    linkAddress_->setObjectName(QStringLiteral("linkAddress"));
    connect(linkAddress_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        fields_.link = text.toStdString();
        refresh();
    });
    stack->addWidget(linkAddress_);
    auto* says = new QVBoxLayout;
    says->setSpacing(6);
    auto* whatItSays = sheetLabel(KnowledgeWords::whatItSays, "whatItSays", systemFont(11, QFont::Medium), P::text2, panel);
    says->addWidget(whatItSays);
    linkContent_ = new TextEditorBox(qt(KnowledgeWords::linkTextHint), 110, panel);
    linkContent_->setObjectName(QStringLiteral("linkContent"));
    linkContent_->nameByCaption(*whatItSays);
    connect(linkContent_, &TextEditorBox::textEdited, this, [this](const QString& text) {
        fields_.content = text.toStdString();
        refresh();
    });
    says->addWidget(linkContent_);
    stack->addLayout(says);
    return panel;
}

void AddSourceSheet::showKindMenu(QWidget* anchor, SourceKind current, std::function<void(SourceKind)> choose)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("kindMenu"));
    // popup() returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SourceKind kind : sourceKindChoices) {
        auto* action = menu->addAction(symbolMenuIcon(symbol(kind), *this, P::text2), qt(Copy::sourceKindName(kind)));
        action->setCheckable(true);
        action->setChecked(kind == current);
        // The callback is copied into each action for the same reason: the choice comes after this
        // method and its argument are gone.
        connect(action, &QAction::triggered, this, [choose, kind] { choose(kind); });
    }
    // The menu's top left corner goes to the anchor's bottom left one, in screen coordinates.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void AddSourceSheet::rebuildFileRows()
{
    std::vector<PendingFileRowFace> faces;
    for (const auto& file : files()) faces.push_back(pendingFileRowFace(file));
    // A change that alters nothing a row shows keeps the rows as they are. With no rows standing
    // it goes on, so that the very first call, where both lists of faces may be empty, still
    // reaches setRows().
    if (faces == shownRows_ && !fileRows_->ids().empty()) return;
    shownRows_ = faces;

    const auto& listed = files();
    std::vector<RowKey> ids;
    for (const auto& file : listed) ids.emplace_back(file.id);
    // A file taken in twice is listed twice.
    ids = distinctRowKeys(ids);
    // The row's place decides: of three rows, those at 0 and 1 show their line and the one at 2
    // does not. It is asked for kept rows as well, since adding or removing a file can make
    // another row the last.
    const auto showRule = [&listed](QWidget& row, std::size_t index) {
        // Below every row but the last, a hairline.
        if (auto* rule = row.findChild<Hairline*>(QStringLiteral("fileRule"))) rule->setVisible(index + 1 < listed.size());
    };
    // The functions given here hold references to this method's locals, so they are good for the
    // length of this call and must not be kept.
    fileRows_->setRows(
        ids,
        [this, &listed, &faces, showRule](const RowKey&, std::size_t index) {
            QWidget* row = fileRow(listed[index], faces[index]);
            showRule(*row, index);
            return row;
        },
        [&faces, showRule](const RowKey&, QWidget& row, std::size_t index) {
            const PendingFileRowFace& face = faces[index];
            auto* kind = row.findChild<StyledButton*>(QStringLiteral("fileKind"));
            // Refuses to update a row whose badge has changed or whose kind button would have to
            // appear or go: both are settled when fileRow() builds the row. The rest is text and
            // is replaced in place.
            if (row.property("badge").toString() != qt(face.badge) || (kind != nullptr) != face.offersKind) return false;
            row.findChild<ThemedLabel*>(QStringLiteral("fileName"))->setText(qt(face.name));
            row.setAccessibleName(qt(face.name));
            row.findChild<ThemedLabel*>(QStringLiteral("fileDetail"))->setText(qt(face.detail));
            if (kind) kind->setText(qt(face.kindLabel));
            auto* remove = row.findChild<IconButton*>(QStringLiteral("removeFile"));
            remove->setAccessibleName(qt(face.removeLabel));
            remove->setToolTip(qt(face.removeLabel));
            showRule(row, index);
            return true;
        },
        false);
    // A layout shows what it is given only on a later turn of the event loop; the sheet measures
    // its height now.
    for (QWidget* row : fileRows_->rows()) row->show();
}

QWidget* AddSourceSheet::fileRow(const PendingSourceFile& file, const PendingFileRowFace& face)
{
    auto* row = new QWidget(fileList_);
    row->setObjectName(QStringLiteral("fileRow"));
    // Kept as plain text beside the badge widget, for rebuildFileRows() to compare with the badge
    // the file has now.
    row->setProperty("badge", qt(face.badge));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(14, 11, 14, 11);
    line->setSpacing(12);
    column->addLayout(line);
    auto* rule = new Hairline(row);
    rule->setObjectName(QStringLiteral("fileRule"));
    column->addWidget(rule);
    line->addWidget(new SourceBadge(face.badge, row), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* name = sheetLabel(face.name, "fileName", systemFont(13, QFont::Medium), P::text1, row);
    // Cut in the middle, so that a long file name keeps its extension in view.
    name->setElided(true, Qt::ElideMiddle);
    words->addWidget(name);
    // Heard first, as the row reads, and by its kind menu and remove button as the file they act on.
    row->setAccessibleName(qt(face.name));
    AccessibleActions::on(*row).group({name});
    auto* detail = sheetLabel(face.detail, "fileDetail", systemFont(12), P::text3, row);
    detail->setElided(true);
    words->addWidget(detail);
    line->addLayout(words, 1);
    line->addSpacing(8);
    // The id is copied for the handlers below; the file itself is a reference into a list that may
    // change while the row stands.
    const std::string id = file.id;
    if (face.offersKind) {
        auto* kind = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, row);
        kind->setObjectName(QStringLiteral("fileKind"));
        kind->setText(qt(face.kindLabel));
        kind->setFont(systemFont(12, QFont::Medium));
        kind->setTrailingSymbol("chevron.down");
        // Named by the kind it holds; its help says what it chooses.
        kind->setToolTip(qt(KnowledgeWords::kindMenuHelp));
        kind->setAutoDefault(false);
        opensMenuOnClick(*kind, [this, kind, id] {
            // The kind the file has now: the row is kept while it changes.
            const auto& listed = files();
            const auto found =
                std::find_if(listed.begin(), listed.end(), [&id](const auto& pending) { return pending.id == id; });
            // The file may have left the list since the row was made, and then no menu opens.
            if (found == listed.end()) return;
            showKindMenu(kind, found->kind, [this, id](SourceKind chosen) { chooseKind(id, chosen); });
        });
        line->addWidget(kind, 0, Qt::AlignVCenter);
    }
    auto* remove = new IconButton(IconButtonStyle{22}, row);
    remove->setObjectName(QStringLiteral("removeFile"));
    remove->setAccessibleName(qt(face.removeLabel));
    remove->setToolTip(qt(face.removeLabel));
    remove->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        const QPointF centre = box.center();
        drawSymbol(painter, "xmark", QRectF(centre.x() - 5, centre.y() - 5, 10, 10), ink, 1.3);
    });
    // Names the file by id and not by its index, which shifts when a row above it goes.
    connect(remove, &QAbstractButton::clicked, this, [this, id] { removeFile(id); });
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

void AddSourceSheet::refresh()
{
    // While the constructor is still building, there is no height_ to animate and the fields are
    // simply drawn. Later the drawing runs inside its change, so that the sheet's height follows
    // what is shown.
    if (!height_) return showFields();
    height_->change([this] { showFields(); });
}

void AddSourceSheet::showFields()
{
    const bool listed = !files().empty();
    filesPanel_->setVisible(fields_.mode == AddSourceMode::files);
    pastePanel_->setVisible(fields_.mode == AddSourceMode::paste);
    linkPanel_->setVisible(fields_.mode == AddSourceMode::link);
    fileList_->setVisible(listed);
    // Told just on a change, since setListed() sets words and height anew. Files already pending
    // when the sheet is made come through here before it is visible, so the box starts out slim
    // without a fade.
    if (chooseBox_->listed() != listed) chooseBox_->setListed(listed);
    modePicker_->setSelected(static_cast<int>(fields_.mode));

    // The two title fields and the two text boxes show the one title and text of the sheet.
    const QString title = qt(fields_.title);
    const QString content = qt(fields_.content);
    pasteTitle_->setText(title);
    linkTitle_->setText(title);
    pasteContent_->setText(content);
    linkContent_->setText(content);
    linkAddress_->setText(qt(fields_.link));
    pasteKind_->setText(qt(Copy::sourceKindName(fields_.kind)));

    // The switch draws from its own toggles; telling it here comes back as an unchanged value.
    if (aiSwitch_->isChecked() != fields_.aiAccess) aiSwitch_->setChecked(fields_.aiAccess);
    const QString help = qt(aiSwitchHelp(fields_.aiAccess));
    aiSwitch_->setToolTip(help);
    aiLabel_->setToolTip(help);

    // Its words cross-fade on the sheet's curve as it takes their width.
    const QString addTitle = qt(addButtonTitle(fields_, files()));
    // Before the sheet is on screen there is nothing to fade from, and the title is set directly.
    if (add_->isVisible())
        crossFadeLabel(*add_, addTitle, motion(Animation::brisk(), reducesMotion()));
    else
        add_->setText(addTitle);
    // Adding, it waits for the answer, keeping the keyboard that pressed it.
    setBusy(*add_, fields_.saving, addable(fields_, files()));

    // The list and its panel, which a row that left at once may not have told, tell it again before
    // the sheet measures.
    for (QWidget* part : {fileList_, filesPanel_}) part->updateGeometry();
}

void AddSourceSheet::setMode(AddSourceMode mode)
{
    // Picking the current mode again, or taking files while the files mode is showing, ends here
    // without a redraw.
    if (mode == fields_.mode) return;
    // The fields of the two modes cross-fade as the sheet takes the new mode's height.
    fields_.mode = mode;
    refresh();
}

void AddSourceSheet::takeFiles(std::vector<std::filesystem::path> files)
{
    // Reading goes on after this returns, so the coroutine gets a weak pointer to the sheet, a
    // share of the list and its own paths.
    spawn(model_.executor(), Flows::take(QPointer<AddSourceSheet>(this), QPointer<AppModel>(&model_), files_,
                                         projectId_, std::move(files)));
}

void AddSourceSheet::removeFile(const std::string& id)
{
    // No refresh here: the rows, the fields and the height follow from the list's changed signal.
    files_->remove(id);
}

void AddSourceSheet::chooseKind(const std::string& fileId, SourceKind kind)
{
    const auto* file = files_->file(fileId);
    // A menu can stay open while its file leaves the list, so the id may find nothing. A file
    // whose replaces is set keeps the kind it has.
    if (file == nullptr || file->replaces) return;
    files_->setKind(fileId, kind);
}

void AddSourceSheet::add()
{
    if (!canAdd()) return;
    // The sends are made before the wait begins, so that typing or list changes during it do not
    // alter what goes out.
    auto sends = addSourceSends(fields_, files());
    // Flows::add() sets this back when the answer is in, on success and failure alike; until then
    // the button shows as busy.
    fields_.saving = true;
    refresh();
    spawn(model_.executor(), Flows::add(QPointer<AddSourceSheet>(this), QPointer<AppModel>(&model_), files_,
                                        projectId_, std::move(sends), onAdded));
}

void AddSourceSheet::chooseFiles()
{
    // One file dialog at a time: the flag stays up until Flows::choose() has its answer, however
    // often the box is clicked.
    if (fields_.importing) return;
    fields_.importing = true;
    spawn(model_.executor(), Flows::choose(QPointer<AddSourceSheet>(this)));
}

bool AddSourceSheet::takeDrop(const QMimeData& dropped)
{
    // The paths come through a callback that may run after the sheet has been destroyed. The
    // returned flag says whether the drop was taken, not that the files have been read.
    QPointer<AddSourceSheet> sheet(this);
    return PendingSourceFile::acceptDrop(dropped, model_.executor(), [sheet](std::vector<std::filesystem::path> files) {
        if (sheet) sheet->takeFiles(std::move(files));
    });
}

void AddSourceSheet::setDropping(bool dropping)
{
    fields_.dropping = dropping;
    // Widgets made since, such as new file rows, must not cover the outline, so it is raised each
    // time.
    outline_->raise();
    outline_->setShown(dropping);
}

void AddSourceSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

void AddSourceSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Placed by hand, as no layout does it: it follows the sheet through each step of a height
    // change.
    outline_->setGeometry(rect());
    outline_->raise();
}

void AddSourceSheet::dragEnterEvent(QDragEnterEvent* event)
{
    // An enter that is ignored makes this sheet no target for the drag, so text or other data
    // without files shows no outline.
    if (!PendingSourceFile::carriesFiles(*event->mimeData())) return event->ignore();
    event->acceptProposedAction();
    setDropping(true);
}

void AddSourceSheet::dragMoveEvent(QDragMoveEvent* event)
{
    if (!PendingSourceFile::carriesFiles(*event->mimeData())) return event->ignore();
    event->acceptProposedAction();
}

void AddSourceSheet::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    setDropping(false);
}

void AddSourceSheet::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the outline has to be put out here, and whether the
    // drop is then taken or not.
    setDropping(false);
    if (takeDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// A plain function, not a coroutine, so the sheet is built during the call itself. The constructor
// reads the Project's id and name, and the reference to it is not needed afterwards; the model is
// referred to for as long as the sheet lives.
Task<int> presentAddSourceSheet(AppModel& model, const ProjectDetail& project,
                                std::shared_ptr<PendingSourceFiles> files, AddSourceMode mode, QWidget* host)
{
    // Made now, while the Project it is given is alive; the task only awaits its closing.
    return presentSheet(new AddSourceSheet(model, project, std::move(files), mode, host));
}

} // namespace kestrove::app
