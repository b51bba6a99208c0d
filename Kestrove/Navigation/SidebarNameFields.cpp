/*
 * Draws and runs the sidebar's in-place text fields, one for a Project's name and one for a
 * category's. The base class owns the line edit and leads Return, Escape and focus loss into
 * finish(), which calls the subclass's commit() or cancel() a single time. Each subclass calls
 * build() from its constructor and hands the outcome to the model with the id or draft it was made
 * with. Before build() there is no layout, and none of those three events is acted on.
 */
#include "Kestrove/Navigation/SidebarNameFields.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

// Space left and right of the drawn body.
constexpr int nameFieldOuter = 4;

} // namespace

SidebarNameField::SidebarNameField(AppModel& model, const std::string& initial, QWidget* parent)
    : QWidget(parent), model_(model)
{
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("nameEdit"));
    edit_->setFrame(false);
    edit_->setText(QString::fromStdString(initial));
}

// The subclass part is already destroyed here, so commit() and cancel() have no override left and
// finish() must not be reached any more.
SidebarNameField::~SidebarNameField()
{
    // A focus change during teardown is no longer the user's.
    edit_->removeEventFilter(this);
}

// Meant for one call per field, from the subclass constructor, because it sets the widget's
// layout. `before` may be null. A category field passes height 24 and outerBottom 2: the widget is
// 26 high and the drawn body 24.
void SidebarNameField::build(QWidget* before, int height, int outerBottom, const QFont& font,
                             const std::string& prompt)
{
    outerBottom_ = outerBottom;
    setFixedHeight(height + outerBottom);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(nameFieldOuter + 6, 0, nameFieldOuter + 6, outerBottom);
    row->setSpacing(6);
    if (before != nullptr) row->addWidget(before);
    edit_->setFont(font);
    setFieldPrompt(*edit_, QString::fromStdString(prompt));
    row->addWidget(edit_, 1);
    restyle();
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { finish(true); });
}

bool SidebarNameField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            finish(false);
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The field's own context menu and another window coming forward leave it open.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) finish(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarNameField::finish(bool committing)
{
    // Return or Escape closes the field, and the focus loss that follows as it goes says nothing.
    if (closed_) return;
    // Set before the call: if commit() or cancel() moves the focus, the FocusOut comes back in
    // here while that call still runs, and an Escape would otherwise end in a commit.
    closed_ = true;
    if (committing)
        commit(edit_->text().toStdString());
    else
        cancel();
}

void SidebarNameField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // This has to run before setFocus(), which makes the edit the focused widget. A later show
    // keeps the first control; only when that one is deleted does the pointer read null and let
    // another in.
    if (QWidget* focused = QApplication::focusWidget();
        !cameFrom_ && focused && focused != this && !isAncestorOf(focused) && focused->window() == window())
        cameFrom_ = focused;
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
}

void SidebarNameField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(nameFieldOuter, 0, -nameFieldOuter, -outerBottom_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(P::sunken, *this));
    painter.drawRoundedRect(body, 6, 6);
    // The border inside the body's edge.
    painter.setPen(QPen(resolve(P::focus, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
}

void SidebarNameField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) restyle();
}

// Runs from build() and on palette changes. If the three roles already hold the wanted colours it
// leaves the edit alone, sparing it another palette change event.
void SidebarNameField::restyle()
{
    QPalette palette = edit_->palette();
    const QColor text = resolve(P::text1, *this);
    const QColor placeholder = resolve(P::text3, *this);
    if (palette.color(QPalette::Text) == text && palette.color(QPalette::PlaceholderText) == placeholder &&
        palette.color(QPalette::Base) == QColor(Qt::transparent))
        return;
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    // The base is transparent so that the body painted by paintEvent() shows behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(palette);
}

// The base copies `initial` into the edit before initial_ takes it by move, as bases are
// initialised before members.
ProjectNameField::ProjectNameField(AppModel& model, std::int64_t projectId, RouteColour route, std::string initial,
                                   QWidget* parent)
    : SidebarNameField(model, initial, parent), projectId_(projectId), initial_(std::move(initial))
{
    setObjectName(QStringLiteral("projectNameField"));
    auto* frame = new QWidget(this);
    frame->setFixedSize(16, 16);
    auto* centre = new QHBoxLayout(frame);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new RouteDot(route, 9, frame), 0, Qt::AlignCenter);
    build(frame, 28, 0, systemFont(13), std::string(Copy::Categories::projectName));
}

void ProjectNameField::commit(std::string name)
{
    model_.commitProjectRename(std::move(name), projectId_, initial_);
}

void ProjectNameField::cancel()
{
    model_.cancelProjectRename(projectId_);
}

CategoryNameField::CategoryNameField(AppModel& model, CategoryDraft draft, const std::string& initial, QWidget* parent)
    : SidebarNameField(model, initial, parent), draft_(std::move(draft))
{
    setObjectName(QStringLiteral("categoryNameField"));
    build(nullptr, 24, 2, systemFont(11, QFont::DemiBold), std::string(Copy::Categories::categoryName));
}

void CategoryNameField::commit(std::string name)
{
    model_.commitCategoryDraft(std::move(name), draft_);
}

void CategoryNameField::cancel()
{
    model_.cancelCategoryDraft(draft_);
}

} // namespace kestrove::app
