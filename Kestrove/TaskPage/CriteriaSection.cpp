/*
 * Shows the criteria of one Task with its add field and notes, and sends typing, Return, focus and
 * new Tasks down one redraw path. Each of these leads to criteriaSectionLook(), whose result
 * apply() carries over to the widgets. refresh() plays a motion around apply() when the
 * reassessment note comes or goes; setTask() does so when the list or the add row changes shape.
 * The draft sits in a state shared with running saves, and a failed save reaches the section again
 * only through the callback kept there.
 */
#include "Kestrove/TaskPage/CriteriaSection.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextEntry.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/TaskPage/CriteriaList.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;


// A symbol and a wrapping text in one colour.
QWidget* criteriaSymbolLabel(std::string symbol, double symbolSize, const QString& text, double textSize,
                             QFont::Weight weight, ThemedColor colour, bool wraps, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* glyph = new SymbolView(std::move(symbol), symbolSize, colour, box);
    auto* label = new ThemedLabel(text, colour, box);
    label->setFont(systemFont(textSize, weight));
    label->setWordWrap(wraps);
    // Aligned to the top, the symbol stays beside the first line when the text wraps.
    row->addWidget(glyph, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return box;
}

} // namespace

// The plus and the plain field, with the dashed or focused border while there are no criteria.
class CriteriaSection::AddRow final : public QWidget {
public:
    explicit AddRow(QWidget* parent) : QWidget(parent), field_(new QLineEdit(this)), mark_(*field_)
    {
        setObjectName(QStringLiteral("criteriaAddRow"));
        auto* row = new QHBoxLayout(this);
        row->setSpacing(10);
        auto* plus = new SymbolView("plus", 11, P::text3, this);
        plus->setWeight(1.3);
        plus->setFixedWidth(18);
        row->addWidget(plus, 0, Qt::AlignVCenter);
        field_->setObjectName(QStringLiteral("criteriaField"));
        field_->setFrame(false);
        field_->setFont(systemFont(13));
        setFieldPrompt(*field_, qt(Copy::TaskPage::criteriaPlaceholder));
        field_->setAttribute(Qt::WA_MacShowFocusRect, false);
        field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
        row->addWidget(field_, 1, Qt::AlignVCenter);
    }

    QLineEdit* field() const noexcept { return field_; }
    TextEntryMark& mark() noexcept { return mark_; }

    void apply(const CriteriaSectionLook& look)
    {
        border_ = look.addRowBorder;
        // The look gives padding 8 and height 30 beside a list, 12 and 40 without one; all are
        // whole numbers, so the casts to int lose nothing.
        const int padding = static_cast<int>(look.addRowPadding);
        layout()->setContentsMargins(padding, 0, padding, 0);
        setFixedHeight(static_cast<int>(look.addRowHeight));
        // Starts from the field's own palette and replaces two roles, so its other colours stay as
        // they are.
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Text, resolve(P::text1, *this));
        palette.setColor(QPalette::PlaceholderText, resolve(P::text3, *this));
        field_->setPalette(palette);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The look asks for a border only while there are no criteria; beside a list the row
        // paints nothing.
        if (border_ == CriteriaAddBorder::none) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool focused = border_ == CriteriaAddBorder::focused;
        // A stroke is centred on its path, so half this width is taken off each side further down:
        // 1 for the focused border, 0.5 for the dashed one. Without that its outer half would be
        // cut off at the widget's edge.
        const double width = focused ? 2 : 1;
        QPen pen(focused ? resolve(P::focus, *this) : withOpacity(resolve(P::lineStrong, *this), 0.6), width);
        // Qt measures dash patterns in pen widths, hence the division. The dashed pen is 1 wide,
        // which gives dashes of 4 and gaps of 3.
        if (!focused) pen.setDashPattern({4.0 / width, 3.0 / width});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Drawn inside the bounds.
        const QRectF inside = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.drawRoundedRect(inside, 10, 10);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // apply() stored resolved colours in the field, and those don't follow a change of
        // appearance, so they are resolved again here. The new palette goes to the field and not
        // to this widget, so setting it doesn't bring this handler round again.
        if (event->type() == QEvent::PaletteChange) {
            QPalette palette = field_->palette();
            palette.setColor(QPalette::Text, resolve(P::text1, *this));
            palette.setColor(QPalette::PlaceholderText, resolve(P::text3, *this));
            field_->setPalette(palette);
        }
    }

private:
    // Must stay declared before mark_, which is built from a reference to the field: members are
    // built in the order of their declaration.
    QLineEdit* field_;
    TextEntryMark mark_;
    CriteriaAddBorder border_ = CriteriaAddBorder::none;
};

CriteriaSection::CriteriaSection(AppModel& model, TaskDetail task, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), state_(std::make_shared<CriteriaDraftState>())
{
    setObjectName(QStringLiteral("criteriaSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* heading = new QWidget(this);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(10);
    auto* title = new ThemedLabel(qt(Copy::TaskPage::criteriaTitle), P::text1, heading);
    title->setObjectName(QStringLiteral("criteriaTitle"));
    title->setFont(brandTitleFont());
    auto* count = new ThemedLabel(QString(), P::text3, heading);
    count->setObjectName(QStringLiteral("criteriaCount"));
    count->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    AccessibleActions::on(*title).heading().countedBy(*count);
    count_ = count;
    noneAgreed_ = criteriaSymbolLabel("clock", 11, qt(Copy::TaskPage::noneAgreed), 12, QFont::Medium, P::attention,
                                      false, heading);
    noneAgreed_->setObjectName(QStringLiteral("criteriaNoneAgreed"));
    headingRow->addWidget(title, 0, Qt::AlignBottom);
    headingRow->addWidget(count_, 0, Qt::AlignBottom);
    headingRow->addWidget(noneAgreed_, 0, Qt::AlignBottom);
    headingRow->addSpacing(8);
    headingRow->addStretch(1);
    column->addWidget(heading);

    list_ = new CriteriaList(task_.acceptanceCriteria, std::string(Copy::TaskPage::noCriteriaYet), this);
    column->addWidget(list_);

    addRow_ = new AddRow(this);
    // Focus and hide events go to the field itself, so the section has to watch them through
    // eventFilter().
    addRow_->field()->installEventFilter(this);
    // textEdited comes from the user's edits alone, not from setText() or clear(). Code that
    // changes the field that way has to keep the draft in step and call refresh() itself.
    connect(addRow_->field(), &QLineEdit::textEdited, this, [this](const QString& text) {
        state_->draft = text.toStdString();
        refresh();
    });
    connect(addRow_->field(), &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(addRow_);

    note_ = criteriaSymbolLabel("arrow.triangle.2.circlepath", 11, qt(Copy::TaskPage::criteriaReassessment), 11.5, QFont::Normal,
                                P::attention, true, this);
    note_->setObjectName(QStringLiteral("criteriaReassessmentNote"));
    column->addWidget(note_);

    noCriteria_ = new ThemedLabel(qt(Copy::TaskPage::noCriteriaYet), P::text3, this);
    noCriteria_->setObjectName(QStringLiteral("criteriaNoneYet"));
    noCriteria_->setFont(systemFont(13));
    column->addWidget(noCriteria_);

    // A failed save puts the typed text back while the section shows.
    state_->restored = [this] {
        addRow_->field()->setText(QString::fromStdString(state_->draft));
        refresh();
    };
    // A note that goes fades through a picture of its own: the section's closing room would cut it off.
    motion_ = new LayoutMotion(*this, {2, [this](const QWidget& widget) -> std::optional<ShiftFade> {
                                           if (&widget == note_ && note_->isHidden()) return std::nullopt;
                                           return ShiftFade{};
                                       }});
    // Comes last because refresh() reads note_, may play through motion_, and writes to the
    // widgets made above.
    refresh();
}

// The restored callback captures this section, while a running save keeps the state alive. Left in
// place, it would be called on a destroyed widget when such a save fails.
CriteriaSection::~CriteriaSection()
{
    // Saves carry on without the section.
    state_->restored = nullptr;
}

QLineEdit* CriteriaSection::field() const noexcept
{
    return look_.showsAddRow ? addRow_->field() : nullptr;
}

void CriteriaSection::setTask(TaskDetail task)
{
    if (task == task_) return;
    // Compared before task_ is overwritten, since the old criteria are gone after that.
    const bool listChanges = task.acceptanceCriteria != task_.acceptanceCriteria;
    task_ = std::move(task);
    const CriteriaSectionLook look = criteriaSectionLook(task_, state_->draft, focused_);
    // Criteria edited elsewhere take their room on the standard curve, what follows gliding:
    // the list, the add row's size and what stands in for the list.
    const bool reshapes = listChanges || look.showsList != look_.showsList ||
                          look.showsNoneAgreed != look_.showsNoneAgreed || look.showsAddRow != look_.showsAddRow ||
                          look.addRowHeight != look_.addRowHeight || look.showsNoCriteria != look_.showsNoCriteria;
    // The motion below is only for a visible section whose note stays as it is, so that the
    // refresh() inside it goes straight to apply(). If the note changes too, as when a Task with a
    // typed draft stops being approved, refresh() plays its own motion, and wrapping it would put
    // one play inside another.
    if (!reshapes || !isVisible() || look.showsReassessmentNote != note_->isVisibleTo(this)) {
        refresh();
        return;
    }
    motion_->play(Animation::standard(), [this] { refresh(); });
}

void CriteriaSection::focusField()
{
    if (!look_.showsAddRow) return;
    addRow_->field()->setFocus(Qt::OtherFocusReason);
}

void CriteriaSection::submit()
{
    // Takes the text that stands in the field at Return, whatever the last edit signal delivered.
    state_->draft = addRow_->field()->text().toStdString();
    if (!addCriterion(model_, state_, task_)) return;
    // addCriterion() has emptied the draft but doesn't know the field. Clearing the field sends no
    // textEdited, so the refresh() below is what takes the reassessment note away.
    addRow_->field()->clear();
    focusField();
    refresh();
}

bool CriteriaSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == addRow_->field()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Set before refresh(), which chooses between the focused and the dashed border by it.
            focused_ = event->type() == QEvent::FocusIn;
            addRow_->mark().update(focused_);
            refresh();
            break;
        case QEvent::Hide: addRow_->mark().disappeared(); break;
        default: break;
        }
    }
    // The events are only observed: the base class returns false, so the field still handles them
    // itself.
    return QWidget::eventFilter(watched, event);
}

void CriteriaSection::refresh()
{
    const CriteriaSectionLook look = criteriaSectionLook(task_, state_->draft, focused_);
    // Asks whether the note would show if the section did. isVisible() would say no for every note
    // while the section is off screen, and a change would be seen where there is none.
    const bool noteShown = note_->isVisibleTo(this);
    if (noteShown == look.showsReassessmentNote) {
        apply(look);
        return;
    }
    // The note fades as it comes and goes while its room opens or closes and what follows glides,
    // on the quick curve whatever the Reduce Motion setting. One that goes fades over what holds
    // the section, where the closing room leaves it whole.
    const Animation curve = Animation::quick().keepingAll();
    // Has to come before apply(), which hides the note: the picture that fades is of the note
    // still in its place.
    if (noteShown && isVisible()) fadeOutWhereItStood(*note_, QSizeF(0, 0), curve, parentWidget() ? parentWidget() : this);
    // look is a local captured by reference, so the change must run before play() returns.
    motion_->play(curve, [this, &look] { apply(look); });
}

void CriteriaSection::apply(const CriteriaSectionLook& look)
{
    // Stored first, as the steps below, field() and the comparison in setTask() go by look_.
    look_ = look;
    // What goes keeps its words: it fades as it was.
    if (look_.showsCount) count_->setText(QString::number(look_.count));
    count_->setVisible(look_.showsCount);
    noneAgreed_->setVisible(look_.showsNoneAgreed);
    // A list that goes isn't told of it: after the last criterion is removed, list_ keeps its old
    // rows and its lines() while hidden. The present number is in look_.count.
    if (look_.showsList) list_->setText(task_.acceptanceCriteria);
    list_->setVisible(look_.showsList);
    addRow_->setVisible(look_.showsAddRow);
    addRow_->apply(look_);
    note_->setVisible(look_.showsReassessmentNote);
    // The note comes as the criterion is typed, the keyboard in the field: told there, it is heard
    // as it comes, not only once the field is left.
    if (auto* line = note_->findChild<QLabel*>())
        describeRefusalByLine(*line, *addRow_->field(), look_.showsReassessmentNote);
    noCriteria_->setVisible(look_.showsNoCriteria);
}

} // namespace kestrove::app
