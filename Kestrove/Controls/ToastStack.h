#pragma once

// The workspace's toasts, oldest on top and newest at the bottom, as the model lists them.

#include <QMargins>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
struct Toast;

class ToastStack final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumToastWidth = 520;

    explicit ToastStack(AppModel& model, QWidget* parent = nullptr);
    ~ToastStack() override;

    // The ids of the toasts shown, top to bottom (leaving ones excluded).
    std::vector<std::string> shownIds() const;
    // The shown toast with this id; none once it left.
    QWidget* toastWidget(const std::string& id) const;
    // Where the toasts are drawn, leaving, gliding and entering ones too (with the room below that
    // a toast rises through), in this widget's coordinates: the only part its owner shows and lets
    // take clicks.
    QRegion toastRegion() const;
    // Where each toast is drawn now, in this widget's coordinates, and how opaque: as it comes,
    // glides, stands and goes.
    struct Drawn {
        QRectF frame;
        double opacity = 1;
    };
    std::vector<Drawn> drawnToasts() const;
    // Whether toasts arriving from now on are told to a screen reader (where another stack over the
    // same place tells them, this one does not).
    void setTellsArrivals(bool tells) { tellsArrivals_ = tells; }

signals:
    // The toasts shown changed; the stack's size hint may have too.
    void toastsChanged();
    // A toast was drawn at another place or opacity by its way in or out.
    void toastsDrawn();

private:
    void follow();
    void place();
    // `inRoom`: it fades in its room, which the column keeps till it has faded.
    void leave(QWidget* toast, bool inRoom);
    // Takes the toasts fading in their rooms out of the column, where they go on fading.
    void liftFading();

    AppModel& model_;
    LayoutMotion* motion_ = nullptr;
    // The toasts still fading out.
    int leaving_ = 0;
    // Under Reduce Motion those fading in their rooms, and whether the toasts that stay and come
    // wait for them to have faded.
    std::vector<QPointer<QWidget>> fadingInRoom_;
    bool waitsForFade_ = false;
    QVBoxLayout* column_ = nullptr;
    // The toast widgets in the column, by id, top to bottom.
    std::vector<std::pair<std::string, QWidget*>> shown_;
    // The control the keyboard was on before it came to a toast's action.
    QPointer<QWidget> cameFrom_;
    // Toasts arriving from now on are told to a screen reader; those it was made with are not.
    bool tellsArrivals_ = false;
};

// Lays `slot`, which holds `stack` over the foot of the slot's owner, across the owner's bottom at
// the height the toasts need, showing and taking clicks only where the toasts are drawn; their
// shadows are drawn under it, beyond their bounds, and take no clicks.
void placeToastSlot(QWidget& slot, const ToastStack& stack);

// A slot over `owner` holding a new stack of the model's toasts, set `margins` in from the slot's
// edges; `place` lays it out as the toasts change, and again once the stack has laid them out, for
// the region that takes clicks. The slot lets clicks through to what lies under it.
struct ToastSlot {
    QWidget* slot = nullptr;
    ToastStack* stack = nullptr;
};
ToastSlot makeToastSlot(AppModel& model, QWidget& owner, const QMargins& margins, const std::function<void()>& place);

} // namespace kestrove::app
