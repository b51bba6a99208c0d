#pragma once

// A borderless menu face at its natural size: the caller's content, then the up-and-down chevron.
// Pressing it pops up the menu the caller builds, which deletes itself once closed.

#include <QAbstractButton>

#include <functional>

class QMenu;

namespace kestrove::app {

class ChevronMenuButton final : public QAbstractButton {
public:
    using BuildMenu = std::function<QMenu*(QWidget* parent)>;

    ChevronMenuButton(QWidget* content, BuildMenu build, QWidget* parent = nullptr);

    // The menu shown now; none while closed.
    QMenu* openMenu() const noexcept { return menu_; }
    void popUp();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    BuildMenu build_;
    QMenu* menu_ = nullptr;
    bool hovered_ = false;
};

} // namespace kestrove::app
