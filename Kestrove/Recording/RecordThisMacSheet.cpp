#include "Kestrove/Recording/RecordThisMacSheet.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/DiscardItems.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Paths.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace RCol = RecordingColor;
namespace RC = Copy::Recording;

constexpr int sheetWidth = 664;
constexpr int recordSheetPadding = 24;
constexpr int boxSide = 16;
constexpr int boxGap = 10;

std::string homePath()
{
    return platform::homeFolder().string();
}

ThemedLabel* wrapped(std::string_view text, const char* name, double size, ThemedColor colour, QWidget* parent)
{
    return sheetLabel(text, name, systemFont(size), colour, parent, true);
}

void makeSelectable(QLabel& label)
{
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
}

} // namespace

// ---- The checkbox ----------------------------------------------------------------------------

AccentCheckbox::AccentCheckbox(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    toggleByClicking(*this);
    setFont(systemFont(13));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF AccentCheckbox::labelBox(int width) const
{
    const int textWidth = std::max(40, width - boxSide - boxGap);
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text());
    return QRectF(boxSide + boxGap, 0, textWidth, bounds.height());
}

QSize AccentCheckbox::sizeHint() const
{
    const int width = boxSide + boxGap + std::min(560, fontMetrics().horizontalAdvance(text()));
    return {width, heightForWidth(width)};
}

int AccentCheckbox::heightForWidth(int width) const
{
    return std::max(boxSide + 1, static_cast<int>(std::ceil(labelBox(width).height())));
}

void AccentCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const QRectF box(0.5, 1.5, boxSide - 1, boxSide - 1);
    if (isChecked()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 1, boxSide, boxSide), 4, 4);
        painter.fillPath(shape, resolve(RCol::accent, *this));
        drawSymbol(painter, "checkmark", QRectF(3.5, 4.5, 9, 9), resolve(RCol::onAccent, *this), 1.6);
    } else {
        painter.setPen(QPen(resolve(RCol::faint, *this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3.5, 3.5);
    }
    painter.setPen(resolve(RCol::secondary, *this));
    painter.setFont(font());
    painter.drawText(labelBox(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
}

// ---- A row -----------------------------------------------------------------------------------

RecordingRowLine::RecordingRowLine(const RecordingSheetRow& row, std::function<void()> choose,
                                   std::function<void()> skip, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingRow"));
    const auto face = recordingRowFace(row.state, homePath());
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 12, 0, 12);
    line->setSpacing(12);

    auto* icon = new SymbolView(face.symbol, 14, face.symbolColour, this);
    icon->setFixedSize(16, 16);
    line->addWidget(icon, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(sheetLabel(row.project.name, "projectName", systemFont(14), RCol::ink, this));
    auto* detail = new QVBoxLayout;
    detail->setSpacing(4);
    if (face.pathLine) {
        auto* path = sheetLabel(*face.pathLine, "path", systemFont(12, QFont::Normal, FontDesign::monospaced),
                                RCol::muted, this);
        path->setElided(true, Qt::ElideMiddle);
        if (face.selectable) makeSelectable(*path);
        detail->addWidget(path);
    }
    if (face.detail) {
        auto* words = wrapped(*face.detail, "detail", face.detailSize, face.detailColour, this);
        if (face.selectable) makeSelectable(*words);
        detail->addWidget(words);
    }
    text->addLayout(detail);
    line->addLayout(text, 1);

    auto* trailing = new QWidget(this);
    trailing->setMinimumWidth(110);
    auto* controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(4);
    controls->addStretch();
    if (face.trailingText) {
        controls->addWidget(sheetLabel(*face.trailingText, "outcome", systemFont(13), face.trailingColour, trailing));
    } else {
        if (face.offersSkip) {
            auto* button = new StyledButton(GhostButtonStyle{ControlSize::regular}, trailing);
            button->setObjectName(QStringLiteral("skip"));
            button->setText(qt(RC::skip));
            button->setAutoDefault(false);
            connect(button, &QAbstractButton::clicked, this, [skip] { skip(); });
            controls->addWidget(button);
        }
        if (face.offersChoose) {
            auto* button = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, trailing);
            button->setObjectName(QStringLiteral("choose"));
            button->setText(qt(RC::choose));
            button->setAutoDefault(false);
            connect(button, &QAbstractButton::clicked, this, [choose] { choose(); });
            controls->addWidget(button);
        }
    }
    line->addWidget(trailing, 0, Qt::AlignVCenter);
}

void RecordingRowLine::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(QRectF(0, 0, width(), 1), resolve(RCol::rule, *this));
}

// ---- The flows -------------------------------------------------------------------------------

struct RecordThisMacSheet::Flows {
    static Task<void> choose(QPointer<RecordThisMacSheet> sheet, std::int64_t projectId, std::string name,
                             std::string key)
    {
        const auto picked = co_await pickFolder(sheet, name);
        if (!sheet || !picked) co_return;
        if (const auto* problem = std::get_if<RepositoryFolder::Problem>(&*picked)) {
            sheet->setState(projectId, RecordingRowState::problem(RC::notARepository(problem->folderName)));
            co_return;
        }
        const auto folder = std::get<RepositoryFolder>(*picked);
        if (asksToReplace(folder, key)) {
            QPointer<RecordThisMacSheet> guarded = sheet;
            askToReplaceProject(sheet, folder.linkedKey.value_or(""), key, [guarded, projectId, folder] {
                if (guarded) guarded->accept(projectId, folder);
            });
            co_return;
        }
        sheet->accept(projectId, folder);
    }

    static Task<void> run(QPointer<RecordThisMacSheet> sheet, QPointer<AppModel> model,
                          std::vector<RecordingSheetRow> rows, bool newClones)
    {
        const auto setUp = readyProjects(rows);
        const auto recorded = co_await model->recordFolders(std::move(rows), newClones);
        if (!sheet) co_return;
        sheet->setRunning(false);
        sheet->rows_ = recorded.rows;
        const bool noteChanged = sheet->newClonesNote_ != recorded.message;
        sheet->newClonesNote_ = recorded.message;
        sheet->showRows();
        sheet->showNote(noteChanged);
        if (closesAfterRun(setUp, recorded.rows, recorded.message, sheet->isShown_)) sheet->QDialog::accept();
    }
};

// ---- The sheet -------------------------------------------------------------------------------

RecordThisMacSheet::RecordThisMacSheet(AppModel& model, std::vector<RecordingSheetRow> rows, QWidget* parent)
    : QDialog(parent), model_(model), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("recordThisMacSheet"));
    setWindowTitle(qt(RC::sheetTitle));
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(recordSheetPadding, recordSheetPadding, recordSheetPadding, recordSheetPadding);
    column->setSpacing(18);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    auto* title = sheetLabel(RC::sheetTitle, "title", spacedBrandFont("HaasGrotTextTrial-75Bold", 22, -0.88),
                             RCol::ink, this);
    AccessibleActions::on(*title).heading();
    heading->addWidget(title);
    heading->addWidget(wrapped(RC::sheetIntro, "lead", 13, RCol::muted, this));
    column->addLayout(heading);

    noRows_ = wrapped(RC::noRepositoryYet, "noRepositories", 13, RCol::secondary, this);
    column->addWidget(noRows_);
    rowsBox_ = new QWidget(this);
    rowsBox_->setObjectName(QStringLiteral("rows"));
    rowsColumn_ = new QVBoxLayout(rowsBox_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(18);
    auto* scrolled = new QWidget;
    scrolled->setObjectName(QStringLiteral("scrolledRows"));
    scrollColumn_ = new QVBoxLayout(scrolled);
    scrollColumn_->setContentsMargins(0, 0, 12, 0);
    scrollColumn_->setSpacing(18);
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("rowsScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->viewport()->setAutoFillBackground(false);
    scroller_->setFixedHeight(380);
    scroller_->setWidget(scrolled);
    scrolled->setAutoFillBackground(false);
    column->addWidget(scroller_);
    column->addWidget(rowsBox_);

    auto* clonesBlock = new RuledBox(this);
    auto* clonesColumn = new QVBoxLayout(clonesBlock);
    clonesColumn->setContentsMargins(0, 12, 0, 0);
    clonesColumn->setSpacing(8);
    clones_ = new AccentCheckbox(qt(RC::alsoRecordClones), clonesBlock);
    clones_->setObjectName(QStringLiteral("newClones"));
    clones_->setChecked(newClones_);
    connect(clones_, &QAbstractButton::toggled, this, [this](bool on) { newClones_ = on; });
    clonesColumn->addWidget(clones_);
    noteRow_ = new QWidget(clonesBlock);
    auto* noteLine = new QHBoxLayout(noteRow_);
    noteLine->setContentsMargins(26, 0, 0, 0);
    noteLine->setSpacing(8);
    auto* warning = new SymbolView("exclamationmark.circle", 11, RCol::orange, noteRow_);
    warning->setWeight(1.4);
    noteLine->addWidget(warning, 0, Qt::AlignTop);
    note_ = wrapped("", "newClonesNote", 12, RCol::secondary, noteRow_);
    makeSelectable(*note_);
    noteLine->addWidget(note_, 1);
    clonesColumn->addWidget(noteRow_);
    column->addWidget(clonesBlock);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 6, 0, 0);
    footer->setSpacing(12);
    footer->addWidget(wrapped(RC::catchUpNote, "catchUpNote", 12, RCol::muted, this), 1);
    spinner_ = new ProgressSpinner(14, this);
    spinner_->hide();
    footer->addWidget(spinner_);
    cancel_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(RC::cancel));
    footer->addWidget(cancel_);
    done_ = sheetActionButton(*this, "done");
    done_->setText(qt(RC::done));
    connect(done_, &QAbstractButton::clicked, this, [this] { done(); });
    footer->addWidget(done_);
    column->addLayout(footer);

    showRows();
    showNote();
}

RecordThisMacSheet::~RecordThisMacSheet() = default;

void RecordThisMacSheet::reject()
{
    if (!running_) QDialog::reject();
}

void RecordThisMacSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(RCol::surface, *this));
}

void RecordThisMacSheet::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    isShown_ = false;
}

// Shown again, a run that ends closes it as it would have before.
void RecordThisMacSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    isShown_ = true;
}

void RecordThisMacSheet::showRows(std::optional<std::int64_t> settling)
{
    const auto layout = recordingRowsLayout(rows_.size());
    noRows_->setVisible(layout == RecordingRowsLayout::none);
    discardItems(*rowsColumn_);
    discardItems(*scrollColumn_);
    QWidget* box = layout == RecordingRowsLayout::scrolling ? scroller_->widget() : rowsBox_;
    auto* column = layout == RecordingRowsLayout::scrolling ? scrollColumn_ : rowsColumn_;
    for (const auto& row : rows_) {
        const auto id = row.project.id;
        auto* line = new RecordingRowLine(
            row, [this, id] { choose(id); }, [this, id] { skip(id); }, box);
        column->addWidget(line);
        if (settling == id) settleIn(*line);
    }
    if (layout == RecordingRowsLayout::scrolling) scrollColumn_->addStretch();
    scroller_->setVisible(layout == RecordingRowsLayout::scrolling);
    rowsBox_->setVisible(layout == RecordingRowsLayout::stack);
    rowsBox_->setEnabled(!running_);
    scroller_->widget()->setEnabled(!running_);
}

void RecordThisMacSheet::showNote(bool settles)
{
    noteRow_->setVisible(newClonesNote_.has_value());
    note_->setText(qt(newClonesNote_.value_or("")));
    if (settles && newClonesNote_) settleIn(*noteRow_);
}

void RecordThisMacSheet::setRunning(bool running)
{
    running_ = running;
    rowsBox_->setEnabled(!running);
    scroller_->widget()->setEnabled(!running);
    clones_->setEnabled(!running);
    cancel_->setEnabled(!running);
    done_->setEnabled(!running);
    spinner_->setVisible(running);
}

void RecordThisMacSheet::choose(std::int64_t projectId)
{
    const auto* row = rowOf(rows_, projectId);
    if (!row || running_) return;
    spawn(model_.executor(),
          Flows::choose(QPointer<RecordThisMacSheet>(this), projectId, row->project.name, row->project.key));
}

void RecordThisMacSheet::skip(std::int64_t projectId)
{
    setState(projectId, RecordingRowState::skipped());
}

void RecordThisMacSheet::setNewClones(bool on)
{
    clones_->setChecked(on);
}

void RecordThisMacSheet::setState(std::int64_t projectId, RecordingRowState state)
{
    auto* row = rowOf(rows_, projectId);
    if (!row) return;
    row->state = std::move(state);
    showRows(projectId);
}

void RecordThisMacSheet::accept(std::int64_t projectId, RepositoryFolder folder)
{
    const auto* row = rowOf(rows_, projectId);
    if (!row) return;
    const auto project = row->project;
    setRunning(true);
    const bool written = linkFolderHere(model_, folder, project.key, project.id);
    setRunning(false);
    setState(projectId, written ? RecordingRowState::ready(folder.root.string())
                                : RecordingRowState::problem(std::string(RC::markerNotWritten)));
}

void RecordThisMacSheet::done()
{
    const auto decision =
        recordingDone(running_, newClones_, rows_, model_.recordingCLIServer(), model_.serverURL());
    if (decision.step == RecordingDone::Step::run) runSetup();
    if (decision.step != RecordingDone::Step::askMove) return;
    auto* question = showConfirmationSheet(this, std::string(RC::moveHereQuestion),
                                           RC::moveDetail(decision.move->from, decision.move->to),
                                           SheetChoice{std::string(RC::moveHere), false, std::string(RC::cancel)});
    question->setObjectName(QStringLiteral("moveQuestion"));
    connect(question, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted) runSetup();
    });
}

void RecordThisMacSheet::runSetup()
{
    if (running_) return;
    setRunning(true);
    spawn(model_.executor(),
          Flows::run(QPointer<RecordThisMacSheet>(this), QPointer<AppModel>(&model_), rows_, newClones_));
}

} // namespace kestrove::app
