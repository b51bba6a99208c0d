/*
 * Builds a setup page with three columns, each a small painted card over a heading and a line, and
 * keeps the cards' words in step with the workspace. build makes the widgets once, leaving the
 * changeable lines blank and finding them again by object name; refresh then computes the words
 * through the HowItWorksModel functions and writes them in place. Changes to setup, projects or
 * the current company run refresh again, so no widget is rebuilt. The cards paint themselves in
 * dark colours whatever the app's appearance is, while the text below them uses ThemedLabel.
 */
#include "Kestrove/Setup/HowItWorksStop.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Setup/HowItWorksModel.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace H = Copy::Setup::HowItWorks;

// Each is taken from its token's dark side once, at program start, and not looked up again when
// painting, which suits cards that stay dark in either appearance.
const QColor boardBlack = darkSide(Tokens::Palette::signBoard);
const QColor softInk = darkSide(Tokens::Palette::text2);
const QColor grey = darkSide(Tokens::Palette::lineStrong);
const QColor yellow = darkSide(Tokens::Palette::accent);
const QColor plateColour = darkSide(Tokens::Palette::canvas);
const QColor actionPlate = darkSide(Tokens::Palette::raised);
const QColor attentionDark = darkSide(Tokens::Palette::attention);
const QColor infoDark = darkSide(Tokens::Palette::info);

// Plain text keeps a Project key or other copy holding markup characters from being read as rich
// text, which QLabel would otherwise guess at. The colour goes in through WindowText, the palette
// role QLabel draws its text with.
QLabel* cardText(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QFont cardTitleFont()
{
    return spacedBrandFont(BrandFace::bold, 17, -0.68);
}

// The board-black plate every sample card stands on; always dark.
class SampleCard final : public QWidget {
public:
    // Stacks a header, a white rule, middle and bottom. The equal stretches before and after
    // middle centre it in the room between the rule and bottom, however tall its content is. An
    // empty right leaves out the second header text. middle and bottom start empty, and the card
    // builders below fill them.
    SampleCard(const std::string& label, const std::string& right, QWidget* parent) : QWidget(parent)
    {
        // One height for every card lets the headings under the three columns start level.
        setFixedHeight(156);
        forceAppearance(*this, Appearance::dark);
        // The heading and explanation below it carry its meaning.
        AccessibleActions::on(*this).hidden();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->addWidget(cardText(drawnInCapitals(label), spacedBrandFont(BrandFace::medium, 9, 2.16), softInk, this));
        header->addStretch(1);
        if (!right.empty()) header->addWidget(cardText(qt(right), systemFont(9, QFont::Normal, FontDesign::monospaced), softInk, this));
        column->addLayout(header);
        column->addSpacing(6);
        auto* rule = new QWidget(this);
        rule->setFixedHeight(2);
        // A plain QWidget paints its palette's Window colour only with this on; without it the
        // rule would not show.
        rule->setAutoFillBackground(true);
        QPalette palette = rule->palette();
        palette.setColor(QPalette::Window, Qt::white);
        rule->setPalette(palette);
        column->addWidget(rule);
        column->addStretch(1);
        middle = new QVBoxLayout;
        middle->setSpacing(2);
        column->addLayout(middle);
        column->addStretch(1);
        bottom = new QVBoxLayout;
        bottom->setSpacing(0);
        column->addLayout(bottom);
    }

    QVBoxLayout* middle = nullptr;
    QVBoxLayout* bottom = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(plate, boardBlack);
    }
};

// A digit on a split-flap tile, a dot or ring, and a label, on its own plate.
class CountTile final : public QWidget {
public:
    CountTile(QString digit, QString label, bool dimmed, QWidget* parent)
        : QWidget(parent), digit_(std::move(digit)), label_(std::move(label)), dimmed_(dimmed)
    {
        setFixedHeight(38);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(plate, plateColour);
        const QRectF tile(7, 7, 18, 24);
        QPainterPath tilePath;
        tilePath.addRoundedRect(tile, 3, 3);
        // The clip rounds the corners of the two half fills and must be lifted before the dot and
        // label are drawn, since these lie outside the tile and would be cut away.
        painter.save();
        painter.setClipPath(tilePath);
        painter.fillRect(QRectF(tile.left(), tile.top(), tile.width(), tile.height() / 2), darkSide(Tokens::Palette::flapFace));
        // The tile runs from 7 to 31 and its centre is at 19, so each half is 12 high and the seam
        // falls in the middle of the 38 high plate.
        painter.fillRect(QRectF(tile.left(), tile.center().y(), tile.width(), tile.height() / 2), darkSide(Tokens::Palette::flapFaceDim));
        painter.restore();
        painter.setFont(brandFont(BrandFace::bold, 14));
        painter.setPen(dimmed_ ? darkSide(Tokens::Palette::text4) : darkSide(Tokens::Palette::flapText));
        painter.drawText(tile, Qt::AlignCenter, digit_);
        // The tile ends at 25, so the dot runs from 32 to 37 across and from 16.5 to 21.5 down,
        // level with the digit.
        const QRectF dot(tile.right() + 7, height() / 2.0 - 2.5, 5, 5);
        if (dimmed_) {
            painter.setPen(QPen(attentionDark, 1));
            painter.setBrush(Qt::NoBrush);
            // Pulled in by half the pen's width, so the ring's outer edge matches the filled
            // dot's.
            painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(yellow);
            painter.drawEllipse(dot);
        }
        painter.setFont(systemFont(10, QFont::DemiBold));
        painter.setPen(dimmed_ ? softInk : QColor(Qt::white));
        // Begins 4 past the dot, at 41, and stops 4 short of the plate's right edge.
        painter.drawText(QRectF(dot.right() + 4, 0, width() - dot.right() - 8, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label_);
    }

private:
    QString digit_;
    QString label_;
    bool dimmed_;
};

// A line of the waiting card: the symbol on its tone, the text, and the action word on a plate.
class WaitingLine final : public QWidget {
public:
    WaitingLine(std::string symbol, QColor tone, ThemedColor fill, QString text, QString action, bool rule,
                QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), tone_(tone), fill_(fill), text_(std::move(text)),
          action_(std::move(action)), rule_(rule)
    {
        // The content takes the top 20; with a rule come 8 of space and the 1 high line at the
        // bottom.
        setFixedHeight(rule ? 29 : 20);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(text_);
    }

    // Says another line in place.
    void setLine(std::string symbol, QString text, QString action)
    {
        // refresh sends its words again after each change it hears of, so equal words return
        // before a repaint is asked for.
        if (symbol == symbol_ && text == text_ && action == action_) return;
        symbol_ = std::move(symbol);
        text_ = std::move(text);
        action_ = std::move(action);
        setAccessibleName(text_);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(0, 0, 20, 20);
        QPainterPath squarePath;
        squarePath.addRoundedRect(square, 5, 5);
        painter.fillPath(squarePath, toQColor(fill_.resolved(Appearance::dark)));
        drawSymbol(painter, symbol_, square.adjusted(5.5, 5.5, -5.5, -5.5), tone_, 1.3);
        const QFont actionFont = systemFont(10, QFont::DemiBold);
        // The action word gets 7 on each side, and the plate sits against the right edge, so a
        // longer word takes its room from the text.
        const double actionWidth = QFontMetricsF(actionFont).horizontalAdvance(action_) + 14;
        const QRectF plate(width() - actionWidth, 2, actionWidth, 16);
        QPainterPath platePath;
        platePath.addRoundedRect(plate, 5, 5);
        painter.fillPath(platePath, actionPlate);
        painter.setFont(actionFont);
        painter.setPen(Qt::white);
        painter.drawText(plate, Qt::AlignCenter, action_);
        const QFont textFont = systemFont(11, QFont::DemiBold);
        painter.setFont(textFont);
        const double textWidth = plate.left() - 28 - 6;
        painter.drawText(QRectF(28, 0, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(textFont).elidedText(text_, Qt::ElideRight, textWidth));
        if (rule_) painter.fillRect(QRectF(0, height() - 1, width(), 1), actionPlate);
    }

private:
    std::string symbol_;
    QColor tone_;
    ThemedColor fill_;
    QString text_;
    QString action_;
    bool rule_;
};

QWidget* whereWorkStandsCard(QWidget* parent)
{
    auto* card = new SampleCard(std::string(H::places[0].title), "", parent);
    card->setObjectName(QStringLiteral("whereWorkStandsCard"));
    auto* line = cardText(qt(H::oneDecisionWaits), cardTitleFont(), Qt::white, card);
    line->setWordWrap(true);
    card->middle->addWidget(line);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    tiles->addWidget(new CountTile(QStringLiteral("1"), qt(H::decision), false, card));
    tiles->addWidget(new CountTile(QStringLiteral("0"), qt(H::blocked), true, card));
    card->bottom->addLayout(tiles);
    return card;
}

QWidget* waitingCard(QWidget* parent)
{
    auto* card = new SampleCard(std::string(H::places[1].title), "", parent);
    card->setObjectName(QStringLiteral("waitingCard"));
    // Symbol, text and action stay empty until refresh calls setLine; tone and fill are fixed
    // here, as setLine does not change them.
    auto* first = new WaitingLine("", attentionDark, Tokens::Palette::attentionFill, {}, {}, true, card);
    first->setObjectName(QStringLiteral("reviewLine"));
    card->middle->addWidget(first);
    auto* question = new WaitingLine("questionmark", infoDark, Tokens::Palette::infoFill, {}, qt(H::answer), false, card);
    question->setObjectName(QStringLiteral("questionLine"));
    card->bottom->addWidget(question);
    return card;
}

QWidget* briefCard(QWidget* parent)
{
    auto* card = new SampleCard(std::string(H::dailyBrief), std::string(H::briefTime), parent);
    card->setObjectName(QStringLiteral("briefCard"));
    card->middle->addWidget(cardText(qt(H::fourMoved), cardTitleFont(), Qt::white, card));
    card->middle->addWidget(cardText(qt(H::twoWait), cardTitleFont(), grey, card));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new SetupDot(Tokens::Palette::positive, 6, card), 0, Qt::AlignVCenter);
    auto* line = cardText({}, systemFont(10), softInk, card);
    line->setObjectName(QStringLiteral("briefLine"));
    row->addWidget(line, 1);
    card->bottom->addLayout(row);
    return card;
}

} // namespace

HowItWorksStop::HowItWorksStop(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("howItWorksStop"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    // Must come before refresh, which uses the three pointers that build sets without testing
    // them.
    build();
    refresh();
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::setup) refresh();
    });
    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        // Only these two store properties reach the cards' words, so other store changes cause no
        // work here.
        if (property == StoreProperty::projects || property == StoreProperty::currentCompany) refresh();
    });
}

void HowItWorksStop::build()
{
    auto* page = new SetupPage(model_, {SetupStop::howItWorks, std::string(H::heading), std::string(H::subheading),
                                        std::nullopt},
                               this);
    layout()->addWidget(page);
    page->content()->addSpacing(44);
    auto* places = new QHBoxLayout;
    places->setSpacing(20);
    for (std::size_t i = 0; i < H::places.size(); ++i) {
        auto* column = new QVBoxLayout;
        column->setSpacing(10);
        // The index picks the card, so the order of H::places has to match: the first two builders
        // also take their own title from places 0 and 1. Any further index gives the brief card.
        QWidget* card = i == 0 ? whereWorkStandsCard(page) : i == 1 ? waitingCard(page) : briefCard(page);
        column->addWidget(card);
        auto* heading = new ThemedLabel(qt(H::places[i].title), Tokens::Palette::text1, page);
        AccessibleActions::on(*heading).heading();
        heading->setObjectName(QStringLiteral("placeHeading"));
        heading->setFont(spacedBrandFont(BrandFace::bold, 22, -0.66));
        heading->setWordWrap(true);
        column->addWidget(heading);
        auto* line = new ThemedLabel(qt(H::places[i].line), Tokens::Palette::text2, page);
        line->setFont(systemFont(13));
        line->setWordWrap(true);
        column->addWidget(line);
        column->addStretch(1);
        places->addLayout(column, 1);
    }
    page->content()->addLayout(places);
    // The names must match those set in the card builders. WaitingLine has no Q_OBJECT macro, so
    // its two lines are looked up as plain QWidget and cast back in refresh.
    review_ = page->findChild<QWidget*>(QStringLiteral("reviewLine"));
    question_ = page->findChild<QWidget*>(QStringLiteral("questionLine"));
    brief_ = page->findChild<QLabel*>(QStringLiteral("briefLine"));

    page->buttons()->addWidget(setupQuietButton(std::string(Copy::Setup::skipForNow), [this] {
        model_.skipSetupStop();
    }, page));
    page->buttons()->addWidget(setupPrimaryButton(std::string(Copy::Setup::continueButton), false, [this] {
        model_.answerSetupStop(std::string(H::threePlacesSeen), true);
    }, page));
}

// The sample cards speak of the person's own Project and inviter; a change says it in place.
void HowItWorksStop::refresh()
{
    const auto& store = model_.store();
    // Gives the reference below something that lives to the end of the function when there is no
    // store.
    const std::vector<ProjectSummary> noProjects;
    const auto& projects = store ? store->projects() : noProjects;
    const auto company = store ? store->currentCompany() : std::nullopt;
    const auto setup = model_.setup();
    const std::string key = howItWorksSampleKey(setup, projects);
    const std::string inviter = inviterFirstName(company);
    // Absent setup and setup without a role both pass no role, which reviewLine treats as
    // software.
    const auto review = reviewLine(setup ? setup->role : std::nullopt, key);
    // Holds only while these names belong to widgets made as WaitingLine in waitingCard;
    // static_cast does no check.
    static_cast<WaitingLine*>(review_)->setLine(review.symbol, qt(review.text), qt(review.action));
    static_cast<WaitingLine*>(question_)->setLine("questionmark", qt(questionLine(inviter, key)), qt(H::answer));
    brief_->setText(qt(briefLine(key)));
}

} // namespace kestrove::app
