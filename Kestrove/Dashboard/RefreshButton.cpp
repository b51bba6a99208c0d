#include "Kestrove/Dashboard/RefreshButton.h"

#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyProgress.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QPainter>

namespace kestrove::app {

bool refreshShowsSpinner(std::int64_t activeRequests)
{
    return activeRequests >= 1;
}

RefreshButton::RefreshButton(AppModel& model, QWidget* parent) : IconButton(IconButtonStyle{28}, parent), model_(model)
{
    setObjectName(QStringLiteral("refreshButton"));
    setKeyedToolTip(*this, "Refresh (\u2318R)");
    setAccessibleName(QStringLiteral("Refresh"));
    setGlyph([this](QPainter& painter, const QRectF& box, const QColor& ink) {
        if (spinning_) return;
        const double side = 15;
        drawSymbol(painter, "arrow.clockwise", QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                   ink);
    });
    spinner_ = new ProgressSpinner(14, this);
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    // Rested rather than hidden, and the button drawn again through the looks around it: the
    // refresh at start begins and ends while the workspace fades in, and a view shown, hidden or
    // updated inside it drew the whole workspace again.
    spinner_->rest(true);
    // The spinner inside is not read apart: the button itself is heard busy while it turns.
    AccessibleActions::on(*this).busyWhile([this] { return spinning_; });
    connect(this, &QAbstractButton::clicked, this, [this] { spawn<void>(model_.executor(), model_.refresh()); });
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::activeRequests || property == StoreProperty::connection) follow();
    });
    follow();
}

void RefreshButton::follow()
{
    const auto& store = model_.store();
    const bool spinning = refreshShowsSpinner(store ? store->activeRequests() : 0);
    if (spinning == spinning_) return;
    spinning_ = spinning;
    spinner_->rest(!spinning_);
    // Said after its name while it turns, and told as it begins and ends, so that a screen reader
    // on the button hears that the refresh goes on and when it is done.
    setAccessibleDescription(spinning_ ? qt(Copy::Progress::loading) : QString());
    AccessibleActions::busyChanged(*this);
    updateThroughLooks(*this);
}

} // namespace kestrove::app
