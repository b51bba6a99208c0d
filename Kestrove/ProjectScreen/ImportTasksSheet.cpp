#include "Kestrove/ProjectScreen/ImportTasksSheet.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlButton.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ImportFileReading.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyTaskTransfer.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <algorithm>
#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace kestrove::app {

namespace ImportPalette = Tokens::Palette;
namespace ImportCopy = Copy::TaskTransfer;

// ---- Decisions ------------------------------------------------------------------------------------

ImportPreviewFace importPreviewFace(const TaskImportResult& result)
{
    ImportPreviewFace face;
    const auto created = static_cast<std::int64_t>(result.created.size());
    face.summary = created > 0 ? ImportCopy::toAdd(created) : std::string(ImportCopy::nothingNew);
    face.sourceLine = ImportCopy::summaryLine(result.format, result.sourceName);
    if (!result.existing.empty())
        face.alreadyHere = ImportCopy::alreadyHere(static_cast<std::int64_t>(result.existing.size()));
    if (!result.deliverables.empty()) face.newDeliverables = ImportCopy::newDeliverables(result.deliverables);
    for (const auto& task : result.created) {
        std::vector<std::string> notes;
        if (task.identifierChanged()) notes.push_back(ImportCopy::was(*task.from));
        if (task.parent) notes.push_back(ImportCopy::subtaskOf(*task.parent));
        face.rows.push_back({task.identifier, task.title, Copy::joined(notes, Copy::dot), task.stage.name});
    }
    face.warnings = result.warnings;
    return face;
}

ImportTasksFace importTasksFace(const ImportTasksState& state, const ProjectDetail* project)
{
    ImportTasksFace face;
    face.title = ImportCopy::importInto(project ? std::optional(project->name) : std::nullopt);
    if (project) face.routeDot = project->routeColour;

    const bool loaded = state.file.has_value();
    face.dropSymbol = state.dropTargeted ? "arrow.down.doc" : loaded ? "tablecells" : "doc.badge.plus";
    face.dropInked = state.dropTargeted || loaded;
    face.dropHeadline = state.dropTargeted ? std::string(ImportCopy::dropToRead)
                        : loaded           ? state.file->filename.value_or(std::string())
                                           : std::string(ImportCopy::dropOrChoose);
    face.dropNote = std::string(loaded ? ImportCopy::dropOrChooseAnother : ImportCopy::acceptedFiles);
    face.dropEnabled = !state.importing;

    face.showsSections = loaded && !isKestroveFileContent(state.file->content);
    face.sectionsEnabled = !state.importing;

    face.reading = state.previewing;
    if (!state.previewing && state.preview) face.preview = importPreviewFace(*state.preview);

    const auto count = state.preview ? static_cast<std::int64_t>(state.preview->created.size()) : 0;
    face.importTitle = state.importing ? std::string(ImportCopy::importing) : ImportCopy::importButton(count);
    face.importBusy = state.importing;
    face.importEnabled = !state.previewing && state.preview && count > 0;
    return face;
}

// ---- Pieces of the sheet --------------------------------------------------------------------------

namespace {

// The spinner of a dry run in flight: an arc that turns.
class ImportSpinner final : public QWidget {
public:
    explicit ImportSpinner(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        auto* turn = new QVariantAnimation(this);
        turn->setStartValue(0.0);
        turn->setEndValue(360.0);
        turn->setDuration(900);
        turn->setLoopCount(-1);
        connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            angle_ = value.toDouble();
            update();
        });
        turn->start();
        // The reading line's words say the file is being read.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(resolve(ImportPalette::line, *this), 2));
        painter.drawEllipse(ring);
        painter.setPen(QPen(resolve(ImportPalette::text2, *this), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, static_cast<int>(-angle_ * 16), 100 * 16);
    }

private:
    double angle_ = 0;
};

// The Tasks to add, one painted row each: only the rows in view are drawn, however long the file.
class ImportRowsView final : public QWidget {
public:
    static constexpr int rowHeight = 32;

    explicit ImportRowsView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("importRows"));
        setFixedHeight(0);
        // The rows are painted: a list whose rows are heard one by one, each over its row.
        AccessibleActions::on(*this).hiddenWhile([this] { return rows_.empty(); }).readAs(QAccessible::List);
    }

    // How far the rows' words stand from either side.
    void setSide(int side)
    {
        side_ = side;
        update();
    }

    void setRows(std::vector<ImportedTaskRow> rows)
    {
        if (rows == rows_) return;
        rows_ = std::move(rows);
        setFixedHeight(static_cast<int>(rows_.size()) * rowHeight);
        for (QWidget* item : items_) delete item;
        items_.clear();
        for (const ImportedTaskRow& row : rows_) {
            QStringList parts{qt(row.identifier), qt(row.title)};
            for (const QString& note : qt(row.notes).split(QStringLiteral(" \u00B7 "), Qt::SkipEmptyParts)) parts << note;
            parts << qt(row.stage);
            parts.removeAll(QString());
            QWidget* item = paintedText(*this, joinSpoken(parts, QStringLiteral(", ")), QAccessible::ListItem);
            item->show();
            items_.push_back(item);
        }
        placeItems();
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont identifierFont = systemFont(11, QFont::Medium, FontDesign::monospaced);
        const QFont titleFont = systemFont(13);
        const QFont notesFont = systemFont(11);
        const QFont stageFont = systemFont(11.5);
        const QColor muted = resolve(ImportPalette::text3, *this);
        const QColor ink = resolve(ImportPalette::text1, *this);
        const QColor secondary = resolve(ImportPalette::text2, *this);
        const int first = std::max(0, event->rect().top() / rowHeight);
        const int last = std::min(static_cast<int>(rows_.size()) - 1, event->rect().bottom() / rowHeight);
        for (int index = first; index <= last; ++index) {
            const auto& row = rows_[static_cast<std::size_t>(index)];
            const QRect line(side_, index * rowHeight, width() - 2 * side_, rowHeight);
            painter.setFont(identifierFont);
            painter.setPen(muted);
            const QRect identifierBox(line.left(), line.top(), 64, rowHeight);
            painter.drawText(identifierBox, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(identifierFont).elidedText(qt(row.identifier), Qt::ElideRight, 64));

            const QString stage = qt(row.stage);
            const int stageWidth = QFontMetrics(stageFont).horizontalAdvance(stage);
            painter.setFont(stageFont);
            painter.setPen(secondary);
            painter.drawText(QRect(line.right() - stageWidth, line.top(), stageWidth + 1, rowHeight),
                             Qt::AlignRight | Qt::AlignVCenter, stage);

            const int textLeft = identifierBox.right() + 1 + 10;
            const int textWidth = std::max(0, line.right() - stageWidth - 8 - textLeft);
            const QFontMetrics titleMetrics(titleFont);
            const QFontMetrics notesMetrics(notesFont);
            const bool noted = !row.notes.empty();
            const int block = titleMetrics.height() + (noted ? 1 + notesMetrics.height() : 0);
            const int top = line.top() + (rowHeight - block) / 2;
            painter.setFont(titleFont);
            painter.setPen(ink);
            painter.drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             titleMetrics.elidedText(qt(row.title), Qt::ElideRight, textWidth));
            if (noted) {
                painter.setFont(notesFont);
                painter.setPen(muted);
                painter.drawText(QRect(textLeft, top + titleMetrics.height() + 1, textWidth, notesMetrics.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 notesMetrics.elidedText(qt(row.notes), Qt::ElideRight, textWidth));
            }
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeItems();
    }

private:
    void placeItems()
    {
        for (std::size_t index = 0; index < items_.size(); ++index)
            items_[index]->setGeometry(0, static_cast<int>(index) * rowHeight, width(), rowHeight);
    }

    std::vector<ImportedTaskRow> rows_;
    int side_ = 10;
    // What each row says, standing over it.
    std::vector<QWidget*> items_;
};

// The well the list of Tasks scrolls in.
class ImportRowsWell final : public QWidget {
public:
    ImportRowsWell(std::vector<ImportedTaskRow> rows, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("importList"));
        auto* frame = new QVBoxLayout(this);
        frame->setContentsMargins(6, 6, 6, 6);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        view_ = new ImportRowsView(scroll);
        setScrolledContent(*scroll, view_, qt(Copy::TaskTransfer::importedTasks));
        // The bar lies over the rows' trailing margin, which is as wide as the leading one.
        layScrollBarOverContent(*scroll);
        view_->setSide(std::max(10, clearOfLaidOverBar(*scroll)));
        stopOnlyWhileItScrolls(*scroll);
        frame->addWidget(scroll);
        setRows(std::move(rows));
    }

    void setRows(std::vector<ImportedTaskRow> rows)
    {
        const int count = static_cast<int>(rows.size());
        view_->setRows(std::move(rows));
        // At most 240 points with its padding; shorter lists take only their rows' height.
        setFixedHeight(std::min(240, count * ImportRowsView::rowHeight + 12));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(resolve(ImportPalette::line, *this), 1));
        painter.setBrush(resolve(ImportPalette::sunken, *this));
        painter.drawRoundedRect(shape, Tokens::Radius::r10, Tokens::Radius::r10);
    }

private:
    ImportRowsView* view_ = nullptr;
};

// One line of the result: what it is kept by, how it is made and how it takes a new face in place.
struct ImportResultLine {
    RowKey key;
    std::function<QWidget*()> make;
    std::function<void(QWidget&)> update;
};

// A line of one text, which it takes in place.
ImportResultLine importTextLine(RowKey key, const std::string& text, const char* name, QWidget& sheet)
{
    return {std::move(key),
            [&sheet, text, name] {
                return sheetLabel(text, name, systemFont(12), ImportPalette::text2, &sheet, true);
            },
            [text](QWidget& line) { static_cast<ThemedLabel&>(line).setText(qt(text)); }};
}

// A line of pieces side by side, `spacing` apart.
std::pair<QWidget*, QHBoxLayout*> importRowLine(QWidget& sheet, const char* name, int spacing)
{
    auto* line = new QWidget(&sheet);
    line->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return {line, row};
}

// The lines a face's result shows, top to bottom.
std::vector<ImportResultLine> importResultLines(const ImportTasksFace& face, QWidget& sheet)
{
    std::vector<ImportResultLine> lines;
    if (face.reading) {
        lines.push_back({RowKey(std::string("reading")),
                         [&sheet] {
                             auto [line, row] = importRowLine(sheet, "readingLine", 8);
                             row->addWidget(new ImportSpinner(line), 0, Qt::AlignVCenter);
                             row->addWidget(sheetLabel(ImportCopy::reading, "reading", systemFont(12),
                                                       ImportPalette::text2, line),
                                            1, Qt::AlignVCenter);
                             return line;
                         },
                         [](QWidget&) {}});
        return lines;
    }
    if (!face.preview) return lines;
    const ImportPreviewFace& preview = *face.preview;
    lines.push_back({RowKey(std::string("summary")),
                     [&sheet, summary = preview.summary, sourceLine = preview.sourceLine] {
                         auto [line, row] = importRowLine(sheet, "summaryLine", 12);
                         row->addWidget(sheetLabel(summary, "summary", brandFont(BrandFace::medium, 15),
                                                   ImportPalette::text1, line),
                                        0, Qt::AlignBaseline);
                         auto* source = sheetLabel(sourceLine, "sourceLine", systemFont(11.5), ImportPalette::text3, line);
                         source->setElided(true);
                         source->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                         row->addWidget(source, 1, Qt::AlignBaseline);
                         return line;
                     },
                     [summary = preview.summary, sourceLine = preview.sourceLine](QWidget& line) {
                         line.findChild<ThemedLabel*>(QStringLiteral("summary"))->setText(qt(summary));
                         line.findChild<ThemedLabel*>(QStringLiteral("sourceLine"))->setText(qt(sourceLine));
                     }});
    if (preview.alreadyHere)
        lines.push_back(importTextLine(RowKey(std::string("alreadyHere")), *preview.alreadyHere, "alreadyHere", sheet));
    if (preview.newDeliverables)
        lines.push_back(
            importTextLine(RowKey(std::string("newDeliverables")), *preview.newDeliverables, "newDeliverables", sheet));
    if (!preview.rows.empty())
        lines.push_back({RowKey(std::string("list")),
                         [&sheet, &rows = preview.rows] { return new ImportRowsWell(rows, &sheet); },
                         [&rows = preview.rows](QWidget& line) { static_cast<ImportRowsWell&>(line).setRows(rows); }});
    // A warning's words are what it is kept by.
    for (const auto& warning : preview.warnings)
        lines.push_back({RowKey("warning " + warning),
                         [&sheet, warning] {
                             auto [line, row] = importRowLine(sheet, "warningLine", 6);
                             row->addWidget(new SymbolView("exclamationmark.circle", 12, ImportPalette::attention, line),
                                            0, Qt::AlignTop);
                             row->addWidget(
                                 sheetLabel(warning, "warning", systemFont(12), ImportPalette::text2, line, true), 1);
                             return line;
                         },
                         [](QWidget&) {}});
    return lines;
}

} // namespace

// The drop zone's symbol and its two lines, a centred column over the zone's fill, 8 points apart.
class ImportDropWords final : public QWidget {
public:
    explicit ImportDropWords(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dropWords"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The zone is heard by what it shows.
        AccessibleActions::on(*this).hidden();
    }

    std::string symbol;
    bool inked = false;
    std::string headline;
    std::string note;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) painter.setOpacity(0.45);
        const QFont headlineFont = systemFont(13, QFont::DemiBold);
        const QFont noteFont = systemFont(11.5);
        const QFontMetrics headlineMetrics(headlineFont);
        const QFontMetrics noteMetrics(noteFont);
        const double symbolSize = 22;
        const double block = symbolSize + 8 + headlineMetrics.height() + 8 + noteMetrics.height();
        double top = (height() - block) / 2;
        drawSymbol(painter, symbol, QRectF((width() - symbolSize) / 2, top, symbolSize, symbolSize),
                   resolve(inked ? ImportPalette::text1 : ImportPalette::text3, *this));
        top += symbolSize + 8;
        const int textWidth = width() - 32;
        painter.setFont(headlineFont);
        painter.setPen(resolve(ImportPalette::text1, *this));
        painter.drawText(QRectF(16, top, textWidth, headlineMetrics.height()), Qt::AlignCenter,
                         headlineMetrics.elidedText(qt(headline), Qt::ElideMiddle, textWidth));
        top += headlineMetrics.height() + 8;
        painter.setFont(noteFont);
        painter.setPen(resolve(ImportPalette::text3, *this));
        painter.drawText(QRectF(16, top, textWidth, noteMetrics.height()), Qt::AlignCenter, qt(note));
    }
};

// The button that opens the file chooser and the sheet's one drop target.
class ImportDropZone final : public QAbstractButton {
public:
    explicit ImportDropZone(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("dropZone"));
        setAcceptDrops(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        words_ = new ImportDropWords(this);
    }

    std::function<void(bool)> onTargeted;
    std::function<bool(const QList<QUrl>&)> onDrop;

    // With a drag that comes or goes (`targeted` other than shown), the words cross-fade as the fill
    // and border move to the targeted look or from it, on the one curve; a file read shows its name at once.
    void setFace(const ImportTasksFace& face, bool targeted)
    {
        if (face.dropSymbol != words_->symbol || face.dropInked != words_->inked ||
            face.dropHeadline != words_->headline || face.dropNote != words_->note) {
            const auto change = [this, &face] {
                words_->symbol = face.dropSymbol;
                words_->inked = face.dropInked;
                words_->headline = face.dropHeadline;
                words_->note = face.dropNote;
                words_->update();
            };
            if (targeted != targeted_)
                crossFadeWords(*words_, change, motion(targeting(), reducesMotion()));
            else
                change();
            setText(qt(face.dropHeadline));
            // Heard with the line it shows under the headline: what it takes, or that another file may follow.
            setAccessibleName(joinSpoken({qt(face.dropHeadline), qt(face.dropNote)}, QStringLiteral(", ")));
        }
        setEnabled(face.dropEnabled);
    }
    // Moves the targeted look in or out.
    void setTargeted(bool targeted)
    {
        if (targeted == targeted_) return;
        targeted_ = targeted;
        QPointer<ImportDropZone> guarded(this);
        animate(this, motion(targeting(), reducesMotion()), 0, targetedAmount_, targeted ? 1 : 0,
                [guarded](double amount) {
                    if (!guarded) return;
                    guarded->targetedAmount_ = amount;
                    guarded->update();
                });
    }
    double targetedAmount() const noexcept { return targetedAmount_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!event->mimeData()->hasUrls()) return event->ignore();
        event->acceptProposedAction();
        if (onTargeted) onTargeted(true);
    }
    void dragLeaveEvent(QDragLeaveEvent* event) override
    {
        event->accept();
        if (onTargeted) onTargeted(false);
    }
    void dropEvent(QDropEvent* event) override
    {
        if (onTargeted) onTargeted(false);
        if (onDrop && onDrop(event->mimeData()->urls()))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    void focusInEvent(QFocusEvent* event) override
    {
        focusShown_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
    }

    bool hitButton(const QPoint& pos) const override { return withinRoundedRect(rect(), 9, pos); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) painter.setOpacity(0.45);
        const double amount = targetedAmount_;
        const QRectF area(rect());
        QPainterPath shape;
        shape.addRoundedRect(area, 9, 9);
        painter.fillPath(shape, resolve(ImportPalette::sunken, *this));
        if (amount > 0) painter.fillPath(shape, withOpacity(resolve(ImportPalette::hover, *this), amount));

        // The border lies inside the shape: half its width in from the edge.
        if (amount < 1) {
            QPen dashed(withOpacity(resolve(ImportPalette::lineStrong, *this), 0.7 * (1 - amount)), 1.2);
            dashed.setDashPattern({5 / 1.2, 4 / 1.2});
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(area.adjusted(0.6, 0.6, -0.6, -0.6), 8.4, 8.4);
        }
        if (amount > 0) {
            painter.setPen(QPen(withOpacity(resolve(ImportPalette::focus, *this), amount), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 8, 8);
        }
        if (focusShown_(*this)) paintFocusMark(painter, *this, area, 9);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        words_->setGeometry(rect());
    }

private:
    static const Animation& targeting()
    {
        static const Animation curve{Tokens::Motion::easeOutStrong, Tokens::Motion::ms160};
        return curve;
    }

    ImportDropWords* words_ = nullptr;
    bool targeted_ = false;
    FocusShown focusShown_;
    double targetedAmount_ = 0;
};

// ---- The work the sheet starts --------------------------------------------------------------------

// Each flow outlives the sheet: it holds guarded pointers and writes nothing to a sheet that has
// gone.
struct ImportTasksSheet::Flows {
    struct Read {
        ImportFileText text;
        std::string filename;
    };

    static Read readOffMain(std::string path)
    {
        Read read{readImportFile(path), {}};
        read.filename = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        return read;
    }

    static Task<void> read(QPointer<ImportTasksSheet> sheet, QPointer<AppModel> model, std::string path,
                           std::int64_t generation)
    {
        Read read = co_await offMain(&readOffMain, std::move(path));
        if (!sheet || !model || generation != sheet->readGeneration_) co_return;
        if (const auto* failure = std::get_if<ImportReadFailure>(&read.text)) {
            switch (failure->reason) {
            // The file is read whole: it is never too large.
            case ImportReadFailure::Reason::unreadable:
            case ImportReadFailure::Reason::tooLarge:
                model->showToast(ImportCopy::couldNotRead(failure->detail), Tone::error);
                break;
            case ImportReadFailure::Reason::notText:
                model->showToast(std::string(ImportCopy::notReadable), Tone::attention);
                break;
            }
            co_return;
        }
        auto state = sheet->state_;
        state.file = TaskImportFile{std::move(std::get<std::string>(read.text)), std::move(read.filename),
                                    state.sectionsAsDeliverables};
        sheet->update(std::move(state));
        sheet->runPreview();
    }

    using ResultSlot = std::shared_ptr<std::optional<TaskImportResult>>;

    static Task<void> send(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, TaskImportFile file,
                           bool dryRun, ResultSlot answer)
    {
        // Two statements: GCC 12 runs both awaits of a conditional expression.
        if (dryRun)
            *answer = co_await store->previewTaskImport(projectId, std::move(file));
        else
            *answer = co_await store->importTasks(projectId, std::move(file));
    }

    // Runs one send through the model's perform; none when it failed (the model has told why).
    static Task<std::optional<TaskImportResult>> performed(QPointer<AppModel> model, std::int64_t projectId,
                                                           TaskImportFile file, bool dryRun)
    {
        if (!model || !model->store()) co_return std::nullopt;
        auto answer = std::make_shared<std::optional<TaskImportResult>>();
        // Made apart from the co_await: GCC 12 destroys a capturing lambda inside one twice.
        AppModel::Operation operation = [store = model->store(), projectId, file = std::move(file), dryRun, answer] {
            return send(store, projectId, file, dryRun, answer);
        };
        const bool succeeded = co_await model->perform(std::nullopt, std::move(operation));
        if (!succeeded) co_return std::nullopt;
        co_return std::move(*answer);
    }

    static Task<void> preview(QPointer<ImportTasksSheet> sheet, QPointer<AppModel> model, std::int64_t projectId,
                              TaskImportFile file, std::int64_t generation)
    {
        auto result = co_await performed(model, projectId, std::move(file), true);
        // A later dry run has started: its answer is the one to show.
        if (!sheet || generation != sheet->state_.previewGeneration) co_return;
        auto state = sheet->state_;
        state.preview = std::move(result);
        state.previewing = false;
        sheet->update(std::move(state));
    }

    static Task<void> import(QPointer<ImportTasksSheet> sheet, QPointer<AppModel> model, std::int64_t projectId,
                             TaskImportFile file, std::string projectName)
    {
        const auto result = co_await performed(model, projectId, std::move(file), false);
        if (sheet) {
            auto state = sheet->state_;
            state.importing = false;
            sheet->update(std::move(state));
        }
        if (!result || !model) co_return;
        model->showToast(ImportCopy::imported(static_cast<std::int64_t>(result->created.size()), projectName),
                         Tone::positive);
        // A sheet already cancelled stays as it was closed.
        if (sheet && sheet->isVisible()) sheet->accept();
    }

    static Task<void> choose(QPointer<ImportTasksSheet> sheet)
    {
        auto* dialog = new QFileDialog(sheet);
        dialog->setObjectName(QStringLiteral("importFileChooser"));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        // One filter over the three accepted types, named as the system names them.
        const QMimeDatabase types;
        QStringList names;
        QStringList patterns;
        for (const char* accepted : {"text/csv", "application/json", "text/plain"}) {
            const QMimeType type = types.mimeTypeForName(QLatin1String(accepted));
            if (!type.isValid()) continue;
            names.append(type.comment());
            patterns.append(type.globPatterns());
        }
        if (!patterns.isEmpty())
            dialog->setNameFilter(names.join(QStringLiteral(", ")) + QStringLiteral(" (") +
                                  patterns.join(QLatin1Char(' ')) + QStringLiteral(")"));
        app::Answer<QString> chosen;
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [chosen](const QString& file) { chosen.give(file); });
        const std::optional<QString> file = co_await presentSheet(dialog, chosen);
        if (!sheet) co_return;
        auto state = sheet->state_;
        state.choosing = false;
        sheet->update(std::move(state));
        if (file && !file->isEmpty()) sheet->readFile(*file);
    }
};

// ---- The sheet --------------------------------------------------------------------------------------

ImportTasksSheet::ImportTasksSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QDialog(parent), model_(model), projectId_(projectId)
{
    setObjectName(QStringLiteral("importTasksSheet"));
    setWindowModality(Qt::WindowModal);

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(16);
    column_->setSizeConstraint(QLayout::SetNoConstraint);

    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(10);
    // The dot shows once the Project is loaded; the title takes its name in place.
    routeDot_ = new RouteDot(RouteColour::unknown, 9, this);
    routeDot_->hide();
    titleRow->addWidget(routeDot_, 0, Qt::AlignVCenter);
    title_ = sheetLabel({}, "title", brandFont(BrandFace::bold, 20), ImportPalette::text1, this);
    title_->setElided(true);
    titleRow->addWidget(title_, 1, Qt::AlignVCenter);
    header->addLayout(titleRow);
    header->addWidget(sheetLabel(ImportCopy::importExplanation, "introduction", systemFont(12), ImportPalette::text2, this,
                                       true));
    column_->addLayout(header);

    dropZone_ = new ImportDropZone(this);
    dropZone_->onTargeted = [this](bool over) { setDropTargeted(over); };
    dropZone_->onDrop = [this](const QList<QUrl>& urls) { return handleDrop(urls); };
    connect(dropZone_, &QAbstractButton::clicked, this, &ImportTasksSheet::chooseFile);
    column_->addWidget(dropZone_);

    sections_ = new QWidget(this);
    sections_->setObjectName(QStringLiteral("sections"));
    auto* sectionsRow = new QHBoxLayout(sections_);
    sectionsRow->setContentsMargins(0, 0, 0, 0);
    sectionsRow->setSpacing(10);
    sectionsSwitch_ = new KestroveSwitch(qt(ImportCopy::sectionsAsDeliverables), sections_);
    sectionsSwitch_->setObjectName(QStringLiteral("sectionsSwitch"));
    sectionsSwitch_->setChecked(state_.sectionsAsDeliverables);
    connect(sectionsSwitch_, &QAbstractButton::toggled, this, &ImportTasksSheet::setSectionsAsDeliverables);
    sectionsRow->addWidget(sectionsSwitch_, 0, Qt::AlignTop);
    auto* sectionsText = new QVBoxLayout;
    sectionsText->setSpacing(1);
    auto* sectionsTitle = sheetLabel(ImportCopy::sectionsAsDeliverables, "sectionsLabel",
                                     systemFont(12.5, QFont::Medium), ImportPalette::text1, sections_);
    sectionsText->addWidget(sectionsTitle);
    auto* sectionsNote = sheetLabel(ImportCopy::sectionsAsDeliverablesNote, "sectionsNote", systemFont(11.5),
                                    ImportPalette::text3, sections_, true);
    sectionsText->addWidget(sectionsNote);
    nameByTitle(*sectionsTitle, *sectionsSwitch_);
    describeByLine(*sectionsNote, *sectionsSwitch_);
    sectionsRow->addLayout(sectionsText, 1);
    column_->addWidget(sections_);

    // The result's lines stand in the sheet itself, not in a box of their own: a box would open
    // its room on the curve and cut off the lines at its bottom while they fade in.
    result_ = new QVBoxLayout;
    result_->setContentsMargins(0, 0, 0, 0);
    result_->setSpacing(10);
    column_->addLayout(result_);
    // The sheet's own motion moves the lines that come and go.
    lines_ = new KeyedRows(*result_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addStretch();
    footer->addWidget(sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(ImportCopy::cancel)));
    importButton_ = sheetActionButton(*this, "import");
    connect(importButton_, &QAbstractButton::clicked, this, &ImportTasksSheet::startImport);
    footer->addWidget(importButton_);
    column_->addLayout(footer);

    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails || property == StoreProperty::connection) showFace();
    });
    showFaceNow();
    // The import button takes a new title's width on the curve too.
    LayoutMotion::setSizeFollows(*importButton_);
    // 600 points wide and as tall as what it shows.
    height_ = new SheetHeight(*this, 600, {3});
    height_->fit();
}

ImportTasksSheet::~ImportTasksSheet() = default;

void ImportTasksSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(ImportPalette::surface, *this));
}

std::optional<ProjectDetail> ImportTasksSheet::project() const
{
    const auto& store = model_.store();
    if (!store) return std::nullopt;
    const auto& details = store->projectDetails();
    const auto found = details.find(projectId_);
    if (found == details.end()) return std::nullopt;
    return found->second;
}

void ImportTasksSheet::update(ImportTasksState state)
{
    if (state == state_) return;
    state_ = std::move(state);
    showFace();
}

void ImportTasksSheet::readFile(const QString& path)
{
    spawn(model_.executor(), Flows::read(QPointer<ImportTasksSheet>(this), QPointer<AppModel>(&model_),
                                         path.toStdString(), ++readGeneration_));
}

bool ImportTasksSheet::handleDrop(const QList<QUrl>& urls)
{
    if (state_.importing) return false;
    const auto file = firstDroppedFile(urls);
    if (!file) return false;
    if (!isImportableFile(*file)) {
        model_.showToast(std::string(ImportCopy::dropRule), Tone::attention);
        return false;
    }
    readFile(*file);
    return true;
}

void ImportTasksSheet::runPreview()
{
    if (!state_.file) return;
    auto state = state_;
    const auto generation = ++state.previewGeneration;
    state.previewing = true;
    state.preview.reset();
    const TaskImportFile file = *state.file;
    update(std::move(state));
    spawn(model_.executor(), Flows::preview(QPointer<ImportTasksSheet>(this), QPointer<AppModel>(&model_), projectId_,
                                            file, generation));
}

void ImportTasksSheet::startImport()
{
    if (!state_.file || state_.importing) return;
    auto state = state_;
    state.importing = true;
    const auto shown = project();
    std::string name = shown ? shown->name : std::string(ImportCopy::theProject);
    const TaskImportFile file = *state.file;
    update(std::move(state));
    spawn(model_.executor(), Flows::import(QPointer<ImportTasksSheet>(this), QPointer<AppModel>(&model_), projectId_,
                                           file, std::move(name)));
}

void ImportTasksSheet::chooseFile()
{
    if (state_.importing || state_.choosing) return;
    auto state = state_;
    state.choosing = true;
    update(std::move(state));
    spawn(model_.executor(), Flows::choose(QPointer<ImportTasksSheet>(this)));
}

void ImportTasksSheet::setSectionsAsDeliverables(bool on)
{
    if (on == state_.sectionsAsDeliverables) return;
    auto state = state_;
    state.sectionsAsDeliverables = on;
    if (state.file) state.file->deliverablesFromSections = on;
    const bool loaded = state.file.has_value();
    update(std::move(state));
    if (loaded) runPreview();
}

void ImportTasksSheet::setDropTargeted(bool over)
{
    auto state = state_;
    state.dropTargeted = over && !state_.importing;
    update(std::move(state));
}

void ImportTasksSheet::showFace()
{
    if (!height_) return showFaceNow();
    height_->change([this] { showFaceNow(); });
}

void ImportTasksSheet::showFaceNow()
{
    const auto shownProject = project();
    face_ = importTasksFace(state_, shownProject ? &*shownProject : nullptr);
    const ImportTasksFace& face = face_;
    setWindowTitle(qt(face.title));

    title_->setText(qt(face.title));
    if (face.routeDot) routeDot_->setRoute(*face.routeDot);
    routeDot_->setVisible(face.routeDot.has_value());

    dropZone_->setFace(face, state_.dropTargeted);
    dropZone_->setTargeted(state_.dropTargeted);

    sections_->setVisible(face.showsSections);
    sections_->setEnabled(face.sectionsEnabled);
    {
        const QSignalBlocker quiet(sectionsSwitch_);
        sectionsSwitch_->setChecked(state_.sectionsAsDeliverables);
    }

    if (!shown_ || shown_->reading != face.reading || shown_->preview != face.preview) showResult(face);

    importButton_->setText(qt(face.importTitle));
    setBusy(*importButton_, face.importBusy, face.importEnabled);
    shown_ = face;

    // The result, which a line that left at once may not have told, tells it again before the sheet
    // measures.
    result_->invalidate();
}

void ImportTasksSheet::showResult(const ImportTasksFace& face)
{
    const std::vector<ImportResultLine> lines = importResultLines(face, *this);
    std::vector<RowKey> keys;
    for (const auto& line : lines) keys.push_back(line.key);
    lines_->setRows(
        distinctRowKeys(keys), [&lines](const RowKey&, std::size_t index) { return lines[index].make(); },
        [&lines](const RowKey&, QWidget& line, std::size_t index) {
            lines[index].update(line);
            return true;
        },
        false);
    // A layout shows what it is given only on a later turn of the event loop; the sheet measures
    // its height now.
    for (QWidget* line : lines_->rows()) line->show();
}

} // namespace kestrove::app
