/*
 * Draws the brand and route marks and assembles the signs from labels, rules and spacing. The
 * discs are painted by free functions that take a painter and a frame, so the widgets' paint
 * events and a view with its own painter share one drawing. The rules, the hairline and the inline
 * text resolve their themed colours while painting, which lets them follow a change of appearance
 * without being told. Marks keep a fractional size for drawing, while their widgets take the next
 * whole one. A sign fixes its shape when it is constructed; later texts and progress go to the
 * parts it kept pointers to.
 */
#include "Kestrove/Look/BrandMarks.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

// Plain colours, not themed ones: the two-colour bullet looks the same in light and dark.
const QColor bulletYellow(0xF2, 0xC4, 0x3A);
const QColor bulletInk(0x11, 0x11, 0x11);

// Rounds up so that a mark painted at its fractional size is not cut off by its widget: 28.9 gives
// 29. A size of zero or less still gives 1.
int wholePoints(double points)
{
    return std::max(1, static_cast<int>(std::ceil(points)));
}

// A wrapping label in the given font, used for the title and the statement when each has a label
// of its own.
ThemedLabel* signText(const std::string& text, const QFont& font, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The inline sign's one run of text: the title in ink, then the statement in its own colour, which
// is set in the text itself and so is written again when the appearance shown changes.
class SignRun final : public ThemedLabel {
public:
    SignRun(QString title, QString statement, ThemedColor statementColour, QWidget* parent)
        : ThemedLabel(QString(), Tokens::Palette::text1, parent), title_(std::move(title)),
          statement_(std::move(statement)), statementColour_(statementColour)
    {
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        // Comes last, since it needs the texts and the colour set above. The parent is already
        // known here, so an appearance forced on an ancestor counts from the first text.
        write();
    }

    void setTexts(QString title, QString statement)
    {
        if (title == title_ && statement == statement_) return;
        title_ = std::move(title);
        statement_ = std::move(statement);
        // The colour is usually the same as before, and write() returns early on an equal colour.
        // Forgetting it makes the new words reach the label.
        written_.reset();
        write();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Brings the text up to the appearance shown before the label draws it. Setting text asks
        // for another paint, but that one finds the colour unchanged, so the repaints end there.
        write();
        ThemedLabel::paintEvent(event);
    }

private:
    void write()
    {
        const QColor colour = resolve(statementColour_, *this);
        if (written_ == colour) return;
        written_ = colour;
        // Both texts are escaped because the label reads them as markup: a "<" in a title must
        // show as itself. The two values go in with one arg() call on the literal alone, so a "%1"
        // within a title or statement stays as typed. HexArgb keeps the colour's alpha.
        setText(title_.toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;<span style=\"color:%1\">%2</span>")
                                             .arg(colour.name(QColor::HexArgb), statement_.toHtmlEscaped()));
    }

    QString title_;
    QString statement_;
    ThemedColor statementColour_;
    // The colour the present text was written with; empty when the text must be written again
    // whatever the colour.
    std::optional<QColor> written_;
};

// The 1-point hairline under a sign label, in a palette colour.
class SignHairline final : public QWidget {
public:
    SignHairline(ThemedColor colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(colour_, *this));
    }

private:
    ThemedColor colour_;
};

// A 3-point rule; with a progress, an ink fill over the track from the leading edge.
class SignRule final : public QWidget {
public:
    SignRule(std::optional<double> progress, QWidget* parent) : QWidget(parent), progress_(progress)
    {
        setFixedHeight(3);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Its fill draws the sign's progress, which the sign's words tell.
        AccessibleActions::on(*this).hidden();
    }
    void setProgress(std::optional<double> progress)
    {
        // No progress and a progress of 0 are different values here: the first draws a solid ink
        // rule, the second a bare track.
        if (progress == progress_) return;
        progress_ = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto ink = resolve(Tokens::Palette::text1, *this);
        if (!progress_) {
            painter.fillRect(rect(), ink);
            return;
        }
        painter.fillRect(rect(), resolve(Tokens::Palette::line, *this));
        auto filled = QRectF(rect());
        // On a rule 400 wide, a progress of 0.25 fills 100 and one of 1.3 fills the full 400, as
        // ruleFill() clamps it.
        filled.setWidth(filled.width() * ruleFill(*progress_));
        painter.fillRect(filled, ink);
    }

private:
    std::optional<double> progress_;
};

// The title and its statement as two pieces of one heading, a pause between them: run together,
// "Atlas Ship the new gates" is heard as one sentence.
QString signSpoken(const std::string& title, const std::string& statement)
{
    return joinSpoken({qt(title), qt(statement)}, QStringLiteral(", "));
}

} // namespace

QPainterPath kGlyph(const QRectF& frame)
{
    // The grid is fitted to the smaller side and centred along the larger. A frame 200 by 100 at
    // the origin gives a unit of 1 and an origin of (50, 0), so the outline starts at (76, 24.5).
    // Its corners lie at most about 35 units from the centre, inside the 50-unit radius of a disc
    // in the same square frame.
    const double side = std::min(frame.width(), frame.height());
    const double unit = side / 100.0;
    const QPointF origin(frame.center().x() - side / 2, frame.center().y() - side / 2);
    // A stem 11 units wide and two arms meeting beside it, in grid units.
    static constexpr double outline[][2] = {{26, 24.5}, {37, 24.5}, {37, 46},   {58.5, 24.5}, {74, 24.5}, {47.5, 50},
                                            {74, 75.5}, {58.5, 75.5}, {37, 54}, {37, 75.5},   {26, 75.5}};
    QPainterPath path;
    for (std::size_t i = 0; i < std::size(outline); ++i) {
        const QPointF point = origin + QPointF(outline[i][0] * unit, outline[i][1] * unit);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

double ruleFill(double progress)
{
    return std::clamp(progress, 0.0, 1.0);
}

double lineBulletLetterSize(std::string_view letter, double diameter)
{
    // At a diameter of 24, one character is set at 13.92 and two at 11.04. An empty text takes the
    // larger size.
    return diameter * (platform::characterCount(letter) >= 2 ? 0.46 : 0.58);
}

SignTitleStyle signTitleStyle(double size)
{
    // 26 itself already counts as large.
    return size >= 26 ? SignTitleStyle::largeTitle : SignTitleStyle::title;
}

KBullet::KBullet(double size, std::optional<QColor> monochrome, QWidget* parent)
    : QWidget(parent), size_(size), monochrome_(monochrome)
{
    setFixedSize(sizeHint());
    AccessibleActions::on(*this).hidden();
}

QSize KBullet::sizeHint() const
{
    return {wholePoints(size_), wholePoints(size_)};
}

void KBullet::setDiameter(double size)
{
    size_ = size;
    setFixedSize(sizeHint());
    // Needed besides the resize: going from 28.2 to 28.9 leaves the widget at 29, yet the disc
    // must be drawn again.
    update();
}

void KBullet::setPainted(bool painted)
{
    painted_ = painted;
    update();
}

void paintKBullet(QPainter& painter, const QRectF& frame, const std::optional<QColor>& monochrome)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(frame);
    if (monochrome) {
        // Cutting the letter out, rather than painting over it, lets whatever lies behind the
        // bullet show through.
        painter.fillPath(disc.subtracted(kGlyph(frame)), *monochrome);
    } else {
        painter.fillPath(disc, bulletYellow);
        painter.fillPath(kGlyph(frame), bulletInk);
    }
    painter.restore();
}

void KBullet::setOpacity(double opacity)
{
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    update();
}

void KBullet::paintEvent(QPaintEvent*)
{
    if (!painted_ || opacity_ <= 0) return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    paintKBullet(painter, QRectF(0, 0, size_, size_), monochrome_);
}

RouteDot::RouteDot(RouteColour route, double size, QWidget* parent) : QWidget(parent), route_(route), size_(size)
{
    setFixedSize(sizeHint());
    AccessibleActions::on(*this).hidden();
}

void RouteDot::setRoute(RouteColour route)
{
    if (route == route_) return;
    route_ = route;
    update();
}

QSize RouteDot::sizeHint() const
{
    return {wholePoints(size_), wholePoints(size_)};
}

void RouteDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The route's colour is taken without asking for the widget's appearance, unlike the themed
    // colours above.
    painter.setBrush(toQColor(Tokens::Route::color(route_)));
    painter.drawEllipse(QRectF(0, 0, size_, size_));
}

LineBullet::LineBullet(std::string letter, RouteColour route, double size, QWidget* parent)
    : QWidget(parent), letter_(std::move(letter)), route_(route), size_(size)
{
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Deliverable ") + qt(letter_));
    // A disc that shows a mark where no letter is chosen yet ("?") says nothing: the mark is no
    // letter to hear, and the field that takes the letter says what it holds.
    AccessibleActions::on(*this).readAs(QAccessible::StaticText).hiddenWhile([this] {
        // Evaluated from letter_ when asked, so a later setLetter() counts. "A" is announced, "?"
        // is hidden, and so is an empty text, for which none_of is true.
        const QString letter = qt(letter_);
        return std::none_of(letter.begin(), letter.end(), [](QChar c) { return c.isLetterOrNumber(); });
    });
}

void LineBullet::setLetter(std::string letter)
{
    if (letter == letter_) return;
    letter_ = std::move(letter);
    // The spoken name is a copy made from the letter, so it must be renewed with it.
    setAccessibleName(QStringLiteral("Deliverable ") + qt(letter_));
    update();
}

QSize LineBullet::sizeHint() const
{
    return {wholePoints(size_), wholePoints(size_)};
}

void paintLineBullet(QPainter& painter, const QRectF& frame, const std::string& letter, RouteColour route)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(Tokens::Route::color(route)));
    painter.drawEllipse(frame);
    painter.setFont(brandFont(BrandFace::bold, lineBulletLetterSize(letter, frame.width())));
    // The disc was drawn with no pen, to have no outline; text is drawn with the pen, so without
    // this line the letter would not appear.
    painter.setPen(toQColor(Tokens::Route::ink(route)));
    painter.drawText(frame, Qt::AlignCenter, qt(letter));
    painter.restore();
}

void LineBullet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLineBullet(painter, QRectF(0, 0, size_, size_), letter_, route_);
}

Wordmark::Wordmark(double size, ThemedColor color, bool endorsed, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Every measure here is a share of the size, so the mark scales as a whole. At 40 the lines
    // are 2 apart, the name and bullet 5 apart, and the bullet is 34 across.
    column->setSpacing(static_cast<int>(std::lround(size * 0.06)));
    auto* row = new QHBoxLayout;
    row->setSpacing(static_cast<int>(std::lround(size * 0.13)));
    auto* name = new ThemedLabel(QStringLiteral("Kestrove"), color, this);
    name->setObjectName(QStringLiteral("wordmarkName"));
    name->setFont(spacedBrandFont(BrandFace::bold, size, size * -0.03));
    row->addWidget(name);
    // The bullet sits a little above the name's centre: room below it lifts it in the centred row.
    auto* lifted = new QWidget(this);
    auto* lift = new QVBoxLayout(lifted);
    // Centring the row shares the margin between top and bottom, so the bullet rises by half of
    // it. Hence the doubling: at 40 the margin is 2 and the lift 1.
    lift->setContentsMargins(0, 0, 0, static_cast<int>(std::lround(size * 0.02 * 2)));
    auto* bullet = new KBullet(size * 0.85, std::nullopt, lifted);
    bullet->setObjectName(QStringLiteral("brandBullet"));
    lift->addWidget(bullet);
    row->addWidget(lifted, 0, Qt::AlignVCenter);
    row->addStretch();
    column->addLayout(row);
    if (endorsed) {
        // A copy, so the name keeps its full colour. Scaling the alpha on both sides, rather than
        // setting it, respects any transparency the colour came with.
        auto muted = color;
        muted.dark.alpha *= 0.72;
        muted.light.alpha *= 0.72;
        auto* maker = new ThemedLabel(QStringLiteral("by Tovra"), muted, this);
        maker->setFont(brandFont(BrandFace::roman, size * 0.38));
        column->addWidget(maker);
    }
    setAccessibleName(endorsed ? QStringLiteral("Kestrove by Tovra") : QStringLiteral("Kestrove"));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

SignLabel::SignLabel(const std::string& text, bool rule, ThemedColor color, double size, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    label_ = new ThemedLabel(QString(), color, this);
    // The words go in through setCapitalsText() here and in setText(), so first and later texts
    // are treated alike.
    setCapitalsText(*label_, text);
    label_->setFont(spacedBrandFont(BrandFace::medium, size, size * 0.22));
    AccessibleActions::on(*label_).heading();
    column->addWidget(label_);
    if (rule) {
        ThemedColor faded = color;
        faded.dark.alpha *= 0.5;
        faded.light.alpha *= 0.5;
        column->addWidget(new SignHairline(faded, this));
    }
}

void SignLabel::setText(const std::string& text)
{
    setCapitalsText(*label_, text);
}

SignNote::SignNote(const std::string& text, QWidget* parent)
    : ThemedLabel(QString(), Tokens::Palette::text3, parent)
{
    setCapitalsText(*this, text);
    QFont font(QStringLiteral("JetBrains Mono"));
    // If the named family is not installed, the hint steers Qt to another monospaced font.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    setFont(font);
    setWordWrap(false);
}

void SignNote::setNote(const std::string& text)
{
    setCapitalsText(*this, text);
}

KestroveSign::KestroveSign(SignContent content, QWidget* note, QWidget* parent)
    : QWidget(parent), content_(std::move(content))
{
    constexpr ThemedColor grey = Tokens::Palette::text2;
    const double s = content_.size;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* labelRow = new QHBoxLayout;
    // Made without its hairline, because the sign draws its own thicker rule below the row.
    label_ = new SignLabel(content_.label, false, grey, 11, this);
    labelRow->addWidget(label_, 0, Qt::AlignBaseline);
    labelRow->addStretch(1);
    labelRow->addSpacing(16);
    // Adding the row to the column below makes the sign the note's parent, and so its owner.
    if (note != nullptr) labelRow->addWidget(note, 0, Qt::AlignBaseline);
    column->addLayout(labelRow);
    column->addSpacing(12);
    rule_ = new SignRule(content_.ruleProgress, this);
    column->addWidget(rule_);

    const auto titleFont = spacedBrandFont(BrandFace::bold, s, s * -0.035);
    const ThemedColor statementColor = content_.statementColor.value_or(grey);
    // The title and its statement are read as one heading, whether one text or two.
    QWidget* heading = nullptr;
    // Three shapes: subline, stacked, or one inline run. The subline wins when both flags are set,
    // and its statement stays grey whatever statementColor says. The run leaves title_ and
    // statement_ null, which setTexts() uses to tell the shapes apart.
    if (content_.sublined || content_.stacked) {
        column->addSpacing(content_.sublined ? 28 : 18);
        heading = new QWidget(this);
        heading->setObjectName(QStringLiteral("signTitleBlock"));
        auto* lines = new QVBoxLayout(heading);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(content_.sublined ? 16 : 0);
        title_ = signText(content_.title, titleFont, Tokens::Palette::text1, heading);
        lines->addWidget(title_);
        if (content_.sublined) {
            statement_ = signText(content_.statement, spacedBrandFont(BrandFace::roman, 20, -0.2), grey, heading);
        } else {
            // Stacked lines share the title's font. The negative top margin is -5 at a size of 34.
            statement_ = signText(content_.statement, titleFont, statementColor, heading);
            // The two lines sit closer than their natural height.
            statement_->setContentsMargins(0, static_cast<int>(std::lround(s * -0.14)), 0, 0);
        }
        lines->addWidget(statement_);
        column->addWidget(heading);
    } else {
        column->addSpacing(14);
        heading = new SignRun(qt(content_.title), qt(content_.statement), statementColor, this);
        heading->setFont(titleFont);
        column->addWidget(heading);
    }
    heading->setAccessibleName(signSpoken(content_.title, content_.statement));
    AccessibleActions::on(*heading).oneElement(QAccessible::Heading);
    heading_ = heading;
}

void KestroveSign::setTexts(const std::string& label, const std::string& title, const std::string& statement,
                            const WordsChange& words)
{
    if (label == content_.label && title == content_.title && statement == content_.statement) return;
    // `change` refers to this call's arguments, so `words` has to run it before returning. A line
    // that does not change is set directly, to the text it already has.
    const auto line = [&words](QWidget& view, bool changes, const std::function<void()>& change) {
        if (changes && words)
            words(view, change);
        else
            change();
    };
    // Compared while content_ still holds the old texts; it is overwritten only after the lines
    // have been handled.
    const bool titleChanges = title != content_.title;
    const bool statementChanges = statement != content_.statement;
    line(*label_, label != content_.label, [&] { label_->setText(label); });
    if (title_ && statement_) {
        line(*title_, titleChanges, [&] { title_->setText(qt(title)); });
        line(*statement_, statementChanges, [&] { statement_->setText(qt(statement)); });
    } else {
        // One run of words: it changes whole.
        line(*heading_, titleChanges || statementChanges,
             [&] { static_cast<SignRun*>(heading_)->setTexts(qt(title), qt(statement)); });
    }
    content_.label = label;
    content_.title = title;
    content_.statement = statement;
    heading_->setAccessibleName(signSpoken(title, statement));
}

void KestroveSign::setRuleProgress(std::optional<double> progress)
{
    // Kept in step so that content() reports the progress now drawn. The rule is held as a plain
    // QWidget because its type is local to this source, hence the cast.
    content_.ruleProgress = progress;
    static_cast<SignRule*>(rule_)->setProgress(progress);
}

} // namespace kestrove::app
