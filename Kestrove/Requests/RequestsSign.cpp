#include "Kestrove/Requests/RequestsSign.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestsModel.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

namespace RsP = Tokens::Palette;

constexpr int wordsLines = 2;
constexpr double wordsMinimumScale = 0.75;
constexpr double wordsRise = 10;

QFont scaledFont(QFont font, double scale)
{
    // The app's brand faces are sized in pixels.
    if (font.pixelSize() > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    else font.setPointSizeF(font.pointSizeF() * scale);
    font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
    return font;
}

void layOut(QTextDocument& document, const QFont& font, const QString& text, double width)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(text);
    document.setTextWidth(width);
    // Made on first asking, the document's layout is what lays its lines out: without it the
    // lines read before the first drawing are none.
    document.documentLayout();
}

int lineCount(QTextDocument& document)
{
    int lines = 0;
    for (auto block = document.begin(); block.isValid(); block = block.next())
        if (const auto* layout = block.layout()) lines += layout->lineCount();
    return lines;
}

// The height of the first `lines` lines.
double linesHeight(QTextDocument& document, int lines)
{
    double height = 0;
    for (auto block = document.begin(); block.isValid() && lines > 0; block = block.next()) {
        const auto* layout = block.layout();
        if (!layout) continue;
        for (int index = 0; index < layout->lineCount() && lines > 0; ++index, --lines) {
            const auto line = layout->lineAt(index);
            height = layout->position().y() + line.y() + line.height();
        }
    }
    return height;
}

} // namespace

double fittedTextScale(const QFont& font, const QString& text, double width, int lines, double minimum)
{
    if (width <= 0) return 1;
    QTextDocument document;
    // Steps of 1 %: fine enough to look continuous, few enough to lay out quickly.
    for (double scale = 1; scale > minimum; scale -= 0.01) {
        layOut(document, scaledFont(font, scale), text, width);
        if (lineCount(document) <= lines) return scale;
    }
    return minimum;
}

RequestsSignWords::RequestsSignWords(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("requestsSignWords"));
    font_ = brandFont(BrandFace::bold, 34);
    font_.setLetterSpacing(QFont::AbsoluteSpacing, -1.36);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    readAsHeading(*this);
}

void RequestsSignWords::setWords(const QString& rich, const QString& plain, std::int64_t count)
{
    const bool changed = rich != rich_;
    transition_ = nullptr;
    if (!count_) {
        count_.emplace(Animation::standard(), count);
    } else if (const std::int64_t was = count_->value(); const auto* animation = count_->render(count, reducesMotion())) {
        transition_ = animation;
        previous_ = rich_;
        roll_.start(*this, was, count, *animation);
    }
    rich_ = rich;
    plain_ = plain;
    setAccessibleName(plain);
    if (changed) updateGeometry();
    update();
}

double RequestsSignWords::scale() const
{
    return fittedTextScale(font_, rich_, width(), wordsLines, wordsMinimumScale);
}

int RequestsSignWords::heightForWidth(int width) const
{
    QTextDocument document;
    layOut(document, scaledFont(font_, fittedTextScale(font_, rich_, width, wordsLines, wordsMinimumScale)), rich_,
           width);
    return static_cast<int>(std::ceil(linesHeight(document, wordsLines)));
}

QSize RequestsSignWords::sizeHint() const
{
    QTextDocument document;
    layOut(document, font_, rich_, -1);
    const int width = static_cast<int>(std::ceil(document.idealWidth()));
    return QSize(width, heightForWidth(width));
}

void RequestsSignWords::layOutWords(QTextDocument& document, const QString& rich) const
{
    layOut(document, scaledFont(font_, fittedTextScale(font_, rich, width(), wordsLines, wordsMinimumScale)), rich,
           width());
}

void RequestsSignWords::paintText(QPainter& painter, QTextDocument& document, double opacity, QPointF shift,
                                  const QRectF& within) const
{
    if (opacity <= 0) return;
    painter.save();
    painter.setOpacity(opacity);
    // Lines past the second are cut off.
    painter.setClipRect(within & QRectF(0, 0, width(), linesHeight(document, wordsLines)), Qt::IntersectClip);
    painter.translate(shift);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, resolve(RsP::text1, *this));
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

namespace {

// The line of `document` that holds the character at `at`, as its block and line numbers.
std::pair<int, int> signLineAt(QTextDocument& document, int at)
{
    const QTextBlock block = document.findBlock(at);
    const auto* layout = block.layout();
    return {block.blockNumber(), layout ? layout->lineForTextPosition(at - block.position()).lineNumber() : 0};
}

// Where the characters from `from` to `to`, all on one line of `document`, are drawn.
QRectF signRunArea(QTextDocument& document, int from, int to)
{
    const QTextBlock block = document.findBlock(from);
    const auto* layout = block.layout();
    if (!layout) return {};
    const QTextLine line = layout->lineForTextPosition(from - block.position());
    if (!line.isValid()) return {};
    const double left = line.cursorToX(from - block.position());
    const double right = line.cursorToX(to - block.position());
    const QPointF at = layout->position();
    return QRectF(at.x() + std::min(left, right), at.y() + line.y(), std::abs(right - left), line.height());
}

// The runs of `length` characters from `from` that each lie on one line of `document`, and of
// `other` from `otherFrom`, as offsets from the start.
std::vector<std::pair<int, int>> signRuns(QTextDocument& document, int from, QTextDocument& other, int otherFrom,
                                          int length)
{
    std::vector<std::pair<int, int>> runs;
    int start = 0;
    for (int i = 1; i <= length; ++i)
        if (i == length || signLineAt(document, from + i) != signLineAt(document, from + i - 1) ||
            signLineAt(other, otherFrom + i) != signLineAt(other, otherFrom + i - 1)) {
            runs.emplace_back(start, i);
            start = i;
        }
    return runs;
}

} // namespace

void RequestsSignWords::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(rect());
    QTextDocument now;
    layOutWords(now, rich_);
    if (!roll_.rolling()) {
        paintText(painter, now, 1, {}, rect());
        return;
    }
    // Only the words that differ roll, each within its line; the words both share are drawn once,
    // gliding from where the old words had them to where the new ones do (under Reduce Motion,
    // fading from the one place to the other).
    QTextDocument was;
    layOutWords(was, previous_);
    const QString nowText = now.toPlainText();
    const QString wasText = was.toPlainText();
    auto [same, tail] = rollingTextParts(nowText, wasText);
    // A shared run without a word (the closing stop alone) rolls with the rest rather than wander
    // across the words on its own.
    const auto wordless = [](QStringView text) {
        return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    if (wordless(QStringView(nowText).left(same))) same = 0;
    if (wordless(QStringView(nowText).right(tail))) tail = 0;
    const auto leaving = roll_.leaving(wordsRise);
    const auto arriving = roll_.arriving(wordsRise);
    const auto roll = [&](QTextDocument& document, int from, int to, const NumericRoll::Layer& layer) {
        for (const auto& [start, end] : signRuns(document, from, document, from, to - from))
            paintText(painter, document, layer.opacity, QPointF(0, layer.shift),
                      signRunArea(document, from + start, from + end));
    };
    roll(was, int(same), int(wasText.size() - tail), leaving);
    roll(now, int(same), int(nowText.size() - tail), arriving);
    const double progress = roll_.progress();
    const bool still = reducesMotion();
    const auto share = [&](int nowFrom, int wasFrom, int length) {
        for (const auto& [start, end] : signRuns(now, nowFrom, was, wasFrom, length)) {
            const QRectF to = signRunArea(now, nowFrom + start, nowFrom + end);
            const QPointF from = signRunArea(was, wasFrom + start, wasFrom + end).topLeft() - to.topLeft();
            if (from.isNull() || !still) {
                paintText(painter, now, 1, from * (1 - progress), to.translated(from * (1 - progress)));
                continue;
            }
            paintText(painter, now, 1 - progress, from, to.translated(from));
            paintText(painter, now, progress, {}, to);
        }
    };
    share(0, 0, int(same));
    share(int(nowText.size() - tail), int(wasText.size() - tail), int(tail));
}

RequestsSign::RequestsSign(AppModel& model, ProjectDetail project, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project))
{
    setObjectName(QStringLiteral("requestsSign"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    header_ = new QWidget(this);
    auto* row = new QHBoxLayout(header_);
    // The ink bar lies over the bottom of the row's padding.
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(6);
    column->addWidget(header_);
    auto* portal = new ThemedLabel(QString(), RsP::text3, header_);
    setCapitalsText(*portal, Copy::Requests::concourse);
    portal->setObjectName(QStringLiteral("requestsSignPortal"));
    QFont portalFont = systemFont(11, QFont::Normal, FontDesign::monospaced);
    portalFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.88);
    portal->setFont(portalFont);
    row->addStretch(1);
    row->addSpacing(16);
    row->addWidget(portal, 0, Qt::AlignBottom);

    words_ = new RequestsSignWords(this);
    column->addWidget(words_);
    // The words take the height of their new lines on the roll's curve, the sign's edge and what
    // stands below it following.
    motion_ = new LayoutMotion(*this, {2});
    LayoutMotion::setSizeFollows(*words_);

    auto* watch = new StoreWatch(model_, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::concourseRequests || property == StoreProperty::connection) refresh();
    });
    refresh();
}

void RequestsSign::setProject(ProjectDetail project)
{
    if (project == project_) return;
    project_ = std::move(project);
    refresh();
}

QString RequestsSign::wordsText() const { return plainWords_; }

void RequestsSign::refresh()
{
    // The label takes a new Project's name in place, so a change of the list or the connection
    // leaves it as it is.
    const std::string line = Copy::Requests::signLine(project_.name);
    if (label_) {
        label_->setText(line);
    } else {
        label_ = new SignLabel(line, false, RsP::text1, 11, header_);
        label_->setObjectName(QStringLiteral("requestsSignLabel"));
        static_cast<QHBoxLayout*>(header_->layout())->insertWidget(0, label_, 0, Qt::AlignBottom);
    }

    const auto& store = model_.store();
    const ConcourseRequestList* list = nullptr;
    if (store) {
        const auto& lists = store->concourseRequests();
        if (const auto found = lists.find(project_.id); found != lists.end()) list = &found->second;
    }
    const auto count = requestsToReadCount(list, project_);
    const auto words = Copy::Requests::toRead(count);
    plainWords_ = qt(words.headline);
    QString rich = qt(words.headline).toHtmlEscaped();
    if (words.detail) {
        plainWords_ += QLatin1Char(' ') + qt(*words.detail);
        rich += QStringLiteral(" <span style=\"color:%1\">%2</span>")
                    .arg(resolve(RsP::text3, *this).name(), qt(*words.detail).toHtmlEscaped());
    }
    motion_->play(Animation::standard(), [&] { words_->setWords(rich, plainWords_, count); }, words_->rollsTo(count));
}

void RequestsSign::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar(header_->x(), header_->geometry().bottom() - 2, header_->width(), 3);
    painter.fillRect(bar, resolve(RsP::text1, *this));
}

void RequestsSign::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refresh();
}

} // namespace kestrove::app
