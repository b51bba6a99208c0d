/*
 * Turns a block of criteria text into a column of bullet rows, with one muted label standing in
 * when no line is left. The constructor and setText() both end in place(), which splits the text,
 * shows or hides the label and hands KeyedRows one key per line. Both row callbacks read lines_ by
 * index, so it has to be filled before the rows are set.
 */
#include "Kestrove/TaskPage/CriteriaList.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// The hollow bullet, raised by a point so it sits at the middle of the first line's letters.
class CriteriaBullet final : public QWidget {
public:
    explicit CriteriaBullet(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(7, 15);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(Tokens::Palette::text3, *this), 1.2));
        painter.setBrush(Qt::NoBrush);
        // The circle spans 0.6 to 6.4 across and half the 1.2 pen falls outside it, so the ink
        // runs from 0 to 7 and just fills the fixed width.
        painter.drawEllipse(QRectF(0.6, 4.6, 5.8, 5.8));
    }
};

// One criterion: the bullet and its line.
class CriterionRow final : public QWidget {
public:
    CriterionRow(const std::string& line, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("criterionRow"));
        auto* across = new QHBoxLayout(this);
        across->setContentsMargins(0, 0, 0, 0);
        across->setSpacing(10);
        across->addWidget(new CriteriaBullet(this), 0, Qt::AlignTop);
        label_ = new ThemedLabel(qt(line), Tokens::Palette::text1, this);
        label_->setObjectName(QStringLiteral("criterion"));
        label_->setFont(systemFont(13));
        label_->setWordWrap(true);
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Left to guess the format, a QLabel could draw a criterion that holds tags as rich text.
        label_->setTextFormat(Qt::PlainText);
        across->addWidget(label_, 1, Qt::AlignTop);
    }
    // The same line keeps its selection.
    void setLine(const std::string& line)
    {
        if (label_->text() != qt(line)) label_->setText(qt(line));
    }

private:
    ThemedLabel* label_;
};

} // namespace

CriteriaList::CriteriaList(std::optional<std::string> text, std::string empty, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), empty_(std::move(empty)), column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("criteriaList"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    none_ = new ThemedLabel(qt(empty_), Tokens::Palette::text3, this);
    none_->setObjectName(QStringLiteral("criteriaEmpty"));
    none_->setFont(systemFont(13));
    none_->setWordWrap(true);
    column_->addWidget(none_);
    rows_ = new KeyedRows(*column_, 1);
    place();
}

void CriteriaList::setText(std::optional<std::string> text)
{
    if (text == text_) return;
    text_ = std::move(text);
    place();
}

void CriteriaList::place()
{
    lines_ = criteriaLines(text_);
    none_->setVisible(lines_.empty());
    // A criterion has no identity of its own: its row is its place in the list.
    std::vector<std::int64_t> places;
    // When A is removed from A, B, C, the places are 0 and 1 and now stand for B and C: the text
    // moves between rows, not the rows themselves.
    for (std::size_t i = 0; i < lines_.size(); ++i) places.push_back(static_cast<std::int64_t>(i));
    rows_->setRows(
        rowKeys(places),
        [this](const RowKey&, std::size_t index) -> QWidget* { return new CriterionRow(lines_[index], this); },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            // The cast holds because the callback above makes nothing but CriterionRow.
            static_cast<CriterionRow&>(row).setLine(lines_[index]);
            return true;
        });
}

} // namespace kestrove::app
