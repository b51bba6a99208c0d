#pragma once

// The request detail's small companions: the section heading, and the link-like button that the
// Task links and file rows use (its highlight reaches past the text, which lines up with the text
// around it).

#include "Kestrove/Look/ControlText.h"

#include <QAbstractButton>

#include <string>

namespace kestrove::app {

// The text upper-cased, 11 pt semibold, tracked, in quiet text; a heading for assistive technology.
class RequestSectionLabel final : public ThemedLabel {
public:
    explicit RequestSectionLabel(const std::string& text, QWidget* parent = nullptr);
};

// A plain button around a row of widgets, with the shared hover highlight. The row's widgets take
// no clicks of their own.
class RequestLinkButton : public QAbstractButton {
public:
    // The pull-back that lines its text up with the text around it.
    static constexpr int padX = 6;
    static constexpr int padY = 3;

    explicit RequestLinkButton(QWidget* parent = nullptr);
    void addToRow(QWidget* widget);
    void addStretchToRow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// `link` in a holder, leading-aligned, its text lined up with the text above.
QWidget* pulledBack(RequestLinkButton* link, QWidget* parent);

// The row with a trailing "arrow.right" in quiet text.
class TaskLinkButton final : public RequestLinkButton {
public:
    explicit TaskLinkButton(QWidget* parent = nullptr);
    // The arrow goes last.
    void finish();
};

} // namespace kestrove::app
