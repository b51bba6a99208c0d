/*
 * Shows evidence records as lines under a ruled label and keeps them in step with a new list.
 * setRows() stores the list and place() fits the widgets to it: it adds or drops lines at the
 * front until the counts match, then rewrites each line in place through its setRow(). After
 * place(), lines_[i] shows rows_[i], and the layout holds the label first and the lines after it
 * in the same order.
 */
#include "Kestrove/ReviewRun/EvidenceRows.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace Palette = Tokens::Palette;

namespace {

// One record: its name in a fixed column, the value beside it, a rule along the bottom.
class EvidenceLine final : public QWidget {
public:
    EvidenceLine(const EvidenceRow& row, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("evidenceRow"));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 11, 0, 12);
        line->setSpacing(16);
        name_ = new ThemedLabel(QString(), Palette::text1, this);
        name_->setFont(systemFont(14, QFont::Medium));
        name_->setFixedWidth(220);
        name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text_ = new ThemedLabel(QString(), Palette::text2, this);
        text_->setFont(systemFont(13));
        text_->setWordWrap(true);
        text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The two faces' first baselines meet.
        text_->setContentsMargins(0, 1, 0, 0);
        line->addWidget(name_, 0, Qt::AlignTop);
        line->addWidget(text_, 1, Qt::AlignTop);
        // Comes last, because setRow() writes into both labels.
        setRow(row);
    }
    void setRow(const EvidenceRow& row)
    {
        name_->setText(qt(row.name));
        // A row with nothing recorded is one step fainter in both columns: the name takes text2
        // and the value text3.
        name_->setColour(row.recorded ? Palette::text1 : Palette::text2);
        text_->setText(qt(row.text));
        text_->setColour(row.recorded ? Palette::text2 : Palette::text3);
        // Set again with each new row, or a screen reader would go on saying the old words.
        setAccessibleName(joinSpoken({qt(row.name), qt(row.text)}, QStringLiteral(", ")));
        AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRectF(0, height() - 1, width(), 1), resolve(Palette::line, *this));
    }

private:
    ThemedLabel* name_;
    ThemedLabel* text_;
};

} // namespace

EvidenceRows::EvidenceRows(std::vector<EvidenceRow> rows, QWidget* parent) : QWidget(parent), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("evidence"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new RuledLabel(std::string(Copy::ReviewRun::evidence), false, nullptr, this));
    place();
}

void EvidenceRows::setRows(std::vector<EvidenceRow> rows)
{
    // An equal list leaves the widgets untouched.
    if (rows == rows_) return;
    rows_ = std::move(rows);
    place();
}

void EvidenceRows::place()
{
    // The records keep their order; only the pull request's line comes and goes, at the top.
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (lines_.size() > rows_.size()) {
        // Deleting the widget also takes it out of the layout; the pointer is erased next, so that
        // lines_ keeps no dangling entry.
        delete lines_.front();
        lines_.erase(lines_.begin());
    }
    while (lines_.size() < rows_.size()) {
        // Fills from the end to the front: five rows and no lines take rows 4, 3, 2, 1, 0; five
        // rows and four lines take only row 0.
        auto* line = new EvidenceLine(rows_[rows_.size() - lines_.size() - 1], this);
        // Index 0 is the ruled label, so 1 is the top of the list.
        column->insertWidget(1, line);
        // A child made while its parent is already visible starts hidden.
        if (isVisible()) line->show();
        lines_.insert(lines_.begin(), line);
    }
    // The cast holds because place() puts nothing but EvidenceLine into lines_.
    for (std::size_t i = 0; i < rows_.size(); ++i) static_cast<EvidenceLine*>(lines_[i])->setRow(rows_[i]);
}

} // namespace kestrove::app
