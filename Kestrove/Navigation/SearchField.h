#pragma once

// "Search or jump to" at the top of the sidebar: a button that opens the command bar. It takes no
// typing; its key cap is only a hint.

#include <QAbstractButton>

namespace kestrove::app {

class AppModel;

class SearchField final : public QAbstractButton {
    Q_OBJECT

public:
    explicit SearchField(AppModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppModel& model_;
};

} // namespace kestrove::app
