/*
 * Builds a small form of title, optional note, text field and two buttons from a setup struct, and
 * presents it at an anchor widget. Each edit asks the setup's `accepts` whether the confirm button
 * is enabled, then reports the text to the setup's `edited`. The buttons only call the setup's
 * callbacks; closing the popover is left to those. Presentation runs as a coroutine that calls
 * `closed` at its end.
 */
#include "Kestrove/TaskPage/PlanPopoverForm.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/Presentation.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// Either widget may be gone by the time this runs, hence the QPointers. With both alive it
// presents and waits; with only the form left it deletes the form, which nobody would show.
// `closed` is called in each case, so the caller can reset its state there.
Task<void> runPlanPopover(QPointer<QWidget> form, QPointer<QWidget> anchor, std::function<void()> closed)
{
    if (form && anchor) co_await presentPopover(form.data(), anchor.data(), PopoverEdge::below);
    else if (form) form->deleteLater();
    if (closed) closed();
}

} // namespace

void presentPlanPopover(AppModel& model, QWidget* form, QWidget* anchor, std::function<void()> closed)
{
    spawn(model.executor(), runPlanPopover(QPointer<QWidget>(form), QPointer<QWidget>(anchor), std::move(closed)));
}

// `setup` is moved into setup_ first, so the body must read setup_ and never the emptied
// parameter.
PlanPopoverForm::PlanPopoverForm(PlanPopoverFormSetup setup, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup))
{
    setObjectName(QStringLiteral("planPopoverForm"));
    // The fixed width decides where title and note wrap: a width of 300 leaves them 264 between
    // the two margins of 18.
    setFixedWidth(setup_.width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    auto* title = new ThemedLabel(qt(setup_.title), Tokens::Palette::text1, this);
    title->setFont(brandFont(BrandFace::bold, 16));
    title->setWordWrap(true);
    column->addWidget(title);
    // A dialog named by its title, heard once as it opens.
    AccessibleActions::on(*this).readAs(QAccessible::Dialog);
    nameByTitle(*title, *this);
    if (setup_.note) {
        auto* note = new ThemedLabel(qt(*setup_.note), Tokens::Palette::text2, this);
        note->setFont(systemFont(12));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    KestroveTextField::Options options;
    options.title = qt(setup_.fieldTitle);
    options.text = qt(setup_.text);
    options.prompt = qt(setup_.prompt);
    options.axis = FieldAxis::vertical;
    options.autofocus = setup_.autofocus;
    field_ = new KestroveTextField(std::move(options), this);
    // edited() uses confirm_, which is made further down, so it must not run before the
    // constructor is done.
    connect(field_, &KestroveTextField::textEdited, this, [this] { edited(); });
    column->addWidget(field_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    cancel_ = new StyledButton(GhostButtonStyle{ControlSize::regular}, this);
    cancel_->setText(qt(Copy::Plan::cancel));
    cancel_->setObjectName(QStringLiteral("formCancel"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (setup_.cancel) setup_.cancel();
    });
    buttons->addWidget(cancel_);
    confirm_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, this);
    confirm_->setText(qt(setup_.confirmTitle));
    confirm_->setObjectName(QStringLiteral("formConfirm"));
    connect(confirm_, &QAbstractButton::clicked, this, [this] {
        const std::string typed = text();
        // Asked again at the click, because the button's state is only renewed on an edit and the
        // answer may have changed since.
        if (setup_.accepts && !setup_.accepts(typed)) return;
        if (setup_.confirm) setup_.confirm(typed);
    });
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
    // The starting text is judged too, so a form that opens with unacceptable text opens with
    // confirm disabled; without `accepts` it is always enabled.
    confirm_->setEnabled(!setup_.accepts || setup_.accepts(setup_.text));
}

std::string PlanPopoverForm::text() const { return field_->text().toStdString(); }

void PlanPopoverForm::type(const std::string& text)
{
    field_->setText(qt(text));
    // Called directly, so the button and the callback follow text set by code without relying on
    // the field's signal.
    edited();
}

void PlanPopoverForm::edited()
{
    const std::string typed = text();
    confirm_->setEnabled(!setup_.accepts || setup_.accepts(typed));
    if (setup_.edited) setup_.edited(typed);
}

void PlanPopoverForm::paintEvent(QPaintEvent*)
{
    // A popup window is square: its body fills it, edged by a hairline.
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::raised, *this));
    painter.setPen(resolve(Tokens::Palette::line, *this));
    // Half a pixel inwards puts the one-pixel pen wholly inside: at a width of 300 the line runs
    // from 0.5 to 299.5 and covers the outermost pixels.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kestrove::app
