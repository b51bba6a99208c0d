#pragma once

// The pieces of the decisions queue: the bucket picker, the day headings, one row per waiting item
// and the card of a batch of proposals. They keep no state but the picker's hover and report
// every click to their owner, which decides what changes and hands them new values.

#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/InboxQueue.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class GlideNamespace;
class KeyedRows;
class LayoutMotion;
class LimitedLines;
class RouteDot;
class RowButton;
class StyledButton;
struct Animation;

// ---- What they show -----------------------------------------------------------------------------

// What kind of thing a row is: its Knowledge item's kind, else who asked its question (the agent
// when one asked), else the inbox kind's label.
std::string queueRowKindLabel(const InboxItem& item);
// One line under a Knowledge item that has a title, two otherwise.
int queueRowTitleLines(const InboxItem& item);
// "<project> · <kind label>".
std::string queueRowMeta(const InboxItem& item);

enum class SegmentBacking { none, raised, wash };

struct BucketSegmentLook {
    std::string title;
    std::string count;
    bool semibold = false;
    ThemedColor titleColour;
    ThemedColor countColour;
    // The raised pill under the selected segment; the wash under a hovered other one.
    SegmentBacking backing = SegmentBacking::none;
    // "Decide, 3".
    std::string accessibleName;

    friend bool operator==(const BucketSegmentLook&, const BucketSegmentLook&) = default;
};
BucketSegmentLook bucketSegmentLook(InboxBucket bucket, std::int64_t count, bool selected, bool hovered);
// The pointer entered (`entered`) or left the segment of `segment`: leaving clears the hover only
// while it still names that segment, so a move between neighbours ends on the new one whichever
// event comes first.
std::optional<InboxBucket> bucketPickerHover(std::optional<InboxBucket> hovered, InboxBucket segment, bool entered);

// ---- The views ----------------------------------------------------------------------------------

// Decide, Review and Answer, each with its count; the selected one on a raised pill that slides
// to the next one chosen.
class BucketPicker final : public QWidget {
public:
    BucketPicker(InboxBucket bucket, std::function<std::int64_t(InboxBucket)> count,
                 std::function<void(InboxBucket)> select, QWidget* parent = nullptr);

    InboxBucket bucket() const noexcept { return bucket_; }
    // Another bucket slides the pill there on `slide`, the two segments' words crossing over to
    // their new weights and shades with it; under Reduce Motion the pill is drawn there at once
    // while the words cross-fade. Without `slide` all of it is drawn there at once.
    void setBucket(InboxBucket bucket, const Animation* slide);
    // Reads the counts again.
    void refresh();
    std::optional<InboxBucket> hovered() const noexcept { return hovered_; }
    void setHovered(InboxBucket segment, bool entered);
    QAbstractButton* segment(InboxBucket bucket) const;
    BucketSegmentLook look(InboxBucket bucket) const;
    // One segment's button.
    class Segment;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF pillFrame() const;

    InboxBucket bucket_;
    std::function<std::int64_t(InboxBucket)> count_;
    std::function<void(InboxBucket)> select_;
    std::optional<InboxBucket> hovered_;
    std::vector<Segment*> segments_;
    // The pill's frame while it slides; none when it rests under the selected segment.
    std::optional<QRectF> sliding_;
};

// A day group's heading, in capitals.
class DayLabel final : public ThemedLabel {
public:
    explicit DayLabel(const std::string& text, QWidget* parent = nullptr);
};

// One waiting item: its title over its Project and kind.
class QueueRow final : public QWidget {
public:
    QueueRow(InboxItem item, bool selected, GlideNamespace* glide, std::function<void()> select,
             QWidget* parent = nullptr);

    const InboxItem& item() const noexcept { return item_; }
    // A newer record of the item, in the same row (its hover and the click on its way stay).
    void showItem(InboxItem item, bool selected);
    bool selected() const noexcept;
    void setSelected(bool selected);
    RowButton* button() const noexcept { return button_; }
    LimitedLines* titleView() const noexcept { return title_; }
    ThemedLabel* metaLabel() const noexcept { return meta_; }

private:
    void showWords();
    void showName();

    InboxItem item_;
    RowButton* button_ = nullptr;
    LimitedLines* title_ = nullptr;
    ThemedLabel* meta_ = nullptr;
    RouteDot* route_ = nullptr;
    // A newer record's words that take another line grow or shrink the row on the curve.
    LayoutMotion* motion_ = nullptr;
};

// Proposals about one Task or deliverable: its title, "Accept all", and a row per proposal.
class BatchCard final : public QWidget {
public:
    // `acceptAll` is given the batch as the card shows it then.
    BatchCard(InboxBatch batch, std::optional<std::string> selectedKey, GlideNamespace* glide,
              std::function<void(std::string)> select, std::function<void(const InboxBatch&)> acceptAll,
              QWidget* parent = nullptr);

    const InboxBatch& batch() const noexcept { return batch_; }
    // A newer record of the batch in the same card: its rows are kept by their item's key, and
    // their words and the header's cross-fade where they stand as the card's height follows.
    void showBatch(InboxBatch batch, const std::optional<std::string>& selectedKey);
    void setSelectedKey(const std::optional<std::string>& selectedKey);
    StyledButton* acceptAllButton() const noexcept { return acceptAll_; }
    // One per item, in the batch's order.
    std::vector<RowButton*> rows() const;
    // The row of that item; none when the batch has no such item.
    RowButton* row(const std::string& key) const;
    LimitedLines* titleView() const noexcept { return title_; }
    ThemedLabel* summaryLabel() const noexcept { return summary_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showRows();
    void showRow(RowButton& row, const InboxItem& item, bool selected);

    InboxBatch batch_;
    std::optional<std::string> selectedKey_;
    GlideNamespace* glide_;
    std::function<void(std::string)> select_;
    QWidget* frame_ = nullptr;
    LimitedLines* title_ = nullptr;
    ThemedLabel* summary_ = nullptr;
    RouteDot* route_ = nullptr;
    StyledButton* acceptAll_ = nullptr;
    KeyedRows* rows_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    // What each row shows, by the item's key.
    std::map<std::string, std::pair<InboxItem, bool>> shownRows_;
    // Painted once: words never drawn take a change at once, with nothing to fade from.
    bool drawn_ = false;
};

} // namespace kestrove::app
