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
        auto* name = new ThemedLabel(qt(row.name), row.recorded ? Palette::text1 : Palette::text2, this);
        name->setFont(systemFont(14, QFont::Medium));
        name->setFixedWidth(220);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* text = new ThemedLabel(qt(row.text), row.recorded ? Palette::text2 : Palette::text3, this);
        text->setFont(systemFont(13));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The two faces' first baselines meet.
        text->setContentsMargins(0, 1, 0, 0);
        line->addWidget(name, 0, Qt::AlignTop);
        line->addWidget(text, 1, Qt::AlignTop);
        setAccessibleName(joinSpoken({qt(row.name), qt(row.text)}, QStringLiteral(", ")));
        AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRectF(0, height() - 1, width(), 1), resolve(Palette::line, *this));
    }
};

} // namespace

EvidenceRows::EvidenceRows(std::vector<EvidenceRow> rows, QWidget* parent) : QWidget(parent), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("evidence"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new RuledLabel(std::string(Copy::ReviewRun::evidence), false, nullptr, this));
    for (const EvidenceRow& row : rows_) column->addWidget(new EvidenceLine(row, this));
}

} // namespace kestrove::app
