/*
 * Lays out one record item in three columns: its reference, its texts with the citations, and its
 * scope. The constructor keeps the item, derives the content to show from it once, and builds the
 * labels from that content; nothing here updates them afterwards. Clicks on a citation go to one
 * callback shared by the chips. The reference column, the statement label and the bottom rule are
 * free functions, so other rows can be built from the same pieces.
 */
#include "Kestrove/Knowledge/RecordEntryRow.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Knowledge/ItemScope.h"
#include "Kestrove/Knowledge/SourceCitation.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// Absolute letter spacing, which Qt adds after each letter in pixels, not as a percentage of the
// font's own spacing.
constexpr double kindLetterSpacing = 0.88;
constexpr double statementLineSpacing = 2;
constexpr double rationaleLineSpacing = 3;

// Wrapping text with `extra` points between its lines, selectable and copyable as plain text.
ThemedLabel* spacedText(const std::string& text, const QFont& font, ThemedColor colour, double extra,
                        QWidget* parent)
{
    auto* label = new ThemedLabel(QString(), colour, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // The line height is given to the markup in whole pixels: a font spacing of 19.4 with 2 extra
    // makes 21.4, rounded to 21.
    const int lineHeight = static_cast<int>(std::lround(QFontMetricsF(font).lineSpacing() + extra));
    // The order matters twice. The text is escaped before newlines become line breaks, or the
    // breaks would be escaped too and show as characters. It is also filled in last, so a "%1"
    // inside the text is not taken for a placeholder.
    label->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                       .arg(lineHeight)
                       .arg(qt(text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// The citations and the provenance line flow together; the line never reaches past the flow's
// edge: where it would, it is shortened, its whole text in its tooltip.
class ProvenanceFlow final : public QWidget {
public:
    // Only keeps a pointer to the label, which the row's constructor makes a child of this widget
    // afterwards. The Ignored width policy lets the layout make the flow narrower than its
    // contents would ask for.
    ProvenanceFlow(QLabel* provenance, QWidget* parent) : QWidget(parent), provenance_(provenance)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The cap follows each new width, so a label wider than the flow is elided instead of
        // running past it. It stays at least 1 when the flow has no width yet.
        provenance_->setMaximumWidth(std::max(1, event->size().width()));
    }

private:
    QLabel* provenance_;
};

} // namespace

// The fixed width makes the statements of rows stacked above each other start at the same place. A
// longer reference is elided within it, and the stretch keeps the label at the top of a column
// that is given more height.
QWidget* recordReferenceColumn(const std::string& reference, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(RecordEntryRow::referenceWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 1, 0, 0);
    stack->setSpacing(0);
    auto* label = new ThemedLabel(qt(reference), P::text3, column);
    label->setObjectName(QStringLiteral("recordReference"));
    label->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    label->setElided(true);
    stack->addWidget(label);
    stack->addStretch(1);
    return column;
}

// Strike-out is set on the font, while muting only changes the colour, so either can be used
// without the other.
QLabel* recordStatementLabel(const std::string& statement, bool muted, bool struckThrough, QWidget* parent)
{
    QFont font = systemFont(16, QFont::DemiBold);
    font.setStrikeOut(struckThrough);
    auto* label = spacedText(statement, font, muted ? P::text3 : P::text1, statementLineSpacing, parent);
    label->setObjectName(QStringLiteral("recordStatement"));
    return label;
}

// Fills the bottom pixel row inside the widget: a row 80 high has its rule from 79 to 80. It opens
// its own painter, so no other painter may be active on the row when it is called.
void paintRecordRowRule(QWidget& row)
{
    QPainter painter(&row);
    painter.fillRect(QRectF(0, row.height() - 1, row.width(), 1), resolve(P::line, row));
}

RecordEntryRow::RecordEntryRow(KnowledgeItem item, RouteColour route,
                               std::function<void(const KnowledgeCitation&)> openCitation, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , content_(recordEntryContent(item_, platform::userLocale(), platform::currentZoneIdentifier()))
{
    setObjectName(QStringLiteral("recordEntryRow"));
    setAccessibleName(qt(content_.accessibleName));
    AccessibleActions::on(*this).group();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    // The extra 1 at the bottom keeps the content clear of the rule painted there.
    row->setContentsMargins(0, verticalInset, 0, verticalInset + 1);
    row->setSpacing(spacing);
    row->addWidget(recordReferenceColumn(content_.reference, this), 0, Qt::AlignTop);

    auto* parts = new QVBoxLayout;
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(partSpacing);
    auto* kind = new ThemedLabel(QString(), P::text3, this);
    setCapitalsText(*kind, content_.kindLabel);
    kind->setObjectName(QStringLiteral("recordKind"));
    QFont kindFont = systemFont(11, QFont::Medium);
    kindFont.setLetterSpacing(QFont::AbsoluteSpacing, kindLetterSpacing);
    kind->setFont(kindFont);
    parts->addWidget(kind);
    // The group below needs the reference, the kind and the statement to exist already, so it can
    // only be set after this label is made. The reference is found by its object name; renaming
    // that label breaks the lookup.
    statement_ = recordStatementLabel(content_.statement, content_.muted, content_.struckThrough, this);
    // The row's name says its kind, reference and statement: those are not heard again inside it.
    AccessibleActions::on(*this).group({findChild<QLabel*>(QStringLiteral("recordReference")), kind, statement_});
    parts->addWidget(statement_);
    // Without a rationale no label is made and rationale_ stays null, so no empty gap is left in
    // the column.
    if (content_.rationale) {
        rationale_ = spacedText(*content_.rationale, systemFont(14), P::text2, rationaleLineSpacing, this);
        rationale_->setObjectName(QStringLiteral("recordRationale"));
        parts->addWidget(rationale_);
    }

    // Made without a parent because the flow area that will hold it needs the pointer first. It is
    // given its parent after the chips.
    auto* provenance = new ThemedLabel(qt(content_.provenance), P::text3);
    provenance->setObjectName(QStringLiteral("recordProvenance"));
    provenance->setFont(systemFont(12));
    provenance->setMinimumHeight(provenanceHeight);
    provenance->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    provenance->setElided(true);
    // The tooltip holds the full words, since the label itself may be elided.
    provenance->setToolTip(qt(content_.provenance));
    provenance_ = provenance;
    auto* flowArea = new ProvenanceFlow(provenance, this);
    auto* flow = new FlowLayout(flowArea, chipSpacing, chipLineSpacing);
    // One shared copy of the callback serves the handlers of all chips, which keep it alive
    // between them. Each handler copies its own citation, so it does not depend on the loop
    // variable.
    const auto open = std::make_shared<std::function<void(const KnowledgeCitation&)>>(std::move(openCitation));
    for (const KnowledgeCitation& citation : item_.citations) {
        auto* chip = new SourceCitation(citation, [open, citation] {
            // The callback may be empty; a click on the chip then has no effect.
            if (*open) (*open)(citation);
        }, flowArea);
        flow->addWidget(chip);
        citations_.push_back(chip);
    }
    // Done after the chips were created, which puts the label behind them in the flow area's list
    // of children as well as in the layout.
    provenance->setParent(flowArea);
    flow->addWidget(provenance);
    parts->addWidget(flowArea);
    row->addLayout(parts, 1);

    auto* scopeColumn = new QWidget(this);
    // A fixed width like the reference column's, so the texts between them get whatever width is
    // left.
    scopeColumn->setFixedWidth(scopeWidth);
    auto* scopeStack = new QVBoxLayout(scopeColumn);
    scopeStack->setContentsMargins(0, 1, 0, 0);
    scopeStack->setSpacing(0);
    scopeStack->addWidget(new ItemScope(item_, route, scopeColumn), 0, Qt::AlignRight | Qt::AlignTop);
    scopeStack->addStretch(1);
    row->addWidget(scopeColumn, 0, Qt::AlignTop);
}

void RecordEntryRow::paintEvent(QPaintEvent*) { paintRecordRowRule(*this); }

} // namespace kestrove::app
