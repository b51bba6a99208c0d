#include "Kestrove/Shell/SignInView.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/Executor.h"

#include <QPointer>

#include <chrono>

namespace kestrove::app {
namespace {

constexpr auto revealSettles = std::chrono::seconds(2);

} // namespace

void finishArrival(AppModel& model)
{
    if (model.signInArrival() != SignInArrival::playing) return;
    model.setSignInArrival(SignInArrival::revealing);
    QPointer<AppModel> held(&model);
    model.executor()->postAfter(revealSettles, [held] {
        if (held && held->signInArrival() == SignInArrival::revealing) held->setSignInArrival(SignInArrival::none);
    });
}

SignInView::SignInView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
}

SignInView::~SignInView() = default;

} // namespace kestrove::app
