#pragma once

#include <QWidget>

namespace kestrove::test {

// The child of that name that `root` shows; faces and screens replaced a moment ago may still
// linger hidden until the event loop deletes them.
template <class Widget>
Widget* shownChild(const QWidget& root, const char* name = nullptr)
{
    const auto found = name ? root.findChildren<Widget*>(QLatin1String(name)) : root.findChildren<Widget*>();
    for (auto* widget : found)
        if (widget->isVisibleTo(&root)) return widget;
    return nullptr;
}

} // namespace kestrove::test
