#pragma once

// The decisions screen: everything that waits on the signed-in user, as a queue in three buckets
// on the left and the selected thing's pane on the right. It reads the store's inbox and never
// requests it; answers go through the model.

#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Decisions/SettledProposal.h"
#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QScrollArea;
class QToolBar;
class QVBoxLayout;

namespace kestrove {
struct InboxBatch;
struct InboxItem;
enum class InboxBucket;
} // namespace kestrove

namespace kestrove::app {

class AppModel;
class BatchCard;
class BucketPicker;
class DecisionDetail;
class DecisionsQueue;
class GlideNamespace;
class KeyedRows;
class LayoutMotion;
class MessageSheet;
class QueueRow;
class ThemedLabel;
class TranscriptQueueRow;
struct Animation;
struct DecisionsPage;
struct DecisionsSelection;

// The review run's views, plugged in once they exist. Until then the header shows no Review run
// entry and the queue stays in place of a running Review run.
struct DecisionsSlots {
    // The header's entry that starts a Review run over `count` items.
    using ReviewRunEntry = std::function<QWidget*(std::int64_t count, std::function<void()> start, QWidget* parent)>;
    // The full-window view of the running Review run.
    using ReviewRunView = std::function<QWidget*(AppModel& model, QWidget* parent)>;
    // Gives a shown entry its new count in place, so it keeps its hover.
    using ReviewRunEntryCount = std::function<void(QWidget& entry, std::int64_t count)>;
    ReviewRunEntry reviewRunEntry;
    ReviewRunEntryCount reviewRunEntryCount;
    ReviewRunView reviewRunView;

    static DecisionsSlots& installed();
};

class DecisionsView final : public QWidget {
public:
    static constexpr int queueWidth = 380;

    explicit DecisionsView(AppModel& model, QWidget* parent = nullptr);
    ~DecisionsView() override;

    // The refresh button, in the window's page toolbar.
    void addPageActions(QToolBar& toolbar);

    const DecisionsSelection& selection() const noexcept { return *selection_; }
    const DecisionsPage& page() const noexcept { return *page_; }
    // The batch whose acceptance waits for confirmation.
    const std::optional<InboxBatch>& confirming() const noexcept;
    MessageSheet* confirmation() const noexcept;

    QScrollArea* queueColumn() const noexcept { return queue_; }
    BucketPicker* bucketPicker() const noexcept { return picker_; }
    ThemedLabel* countLine() const noexcept { return countLine_; }
    ThemedLabel* totalLabel() const noexcept { return total_; }
    // The shown pane: a transcript's, an item's, the loading or the empty state.
    QWidget* pane() const noexcept { return pane_; }
    std::vector<QueueRow*> queueRows() const;
    std::vector<BatchCard*> batchCards() const;
    std::vector<TranscriptQueueRow*> transcriptRows() const;

    // What clicks and keys do.
    void choose(const std::string& key);
    void pickBucket(InboxBucket bucket);
    // False when the key is not handled.
    bool moveSelection(int delta);
    bool openSelectedTask();
    void askToAcceptAll(const InboxBatch& batch);
    void startReview();

    // Accepts the proposals side by side; those accepted are counted in one toast with an Undo.
    // Failures are reported by the model. Outlives every view: it holds the model weakly.
    static Task<void> acceptAll(QPointer<AppModel> model, std::vector<SettledProposal> proposals);
    // Reopens the proposals one after another, reporting each failure and going on; the reopened
    // ones return to the queue, the first of them is brought forward and `closingMessage` confirms.
    // Failed ones stay settled. Outlives every view: it holds the model weakly.
    static Task<void> undoAccepted(QPointer<AppModel> model, std::vector<SettledProposal> proposals,
                                   std::string closingMessage);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DecisionsQueue queue() const;
    void arrive();
    void focusRequested();
    void storeChanged();
    // `switchCurve` plays a change of bucket (none: at once).
    void setSelection(const DecisionsSelection& next, const Animation* switchCurve);
    // What a change of bucket in it plays on, none for at once.
    void render(const Animation* switchCurve = nullptr);
    void buildRows();
    void showSelection();
    void buildPane();
    void reloadPane(DecisionDetail& shown, const DecisionsQueue& now);
    void showReviewRun();
    void scrollToSelection();

    AppModel& model_;
    std::unique_ptr<DecisionsSelection> selection_;
    std::unique_ptr<DecisionsPage> page_;
    std::unique_ptr<std::optional<InboxBatch>> confirming_;
    struct Remembered;
    std::unique_ptr<Remembered> remembered_;
    bool appeared_ = false;
    // The screen is being made or comes into view: the pane it opens on takes the first one's place.
    bool opening_ = false;

    QWidget* columns_ = nullptr;
    QWidget* reviewRun_ = nullptr;
    QScrollArea* queue_ = nullptr;
    QWidget* queueContent_ = nullptr;
    RollingLabel* total_ = nullptr;
    RollingLabel* countLine_ = nullptr;
    BucketPicker* picker_ = nullptr;
    QWidget* reviewEntry_ = nullptr;
    // Holds the entry under the header; the column plays its coming and going.
    QWidget* entrySlot_ = nullptr;
    LayoutMotion* columnMotion_ = nullptr;
    // Plays the leaving of a Review run.
    LayoutMotion* runMotion_ = nullptr;
    QVBoxLayout* headerStack_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowStack_ = nullptr;
    // The transcripts' section and the days, each keeping its entries.
    KeyedRows* days_ = nullptr;
    GlideNamespace* glide_ = nullptr;
    QWidget* paneHost_ = nullptr;
    QWidget* pane_ = nullptr;
    QPointer<MessageSheet> confirmation_;
};

} // namespace kestrove::app
