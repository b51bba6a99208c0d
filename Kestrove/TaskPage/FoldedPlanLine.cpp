#include "Kestrove/TaskPage/FoldedPlanLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/History/QuietLine.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/TaskPage/RaiseBlockerForm.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Copy/CopyTaskPage.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace kestrove::app {

namespace {

// A small ghost button led by a "plus" drawn in the button's own ink, whatever the appearance.
class FoldedPlanPlusButton final : public StyledButton {
public:
    explicit FoldedPlanPlusButton(QWidget* parent) : StyledButton(GhostButtonStyle{ControlSize::small}, parent)
    {
        setIconSize(QSize(10, 10));
        setIcon(plusIcon(QColor(Qt::gray)));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor ink = resolve(fade().current().ink, *this);
        if (ink != ink_) {
            ink_ = ink;
            setIcon(plusIcon(ink));
        }
        StyledButton::paintEvent(event);
    }

private:
    QIcon plusIcon(const QColor& ink) const
    {
        const double scale = std::max(1.0, devicePixelRatioF());
        QPixmap pixmap(QSize(10, 10) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawSymbol(painter, "plus", QRectF(0, 0, 10, 10), ink, 1.3);
        return QIcon(pixmap);
    }

    QColor ink_;
};

} // namespace

FoldedPlanModel foldedPlanModel(const FoldedPlanLine::Inputs& inputs)
{
    FoldedPlanModel model;
    model.sentence = Copy::TaskPage::nothingInPlan(!inputs.task.openBlockers().empty(), inputs.showsPrerequisites,
                                                   inputs.showsChecklist);
    if (!model.sentence || !inputs.task.permissions.canEdit) return model;
    if (!inputs.showsChecklist)
        model.buttons.push_back({FoldedPlanPart::checklist, std::string(Copy::Plan::checklistStep),
                                 std::string(Copy::Plan::addChecklistStep)});
    if (!inputs.showsPrerequisites)
        model.buttons.push_back({FoldedPlanPart::prerequisite, std::string(Copy::Plan::prerequisite),
                                 std::string(Copy::Plan::addAPrerequisite)});
    if (!inputs.showsBlockers)
        model.buttons.push_back({FoldedPlanPart::blocker, std::string(Copy::Plan::blockerEllipsis),
                                 std::string(Copy::Plan::raiseABlockerHelp)});
    return model;
}

FoldedPlanLine::FoldedPlanLine(AppModel& model, Inputs inputs, std::function<void()> openChecklist,
                               std::function<void()> openPrerequisites, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs)), openChecklist_(std::move(openChecklist)),
      openPrerequisites_(std::move(openPrerequisites))
{
    setObjectName(QStringLiteral("foldedPlanLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    sentence_ = new QuietLine("", this);
    // The words widen on the curve of the change that closes up the buttons beside them.
    LayoutMotion::setSizeFollows(*sentence_->label());
    row->addWidget(sentence_, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    buttons_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    row->addWidget(buttons_, 0, Qt::AlignVCenter);
    motion_ = new LayoutMotion(*this, {2});
    apply();
}

void FoldedPlanLine::setInputs(Inputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    apply();
}

StyledButton* FoldedPlanLine::button(FoldedPlanPart part) const
{
    for (const auto& [madePart, view] : made_)
        if (madePart == part) return view.data();
    return nullptr;
}

void FoldedPlanLine::apply()
{
    const auto next = foldedPlanModel(inputs_);
    const bool buttonsChanged = next.buttons != shown_.buttons || made_.size() != shown_.buttons.size();
    shown_ = next;
    setVisible(shown_.sentence.has_value());
    sentence_->setText(shown_.sentence.value_or(""));
    if (!buttonsChanged) return;
    // The buttons that stay close up as one goes, the words widening with them, on the curve of
    // the plan's change.
    motion_->play(Animation::gentle().keepingAll(), [this] { placeButtons(); }, isVisible());
}

void FoldedPlanLine::placeButtons()
{
    // A button that stays keeps its widget: the raise popover hangs on the Blocker button.
    std::vector<std::pair<FoldedPlanPart, QPointer<StyledButton>>> kept;
    auto* buttons = static_cast<QHBoxLayout*>(buttons_->layout());
    for (const auto& wanted : shown_.buttons) {
        StyledButton* view = button(wanted.part);
        if (!view) {
            view = new FoldedPlanPlusButton(buttons_);
            view->setObjectName(QString::fromLatin1(wanted.part == FoldedPlanPart::checklist      ? "addChecklistStep"
                                                    : wanted.part == FoldedPlanPart::prerequisite ? "addPrerequisite"
                                                                                                  : "raiseBlocker"));
            const FoldedPlanPart part = wanted.part;
            connect(view, &QAbstractButton::clicked, this, [this, part, view] { pressed(part, view); });
        }
        view->setText(QString::fromStdString(wanted.title));
        view->setToolTip(QString::fromStdString(wanted.help));
        view->setAccessibleName(QString::fromStdString(wanted.title));
        buttons->removeWidget(view);
        buttons->addWidget(view);
        view->show();
        kept.emplace_back(wanted.part, view);
    }
    for (const auto& made : made_) {
        const auto& view = made.second;
        const bool stays = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.second == view; });
        if (view && !stays) {
            buttons->removeWidget(view);
            view->hide();
            view->deleteLater();
        }
    }
    made_ = std::move(kept);
    buttons_->setVisible(!made_.empty());
}

void FoldedPlanLine::pressed(FoldedPlanPart part, StyledButton* button)
{
    switch (part) {
    case FoldedPlanPart::checklist:
        if (openChecklist_) openChecklist_();
        return;
    case FoldedPlanPart::prerequisite:
        if (openPrerequisites_) openPrerequisites_();
        return;
    case FoldedPlanPart::blocker: {
        if (raising_) return;
        raising_ = true;
        QPointer<FoldedPlanLine> self(this);
        presentRaiseBlocker(model_, inputs_.task.id, button, [self] {
            if (self) self->raising_ = false;
        });
        return;
    }
    }
}

} // namespace kestrove::app
