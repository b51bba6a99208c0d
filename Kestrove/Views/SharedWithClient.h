#pragma once

// The marker of a Task shared with the client: a tick and "Shared with <client> <when>", with who
// has seen it when the caller gives the names.

#ifndef Q_MOC_RUN
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace kestrove::app {

class SymbolView;

class SharedWithClient final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        std::string client;
        platform::Instant sharedAt;
        std::optional<std::vector<std::string>> seenBy;
        platform::Instant now;
        platform::Calendar calendar;
    };

    explicit SharedWithClient(Inputs inputs, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);

    // "Shared with Harbour Hotels at 3:05 PM", then " · " and who has seen it when names are given.
    static std::string markerText(const Inputs& inputs);

    QString text() const;

    static constexpr double spacing = 6;
    static constexpr int maximumLines = 2;
    // The width past which the marker wraps.
    static constexpr double maximumWidth = 340;

private:
    void apply();

    Inputs inputs_;
    SymbolView* tick_ = nullptr;
    QLabel* marker_ = nullptr;
};

} // namespace kestrove::app
