#pragma once

// The grouped form of the Settings panes: sections drawn as rounded panels on the page, their
// rows parted by hairlines, each row a label on the leading side and its control on the trailing
// one, with an optional header above a section and a footer under it.

#include "Kestrove/Controls/FocusMark.h"

#include <QAbstractButton>
#include <QWidget>

class QVBoxLayout;

namespace kestrove::app {

class LayoutMotion;
class ThemedLabel;

class GroupedFormSection final : public QWidget {
public:
    explicit GroupedFormSection(QWidget* parent = nullptr);

    void addRow(QWidget* row);
    // The hairlines between rows: inset on the leading and trailing sides as the rows' text is
    // (12 unless set), in the soft line colour unless `strong`.
    void setSeparators(int inset, bool strong);
    // The settings blocks' box instead of the panel: a grey fill inside a hairline border, and a
    // rule across the top edge of every row (the first one lies on the border).
    void setBoxLook();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_ = nullptr;
    int separatorInset_ = 12;
    bool strongSeparators_ = false;
    bool boxLook_ = false;
};

// Plays the changes of the rows a kept list holds `depth` below `card` (1: the card's own rows) in
// the card itself, so that a row that goes fades whole inside it, the card keeping its room until
// it has faded, where the list alone would fade it past the card's edge; rows come rising 6 points.
// The list's own changes are then made without motion inside the card's.
LayoutMotion* cardRowsMotion(GroupedFormSection& card, int depth = 1);
// Takes `part` (if any) out of a row such a card plays: it leaves its picture fading where it stood
// as the card closes its room, and the keyboard on it goes on to what follows it.
void dropCardRowPart(QWidget* part);

// One choice of a radio group: a round mark, filled in the accent while `selected`, and its
// label. A click leaves its check alone: the owner sets `selected` from what it shows.
class GroupedFormRadio final : public QAbstractButton {
public:
    explicit GroupedFormRadio(const QString& text, QWidget* parent = nullptr);

    bool selected() const { return isChecked(); }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered_ = false;
    FocusShown focusShown_;
};

// A row of `label` (leading) and `control` (trailing, centred vertically).
QWidget* groupedFormRow(const QString& label, QWidget* control, QWidget* parent);
// A row whose leading side is any widget (a label over a note, say) and whose control sits at the
// trailing edge, both aligned to the top.
QWidget* groupedFormRow(QWidget* leading, QWidget* control, QWidget* parent);
// A section header above the panel and the small wrapping text under it.
ThemedLabel* groupedFormHeader(const QString& text, QWidget* parent);
ThemedLabel* groupedFormFooter(const QString& text, QWidget* parent);

} // namespace kestrove::app
