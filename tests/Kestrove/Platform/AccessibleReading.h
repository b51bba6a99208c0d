#pragma once

// What assistive technologies are told of a view, in one line, so that a screen's table of views
// reads like what is heard: "hidden", "heading: Invite your client.", or
// "text: Code ABCD-2345, children not read" for one element that stands for the views inside it.
// A view that is not on screen reads as invisible whatever it is, so it says "not shown".

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrove::test {

inline std::string accessibleReading(QWidget& view)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
    if (!read) return "no interface";
    if (!view.isVisible()) return "not shown";
    if (read->state().invisible) return "hidden";
    std::string role;
    switch (read->role()) {
    case QAccessible::Heading: role = "heading"; break;
    case QAccessible::StaticText: role = "text"; break;
    case QAccessible::Button: role = "button"; break;
    case QAccessible::CheckBox: role = "check box"; break;
    case QAccessible::EditableText: role = "field"; break;
    case QAccessible::Client: role = "group"; break;
    default: role = "role " + std::to_string(static_cast<int>(read->role())); break;
    }
    std::string reading = role + ": " + read->text(QAccessible::Name).toStdString();
    if (read->childCount() == 0 && !view.findChildren<QWidget*>().isEmpty()) reading += ", children not read";
    return reading;
}

// Each view of a screen read as written beside it.
inline void expectReadings(const std::vector<std::pair<QWidget*, std::string>>& views)
{
    for (const auto& [view, heard] : views) {
        if (!view) {
            ADD_FAILURE() << "no view for " << heard;
            continue;
        }
        EXPECT_EQ(accessibleReading(*view), heard);
    }
}

} // namespace kestrove::test
