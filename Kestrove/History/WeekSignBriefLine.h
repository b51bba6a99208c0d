#pragma once

// The Friday line that tells a member their week is ready as a sign and opens the week-sign
// sheet. It decides again with every new brief, asking the server for the week at most once per
// company and day after a yes and once every 30 minutes after a no.

#include "Platform/Time.h"

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace kestrove::app {

class AppModel;
class LayoutMotion;
template <class K> class KeyedTask;

// The small sign on its post, on a 24-unit grid of the rectangle's smaller side, from its
// minimum corner.
QPainterPath signGlyphPath(const QRectF& rect);

class WeekSignBriefLine final : public QWidget {
    Q_OBJECT

public:
    explicit WeekSignBriefLine(AppModel& model, QWidget* parent = nullptr);
    ~WeekSignBriefLine() override;

    // The row shows only while offered; hidden it takes no space.
    bool offered() const noexcept { return offered_; }
    void setOffered(bool offered);

    // Presents the week-sign sheet.
    void open();

private:
    std::optional<platform::Instant> briefKey() const;

    AppModel& model_;
    bool offered_ = false;
    QWidget* row_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    KeyedTask<std::optional<platform::Instant>>* check_ = nullptr;
};

} // namespace kestrove::app
