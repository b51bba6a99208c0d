/*
 * Lays the page out once and from then on changes it in place: a stop fills `content()` and
 * `buttons()`, `setHeading` gives the sign and footnote new words, and `playFooter` wraps a change
 * to the footer so that it can be animated. `resizeEvent` keeps the side margin in `margin_`,
 * which `paintEvent` reads to line the footer's hairline up with the content. The blocks after the
 * page are separate widgets that resolve their palette colours as they paint. The copy button and
 * the choice card also hold a level from 0 to 1 that says how far one look has replaced the other,
 * and their painting blends by it.
 */
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/DiscardItems.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace kestrove::app {

namespace P = Tokens::Palette;

// A width of 1000 leaves 180 beyond the column, so 90 a side. The lower bound holds up to a width
// of 900 and the upper one from 1012 on, so between those two the margin moves with each pixel.
double setupPageMargin(double width)
{
    return std::min(std::max((width - setupPageWidth) / 2, 40.0), 96.0);
}

// The length is taken from the QString, not the UTF-8 bytes, so an accented letter does not make a
// short key count as a long one. In a bullet of 50, a key of two characters gets 18 points and one
// of three gets 15.
double projectKeyFontSize(const std::string& key, double size)
{
    return (QString::fromStdString(key).size() < 3 ? 0.36 : 0.30) * size;
}

namespace {

constexpr ThemedColor faint{"#76787E", "#808186"};

// Empty while there is no store or no current company, so the page title is still built then, from
// an empty name.
QString setupCompanyName(const AppModel& model)
{
    const auto& store = model.store();
    const auto company = store ? store->currentCompany() : std::nullopt;
    return company ? qt(company->name) : QString();
}

} // namespace

SetupPage::SetupPage(const AppModel& model, SetupPageContent content, QWidget* parent)
    : QWidget(parent), model_(model), heading_(std::move(content))
{
    setObjectName(QStringLiteral("setupPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("setupPageScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The body takes the viewport's width, so the column narrows with the window and its words
    // wrap; the horizontal scroll bar can stay off.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_ = new QWidget(scroll_);
    auto* bodyRow = new QHBoxLayout(body_);
    bodyRow->setContentsMargins(40, 56, 40, 24);
    auto* columnWidget = new QWidget(body_);
    columnWidget->setMaximumWidth(setupPageWidth);
    column_ = new QVBoxLayout(columnWidget);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    content_ = new QVBoxLayout;
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    column_->addLayout(content_);
    // Takes the height left over when the viewport is taller than the content, which keeps the
    // sign and the content at the top.
    column_->addStretch(1);
    bodyRow->addWidget(columnWidget, 1);
    // The column has all the stretch until it reaches its maximum width; what is left then falls
    // to this spacer, so the column stays on the leading side instead of being centred.
    bodyRow->addStretch(0);
    setScrolledContent(*scroll_, body_, qt(Copy::Setup::page));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);
    outer->addWidget(scroll_, 1);

    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("setupFooter"));
    // The column's width and the widest margin on both sides, 1012 in all. `resizeEvent` sets it
    // again for the margin in use.
    footer_->setMaximumWidth(setupPageWidth + 2 * 96);
    auto* footerRow = new QHBoxLayout(footer_);
    footerRow->setContentsMargins(40, 16, 40, 16);
    footerRow->setSpacing(10);
    footnote_ = new ThemedLabel(QString(), P::text3, footer_);
    footnote_->setObjectName(QStringLiteral("footnote"));
    footnote_->setFont(systemFont(12));
    footnote_->setWordWrap(true);
    // Its width follows the buttons' glide: taken at once, its words would run under a button still
    // gliding away from where they now reach.
    LayoutMotion::setSizeFollows(*footnote_);
    footerRow->addWidget(footnote_, 1);
    // Stands in for the footnote when there is none, with the same stretch, so the buttons stay at
    // the trailing end. Just one of the two is shown at a time; whoever shows or hides the
    // footnote must do the opposite here.
    footnoteSpace_ = new QWidget(footer_);
    footnoteSpace_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    footerRow->addWidget(footnoteSpace_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);
    footerRow->addLayout(buttons_);
    auto* footerLine = new QHBoxLayout;
    footerLine->setContentsMargins(0, 0, 0, 0);
    footerLine->addWidget(footer_, 1);
    // Room past the footer's widest stays on the trailing side, as under the body's column.
    footerLine->addStretch(0);
    outer->addLayout(footerLine);
    // What the footer holds glides to the places a change gives it; what comes or goes fades.
    footerMotion_ = new LayoutMotion(*footer_);

    placeSign();
}


// The two layouts themselves stay, so pointers taken from `content()` and `buttons()` remain good
// for filling them again.
void SetupPage::clearContent()
{
    discardItems(*content_);
    discardItems(*buttons_);
}

void SetupPage::setHeading(std::string title, std::string statement, std::optional<std::string> footnote,
                           const Animation* fade)
{
    // The same words again change nothing, so a stop may call this on every update without
    // starting a fade anew.
    if (title == heading_.title && statement == heading_.statement && footnote == heading_.footnote) return;
    heading_.title = std::move(title);
    heading_.statement = std::move(statement);
    // Compared before the next line overwrites the old footnote; after it the two could no longer
    // be told apart.
    const bool footnoteChanges = footnote != heading_.footnote;
    heading_.footnote = std::move(footnote);
    const std::string label = Copy::Setup::pageTitle(heading_.stop, setupCompanyName(model_).toStdString());
    // The sign stays and takes its new words, so the heading is heard once and keeps its place;
    // with `fade` each line that changes cross-fades where it stands.
    sign_->setTexts(label, heading_.title, heading_.statement,
                    fade ? crossFadingWords(*fade) : KestroveSign::WordsChange());
    if (!footnoteChanges) return;
    const auto showFootnote = [this] {
        // A footnote that goes keeps its words while it fades out.
        if (heading_.footnote) footnote_->setText(qt(*heading_.footnote));
        footnote_->setVisible(heading_.footnote.has_value());
        footnoteSpace_->setVisible(!heading_.footnote);
    };
    // Only for a footnote that stays and takes other words; one that comes or goes is left to the
    // footer's motion below. It must run before `showFootnote`, while the label still holds the
    // old words to fade from. `isVisibleTo` asks about the footer alone, so the answer is the same
    // when the page itself is not on screen.
    if (fade && heading_.footnote && footnote_->isVisibleTo(footer_))
        crossFadeText(*footnote_, qt(*heading_.footnote), *fade);
    if (fade)
        footerMotion_->play(*fade, showFootnote);
    else
        showFootnote();
}

// `change` runs once on either path, before this returns. Under Reduce Motion the footer is
// recorded first, then changed without animation, then compared with the record to find what went,
// what came and what stayed.
void SetupPage::playFooter(const Animation& animation, const std::function<void()>& change, bool animated)
{
    // With no animation wanted, with motion allowed, or with no footer on screen to fade, the
    // footer's own motion does the whole work.
    if (!animated || !reducesMotion() || !footer_->isVisible()) {
        footerMotion_->play(animation, change, animated);
        return;
    }
    // Under Reduce Motion nothing moves: the footer takes its end at once, what goes fading out
    // where it stood, what comes fading in at its place, and words that change cross-fading where
    // their view now stands.
    const Animation& fade = motion(animation, true);
    // What the footer lays out, not the pictures fading over it.
    const auto shown = [this] {
        std::vector<QWidget*> widgets;
        for (auto* child : footer_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(footer_) && !qobject_cast<ScreenSnapshot*>(child) &&
                child->objectName() != QLatin1String("leavingPicture"))
                widgets.push_back(child);
        return widgets;
    };
    // Taken before the change, as afterwards nothing tells which widgets were there. These
    // pointers are read again after `change` has run, so `change` may hide a widget or delete it
    // later, but must not delete it on the spot.
    const std::vector<QWidget*> were = shown();
    // Where each was drawn, a glide of the footer's under way included.
    std::vector<QRect> drawn;
    for (QWidget* widget : were) drawn.push_back(widget->geometry().translated(motionLookOf(*widget).offset.toPoint()));
    // Passes false so that the layout goes to its end without a glide; the fades below are added
    // on top of it.
    footerMotion_->play(fade, change, false);
    // A widget hidden by the change leaves a picture that fades at the place recorded for it,
    // since its own geometry may no longer be where it was last seen.
    for (std::size_t i = 0; i < were.size(); ++i)
        if (were[i]->isHidden())
            fadeOutSnapshot(*were[i], *footer_, fade, ScreenSnapshot::Picture::part)->setGeometry(drawn[i]);
    // Settles the new geometry now instead of at the next event loop pass; the centring below
    // needs the final places.
    footer_->layout()->activate();
    for (QWidget* widget : shown()) {
        // A widget missing from the record is new, so it starts at opacity 0 and fades in where it
        // stands.
        if (std::find(were.begin(), were.end(), widget) == were.end())
            changeLook(*widget, MotionLook{0, {}}, MotionLook{}, fade);
        // Words in the middle of a cross-fade are drawn by a view of their own, which does not
        // follow the layout. It keeps its size and is centred on the widget's new place.
        if (QWidget* words = fadingTextOf(*widget)) {
            QRect place = words->geometry();
            place.moveCenter(widget->geometry().center());
            words->setGeometry(place);
        }
    }
}

// Run once, from the constructor. Later changes go through `setHeading`, which must build the
// label and show the footnote in the same way.
void SetupPage::placeSign()
{
    SignContent sign;
    sign.label = Copy::Setup::pageTitle(heading_.stop, setupCompanyName(model_).toStdString());
    sign.title = heading_.title;
    sign.statement = heading_.statement;
    sign.size = 52;
    sign.stacked = true;
    sign.sublined = true;
    sign.statementColor = faint;
    sign_ = new KestroveSign(sign, nullptr, column_->parentWidget());
    sign_->setObjectName(QStringLiteral("setupSign"));
    // Index 0 puts the sign above the content layout, which is already in the column.
    column_->insertWidget(0, sign_);
    if (heading_.footnote) footnote_->setText(qt(*heading_.footnote));
    footnote_->setVisible(heading_.footnote.has_value());
    footnoteSpace_->setVisible(!heading_.footnote);
}

void SetupPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double margin = setupPageMargin(width());
    // Below 900 and above 1012 most resizes end here, without touching the layouts. The first may
    // too, as `margin_` starts at 40 and the constructor lays the page out with that margin.
    if (margin == margin_) return;
    margin_ = margin;
    const int m = static_cast<int>(margin);
    body_->layout()->setContentsMargins(m, 56, m, 24);
    footer_->layout()->setContentsMargins(m, 16, m, 16);
    // The bar grows with its margins, so the room between them stays at most 820: with a margin of
    // 90 the bar may reach 1000.
    footer_->setMaximumWidth(setupPageWidth + 2 * m);
}

void SetupPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::canvas, *this));
    // The footer's hairline runs over the bar's width inside the margins.
    const QRect bar = footer_->geometry();
    const int m = static_cast<int>(margin_);
    // The page paints this line itself, at the footer's top edge, beneath the child widgets. The
    // width is held at 0 or more for a bar narrower than its two margins.
    painter.fillRect(QRect(bar.left() + m, bar.top(), std::max(0, bar.width() - 2 * m), 1), resolve(P::line, *this));
}

// `action` must hold a function: it is called without a check, and calling an empty one throws.
// The connection has the button as its context, so it ends with the button.
StyledButton* setupPrimaryButton(const std::string& title, bool disabled, std::function<void()> action,
                                 QWidget* parent)
{
    auto* button = new StyledButton(PrimaryButtonStyle{}, parent);
    button->setObjectName(QStringLiteral("setupPrimary"));
    button->setText(qt(title));
    QFont font = button->font();
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setTrailingSymbol("return");
    button->setTrailingSymbolLook(6, 0.5, 12);
    button->setEnabled(!disabled);
    makeDefaultAction(*button);
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

StyledButton* setupQuietButton(const std::string& title, std::function<void()> action, QWidget* parent)
{
    auto* button = new StyledButton(GhostButtonStyle{}, parent);
    button->setText(qt(title));
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

// A trailing view passed in is given this label as its parent, which then owns it. The rule has
// the only stretch in the row, so it fills what the words and the trailing view leave.
SetupSectionLabel::SetupSectionLabel(const std::string& text, QWidget* trailing, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(qt(text));
    AccessibleActions::on(*this).heading();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* label = new ThemedLabel(QString(), P::text3, this);
    setCapitalsText(*label, text);
    label->setObjectName(QStringLiteral("sectionText"));
    label->setFont(spacedBrandFont(BrandFace::medium, 11, 2.42));
    // The heading says the words as written, not in the capitals drawn.
    AccessibleActions::on(*label).hidden();
    row->addWidget(label);
    auto* rule = new Hairline(this);
    // The rule's end follows the trailing view as that takes other words on a change's curve.
    LayoutMotion::setSizeFollows(*rule);
    row->addWidget(rule, 1, Qt::AlignVCenter);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing);
    }
}

// An empty label counts as none: the button then draws the symbol alone and takes the general copy
// wording as its accessible name.
SetupCopyButton::SetupCopyButton(std::string text, std::optional<std::string> label, QWidget* parent)
    : QAbstractButton(parent), text_(std::move(text)), label_(std::move(label))
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("setupCopy"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(qt(Copy::Setup::copy));
    // While copied its name says so; "Copy" after it would be a second state.
    AccessibleActions::on(*this).helpUntoldWhile([this] { return copied_; });
    setAccessibleName(label_ && !label_->empty() ? qt(*label_) : qt(Copy::Setup::copy));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { copy(); });
}

void SetupCopyButton::copy()
{
    Clipboard::copyPlainText(text_);
    setCopied(true);
    // Each copy waits on its own; a later one does not lengthen an earlier wait.
    QPointer<SetupCopyButton> self(this);
    motionExecutor(*this)->postAfter(std::chrono::milliseconds(1600), [self] {
        if (self) self->setCopied(false);
    });
}

const Animation& setupCopyMotion(bool copied, bool reduceMotion)
{
    return motion(copied ? Animation::brisk() : Animation::quick(), reduceMotion);
}

void SetupCopyButton::setCopied(bool copied)
{
    // A wait that ends after the button has already gone back to its plain look stops here and
    // starts no second fade.
    if (copied == copied_) return;
    copied_ = copied;
    setAccessibleName(copied_ ? QStringLiteral("Copied")
                              : (label_ && !label_->empty() ? qt(*label_) : qt(Copy::Setup::copy)));
    // From wherever the last change stood.
    delete copiedChange_;
    // The animation belongs to this object, so deleting the old one stops it; otherwise two
    // animations would write `copiedLevel_` in turn. The new one starts at the current level: a
    // button at 0.6 on its way in goes back from 0.6, without a jump.
    copiedChange_ = new QObject(this);
    QPointer<SetupCopyButton> self(this);
    animate(copiedChange_, setupCopyMotion(copied_, reducesMotion()), 0, copiedLevel_, copied_ ? 1 : 0, [self](double level) {
        if (!self) return;
        self->copiedLevel_ = level;
        self->update();
    });
    updateGeometry();
}

// Room for the wider of the label and "Copied", so the button keeps its width when the words
// change. Without a label it is 31 wide, the symbol and its two insets; a label 80 wide, if wider
// than "Copied", makes it 31 + 6 + 80 = 117.
QSize SetupCopyButton::sizeHint() const
{
    int width = 10 + 11 + 10;
    if (label_ && !label_->empty()) {
        const QFontMetrics metrics(systemFont(12, QFont::Medium));
        width += 6 + std::max(metrics.horizontalAdvance(qt(*label_)), metrics.horizontalAdvance(QStringLiteral("Copied")));
    }
    return {std::max(width, 30), 26};
}

void SetupCopyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(plate, resolve(isDown() ? P::pressed : P::raised, *this));
    const bool labelled = label_ && !label_->empty();
    const QFont font = systemFont(12, QFont::Medium);
    // The copied look replaces the plain one: each fades where it stands, the symbol going small
    // as it leaves and growing into place as it comes.
    const auto drawLook = [&](bool copied, double level) {
        if (level <= 0) return;
        const QString text = labelled ? (copied ? QStringLiteral("Copied") : qt(*label_)) : QString();
        const int textWidth = labelled ? QFontMetrics(font).horizontalAdvance(text) : 0;
        // The symbol, a gap of 6 and the words, centred together. Each look is measured with its
        // own words, so the two may start at different places while they cross.
        const double contentWidth = 11 + (labelled ? 6 + textWidth : 0);
        const double left = (width() - contentWidth) / 2;
        painter.save();
        painter.setOpacity(level);
        // Runs from half size to full: at level 0.5 the symbol is 8.25 wide, kept centred in its
        // 11-point slot so that it grows in place.
        const double side = 11 * (0.5 + 0.5 * level);
        drawSymbol(painter, copied ? "checkmark" : "doc.on.doc",
                   QRectF(left + (11 - side) / 2, (height() - side) / 2.0, side, side),
                   resolve(copied ? P::positive : P::text2, *this), 1.3);
        if (labelled) {
            painter.setFont(font);
            painter.setPen(resolve(P::text1, *this));
            painter.drawText(QRectF(left + 17, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        painter.restore();
    };
    // The two levels add up to 1, and a look at level 0 is skipped, so at rest one look is drawn.
    drawLook(false, 1 - copiedLevel_);
    drawLook(true, copiedLevel_);
}

SetupCodeBlock::SetupCodeBlock(const std::string& text, std::optional<std::string> file, const std::string& copyLabel,
                               double size, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("setupCodeBlock"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    if (file) {
        auto* name = new ThemedLabel(qt(*file), P::text3, this);
        name->setObjectName(QStringLiteral("codeFile"));
        QFont font = systemFont(11, QFont::Normal, FontDesign::monospaced);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        name->setFont(font);
        column->addWidget(name);
    }
    auto* code = new ThemedLabel(QString(), P::text1, this);
    code->setObjectName(QStringLiteral("codeText"));
    code->setFont(systemFont(size, QFont::Normal, FontDesign::monospaced));
    code->setTextFormat(Qt::RichText);
    // Six points between lines, as rich text is the one way a label spaces its lines.
    code->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                      .arg(static_cast<int>(size + 6 + size * 0.2))
                      .arg(qt(text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    code->setWordWrap(true);
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Gives a screen reader the plain text instead of the markup. The copy button below is also
    // given the text as it came in.
    code->setAccessibleName(qt(text));
    column->addWidget(code);
    row->addLayout(column, 1);
    row->addWidget(new SetupCopyButton(text, copyLabel, this), 0, Qt::AlignTop);
}

void SetupCodeBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(plate, resolve(P::sunken, *this));
    painter.setPen(QPen(resolve(P::line, *this), 1));
    painter.drawPath(plate);
}

namespace {

class StepNumber final : public QWidget {
public:
    StepNumber(int number, QWidget* parent) : QWidget(parent), number_(number)
    {
        setFixedSize(26, 26);
        // The steps are read in their order.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::text1, *this));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(resolve(P::canvas, *this));
        painter.setFont(brandFont(BrandFace::bold, 14));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

} // namespace

// The step takes over `detail` as its child. `spacing` lies between the title and the detail and
// loses its fraction, so 6.8 gives 6.
SetupStep::SetupStep(int number, const QString& title, double spacing, QWidget* detail, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("setupStep"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new StepNumber(number, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(static_cast<int>(spacing));
    auto* heading = new ThemedLabel(title, P::text1, this);
    heading->setObjectName(QStringLiteral("stepTitle"));
    heading->setFont(systemFont(15, QFont::DemiBold));
    heading->setWordWrap(true);
    column->addWidget(heading);
    if (detail) {
        detail->setParent(this);
        column->addWidget(detail);
    }
    row->addLayout(column, 1);
}

// `selection_` starts from `options_`, which works because `options_` is declared before it and so
// is initialised first. A click runs `action` and does not itself select the card; the owner
// answers with `setSelected` and `setSelection`. An empty `action` is allowed.
SetupChoiceCard::SetupChoiceCard(Options options, std::function<void()> action, QWidget* tile, QWidget* trailing,
                                 QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)), selection_(options_.selected ? 1 : 0)
{
    new FocusMarkOver(*this, 10);
    setObjectName(QStringLiteral("setupChoice"));
    setCheckable(false);
    setAccessibleName(joinSpoken({qt(options_.title), options_.detail ? qt(*options_.detail) : QString()},
                                 QStringLiteral(", ")));
    AccessibleActions::on(*this).oneElement(QAccessible::Button).selectable([this] { return options_.selected; });
    setAttribute(Qt::WA_Hover);
    hoverFade_ = new HoverFade(this, [this] { update(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options_.padding);
    row->setSpacing(options_.bordered ? 10 : 14);
    if (tile) {
        tile->setParent(this);
        // The tile, the words and the trailing view let the mouse through, so a press anywhere on
        // the card reaches the card. A control placed in one of them would get no clicks.
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(tile, 0, Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new ThemedLabel(qt(options_.title), P::text1, this);
    title->setObjectName(QStringLiteral("choiceTitle"));
    title->setFont(systemFont(15, QFont::DemiBold));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    if (options_.detail) {
        auto* detail = new ThemedLabel(qt(*options_.detail), options_.selected ? P::text2 : P::text3, this);
        detail->setObjectName(QStringLiteral("choiceDetail"));
        detail->setFont(systemFont(options_.detailSize));
        detail->setWordWrap(true);
        detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(detail);
        detail_ = detail;
    }
    row->addLayout(column, 1);
    if (trailing) {
        trailing->setParent(this);
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { if (action) action(); });
}

QSize SetupChoiceCard::sizeHint() const
{
    return layout()->sizeHint();
}

void SetupChoiceCard::setSelected(bool selected)
{
    // Announced only when the value differs, so an owner may set every card of a group again
    // without repeated notices.
    if (options_.selected != selected) AccessibleActions::selectionChanged(*this);
    options_.selected = selected;
}

void SetupChoiceCard::setSelection(double amount)
{
    // An animation that overshoots its end is held to the range, as `paintEvent` uses the amount
    // and its remainder as opacities.
    selection_ = std::clamp(amount, 0.0, 1.0);
    // The detail's ink eases with the edge, so the words do not switch ahead of the look.
    if (detail_)
        detail_->setColour(selection_ >= 1 ? P::text2 : selection_ <= 0 ? P::text3 : mix(P::text3, P::text2, selection_));
    update();
}

void SetupChoiceCard::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    hoverFade_->setOn(true);
}

void SetupChoiceCard::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    hoverFade_->setOn(false);
}

double SetupChoiceCard::hoverLevel() const
{
    return hoverFade_->level();
}

void SetupChoiceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Between the two looks the chosen edge fades in over the plain one.
    const double plain = 1 - selection_;
    // The wash fades out as the card becomes chosen, and a fully chosen card shows none. With a
    // selection of 0.25 and a hover level of 0.5 it is drawn at 0.75 × 0.5 = 0.375.
    if (hoverLevel() > 0 && plain > 0)
        painter.fillPath(plate, withOpacity(resolve(P::hover, *this), plain * hoverLevel()));
    if (options_.bordered && plain > 0) {
        painter.setPen(QPen(withOpacity(resolve(P::line, *this), plain), 1));
        painter.drawPath(plate);
    }
    // Drawn whether or not the card is bordered, so a card without a plain edge still gets one
    // when chosen. The accent reaches 0.4 at most; a selection of 0.5 draws it at 0.2.
    if (selection_ > 0) {
        painter.setPen(QPen(withOpacity(resolve(P::accent, *this), 0.4 * selection_), 1));
        painter.drawPath(plate);
    }
}

SetupDot::SetupDot(ThemedColor colour, int size, QWidget* parent) : QWidget(parent), colour_(colour)
{
    setFixedSize(size, size);
    // The words beside it tell the state it colours.
    AccessibleActions::on(*this).hidden();
}

void SetupDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(colour_, *this));
    painter.drawEllipse(QRectF(rect()));
}

ProjectKeyBullet::ProjectKeyBullet(std::string key, RouteColour route, double size, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), route_(route), size_(size)
{
    setFixedSize(static_cast<int>(size), static_cast<int>(size));
}

QSize ProjectKeyBullet::sizeHint() const
{
    return {static_cast<int>(size_), static_cast<int>(size_)};
}

// The fill stays through a later `setKey`, and nothing here takes it away, so a caller easing
// towards a route must end on that route's colour. The ink of the key follows the route, not the
// fill.
void ProjectKeyBullet::setFill(const QColor& fill)
{
    fill_ = fill;
    update();
}

void ProjectKeyBullet::setKey(std::string key, RouteColour route)
{
    if (key == key_ && route == route_) return;
    key_ = std::move(key);
    route_ = route;
    update();
}

void ProjectKeyBullet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_ ? *fill_ : toQColor(RGBA(Tokens::Route::hex(route_), 1)));
    painter.drawEllipse(QRectF(0, 0, size_, size_));
    QFont font = brandFont(BrandFace::bold, projectKeyFontSize(key_, size_));
    const QString text = qt(key_);
    // Shrinks to no less than 60% when the key does not fit the disc.
    const double room = size_ * 0.84;
    const double wide = QFontMetricsF(font).horizontalAdvance(text);
    // In a disc of 50 the room is 42: a key 60 wide is scaled by 0.7 and fits. One 84 wide would
    // need 0.5 but stops at 0.6, so a key wider than 1.4 times the disc still runs past its room.
    if (wide > room) font.setPointSizeF(std::max(font.pointSizeF() * room / wide, font.pointSizeF() * 0.6));
    painter.setFont(font);
    painter.setPen(contrastInk(route_));
    painter.drawText(QRectF(0, 0, size_, size_), Qt::AlignCenter, text);
}

} // namespace kestrove::app
