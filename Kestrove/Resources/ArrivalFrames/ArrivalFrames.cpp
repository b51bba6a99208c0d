// Draws the sign-in's arrival clip, frame by frame, and its backdrop still, with the app's own
// split-flap displays on virtual time: a departure board whose rows turn over into the brand
// words. scripts/make-arrival encodes the frames.
//
//     ArrivalFrames <frames folder> <backdrop.jpg>

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Shell/ArrivalVideo.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/FlapPlan.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kestrove;
using namespace kestrove::app;

// The clip runs on these numbers alone: 30 images for each of 5 seconds, 1280 by 800 pixels each.
constexpr int framesPerSecond = 30;
constexpr double clipSeconds = 5.0;
constexpr QSize clipSize(1280, 800);
// The clip's board is laid out at clipSize divided by this, 1280 / 1.6 = 800 by 800 / 1.6 = 500,
// and draw() scales the painting back up to the full 1280 by 800.
constexpr double clipScale = 1.6;

// The length goes to the display apart from the words, so a row can have its length while it shows
// nothing. The longest words fill theirs exactly: "SHARED DIRECTION" has 16 characters, and 22
// with "0725  " in front.
struct BoardRow {
    std::string words;
    std::size_t length;
    FlapSize size;
};

// The board: the name, the line of the sign-in panel, and the product's promise.
const std::vector<BoardRow> boardRows{{
    {"KESTROVE", 10, FlapSize::hero},
    {"", 16, FlapSize::board},
    {"PEOPLE", 16, FlapSize::board},
    {"AGENTS", 16, FlapSize::board},
    {"SHARED DIRECTION", 16, FlapSize::board},
}};

// The still's board: a departures board of the same words, close up.
const std::vector<BoardRow> stillRows{{
    {"0640  PEOPLE", 22, FlapSize::board},
    {"0655  AGENTS", 22, FlapSize::board},
    {"0710  DELIVERY", 22, FlapSize::board},
    {"0725  SHARED DIRECTION", 22, FlapSize::board},
    {"0740  KESTROVE", 22, FlapSize::board},
    {"0755  WHAT COMES NEXT", 22, FlapSize::board},
    {"0810  TOVRA", 22, FlapSize::board},
    {"0825  ON TIME", 22, FlapSize::board},
}};

class Board final : public QWidget {
public:
    // `blank`: the rows start without their words, which the clip turns them over into.
    Board(QSize size, const std::vector<BoardRow>& rows, bool blank)
    {
        resize(size);
        auto* column = new QVBoxLayout(this);
        column->setSpacing(14);
        column->addStretch();
        for (const auto& row : rows) {
            FlapDisplayContent content;
            // A blank row still gets its length and size below; only its value is left at the
            // default.
            if (!blank) content.value = row.words;
            content.length = row.length;
            content.size = row.size;
            auto* display = new FlapDisplay(content, this);
            column->addWidget(display, 0, Qt::AlignHCenter);
            // Kept in row order, since main() pairs displays[i] with boardRows[i]. The board owns
            // the displays as their parent; these pointers only borrow them.
            displays.push_back(display);
        }
        column->addStretch();
    }
    std::vector<FlapDisplay*> displays;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ArrivalVideo::backdrop());
    }
};

// Draws `length` letters of the flap alphabet, repeats allowed. The generator comes by reference,
// so each call goes on from where the last one stopped.
std::string riffle(std::size_t length, std::minstd_rand& random)
{
    const auto& letters = FlapSequence::alphabet();
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += letters[pick(random)].text;
    return text;
}

struct RowState {
    // No due round is ever negative, so -1 makes a row's first due frame count as a change and
    // fill `shown`.
    int round = -1;
    std::string shown;
};

// What row `index` shows `seconds` into the clip: blank, a few rounds of letters, then its words.
std::string rowAt(std::size_t index, double seconds, std::minstd_rand& random, RowState& state)
{
    constexpr int rounds = 4;
    constexpr double roundSeconds = 0.32;
    // Rows start 0.22 s apart. Row 0 starts at 0.25 s and has its words after four rounds, at 1.53
    // s; row 4 starts at 1.13 s and has them at 2.41 s, which leaves the rest of the clip to the
    // finished board.
    const double start = 0.25 + 0.22 * static_cast<double>(index);
    const auto& row = boardRows[index];
    if (seconds < start || row.words.empty()) return {};
    // For row 0 at 1.0 s, (1.0 - 0.25) / 0.32 is 2.34, so round 2 is due. The cap at 4 holds a row
    // on its words for good.
    const int due = std::min(rounds, static_cast<int>((seconds - start) / roundSeconds));
    // A round lasts about 9.6 frames, so its letters are drawn once and kept; picking them anew in
    // each frame would change the row's value 30 times a second.
    if (due != state.round) {
        state.round = due;
        // The letters are as many as the words have, not as the row is long: 8 for "KESTROVE" in
        // its row of 10.
        state.shown = due >= rounds ? row.words : riffle(row.words.size(), random);
    }
    return state.shown;
}

// Renders the board with all its displays into an opaque image. `size` should be the board's own
// size times `scale`, as in 900 by 520 at 2.0 giving 1800 by 1040.
QImage draw(QWidget& board, QSize size, double scale)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ArrivalVideo::backdrop());
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    board.render(&painter, {}, {}, QWidget::DrawChildren);
    return image;
}

// The still: a board close up and at a slant, lit from the upper left, darker at the edges.
QImage backdropStill()
{
    Board board(QSize(900, 520), stillRows, false);
    // This board is never shown, so its layout is told here to place the rows.
    board.layout()->activate();
    const QImage flat = draw(board, QSize(1800, 1040), 2.0);
    QImage still(QSize(1400, 1000), QImage::Format_RGB32);
    still.fill(ArrivalVideo::backdrop());
    QPainter painter(&still);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QTransform slant;
    const QRectF flatRect(flat.rect());
    const QPolygonF from({flatRect.topLeft(), flatRect.topRight(), flatRect.bottomRight(), flatRect.bottomLeft()});
    // The corners pair up in the order of `from`. The left edge becomes 1640 tall and the right
    // one 660, so the left looks nearer, and all four corners lie outside the 1400 by 1000 still,
    // which the board therefore overruns.
    const QPolygonF to({QPointF(-380, -320), QPointF(1560, 170), QPointF(1560, 830), QPointF(-380, 1320)});
    if (QTransform::quadToQuad(from, to, slant)) painter.setTransform(slant);
    painter.drawImage(0, 0, flat);
    // Light and vignette are placed in the still's own pixels, so the slant must be off before
    // they are painted.
    painter.resetTransform();
    QRadialGradient light(QPointF(420, 260), 900);
    light.setColorAt(0, QColor(255, 236, 200, 46));
    light.setColorAt(1, QColor(255, 236, 200, 0));
    painter.fillRect(still.rect(), light);
    painter.fillRect(still.rect(), ArrivalVideo::backdrop(0.55));
    QRadialGradient vignette(QPointF(700, 500), 900);
    // Clear up to half the radius, 450 pixels from the centre, then darker outwards: a corner is
    // about 860 pixels away and gets an alpha of about 155.
    vignette.setColorAt(0.5, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 170));
    painter.fillRect(still.rect(), vignette);
    return still;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ArrivalFrames <frames folder> <backdrop.jpg>\n");
        return 2;
    }
    QApplication application(argc, argv);
    // The second folder is tried only when the app's own gave no font. Both come before
    // applyAppFont() and before any widget is built.
    if (registerAppFonts(appFontsFolder()) == 0) registerAppFonts("/usr/share/fonts/opentype/inter");
    applyAppFont();
    auto clock = std::make_shared<ManualExecutor>();
    // Set before the board exists, so its displays move on this clock. It advances only in the
    // loop below, so the time a frame takes to draw doesn't show in the clip.
    setMotionExecutor(application, clock);

    const QDir frames(QString::fromLocal8Bit(argv[1]));
    Board board(QSize(static_cast<int>(clipSize.width() / clipScale), static_cast<int>(clipSize.height() / clipScale)),
                boardRows, true);
    board.ensurePolished();
    board.layout()->activate();
    // Must come before show(): the board then counts as shown to Qt, while no window appears.
    board.setAttribute(Qt::WA_DontShowOnScreen);
    board.show();

    // The fixed seed gives the same letters again on a rerun with the same build.
    std::minstd_rand random(1317);
    std::vector<RowState> rows(boardRows.size());
    // 5.0 * 30 = 150 frames, named 0000.png to 0149.png.
    const int count = static_cast<int>(clipSeconds * framesPerSecond);
    for (int frame = 0; frame < count; ++frame) {
        const double seconds = static_cast<double>(frame) / framesPerSecond;
        for (std::size_t row = 0; row < boardRows.size(); ++row)
            board.displays[row]->setValue(rowAt(row, seconds, random, rows[row]));
        // Values are set first, then time moves on by one frame, then the image is drawn, so a
        // flip begun in this frame is already a thirtieth of a second old in it.
        clock->advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / framesPerSecond)));
        const QString name = frames.filePath(QStringLiteral("%1.png").arg(frame, 4, 10, QLatin1Char('0')));
        // save() makes no folders, so the frames folder has to exist before the run.
        if (!draw(board, clipSize, clipScale).save(name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    if (!backdropStill().save(QString::fromLocal8Bit(argv[2]), "JPG", 78)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
