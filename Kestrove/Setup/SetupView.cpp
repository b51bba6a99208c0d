#include "Kestrove/Setup/SetupView.h"

#include "Kestrove/Setup/AboutYouStop.h"
#include "Kestrove/Setup/InviteStop.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Setup/FirstProjectStop.h"
#include "Kestrove/Setup/YourProjectsStop.h"
#include "Kestrove/Setup/ConnectStop.h"
#include "Kestrove/Setup/FirstTaskStop.h"
#include "Kestrove/Setup/HowItWorksStop.h"
#include "Kestrove/Setup/SetupRail.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kestrove::app {

QWidget* makeSetupStopView(SetupStop stop, AppModel& model, QWidget* parent)
{
    switch (stop) {
    case SetupStop::aboutYou: return new AboutYouStop(model, SetupRole::software, parent);
    case SetupStop::connectAI: return new ConnectStop(model, parent);
    case SetupStop::howItWorks: return new HowItWorksStop(model, parent);
    case SetupStop::firstTask: return new FirstTaskStop(model, parent);
    case SetupStop::invite: return new InviteStop(model, parent);
    case SetupStop::firstProject: return new FirstProjectStop(model, parent);
    case SetupStop::yourProjects: return new YourProjectsStop(model, parent);
    }
    // Only a value outside the enumeration gets here.
    return new HowItWorksStop(model, parent);
}

SetupView::SetupView(AppModel& model, SetupStop stop, QWidget* parent) : QWidget(parent), model_(model), stop_(stop)
{
    setObjectName(QStringLiteral("setupView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    rail_ = new SetupRail(model, stop, this);
    row->addWidget(rail_);
    pageArea_ = new QWidget(this);
    pageArea_->setObjectName(QStringLiteral("setupPageArea"));
    row->addWidget(pageArea_, 1);
    page_ = makeSetupStopView(stop, model, pageArea_);
    page_->setGeometry(pageArea_->rect());
}

void SetupView::setStop(SetupStop stop)
{
    if (stop == stop_ && page_) return;
    stop_ = stop;
    // A rail row or a page's button pressed from the keyboard: the row, now the current stop, takes
    // no focus and the old page goes, so the keyboard moves to the page that comes, not to the next
    // row or nowhere. Let go first, so that nothing is heard on the way.
    const bool keyboardHere = letGoOfFocus(*rail_) || (page_ && letGoOfFocus(*page_));
    rail_->setCurrent(stop);
    QPointer<QWidget> leaving = page_;
    page_ = makeSetupStopView(stop, model_, pageArea_);
    page_->setGeometry(pageArea_->rect());
    page_->show();
    if (keyboardHere) focusMovesToPage(*page_);
    const auto& animation = motion(Animation::standard(), reducesMotion());
    const ShiftFade entrance{QSizeF(0, 10), QSizeF(0, 0)};
    entrance.insert(*page_, animation);
    if (leaving) {
        leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The old page's default button must not answer Return any more.
        disableLeaving(*leaving);
        ShiftFade{QSizeF(0, 0), QSizeF(0, 0)}.remove(*leaving, animation, [leaving] {
            if (leaving) leaving->deleteLater();
        });
    }
}

void SetupView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (auto* child : pageArea_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(pageArea_->rect());
}

void SetupView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::canvas, *this));
}

} // namespace kestrove::app
