#include "Kestrove/Knowledge/SourceButton.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/SourceBadge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

SourceButton::SourceButton(const std::string& badge, const std::string& title, bool locked,
                           const std::string& detail, ThemedColor detailColour, QMargins insets, QWidget* parent)
    : QAbstractButton(parent)
{
    new FocusMarkOver(*this, 8);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setLiteralText(*this, qt(title));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(insets);
    row->setSpacing(spacing);
    badge_ = new SourceBadge(badge, this);
    row->addWidget(badge_, 0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(lineSpacing);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(titleSpacing);
    title_ = new ThemedLabel(qt(title), P::text1, this);
    title_->setObjectName(QStringLiteral("sourceTitle"));
    title_->setFont(systemFont(13, QFont::Medium));
    // The end of a long title is its file extension: keep it in sight.
    title_->setElided(true, Qt::ElideMiddle);
    heading->addWidget(title_, 0, Qt::AlignVCenter);
    if (locked) {
        lock_ = new SymbolView("lock.fill", 9, P::text3, this);
        lock_->setObjectName(QStringLiteral("sourceLock"));
        heading->addWidget(lock_, 0, Qt::AlignVCenter);
    }
    heading->addStretch(1);
    lines->addLayout(heading);
    detail_ = new LimitedLines(qt(detail), systemFont(12), detailColour, 2, this);
    detail_->setObjectName(QStringLiteral("sourceDetail"));
    // A button reads none of the views inside it: the line under the title is told after its name,
    // or a screen reader would never hear what the source's state is.
    setAccessibleDescription(qt(detail));
    lines->addWidget(detail_);
    row->addLayout(lines, 1);

    for (QWidget* part : {static_cast<QWidget*>(badge_), static_cast<QWidget*>(title_), lock_,
                          static_cast<QWidget*>(detail_)})
        if (part) part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SourceButton::setDetail(const std::string& detail, ThemedColor colour)
{
    detail_->setText(qt(detail));
    detail_->setColour(colour);
    setAccessibleDescription(qt(detail));
}

void SourceButton::paintEvent(QPaintEvent*)
{
    // The parts draw themselves; a hover wash, where the row has one, is drawn behind them.
}

} // namespace kestrove::app
