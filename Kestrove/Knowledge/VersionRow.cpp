/*
 * Turns one source version into a row of widgets: a painted number badge beside a column of text
 * lines. The strings are first built as plain data, without any widget, and the row then uses that
 * same data for both its labels and its accessible name, so what is seen and what is heard cannot
 * drift apart. A row is filled once, in its constructor, and has no way to change its version
 * afterwards. Sorting is a separate step on the summaries, independent of the rows.
 */
#include "Kestrove/Knowledge/VersionRow.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace SR = Copy::SourceReader;

namespace {

// The number on its badge: white on near-black (the sign's colours) for the current version in
// both appearances.
class VersionBadge final : public QWidget {
public:
    VersionBadge(QString text, bool current, QWidget* parent) : QWidget(parent), text_(std::move(text)), current_(current)
    {
        setObjectName(QStringLiteral("versionBadge"));
        setFixedSize(28, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Colours are resolved against this widget at each paint, not stored, so a repaint is
        // enough to pick up a changed appearance.
        paintRoundedBody(painter, QRectF(rect()), 5, *this, current_ ? P::signBoard : P::hover, ControlPalette::clear, 0);
        painter.setPen(resolve(current_ ? P::signText : P::text2, *this));
        painter.setFont(systemFont(10.5, QFont::Bold, FontDesign::monospaced));
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    bool current_;
};

} // namespace

VersionRowLines versionRowLines(const SourceVersionSummary& version, const Copy::Dates::FormatStyle& dates)
{
    VersionRowLines lines;
    lines.badge = "v" + std::to_string(version.number);
    lines.byLine = version.addedBy.name + " \u00B7 " + dates.format(version.createdAt, "yMMMd");
    // The file name wins over the format whenever it is set, even if it is an empty string.
    lines.facts = SR::versionFacts(version.passageCount, version.fileName ? *version.fileName : version.format);
    // An empty note is left unset here, so the row need only test whether a note exists: no blank
    // label and no trailing comma in the spoken name.
    if (version.note && !version.note->empty()) lines.note = version.note;
    return lines;
}

std::vector<SourceVersionSummary> versionsNewestFirst(std::vector<SourceVersionSummary> versions)
{
    // Numbers 1, 3, 2 become 3, 2, 1; versions sharing a number keep the order they came in.
    std::stable_sort(versions.begin(), versions.end(),
                     [](const SourceVersionSummary& a, const SourceVersionSummary& b) { return a.number > b.number; });
    return versions;
}

// The lines are built from the member, since the parameter has already been moved from; this
// relies on `version_` being declared before `lines_` in the class.
VersionRow::VersionRow(SourceVersionSummary version, bool current, const Copy::Dates::FormatStyle& dates,
                       QWidget* parent)
    : QWidget(parent), version_(std::move(version)), current_(current), lines_(versionRowLines(version_, dates))
{
    setObjectName(QStringLiteral("versionRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    badge_ = new VersionBadge(qt(lines_.badge), current_, this);
    // Top alignment keeps the badge level with the first line when a wrapped note makes the column
    // taller.
    row->addWidget(badge_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The two fact lines keep to one line each, cut at the end; the note wraps.
    const auto text = [this, column](const std::string& words, double size, ThemedColor colour, const char* name,
                                     bool wraps) {
        auto* label = new ThemedLabel(qt(words), colour, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(systemFont(size));
        if (wraps)
            label->setWordWrap(true);
        else
            label->setElided(true);
        // An elided line may hide its end, so its tool tip carries the full words; a wrapped note
        // needs none.
        label->setToolTip(wraps ? QString() : qt(words));
        column->addWidget(label);
    };
    text(lines_.byLine, 11.5, P::text1, "versionByLine", false);
    text(lines_.facts, 11, P::text3, "versionFacts", false);
    if (lines_.note) text(*lines_.note, 11, P::text2, "versionNote", true);
    row->addLayout(column, 1);

    // The current version's badge tells it by its colours: heard, it is said.
    QString spoken = qt(lines_.badge) + QStringLiteral(", ");
    if (current_) spoken += qt(SR::currentVersion) + QStringLiteral(", ");
    spoken += qt(lines_.byLine) + QStringLiteral(", ") + qt(lines_.facts);
    if (lines_.note) spoken += QStringLiteral(", ") + qt(*lines_.note);
    setAccessibleName(spoken);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

} // namespace kestrove::app
