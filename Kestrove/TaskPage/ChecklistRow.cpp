#include "Kestrove/TaskPage/ChecklistRow.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/TaskPage/CheckMark.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace kestrove::app {

namespace {

// A plain button the size of its mark: it draws nothing of its own.
class ChecklistCheckButton final : public QAbstractButton {
public:
    explicit ChecklistCheckButton(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 4);
        setFixedSize(static_cast<int>(CheckMark::side), static_cast<int>(CheckMark::side));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

QFont checklistTitleFont(bool struck)
{
    QFont font = systemFont(13);
    font.setStrikeOut(struck);
    return font;
}

} // namespace

bool checklistRowShowsRemove(bool editable, bool reached) { return editable && reached; }

ChecklistRow::ChecklistRow(ChecklistRowModel row, std::function<void(bool)> toggle, std::function<void()> remove,
                           QWidget* parent)
    : QWidget(parent), row_(std::move(row)), toggle_(std::move(toggle)), removeAction_(std::move(remove))
{
    setObjectName(QStringLiteral("checklistRow"));
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(30);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 0, 8, 0);
    line->setSpacing(10);

    check_ = new ChecklistCheckButton(this);
    mark_ = new CheckMark(row_.done, check_);
    connect(check_, &QAbstractButton::clicked, this, [this] {
        if (toggle_) toggle_(!row_.done);
    });
    line->addWidget(check_, 0, Qt::AlignVCenter);

    title_ = new ThemedLabel(QString(), row_.titleColour, this);
    title_->setWordWrap(true);
    line->addWidget(title_, 1, Qt::AlignVCenter);

    initials_ = new ThemedLabel(QString(), Tokens::Palette::text3, this);
    initials_->setFont(systemFont(10, QFont::Medium, FontDesign::monospaced));
    line->addWidget(initials_, 0, Qt::AlignVCenter);

    remove_ = new IconButton(IconButtonStyle{20}, this);
    remove_->setObjectName(QStringLiteral("removeStep"));
    remove_->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        drawSymbol(painter, "minus.circle", box, ink);
    });
    remove_->setToolTip(qt(Copy::Plan::removeStep));
    remove_->setAccessibleName(qt(Copy::Plan::removeStep));
    remove_->hide();
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        if (removeAction_) removeAction_();
    });
    line->addWidget(remove_, 0, Qt::AlignVCenter);

    hoverHighlight(*this, 6, false);
    // The remove button fades in and out as the initials and the title give it its room or take
    // theirs back, and the row its height should the title wrap anew.
    motion_ = new LayoutMotion(*this);
    // A window that goes inactive takes the keyboard with it: nothing is seen to move then.
    watchKeyboardIn(*this, [this] { showRemove(isActiveWindow()); });
    const auto first = row_;
    row_.id = -1;
    setRow(first);
}

ThemedLabel* ChecklistRow::initialsLabel() const { return initials_->isVisibleTo(this) ? initials_ : nullptr; }

void ChecklistRow::setRow(ChecklistRowModel row)
{
    if (row == row_) return;
    // Ticking turns the title over to its new look: the old one fades out as the new fades in, on
    // the same curve whatever Reduce Motion says (only the mark asks it).
    const bool turns = row_.id == row.id && row_.done != row.done && title_->isVisible();
    const Animation turn = Animation::brisk().keepingCurve();
    if (turns) fadeOutWhereItStood(*title_, QSizeF(0, 0), turn);
    row_ = std::move(row);
    mark_->setDone(row_.done);
    check_->setEnabled(row_.editable);
    check_->setAccessibleName(qt(row_.checkLabel));
    title_->setText(qt(row_.title));
    describeByRow(*check_, *title_);
    describeByRow(*remove_, qt(row_.title));
    title_->setColour(row_.titleColour);
    title_->setFont(checklistTitleFont(row_.struck));
    if (turns) ShiftFade{}.insert(*title_, turn);
    initials_->setVisible(row_.initials.has_value());
    initials_->setText(row_.initials ? qt(*row_.initials) : QString());
    initials_->setToolTip(row_.initialsHelp ? qt(*row_.initialsHelp) : QString());
    // Heard as who completed the step, not as the letters shown.
    initials_->setAccessibleName(row_.initialsHelp ? qt(*row_.initialsHelp) : QString());
    showRemove(true);
}

void ChecklistRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ChecklistRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ChecklistRow::setHovered(bool hovered)
{
    if (hovered == hovered_) return;
    hovered_ = hovered;
    showRemove(true);
}

void ChecklistRow::showRemove(bool animated)
{
    const bool shows = checklistRowShowsRemove(row_.editable, hovered_ || keyboardIsIn(*this));
    remove_->setEnabled(shows);
    if (shows != remove_->isHidden()) return;
    // Hover eases whatever the Reduce Motion setting; what comes and goes then only fades.
    motion_->play(Animation::quick().keepingCurve(), [this, shows] { remove_->setVisible(shows); }, animated);
}

} // namespace kestrove::app
