/*
 * Takes a logo file from a drop or the chooser, reads it off the GUI thread and sends it to the
 * store. Both ways in lead to upload, which marks the row busy and spawns readAndUploadLogo; the
 * task comes back through failReading or finishUpload, and either ends the busy state. What shows
 * depends on brand_, logo_, uploading_ and refusal_: a method that changes one calls refresh, and
 * showFace sets the widgets anew from them. The drag highlight runs apart from this, as a level
 * that setTargeted animates and DropZone reads when it paints.
 */
#include "Kestrove/ClientPortal/LogoRow.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/ClientPortal/AfreshMotion.h"
#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ImportFileReading.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyTaskTransfer.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include <variant>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace C = Copy::Concourse;

namespace {

// Takes its arguments by value, because the coroutine outlives the call that started it. The
// result starts as failed, so a model that is already gone still leads to finishUpload and the row
// doesn't stay busy.
Task<void> uploadLogo(QPointer<AppModel> model, QPointer<LogoRow> row, std::string filename, std::string bytes)
{
    ConcourseSent sent = ConcourseSent::failed();
    if (model) {
        auto store = model->store();
        auto sending = sendConcourseChange(*model,
            keepsRefusalOf(ConcourseRefusal::Field::logo),
            [store, filename, bytes] { return store->uploadConcourseLogo(filename, bytes); });
        sent = co_await std::move(sending);
    }
    if (row) row->finishUpload(sent);
}

// A regular file only, at most one byte past the limit, off the GUI thread: a pipe or a device
// dropped on the row could otherwise hold the app or grow without end.
struct LogoFileRead {
    std::variant<std::string, ImportReadFailure> bytes;
    // Set when the bytes were read or the file was too large; any other failure leaves it empty.
    std::optional<std::uint64_t> size;
};

LogoFileRead readLogoFileOffMain(std::string path)
{
    LogoFileRead read{readRegularFile(path, ConcourseLogo::maxBytes), std::nullopt};
    if (const auto* bytes = std::get_if<std::string>(&read.bytes)) {
        read.size = bytes->size();
    } else if (std::get<ImportReadFailure>(read.bytes).reason == ImportReadFailure::Reason::tooLarge) {
        // A file over the limit yields no bytes to count, so its size comes from the file system.
        read.size = static_cast<std::uint64_t>(QFileInfo(QString::fromStdString(path)).size());
    }
    return read;
}

// Each way out with the row still alive must end in failReading or in uploadLogo, which calls
// finishUpload; otherwise uploading_ would stay true and the row would take no further file.
Task<void> readAndUploadLogo(QPointer<AppModel> model, QPointer<LogoRow> row, std::string path)
{
    auto read = co_await offMain(&readLogoFileOffMain, path);
    // The row may have been destroyed during the read; the file is then not sent at all.
    if (!row) co_return;
    // The size is judged before the failure, since a file that is too large is both: it should get
    // its refusal under the row, not the toast for a file that couldn't be read.
    if (auto refused = logoSizeRefusal(read.size)) {
        row->failReading(std::move(refused), {});
        co_return;
    }
    if (auto* failure = std::get_if<ImportReadFailure>(&read.bytes)) {
        row->failReading(std::nullopt, Copy::TaskTransfer::couldNotRead(failure->detail));
        co_return;
    }
    const std::string filename = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    // Both checks above have passed, so the variant holds the string here and std::get can't
    // throw.
    co_await uploadLogo(model, row, filename, std::move(std::get<std::string>(read.bytes)));
}

// The drop zone's face: arrow and words centred on a dashed outline that lights up under a drag.
class DropZone final : public QAbstractButton {
public:
    explicit DropZone(LogoRow& row, QWidget* parent) : QAbstractButton(parent), row_(row)
    {
        new FocusMarkOver(*this, 8);
        setObjectName(QStringLiteral("logoDropZone"));
        setFixedHeight(64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // Its painted words: the first line names it, the limit under it tells what it takes.
        setAccessibleName(qt(std::string(C::dropLogo) + " " + std::string(C::chooseFile)));
        setAccessibleDescription(qt(C::logoLimit));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The lit look fades in over the resting one while a drag is over the row.
        const double lit = row_.targetedLevel();
        const auto outline = [this](double inset) {
            QPainterPath path;
            const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
            path.addRoundedRect(box, 8 - inset, 8 - inset);
            return path;
        };
        const QPainterPath shape = outline(0.5);
        // The two looks cross-fade: at a level of 0.25 the fill and the focus line get an opacity
        // of 0.25 and the dashes 0.75. At 0 or 1 only one of them is drawn.
        if (lit > 0) painter.fillPath(outline(0), withOpacity(resolve(P::hover, *this), lit));
        if (lit < 1) {
            const QColor colour =
                row_.refusal() ? withOpacity(resolve(P::error, *this), 0.7) : resolve(P::lineStrong, *this);
            QPen dashed(withOpacity(colour, 1 - lit), 1);
            dashed.setDashPattern({4, 3});
            painter.setPen(dashed);
            painter.drawPath(shape);
        }
        if (lit > 0) {
            painter.setPen(QPen(withOpacity(resolve(P::focus, *this), lit), 2));
            painter.drawPath(outline(1));
        }

        const QFont regular = systemFont(13);
        QFont bold = systemFont(13, QFont::DemiBold);
        const QString lead = qt(std::string(C::dropLogo) + " ");
        const QString choose = qt(C::chooseFile);
        const QFontMetricsF leadMetrics(regular);
        const QFontMetricsF boldMetrics(bold);
        const QFont small = systemFont(11);
        const QFontMetricsF smallMetrics(small);
        double textWidth = leadMetrics.horizontalAdvance(lead) + boldMetrics.horizontalAdvance(choose);
        double scale = 1;
        // The room leaves 16 on each side plus 21 for the glyph and its gap (14 + 7). At a width
        // of 400 it is 347: words 360 wide shrink to about 0.96, while words 400 wide stop at 0.9
        // and run 13 past the room, into the side margins.
        const double room = width() - 32 - 21;
        if (textWidth > room) scale = std::max(0.9, room / textWidth);
        const double lineHeight = leadMetrics.height();
        const double blockHeight = lineHeight + 3 + smallMetrics.height();
        const double top = (height() - blockHeight) / 2;
        const double lineWidth = 14 + 7 + textWidth * scale;
        double x = (width() - lineWidth) / 2;
        // The glyph is drawn with the pen set here. Its width is 2 units of the 24-unit design at
        // a size of 14: 2 * 14 / 24 = 7 / 6.
        painter.setPen(QPen(resolve(P::text2, *this), 7.0 / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawUploadGlyph(painter, QRectF(x, top + (lineHeight - 14) / 2, 14, 14));
        x += 21;
        // The scale applies to the lead line only; restore takes it off again, so the limit below
        // is drawn at full size.
        painter.save();
        painter.translate(x, top);
        painter.scale(scale, scale);
        painter.setFont(regular);
        painter.setPen(resolve(P::text2, *this));
        painter.drawText(QPointF(0, leadMetrics.ascent()), lead);
        painter.setFont(bold);
        painter.setPen(resolve(P::text1, *this));
        painter.drawText(QPointF(leadMetrics.horizontalAdvance(lead), leadMetrics.ascent()), choose);
        painter.restore();
        painter.setFont(small);
        painter.setPen(resolve(P::text3, *this));
        const QString limit = qt(C::logoLimit);
        painter.drawText(QPointF((width() - smallMetrics.horizontalAdvance(limit)) / 2,
                                 top + lineHeight + 3 + smallMetrics.ascent()),
                         limit);
        // Painted last, so that the veil dims the words and the glyph along with the outline.
        if (!looksEnabled(*this)) painter.fillPath(shape, withOpacity(resolve(P::canvas, *this), 0.4));
    }

private:
    // The row that owns this zone. Its drag level and refusal are read at each paint and not
    // copied, so the row must call update() on the zone when either changes.
    LogoRow& row_;
};

} // namespace

LogoTile::LogoTile(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logoTile"));
    setFixedSize(36, 36);
    // The file name beside it says what the tile shows.
    AccessibleActions::on(*this).hidden();
}

// The letter is worked out even when there is a logo, so it is ready if the image turns out to be
// null.
void LogoTile::setLogo(const std::optional<QImage>& logo, const std::string& name)
{
    logo_ = logo;
    letter_ = logoLetter(name);
    update();
}

void LogoTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    // The light value is taken directly instead of through resolve, so the tile stays the same in
    // a dark appearance. The letter's fixed dark colour relies on that.
    painter.fillPath(shape, toQColor(P::white.light));
    if (logo_ && !logo_->isNull()) {
        // Small images grow too. One of 100 by 50 becomes 26 by 13 and is placed at 5, 11.5 in the
        // 36 by 36 tile.
        const QSizeF fitted = QSizeF(logo_->size()).scaled(26, 26, Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                            fitted.height());
        painter.drawImage(target, *logo_);
        return;
    }
    if (letter_.empty()) return;
    painter.setFont(brandFont("HaasGrotTextTrial-75Bold", 17));
    painter.setPen(toQColor(RGBA("#141414", 1)));
    painter.drawText(rect(), Qt::AlignCenter, qt(letter_));
}

// Uses the painter's current pen, so the caller sets colour and width first. The shorter side
// gives the scale, and the drawing starts at the box's top left: in a box of 14, the point 12, 16
// lands at about 7, 9.3. A box that isn't square therefore leaves its spare room at the right or
// the bottom.
void drawUploadGlyph(QPainter& painter, const QRectF& box)
{
    const double scale = std::min(box.width(), box.height()) / 24;
    const auto at = [&](double x, double y) { return QPointF(box.left() + x * scale, box.top() + y * scale); };
    QPainterPath path;
    path.moveTo(at(12, 16));
    path.lineTo(at(12, 4));
    path.moveTo(at(7, 9));
    path.lineTo(at(12, 4));
    path.lineTo(at(17, 9));
    path.moveTo(at(4, 20));
    path.lineTo(at(20, 20));
    painter.drawPath(path);
}

LogoRow::LogoRow(AppModel& model, ConcourseBrand brand, QWidget* parent)
    : BrandRow(std::string(C::logo), true, 64, {12, 12}, 8, parent), model_(&model), brand_(std::move(brand))
{
    // The row takes the drops, not the drop zone, so a file can also be dropped while the logo
    // line is showing.
    setAcceptDrops(true);
    dropZone_ = new DropZone(*this, this);
    control()->addWidget(dropZone_);

    logoLine_ = new QWidget(this);
    logoLine_->setObjectName(QStringLiteral("logoLine"));
    auto* line = new QHBoxLayout(logoLine_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    tile_ = new LogoTile(logoLine_);
    line->addWidget(tile_);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    fileName_ = new ThemedLabel(QString(), P::text1, logoLine_);
    fileName_->setObjectName(QStringLiteral("logoFileName"));
    fileName_->setFont(systemFont(13));
    // Eliding in the middle keeps both the start of the name and its extension readable.
    fileName_->setElided(true, Qt::ElideMiddle);
    names->addWidget(fileName_);
    auto* onWhite = new ThemedLabel(qt(C::shownOnWhite), P::text3, logoLine_);
    onWhite->setFont(systemFont(12));
    names->addWidget(onWhite);
    line->addLayout(names, 1);
    replace_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, logoLine_);
    replace_->setObjectName(QStringLiteral("replaceLogo"));
    replace_->setText(qt(C::replaceLogo));
    line->addWidget(replace_);
    control()->addWidget(logoLine_);

    refusalLine_ = new RefusalLine({}, this);
    control()->addWidget(refusalLine_);

    connect(dropZone_, &QAbstractButton::clicked, this, [this] { chooseFile(); });
    connect(replace_, &QAbstractButton::clicked, this, [this] { chooseFile(); });
    // Must come last: refresh looks for its room through refusalLine_, and showFace uses the
    // widgets made above without a null check.
    refresh();
}

void LogoRow::setBrand(const ConcourseBrand& brand)
{
    brand_ = brand;
    refresh();
}

// The picture only fills the tile. Which face shows is up to brand_, so a brand with a logo but no
// picture yet shows the logo line with the letter.
void LogoRow::setLogo(const std::optional<QImage>& logo)
{
    logo_ = logo;
    refresh();
}

void LogoRow::refresh()
{
    // What an upload brings or takes away (the refusal's line, the logo's shorter line in the drop
    // zone's place) opens or closes its room on the curve the colour row's refusal takes, played by
    // the box around that owns the room: the rows below glide along.
    if (LayoutMotion* room = LayoutMotion::roomOf(*refusalLine_))
        room->play(Animation::quick(), [this] { showFace(); });
    else
        showFace();
}

// Sets the whole face from the current state, so it can be run again at any time. When the face
// doesn't change, the going widget is already hidden and the focus step is skipped.
void LogoRow::showFace()
{
    const bool hasLogo = brand_.hasLogo();
    // What takes the other's place takes the keyboard too: a logo chosen from the drop zone leaves
    // it on "Replace…", where Qt would throw it on to the next row's field.
    const bool lineShown = logoLine_->isVisible();
    QWidget* coming = hasLogo ? logoLine_ : static_cast<QWidget*>(dropZone_);
    QWidget* going = hasLogo ? static_cast<QWidget*>(dropZone_) : logoLine_;
    // Shown before the other is hidden, since a hidden widget can't take the keyboard focus.
    coming->setVisible(true);
    if (!going->isHidden() && holdsFocus(*going)) {
        // The upload may still be out: the heir takes the keyboard first, then holds it busy.
        setBusy(*dropZone_, false);
        setBusy(*replace_, false);
        handOnFocus(*going, {coming});
    }
    going->setVisible(false);
    setLead(hasLogo ? 36 : 64);
    setPadding(logoRowPadding(hasLogo, refusal_.has_value()));
    tile_->setLogo(logo_, brand_.name);
    // A replaced logo's name fades over the old one where it stood, as the row's refusal does.
    const QString fileName = qt(brand_.logoFilename.value_or(""));
    // lineShown was read before the line could be made visible. Only a name that replaces one
    // already on view fades; a line that is just appearing gets its text at once.
    if (lineShown && hasLogo)
        crossFadeText(*fileName_, fileName, motion(Animation::standard(), reducesMotion()));
    else
        fileName_->setText(fileName);
    setBusy(*dropZone_, uploading_);
    setBusy(*replace_, uploading_);
    refusalLine_->setVisible(refusal_.has_value());
    if (refusal_) refusalLine_->setMessage(*refusal_);
    // The dashes take the error colour while there is a refusal, so the zone must repaint even if
    // nothing else about it changed.
    dropZone_->update();
}

void LogoRow::setTargeted(bool targeted)
{
    // A repeated call must not start the running animation again. A real change hands over the
    // level reached so far, so a drag that leaves at 0.6 fades from there instead of jumping to 1
    // first.
    if (targeted_ == targeted) return;
    targeted_ = targeted;
    QPointer<LogoRow> guarded(this);
    animateAfresh(targeting_, *this, motion(Animation::brisk(), reducesMotion()), targetedLevel_, targeted ? 1 : 0,
                  [guarded](double level) {
                      if (!guarded) return;
                      guarded->targetedLevel_ = level;
                      guarded->dropZone_->update();
                  });
}

void LogoRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls()) return;
    // Accepted even during an upload, though the zone then stays unlit; dropEvent turns the file
    // away. Whether a URL is a local file is also left to dropEvent.
    event->acceptProposedAction();
    setTargeted(!uploading_);
}

void LogoRow::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    BrandRow::dragLeaveEvent(event);
}

void LogoRow::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be taken back here.
    setTargeted(false);
    if (uploading_) {
        event->ignore();
        return;
    }
    // The first local file is taken and the rest are passed over: of a web link and two files, the
    // first file is uploaded. Without a local file the drop is ignored.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        event->acceptProposedAction();
        upload(url.toLocalFile().toStdString());
        return;
    }
    event->ignore();
}

void LogoRow::chooseFile()
{
    // The dialog belongs to the window, so it can outlive this row. open() returns at once, the
    // choice arrives later through fileSelected, and the dialog deletes itself on closing.
    auto* dialog = new QFileDialog(window(), QString(), QString(), QStringLiteral("Logos (*.png *.svg)"));
    dialog->setObjectName(QStringLiteral("logoChooser"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<LogoRow> row(this);
    connect(dialog, &QFileDialog::fileSelected, this, [row](const QString& path) {
        if (row && !path.isEmpty()) row->upload(path.toStdString());
    });
    dialog->open();
}

void LogoRow::upload(const std::string& path)
{
    // A call during a running upload is dropped, not queued. The model is checked before
    // uploading_ is set, because without a task nothing would clear it again.
    if (uploading_ || !model_) return;
    refusal_.reset();
    // Busy from the reading on, so that a second file waits for this one.
    uploading_ = true;
    refresh();
    spawn(model_->executor(), readAndUploadLogo(model_, QPointer<LogoRow>(this), path));
}

// With a refusal, the line under the row shows it and the reason goes unused. Without one,
// refusal_ becomes empty and the reason goes to a toast, provided the model still exists.
void LogoRow::failReading(std::optional<std::string> refusal, const std::string& reason)
{
    uploading_ = false;
    refusal_ = std::move(refusal);
    refresh();
    if (!refusal_ && model_) model_->showToast(reason, Tone::error, "exclamationmark.octagon");
}

// Only a refusal that carries a message is shown; after any other outcome refusal_ stays empty, as
// upload left it. A new logo isn't set here but arrives through setBrand and setLogo.
void LogoRow::finishUpload(const ConcourseSent& sent)
{
    if (sent.outcome == ConcourseSent::Outcome::refused && sent.refusal) refusal_ = sent.refusal->message;
    uploading_ = false;
    refresh();
}

} // namespace kestrove::app
