/*
 * Builds what surrounds the brief's sections: a heading column beside the content, tier labels,
 * the legend, the closing line and the link to the settings. The section frame and the legend
 * share one heading builder and one hairline painter, so their columns and rules match. Texts and
 * layouts are set up in the constructors, while the rules resolve their colours as they paint.
 * Widgets handed in as content or action are reparented, so the frame or closing line then owns
 * them.
 */
#include "Kestrove/Brief/BriefSectionFrame.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/TextFade.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Brief/BriefText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/SettingsOpener.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Copy/CopyUpdates.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

ThemedLabel* briefFrameText(std::string_view text, const ThemedColor& colour, const QFont& font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

// Section and legend titles: the brand's bold face at 24, drawn a little tight.
QFont briefTitleFont() { return spacedBrandFont(BrandFace::bold, 24, -0.84); }

QFont briefNumberFont() { return systemFont(11, QFont::Medium, FontDesign::monospaced); }

// The heading column shared by the section frame and the legend: eyebrow, title, wrapped note.
QWidget* briefHeadingColumn(QLabel* eyebrow, QLabel* title, BriefWrappedText* note, QWidget* parent)
{
    // The fixed width gives section frames and legend the same column, so what stands beside the
    // headings starts at one line down the page, apart from any bleed.
    auto* column = new QWidget(parent);
    column->setFixedWidth(BriefSectionFrame::headingWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    // The caller made these labels under itself; here they move to the column, which owns them
    // from now on and deletes them with it.
    eyebrow->setParent(column);
    title->setParent(column);
    AccessibleActions::on(*title).heading();
    note->setParent(column);
    stack->addWidget(eyebrow);
    stack->addWidget(title);
    // The note sits 2 lower than the stack's spacing alone would put it.
    stack->addSpacing(2);
    stack->addWidget(note);
    stack->addStretch(1);
    return column;
}

// Fills a bar 1 high along the widget's top edge. The colour is resolved against the widget at
// each paint, and no resolved value is kept here.
void paintBriefHairline(QWidget& widget, const ThemedColor& colour)
{
    QPainter painter(&widget);
    painter.fillRect(QRectF(0, 0, widget.width(), 1), resolve(colour, widget));
}

// One stop of the legend under a faint rule: its number, then its symbol and title over the detail.
class BriefLegendStopView final : public QWidget {
public:
    BriefLegendStopView(const BriefLegend::Stop& stop, QWidget* parent) : QWidget(parent)
    {
        setAccessibleName(qt(briefSectionNumber(stop.number) + " " + stop.title + ". " + stop.detail));
        AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 16, 0, 20);
        row->setSpacing(14);

        const QFont titleFont = systemFont(15, QFont::DemiBold);
        constexpr double symbolSide = 13;
        const QFontMetricsF titleMetrics(titleFont);
        const QFontMetricsF numberMetrics(briefNumberFont());
        // The number sits on the title's first baseline.
        const double titleRow = std::max(titleMetrics.height(), symbolSide);
        // With a title 18 high and an ascent of 14, titleRow is 18 and the baseline 14; a number
        // ascent of 11 then needs a top margin of 3. If the symbol were taller than the title,
        // half the difference would be added, because the title is centred beside it.
        const double baseline = (titleRow - titleMetrics.height()) / 2 + titleMetrics.ascent();
        auto* number = briefFrameText(briefSectionNumber(stop.number), P::text3, briefNumberFont(), this);
        // The same width for every number, so one digit more or less does not move the texts: they
        // start 22 + 14 = 36 from the stop's left edge.
        number->setFixedWidth(22);
        number->setContentsMargins(0, static_cast<int>(std::lround(baseline - numberMetrics.ascent())), 0, 0);
        row->addWidget(number, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        head->setSpacing(8);
        auto* symbol = new SymbolView(stop.symbol, symbolSide, briefLegendSymbolColour(stop.tone), this);
        symbol->setObjectName(QStringLiteral("legendSymbol"));
        symbol->setWeight(1.3);
        head->addWidget(symbol, 0, Qt::AlignVCenter);
        head->addWidget(briefFrameText(stop.title, P::text1, titleFont, this), 0, Qt::AlignVCenter);
        head->addStretch(1);
        texts->addLayout(head);
        texts->addWidget(new BriefWrappedText(stop.detail, systemFont(12.5), P::text3, 2, this));
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override { paintBriefHairline(*this, P::lineSoft); }
};

} // namespace

std::string_view briefSectionTitle(BriefSection section)
{
    switch (section) {
    case BriefSection::moved: return Copy::Brief::moved;
    case BriefSection::waiting: return Copy::waitingOnYou;
    case BriefSection::due: return Copy::Brief::due;
    case BriefSection::stuck: return Copy::Brief::stuck;
    case BriefSection::next: return Copy::Brief::next;
    }
    // Reached just by a value outside the enumerators, which gives a heading with an empty title.
    return {};
}

std::string_view briefSectionSummary(BriefSection section)
{
    switch (section) {
    case BriefSection::moved: return Copy::Brief::movedNote;
    case BriefSection::waiting: return Copy::Brief::waitingNote;
    case BriefSection::due: return Copy::Brief::dueNote;
    case BriefSection::stuck: return Copy::Brief::stuckNote;
    case BriefSection::next: return Copy::Brief::nextNote;
    }
    return {};
}

std::string briefSectionNumber(std::int64_t number)
{
    // The longest 64-bit value takes 20 characters with its sign, plus the terminator, so 24 is
    // enough. 3 becomes "03" and 12 stays "12"; the two digits are a minimum, so 100 is not cut.
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(number));
    return text;
}

BriefSectionFrame::BriefSectionFrame(int number, BriefSection section, QWidget* content, QWidget* parent)
    : QWidget(parent), number_(number), section_(section), content_(content)
{
    setObjectName(QStringLiteral("briefSectionFrame"));
    numberLabel_ = briefFrameText(briefSectionNumber(number), P::text3, briefNumberFont(), this);
    titleLabel_ = briefFrameText(briefSectionTitle(section), P::text1, briefTitleFont(), this);
    summary_ = new BriefWrappedText(std::string(briefSectionSummary(section)), systemFont(12), P::text3, 3, this);
    // The heading says its number: the figure is not read apart from the section it numbers.
    AccessibleActions::on(*numberLabel_).hidden();
    titleLabel_->setAccessibleName(qt(briefSectionNumber(number) + " " + std::string(briefSectionTitle(section))));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 24, 0, 44);
    // Read once, here, so the content must carry its bleed property before the frame is built. An
    // unset property or null content counts as 0. A bleed of 12 makes the spacing gap - 12, and
    // the content starts 12 nearer the heading.
    const int bleed = content_ ? content_->property(briefContentBleedProperty).toInt() : 0;
    row->setSpacing(gap - bleed);
    row->addWidget(briefHeadingColumn(numberLabel_, titleLabel_, summary_, this), 0, Qt::AlignTop);
    if (content_) {
        content_->setParent(this);
        row->addWidget(content_, 1, Qt::AlignTop);
    } else {
        row->addStretch(1);
    }
}

void BriefSectionFrame::paintEvent(QPaintEvent*) { paintBriefHairline(*this, P::line); }

TierLabel::TierLabel(std::string text, std::int64_t count, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tierLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Starts empty because setCapitalsText fills it in; `text` itself stays as given and serves
    // the accessible name below.
    text_ = briefFrameText({}, P::text2, spacedBrandFont(BrandFace::medium, 10, 2.2), this);
    setCapitalsText(*text_, text);
    count_ = briefFrameText(std::to_string(count), P::text3, briefNumberFont(), this);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    row->addWidget(count_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Read as the two it shows, one after the other: "Ready to batch 4" would run on as one phrase.
    setAccessibleName(joinSpoken({qt(text), QString::number(count)}, QStringLiteral(", ")));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

BriefLegend::BriefLegend(std::vector<Stop> stops, QWidget* parent) : QWidget(parent), stops_(std::move(stops))
{
    setObjectName(QStringLiteral("briefLegend"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 24, 0, 48);
    row->setSpacing(BriefSectionFrame::gap);

    QFont eyebrowFont = briefNumberFont();
    eyebrowFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    auto* eyebrow = briefFrameText({}, P::text3, eyebrowFont, this);
    setCapitalsText(*eyebrow, Copy::Brief::everyMorning);
    auto* title = briefFrameText(Copy::Brief::whatItShows, P::text1, briefTitleFont(), this);
    auto* note = new BriefWrappedText(std::string(Copy::Brief::progressFirst), systemFont(12), P::text3, 3, this);
    row->addWidget(briefHeadingColumn(eyebrow, title, note, this), 0, Qt::AlignTop);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(0);
    // Fills the two columns row by row: index 2 goes to row 1, column 0, and index 3 beside it.
    // The loop reads stops_ because the parameter was moved from in the initializer list. Top
    // alignment keeps the rules of two neighbours level when their details differ in height.
    for (std::size_t index = 0; index < stops_.size(); ++index)
        grid->addWidget(new BriefLegendStopView(stops_[index], this), static_cast<int>(index / 2),
                        static_cast<int>(index % 2), Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    row->addLayout(grid, 1);
}

void BriefLegend::paintEvent(QPaintEvent*) { paintBriefHairline(*this, P::line); }

// The numbers are written out and not derived from the position in the list, so moving or adding a
// stop means renumbering by hand. The grid places stops by position alone.
std::vector<BriefLegend::Stop> briefLegendStops()
{
    namespace B = Copy::Brief;
    return {
        {1, std::string(B::moved), "checkmark.circle", Tone::positive, std::string(B::legendMoved)},
        {2, std::string(Copy::waitingOnYou), "tray", Tone::info, std::string(B::legendWaiting)},
        {3, std::string(B::stuck), "exclamationmark.octagon", Tone::error, std::string(B::legendStuck)},
        {4, std::string(B::next), "arrow.right", Tone::neutral, std::string(B::legendNext)},
    };
}

// A neutral symbol takes the text2 colour in place of whatever toneColor gives for that tone.
const ThemedColor& briefLegendSymbolColour(Tone tone) { return tone == Tone::neutral ? P::text2 : toneColor(tone); }

BriefEnd::BriefEnd(std::string text, QWidget* action, QWidget* parent) : QWidget(parent), action_(action)
{
    setObjectName(QStringLiteral("briefEnd"));
    auto* row = new QHBoxLayout(this);
    // The rule takes the first 3 points; the line sits 20 below it.
    row->setContentsMargins(0, 3 + 20, 0, 0);
    row->setSpacing(16);
    text_ = briefFrameText(text, P::text2, systemFont(13), this);
    text_->setWordWrap(true);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    // Without an action the text has the whole row. With one, the text's stretch of 1 takes the
    // spare width and holds the action at the trailing edge.
    if (action_) {
        action_->setParent(this);
        row->addWidget(action_, 0, Qt::AlignVCenter);
    }
}

void BriefEnd::setText(const std::string& text, const Animation& animation)
{
    const QString words = QString::fromStdString(text);
    // Setting the words already shown does nothing, so a refresh that changes no text starts no
    // fade.
    if (text_->text() != words) crossFadeText(*text_, words, animation);
}

void BriefEnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // This height of 3 is the same 3 that the constructor counts into the top margin; change both
    // together, or the gap under the rule is no longer 20.
    painter.fillRect(QRectF(0, 0, width(), 3), resolve(P::text1, *this));
}

// The symbol is sized from the title's font, so the two scale together: a cap height of 9.1 gives
// round(10.1) = 10.
TrailingIcon::TrailingIcon(std::string title, std::string symbol, const QFont& font, ThemedColor colour,
                           QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    title_ = briefFrameText(title, colour, font, this);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    // The small image scale: a little taller than the text's capitals.
    auto* icon = new SymbolView(std::move(symbol), std::round(QFontMetricsF(font).capHeight() + 1), colour, this);
    icon->setObjectName(QStringLiteral("trailingIcon"));
    icon->setWeight(1.3);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    // Title and icon let the mouse through, so the widget around them gets the hover and the
    // click. BriefSettingsLink needs this, as its label covers the whole button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void selectBriefSettingsTab(AppModel& model)
{
    if (model.settingsTab() != SettingsTab::brief) model.setSettingsTab(SettingsTab::brief);
}

BriefSettingsLink::BriefSettingsLink(AppModel& model, QWidget* parent) : QAbstractButton(parent), model_(model)
{
    new FocusMarkOver(*this, 4);
    setObjectName(QStringLiteral("briefSettingsLink"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // This text is not painted, since paintEvent is empty; it supplies the accessible name, while
    // label_ shows the same title.
    setText(qt(Copy::BriefSettings::title));
    setAccessibleName(text());
    readAsLink(*this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new TrailingIcon(std::string(Copy::BriefSettings::title), "chevron.right", systemFont(13, QFont::Medium),
                              P::text2, this);
    row->addWidget(label_);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The tab is chosen first, so the settings open on the brief's tab and not on the one used
        // last.
        selectBriefSettingsTab(model_);
        openSettingsFrom(*this);
    });
}

// The constructor installs the layout, so the pointer is set by the time a size is asked for. With
// the Fixed policy the button is laid out just as large as its label.
QSize BriefSettingsLink::sizeHint() const { return layout()->sizeHint(); }

QSize BriefSettingsLink::minimumSizeHint() const { return sizeHint(); }

// The plain style: the label alone draws.
void BriefSettingsLink::paintEvent(QPaintEvent*) {}

} // namespace kestrove::app
