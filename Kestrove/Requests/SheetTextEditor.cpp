#include "Kestrove/Requests/SheetTextEditor.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

constexpr double sheetEditorLineGap = 3;

} // namespace

SheetTextEditor::SheetTextEditor(const std::string& placeholder, ThemedColor ink, QMargins inset, QWidget* parent)
    : QPlainTextEdit(parent), ink_(ink), padding_(inset)
{
    setFrameShape(QFrame::NoFrame);
    setFont(systemFont(13));
    setViewportMargins(inset);
    document()->setDocumentMargin(0);
    setTabChangesFocus(true);
    setAutoFillBackground(false);
    QPalette shown = palette();
    shown.setColor(QPalette::Base, Qt::transparent);
    shown.setColor(QPalette::Window, Qt::transparent);
    setPalette(shown);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(qt(placeholder));
    QTextBlockFormat spacing;
    spacing.setLineHeight(sheetEditorLineGap, QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(document());
    cursor.mergeBlockFormat(spacing);
    placeholder_ =
        sheetLabel(placeholder, "sheetEditorPlaceholder", systemFont(13), Tokens::Palette::text4, viewport(), true);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The placeholder is not read as a text of its own: the editor tells it (see
    // tellShownPlaceholder), or its name says it already.
    AccessibleActions::on(*placeholder_).hidden();
    placeholder_->move(0, 0);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { followText(); });
    followText();
}

void SheetTextEditor::setLineRange(int fewest, int most)
{
    fewest_ = fewest;
    most_ = most;
    followText();
}

int SheetTextEditor::heightForLines(int lines) const
{
    const QFontMetricsF metrics(font());
    const double line = metrics.lineSpacing() + sheetEditorLineGap;
    return static_cast<int>(std::ceil(line * lines)) + padding_.top() + padding_.bottom() + 4;
}

void SheetTextEditor::followText()
{
    placeholder_->setVisible(document()->isEmpty());
    tellShownPlaceholder();
    placeholder_->setFixedWidth(std::max(0, width() - padding_.left() - padding_.right()));
    placeholder_->adjustSize();
    if (most_ <= 0) return;
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    setFixedHeight(heightForLines(std::clamp(lines, fewest_, most_)));
    setVerticalScrollBarPolicy(lines > most_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// A placeholder that says more than the editor's name ("Steps to try": one step on each line) is
// heard as its description while it shows, as a field's own prompt is; not once text hides it.
void SheetTextEditor::tellShownPlaceholder()
{
    const QString prompt = placeholder_->text().simplified();
    const bool tells = document()->isEmpty() && !prompt.isEmpty() &&
                       !accessibleName().simplified().contains(prompt, Qt::CaseInsensitive);
    const QString current = accessibleDescription();
    if (!current.isEmpty() && current != toldPlaceholder_) return;
    toldPlaceholder_ = tells ? prompt : QString();
    if (current != toldPlaceholder_) setAccessibleDescription(toldPlaceholder_);
}

bool SheetTextEditor::event(QEvent* event)
{
    // A name given after the editor was made is seen before it is read.
    if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn) tellShownPlaceholder();
    return QPlainTextEdit::event(event);
}

void SheetTextEditor::paintEvent(QPaintEvent* event)
{
    // The editor draws its text in the text colour, not in a label's.
    setTypedInk(*this, resolve(ink_, *this));
    QPlainTextEdit::paintEvent(event);
}

void SheetTextEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    followText();
}

} // namespace kestrove::app
