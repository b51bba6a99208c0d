/*
 * Shows a question's files and opens the one that is clicked. The full form lays out picture
 * thumbnails above chips, the compact form a wrapping line of names, and both sort their files
 * through the same plain functions near the top. A thumbnail starts its own load, which fetches
 * the bytes, decodes them off the main thread and reports back through showImage or showFailure. A
 * click on a thumbnail, chip or name spawns one shared opening coroutine on the model's executor,
 * which turns failures into messages. A changed list in the full form goes through setFiles to
 * showFull, which keeps the widgets of unchanged files.
 */
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "Kestrove/Views/FlowLayout.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kestrove::app {

namespace {

namespace QfP = Tokens::Palette;

constexpr double questionThumbWidth = 196;
// The picture box is 196 by 124 whatever the picture's own shape; the name starts 124 + 6 = 130
// down.
constexpr double questionThumbPictureHeight = 124;
constexpr double questionThumbGap = 6;
constexpr double questionFileRadius = 8;
constexpr double questionChipMaxWidth = 260;

QFont questionThumbNameFont() { return systemFont(11, QFont::Normal, FontDesign::monospaced); }
QFont questionChipNameFont() { return systemFont(12.5); }
QFont questionChipSizeFont() { return systemFont(10.5, QFont::Normal, FontDesign::monospaced); }
QFont questionNameFont() { return systemFont(12); }

// A rounded plate with its 1-point border drawn inside the shape.
void paintQuestionFilePlate(QPainter& painter, const QRectF& box, const QWidget& widget, bool filled)
{
    QPainterPath shape;
    shape.addRoundedRect(box, questionFileRadius, questionFileRadius);
    if (filled) painter.fillPath(shape, resolve(QfP::raised, widget));
    painter.setPen(QPen(resolve(QfP::line, widget), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide straddles its path, so the rectangle moves in by half of that and the radius
    // drops from 8 to 7.5; the stroke's outer edge then meets the plate's edge.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), questionFileRadius - 0.5, questionFileRadius - 0.5);
}

// Takes the bytes by value, so the string_view passed on points into a string that lives as long
// as the decoding does.
std::optional<QImage> questionThumbnailOffMain(std::string bytes) { return makeQuestionFileThumbnail(bytes); }

// Loads one thumbnail from fetch to display. The view can be destroyed during a wait, so it is
// checked again before it is touched after one.
Task<void> loadQuestionThumbnail(QPointer<QuestionFileThumbnail> view, QPointer<AppModel> model, std::int64_t taskId,
                                 std::int64_t questionId, std::int64_t fileId)
{
    // A run that finds the picture already held stops here; one that finds an earlier failure goes
    // on and tries again.
    if (!view || !model || view->state() == QuestionThumbnailState::shown) co_return;
    auto store = model->store();
    if (!store) co_return;
    std::string bytes;
    try {
        bytes = co_await store->questionFile(taskId, questionId, fileId);
    } catch (const Cancelled&) {
        // Cancellation is not a failure: it is passed on and the thumbnail stays in its loading
        // state, with no symbol put up.
        throw;
    } catch (...) {
        // No message: the symbol says it, and a click tries again through opening.
        if (view) view->showFailure();
        co_return;
    }
    std::optional<QImage> image = co_await offMain(&questionThumbnailOffMain, std::move(bytes));
    if (!view) co_return;
    if (image)
        view->showImage(std::move(*image));
    else
        view->showFailure(true);
}

// Started on the executor and not tied to the widget. The coroutine gets its own copy of `file`
// and only weak pointers to the model and the anchor, so nothing it holds dangles when the clicked
// view is deleted.
void startQuestionFileOpening(AppModel& model, std::int64_t taskId, std::int64_t questionId, const QuestionFile& file,
                              QWidget* anchor)
{
    spawn(model.executor(), openQuestionFileReporting(QPointer<AppModel>(&model), taskId, questionId, file,
                                                      QPointer<QWidget>(anchor)));
}

} // namespace

// ---- Decisions

std::string questionFileSafeName(std::string_view filename)
{
    // "a/b.txt" gives "b.txt", and a name without a slash stays whole. "a/" leaves nothing and
    // ends up as "File".
    if (const auto slash = filename.rfind('/'); slash != std::string_view::npos) filename.remove_prefix(slash + 1);
    std::string name(filename);
    std::replace(name.begin(), name.end(), ':', '-');
    // ".profile" becomes "profile". For a name made only of dots the search gives npos, and erase
    // then takes the whole string.
    name.erase(0, name.find_first_not_of('.'));
    return name.empty() ? std::string("File") : name;
}

std::string questionFileSizeText(std::int64_t byteSize)
{
    // Negative sizes read like zero.
    if (byteSize <= 0) return "Zero KB";
    if (byteSize == 1) return "1 byte";
    if (byteSize < 1000) return std::to_string(byteSize) + " bytes";
    // Kilobytes whole, megabytes to one place, larger units to two; a value that rounds up to
    // 1000 moves to the next unit.
    struct Unit {
        const char* name;
        // Digits printed after the point, before trailing zeros are cut.
        int places;
    };
    constexpr Unit units[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}};
    // Sizes under 1000 have returned already, so the value starts at 1 KB or more.
    double value = static_cast<double>(byteSize) / 1000;
    std::size_t unit = 0;
    for (;; ++unit) {
        const double scale = std::pow(10.0, units[unit].places);
        // Tests the number as it will be printed. 999600 bytes are 999.6 KB, which rounds to 1000
        // at no decimal places, so the loop moves on to 0.9996 MB; that prints as "1.0" and is
        // trimmed to "1 MB". The last unit ends the loop whatever the value, so larger sizes stay
        // in PB and `units` is not read past its end.
        if (std::round(value * scale) / scale < 1000 || unit + 1 == std::size(units)) break;
        value /= 1000;
    }
    // The largest 64-bit size prints as "9223.37", well within the buffer.
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", units[unit].places, value);
    std::string number(text);
    // "1.0 MB" reads "1 MB"; "1.20 GB" reads "1.2 GB".
    if (number.find('.') != std::string::npos) {
        // Done only for a number with a point: without that test "120" would lose its zero and
        // read "12".
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
    }
    return number + " " + units[unit].name;
}

QuestionFilesLook questionFilesLook(const std::vector<QuestionFile>& files)
{
    QuestionFilesLook look;
    // Appending in list order keeps the order of the files within each group.
    for (const QuestionFile& file : files) (file.image ? look.pictures : look.others).push_back(file);
    // An empty list also gives "photo", since it holds no other file.
    look.symbol = look.others.empty() ? "photo" : "paperclip";
    // Two files a.png and b.pdf give "a.png," and "b.pdf".
    for (std::size_t index = 0; index < files.size(); ++index)
        look.names.push_back(files[index].filename + (index + 1 < files.size() ? "," : ""));
    return look;
}

QuestionThumbnailState questionThumbnailState(bool hasImage, bool failed)
{
    if (hasImage) return QuestionThumbnailState::shown;
    return failed ? QuestionThumbnailState::failed : QuestionThumbnailState::loading;
}

std::string questionFileOpenHelp(std::string_view filename) { return "Open " + std::string(filename); }
std::string questionFilePictureLabel(std::string_view filename) { return "Picture " + std::string(filename); }

std::filesystem::path questionFilesFolder() { return receivedFilesFolder() / "Question files"; }

Task<void> openQuestionFile(QPointer<AppModel> model, std::int64_t taskId, std::int64_t questionId, QuestionFile file,
                            QPointer<QWidget> anchor, std::filesystem::path base)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    // A failed fetch throws out of this coroutine; openQuestionFileReporting turns it into a
    // message.
    std::string bytes = co_await store->questionFile(taskId, questionId, file.id);
    const std::string name = questionFileSafeName(file.filename);
    // The folder named after the file id keeps two files with the same name apart, so replacing
    // overwrites only a copy of the same file.
    const ReceivedFileOpening opening =
        co_await openReceivedFile(name, file.contentType, bytes, OpenableKinds::imagesAndDocuments,
                                  base / std::to_string(file.id), ReceivedFileWrite::replacing);
    switch (opening.outcome) {
    // Thrown so that a failed write reaches the caller by the same way as a failed fetch.
    case ReceivedFileOpening::Outcome::writeFailed: throw std::runtime_error(opening.error);
    case ReceivedFileOpening::Outcome::saveOnly:
        // The anchor is read only after two waits, during which its widget may have gone. This is
        // the last use of the bytes, so they are moved.
        if (anchor) co_await saveReceivedFileAs(anchor->window(), name, std::move(bytes));
        break;
    case ReceivedFileOpening::Outcome::opened:
    case ReceivedFileOpening::Outcome::openFailed:
        // Whether the desktop found an app for it is its own to tell.
        break;
    }
}

Task<void> openQuestionFileReporting(QPointer<AppModel> model, std::int64_t taskId, std::int64_t questionId,
                                     QuestionFile file, QPointer<QWidget> anchor)
{
    // Handlers are tried in order, so the narrower ones must stand before std::exception, which
    // would otherwise take whatever derives from it. Cancellation comes first and is rethrown, so
    // that a stopped opening shows no message.
    try {
        co_await openQuestionFile(model, taskId, questionId, std::move(file), anchor);
    } catch (const Cancelled&) {
        throw;
    } catch (const WorkspaceError& error) {
        // The model can go while the file is being opened; there is then nowhere to report to and
        // the failure is dropped.
        if (model) model->showError(error);
    } catch (const std::exception& error) {
        if (model) model->showToast(error.what(), Tone::error, std::string("exclamationmark.octagon"));
    }
}

// ---- Views

QuestionFileThumbnail::QuestionFileThumbnail(AppModel& model, std::int64_t taskId, std::int64_t questionId,
                                             QuestionFile file, QWidget* parent)
    : QAbstractButton(parent), model_(model), taskId_(taskId), questionId_(questionId), file_(std::move(file))
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("questionFileThumbnail"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(qt(questionFileOpenHelp(file_.filename)));
    setAccessibleName(qt(questionFilePictureLabel(file_.filename)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spinner_ = new ProgressSpinner(16, this);
    // Centres the spinner in the picture box, not in the whole widget, which also holds the name:
    // (196 - 16) / 2 = 90 across and (124 - 16) / 2 = 54 down.
    spinner_->move(static_cast<int>((questionThumbWidth - 16) / 2), static_cast<int>((questionThumbPictureHeight - 16) / 2));
    // Heard as busy while its picture loads, as the spinner turning in it shows.
    AccessibleActions::on(*this).busyWhile([this] { return state() == QuestionThumbnailState::loading; });
    connect(this, &QAbstractButton::clicked, this,
            [this] { startQuestionFileOpening(model_, taskId_, questionId_, file_, this); });
    // The load is given weak pointers in place of `this`, because it may still be waiting when the
    // thumbnail is destroyed.
    new KeyedTask<std::int64_t>(
        *this, model_.executor(), file_.id,
        [view = QPointer<QuestionFileThumbnail>(this), model = QPointer<AppModel>(&model_), taskId,
         questionId](std::int64_t fileId) { return loadQuestionThumbnail(view, model, taskId, questionId, fileId); });
    // With neither picture nor failure yet, this puts up the spinner.
    refresh();
}

void QuestionFileThumbnail::showImage(QImage image)
{
    // Stored before anything else, because refresh, here and at the end of the fade, goes by
    // state(), which looks at this image.
    image_ = std::move(image);
    // Has to come before refresh: it sets spinnerLeaves_, without which refresh would hide the
    // spinner at once and there would be no cross-fade.
    fadePictureIn();
    refresh();
    // The test given to busyWhile in the constructor reads state(), which has just changed, so the
    // change is announced here.
    AccessibleActions::busyChanged(*this);
}

void QuestionFileThumbnail::showFailure(bool fades)
{
    // Read before failed_ is set. Only the step from loading to failed may fade: a second failure,
    // or one that comes while a picture is held, changes nothing on screen and must not blink.
    const bool changes = !failed_ && image_.isNull();
    failed_ = true;
    if (fades && changes) fadePictureIn();
    refresh();
    AccessibleActions::busyChanged(*this);
}

void QuestionFileThumbnail::fadePictureIn()
{
    // Starts from nothing, so a repaint before the first step of the animation does not flash the
    // full picture.
    pictureOpacity_ = 0;
    // The two layers cross: the spinner fades where it turns as what takes its place fades in.
    spinnerLeaves_ = !spinner_->isHidden();
    // An earlier fade would otherwise go on writing the same opacity beside the new one.
    stopAnimations(*this);
    animate(
        this, motion(Animation::quick(), reducesMotion()), 0, 0, 1,
        [this](double opacity) {
            // The two opacities add up to 1: with the picture at 0.25 the spinner is at 0.75.
            pictureOpacity_ = opacity;
            if (spinnerLeaves_) spinner_->setOpacity(1 - opacity);
            update();
        },
        [this] {
            // Clearing the flag first lets refresh reach its hiding branch; until now it left the
            // spinner up so it could fade.
            spinnerLeaves_ = false;
            refresh();
        });
}

// Brings the spinner in line with state(). While the spinner is fading out this leaves it alone,
// and the end of the fade calls here again to hide it.
void QuestionFileThumbnail::refresh()
{
    if (state() == QuestionThumbnailState::loading) {
        // A finished fade leaves the spinner at opacity 0, so showing it alone would not make it
        // visible.
        spinner_->setOpacity(1);
        spinner_->show();
    }
    else if (!spinnerLeaves_)
        spinner_->hide();
    update();
}

QSize QuestionFileThumbnail::sizeHint() const
{
    // Only the height depends on the font. The width is fixed at 196, so a long name is shortened
    // when painted and never widens the thumbnail.
    const int nameHeight = QFontMetrics(questionThumbNameFont()).height();
    return {static_cast<int>(questionThumbWidth),
            static_cast<int>(questionThumbPictureHeight + questionThumbGap) + nameHeight};
}

void QuestionFileThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF picture(0, 0, questionThumbWidth, questionThumbPictureHeight);
    QPainterPath shape;
    shape.addRoundedRect(picture, questionFileRadius, questionFileRadius);
    painter.fillPath(shape, resolve(QfP::raised, *this));
    switch (state()) {
    case QuestionThumbnailState::shown: {
        painter.save();
        // Keeps the picture inside the rounded corners. The save and restore around it end the
        // clip and the opacity before the border and the name are drawn.
        painter.setClipPath(shape);
        painter.setOpacity(pictureOpacity_);
        // A picture of 420 by 210 is fitted to 196 by 98, which leaves 13 free above and below it.
        const QSizeF fitted = QSizeF(image_.size()).scaled(picture.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(picture.center());
        painter.drawImage(target, image_);
        painter.restore();
        break;
    }
    case QuestionThumbnailState::failed: {
        QRectF symbol(0, 0, 18, 18);
        symbol.moveCenter(picture.center());
        painter.save();
        // The symbol uses the same opacity as a picture would; it stays at 1 when a failure is
        // shown without a fade.
        painter.setOpacity(pictureOpacity_);
        drawSymbol(painter, "photo", symbol, resolve(QfP::text3, *this));
        painter.restore();
        break;
    }
    // The spinner is a child widget and paints itself over the raised plate.
    case QuestionThumbnailState::loading: break;
    }
    // Drawn after the picture so the border lies on top of it, and without the fill, which would
    // cover the picture.
    paintQuestionFilePlate(painter, picture, *this, false);

    const QFont font = questionThumbNameFont();
    painter.setFont(font);
    painter.setPen(resolve(QfP::text2, *this));
    const QFontMetrics metrics(font);
    // One line high, to match the height that sizeHint reserves. The name is shortened in the
    // middle, so its beginning and its extension stay readable.
    const QRectF nameBox(0, questionThumbPictureHeight + questionThumbGap, width(), metrics.height());
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(qt(file_.filename), Qt::ElideMiddle, width()));
}

QuestionFileChip::QuestionFileChip(AppModel& model, std::int64_t taskId, std::int64_t questionId, QuestionFile file,
                                   QWidget* parent)
    : QAbstractButton(parent), file_(std::move(file))
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("questionFileChip"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(qt(questionFileOpenHelp(file_.filename)));
    // Heard with the size it shows under the name.
    setAccessibleName(joinSpoken({qt(file_.filename), qt(questionFileSizeText(file_.byteSize))}, QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The chip keeps no model member; the click handler holds a reference to it, so the model must
    // outlive the chip.
    connect(this, &QAbstractButton::clicked, this,
            [this, &model, taskId, questionId] { startQuestionFileOpening(model, taskId, questionId, file_, this); });
}

namespace {

constexpr double questionChipPadX = 10;
constexpr double questionChipPadY = 6;
constexpr double questionChipSymbol = 14;
constexpr double questionChipGap = 8;

} // namespace

QSize QuestionFileChip::sizeHint() const
{
    const QFontMetrics name(questionChipNameFont());
    const QFontMetrics size(questionChipSizeFont());
    // The wider of the name and the size decides the width.
    const double text = std::max(name.horizontalAdvance(qt(file_.filename)),
                                 size.horizontalAdvance(qt(questionFileSizeText(file_.byteSize))));
    // Everything but the text takes 10 + 10 + 14 + 8 + 1 = 43. A text 100 wide gives a chip of
    // 143, and from 217 on the chip stays at 260 and paintEvent shortens the text.
    const double width = std::min(questionChipMaxWidth, questionChipPadX * 2 + questionChipSymbol + questionChipGap + text + 1);
    // The 1 is the space between the two lines, and paintEvent has to use the same.
    const double height = questionChipPadY * 2 + name.height() + 1 + size.height();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void QuestionFileChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), height());
    paintQuestionFilePlate(painter, box, *this, true);
    QRectF symbol(questionChipPadX, 0, questionChipSymbol, questionChipSymbol);
    symbol.moveTop((height() - questionChipSymbol) / 2);
    drawSymbol(painter, "doc", symbol, resolve(QfP::text2, *this));

    const double textLeft = questionChipPadX + questionChipSymbol + questionChipGap;
    // Room between the symbol and the right padding. A chip 143 wide leaves 143 - 32 - 10 = 101,
    // one more than the 100 its text needs, so rounding down does not cut a name that fits.
    const int textWidth = static_cast<int>(width() - textLeft - questionChipPadX);
    const QFontMetrics name(questionChipNameFont());
    const QFontMetrics size(questionChipSizeFont());
    // Centres the two lines as one block, so they stay in the middle if the chip is given more
    // height than it asked for.
    const double top = (height() - (name.height() + 1 + size.height())) / 2;
    painter.setFont(questionChipNameFont());
    painter.setPen(resolve(QfP::text1, *this));
    painter.drawText(QRectF(textLeft, top, textWidth, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     name.elidedText(qt(file_.filename), Qt::ElideMiddle, textWidth));
    painter.setFont(questionChipSizeFont());
    painter.setPen(resolve(QfP::text3, *this));
    painter.drawText(QRectF(textLeft, top + name.height() + 1, textWidth, size.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     size.elidedText(qt(questionFileSizeText(file_.byteSize)), Qt::ElideRight, textWidth));
}

QuestionFileName::QuestionFileName(AppModel& model, std::int64_t taskId, std::int64_t questionId, QuestionFile file,
                                   std::string separator, QWidget* parent)
    : QAbstractButton(parent), file_(std::move(file))
{
    // Its words are drawn from edge to edge, with no room of their own.
    (new FocusMarkOver(*this, 4))->keepClearOf([this] { return oneLineOfWords(*this, font(), text()); });
    setObjectName(QStringLiteral("questionFileName"));
    setCursor(Qt::PointingHandCursor);
    // Shown as it is: a file name is never looked up for translation.
    setLiteralText(*this, qt(file_.filename + separator));
    setToolTip(qt(questionFileOpenHelp(file_.filename)));
    // Left without the separator, so that a screen reader does not speak the comma as part of the
    // name.
    setAccessibleName(qt(file_.filename));
    setFont(questionNameFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this,
            [this, &model, taskId, questionId] { startQuestionFileOpening(model, taskId, questionId, file_, this); });
}

QSize QuestionFileName::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The text includes the separator, so the comma counts towards the width and can be clicked
    // too.
    return {metrics.horizontalAdvance(text()) + 1, metrics.height()};
}

void QuestionFileName::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(resolve(QfP::text3, *this));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

QuestionFiles::QuestionFiles(AppModel& model, std::int64_t taskId, std::int64_t questionId,
                             std::vector<QuestionFile> files, bool compact, QWidget* parent)
    : QWidget(parent), model_(model), taskId_(taskId), questionId_(questionId), compact_(compact),
      look_(questionFilesLook(files))
{
    setObjectName(QStringLiteral("questionFiles"));
    // The compact form is built once, here; setFiles leaves it as it is.
    if (compact_) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        symbol_ = new SymbolView(look_.symbol, 11, QfP::text3, this);
        auto* symbolColumn = new QVBoxLayout;
        // The small top margin and the stretch below hold the symbol beside the first line when
        // the names wrap onto more.
        symbolColumn->setContentsMargins(0, 2, 0, 0);
        symbolColumn->addWidget(symbol_);
        symbolColumn->addStretch(1);
        row->addLayout(symbolColumn);
        auto* names = new QWidget(this);
        auto* flow = new FlowLayout(names, 4, 2);
        flow->setContentsMargins(0, 0, 0, 0);
        for (std::size_t index = 0; index < files.size(); ++index) {
            // Follows the same separator rule as questionFilesLook: a comma after each name but
            // the last.
            names_.push_back(new QuestionFileName(model, taskId, questionId, files[index],
                                                  index + 1 < files.size() ? "," : "", names));
            flow->addWidget(names_.back());
        }
        row->addWidget(names, 1, Qt::AlignTop);
        // Leaves before the column is made, so the compact form has no thumbnails or chips and
        // must not reach showFull, which expects that column.
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    // Comes last because showFull finds the column through layout().
    showFull();
}

// Brings the widgets in line with look_, both for the first build and after a change. The old
// widgets are set aside, files still listed take theirs back in the new order, and what remains is
// removed.
void QuestionFiles::showFull()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Taken out whole, so the members can be refilled in display order while the old widgets are
    // searched.
    std::vector<QuestionFileThumbnail*> thumbnails = std::exchange(thumbnails_, {});
    std::vector<QuestionFileChip*> chips = std::exchange(chips_, {});
    // A file shown before keeps its widget; what is left of the old ones goes.
    const auto reuse = [](auto& old, const QuestionFile& file) -> std::remove_reference_t<decltype(old.front())> {
        // Compares whole records with ==, not just ids, so a record that no longer compares equal
        // gets a new widget.
        const auto found = std::find_if(old.begin(), old.end(), [&](auto* shown) { return shown && shown->file() == file; });
        if (found == old.end()) return nullptr;
        // The slot is emptied as its widget is taken: two equal records cannot end up with one
        // widget, and the removal further down passes over it.
        return std::exchange(*found, nullptr);
    };
    // Gives the flow layout of a group, made on first use and otherwise emptied for refilling.
    const auto group = [&](QWidget*& holder, const char* name, int spacing) -> FlowLayout* {
        if (!holder) {
            holder = new QWidget(this);
            holder->setObjectName(QLatin1String(name));
            auto* flow = new FlowLayout(holder, spacing, spacing);
            flow->setContentsMargins(0, 0, 0, 0);
        }
        // Deleting a layout item does not delete its widget, so the widgets stay children of the
        // holder and can be added again in the new order.
        auto* flow = static_cast<FlowLayout*>(holder->layout());
        while (flow->count() > 0) delete flow->takeAt(0);
        return flow;
    };
    const auto drop = [](QWidget*& holder) {
        if (!holder) return;
        holder->hide();
        // The deletion has to be deferred: the loops below still touch old thumbnails and chips
        // that are children of this holder.
        holder->deleteLater();
        // Cleared so that a later list with such files builds a new holder.
        holder = nullptr;
    };
    if (!look_.pictures.empty()) {
        FlowLayout* flow = group(pictures_, "questionFilePictures", 10);
        for (const QuestionFile& file : look_.pictures) {
            auto* thumbnail = reuse(thumbnails, file);
            if (!thumbnail) thumbnail = new QuestionFileThumbnail(model_, taskId_, questionId_, file, pictures_);
            thumbnails_.push_back(thumbnail);
            flow->addWidget(thumbnail);
        }
        // Position 0 keeps the pictures above the chips even when the chips were there first.
        column->insertWidget(0, pictures_);
    } else {
        drop(pictures_);
    }
    if (!look_.others.empty()) {
        FlowLayout* flow = group(others_, "questionFileChips", 8);
        for (const QuestionFile& file : look_.others) {
            auto* chip = reuse(chips, file);
            if (!chip) chip = new QuestionFileChip(model_, taskId_, questionId_, file, others_);
            chips_.push_back(chip);
            flow->addWidget(chip);
        }
        column->addWidget(others_);
    } else {
        drop(others_);
    }
    // The entries left non-null belong to files that are no longer listed. They are hidden at
    // once, while deletion waits for the event loop.
    for (QWidget* gone : thumbnails)
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
    for (QWidget* gone : chips)
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
    // A widget created under a parent that is already visible starts hidden, so the new ones are
    // shown here. Those hidden on purpose just above carry the explicit show/hide attribute and
    // are passed over.
    for (QWidget* holder : {pictures_, others_})
        if (holder)
            for (auto* child : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
}

void QuestionFiles::setFiles(std::vector<QuestionFile> files)
{
    QuestionFilesLook next = questionFilesLook(files);
    // An equal list stops here, so a refresh that brings nothing new starts no motion and touches
    // no widget.
    if (compact_ || next == look_) return;
    // Must be replaced before the motion plays, since showFull reads its files from look_.
    look_ = std::move(next);
    // Made on the first change, so a list that stays the same never needs one.
    if (!motion_) motion_ = new LayoutMotion(*this, {2});
    motion_->play(Animation::standard(), [this] { showFull(); });
}

void installQuestionFiles()
{
    // Fills a slot that the discussion holds as a function, so it can create these views without
    // naming their class. Calling this again only sets the same function.
    DiscussionSlots::installed().files = [](AppModel& model, std::int64_t taskId, std::int64_t questionId,
                                            const std::vector<QuestionFile>& files, bool compact,
                                            QWidget* parent) -> QWidget* {
        // When a parent is given it owns the new widget; without one, the caller does.
        return new QuestionFiles(model, taskId, questionId, files, compact, parent);
    };
}

} // namespace kestrove::app
