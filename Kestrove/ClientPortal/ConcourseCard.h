#pragma once

// The card look of the client-portal settings page: a surface with 10-point rounded corners that
// clip what it holds, and a 1-point outline inside its edge.

#include <QWidget>

class QVBoxLayout;

namespace kestrove::app {

class ConcourseCard final : public QWidget {
public:
    explicit ConcourseCard(QWidget* parent = nullptr);
    QVBoxLayout* column() const noexcept { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    class Outline;
    QVBoxLayout* column_ = nullptr;
    Outline* outline_ = nullptr;
};

} // namespace kestrove::app
