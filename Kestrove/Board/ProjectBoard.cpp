#include "Kestrove/Board/ProjectBoard.h"

#include "Kestrove/Board/BoardMenus.h"
#include "Kestrove/Board/BoardSelection.h"
#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/AppFonts.h"
#include "Kestrove/Views/Announcements.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/DragTypes.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/HiddenColumns.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace kestrove::app {
namespace {

constexpr double boardHeaderHeight = 40;
constexpr double boardCardGap = 8;
constexpr double boardCardPadding = 12;
constexpr double boardRowHeight = 30;
constexpr double boardCalloutGap = 6;

QFont boardFont(double size, QFont::Weight weight = QFont::Normal, bool mono = false)
{
    QFont font(appFamily(mono));
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(weight);
    return font;
}

// Title lines of a card at this width (at most three).
QString boardElidedTitle(const QString& title, const QFontMetricsF& metrics, double width, int& lines)
{
    QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    QString current;
    for (int i = 0; i < words.size(); ++i) {
        const QString next = current.isEmpty() ? words[i] : current + QLatin1Char(' ') + words[i];
        if (metrics.horizontalAdvance(next) <= width || current.isEmpty()) {
            current = next;
            continue;
        }
        out << current;
        current = words[i];
        if (out.size() == 3) break;
    }
    if (out.size() < 3 && !current.isEmpty()) out << current;
    if (out.size() == 3 && (out.join(QLatin1Char(' ')).size() < title.size()))
        out[2] = metrics.elidedText(out[2] + QStringLiteral(" …"), Qt::ElideRight, width);
    for (auto& line : out) line = metrics.elidedText(line, Qt::ElideRight, width);
    lines = std::max<int>(1, static_cast<int>(out.size()));
    return out.join(QLatin1Char('\n'));
}

QString boardInitials(const Person& person)
{
    if (!person.initials.empty()) return QString::fromStdString(person.initials);
    QString initials;
    for (const auto& word : QString::fromStdString(person.name).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        initials += word.front().toUpper();
        if (initials.size() == 2) break;
    }
    return initials;
}

} // namespace

// Lays out and paints the row of columns, and turns mouse and drag events into the board's
// operations. Painted in one piece: a board of hundreds of cards stays one widget.
class BoardCanvas final : public QWidget {
public:
    struct CardPlace {
        std::int64_t taskId = 0;
        std::int64_t stageId = 0;
        QRectF rect;
        QString title;
        bool compact = false;
    };
    struct ColumnPlace {
        std::int64_t stageId = 0;
        QRectF rect;
        QRectF toggle;
    };

    explicit BoardCanvas(ProjectBoard& board) : QWidget(&board), board_(board)
    {
        setAcceptDrops(true);
        setMouseTracking(true);
        setObjectName(QStringLiteral("boardCanvas"));
    }

    void relayout()
    {
        const BoardModel& model = board_.board();
        cards_.clear();
        columns_.clear();
        callout_ = {};
        double x = BoardMetrics::inset;
        double bottom = 0;
        const QFontMetricsF titleMetrics(boardFont(13, QFont::Medium));
        const auto& hold = board_.viewState().hold;
        for (const BoardColumnModel& column : model.columns) {
            ColumnPlace place{column.stage.id, QRectF(x, ProjectBoard::canvasTopPadding, column.width, 0), {}};
            double y = ProjectBoard::canvasTopPadding + boardHeaderHeight;
            if (!column.isSlim) {
                for (const TaskSummary& card : column.cards) {
                    CardPlace shown{card.id, column.stage.id, {}, {}, column.isComplete()};
                    double height = boardRowHeight;
                    if (!shown.compact) {
                        int lines = 1;
                        shown.title = boardElidedTitle(QString::fromStdString(card.title), titleMetrics,
                                                       column.width - 2 * boardCardPadding, lines);
                        height = boardCardPadding * 2 + 16 + lines * titleMetrics.lineSpacing() + 30;
                    } else {
                        shown.title = QString::fromStdString(card.title);
                    }
                    shown.rect = QRectF(x, y, column.width, height);
                    y += height + (shown.compact ? 2 : boardCardGap);
                    if (hold && hold->taskId == card.id) {
                        callout_ = QRectF(x, y - boardCardGap + boardCalloutGap, column.width, calloutHeight(column.width));
                        y = callout_.bottom() + boardCardGap;
                    }
                    cards_.push_back(std::move(shown));
                }
                if (column.cards.empty()) y += 40;
                if (column.completeToggle) {
                    if (column.emptyWeekText) y += 4;
                    place.toggle = QRectF(x, y + 4, column.width, 24);
                    y = place.toggle.bottom() + 4;
                }
            }
            place.rect.setBottom(std::max(y + 12, ProjectBoard::canvasTopPadding + 200));
            bottom = std::max(bottom, place.rect.bottom());
            columns_.push_back(place);
            x += column.width + BoardMetrics::spacing;
        }
        for (const auto& [taskId, count] : board_.viewState().shakes)
            if (count > seenShakes_[taskId]) {
                seenShakes_[taskId] = count;
                shake(taskId);
            }
        const double width = (model.columns.empty() ? BoardMetrics::inset : x - BoardMetrics::spacing) +
                             model.hiddenReserve + BoardMetrics::inset;
        setMinimumSize(static_cast<int>(std::floor(width)),
                       static_cast<int>(std::ceil(bottom + ProjectBoard::canvasBottomPadding)));
        update();
    }

    const CardPlace* cardAt(QPointF point) const
    {
        for (const CardPlace& card : cards_)
            if (card.rect.contains(point)) return &card;
        return nullptr;
    }
    const CardPlace* card(std::int64_t taskId) const
    {
        for (const CardPlace& card : cards_)
            if (card.taskId == taskId) return &card;
        return nullptr;
    }
    const ColumnPlace* columnAt(QPointF point) const
    {
        for (const ColumnPlace& column : columns_)
            if (point.x() >= column.rect.left() && point.x() <= column.rect.right()) return &column;
        return nullptr;
    }
    const ColumnPlace* column(std::int64_t stageId) const
    {
        for (const ColumnPlace& column : columns_)
            if (column.stageId == stageId) return &column;
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), resolve(Tokens::Palette::canvas, *this));
        const BoardModel& model = board_.board();
        const QColor route = toQColor(Tokens::Route::color(board_.project().routeColour));
        // The route line behind the stops.
        if (!columns_.empty()) {
            const double lineY = ProjectBoard::canvasTopPadding + 12;
            painter.setPen(QPen(route, 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(columns_.front().rect.left() + 12, lineY),
                             QPointF(columns_.back().rect.left() + 12 + model.routeRunsOn, lineY));
        }
        for (std::size_t i = 0; i < columns_.size(); ++i) paintColumn(painter, model.columns[i], columns_[i], route);
        if (!callout_.isNull() && board_.viewState().hold) paintCallout(painter, *board_.viewState().hold);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        pressAt_ = event->position();
        pressedCard_ = cardAt(event->position()) ? std::optional(cardAt(event->position())->taskId) : std::nullopt;
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || !pressedCard_ || board_.board().isGuest) return;
        if ((event->position() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
        const std::int64_t taskId = *pressedCard_;
        pressedCard_.reset();
        dragIds_ = board_.beginCardDrag(taskId);
        const auto* task = findTask(taskId);
        auto* drag = new QDrag(this);
        drag->setMimeData(makeDragData(DragKind::task, taskId, task ? task->identifier : std::string()).release());
        if (const CardPlace* shown = card(taskId)) {
            QPixmap preview(shown->rect.size().toSize() * devicePixelRatioF());
            preview.setDevicePixelRatio(devicePixelRatioF());
            preview.fill(Qt::transparent);
            QPainter painter(&preview);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(-shown->rect.topLeft());
            paintCard(painter, *shown, false);
            painter.end();
            drag->setPixmap(preview);
            drag->setHotSpot((pressAt_ - shown->rect.topLeft()).toPoint());
        }
        drag->exec(Qt::MoveAction);
        dragIds_.clear();
        board_.setTargeted(std::nullopt);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        const QPointF at = event->position();
        if (!callout_.isNull() && callout_.contains(at) && board_.viewState().hold) {
            board_.dismissHold(board_.viewState().hold->id);
            return;
        }
        for (const ColumnPlace& column : columns_)
            if (column.toggle.contains(at)) {
                board_.toggleShowsAllComplete();
                return;
            }
        if (const CardPlace* hit = cardAt(at); hit && pressedCard_ == hit->taskId)
            board_.clickCard(hit->taskId, event->modifiers());
        else if (!hit)
            board_.clearSelection();
        pressedCard_.reset();
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const QPointF at = event->pos();
        const ColumnPlace* column = columnAt(at);
        if (!column) return;
        const auto* stage = board_.board().column(column->stageId);
        if (!stage) return;
        const CardPlace* hit = cardAt(at);
        const TaskSummary* task = hit ? findTask(hit->taskId) : nullptr;
        const auto entries = task ? board_.cardMenuFor(*task) : board_.columnMenuFor(stage->stage);
        QMenu menu(this);
        const TaskSummary taskCopy = task ? *task : TaskSummary{};
        const Stage stageCopy = stage->stage;
        addEntries(menu, entries, task ? &taskCopy : nullptr, stageCopy);
        menu.exec(event->globalPos());
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData() && carries(*event->mimeData(), DragKind::task) && isOwnDrag(*event) && !dragIds_.empty())
            event->acceptProposedAction();
        else
            event->ignore();
    }

    void dragMoveEvent(QDragMoveEvent* event) override
    {
        const ColumnPlace* column = columnAt(event->position());
        if (!column || dragIds_.empty()) {
            event->ignore();
            return;
        }
        const bool fromElsewhere = std::any_of(dragIds_.begin(), dragIds_.end(), [&](std::int64_t id) {
            const auto* task = findTask(id);
            return task && task->stage.id != column->stageId;
        });
        board_.setTargeted(fromElsewhere ? std::optional(column->stageId) : std::nullopt);
        event->acceptProposedAction();
    }

    void dragLeaveEvent(QDragLeaveEvent*) override { board_.setTargeted(std::nullopt); }

    void dropEvent(QDropEvent* event) override
    {
        const ColumnPlace* column = columnAt(event->position());
        const auto ids = dragIds_;
        board_.setTargeted(std::nullopt);
        if (!column || ids.empty()) return;
        const auto* shown = board_.board().column(column->stageId);
        if (!shown) return;
        std::map<std::int64_t, double> middles;
        for (const CardPlace& place : cards_)
            if (place.stageId == column->stageId) middles[place.taskId] = place.rect.center().y();
        const auto place = TaskPlace::forDrop(ids, middles, shown->cards, event->position().y());
        event->acceptProposedAction();
        board_.receiveDrop(ids, place, shown->stage);
    }

private:
    // A refused card shakes from side to side, dying away over the shake's time.
    void shake(std::int64_t taskId)
    {
        static const Animation linear{Tokens::Motion::Curve{0, 0, 1, 1}, 0.42};
        QPointer<BoardCanvas> self(this);
        animate(this, linear, 0, 0, 1, [self, taskId](double t) {
            if (!self) return;
            self->shakeOffsets_[taskId] = t >= 1 ? 0 : std::sin(t * 6 * std::numbers::pi) * 6 * (1 - t);
            self->update();
        });
    }

    const TaskSummary* findTask(std::int64_t id) const
    {
        const auto& tasks = board_.tasks();
        const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const TaskSummary& task) { return task.id == id; });
        return found == tasks.end() ? nullptr : &*found;
    }

    // Heading, the title and the detail wrapped to the callout's width, and its padding.
    double calloutHeight(double width) const
    {
        const auto& hold = board_.viewState().hold;
        if (!hold) return 0;
        const double inner = width - 24;
        const QRectF title = QFontMetricsF(boardFont(13, QFont::DemiBold))
                                 .boundingRect(QRectF(0, 0, inner, 1000), Qt::TextWordWrap,
                                               QString::fromStdString(hold->title));
        const QRectF detail = QFontMetricsF(boardFont(12)).boundingRect(QRectF(0, 0, inner, 1000), Qt::TextWordWrap,
                                                                       QString::fromStdString(hold->detail));
        return 10 + 13 + 6 + title.height() + 4 + detail.height() + 12;
    }

    void addEntries(QMenu& menu, const std::vector<BoardMenuEntry>& entries, const TaskSummary* task, const Stage& stage)
    {
        for (const BoardMenuEntry& entry : entries) {
            switch (entry.kind) {
            case BoardMenuEntry::Kind::divider:
                menu.addSeparator();
                break;
            case BoardMenuEntry::Kind::submenu:
                addEntries(*menu.addMenu(QString::fromStdString(entry.title)), entry.entries, task, stage);
                break;
            case BoardMenuEntry::Kind::text:
            case BoardMenuEntry::Kind::action: {
                QAction* action = menu.addAction(QString::fromStdString(entry.title));
                action->setEnabled(entry.enabled && entry.kind == BoardMenuEntry::Kind::action);
                if (!entry.help.empty()) action->setToolTip(QString::fromStdString(entry.help));
                if (entry.checked) {
                    action->setCheckable(true);
                    action->setChecked(*entry.checked);
                }
                const std::optional<TaskSummary> card = task ? std::optional(*task) : std::nullopt;
                QPointer<ProjectBoard> board(&board_);
                QObject::connect(action, &QAction::triggered, &board_, [board, entry, card, stage] {
                    if (board) board->runCommand(entry, card ? &*card : nullptr, stage);
                });
                break;
            }
            }
        }
        menu.setToolTipsVisible(true);
    }

    static bool isLit(const BoardColumnModel& column) { return column.isTargeted || column.isFocused; }

    void paintColumn(QPainter& painter, const BoardColumnModel& column, const ColumnPlace& place, const QColor& route)
    {
        const QRectF area = place.rect.adjusted(-6, -4, 6, 0);
        if (column.isTargeted || column.isFocused) {
            painter.setPen(QPen(resolve(Tokens::Palette::accentLine, *this), 1));
            painter.setBrush(resolve(Tokens::Palette::accentWash, *this));
            painter.drawRoundedRect(area, 12, 12);
        }
        // The stop: a dot in the route colour carrying the count.
        const QRectF stop(place.rect.left(), ProjectBoard::canvasTopPadding, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(route);
        painter.drawEllipse(stop);
        painter.setPen(toQColor(Tokens::Route::ink(board_.project().routeColour)));
        painter.setFont(boardFont(11, QFont::Bold));
        painter.drawText(stop, Qt::AlignCenter, QString::number(column.count));
        painter.setFont(boardFont(13, QFont::DemiBold));
        const QRectF name(stop.right() + 8, stop.top(), place.rect.width() - 32, 24);
        const QFontMetricsF nameMetrics(painter.font());
        QString title = nameMetrics.elidedText(QString::fromStdString(column.stage.name), Qt::ElideRight,
                                               column.isSlim ? place.rect.width() - 32 : name.width() - 70);
        // The name stands on the route line with the canvas around it, as a stop's name does.
        const QRectF knockout(name.left() - 4, name.top() + 4, nameMetrics.horizontalAdvance(title) + 10, 16);
        painter.fillRect(knockout, resolve(Tokens::Palette::canvas, *this));
        if (isLit(column)) painter.fillRect(knockout, resolve(Tokens::Palette::accentWash, *this));
        painter.setPen(resolve(Tokens::Palette::text1, *this));
        painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft, title);
        if (column.note && !column.isSlim) {
            painter.setPen(resolve(Tokens::Palette::text3, *this));
            painter.setFont(boardFont(11));
            painter.drawText(name, Qt::AlignVCenter | Qt::AlignRight, QString::fromStdString(*column.note));
        }
        if (column.isSlim) return;
        if (column.cards.empty() && !column.emptyWeekText) {
            painter.setPen(resolve(Tokens::Palette::text3, *this));
            painter.setFont(boardFont(12));
            painter.drawText(QRectF(place.rect.left(), ProjectBoard::canvasTopPadding + boardHeaderHeight,
                                    place.rect.width(), 32),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(std::string(Copy::ProjectBoard::noTasksHere)));
        }
        for (const CardPlace& card : cards_)
            if (card.stageId == column.stage.id) paintCard(painter, card, true);
        if (column.emptyWeekText) {
            painter.setPen(resolve(Tokens::Palette::text3, *this));
            painter.setFont(boardFont(12));
            painter.drawText(QRectF(place.rect.left(), ProjectBoard::canvasTopPadding + boardHeaderHeight,
                                    place.rect.width(), 28),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(*column.emptyWeekText));
        }
        if (column.completeToggle) {
            painter.setPen(resolve(Tokens::Palette::text2, *this));
            painter.setFont(boardFont(12, QFont::Medium));
            const QString label = QString::fromStdString(*column.completeToggle);
            painter.drawText(place.toggle, Qt::AlignLeft | Qt::AlignVCenter, label);
            const double after = place.toggle.left() + QFontMetricsF(painter.font()).horizontalAdvance(label) + 4;
            drawSymbol(painter, board_.viewState().showsAllComplete ? "chevron.up" : "chevron.right",
                       QRectF(after, place.toggle.center().y() - 4.5, 9, 9), resolve(Tokens::Palette::text2, *this), 1.3);
        }
    }

    void paintCard(QPainter& painter, const CardPlace& place, bool inBoard)
    {
        const TaskSummary* task = findTask(place.taskId);
        if (!task) return;
        const bool selected = inBoard && board_.viewState().selection.ids.contains(task->id);
        const auto offset = shakeOffsets_.find(task->id);
        const QRectF rect =
            place.rect.translated(inBoard && offset != shakeOffsets_.end() ? offset->second : 0, 0);
        if (place.compact) {
            if (selected) paintSelectionHighlight(painter, rect, 8, *this);
            painter.setFont(boardFont(11, QFont::Medium, true));
            painter.setPen(resolve(Tokens::Palette::text3, *this));
            const double idWidth = board_.board().column(place.stageId)
                                       ? board_.board().column(place.stageId)->identifierWidth
                                       : 40;
            painter.drawText(QRectF(rect.left() + 8, rect.top(), idWidth + 8, rect.height()),
                             Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(task->identifier));
            painter.setFont(boardFont(12));
            painter.setPen(resolve(Tokens::Palette::text2, *this));
            const QRectF title(rect.left() + idWidth + 20, rect.top(), rect.width() - idWidth - 28, rect.height());
            painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                             QFontMetricsF(painter.font()).elidedText(place.title, Qt::ElideRight, title.width()));
            return;
        }
        painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
        painter.setBrush(resolve(Tokens::Palette::surface, *this));
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        if (selected) paintSelectionHighlight(painter, rect, 10, *this);
        const QRectF inner = rect.adjusted(boardCardPadding, boardCardPadding, -boardCardPadding, -boardCardPadding);
        painter.setFont(boardFont(11, QFont::Medium, true));
        painter.setPen(resolve(Tokens::Palette::text3, *this));
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(task->identifier));
        if (task->label) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(Tokens::Route::color(task->label->colour)));
            painter.drawEllipse(QRectF(inner.right() - 7, inner.top() + 4.5, 7, 7));
        }
        painter.setFont(boardFont(13, QFont::Medium));
        painter.setPen(resolve(Tokens::Palette::text1, *this));
        const QRectF title(inner.left(), inner.top() + 20, inner.width(), inner.height() - 20 - 24);
        painter.drawText(title, Qt::AlignLeft | Qt::AlignTop, place.title);
        // The owner's avatar and, for a waiting Task, its mark.
        const QRectF avatar(inner.left(), inner.bottom() - 20, 20, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(Tokens::Palette::sunken, *this));
        painter.drawEllipse(avatar);
        painter.setPen(resolve(Tokens::Palette::text2, *this));
        painter.setFont(boardFont(9, QFont::DemiBold));
        painter.drawText(avatar, Qt::AlignCenter, boardInitials(task->primaryOwner));
        painter.setFont(boardFont(11));
        painter.setPen(resolve(Tokens::Palette::text3, *this));
        const QRectF owner(avatar.right() + 6, avatar.top(), inner.width() - 26, 20);
        QString ownerText = QString::fromStdString(task->primaryOwner.name);
        if (task->checklist.total > 0)
            painter.drawText(owner, Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("%1/%2").arg(task->checklist.done).arg(task->checklist.total));
        painter.drawText(owner.adjusted(0, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(painter.font()).elidedText(ownerText, Qt::ElideRight, owner.width() - 40));
        if (inBoard && board_.board().reviewTaskId == task->id) {
            painter.setPen(resolve(Tokens::Palette::accentInk, *this));
            painter.setFont(boardFont(11, QFont::DemiBold));
            painter.drawText(QRectF(inner.left(), inner.top(), inner.width() - 12, 16), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromUtf8(Copy::ProjectOverview::review.data(),
                                                   static_cast<qsizetype>(Copy::ProjectOverview::review.size())));
        }
    }

    void paintCallout(QPainter& painter, const HoldNotice& notice)
    {
        const QColor tone = resolve(toneColor(notice.tone), *this);
        const QRectF rect = callout_;
        painter.setPen(QPen(QColor(tone.red(), tone.green(), tone.blue(), 115), 1));
        painter.setBrush(resolve(Tokens::Palette::surface, *this));
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        QPainterPath stripe;
        stripe.addRoundedRect(QRectF(rect.left(), rect.top(), 12, rect.height()), 10, 10);
        QPainterPath clip;
        clip.addRect(QRectF(rect.left(), rect.top(), 3, rect.height()));
        painter.fillPath(stripe.intersected(clip), tone);
        const QRectF inner = rect.adjusted(12, 10, -12, -10);
        drawSymbol(painter, notice.symbol, QRectF(inner.left(), inner.top() + 1, 11, 11), tone, 1.3);
        painter.setPen(tone);
        QFont heading = boardFont(9, QFont::DemiBold);
        heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        painter.setFont(heading);
        painter.drawText(QRectF(inner.left() + 17, inner.top(), inner.width() - 17, 13), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(notice.heading).toUpper());
        painter.setPen(resolve(Tokens::Palette::text1, *this));
        painter.setFont(boardFont(13, QFont::DemiBold));
        QRectF title;
        painter.drawText(QRectF(inner.left(), inner.top() + 19, inner.width(), inner.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(notice.title), &title);
        painter.setPen(resolve(Tokens::Palette::text2, *this));
        painter.setFont(boardFont(12));
        painter.drawText(QRectF(inner.left(), title.bottom() + 4, inner.width(), inner.bottom() - title.bottom()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(notice.detail));
    }

    ProjectBoard& board_;
    std::vector<CardPlace> cards_;
    std::vector<ColumnPlace> columns_;
    QRectF callout_;
    QPointF pressAt_;
    std::optional<std::int64_t> pressedCard_;
    std::vector<std::int64_t> dragIds_;
    std::map<std::int64_t, std::int64_t> seenShakes_;
    std::map<std::int64_t, double> shakeOffsets_;
};

// The board's tasks tied to its display, each restarted when its key changes.
struct ProjectBoard::Keyed {
    std::unique_ptr<KeyedTask<std::string>> watch;
    std::unique_ptr<KeyedTask<std::string>> complete;
    std::unique_ptr<KeyedTask<std::optional<StageCategory>>> focus;
};

namespace {

Task<void> runBoardWatch(QPointer<AppModel> model, std::int64_t projectId)
{
    if (!model) co_return;
    co_await model->watchBoard(projectId);
}

Task<void> runShowAllComplete(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool wanted)
{
    if (!store) co_return;
    co_await store->showAllComplete(projectId, wanted);
}

// Highlights the first stage of the requested category for a while, then forgets the request.
Task<void> runBoardFocus(QPointer<AppModel> model, std::shared_ptr<BoardSession> session,
                      std::shared_ptr<const ProjectDetail> project, std::optional<StageCategory> category,
                      bool reduceMotion)
{
    if (!category || !model) co_return;
    const auto stage = focusStage(*project, *category);
    if (!stage) co_return;
    session->state.focused = stage;
    session->notify();
    co_await sleepFor(reduceMotion ? std::chrono::milliseconds(1200) : std::chrono::milliseconds(2400));
    session->state.focused.reset();
    session->notify();
    if (model) model->editBoardFocus([id = project->id](auto& requests) { requests.erase(id); });
}

} // namespace

ProjectBoard::ProjectBoard(AppModel& model, ProjectDetail project, std::vector<TaskSummary> tasks, Actions actions,
                           QWidget* parent)
    : QWidget(parent), model_(model), project_(std::make_shared<const ProjectDetail>(std::move(project))),
      tasks_(std::move(tasks)), actions_(std::move(actions)), session_(std::make_shared<BoardSession>()),
      keyed_(std::make_unique<Keyed>())
{
    setObjectName(QStringLiteral("projectBoard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    canvas_ = new BoardCanvas(*this);
    scroll_->setWidget(canvas_);
    column->addWidget(scroll_);

    deselectAll_ = new QAction(this);
    deselectAll_->setShortcut(QKeySequence(Qt::Key_Escape));
    deselectAll_->setShortcutContext(Qt::WindowShortcut);
    deselectAll_->setEnabled(false);
    addAction(deselectAll_);
    connect(deselectAll_, &QAction::triggered, this, &ProjectBoard::clearSelection);

    deleteConfirmation_ = new DeleteTaskConfirmation(*this, model_, [session = session_] {
        session->state.deleting.reset();
        session->notify();
    });

    QPointer<ProjectBoard> self(this);
    session_->changed = [self] {
        if (self) self->recompute();
    };
    watchInputs();

    const bool reduce = reducesMotion();
    QPointer<AppModel> weakModel(&model_);
    keyed_->watch = std::make_unique<KeyedTask<std::string>>(
        *this, model_.executor(), std::string(), [weakModel, this](const std::string&) {
            return runBoardWatch(weakModel, project_->id);
        });
    keyed_->complete = std::make_unique<KeyedTask<std::string>>(
        *this, model_.executor(), std::string(), [this](const std::string&) {
            return runShowAllComplete(model_.store(), project_->id, session_->state.showsAllComplete);
        });
    keyed_->focus = std::make_unique<KeyedTask<std::optional<StageCategory>>>(
        *this, model_.executor(), std::nullopt, [weakModel, this, reduce](std::optional<StageCategory> category) {
            return runBoardFocus(weakModel, session_, project_, category, reduce);
        });
    model_.carryOverHiddenColumns(*project_);
    restartKeyedTasks();
    recompute();
}

ProjectBoard::~ProjectBoard()
{
    session_->changed = nullptr;
}

void ProjectBoard::watchInputs()
{
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::receivedInbox:
        case StoreProperty::sendingInboxKeys:
        case StoreProperty::answeredInboxKeys:
        case StoreProperty::captures:
        case StoreProperty::boardChanges:
        case StoreProperty::taskDetails:
        case StoreProperty::account:
        case StoreProperty::completeCounts:
        case StoreProperty::taskLists:
        case StoreProperty::connection:
            recompute();
            break;
        default:
            break;
        }
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        switch (property) {
        case AppProperty::hiddenColumnsByPerson:
        case AppProperty::hiddenColumnsOutboxes:
        case AppProperty::isCommandBarPresented:
            recompute();
            break;
        case AppProperty::injectedHold:
            takeInjectedHold();
            break;
        case AppProperty::boardFocus:
        case AppProperty::path:
        case AppProperty::store:
            restartKeyedTasks();
            break;
        default:
            break;
        }
    });
}

void ProjectBoard::restartKeyedTasks()
{
    keyed_->watch->setKey(std::to_string(project_->id) + "-" + (model_.path().empty() ? "true" : "false"));
    keyed_->complete->setKey(std::to_string(project_->id) + "-" +
                             (session_->state.showsAllComplete ? "true" : "false"));
    const auto& requests = model_.boardFocus();
    const auto request = requests.find(project_->id);
    keyed_->focus->setKey(request == requests.end() ? std::nullopt : std::optional(request->second));
}

void ProjectBoard::setInputs(ProjectDetail project, std::vector<TaskSummary> tasks)
{
    const bool otherProject = project.id != project_->id;
    project_ = std::make_shared<const ProjectDetail>(std::move(project));
    tasks_ = std::move(tasks);
    if (otherProject) model_.carryOverHiddenColumns(*project_);
    restartKeyedTasks();
    recompute();
}

BoardMoveContext ProjectBoard::moveContext() const
{
    BoardMoveContext context;
    context.model = QPointer<AppModel>(&model_);
    context.store = model_.store();
    context.session = session_;
    context.project = project_;
    context.reduceMotion = reducesMotion();
    QPointer<const ProjectBoard> self(this);
    context.announce = [self](const std::string& text) {
        if (self) announce(const_cast<ProjectBoard*>(self.data()), QString::fromStdString(text));
    };
    return context;
}

void ProjectBoard::recompute()
{
    BoardInputs inputs;
    inputs.project = project_.get();
    inputs.tasks = &tasks_;
    const auto hidden = model_.hiddenColumns(*project_);
    inputs.hiddenIds.insert(hidden.begin(), hidden.end());
    const auto& store = model_.store();
    std::optional<Inbox> inbox;
    std::vector<Capture> captures;
    if (store) {
        inbox = store->inbox();
        captures = store->capturesInProject(project_->id);
        const auto& feeds = store->boardChanges();
        if (const auto feed = feeds.find(project_->id); feed != feeds.end()) inputs.changes = &feed->second;
        inputs.omittedComplete =
            store->hiddenCompleteCountIfListed(project_->id, static_cast<std::int64_t>(tasks_.size()));
        if (store->account() && store->account()->settings) inputs.settings = &*store->account()->settings;
    }
    if (inbox) inputs.inbox = &*inbox;
    inputs.captures = &captures;
    inputs.now = model_.wallClock()->now();
    inputs.visibleWidth = scroll_->viewport()->width();
    board_ = boardModel(inputs, session_->state);
    deselectAll_->setEnabled(offersDeselectAll(session_->state.selection, model_.isCommandBarPresented()));
    deleteConfirmation_->present(session_->state.deleting);
    canvas_->relayout();
    if (session_->state.focused != scrolledFocus_) {
        scrolledFocus_ = session_->state.focused;
        scrollToFocused();
    }
    emit boardChanged();
}

void ProjectBoard::scrollToFocused()
{
    if (!scrolledFocus_) return;
    if (const auto* column = canvas_->column(*scrolledFocus_))
        scroll_->ensureVisible(static_cast<int>(column->rect.center().x()), static_cast<int>(column->rect.top()),
                               scroll_->viewport()->width() / 2, 0);
}

void ProjectBoard::takeInjectedHold()
{
    if (!isVisible()) return;
    const auto& injected = model_.injectedHold();
    if (!takesInjectedHold(injected, tasks_)) return;
    HoldNotice notice = *injected;
    model_.setInjectedHold(std::nullopt);
    session_->state.hold = std::move(notice);
    session_->notify();
}

void ProjectBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recompute();
}

void ProjectBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeInjectedHold();
}

QWidget* ProjectBoard::canvas() const noexcept
{
    return canvas_;
}

QRect ProjectBoard::cardRect(std::int64_t taskId) const
{
    const auto* card = canvas_->card(taskId);
    return card ? card->rect.toAlignedRect() : QRect();
}

QRect ProjectBoard::columnRect(std::int64_t stageId) const
{
    const auto* column = canvas_->column(stageId);
    return column ? column->rect.toAlignedRect() : QRect();
}

void ProjectBoard::receiveDrop(const std::vector<std::int64_t>& ids, std::optional<TaskPlace> place, const Stage& target)
{
    app::receiveDrop(moveContext(), ids, place, target, tasks_);
}

std::vector<BoardMenuEntry> ProjectBoard::cardMenuFor(const TaskSummary& card) const
{
    const auto* column = board_.column(card.stage.id);
    return cardMenu(card, *project_, column ? column->cards : std::vector<TaskSummary>{}, model_.isSample());
}

std::vector<BoardMenuEntry> ProjectBoard::columnMenuFor(const Stage& stage) const
{
    return columnMenu(stage, *project_, model_.hiddenColumns(*project_));
}

void ProjectBoard::runCommand(const BoardMenuEntry& entry, const TaskSummary* card, const Stage& stage)
{
    struct Run {
        ProjectBoard& board;
        const TaskSummary* card;
        const Stage& stage;
        void operator()(BoardCommand::None) const {}
        void operator()(BoardCommand::OpenTask open) const { board.model_.openTask(open.taskId); }
        void operator()(const BoardCommand::MoveTo& move) const
        {
            if (card) startBoardMove(board.moveContext(), moveCard(board.moveContext(), *card, move.stage, std::nullopt));
        }
        void operator()(BoardCommand::Place place) const
        {
            if (card) startBoardMove(board.moveContext(), placeCard(board.moveContext(), *card, place.place));
        }
        void operator()(const BoardCommand::SetLabel& label) const
        {
            if (card) spawn(board.model_.executor(), board.model_.setTaskLabel(card->id, label.labelId, label.labelName));
        }
        void operator()(BoardCommand::CopyIdentifier) const
        {
            if (card) Clipboard::copyPlainText(card->identifier);
        }
        void operator()(BoardCommand::DeleteTask) const
        {
            if (!card) return;
            board.session_->state.deleting = TaskToDelete{card->id, card->identifier, card->title};
            board.session_->notify();
        }
        void operator()(const BoardCommand::HideStage& hide) const
        {
            board.model_.setHiddenColumns(*board.project_, HiddenColumnsChange::hide(hide.stage.id));
        }
        void operator()(const BoardCommand::ShowStage& show) const
        {
            board.model_.setHiddenColumns(*board.project_, HiddenColumnsChange::set(show.stage.id, !show.shown));
        }
        void operator()(BoardCommand::ShowAllColumns) const
        {
            board.model_.setHiddenColumns(*board.project_, HiddenColumnsChange::replace({}));
        }
        void operator()(BoardCommand::NewTask) const
        {
            if (board.actions_.newTask) board.actions_.newTask();
        }
    };
    std::visit(Run{*this, card, stage}, entry.command.value);
}

void ProjectBoard::clickCard(std::int64_t taskId, Qt::KeyboardModifiers modifiers)
{
    const TaskSummary* card = nullptr;
    for (const TaskSummary& task : tasks_)
        if (task.id == taskId) card = &task;
    if (!card) return;
    const CardClickKeys keys{modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
    const auto opens = app::clickCard(session_->state.selection, taskId, keys, board_.cardIds(card->stage.id));
    session_->notify();
    if (opens) model_.openTask(*opens);
}

void ProjectBoard::clearSelection()
{
    if (session_->state.selection.isEmpty()) return;
    session_->state.selection.clear();
    session_->notify();
}

std::vector<std::int64_t> ProjectBoard::beginCardDrag(std::int64_t taskId)
{
    const BoardDragStart start = boardDragStart(taskId, board_.selectedInBoardOrder);
    if (start.clearsSelection) clearSelection();
    return start.ids;
}

void ProjectBoard::setTargeted(std::optional<std::int64_t> stageId)
{
    if (session_->state.targeted == stageId) return;
    session_->state.targeted = stageId;
    session_->notify();
}

void ProjectBoard::toggleShowsAllComplete()
{
    session_->state.showsAllComplete = !session_->state.showsAllComplete;
    restartKeyedTasks();
    session_->notify();
}

void ProjectBoard::performHoldAction(HoldNotice::Action action)
{
    if (!session_->state.hold) return;
    BoardHoldContext context{moveContext(), tasks_};
    spawn(model_.executor(), app::performHoldAction(std::move(context), *session_->state.hold, action));
}

void ProjectBoard::dismissHold(const std::string& noticeId)
{
    app::dismissHold(*session_, noticeId);
}

void ProjectBoard::openPrerequisite(const std::string& identifier)
{
    const auto& store = model_.store();
    const std::vector<TaskSummary>* stored = nullptr;
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto found = lists.find(project_->id); found != lists.end()) stored = &found->second;
    }
    app::openPrerequisite(model_, identifier, tasks_, stored);
}

} // namespace kestrove::app
