#include "Kestrove/TaskPage/CriteriaList.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// The hollow bullet, raised by a point so it sits at the middle of the first line's letters.
class CriteriaBullet final : public QWidget {
public:
    explicit CriteriaBullet(QWidget* parent) : QWidget(parent) { setFixedSize(7, 15); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(Tokens::Palette::text3, *this), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(0.6, 4.6, 5.8, 5.8));
    }
};

} // namespace

CriteriaList::CriteriaList(std::optional<std::string> text, std::string empty, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), empty_(std::move(empty)), column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("criteriaList"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    rebuild();
}

void CriteriaList::setText(std::optional<std::string> text)
{
    if (text == text_) return;
    text_ = std::move(text);
    rebuild();
}

void CriteriaList::rebuild()
{
    while (auto* item = column_->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    lines_ = criteriaLines(text_);
    if (lines_.empty()) {
        auto* none = new ThemedLabel(qt(empty_), Tokens::Palette::text3, this);
        none->setObjectName(QStringLiteral("criteriaEmpty"));
        none->setFont(systemFont(13));
        none->setWordWrap(true);
        column_->addWidget(none);
        return;
    }
    for (const auto& line : lines_) {
        auto* row = new QWidget(this);
        auto* across = new QHBoxLayout(row);
        across->setContentsMargins(0, 0, 0, 0);
        across->setSpacing(10);
        across->addWidget(new CriteriaBullet(row), 0, Qt::AlignTop);
        auto* label = new ThemedLabel(qt(line), Tokens::Palette::text1, row);
        label->setObjectName(QStringLiteral("criterion"));
        label->setFont(systemFont(13));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setTextFormat(Qt::PlainText);
        across->addWidget(label, 1, Qt::AlignTop);
        column_->addWidget(row);
    }
}

} // namespace kestrove::app
