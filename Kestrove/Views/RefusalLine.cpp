#include "Kestrove/Views/RefusalLine.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// The lines that came on screen or changed in this turn: told together once it is over.
std::vector<QPointer<RefusalLine>>& linesToTell()
{
    static std::vector<QPointer<RefusalLine>> lines;
    return lines;
}

// Where a line stands in its window: top to bottom, then left to right.
bool standsBefore(const RefusalLine& one, const RefusalLine& other)
{
    const QPoint a = one.mapTo(one.window(), QPoint(0, 0));
    const QPoint b = other.mapTo(other.window(), QPoint(0, 0));
    return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
}

} // namespace

RefusalLook attentionLook(double size)
{
    return {"exclamationmark.circle", Tokens::Palette::attention, Tokens::Palette::text1, size, 7};
}

RefusalLine::RefusalLine(const std::string& message, QWidget* parent) : RefusalLine(RefusalLook{}, message, parent) {}

RefusalLine::RefusalLine(const RefusalLook& look, const std::string& message, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(look.spacing);
    const QFont font = systemFont(look.size);
    symbol_ = new SymbolView(look.symbol, look.size, look.symbolColour, this);
    symbol_->setWeight(1.15);
    // The glyph sits on the first line: a column that lifts it to that line's height.
    auto* symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, 0, 0, 0);
    const QFontMetricsF metrics(font);
    const int lift = std::max(0, static_cast<int>(std::lround((metrics.height() - look.size) / 2)));
    symbolColumn->addSpacing(lift);
    symbolColumn->addWidget(symbol_);
    // Aligned, not stretched: a stretch would make the whole line take any spare height it is given.
    row->addLayout(symbolColumn);
    row->setAlignment(symbolColumn, Qt::AlignTop);
    message_ = new ThemedLabel(qt(message), look.textColour, this);
    message_->setObjectName(QStringLiteral("refusalMessage"));
    message_->setFont(font);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    // Its height follows its width, a line made with its message as well as one given it later.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    message_->setSizePolicy(policy);
    row->addWidget(message_, 1, Qt::AlignTop);
    // Gone from the screen, itself or with what holds it, the refusal is no longer heard there either.
    // Read from the words' own label: a line made a window is hidden again as it is destroyed, when
    // it is no longer a refusal line.
    withdrawnOnLeaving(*this, [words = QPointer<ThemedLabel>(message_)] { return words ? words->text() : QString(); });
}

void RefusalLine::setMessage(const std::string& message)
{
    const QString text = qt(message);
    const bool changed = text != message_->text();
    // New words on a line that stays in view cross-fade with the old ones where a swap would flash;
    // a line shown in this same turn comes in with its words, as its holder brings it.
    if (changed && isVisible() && drawn_)
        crossFadeText(*message_, text, motion(Animation::standard(), reducesMotion()));
    else
        message_->setText(text);
    if (changed && isVisible()) tellMessage();
}

void RefusalLine::setVisible(bool visible)
{
    // Only a line that comes onto a screen already shown: a page that opens with a refusal standing
    // reads it in its place.
    const bool comesOnScreen = visible && !isVisible() && parentWidget() && parentWidget()->isVisible();
    if (!visible || !isVisible()) drawn_ = false;
    QWidget::setVisible(visible);
    if (comesOnScreen) tellMessage();
}

void RefusalLine::paintEvent(QPaintEvent* event)
{
    drawn_ = true;
    QWidget::paintEvent(event);
}

void RefusalLine::tellMessage()
{
    if (telling_) return;
    telling_ = true;
    auto& lines = linesToTell();
    lines.emplace_back(this);
    if (lines.size() > 1) return;
    // Told once the caller's turn is over, after it has put the focus back on the field concerned:
    // a screen reader reads the field, then the refusals, where a focus moving after the words cut
    // them off. The refusals of one turn (a form refused on several fields) are one announcement,
    // in the order they stand: a screen reader speaks only the last of several.
    QMetaObject::invokeMethod(qApp, &RefusalLine::tellLines, Qt::QueuedConnection);
}

void RefusalLine::tellLines()
{
    std::vector<RefusalLine*> shown;
    for (const QPointer<RefusalLine>& line : std::exchange(linesToTell(), {})) {
        if (!line) continue;
        line->telling_ = false;
        if (line->isVisible() && !line->message().isEmpty()) shown.push_back(line);
    }
    while (!shown.empty()) {
        QWidget* window = shown.front()->window();
        const auto others = std::stable_partition(shown.begin(), shown.end(),
                                                  [window](const RefusalLine* line) { return line->window() == window; });
        std::vector<RefusalLine*> inWindow(shown.begin(), others);
        shown.erase(shown.begin(), others);
        std::stable_sort(inWindow.begin(), inWindow.end(),
                         [](const RefusalLine* one, const RefusalLine* other) { return standsBefore(*one, *other); });
        QStringList messages;
        for (const RefusalLine* line : inWindow) messages << line->message();
        announce(inWindow.front(), joinSpoken(messages, QStringLiteral(". ")));
    }
}

QString RefusalLine::message() const
{
    return message_->text();
}

} // namespace kestrove::app
