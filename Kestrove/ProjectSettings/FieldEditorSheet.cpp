#include "Kestrove/ProjectSettings/FieldEditorSheet.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/ProjectSettings/SettingsCardRows.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyFields.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr std::array<TaskFieldKind, 4> fieldEditorKinds{TaskFieldKind::text, TaskFieldKind::number,
                                                        TaskFieldKind::date, TaskFieldKind::select};

ThemedLabel* fieldEditorText(const std::string& text, ThemedColor colour, double size, QFont::Weight weight,
                             QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size, weight));
    label->setWordWrap(true);
    return label;
}

// Where `widget` is drawn in its window, its own glide and those of what holds it included.
QRect fieldEditorDrawn(const QWidget& widget)
{
    return QRectF(LayoutMotion::drawnAt(widget), QSizeF(widget.size())).toAlignedRect();
}

std::string fieldEditorCaption(TaskFieldKind kind)
{
    return std::string(Copy::Fields::kindDescription(kind)) + " " + std::string(Copy::Fields::kindIsFixed);
}

} // namespace

FieldEditorSheet::FieldEditorSheet(ProjectSettingsSheet& sheet, std::optional<TaskField> existing, QWidget* parent)
    : QDialog(parent ? parent : &sheet), sheet_(&sheet)
{
    setObjectName(QStringLiteral("fieldEditorSheet"));
    input_.existing = std::move(existing);
    if (input_.existing) {
        // The store's copy of the field where it has one.
        if (const ProjectDetail* detail = sheet.detail())
            if (auto stored = detail->field(input_.existing->id)) input_.existing = std::move(stored);
        input_.name = input_.existing->name;
        input_.kind = input_.existing->kind;
        input_.options = TaskFieldOptionsDraft::make(input_.existing->options);
    } else {
        input_.options = TaskFieldOptionsDraft::make({});
    }
    const auto face = fieldEditorFace(input_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(6);
    auto* title = new ThemedLabel(qt(face.title), P::text1, header);
    // Announced by the title it shows.
    setWindowTitle(title->text());
    title->setFont(brandFont("HaasGrotTextTrial-75Bold", 20));
    headerColumn->addWidget(title);
    headerColumn->addWidget(fieldEditorText(face.note, P::text2, 12, QFont::Normal, header));
    column->addWidget(header);

    if (face.nameAndKind) {
        KestroveTextField::Options options;
        options.title = qt(Copy::Fields::name);
        options.prompt = qt(Copy::Fields::namePlaceholder);
        options.autofocus = true;
        options.onSubmit = [this] { save(); };
        name_ = new KestroveTextField(std::move(options), this);
        name_->setObjectName(QStringLiteral("fieldEditorName"));
        connect(name_, &KestroveTextField::textEdited, this, [this](const QString& text) {
            std::string typed = text.toStdString();
            if (platform::characterCount(typed) > TaskField::maxNameLength) {
                typed = platform::prefixCharacters(typed, TaskField::maxNameLength);
                name_->setText(qt(typed));
            }
            input_.name = typed;
            refresh();
        });
        column->addWidget(name_);

        auto* kindBlock = new QWidget(this);
        auto* kindColumn = new QVBoxLayout(kindBlock);
        kindColumn->setContentsMargins(0, 0, 0, 0);
        kindColumn->setSpacing(6);
        auto* kindTitle = fieldEditorText(std::string(Copy::Fields::kind), P::text2, 11, QFont::Medium, kindBlock);
        kindColumn->addWidget(kindTitle);
        std::vector<QString> names;
        for (const auto kind : fieldEditorKinds) names.push_back(qt(Copy::Fields::kindName(kind)));
        kind_ = new SegmentedControl(qt(Copy::Fields::kind), std::move(names), 0,
                                     [this](int index) { chooseKind(fieldEditorKinds.at(static_cast<std::size_t>(index))); },
                                     kindBlock);
        kind_->setObjectName(QStringLiteral("fieldEditorKind"));
        nameByTitle(*kindTitle, *kind_);
        kindColumn->addWidget(kind_, 0, Qt::AlignLeft);
        kindCaption_ = fieldEditorText(fieldEditorCaption(input_.kind), P::text3, 11.5, QFont::Normal, kindBlock);
        kindColumn->addWidget(kindCaption_);
        column->addWidget(kindBlock);
    }

    optionsSection_ = new QWidget(this);
    auto* optionsColumn = new QVBoxLayout(optionsSection_);
    optionsColumn->setContentsMargins(0, 0, 0, 0);
    optionsColumn->setSpacing(8);
    optionsColumn->addWidget(
        fieldEditorText(std::string(Copy::Fields::options), P::text2, 11, QFont::Medium, optionsSection_));
    auto* holder = new QWidget(optionsSection_);
    optionHolder_ = new QVBoxLayout(holder);
    optionHolder_->setContentsMargins(0, 0, 0, 0);
    optionsColumn->addWidget(holder);
    auto* footer = new QWidget(optionsSection_);
    auto* footerLine = new QHBoxLayout(footer);
    footerLine->setContentsMargins(0, 0, 0, 0);
    footerLine->setSpacing(8);
    addOption_ = settingsAddButton(std::string(Copy::Fields::addOption), footer);
    addOption_->setObjectName(QStringLiteral("addOption"));
    connect(addOption_, &QAbstractButton::clicked, this, [this] { addOption(); });
    footerLine->addWidget(addOption_, 0, Qt::AlignLeft | Qt::AlignTop);
    problem_ = fieldEditorText({}, P::text3, 11.5, QFont::Normal, footer);
    problem_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footerLine->addWidget(problem_, 1, Qt::AlignVCenter);
    optionsColumn->addWidget(footer);
    losingLine_ = new QWidget(optionsSection_);
    auto* losingLine = new QHBoxLayout(losingLine_);
    losingLine->setContentsMargins(0, 0, 0, 0);
    losingLine->setSpacing(6);
    losingSymbol_ = new SymbolView("exclamationmark.circle", 12, P::attention, losingLine_);
    losingLine->addWidget(losingSymbol_, 0, Qt::AlignTop);
    losing_ = fieldEditorText({}, P::attention, 12, QFont::Normal, losingLine_);
    losing_->setObjectName(QStringLiteral("losingValue"));
    losingLine->addWidget(losing_, 1);
    optionsColumn->addWidget(losingLine_);
    column->addWidget(optionsSection_);
    // A line that goes, itself or with the options around it, takes its words back: the window
    // would go on telling what the screen no longer says until the keyboard moved.
    withdrawnOnLeaving(*problem_, [problem = problem_] { return problem->text(); });
    withdrawnOnLeaving(*losingLine_, [losing = losing_] { return losing->text(); });

    auto* buttons = new QWidget(this);
    auto* buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 0, 0, 0);
    buttonLine->setSpacing(8);
    buttonLine->addStretch(1);
    auto* cancel = new StyledButton(GhostButtonStyle{ControlSize::regular}, buttons);
    cancel->setText(QStringLiteral("Cancel"));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    answerEscape(*cancel);
    buttonLine->addWidget(cancel);
    primary_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, buttons);
    primary_->setObjectName(QStringLiteral("fieldEditorSave"));
    primary_->setText(qt(face.primary));
    primary_->setDefault(true);
    connect(primary_, &QAbstractButton::clicked, this, [this] { save(); });
    buttonLine->addWidget(primary_);
    column->addWidget(buttons);
    column->addStretch(1);

    listOptions();
    showFace();
    // 460 points wide and as tall as what it shows: the options, their rows, the problem and the
    // warning come and go as the sheet takes its new height on the change's curve, followed down to
    // the option rows, which rise in from 6 points below as the list's rows do elsewhere.
    height_ = new SheetHeight(*this, 460, {4, [](const QWidget& widget) -> std::optional<ShiftFade> {
        return widget.objectName() == QLatin1String("optionRow") ? ShiftFade{QSizeF(0, 6), QSizeF(0, 0)} : ShiftFade{};
    }});
    height_->fit();
}

bool FieldEditorSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QVariant id = watched->property("optionId");
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && id.isValid()) {
            submitOption(id.toLongLong());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FieldEditorSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::surface, *this));
}

namespace {

// One option of the draft: its text field, the "was" note and its menu.
class FieldEditorOptionRow final : public QWidget {
public:
    FieldEditorOptionRow(FieldEditorSheet& sheet, std::int64_t id, const std::string& name, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("optionRow"));
        setFixedHeight(34);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 0, 8, 0);
        line->setSpacing(8);
        field = cardLineEdit(13, false, this);
        field->setObjectName(QStringLiteral("optionField"));
        field->setPlaceholderText(qt(Copy::Fields::option));
        field->setText(qt(name));
        QObject::connect(field, &QLineEdit::textEdited, &sheet,
                         [&sheet, id](const QString& text) { sheet.renameOption(id, text); });
        // Return moves on or adds an option; it never reaches the default button.
        field->setProperty("optionId", QVariant::fromValue<qlonglong>(id));
        field->installEventFilter(&sheet);
        line->addWidget(field, 1);
        was = new ThemedLabel({}, P::text3, this);
        was->setObjectName(QStringLiteral("formerOption"));
        was->setFont(systemFont(11));
        was->hide();
        line->addWidget(was);
        menuButton = cardRowMenuButton("More for this option", std::string(), this);
        setCardRowHovered(menuButton, true);
        auto* menu = new QMenu(menuButton);
        up = menu->addAction(qt(Copy::Fields::moveUp));
        down = menu->addAction(qt(Copy::Fields::moveDown));
        menu->addSeparator();
        auto* remove = menu->addAction(qt(Copy::Fields::removeOption));
        QObject::connect(up, &QAction::triggered, &sheet, [&sheet, id] { sheet.moveOption(id, -1); });
        QObject::connect(down, &QAction::triggered, &sheet, [&sheet, id] { sheet.moveOption(id, 1); });
        QObject::connect(remove, &QAction::triggered, &sheet, [&sheet, id] { sheet.removeOption(id); });
        menuButton->setMenu(menu);
        line->addWidget(menuButton);
        // The note fades in and out as the field gives it room and takes it back, on the change's curve.
        new LayoutMotion(*this);
        LayoutMotion::setSizeFollows(*field);
    }

    // The row's place, from 0, among `count`.
    void place(std::size_t index, std::size_t count)
    {
        field->setAccessibleName(QStringLiteral("Option %1").arg(index + 1));
        menuButton->setAccessibleName(qt("More for option " + std::to_string(index + 1)));
        up->setEnabled(index > 0);
        down->setEnabled(index + 1 < count);
    }

    QLineEdit* field = nullptr;
    ThemedLabel* was = nullptr;
    QToolButton* menuButton = nullptr;
    QAction* up = nullptr;
    QAction* down = nullptr;
};

} // namespace

void FieldEditorSheet::rebuildOptions()
{
    // One held back, waiting for its room, comes again with this change.
    const bool comes = losingLine_->isHidden() || warningWaits_;
    // The rows come, go and change places with the sheet's own motion, on the reorder curve.
    height_->change(
        [this] {
            listOptions();
            showFace();
        },
        Animation::gentle());
    // An option that comes fades in once the box's growing edge has passed its room, never seen cut
    // there.
    optionRows_->comeWhenClear();
    // The warning a removal brings stands under the line of "Add option", which glides up through
    // its room as the row's room closes (once what goes there has faded, where the well waits for
    // it): it fades in once that line has left it, never seen cut under it. Under Reduce Motion it
    // already comes once what went has faded.
    const bool waited = std::exchange(warningWaits_, false);
    stopAnimations(*warningWatch_);
    const QWidget& footer = *addOption_->parentWidget();
    if (!comes || losingLine_->isHidden() || standsStill(Animation::gentle(), reducesMotion()) ||
        !fieldEditorDrawn(footer).intersects(fieldEditorDrawn(*losingLine_))) {
        if (waited) warnOnceClear(true);
        return;
    }
    warningWaits_ = true;
    holdLook(*losingLine_, {0, {}});
    QPointer<FieldEditorSheet> self(this);
    // Long enough for the well's wait and the glide that follows it.
    const Animation watch{Animation::gentle().curve, 2 * Animation::gentle().duration};
    animate(
        warningWatch_, watch, 0, 0, 1,
        [self](double) {
            if (self) self->warnOnceClear(false);
        },
        [self] {
            if (self) self->warnOnceClear(true);
        });
}

void FieldEditorSheet::warnOnceClear(bool ended)
{
    if (!ended && !losingLine_->isHidden() &&
        fieldEditorDrawn(*addOption_->parentWidget()).intersects(fieldEditorDrawn(*losingLine_)))
        return;
    stopAnimations(*warningWatch_);
    warningWaits_ = false;
    if (losingLine_->isHidden())
        settleLook(*losingLine_);
    else
        arriveFrom(*losingLine_, QSizeF(0, 0), Animation::gentle(), 0);
}

void FieldEditorSheet::listOptions()
{
    if (!optionBox_) {
        optionBox_ = settingsBox(optionHolder_->parentWidget());
        optionBox_->setSeparators(0, true);
        optionHolder_->addWidget(optionBox_);
        optionRows_ = new KeyedRows(*static_cast<QBoxLayout*>(optionBox_->layout()), 0, KeyedRows::Motion::framed());
    }
    const auto& rows = input_.options.options;
    std::vector<RowKey> ids;
    for (const auto& option : rows) ids.emplace_back(option.id);
    optionRows_->setRows(
        ids,
        [this, &rows](const RowKey&, std::size_t index) -> QWidget* {
            auto* row = new FieldEditorOptionRow(*this, rows[index].id, rows[index].name, optionBox_);
            row->place(index, rows.size());
            return row;
        },
        [&rows](const RowKey&, QWidget& row, std::size_t index) {
            static_cast<FieldEditorOptionRow&>(row).place(index, rows.size());
            return true;
        },
        false);
    optionFields_.clear();
    wasTexts_.clear();
    for (auto* row : optionRows_->rows()) {
        optionFields_.push_back(static_cast<FieldEditorOptionRow*>(row)->field);
        wasTexts_.push_back(static_cast<FieldEditorOptionRow*>(row)->was);
    }
    // Shown at once, so that a new option's field can take the focus.
    optionBox_->setVisible(true);
}

void FieldEditorSheet::refresh()
{
    height_->change([this] { showFace(); });
}

void FieldEditorSheet::showFace(bool wordsFade)
{
    const auto face = fieldEditorFace(input_);
    // The caption's old words are pictured as they are drawn: the options coming in lay the sheet
    // out at its old height first, squeezing the caption to a line until the height follows.
    if (kindCaption_) {
        const QString caption = qt(fieldEditorCaption(input_.kind));
        if (wordsFade)
            crossFadeText(*kindCaption_, caption, motion(Animation::brisk(), reducesMotion()));
        else
            kindCaption_->setText(caption);
    }
    if (face.optionsSection != optionsShown_) {
        // The options come and go with the kind's change, rising from 6 points below.
        optionsShown_ = face.optionsSection;
        const ShiftFade options{QSizeF(0, 6), QSizeF(0, 0)};
        if (!isVisible()) {
            optionsSection_->setVisible(optionsShown_);
        } else if (optionsShown_) {
            options.insert(*optionsSection_, Animation::brisk());
        } else {
            options.remove(*optionsSection_, Animation::brisk(), {});
        }
    }
    addOption_->setEnabled(face.addOption);
    // What the draft lacks, and what a removal costs, come and change as the user types or removes,
    // the keyboard staying where it is: what a line newly says is told, as a refusal's line is.
    QStringList news;
    const auto tells = [&news](const QWidget& line, const QLabel& text, const std::optional<std::string>& says) {
        if (says && !says->empty() && (line.isHidden() || text.text() != qt(*says))) news << qt(*says);
    };
    tells(*problem_, *problem_, face.problem);
    tells(*losingLine_, *losing_, face.losing);
    // A line that goes keeps its words, which its picture fades with.
    problem_->setVisible(face.problem.has_value());
    if (face.problem) {
        problem_->setText(qt(*face.problem));
        problem_->setColour(face.problemWarns ? P::attention : P::text3);
    }
    losingLine_->setVisible(face.losing.has_value());
    if (face.losing) losing_->setText(qt(*face.losing));
    if (isVisible() && !news.isEmpty()) announce(this, joinSpoken(news, QStringLiteral(". ")));
    // Pressed from the keyboard, or Return in a field, the save keeps the keyboard where it was.
    setBusy(*primary_, input_.saving, face.canSave);
    const auto& rows = input_.options.options;
    for (std::size_t i = 0; i < rows.size() && i < wasTexts_.size(); ++i) {
        const auto& row = rows[i];
        const std::string trimmed = platform::trimmed(row.name, platform::WhiteSpace::unicode);
        const bool renamed = row.original && !trimmed.empty() && trimmed != *row.original;
        ThemedLabel& was = *wasTexts_[i];
        if (renamed) was.setText(QStringLiteral("was ") + qt(*row.original));
        if (renamed != was.isHidden()) continue;
        if (!was.parentWidget()->isVisible())
            was.setVisible(renamed);
        else if (renamed)
            ShiftFade{}.insert(was, Animation::brisk());
        else
            ShiftFade{}.remove(was, Animation::brisk(), {});
    }
}

void FieldEditorSheet::chooseKind(TaskFieldKind kind)
{
    input_.kind = kind;
    for (std::size_t i = 0; i < fieldEditorKinds.size(); ++i)
        if (fieldEditorKinds[i] == kind && kind_) kind_->setSelected(static_cast<int>(i));
    // What the kind decides fades and moves with it on the quick curve, the caption's words too.
    height_->change([this] { showFace(true); });
}

void FieldEditorSheet::renameOption(std::int64_t rowId, const QString& text)
{
    input_.options.rename(rowId, text.toStdString());
    for (std::size_t i = 0; i < input_.options.options.size(); ++i)
        if (input_.options.options[i].id == rowId && optionFields_.at(i)->text().toStdString() != input_.options.options[i].name)
            optionFields_.at(i)->setText(qt(input_.options.options[i].name));
    refresh();
}

void FieldEditorSheet::addOption()
{
    if (input_.options.options.size() >= TaskField::maxOptions) return;
    input_.options.add({});
    rebuildOptions();
    if (!optionFields_.empty()) optionFields_.back()->setFocus();
}

void FieldEditorSheet::submitOption(std::int64_t rowId)
{
    const auto& rows = input_.options.options;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id != rowId) continue;
        if (i + 1 < rows.size()) {
            optionFields_.at(i + 1)->setFocus();
        } else if (!platform::trimmed(rows[i].name, platform::WhiteSpace::horizontal).empty()) {
            addOption();
        }
        return;
    }
}

void FieldEditorSheet::moveOption(std::int64_t rowId, std::int64_t offset)
{
    input_.options.move(rowId, offset);
    rebuildOptions();
}

void FieldEditorSheet::removeOption(std::int64_t rowId)
{
    input_.options.remove(rowId);
    rebuildOptions();
}

void FieldEditorSheet::save()
{
    if (!sheet_) return;
    const ProjectDetail* detail = sheet_->detail();
    if (!detail) return;
    auto plan = fieldEditorSave(input_, detail->sortedFields());
    switch (plan.step) {
    case FieldEditorSaveStep::nothing:
        return;
    case FieldEditorSaveStep::close:
        accept();
        return;
    case FieldEditorSaveStep::duplicate:
        sheet_->model().showToast(std::string(Copy::Fields::duplicateName), Tone::attention, "exclamationmark.circle");
        return;
    case FieldEditorSaveStep::create:
    case FieldEditorSaveStep::update:
        break;
    }
    const auto store = sheet_->model().store();
    const std::int64_t projectId = sheet_->projectId();
    std::function<Task<void>()> operation;
    if (plan.step == FieldEditorSaveStep::create) {
        operation = [store, projectId, name = plan.name, kind = input_.kind, options = plan.options]() -> Task<void> {
            co_await store->createField(projectId, name, kind, options);
        };
    } else {
        operation = [store, projectId, fieldId = input_.existing->id, changes = plan.changes]() -> Task<void> {
            co_await store->updateField(projectId, fieldId, changes);
        };
    }
    input_.saving = true;
    refresh();
    QPointer<FieldEditorSheet> self(this);
    sendFromCard(*sheet_, std::move(operation), [self](bool ok) {
        if (self) self->finishSave(ok);
    });
}

void FieldEditorSheet::finishSave(bool ok)
{
    input_.saving = false;
    refresh();
    if (ok) accept();
}

} // namespace kestrove::app
