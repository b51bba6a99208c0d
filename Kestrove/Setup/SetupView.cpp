#include "Kestrove/Setup/SetupView.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/FirstProjectStop.h"
#include "Kestrove/ProjectSettings/YourProjectsStop.h"
#include "Kestrove/Setup/ConnectStop.h"
#include "Kestrove/Setup/FirstTaskStop.h"
#include "Kestrove/Setup/HowItWorksStop.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Setup/SetupRail.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kestrove::app {

namespace {

struct PlainHeading {
    std::string title;
    std::string statement;
};

PlainHeading plainHeading(SetupStop stop)
{
    namespace S = Copy::Setup;
    switch (stop) {
    case SetupStop::aboutYou: return {std::string(S::AboutYou::question), std::string(S::AboutYou::followsAnswer)};
    case SetupStop::invite: return {std::string(S::Invite::heading), std::string(S::Invite::subheading)};
    default: break;
    }
    return {S::railLabel(stop), ""};
}

// The page of a stop whose own view is not part of the journey yet: its heading, and moving on.
QWidget* plainStop(SetupStop stop, AppModel& model, QWidget* parent)
{
    const auto heading = plainHeading(stop);
    auto* page = new SetupPage(model, {stop, heading.title, heading.statement, std::nullopt}, parent);
    page->setObjectName(QStringLiteral("plainStop"));
    const auto progress = model.setup();
    if (progress && progress->stopBefore(stop))
        page->buttons()->addWidget(setupQuietButton(std::string(Copy::Setup::back), [&model] {
            model.advanceSetup(SetupDirection::back);
        }, page));
    page->buttons()->addWidget(
        setupQuietButton(std::string(Copy::Setup::skipForNow), [&model] { model.skipSetupStop(); }, page));
    page->buttons()->addWidget(setupPrimaryButton(std::string(Copy::Setup::continueButton), false, [&model] {
        model.advanceSetup(SetupDirection::forward);
    }, page));
    return page;
}

} // namespace

QWidget* makeSetupStopView(SetupStop stop, AppModel& model, QWidget* parent)
{
    switch (stop) {
    case SetupStop::connectAI: return new ConnectStop(model, parent);
    case SetupStop::howItWorks: return new HowItWorksStop(model, parent);
    case SetupStop::firstTask: return new FirstTaskStop(model, parent);
    case SetupStop::firstProject: return new FirstProjectStop(model, parent);
    case SetupStop::yourProjects: return new YourProjectsStop(model, parent);
    case SetupStop::aboutYou:
    case SetupStop::invite: break;
    }
    return plainStop(stop, model, parent);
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
    rail_->setCurrent(stop);
    QPointer<QWidget> leaving = page_;
    page_ = makeSetupStopView(stop, model_, pageArea_);
    page_->setGeometry(pageArea_->rect());
    page_->show();
    const auto& animation = motion(Animation::standard(), reducesMotion());
    const ShiftFade entrance{QSizeF(0, 10), QSizeF(0, 0)};
    entrance.insert(*page_, animation);
    if (leaving) {
        leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The old page's default button must not answer Return any more.
        leaving->setEnabled(false);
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
