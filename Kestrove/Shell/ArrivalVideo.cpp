#include "Kestrove/Shell/ArrivalVideo.h"

#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Platform/ScreenReader.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <system_error>
#include <utility>

namespace kestrove::app {

namespace ArrivalVideo {

std::optional<std::filesystem::path> resourceIn(const std::vector<std::filesystem::path>& folders)
{
    for (const auto& folder : folders) {
        std::error_code error;
        auto file = folder / resourceName;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

const std::optional<std::filesystem::path>& resourceURL()
{
    static const std::optional<std::filesystem::path> url = [] {
        const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
        return resourceIn({program, program.parent_path() / "share" / "kestrove"});
    }();
    return url;
}

bool canPlay(const std::optional<std::filesystem::path>& resource, bool screenReader)
{
    return resource.has_value() && !reducesMotion() && !screenReader;
}

bool canPlay()
{
    // The session bus is asked only when nothing else keeps the video from playing.
    return canPlay(resourceURL(), false) && !screenReaderIsOn();
}

const Animation& reveal()
{
    static const Animation animation{Tokens::Motion::easeOutStrong, 0.9};
    return animation;
}

QColor backdrop(double opacity)
{
    QColor colour(0x14, 0x14, 0x14);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

} // namespace ArrivalVideo


ArrivalVideoView::ArrivalVideoView(const std::filesystem::path& url, std::shared_ptr<Executor> clock, QWidget* parent)
    : ArrivalVideoView(makeMediaArrivalPlayer(url), std::move(clock), parent)
{
}

ArrivalVideoView::ArrivalVideoView(std::unique_ptr<ArrivalPlayer> player, std::shared_ptr<Executor> clock,
                                   QWidget* parent)
    : QWidget(parent)
    , player_(std::move(player))
    , clock_(std::move(clock))
{
    setObjectName(QStringLiteral("arrivalVideo"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(player_.get(), &ArrivalPlayer::frameChanged, this, qOverload<>(&QWidget::update));
}

ArrivalVideoView::~ArrivalVideoView()
{
    endSilently();
}

bool ArrivalVideoView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: start(); break;
    // A minimised window keeps its video; a closed or hidden one does not.
    case QEvent::Hide:
        if (!event->spontaneous()) endSilently();
        break;
    case QEvent::ParentChange:
        if (!isVisible()) endSilently();
        break;
    default: break;
    }
    return QWidget::event(event);
}

void ArrivalVideoView::start()
{
    if (started_ || ended_ || !player_->hasItem()) return;
    started_ = true;
    observers_.push_back(connect(player_.get(), &ArrivalPlayer::playedToEnd, this, &ArrivalVideoView::finish));
    observers_.push_back(connect(player_.get(), &ArrivalPlayer::failed, this, &ArrivalVideoView::finish));
    qApp->installEventFilter(this);
    keyMonitor_ = true;
    QPointer<ArrivalVideoView> self(this);
    watchdog_ = clock_->postAfter(firstFrameLimit, [self] {
        if (!self) return;
        // Nothing showing yet: the video is skipped.
        if (!self->player_->readyForDisplay()) {
            self->finish();
            return;
        }
        self->watchdog_ = self->clock_->postAfter(playLimit, [self] {
            if (self) self->finish();
        });
    });
    player_->play();
}

void ArrivalVideoView::finish()
{
    if (ended_) return;
    ended_ = true;
    player_->pause();
    teardown();
    // The last frame stays; the screen decides when the view goes.
    if (auto onEnd = onEnd_) onEnd();
}

void ArrivalVideoView::endSilently()
{
    if (ended_) return;
    ended_ = true;
    player_->pause();
    player_->removeItem();
    teardown();
}

void ArrivalVideoView::teardown()
{
    watchdog_.cancel();
    watchdog_ = {};
    for (const auto& observer : observers_) disconnect(observer);
    observers_.clear();
    if (keyMonitor_) qApp->removeEventFilter(this);
    keyMonitor_ = false;
}

bool ArrivalVideoView::eventFilter(QObject* watched, QEvent* event)
{
    if (!keyMonitor_ || ended_) return false;
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    // Holding a modifier is not a key of its own.
    if (isModifierKey(static_cast<QKeyEvent*>(event)->key())) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // A plain key in this window comes as a key press, so that it ends the video rather than
        // running a shortcut; with Ctrl the shortcut runs and the video ends.
        if (!inOwnWindow(watched)) return false;
        if (static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ControlModifier)) {
            finish();
            return false;
        }
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) return handleKey(watched, *static_cast<QKeyEvent*>(event));
    return false;
}

bool ArrivalVideoView::handleKey(QObject* receiver, const QKeyEvent& key)
{
    if (ended_ || !inOwnWindow(receiver)) return false;
    finish();
    // Ctrl stands in for Command: its shortcuts still reach the menus.
    return !key.modifiers().testFlag(Qt::ControlModifier);
}

bool ArrivalVideoView::inOwnWindow(QObject* receiver) const
{
    // A key reaches the window first and then its focus widget.
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window() == window();
    if (auto* handle = qobject_cast<QWindow*>(receiver)) return handle == window()->windowHandle();
    return false;
}

void ArrivalVideoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ArrivalVideo::backdrop());
    const QImage frame = player_->frame();
    if (frame.isNull()) return;
    // Filling the view, the overflow cropped.
    const QSizeF drawn = QSizeF(frame.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}

} // namespace kestrove::app
