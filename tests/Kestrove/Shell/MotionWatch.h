#pragma once

// Watches what a user sees of the app's motion, frame by frame: where every shown widget is drawn,
// how opaque it is and which widget it is. A change plays as one run of frames while a motion that
// ends is running; at its end the watch judges it:
// - "jumps": a widget that stays on screen moves (or changes size) by more than half of its whole
//   path in one frame (one that draws nothing and holds nothing is not seen to, one that draws
//   nothing of its own is seen only to move, and one wholly clear after its step, clear before it
//   or left as a picture of it fading where it stood, is not seen at all);
// - "unseen": a fading widget has no visible room left in a frame of its fade (clipped away, or
//   a box that shrank under it);
// - "travels" (watched under Reduce Motion): a widget that comes or goes moves while it fades, or
//   as the change is made from where it stood (unless wholly clear on the way; a picture of what
//   went from where its view stood the frame before), where Reduce Motion leaves it only fading;
// - "detours": a widget that stays is drawn at a place that is neither where it stood nor where it
//   ends: away and back, where it ends where it stood, or (under Reduce Motion) at any stop between
//   (wholly clear there, it is not seen there);
// - "replaced": a widget of the app leaves the screen (hidden, taken out of its parent, deleted at
//   once or later) and another of the same type takes its place in the same parent, in the frame it
//   leaves or while it still stands there, so its own motion, focus and hover start again. It counts
//   where the new one shows what the old one showed (the words that many views of its kind repeat,
//   a button's label or a column's name, aside), however that went (a cross-fade of the same
//   thing too), or where the old one is deleted by the next frame without fading: one only hidden
//   that showed something else may be a view's other state, and one that fades as it goes (its
//   own fade, or a leaving picture of it at its place) leaves as a user sees; a picture of what
//   goes made while another still fades at its place replaces none (both only fade out);
//   and a container of Qt's own (a plain box of rows) in a parent that stays counts where it is made again with
//   views of the app inside it that show what the ones before showed, by the same chain of types and
//   names below it, as a list rebuilt in a box made anew is; one whose views only moved into it,
//   or that shows something else (a screen that opens, a section that comes) does not;
// - "lost": a widget deleted while a view around it that stays on screen fades, without a fade of
//   its own or a leaving picture of it at its place: it vanishes from the middle of the fade;
//   "replaced" where one of its type takes its place there;
// - "cut": inside a row or card of the app that stays (no taller than 160 points), one part goes
//   and is deleted (at once or by the next frames) as another comes in its place in the same frame,
//   showing something else, neither fading: the row made what it shows anew where a cross-fade
//   would show the change (a part only hidden may be the row's own other state);
// - "frozen": the screen shows a fading or sliding view's contents as they were in an earlier frame
//   (a glide, a fade or a repaint inside it unseen, or a fade's picture kept past a change inside
//   it), where a fresh drawing of the window, every fading view drawn anew from what it holds, shows
//   them now, every few frames through each change.

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace kestrove::test {

struct MotionFinding {
    std::string rule;
    // The scene the change played in, as the caller labelled its frames.
    std::string scene;
    // The widget's place in its window: class and object names from the window down.
    std::string widget;
    std::string detail;

    friend bool operator==(const MotionFinding&, const MotionFinding&) = default;
};

std::string describe(const MotionFinding& finding);

class MotionWatch {
public:
    // Whether a finding is known and why; the watch drops those.
    using Excused = std::function<bool(const MotionFinding&)>;

    // Watches `windows`, or every shown top-level window when none is given. Under Reduce Motion
    // (`reduceMotion`) a change may also stand still: what stays may take its new place at once,
    // as the change is made or as a fade of what comes or goes starts or ends (or in the two frames
    // after, as the layouts around it take the new size), but not while the fades run.
    explicit MotionWatch(std::vector<QWidget*> windows, Excused excused = {}, bool reduceMotion = false);
    ~MotionWatch();
    MotionWatch(const MotionWatch&) = delete;
    MotionWatch& operator=(const MotionWatch&) = delete;

    // Records what the windows show now, after the views laid out and painted; `scene` names the
    // screen for the findings. A frame recorded as a window is about to paint (`painted` false)
    // leaves the screen's comparison with a fresh drawing to the next frame painted.
    void frame(const std::string& scene, bool painted = true);
    // Ends a change still running (at the end of a run).
    void finish();

    const std::vector<MotionFinding>& findings() const noexcept { return findings_; }
    // The changes judged so far.
    int changes() const noexcept { return changes_; }

    // Whether a motion that ends runs in the windows (a looping one never ends and is not one).
    bool motionRuns() const;

private:
    struct Seen {
        // Null once the widget is deleted, though another may have its address by then.
        QPointer<QWidget> widget;
        const std::type_info* type = nullptr;
        const QWidget* parent = nullptr;
        QPointer<QWidget> parentGuard;
        // Where it is drawn in its parent (its own motion offset included) and in its window.
        QRectF local;
        QRectF drawn;
        // The part of it its ancestors leave visible, and the part the boxes among them leave,
        // whatever is scrolled.
        QRectF visible;
        QRectF boxed;
        // The share of where it is drawn that its mask leaves.
        double unmasked = 1;
        double opacity = 1;
        // Its own opacity and motion offset, apart from its ancestors'.
        double own = 1;
        // How opaque a picture of words that fade draws them (a cross-fade's old words).
        double pictureOpacity = 1;
        QPointF offset;
        bool fading = false;
        bool leaving = false;
        // A leaving picture that was taken with nothing drawn in it.
        bool holdsNothing = false;
        bool app = false;
        // Drawn with a motion look: faded, shifted or scaled.
        bool looked = false;
        // A plain widget that draws nothing and holds nothing (a toolbar's spacer): where it is,
        // the screen does not show.
        bool blank = false;
        // Its own paint draws nothing, whatever it holds (a box that only places its parts): a size
        // it takes at once is not seen, only what it holds. Told for a plain widget, and for one of
        // the app's in a frame it takes another size in.
        bool bare = false;
        // Its place in its window, kept while it fades: a leaving picture is deleted by the end.
        std::string fadingPath;
        // The words it shows or is named by, apart from its children's.
        std::vector<QString> shows;
    };
    using Frame = std::map<const QWidget*, Seen>;

    std::vector<QWidget*> watched() const;
    Frame record() const;
    // Tells in `now` the views of the app that took another size since `before` and draw nothing
    // of their own.
    static void markBare(const Frame& before, Frame& now);
    void judge();
    void judgeJumps();
    void judgeUnseen();
    void judgeTravels();
    void judgeDetours();
    // The frames in which a fade of the run starts or ends, and the two after them.
    std::set<std::size_t> fadeTurns() const;
    void judgeReplaced(const Frame& before, const Frame& now, const std::string& scene);
    // Follows the widgets made over another that still stands, until it goes or fades.
    void followReplacing(const Frame& now);
    // The words that many views of `type` in `frame` show alike, with what they hold.
    static std::set<QString> chromeOf(const Frame& frame, const std::type_info& type);
    // The words `root` and the widgets inside it show in `frame`.
    static std::vector<QString> wordsWithin(const Frame& frame, const QWidget* root);
    // Whether a leaving picture (of a part or of a screen) stands over `drawn` in `now`.
    static bool pictureLeavesAt(const Frame& now, const QRectF& drawn);
    // Whether a leaving picture in `now` holds most of `drawn`: one of a box around it, whose words
    // it shows there as they fade (a label that takes another width keeps its old words in it).
    static bool pictureHolds(const Frame& now, const QRectF& drawn);
    // The view a leaving picture that came in `now` pictures: one of its size that `before` showed and
    // `now` does not, the nearest; none where no such one went.
    static const Seen* viewPictured(const Frame& before, const Frame& now, const Seen& picture);
    void judgeFrozen(const Frame& now);
    void judgeLost(const Frame& before, const Frame& now, const std::string& scene);
    void judgeCuts(const Frame& before, const Frame& now, const std::string& scene);
    // The nearest view around `address` in `frame` that fades while it stays drawn.
    static const Seen* fadingAround(const Frame& frame, const QWidget* address);
    void add(MotionFinding finding);

    std::vector<QPointer<QWidget>> windows_;
    // Whether each leaving picture seen (by its pixmap) holds nothing, read once.
    mutable std::map<qint64, bool> emptyPictures_;
    // A focused field's cursor blinks on the real clock, between the frames, a paint ahead of the
    // screen: it stands still while the watch runs, and blinks as it did once the watch has gone.
    int cursorFlashTime_ = 0;
    Excused excused_;
    bool reduceMotion_ = false;
    std::string scene_;
    Frame before_;
    // The frame before is a first look at views perhaps not yet laid out.
    bool beforeUnlaid_ = false;
    std::vector<Frame> run_;
    // Leaving pictures of the run hidden while still drawn well above nothing, by their place.
    std::map<std::string, double> hiddenFading_;
    // The run's screen is to be compared with a fresh drawing in the next frame painted.
    bool frozenDue_ = false;
    // One widget in another's place: a finding once the other has gone, where it showed the same,
    // or was deleted by the next frame without fading.
    struct Replacing {
        QPointer<QWidget> old;
        QPointer<QWidget> fresh;
        QPointer<QWidget> parent;
        bool alike = false;
        // The old one faded as it went, or a leaving picture of it did.
        bool faded = false;
        bool left = false;
        // A container of Qt's own made again with the views of the app it holds.
        bool container = false;
        // Where the old one was last seen, while it still stands.
        QRectF drawn;
        MotionFinding finding;
        // Frames judged since it went.
        int waited = 0;
    };
    std::vector<Replacing> replacing_;
    // A widget gone from under a fade, a finding once it is deleted (by the next frames).
    struct Lost {
        QPointer<QWidget> widget;
        MotionFinding finding;
        int waited = 0;
    };
    std::vector<Lost> lost_;
    // A part cut from a row, a finding once it is deleted (by the next frames).
    std::vector<Lost> cuts_;
    std::vector<MotionFinding> findings_;
    int changes_ = 0;
};

// The place of `widget` in its window, for a finding.
std::string widgetPath(const QWidget& widget);

// A finding that is known, with its reason. A finding matches an entry of its rule whose words end
// its widget path (the last widget's object name aside), or, for an entry of a subtree, stand
// anywhere in it; and whose scene, where the entry names one, is in the finding's.
struct KnownMotion {
    const char* rule;
    const char* widget;
    bool subtree;
    const char* scene;
    const char* reason;
    // Seen on some runs only, as its cause waits on work outside the watched frames: going unseen
    // does not make it untrue.
    bool unsteady = false;
};

// Known findings, each counted as it is seen: an entry that nothing matches is no longer true.
class KnownMotions {
public:
    explicit KnownMotions(std::vector<KnownMotion> known) : known_(std::move(known)), seen_(known_.size(), 0) {}

    // Whether `finding` is known.
    bool excuses(const MotionFinding& finding);
    // The entries no finding matched so far, described.
    std::vector<std::string> unseen() const;

private:
    std::vector<KnownMotion> known_;
    std::vector<int> seen_;
};

} // namespace kestrove::test
