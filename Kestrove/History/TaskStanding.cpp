#include "Kestrove/History/TaskStanding.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleFocus.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/History/QuietLine.h"
#include "Kestrove/History/StandingRoute.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyStanding.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr ThemedColor signInk(double opacity)
{
    return ThemedColor("#FFFFFF", opacity);
}

// A plain button that is just its text.
class StandingTimeButton final : public QAbstractButton {
public:
    StandingTimeButton(ThemedColor colour, QWidget* parent) : QAbstractButton(parent), colour_(colour)
    {
        new FocusMarkOver(*this, 6);
        setFont(systemFont(12));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 1, metrics.height()};
    }
    // Narrower than its text, the time is cut short with an ellipsis.
    QSize minimumSizeHint() const override { return {std::min(sizeHint().width(), 40), sizeHint().height()}; }
    // On its way from one width to another: the words cut for the first fade into those cut for
    // the second, what both show staying; none at rest.
    void showBetween(std::optional<std::pair<int, int>> widths, double progress = 0)
    {
        between_ = widths;
        progress_ = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor ink = resolve(colour_, *this);
        if (underMouse() || isDown()) ink.setAlphaF(std::min(1.0, ink.alphaF() * 1.4));
        painter.setPen(ink);
        painter.setFont(font());
        const QFontMetrics metrics(font());
        const QPointF start(0, metrics.ascent());
        if (!between_) {
            painter.drawText(start, metrics.elidedText(text(), Qt::ElideRight, width()));
            return;
        }
        const QString was = metrics.elidedText(text(), Qt::ElideRight, between_->first);
        const QString will = metrics.elidedText(text(), Qt::ElideRight, between_->second);
        qsizetype same = 0;
        while (same < was.size() && same < will.size() && was[same] == will[same]) ++same;
        painter.drawText(start, will.left(same));
        const QPointF rest = start + QPointF(metrics.horizontalAdvance(will.left(same)), 0);
        painter.setOpacity(1 - progress_);
        painter.drawText(rest, was.mid(same));
        painter.setOpacity(progress_);
        painter.drawText(rest, will.mid(same));
    }
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    ThemedColor colour_;
    std::optional<std::pair<int, int>> between_;
    double progress_ = 1;
};

struct FactLook {
    ThemedColor symbol;
    ThemedColor text;
    QFont font;
};

FactLook factLook(StandingSurface surface, bool recorded)
{
    if (surface == StandingSurface::page)
        return recorded ? FactLook{P::text2, P::text1, systemFont(13, QFont::Medium)}
                        : FactLook{P::text3, P::text3, systemFont(13)};
    return recorded ? FactLook{signInk(0.9), signInk(0.92), systemFont(12.5)}
                    : FactLook{signInk(0.45), signInk(0.55), systemFont(12.5)};
}

QWidget* factsRow(const std::array<StandingFactContent, 4>& content, StandingSurface surface,
                  std::array<StandingFact*, 4>& facts, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("standingFacts"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (std::size_t index = 0; index < facts.size(); ++index) {
        facts[index] = new StandingFact(content[index], surface, row);
        layout->addWidget(facts[index], 1, Qt::AlignTop);
    }
    return row;
}

} // namespace

// ---- One fact -------------------------------------------------------------------------------------

StandingFact::StandingFact(StandingFactContent fact, StandingSurface surface, QWidget* parent)
    : QWidget(parent), fact_(std::move(fact)), surface_(surface)
{
    setObjectName(QStringLiteral("standingFact"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const bool page = surface_ == StandingSurface::page;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    const double size = page ? 10 : 9.5;
    label_ = new ThemedLabel(QString(), page ? P::text3 : signInk(0.5), this);
    label_->setObjectName(QStringLiteral("standingFactLabel"));
    label_->setFont(spacedBrandFont("HaasGrotTextTrial-65Medium", size, size * 0.22));
    column->addWidget(label_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    symbol_ = new SymbolView(std::string(), 11, P::text3, this);
    symbol_->setWeight(1.15);
    symbol_->setContentsMargins(0, 2, 0, 0);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    value_ = new ThemedLabel(QString(), P::text3, this);
    value_->setObjectName(QStringLiteral("standingFactValue"));
    value_->setWordWrap(true);
    row->addWidget(value_, 1, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    apply();
}

void StandingFact::setFact(StandingFactContent fact, const Animation* fade)
{
    if (fact == fact_) return;
    fact_ = std::move(fact);
    // The same views take the new look, so that the old one can fade out over them.
    if (fade)
        crossFadeWords(*this, [this] { apply(); }, *fade);
    else
        apply();
}

void StandingFact::apply()
{
    const FactLook look = factLook(surface_, fact_.recorded);
    setCapitalsText(*label_, fact_.label);
    symbol_->setName(std::string(standingFactSymbol(fact_, surface_)));
    symbol_->setColour(look.symbol);
    value_->setColour(look.text);
    value_->setFont(look.font);
    value_->setText(qt(fact_.text));
    setAccessibleName(qt(fact_.label + ", " + fact_.text));
}

// ---- The confidence line --------------------------------------------------------------------------

ConfidenceLine::ConfidenceLine(AppModel& model, StandingSurface surface, QWidget* parent)
    : QWidget(parent), model_(model), surface_(surface)
{
    setObjectName(QStringLiteral("confidenceLine"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    level_ = new ThemedLabel(QString(), P::text1, this);
    level_->setObjectName(QStringLiteral("confidenceLevel"));
    level_->setFont(systemFont(12, QFont::DemiBold));
    // One line: in a column narrower than its words (the last stop's) it is cut with an ellipsis,
    // its words still heard whole in the line's name.
    level_->setElided(true);
    row->addWidget(level_, 0, Qt::AlignVCenter);
    auto* time = new StandingTimeButton(surface_ == StandingSurface::board ? signInk(0.55) : P::text3, this);
    time->setObjectName(QStringLiteral("confidenceTime"));
    // The click flips the reference, which sets this line's content again while the button is
    // still being clicked: the button stays and only its text changes.
    connect(time, &QAbstractButton::clicked, this, [this] { model_.toggleTimeReference(); });
    row->addWidget(time, 0, Qt::AlignVCenter);
    // Tab onto the time is heard as the line, whose press it is.
    focusHeardAsElement(*time);
    time_ = time;
    time_->hide();
}

QAbstractButton* ConfidenceLine::timeButton() const noexcept
{
    return content_.time ? time_ : nullptr;
}

void ConfidenceLine::followWidth(int to, double progress)
{
    QLayout* row = layout();
    auto* time = static_cast<StandingTimeButton*>(time_);
    if (progress >= 1) {
        if (parts_.empty()) return;
        parts_.clear();
        time->showBetween(std::nullopt);
        row->setEnabled(true);
        row->setGeometry(rect());
        return;
    }
    if (progress <= 0 || parts_.empty()) {
        // Laid out once for the width it goes to; its parts travel there from where they stand.
        std::vector<std::pair<QWidget*, QRect>> stood;
        for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!part->isHidden()) stood.emplace_back(part, part->geometry());
        parts_.clear();
        row->setEnabled(true);
        row->setGeometry(QRect(0, 0, to, height()));
        for (const auto& [part, was] : stood) {
            parts_.push_back({part, was, part->geometry()});
            part->setGeometry(was);
        }
        row->setEnabled(false);
    }
    const auto between = [progress](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * progress)); };
    for (const PartWay& way : parts_) {
        if (!way.part) continue;
        way.part->setGeometry(between(way.from.x(), way.to.x()), between(way.from.y(), way.to.y()),
                              between(way.from.width(), way.to.width()), between(way.from.height(), way.to.height()));
        if (way.part == time_) time->showBetween(std::pair{way.from.width(), way.to.width()}, progress);
    }
}

void ConfidenceLine::setContent(ConfidenceLineContent content)
{
    if (built_ && content == content_) return;
    const bool symbolChanged = !built_ || content.symbol != content_.symbol || content.tone != content_.tone;
    content_ = std::move(content);
    built_ = true;
    const ThemedColor& tone = toneColor(content_.tone);
    // The board is dark in both appearances: it takes the tone's dark value.
    const ThemedColor ink = surface_ == StandingSurface::board ? ThemedColor(tone.dark, tone.dark) : tone;
    if (!symbol_) {
        auto* symbol = new SymbolView(content_.symbol, 11, ink, this);
        symbol->setObjectName(QStringLiteral("confidenceSymbol"));
        symbol->setWeight(1.3);
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, symbol, 0, Qt::AlignVCenter);
        symbol_ = symbol;
    } else if (symbolChanged) {
        // Another level takes the same symbol view, so that it stays shown where it stands.
        symbol_->setName(content_.symbol);
        symbol_->setColour(ink);
    }
    level_->setColour(ink);
    level_->setText(qt(content_.levelText));
    time_->setVisible(content_.time.has_value());
    time_->setText(content_.time ? qt(*content_.time) : QString());
    time_->setToolTip(qt(content_.timeHelp));
    // The board's separating dot is drawn, not said: "Observed, last confirmed …".
    QString saidTime = time_->text();
    if (saidTime.startsWith(QChar(0x00B7))) saidTime = saidTime.mid(1).trimmed();
    time_->setAccessibleName(saidTime);
    time_->updateGeometry();
    setToolTip(qt(content_.help));
    setAccessibleName(joinSpoken({qt(content_.levelText), content_.time ? saidTime : QString()}, QStringLiteral(", ")));
    // Its press is the time's: what the time's help says of it (that it switches the clock) is
    // heard after the record's message, which a help of the level text alone would say again.
    const QString message = content_.help == content_.levelText ? QString() : qt(content_.help);
    setAccessibleDescription(content_.time ? joinSpoken({message, qt(content_.timeHelp)}, QStringLiteral(". ")) : QString());
    // One element: its parts are heard only in its name, and its press is the time's.
    auto& heard = AccessibleActions::on(*this).oneElement(content_.time ? QAccessible::Button : QAccessible::StaticText);
    heard.pressable(content_.time ? std::function<void()>([this] { model_.toggleTimeReference(); }) : std::function<void()>());
    updateGeometry();
}

// ---- Shared -----------------------------------------------------------------------------------------

StandingView::StandingView(AppModel& model, StandingSurface surface, TaskDetail task,
                           std::optional<ProjectDetail> project, QWidget* parent)
    : QWidget(parent), model_(model), surface_(surface), task_(std::move(task)), project_(std::move(project))
{
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference && confidence_) confidence_->setContent(confidenceNow());
    });
}

void StandingView::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    task_ = std::move(task);
    project_ = std::move(project);
    apply();
}

ConfidenceLineContent StandingView::confidenceNow() const
{
    return confidenceLine(task_.confidence, surface_, model_.timeReference(), platform::userLocale(),
                          platform::currentZoneIdentifier());
}

std::vector<Stage> StandingView::stops() const
{
    return standingStops(task_.stage, project_ ? &*project_ : nullptr);
}

// ---- The page -------------------------------------------------------------------------------------

TaskStanding::TaskStanding(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent)
    : StandingView(model, StandingSurface::page, std::move(task), std::move(project), parent)
{
    setObjectName(QStringLiteral("taskStanding"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    confidence_ = new ConfidenceLine(model_, StandingSurface::page, nullptr);
    route_ = new StandingRoute(model_, {}, confidence_, this);
    // Hanging beside a stop or fitting the last one's column, the line takes its new width with the
    // move.
    route_->setDetailFollows([line = confidence_](int, int to, double progress) { line->followWidth(to, progress); });
    // The route says where the Task stands; the line under its stop, how sure that is.
    AccessibleActions::on(*route_).readsApart(*confidence_);
    column->addWidget(route_);

    factsBlock_ = new QWidget(this);
    factsBlock_->setObjectName(QStringLiteral("standingFactsBlock"));
    auto* facts = new QVBoxLayout(factsBlock_);
    facts->setContentsMargins(0, 0, 0, 0);
    facts->setSpacing(18);
    facts->addWidget(new Hairline(P::line, factsBlock_));
    facts->addWidget(factsRow(standingFacts(task_.deliveryFacts), StandingSurface::page, facts_, factsBlock_));
    column->addWidget(factsBlock_);

    quiet_ = new QuietLine(std::string(Copy::TaskPage::noDeliveryFacts), this);
    quiet_->setObjectName(QStringLiteral("standingQuietLine"));
    quiet_->setContentsMargins(5, 0, 0, 0);
    column->addWidget(quiet_);
    // Three levels down are the facts, whose words can wrap to another height as one changes.
    blocks_ = new LayoutMotion(*this, {.depth = 3});
    apply();
}

void TaskStanding::apply()
{
    confidence_->setContent(confidenceNow());
    auto shownStops = stops();
    const bool hangs = confidenceHangs(shownStops, task_.stage);
    route_->setInputs({std::move(shownStops), task_.stage, task_.project.routeColour, task_.stageChangedAt,
                       StandingSurface::page, 24, hangs});
    const auto content = standingFacts(task_.deliveryFacts);
    const auto flags = recordedFlags(task_.deliveryFacts);
    const bool any = flags[0] || flags[1] || flags[2] || flags[3];
    const bool changed = flags_ && *flags_ != flags;
    flags_ = flags;
    // The column follows the recorded flags on its curve whatever Reduce Motion says; what comes
    // and goes there only fades.
    const Animation fade = Animation::standard().keepingCurve();
    const auto setFacts = [this, &content, &fade](bool fading) {
        for (std::size_t index = 0; index < facts_.size(); ++index)
            facts_[index]->setFact(content[index], fading ? &fade : nullptr);
    };
    QWidget* entering = any ? factsBlock_ : static_cast<QWidget*>(quiet_);
    QWidget* leaving = any ? static_cast<QWidget*>(quiet_) : factsBlock_;
    if (!changed && !entering->isHidden() && leaving->isHidden()) {
        setFacts(false);
        return;
    }
    // The block that goes fades out where it stood as the other fades in; a fact that changes in
    // the block that stays takes its new look in place; the column takes its new height on the
    // same curve.
    blocks_->play(fade, [&setFacts, changed, leaving, entering] {
        setFacts(changed);
        leaving->hide();
        entering->show();
    }, changed);
}

// ---- The board ------------------------------------------------------------------------------------

StandingBoard::StandingBoard(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                             QWidget* parent)
    : StandingView(model, StandingSurface::board, std::move(task), std::move(project), parent)
{
    setObjectName(QStringLiteral("standingBoard"));
    forceAppearance(*this, Appearance::dark);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 16, 22, 18);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->addWidget(new SignLabel(std::string(Copy::Standing::whereItStands), false, signInk(0.6), 10.5, this), 0,
                      Qt::AlignVCenter);
    header->addSpacing(12);
    header->addStretch(1);
    confidence_ = new ConfidenceLine(model_, StandingSurface::board, this);
    header->addWidget(confidence_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    column->addSpacing(20);
    auto* days = new DaysInStage(model_, task_.stageChangedAt.value_or(platform::Instant{}), nullptr);
    route_ = new StandingRoute(model_, {}, days, this);
    column->addWidget(route_);
    column->addSpacing(18);
    column->addWidget(new Hairline(signInk(0.08), this));
    column->addSpacing(14);
    column->addWidget(factsRow(standingFacts(task_.deliveryFacts), StandingSurface::board, facts_, this));
    apply();
}

void StandingBoard::apply()
{
    confidence_->setContent(confidenceNow());
    if (auto* days = static_cast<DaysInStage*>(route_->detail())) {
        days->setVisible(task_.stageChangedAt.has_value());
        if (task_.stageChangedAt) days->setSince(*task_.stageChangedAt);
    }
    route_->setInputs(
        {stops(), task_.stage, task_.project.routeColour, task_.stageChangedAt, StandingSurface::board, 24, false});
    const auto content = standingFacts(task_.deliveryFacts);
    for (std::size_t index = 0; index < facts_.size(); ++index) facts_[index]->setFact(content[index]);
}

void StandingBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(resolve(signInk(0.07), *this), 1));
    painter.setBrush(resolve(P::signBoard, *this));
    painter.drawRoundedRect(shape, 12, 12);
}

} // namespace kestrove::app
