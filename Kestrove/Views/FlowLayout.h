#pragma once

// A wrapping row layout: children at their ideal sizes (size hints) from the leading edge, a new
// row when the next child would cross the trailing edge, `spacing` between neighbours and
// `lineSpacing` between rows. A child wider than the width stands alone on its row and overflows;
// nothing shrinks. Its height follows its width (height-for-width). Hidden children take no room.

#include <QLayout>
#include <QList>

namespace kestrove::app {

class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8, int lineSpacing = 8);
    ~FlowLayout() override;

    void setSpacing(int spacing) override;
    int spacing() const override;
    void setLineSpacing(int lineSpacing);
    int lineSpacing() const noexcept { return lineSpacing_; }
    // Where each row sits across the width (left by default; centre, right) and where a child sits
    // within its row's height (top by default; centre, bottom).
    void setRowAlignment(Qt::Alignment alignment);
    Qt::Alignment rowAlignment() const noexcept { return rowAlignment_; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the children out in `area` (placing them when `place`); the size they take.
    QSize arrange(const QRect& area, bool place) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    int lineSpacing_;
    Qt::Alignment rowAlignment_ = Qt::AlignLeft | Qt::AlignTop;
};

} // namespace kestrove::app
