#include "Kestrove/Platform/Announcements.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <set>
#include <utility>

namespace kestrove::app {

namespace {

const char* const liveLabelName = "kestroveAnnouncements";

void announceThroughLiveLabel(QWidget* context, const QString& text)
{
    QWidget* window = context->window();
    auto* label = window->findChild<QLabel*>(QLatin1String(liveLabelName), Qt::FindDirectChildrenOnly);
    if (!label) {
        // Shown but of no size: screen readers see it, the eye and the mouse do not.
        label = new QLabel(window);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QLatin1String(liveLabelName));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(0, 0, 0, 0);
        // A notification is spoken as it comes on screen: Qt's bridge to AT-SPI passes no alert on.
        AccessibleActions::on(*label).readAs(QAccessible::Notification);
        // Once the user moves on, the words are no longer among what the window tells.
        QObject::connect(qApp, &QApplication::focusChanged, label, [label] { label->hide(); });
    }
    label->setAccessibleName(text);
    label->hide();
    label->show();
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

class AnnouncedLineWatch;

std::set<AnnouncedLineWatch*>& announcedLineWatches()
{
    static std::set<AnnouncedLineWatch*> watches;
    return watches;
}

// Hears the line it watches leave the screen, whoever hid it, or go while shown.
class AnnouncedLineWatch final : public QObject {
public:
    AnnouncedLineWatch(QWidget& line, std::function<QString()> words)
        : QObject(&line), line_(line), words_(std::move(words))
    {
        line.installEventFilter(this);
        announcedLineWatches().insert(this);
    }

    ~AnnouncedLineWatch() override
    {
        announcedLineWatches().erase(this);
        // Deleted while shown (a page deleted without being hidden first): what the line is made of
        // is gone by now, so its words and window were kept while it stood whole. A line that is its
        // own window takes the notice with it.
        if (window_ && window_.data() != &line_) withdrawAnnouncement(window_.data(), told_);
    }

    // What the line says on screen now, while it stands whole.
    void keep(const QWidget* inWindow = nullptr)
    {
        if (!words_ || !line_.isVisible()) return;
        QWidget* window = line_.window();
        if (inWindow && window != inWindow) return;
        window_ = window;
        told_ = words_();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->spontaneous()) return false;
        if (event->type() == QEvent::Show) {
            keep();
        } else if (event->type() == QEvent::Hide && words_) {
            // A window put away by the system (minimised) still says what it shows.
            withdrawAnnouncement(static_cast<QWidget*>(watched), words_());
            window_ = nullptr;
            told_.clear();
        }
        return false;
    }

private:
    QWidget& line_;
    std::function<QString()> words_;
    QPointer<QWidget> window_;
    QString told_;
};

Announcer& currentAnnouncer()
{
    static Announcer announcer = announceThroughLiveLabel;
    return announcer;
}

} // namespace

void announce(QWidget* context, const QString& text)
{
    if (!context || text.isEmpty()) return;
    currentAnnouncer()(context, text);
    // What the lines of that window say now is what the window tells.
    const QWidget* window = context->window();
    for (AnnouncedLineWatch* watch : announcedLineWatches()) watch->keep(window);
}

void withdrawAnnouncement(QWidget* context, const QString& text)
{
    if (!context || text.isEmpty()) return;
    auto* label = context->window()->findChild<QLabel*>(QLatin1String(liveLabelName), Qt::FindDirectChildrenOnly);
    // Refusals of one turn are told as one announcement, taken back whole: those still standing are
    // heard where they stand.
    // Hidden for good, not only while its window is: a sheet shown again would tell them anew.
    if (label && !label->isHidden() && label->accessibleName().contains(text)) label->hide();
}

void withdrawnOnLeaving(QWidget& line, std::function<QString()> words)
{
    new AnnouncedLineWatch(line, std::move(words));
}

ScopedAnnouncer::ScopedAnnouncer(Announcer announcer) : previous_(std::exchange(currentAnnouncer(), std::move(announcer))) {}

ScopedAnnouncer::~ScopedAnnouncer() { currentAnnouncer() = std::move(previous_); }

bool ResultsTelling::show(QWidget* context, const QString& shown, const std::function<QString()>& words)
{
    if (shown_ == shown) return false;
    const bool first = !shown_.has_value();
    shown_ = shown;
    if (!first) announce(context, words());
    return true;
}

} // namespace kestrove::app
