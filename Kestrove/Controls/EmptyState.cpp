/*
 * Builds a centred column of glyph, title and optional message, and can take a row of widgets
 * beneath them. The constructor lays the column out from top to bottom; wrapTitle and setActions
 * then change what it made. Wrapped labels get a fixed size measured from the font and text they
 * hold at that moment, so both are set before settleWrapped runs, and changing either later means
 * measuring again.
 */
#include "Kestrove/Controls/EmptyState.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetrics>

#include <algorithm>

#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr double bulletSize = 28;
constexpr double emptyStateSymbolSize = 22;
constexpr int messageWidth = 320;

// The brand bullet in one colour of the appearance it is drawn in.
class FadedBullet final : public QWidget {
public:
    explicit FadedBullet(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(static_cast<int>(bulletSize), static_cast<int>(bulletSize));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(0.6);
        // The colour is resolved at each paint, so a repaint after a change of appearance picks up
        // the new one.
        paintKBullet(painter, QRectF(0, 0, bulletSize, bulletSize), resolve(P::text3, *this));
    }
};

// A centred wrapping label gets only its one-line height from the layout: its width and the height
// of its lines are settled here instead.
void settleWrapped(ThemedLabel& label)
{
    label.setWordWrap(true);
    // Short text keeps its own width plus 2 points of slack, long text stops at the cap: an
    // advance of 200 gives 202, one of 500 gives 320 and wraps.
    const int width = std::min(messageWidth, QFontMetrics(label.font()).horizontalAdvance(label.text()) + 2);
    label.setFixedWidth(width);
    label.setFixedHeight(label.heightForWidth(width));
}

} // namespace

EmptyState::EmptyState(std::string title, std::optional<std::string> message, std::optional<std::string> symbol,
                       QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(10);
    if (symbol)
        glyph_ = new SymbolView(*symbol, emptyStateSymbolSize, P::text3, this);
    else
        glyph_ = new FadedBullet(this);
    glyph_->setObjectName("emptyGlyph");
    // It decorates: the title and the message say what the state is.
    AccessibleActions::on(*glyph_).hidden();
    column->addWidget(glyph_, 0, Qt::AlignHCenter);
    title_ = new ThemedLabel(QString::fromStdString(title), P::text1, this);
    title_->setObjectName("emptyTitle");
    title_->setFont(brandTitleFont());
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    if (message) {
        message_ = new ThemedLabel(QString::fromStdString(*message), P::text2, this);
        message_->setObjectName("emptyMessage");
        message_->setFont(systemFont(12));
        message_->setAlignment(Qt::AlignHCenter);
        settleWrapped(*message_);
        column->addWidget(message_, 0, Qt::AlignHCenter);
    }
}

void EmptyState::wrapTitle()
{
    title_->setAlignment(Qt::AlignHCenter);
    settleWrapped(*title_);
}

void EmptyState::setActions(QWidget* actions)
{
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (actions_) {
        column->removeWidget(actions_);
        // Deletion waits for the event loop, so a button in the old row can replace that row from
        // its own click handler.
        actions_->deleteLater();
    }
    actions_ = actions;
    // `actions` must not be null; from here this widget owns it.
    actions->setParent(this);
    column->addSpacing(8);
    column->addWidget(actions, 0, Qt::AlignHCenter);
}

} // namespace kestrove::app
