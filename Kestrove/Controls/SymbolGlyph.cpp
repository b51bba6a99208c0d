#include "Kestrove/Controls/SymbolGlyph.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/SaidBeside.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace {

using SymbolThemeEntry = std::pair<std::string_view, std::string_view>;

// Sorted by symbol name. Adwaita's symbolic icons are the reference drawings; other themes answer
// the same freedesktop names in their own style.
constexpr auto symbolThemeTable = std::to_array<SymbolThemeEntry>({
    {"archivebox", "package-x-generic-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"arrow.down", "go-bottom-symbolic"},
    {"arrow.down.doc", "document-save-symbolic"},
    {"arrow.forward.circle", "go-next-symbolic"},
    {"arrow.right.circle", "go-next-symbolic"},
    {"arrow.triangle.2.circlepath", "emblem-synchronizing-symbolic"},
    {"arrow.turn.down.right", "mail-forward-symbolic"},
    {"arrow.up.arrow.down", "mail-send-receive-symbolic"},
    {"arrow.up.doc", "document-send-symbolic"},
    {"arrow.up.forward.app", "send-to-symbolic"},
    {"arrow.up.forward.square", "send-to-symbolic"},
    {"arrow.up.right", "send-to-symbolic"},
    {"arrow.up.right.square", "send-to-symbolic"},
    {"arrow.uturn.backward.circle", "edit-undo-symbolic"},
    {"arrow.uturn.right.circle", "edit-redo-symbolic"},
    {"arrowshape.turn.up.left", "mail-reply-sender-symbolic"},
    {"at", "goa-panel-symbolic"},
    {"bell", "preferences-system-notifications-symbolic"},
    {"binoculars", "system-search-symbolic"},
    {"bookmark", "user-bookmarks-symbolic"},
    {"books.vertical", "accessories-dictionary-symbolic"},
    {"calendar", "x-office-calendar-symbolic"},
    {"character.book.closed", "accessories-dictionary-symbolic"},
    {"checklist", "view-list-bullet-symbolic"},
    {"checkmark", "object-select-symbolic"},
    {"checkmark.bubble", "selection-mode-symbolic"},
    {"checkmark.circle", "selection-mode-symbolic"},
    {"checkmark.circle.fill", "emblem-default-symbolic"},
    {"checkmark.seal", "emblem-default-symbolic"},
    {"checkmark.seal.fill", "emblem-default-symbolic"},
    {"checkmark.shield", "security-high-symbolic"},
    {"chevron.down", "go-down-symbolic"},
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    {"chevron.up", "go-up-symbolic"},
    {"circle.fill", "media-record-symbolic"},
    {"clock", "preferences-system-time-symbolic"},
    {"clock.arrow.circlepath", "document-open-recent-symbolic"},
    {"display", "video-display-symbolic"},
    {"doc", "text-x-generic-symbolic"},
    {"doc.badge.plus", "document-new-symbolic"},
    {"doc.on.clipboard", "edit-paste-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"doc.questionmark", "text-x-generic-symbolic"},
    {"doc.richtext", "x-office-document-symbolic"},
    {"doc.text", "x-office-document-symbolic"},
    {"ellipsis", "view-more-horizontal-symbolic"},
    {"ellipsis.circle", "view-more-horizontal-symbolic"},
    {"envelope", "mail-unread-symbolic"},
    {"exclamationmark.bubble", "mail-mark-important-symbolic"},
    {"exclamationmark.circle", "emblem-important-symbolic"},
    {"exclamationmark.octagon", "dialog-error-symbolic"},
    {"exclamationmark.octagon.fill", "dialog-error-symbolic"},
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    {"eye", "view-reveal-symbolic"},
    {"eye.slash", "view-conceal-symbolic"},
    {"flag", "emoji-flags-symbolic"},
    {"flag.checkered", "emoji-flags-symbolic"},
    {"folder", "folder-symbolic"},
    {"folder.badge.checkmark", "folder-symbolic"},
    {"folder.badge.questionmark", "folder-symbolic"},
    {"gearshape", "emblem-system-symbolic"},
    {"hand.raised", "preferences-system-privacy-symbolic"},
    {"hourglass", "appointment-soon-symbolic"},
    {"info.circle", "help-about-symbolic"},
    {"line.3.horizontal.decrease", "view-sort-descending-symbolic"},
    {"list.bullet", "view-list-bullet-symbolic"},
    {"list.bullet.clipboard", "edit-paste-symbolic"},
    {"list.clipboard", "edit-paste-symbolic"},
    {"lock", "changes-prevent-symbolic"},
    {"lock.fill", "changes-prevent-symbolic"},
    {"magnifyingglass", "edit-find-symbolic"},
    {"minus.circle", "list-remove-symbolic"},
    {"moon", "weather-clear-night-symbolic"},
    {"note.text", "text-x-generic-symbolic"},
    {"paintbrush.pointed", "applications-graphics-symbolic"},
    {"paintpalette", "preferences-color-symbolic"},
    {"paperclip", "mail-attachment-symbolic"},
    {"pencil", "document-edit-symbolic"},
    {"pencil.line", "document-edit-symbolic"},
    {"person", "avatar-default-symbolic"},
    {"person.2", "system-users-symbolic"},
    {"person.2.fill", "system-users-symbolic"},
    {"person.badge.plus", "contact-new-symbolic"},
    {"person.crop.circle", "avatar-default-symbolic"},
    {"person.crop.circle.badge.checkmark", "avatar-default-symbolic"},
    {"person.crop.circle.badge.clock", "avatar-default-symbolic"},
    {"person.crop.circle.badge.plus", "contact-new-symbolic"},
    {"person.line.dotted.person", "system-users-symbolic"},
    {"person.wave.2", "system-users-symbolic"},
    {"photo", "image-x-generic-symbolic"},
    {"photo.badge.plus", "insert-image-symbolic"},
    {"photo.on.rectangle", "image-x-generic-symbolic"},
    {"play.circle", "media-playback-start-symbolic"},
    {"plus", "list-add-symbolic"},
    {"plus.circle", "list-add-symbolic"},
    {"plus.square", "tab-new-symbolic"},
    {"questionmark", "dialog-question-symbolic"},
    {"questionmark.bubble", "dialog-question-symbolic"},
    {"questionmark.circle", "dialog-question-symbolic"},
    {"questionmark.folder", "folder-symbolic"},
    {"rectangle.portrait.and.arrow.right", "system-log-out-symbolic"},
    {"rectangle.split.2x1", "view-dual-symbolic"},
    {"rectangle.split.3x1", "view-dual-symbolic"},
    {"scope", "find-location-symbolic"},
    {"server.rack", "network-server-symbolic"},
    {"shippingbox", "package-x-generic-symbolic"},
    {"sidebar.right", "sidebar-show-right-symbolic"},
    {"slider.horizontal.3", "preferences-other-symbolic"},
    {"sparkle", "starred-symbolic"},
    {"square.and.arrow.up", "emblem-shared-symbolic"},
    {"square.grid.2x2", "view-grid-symbolic"},
    {"square.on.square", "edit-copy-symbolic"},
    {"sun.max", "weather-clear-symbolic"},
    {"sunrise", "daytime-sunrise-symbolic"},
    {"tablecells", "x-office-spreadsheet-symbolic"},
    {"terminal", "utilities-terminal-symbolic"},
    {"text.alignleft", "format-justify-left-symbolic"},
    {"textformat", "font-x-generic-symbolic"},
    {"trash", "user-trash-symbolic"},
    {"tray.and.arrow.down", "folder-download-symbolic"},
    {"waveform", "audio-input-microphone-symbolic"},
    {"wifi.slash", "network-wireless-offline-symbolic"},
    {"wrench.and.screwdriver", "preferences-system-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"xmark.circle", "window-close-symbolic"},
});

static_assert(std::is_sorted(symbolThemeTable.begin(), symbolThemeTable.end(),
                             [](const SymbolThemeEntry& a, const SymbolThemeEntry& b) { return a.first < b.first; }));

constexpr std::array<std::string_view, 25> drawnSymbols{
    "ConcourseArch", "arrow.right", "arrow.triangle.branch", "arrow.triangle.merge", "arrow.triangle.pull",
    "bubble.left", "building.2", "calendar", "chart.line.uptrend.xyaxis", "checkmark", "chevron.left.forwardslash.chevron.right",
    "chevron.up.chevron.down", "circle.and.line.horizontal", "circle.dashed", "circle.dotted.circle", "clock",
    "exclamationmark.triangle", "link", "point.3.connected.trianglepath.dotted", "return", "terminal", "text.bubble",
    "ticket", "tray", "xmark.circle.fill"};

// The icon theme as the symbols need it, set up once before the first lookup: Adwaita as the
// fallback theme, and the system's icon folders searched even where the platform names none (the
// off-screen platform names neither a theme nor a folder). Where the desktop names no theme of its
// own, Adwaita is the theme itself: with hicolor as the theme, each start read hicolor's index
// first, six times the length of Adwaita's, for symbols hicolor does not hold.
void prepareSymbolTheme()
{
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    QStringList folders = QIcon::themeSearchPaths();
    QStringList candidates;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    candidates << (QDir::isAbsolutePath(dataHome) ? dataHome : QDir::homePath() + QStringLiteral("/.local/share"))
                          + QStringLiteral("/icons");
    candidates << QDir::homePath() + QStringLiteral("/.icons");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) candidates << dir + QStringLiteral("/icons");
    for (const QString& candidate : candidates)
        if (!folders.contains(candidate) && QDir(candidate).exists()) folders << candidate;
    if (folders != QIcon::themeSearchPaths()) QIcon::setThemeSearchPaths(folders);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    const QString named = QIcon::themeName();
    if (named.isEmpty() || named == QStringLiteral("hicolor")) QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// The theme's icon as a mask filled with `colour`, drawn in `square`; false when the theme has none.
bool drawThemeSymbol(QPainter& painter, std::string_view iconName, const QRectF& square, const QColor& colour)
{
    prepareSymbolTheme();
    const QString name = QString::fromLatin1(iconName.data(), static_cast<qsizetype>(iconName.size()));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = std::max(1, static_cast<int>(std::ceil(square.width() * ratio)));
    const QString key = QStringLiteral("kestrove.symbol/%1/%2/%3").arg(name).arg(pixels).arg(colour.rgba(), 8, 16);
    QPixmap tinted;
    if (!QPixmapCache::find(key, &tinted)) {
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) return false;
        const QPixmap mask = icon.pixmap(QSize(pixels, pixels), 1.0);
        if (mask.isNull()) return false;
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter tint(&image);
        tint.setRenderHint(QPainter::SmoothPixmapTransform);
        // A theme without a scalable drawing may answer smaller: centred, scaled up.
        const QSize fitted = mask.size().scaled(pixels, pixels, Qt::KeepAspectRatio);
        tint.drawPixmap(QRect(QPoint((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2), fitted), mask);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), colour);
        tint.end();
        tinted = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, tinted);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(square, tinted, QRectF(tinted.rect()));
    painter.restore();
    return true;
}

} // namespace

std::string_view themeIconName(std::string_view symbol)
{
    const auto found = std::lower_bound(symbolThemeTable.begin(), symbolThemeTable.end(), symbol,
                                        [](const SymbolThemeEntry& entry, std::string_view name) { return entry.first < name; });
    if (found == symbolThemeTable.end() || found->first != symbol) return {};
    return found->second;
}

bool hasSymbolArt(std::string_view name)
{
    return std::find(drawnSymbols.begin(), drawnSymbols.end(), name) != drawnSymbols.end();
}

void drawSymbol(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour, double weight)
{
    const double side = std::min(box.width(), box.height());
    if (side <= 0) return;
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    if (const auto icon = themeIconName(name); !icon.empty() && drawThemeSymbol(painter, icon, r, colour)) return;
    // Art on a 1-unit square.
    const auto at = [&r](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // About as heavy as the theme's symbolic icons beside them.
    QPen pen(colour, std::max(1.0, side * 0.11 * weight), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (name == "ConcourseArch") {
        // The client portal's arch: two piers under a round head, two columns inside.
        QPainterPath arch;
        arch.moveTo(at(0.14, 0.92));
        arch.lineTo(at(0.14, 0.5));
        arch.arcTo(QRectF(at(0.14, 0.14), at(0.86, 0.86)), 180, -180);
        arch.lineTo(at(0.86, 0.92));
        painter.drawPath(arch);
        painter.drawLine(at(0.38, 0.92), at(0.38, 0.55));
        painter.drawLine(at(0.62, 0.92), at(0.62, 0.55));
    } else if (name == "calendar") {
        painter.drawRoundedRect(QRectF(at(0.1, 0.18), at(0.9, 0.9)), side * 0.12, side * 0.12);
        painter.drawLine(at(0.1, 0.4), at(0.9, 0.4));
        painter.drawLine(at(0.32, 0.08), at(0.32, 0.26));
        painter.drawLine(at(0.68, 0.08), at(0.68, 0.26));
    } else if (name == "chart.line.uptrend.xyaxis") {
        // Two axes and a line that climbs across them.
        painter.drawPolyline(std::array{at(0.12, 0.1), at(0.12, 0.88), at(0.92, 0.88)}.data(), 3);
        painter.drawPolyline(std::array{at(0.28, 0.68), at(0.48, 0.46), at(0.62, 0.58), at(0.88, 0.24)}.data(), 4);
    } else if (name == "xmark.circle.fill") {
        QPainterPath disc;
        disc.addEllipse(QRectF(at(0.04, 0.04), at(0.96, 0.96)));
        QPainterPath cross;
        QPainterPathStroker stroker;
        stroker.setWidth(side * 0.1 * weight);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath lines;
        lines.moveTo(at(0.34, 0.34));
        lines.lineTo(at(0.66, 0.66));
        lines.moveTo(at(0.66, 0.34));
        lines.lineTo(at(0.34, 0.66));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(disc.subtracted(stroker.createStroke(lines)));
    } else if (name == "arrow.right") {
        painter.drawLine(at(0.1, 0.5), at(0.88, 0.5));
        painter.drawLine(at(0.58, 0.2), at(0.88, 0.5));
        painter.drawLine(at(0.58, 0.8), at(0.88, 0.5));
    } else if (name == "arrow.triangle.branch" || name == "arrow.triangle.merge" || name == "arrow.triangle.pull") {
        // Git's marks: two commits on a line and a third joined to it by a bend.
        const double dot = 0.13;
        const auto node = [&](double x, double y) { painter.drawEllipse(at(x, y), dot * r.width(), dot * r.height()); };
        if (name == "arrow.triangle.pull") {
            node(0.26, 0.2);
            node(0.26, 0.8);
            node(0.74, 0.8);
            painter.drawLine(at(0.26, 0.33), at(0.26, 0.67));
            painter.drawPolyline(std::array{at(0.74, 0.67), at(0.74, 0.3), at(0.5, 0.3)}.data(), 3);
            painter.drawPolyline(std::array{at(0.6, 0.18), at(0.48, 0.3), at(0.6, 0.42)}.data(), 3);
        } else {
            node(0.3, 0.2);
            node(0.3, 0.8);
            node(0.74, 0.42);
            painter.drawLine(at(0.3, 0.33), at(0.3, 0.67));
            QPainterPath bend;
            bend.moveTo(at(0.74, 0.55));
            bend.quadTo(at(0.74, 0.8), at(0.42, 0.8));
            if (name == "arrow.triangle.merge") {
                bend = QPainterPath();
                bend.moveTo(at(0.62, 0.42));
                bend.quadTo(at(0.3, 0.42), at(0.3, 0.33));
            }
            painter.drawPath(bend);
        }
    } else if (name == "terminal") {
        painter.drawRoundedRect(QRectF(at(0.06, 0.14), at(0.94, 0.86)), side * 0.1, side * 0.1);
        painter.drawLine(at(0.24, 0.36), at(0.4, 0.5));
        painter.drawLine(at(0.24, 0.64), at(0.4, 0.5));
        painter.drawLine(at(0.5, 0.66), at(0.72, 0.66));
    } else if (name == "chevron.left.forwardslash.chevron.right") {
        // Code: "</>".
        painter.drawPolyline(std::array{at(0.3, 0.26), at(0.06, 0.5), at(0.3, 0.74)}.data(), 3);
        painter.drawPolyline(std::array{at(0.7, 0.26), at(0.94, 0.5), at(0.7, 0.74)}.data(), 3);
        painter.drawLine(at(0.58, 0.16), at(0.42, 0.84));
    } else if (name == "checkmark") {
        painter.drawPolyline(std::array{at(0.14, 0.54), at(0.4, 0.8), at(0.86, 0.22)}.data(), 3);
    } else if (name == "exclamationmark.triangle") {
        painter.drawPolygon(std::array{at(0.5, 0.08), at(0.95, 0.9), at(0.05, 0.9)}.data(), 3);
        painter.drawLine(at(0.5, 0.36), at(0.5, 0.6));
        painter.drawPoint(at(0.5, 0.75));
    } else if (name == "clock") {
        painter.drawEllipse(QRectF(at(0.08, 0.08), at(0.92, 0.92)));
        painter.drawPolyline(std::array{at(0.5, 0.26), at(0.5, 0.5), at(0.68, 0.62)}.data(), 3);
    } else if (name == "tray") {
        painter.drawRoundedRect(QRectF(at(0.08, 0.2), at(0.92, 0.84)), side * 0.1, side * 0.1);
        painter.drawPolyline(std::array{at(0.08, 0.54), at(0.32, 0.54), at(0.4, 0.66), at(0.6, 0.66), at(0.68, 0.54),
                                        at(0.92, 0.54)}.data(),
                             6);
    } else if (name == "building.2") {
        painter.drawRect(QRectF(at(0.14, 0.36), at(0.46, 0.9)));
        painter.drawRect(QRectF(at(0.46, 0.1), at(0.86, 0.9)));
        painter.drawLine(at(0.06, 0.9), at(0.94, 0.9));
        for (const double y : {0.28, 0.46, 0.64}) painter.drawPoint(at(0.66, y));
        painter.drawPoint(at(0.3, 0.56));
    } else if (name == "ticket") {
        QPainterPath card;
        card.addRoundedRect(QRectF(at(0.08, 0.24), at(0.92, 0.76)), side * 0.06, side * 0.06);
        QPainterPath notches;
        notches.addEllipse(at(0.08, 0.5), side * 0.09, side * 0.09);
        notches.addEllipse(at(0.92, 0.5), side * 0.09, side * 0.09);
        painter.drawPath(card.subtracted(notches));
        painter.drawLine(at(0.62, 0.34), at(0.62, 0.66));
    } else if (name == "link") {
        // Two links of a chain, crossed at 45 degrees.
        painter.translate(r.center());
        painter.rotate(-45);
        const double u = side;
        painter.drawRoundedRect(QRectF(-0.44 * u, -0.15 * u, 0.5 * u, 0.3 * u), 0.15 * u, 0.15 * u);
        painter.drawRoundedRect(QRectF(-0.06 * u, -0.15 * u, 0.5 * u, 0.3 * u), 0.15 * u, 0.15 * u);
    } else if (name == "point.3.connected.trianglepath.dotted") {
        // Three points at the corners of a triangle, joined by dotted lines.
        const std::array<QPointF, 3> corners{at(0.5, 0.16), at(0.16, 0.8), at(0.84, 0.8)};
        const double dot = side * 0.11;
        QPen dotted = pen;
        dotted.setWidthF(std::max(1.0, side * 0.08 * weight));
        dotted.setDashPattern({0.01, 2.4});
        painter.setPen(dotted);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const QPointF from = corners[i];
            const QPointF to = corners[(i + 1) % corners.size()];
            const QPointF along = to - from;
            const double length = std::hypot(along.x(), along.y());
            const QPointF step = along * ((dot * 1.8) / length);
            painter.drawLine(from + step, to - step);
        }
        painter.setPen(pen);
        for (const QPointF& corner : corners) painter.drawEllipse(corner, dot, dot);
    } else if (name == "return") {
        painter.drawPolyline(std::array{at(0.84, 0.2), at(0.84, 0.6), at(0.16, 0.6)}.data(), 3);
        painter.drawPolyline(std::array{at(0.36, 0.4), at(0.16, 0.6), at(0.36, 0.8)}.data(), 3);
    } else if (name == "chevron.up.chevron.down") {
        painter.drawPolyline(std::array{at(0.3, 0.4), at(0.5, 0.2), at(0.7, 0.4)}.data(), 3);
        painter.drawPolyline(std::array{at(0.3, 0.6), at(0.5, 0.8), at(0.7, 0.6)}.data(), 3);
    } else if (name == "circle.dashed") {
        pen.setDashPattern({2.2, 1.8});
        painter.setPen(pen);
        painter.drawEllipse(QRectF(at(0.1, 0.1), at(0.9, 0.9)));
    } else if (name == "circle.and.line.horizontal") {
        painter.drawEllipse(QRectF(at(0.32, 0.32), at(0.68, 0.68)));
        painter.drawLine(at(0.02, 0.5), at(0.32, 0.5));
        painter.drawLine(at(0.68, 0.5), at(0.98, 0.5));
    } else if (name == "text.bubble" || name == "bubble.left") {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(at(0.08, 0.12), at(0.92, 0.7)), 0.16 * r.width(), 0.16 * r.height());
        bubble.moveTo(at(0.28, 0.7));
        bubble.lineTo(at(0.22, 0.9));
        bubble.lineTo(at(0.46, 0.7));
        painter.drawPath(bubble.simplified());
        if (name == "text.bubble") {
            painter.drawLine(at(0.28, 0.34), at(0.72, 0.34));
            painter.drawLine(at(0.28, 0.5), at(0.58, 0.5));
        }
    } else if (name == "circle.dotted.circle") {
        pen.setDashPattern({0.01, 2.2});
        painter.setPen(pen);
        painter.drawEllipse(QRectF(at(0.08, 0.08), at(0.92, 0.92)));
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawEllipse(QRectF(at(0.32, 0.32), at(0.68, 0.68)));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(at(0.3, 0.3), at(0.7, 0.7)));
    }
    painter.restore();
}

SymbolView::SymbolView(std::string name, double size, ThemedColor colour, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), colour_(colour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Drawn for the eye: heard only where the view showing it names what it means, and not where
    // the words beside it say that already.
    AccessibleActions::on(*this).oneElement(QAccessible::Graphic).hiddenWhile([this] {
        return accessibleName().isEmpty() || saidBeside(*this, accessibleName());
    });
}

void SymbolView::setWeight(double weight)
{
    weight_ = weight;
    update();
}

void SymbolView::setName(std::string name)
{
    if (name == name_) return;
    name_ = std::move(name);
    update();
}

void SymbolView::setColour(ThemedColor colour)
{
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

QSize SymbolView::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawSymbol(painter, name_, QRectF(rect()), resolve(colour_, *this), weight_);
}

QString symbolGlyph(std::string_view systemSymbol)
{
    static constexpr std::array<std::pair<std::string_view, std::u16string_view>, 11> glyphs{{
        {"checkmark.circle", u"\u2713"},
        {"exclamationmark.circle", u"!"},
        {"exclamationmark.octagon", u"\u26A0"},
        // The circled capital: the app's text face has no circled small letters, and a box would show.
        {"info.circle", u"\u24BE"},
        {"circle.dashed", u"\u25CC"},
        {"xmark", u"\u2715"},
        {"wifi.slash", u"\u2300"},
        {"shippingbox", u"\u25A3"},
        {"person.2.fill", u"\u25CF"},
        {"arrow.clockwise", u"\u21BB"},
        {"at", u"@"},
    }};
    for (const auto& [name, glyph] : glyphs)
        if (name == systemSymbol) return QString::fromUtf16(glyph.data(), static_cast<qsizetype>(glyph.size()));
    return QStringLiteral("\u2022");
}

QIcon symbolMenuIcon(std::string_view symbol, const QWidget& widget, ThemedColor ink)
{
    const qreal ratio = widget.devicePixelRatioF();
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, symbol, QRectF(2, 2, 12, 12), resolve(ink, widget));
    return QIcon(pixmap);
}

} // namespace kestrove::app
