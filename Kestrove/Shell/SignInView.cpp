#include "Kestrove/Shell/SignInView.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/CoveringOverlay.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/ArrivalVideo.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Shell/SignInForm.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/Tokens.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <string_view>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <utility>

namespace kestrove::app {
namespace {

// How long the revealing state lasts before the video is taken down. The panel's own reveals must
// end within it: the longest over the video, 0.75 s of waiting and 0.6 s of fading, takes 1.35 s,
// and the backdrop takes 1.4 s.
constexpr auto revealSettles = std::chrono::seconds(2);
// The painting code and the reveal progress use arrays of three indexed alongside this one, so
// another line needs all of them enlarged.
constexpr std::array<const char*, 3> headlineLines{"Your platform", "for what", "comes next."};

QColor white(double opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QColor backdrop(double opacity)
{
    return ArrivalVideo::backdrop(opacity);
}

// A small tileable noise, made once: single pixels a little lighter or darker than what lies under.
const QPixmap& grain()
{
    // Built on the first call, which comes from a paint, because a pixmap needs the running GUI
    // application.
    static const QPixmap tile = [] {
        constexpr int side = 128;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // The fixed seed gives the same pattern on each run.
        std::minstd_rand random(20260317);
        std::uniform_int_distribution<int> alpha(0, 22);
        std::bernoulli_distribution light(0.5);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The format is premultiplied, so a colour channel may not exceed alpha. A value
                // equal to alpha is white at that strength and 0 is black: an alpha of 22 covers
                // about 9 percent.
                const int a = alpha(random);
                const int v = light(random) ? a : 0;
                image.setPixel(x, y, qRgba(v, v, v, a));
            }
        return QPixmap::fromImage(image);
    }();
    return tile;
}

// The panel's backdrop: colour layers, gradients and grain, with the seam line on its trailing edge.
class SignBackdrop final : public QWidget {
public:
    explicit SignBackdrop(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("signBackdrop"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A picture only: the panel's lines in front of it say what the sign says.
        AccessibleActions::on(*this).hidden();
        setProperty("shown", false);
        setProperty("drifting", false);
    }

    // The first revealed call starts the fade and the drift; later calls only change how the fade
    // is painted. By the time the video goes, the progress has reached 1, so both ways of painting
    // look the same and nothing jumps.
    void setArrival(bool revealed, bool overVideo)
    {
        overVideo_ = overVideo;
        if (revealed && !shown_) {
            shown_ = true;
            setProperty("shown", true);
            const bool reduce = reducesMotion();
            // Set before the animation starts, since every paint of the photograph scales by it.
            settleFrom_ = panelRevealMotion(reduce).photographFrom;
            animateReveal(this, backdropShowTiming(reduce), shownProgress_, [this](double progress) {
                shownProgress_ = progress;
                update();
            });
            if (!reduce) startDrift();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Over the video the whole backdrop fades in, so the video shows through it until then.
        // Without a video the colour is opaque from the start and only the photograph fades.
        painter.setOpacity(overVideo_ ? shownProgress_ : 1.0);
        const QRectF frame = rect();
        painter.fillRect(frame, backdrop(1));
        drawPhotograph(painter, frame);
        painter.fillRect(frame, backdrop(0.3));

        // Darkens the top and bottom, where the header and the name stand, and leaves the band
        // from 24 to 70 percent of the height clear.
        QLinearGradient vertical(frame.topLeft(), frame.bottomLeft());
        vertical.setColorAt(0, backdrop(0.5));
        vertical.setColorAt(0.24, backdrop(0));
        vertical.setColorAt(0.7, backdrop(0));
        vertical.setColorAt(1, backdrop(0.7));
        painter.fillRect(frame, vertical);

        // Darkens the left side and runs out at three quarters of the width; beyond that the
        // gradient stays at its last, clear colour.
        QLinearGradient across(frame.topLeft(), QPointF(frame.width() * 0.75, frame.top()));
        across.setColorAt(0, backdrop(0.5));
        across.setColorAt(1, backdrop(0));
        painter.fillRect(frame, across);

        QLinearGradient light(frame.topLeft(), QPointF(frame.width() * 0.6, frame.height() * 0.8));
        light.setColorAt(0, white(0.05));
        light.setColorAt(1, white(0));
        painter.fillRect(frame, light);

        painter.drawTiledPixmap(frame, grain());
        painter.fillRect(QRectF(frame.right() - 1, 0, 1, frame.height()), white(0.06));
    }

private:
    static const QPixmap& photograph()
    {
        static const QPixmap image(QStringLiteral(":/SignInBackdrop.jpg"));
        return image;
    }

    // Filling the frame, cropped; settling from 1.06 as it shows, and breathing while it drifts.
    void drawPhotograph(QPainter& painter, const QRectF& frame) const
    {
        const QPixmap& image = photograph();
        // Without the image the panel keeps its plain colour and gradients.
        if (image.isNull()) return;
        // Over the video the painter already carries the progress. Applying it here as well would
        // square it: 0.25 instead of 0.5 halfway through.
        const double opacity = overVideo_ ? 1.0 : shownProgress_;
        if (opacity <= 0) return;
        painter.save();
        // Clipped before the transforms below, so the clip stays the widget's frame while the
        // enlarged photograph runs past it.
        painter.setClipRect(frame);
        // The painter's opacity is absolute, not cumulative, so the value already set has to be
        // multiplied in.
        painter.setOpacity(painter.opacity() * opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scales about a point right of and above the centre, which therefore stays still while
        // the rest moves.
        const double drift = 1 + driftScale * drift_;
        const QPointF driftAnchor(frame.width() * 0.6, frame.height() * 0.35);
        painter.translate(driftAnchor);
        painter.scale(drift, drift);
        painter.translate(-driftAnchor);
        // Runs from the starting scale down to 1: from 1.06, half the progress gives 1.03. A
        // starting scale of 1, as with reduced motion, keeps it still.
        const double settle = settleFrom_ - (settleFrom_ - 1) * shownProgress_;
        painter.translate(frame.center());
        painter.scale(settle, settle);
        painter.translate(-frame.center());
        // A 1600 by 900 image in an 800 by 900 frame is drawn at full size and loses 400 on each
        // side.
        const QSizeF drawn = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawPixmap(QRectF(frame.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image,
                           QRectF(image.rect()));
        painter.restore();
    }

    // Between 1 and 1.04 and back, 40 s each way, for as long as the backdrop lives.
    void startDrift()
    {
        setProperty("drifting", true);
        auto* breathing = new QSequentialAnimationGroup(this);
        // The second half ends where the first begins, so the loop has no jump, and the easing
        // slows the movement at both turns.
        for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
            auto* half = new QVariantAnimation(breathing);
            half->setStartValue(from);
            half->setEndValue(to);
            half->setDuration(driftSeconds * 1000);
            half->setEasingCurve(QEasingCurve::InOutCubic);
            connect(half, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                drift_ = value.toDouble();
                // The photograph moves a fraction of a point a frame: only a visible step repaints.
                const double moved = std::abs(drift_ - drawnDrift_) * driftScale * std::max(width(), height());
                if (moved < 0.5) return;
                drawnDrift_ = drift_;
                update();
            });
            breathing->addAnimation(half);
        }
        // Loops without end, so the group is not deleted by stopping by itself; it goes with the
        // backdrop, its parent.
        breathing->setLoopCount(-1);
        breathing->start(QAbstractAnimation::DeleteWhenStopped);
    }

    static constexpr double driftScale = 0.04;
    static constexpr int driftSeconds = 40;

    bool shown_ = false;
    bool overVideo_ = false;
    double settleFrom_ = 1;
    double shownProgress_ = 0;
    double drift_ = 0;
    double drawnDrift_ = 0;
};

// The panel's words, and the brand bullet beside the name.
class PanelWords final : public QWidget {
public:
    // The area that the words, the bullet and the clock are all measured from. A panel of 1000 by
    // 700 gives 70, 48, 860 by 612; a panel too small gives an empty size, not a negative one.
    static QRectF wordsColumn(QSizeF panel)
    {
        const double inset = panel.width() * 0.07;
        return {inset, 48, std::max(0.0, panel.width() - 2 * inset), std::max(0.0, panel.height() - 48.0 - 40.0)};
    }
    static QFont headerFont() { return spacedBrandFont(BrandFace::medium, 11, 2.42); }
    static constexpr std::string_view headerWords = "People. Agents. Shared direction.";
    static QString headerText() { return drawnInCapitals(headerWords); }
    static double ruleTopIn(const QRectF& column) { return column.top() + QFontMetricsF(headerFont()).height() + 14; }
    static QFont nameFont() { return spacedBrandFont(BrandFace::bold, 34, -1.02); }
    static QFont smallFont() { return brandFont(BrandFace::roman, 13); }

    // Beside the name in the bottom row, a little above its centre.
    static QPoint bulletPlace(QSizeF panel, double bulletHeight)
    {
        const QRectF column = wordsColumn(panel);
        const QFontMetricsF nameMetrics(nameFont());
        const QFontMetricsF smallMetrics(smallFont());
        const double makerBaseline = column.bottom() - smallMetrics.descent();
        const double nameBottom = makerBaseline - smallMetrics.ascent() - 4;
        const double nameCentre = nameBottom - nameMetrics.height() / 2;
        return {static_cast<int>(column.left() + nameMetrics.horizontalAdvance(QStringLiteral("Kestrove")) + 4.42),
                static_cast<int>(nameCentre - bulletHeight / 2.0)};
    }

    explicit PanelWords(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("signWords"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The same 28.9 is counted in the check whether the statement fits beside the name.
        bullet_ = new KBullet(28.9, std::nullopt, this);
        // What the panel paints is heard where it is painted, in reading order. The header is
        // heard before the clock at its end, which is the panel's: so is the header's stand-in.
        header_ = paintedText(*parent, qt(headerWords));
        QStringList lines;
        for (const char* line : headlineLines) lines << QString::fromUtf8(line);
        headline_ = paintedText(*this, lines.join(QLatin1Char(' ')));
        wordmark_ = paintedText(*this, QStringLiteral("Kestrove by Tovra"));
        statement_ = paintedText(*this, QString(statementText()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // No listener is set yet at this point; placing the bullet skips the report until there is
        // one.
        placeBullet();
        placeTexts();
    }

    // Told how opaque the header and bottom rows are drawn, at once and whenever that changes.
    void onRowsShown(std::function<void(double)> rowsShown)
    {
        rowsShown_ = std::move(rowsShown);
        placeBullet();
    }

    // True when this call started the reveal.
    bool setArrival(bool revealed, bool overVideo)
    {
        overVideo_ = overVideo;
        // Over the video the bullet belongs to the video's arrival, not to the launch screen's move.
        bullet_->setObjectName(overVideo ? QStringLiteral("arrivalBullet") : QStringLiteral("brandBullet"));
        const bool starts = revealed && !appeared_;
        if (starts) {
            appeared_ = true;
            const bool reduce = reducesMotion();
            // Read by the painting, so it is chosen before the first animation step can ask for
            // one.
            moves_ = panelRevealMotion(reduce);
            animateReveal(this, panelAppearTiming(overVideo, reduce), appear_, [this](double progress) {
                appear_ = progress;
                // The bullet is a child widget, which the painter's opacity does not reach; it has
                // to follow each step separately.
                placeBullet();
                update();
            });
            // Each line has its own progress and delay, so they come in one after another.
            for (int index = 0; index < static_cast<int>(lines_.size()); ++index)
                animateReveal(this, headlineLineTiming(index, overVideo, reduce), lines_[index], [this, index](double progress) {
                    lines_[static_cast<std::size_t>(index)] = progress;
                    update();
                });
        }
        placeBullet();
        update();
        return starts;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        placeBullet();
        placeTexts();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const double width = this->width();
        const QRectF column = wordsColumn(size());
        // Without a video the header and bottom rows are there from the first paint; only the rule
        // and the headline are revealed.
        const double rows = overVideo_ ? appear_ : 1.0;

        // Header and rule.
        const auto label = headerFont();
        const QFontMetricsF labelMetrics(label);
        painter.setOpacity(rows);
        painter.setFont(label);
        painter.setPen(white(0.92));
        painter.drawText(QPointF(column.left(), column.top() + labelMetrics.ascent()), headerText());
        const double ruleTop = ruleTopIn(column);
        // Either the rule grows from the left at full strength or it fades in at full length. In a
        // column 860 wide, half the progress draws 430 of it in the first case.
        painter.setOpacity(moves_.ruleDraws ? 1.0 : appear_);
        painter.fillRect(QRectF(column.left(), ruleTop, column.width() * (moves_.ruleDraws ? appear_ : 1.0), 3), Qt::white);

        // Bottom row: the name with its bullet and maker, and the statement on the right.
        const auto name = nameFont();
        const auto small = smallFont();
        const QFontMetricsF nameMetrics(name);
        const QFontMetricsF smallMetrics(small);
        // The bottom row is measured upwards from the column's lower edge: first the maker's
        // baseline, then the name 4 above that line's top.
        const double makerBaseline = column.bottom() - smallMetrics.descent();
        const double nameBottom = makerBaseline - smallMetrics.ascent() - 4;
        const double nameBaseline = nameBottom - nameMetrics.descent();
        painter.setOpacity(rows);
        painter.setFont(name);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(column.left(), nameBaseline), QStringLiteral("Kestrove"));
        painter.setFont(small);
        painter.setPen(white(0.7));
        painter.drawText(QPointF(column.left(), makerBaseline), QStringLiteral("by Tovra"));
        const QString closing = statementText();
        // A panel too narrow for both keeps the name.
        if (statementFits(size())) {
            painter.setPen(white(0.62));
            // Two lines of height, matching the line break in the statement's text.
            const QRectF statement(column.left(), column.bottom() - 2 * smallMetrics.lineSpacing(), column.width(),
                                   2 * smallMetrics.lineSpacing());
            painter.drawText(statement, Qt::AlignRight | Qt::AlignBottom, closing);
        }

        // The headline, centred in what is left between the rule and the bottom row.
        const double size = headlineSize(width);
        const double top = ruleTop + 3 + 24;
        // The headline's space ends 24 above the top of the name's line.
        const double bottom = nameBottom - nameMetrics.height() - 24;
        std::array<QFont, 3> fonts;
        double blockHeight = 0;
        for (std::size_t index = 0; index < fonts.size(); ++index) {
            // Each line is measured at the common size first and then shrunk alone if it is too
            // wide. The letter spacing is a share of the size, so it shrinks along.
            const auto natural = spacedBrandFont(BrandFace::bold, size, size * -0.045);
            const double scale =
                headlineLineScale(QFontMetricsF(natural).horizontalAdvance(qt(headlineLines[index])), column.width());
            fonts[index] = spacedBrandFont(BrandFace::bold, size * scale, size * scale * -0.045);
            blockHeight += QFontMetricsF(fonts[index]).height();
        }
        // A block taller than the space starts at its top instead of moving up over the rule; what
        // is left over is cut off below.
        double lineTop = top + std::max(0.0, (bottom - top - blockHeight) / 2);
        painter.setPen(Qt::white);
        // The clip reaches 18 into the gap of 24 before the name, so the headline cannot touch it.
        // It stays set to the end of the paint, so anything drawn outside the headline's space has
        // to come earlier.
        painter.setClipRect(QRectF(column.left(), top, column.width(), std::max(0.0, bottom - top + 18)));
        for (std::size_t index = 0; index < fonts.size(); ++index) {
            const QFontMetricsF metrics(fonts[index]);
            painter.setOpacity(lines_[index]);
            painter.setFont(fonts[index]);
            // A line starts lower by the full rise and reaches its place as its progress reaches
            // 1.
            painter.drawText(QPointF(column.left(), lineTop + metrics.ascent() + moves_.lineRise * (1 - lines_[index])),
                             qt(headlineLines[index]));
            lineTop += metrics.height();
        }
    }

private:
    static QString statementText() { return QStringLiteral("A workspace for coordinating\npeople, agents and delivery."); }
    static bool statementFits(QSizeF panel)
    {
        const QFontMetricsF nameMetrics(nameFont());
        const double statementWidth = QFontMetricsF(smallFont()).boundingRect(QRectF(), 0, statementText()).width();
        return nameMetrics.horizontalAdvance(QStringLiteral("Kestrove")) + 4.42 + 28.9 + 16 + statementWidth <=
               wordsColumn(panel).width();
    }

    // The painted texts' places, for assistive technologies that show where a text is.
    void placeTexts()
    {
        const QRectF column = wordsColumn(size());
        const QFontMetricsF small(smallFont());
        const double header = QFontMetricsF(headerFont()).height();
        const double bottomRow = QFontMetricsF(nameFont()).height() + 4 + small.height();
        header_->setGeometry(QRectF(column.left(), column.top(), column.width(), header).toRect());
        const double top = ruleTopIn(column) + 3 + 24;
        headline_->setGeometry(
            QRectF(column.left(), top, column.width(), std::max(0.0, column.bottom() - bottomRow - 24 - top)).toRect());
        wordmark_->setGeometry(QRectF(column.left(), column.bottom() - bottomRow, column.width() / 2, bottomRow).toRect());
        const double statementWidth = small.boundingRect(QRectF(), 0, statementText()).width();
        statement_->setGeometry(QRectF(column.right() - statementWidth, column.bottom() - 2 * small.lineSpacing(),
                                       statementWidth, 2 * small.lineSpacing())
                                    .toRect());
        statement_->setVisible(statementFits(size()));
    }

    // Placed and faded with the rows here, never from a paint.
    void placeBullet()
    {
        bullet_->move(bulletPlace(size(), bullet_->sizeHint().height()));
        const double rows = overVideo_ ? appear_ : 1.0;
        bullet_->setOpacity(rows);
        if (rowsShown_) rowsShown_(rows);
    }

    std::function<void(double)> rowsShown_;

    KBullet* bullet_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* headline_ = nullptr;
    QWidget* wordmark_ = nullptr;
    QWidget* statement_ = nullptr;
    bool appeared_ = false;
    bool overVideo_ = false;
    PanelRevealMotion moves_;
    double appear_ = 0;
    std::array<double, 3> lines_{};
};

// The brand panel: its words over the backdrop, always in the dark appearance.
class SignPanel final : public QWidget {
public:
    // The stacking follows from the order here: the backdrop is made first and lies lowest, then
    // comes the clock, and the words are raised last. The clock has to exist before the words get
    // their listener, which is called at once.
    SignPanel(AppModel& model, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("signPanel"));
        setProperty("appeared", false);
        forceAppearance(*this, Appearance::dark);
        backdrop_ = new SignBackdrop(this);
        words_ = new PanelWords(this);
        clock_ = new KestroveClock(model, FlapSize::small, KestroveClock::Arrangement::stacked, Tokens::Palette::text3, this);
        clock_->setObjectName(QStringLiteral("signClock"));
        // The clock stands in the header row: over the video it arrives with the row's words.
        words_->onRowsShown([clock = clock_](double rows) { setMotionLook(*clock, {rows, {}, 1}); });
        // The words, which take no clicks, over the clock: read after it, as the panel shows them.
        words_->raise();
    }

    void setArrival(bool revealed, bool overVideo)
    {
        backdrop_->setArrival(revealed, overVideo);
        if (words_->setArrival(revealed, overVideo)) setProperty("appeared", true);
        // Hidden only while the video plays. It is stored before placing the clock, which decides
        // visibility from it.
        clockWaits_ = overVideo && !revealed;
        placeClock();
    }

protected:
    bool event(QEvent* event) override
    {
        // The clock asks for another size when its time takes more or fewer tiles, and on each
        // frame of the change: placed by hand, it is placed again, else it would be cut off.
        if (event->type() == QEvent::LayoutRequest) placeClock();
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent*) override
    {
        // Both children fill the panel, so positions taken from the words' column are valid in the
        // panel as well.
        backdrop_->setGeometry(rect());
        words_->setGeometry(rect());
        placeClock();
    }

private:
    // At the end of the header row, above the rule, where the header's words leave room for it.
    void placeClock()
    {
        const QRectF column = PanelWords::wordsColumn(size());
        const QSize clock = clock_->sizeHint();
        const double words = QFontMetricsF(PanelWords::headerFont()).horizontalAdvance(PanelWords::headerText());
        const bool fits = words + 24 + clock.width() <= column.width();
        clock_->setVisible(fits && !clockWaits_);
        const double bottom = PanelWords::ruleTopIn(column) - 10;
        clock_->setGeometry(static_cast<int>(column.right() - clock.width()), static_cast<int>(bottom - clock.height()),
                            clock.width(), clock.height());
    }

    SignBackdrop* backdrop_ = nullptr;
    PanelWords* words_ = nullptr;
    KestroveClock* clock_ = nullptr;
    bool clockWaits_ = false;
};

// The form column's shadow on the panel while it slides in.
class FormShadow final : public QWidget {
public:
    explicit FormShadow(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("formShadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A shade, not a thing to read.
        AccessibleActions::on(*this).hidden();
    }
    // Hides the widget at 0, so nothing is painted once the form has arrived.
    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        setVisible(opacity > 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Runs from the right edge, where the form begins, to the left, so the shade is darkest
        // beside the form.
        QLinearGradient fade(QPointF(width(), 0), QPointF(0, 0));
        QColor black(Qt::black);
        black.setAlphaF(static_cast<float>(opacity_));
        fade.setColorAt(0, black);
        black.setAlphaF(0);
        fade.setColorAt(1, black);
        painter.fillRect(rect(), fade);
    }

private:
    double opacity_ = 0;
};

// Over the whole window while the video plays: any click skips, and so does its button. The
// screen beneath is not there yet for the eye, so neither Tab nor a screen reader finds it.
class SkipLayer final : public CoveringOverlay {
public:
    // The attribute that lets clicks through also serves as the state of leaving: both fades check
    // it at each step, so only the one that fits the current state changes the opacity.
    SkipLayer(std::function<void()> skip, QWidget* parent) : CoveringOverlay(parent), skip_(std::move(skip))
    {
        setObjectName(QStringLiteral("skipLayer"));
        button_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, this);
        button_->setText(QStringLiteral("Skip intro"));
        button_->setObjectName(QStringLiteral("skipIntro"));
        // A click skips without taking the keyboard from the field the form gave it to.
        button_->setFocusPolicy(Qt::TabFocus);
        button_->setProperty("shown", false);
        // Over the dark video whatever the app's appearance.
        forceAppearance(*button_, Appearance::dark);
        opacity_ = new QGraphicsOpacityEffect(button_);
        opacity_->setOpacity(0);
        button_->setGraphicsEffect(opacity_);
        connect(button_, &QPushButton::clicked, this, [this] { skip_(); });
    }

    void appear()
    {
        // Ends the leaving state first; a fade-out still running then stops changing the opacity
        // and no longer hides the layer.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        show();
        raise();
        // The button fades in the first time only. When the video plays again it is there at once.
        if (button_->property("shown").toBool()) {
            opacity_->setOpacity(1);
            return;
        }
        button_->setProperty("shown", true);
        animateReveal(this, skipButtonTiming(), 0, [this](double progress) {
            // A skip during the fade-in starts the fade-out; without this check both would set the
            // opacity.
            if (!leaving()) opacity_->setOpacity(progress);
        });
    }
    // Fades out with the reveal, taking no more clicks, then hides.
    void leave()
    {
        // Called for every state other than playing, so it has to do nothing when the layer was
        // not shown or is already on its way out.
        if (isHidden() || leaving()) return;
        setAttribute(Qt::WA_TransparentForMouseEvents);
        stopCovering();
        // Starts from the present opacity, so a button only 0.4 visible fades from 0.4, with 0.2
        // halfway, and does not flash up first.
        const double from = opacity_->opacity();
        animateReveal(this, formRevealTiming(), 0, [this, from](double progress) {
            if (!leaving()) return;
            opacity_->setOpacity(from * (1 - progress));
            if (progress >= 1) hide();
        });
    }
    bool leaving() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const auto size = button_->sizeHint();
        button_->setGeometry(width() - size.width() - 24, height() - size.height() - 24, size.width(), size.height());
    }
    // Clicks beside the button arrive here, while the button reports its own. A repeated skip has
    // no effect, since finishing acts only while the video plays.
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        skip_();
    }

private:
    std::function<void()> skip_;
    QPushButton* button_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
};

} // namespace

// The video's end, the button and a click anywhere can all come here; the state check lets the
// first one through and ignores the rest. Setting the state makes the view start its reveal.
void finishArrival(AppModel& model)
{
    if (model.signInArrival() != SignInArrival::playing) return;
    model.setSignInArrival(SignInArrival::revealing);
    QPointer<AppModel> held(&model);
    // The model may be gone or in another state when the time is up, so both are checked: a video
    // that plays again by then is not taken down.
    model.executor()->postAfter(revealSettles, [held] {
        if (held && held->signInArrival() == SignInArrival::revealing) held->setSignInArrival(SignInArrival::none);
    });
}

// Follows the panel's width between two limits: 600 gives 63, widths below about 419 give 44 and
// widths above about 876 give 92.
double headlineSize(double panelWidth)
{
    return std::clamp(panelWidth * 0.105, 44.0, 92.0);
}

double headlineLineScale(double naturalWidth, double availableWidth)
{
    if (naturalWidth <= availableWidth || naturalWidth <= 0) return 1;
    return std::max(0.6, availableWidth / naturalWidth);
}

// While the video plays the form is transparent and shifted by its own width, just outside the
// window. Revealing and none differ only in whether the panel counts as over the video, so the
// form's end position is the same for both.
ArrivalLayout arrivalLayout(SignInArrival arrival, double formWidth)
{
    if (arrival == SignInArrival::playing) return {false, true, 0, formWidth, 0.35, true};
    return {true, arrival == SignInArrival::revealing, 1, 0, 0, false};
}

// The skip layer's fade-out uses this timing too, so the button goes as the form comes in.
RevealTiming formRevealTiming()
{
    return {0, ArrivalVideo::reveal().duration, RevealEase::standard};
}

ArrivalSource ArrivalSource::bundled()
{
    return {ArrivalVideo::resourceURL(), makeMediaArrivalPlayer};
}

RevealTiming skipButtonTiming()
{
    return {0.6, 0.4, RevealEase::easeOut};
}

// Over the video the panel's words wait 0.75 s; otherwise they start at once.
RevealTiming panelAppearTiming(bool overVideo, bool reduceMotion)
{
    if (reduceMotion) return {0, 0.12, RevealEase::easeInOut};
    return {overVideo ? 0.75 : 0, 0.6, RevealEase::easeOut};
}

// Lines follow each other by 0.07 s. Over the video the third starts at 1.01 s and ends at 1.19 s.
// With reduced motion they all fade together.
RevealTiming headlineLineTiming(int index, bool overVideo, bool reduceMotion)
{
    if (reduceMotion) return {0, 0.12, RevealEase::easeInOut};
    return {0.07 * index + (overVideo ? 0.87 : 0.12), 0.18, RevealEase::standard};
}

RevealTiming backdropShowTiming(bool reduceMotion)
{
    if (reduceMotion) return {0, 0.12, RevealEase::easeInOut};
    return {0, 1.4, RevealEase::easeOut};
}

// With reduced motion the headline does not rise, the photograph does not settle and the rule
// fades instead of growing.
PanelRevealMotion panelRevealMotion(bool reduceMotion)
{
    if (reduceMotion) return {0, 1, false};
    return {};
}

// The children are made before the first arrival handling, which places all of them. The skip
// layer comes last, above the others.
SignInView::SignInView(AppModel& model, QWidget* parent, ArrivalSource arrival)
    : QWidget(parent)
    , model_(model)
    , arrival_(std::move(arrival))
{
    panel_ = new SignPanel(model_, this);
    shadow_ = new FormShadow(this);
    form_ = new SignInForm(model_, this);
    skipLayer_ = new SkipLayer([model = QPointer<AppModel>(&model_)] {
        if (model) finishArrival(*model);
    }, this);
    skipLayer_->hide();
    // Set before the first handling so that a screen opened after the video has no change to
    // animate: the form stands in place at once.
    shownArrival_ = model_.signInArrival();
    revealProgress_ = shownArrival_ == SignInArrival::playing ? 0 : 1;
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::signInArrival) arrivalChanged();
    });
    arrivalChanged();
}

SignInView::~SignInView() = default;

// Only the step from playing to another state slides the form in. Going from revealing to none
// keeps the progress and takes the video down.
void SignInView::arrivalChanged()
{
    const auto arrival = model_.signInArrival();
    const auto layout = arrivalLayout(arrival, signInFormWidth);
    if (arrival == SignInArrival::playing) {
        setRevealProgress(0);
    } else if (shownArrival_ == SignInArrival::playing) {
        animateReveal(this, formRevealTiming(), revealProgress_, [this](double progress) {
            // A video that starts again takes the form back out at once.
            if (shownArrival_ != SignInArrival::playing) setRevealProgress(progress);
        });
    }
    // Stored after the comparison above, which needs the former state; the animation steps read
    // the new one.
    shownArrival_ = arrival;
    showVideo(arrival != SignInArrival::none);
    static_cast<SignPanel*>(panel_)->setArrival(layout.revealed, layout.overVideo);
    if (layout.skipLayer)
        static_cast<SkipLayer*>(skipLayer_)->appear();
    else
        static_cast<SkipLayer*>(skipLayer_)->leave();
    // Needed even when the progress has not changed, because a video made just above has no
    // geometry yet.
    place();
}

// Keeps an existing video through the reveal, so it goes on showing behind the panel as that fades
// in. A source without an address shows none.
void SignInView::showVideo(bool shown)
{
    if (!shown || !arrival_.url) {
        // Taken down: it ends without calling back.
        delete video_.data();
        return;
    }
    if (video_) return;
    video_ = new ArrivalVideoView(arrival_.makePlayer(*arrival_.url), model_.executor(), this);
    video_->setOnEnd([model = QPointer<AppModel>(&model_)] {
        if (model) finishArrival(*model);
    });
    AccessibleActions::on(*video_).hidden();
    // Behind the panel and the form. The panel paints nothing opaque while the video plays, so the
    // video is seen through it.
    video_->lower();
    video_->show();
}

void SignInView::setRevealProgress(double progress)
{
    revealProgress_ = progress;
    place();
}

// Sets all geometry from the window's size and the reveal progress, so a resize in the middle of
// the reveal lands on the right step. For a form 400 wide, a progress of 0.25 gives an offset of
// 300 and an opacity of 0.25.
void SignInView::place()
{
    // Between the playing layout (0) and the revealed one (1).
    const auto hidden = arrivalLayout(SignInArrival::playing, signInFormWidth);
    const auto shown = arrivalLayout(SignInArrival::none, signInFormWidth);
    const auto between = [this](double from, double to) { return from + (to - from) * revealProgress_; };
    const double opacity = between(hidden.formOpacity, shown.formOpacity);
    const int offset = static_cast<int>(between(hidden.formOffset, shown.formOffset) + 0.5);
    // A window narrower than the form leaves the panel no width, and the form keeps its own and
    // runs past the right edge.
    const int formLeft = std::max(0, width() - static_cast<int>(signInFormWidth));

    panel_->setGeometry(0, 0, formLeft, height());
    form_->setGeometry(formLeft + offset, 0, static_cast<int>(signInFormWidth), height());
    if (opacity >= 1) {
        // Removing the effect also deletes it, so the form at rest is painted directly and not
        // through an offscreen image.
        form_->setGraphicsEffect(nullptr);
    } else {
        // The effect from the previous step is used again; installing a new one each time would
        // delete and rebuild it on every frame.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(form_->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(form_);
            form_->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    }
    constexpr int shadowRadius = 30;
    shadow_->setGeometry(formLeft + offset - shadowRadius, 0, shadowRadius, height());
    // Multiplied by the form's opacity, the shade is 0 at both ends and appears only on the way:
    // at half the progress it is 0.175 times 0.5, about 0.09.
    static_cast<FormShadow*>(shadow_)->setOpacity(between(hidden.formShadowOpacity, shown.formShadowOpacity) * opacity);
    // Centred in the window, then over the panel once the form is in.
    if (video_) video_->setGeometry(rect().translated(static_cast<int>(-signInFormWidth / 2 * revealProgress_), 0));
    skipLayer_->setGeometry(rect());
    if (skipLayer_->isVisible()) skipLayer_->raise();
}

void SignInView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SignInView::paintEvent(QPaintEvent*)
{
    // Under the form while it slides in: the window colour.
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::canvas, *this));
}

} // namespace kestrove::app
