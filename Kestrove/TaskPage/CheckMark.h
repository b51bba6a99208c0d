#pragma once

// The drawn check mark of a Checklist step: a ring that fills green when done and a tick that
// draws itself along its stroke, both moving on a spring (an ease-in-out under Reduce Motion).

#include <QPointF>
#include <QPointer>
#include <QVariantAnimation>
#include <QRectF>
#include <QWidget>

#include <vector>


namespace kestrove::app {

// The tick's path in a rectangle: from the left edge just below the middle, down to its lowest
// point, up to the top right. Not closed.
struct TickShape {
    static std::vector<QPointF> points(const QRectF& rect);
    // The stretch of the path from its start to `trim` (0 ... 1) of its length.
    static std::vector<QPointF> trimmed(const QRectF& rect, double trim);
};

// A damped spring from 0 to 1 after `seconds`: response (period) and damping fraction as given.
double springProgress(double seconds, double response, double damping);

// How a change of the mark moves: the spring, or the reduced ease-in-out.
struct CheckMarkMotion {
    bool spring = true;
    // The seconds the motion runs for.
    double duration = 0;

    friend bool operator==(const CheckMarkMotion&, const CheckMarkMotion&) = default;
};
CheckMarkMotion checkMarkMotion(bool reduceMotion);

class CheckMark final : public QWidget {
public:
    static constexpr double side = 18;
    static constexpr double tickInset = 4.5;

    explicit CheckMark(bool done, QWidget* parent = nullptr);

    bool done() const noexcept { return done_; }
    // Animates to the new state.
    void setDone(bool done);
    // 0 (not done) ... 1 (done) as drawn now; the spring may pass 1 a little on its way.
    double level() const noexcept { return level_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool done_;
    double level_;
    QPointer<QVariantAnimation> motion_;
};

} // namespace kestrove::app
