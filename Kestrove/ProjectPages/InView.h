#pragma once

// Whether a view is in view inside its scroll area: Qt reports no scroll visibility, so the share
// of the view inside the scroll area's viewport is measured on every scroll, move, resize and show.

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace kestrove::app {

class InView final : public QObject {
    Q_OBJECT

public:
    static constexpr double threshold = 0.6;

    // Reports whether `view` is at least `threshold` visible: once after each showing, then at each
    // change. A view outside any scroll area hears nothing.
    InView(QWidget& view, std::function<void(bool visible)> report);
    ~InView() override;

    // The share of `item` inside `viewport`; 0 for an empty item.
    static double visibleFraction(const QRectF& item, const QRectF& viewport);

    // Measures at once (the events ask for a measure on the next turn of the event loop).
    void measure();
    const std::optional<bool>& reported() const noexcept { return reported_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void detach();
    void measureSoon();
    static void measureThoseAsked();

    QWidget& view_;
    std::function<void(bool)> report_;
    QPointer<QAbstractScrollArea> area_;
    std::vector<QPointer<QObject>> watched_;
    std::vector<QMetaObject::Connection> scrolls_;
    std::optional<bool> reported_;
    bool measuring_ = false;
};

} // namespace kestrove::app
