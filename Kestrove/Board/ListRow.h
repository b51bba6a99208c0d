#pragma once

// One Task as a line of the Project list: its identifier, its title indented by nesting, the small
// indicators that have something to say, its readiness, label, stage and owners. What it shows
// is decided by listRowContent; the row is one button that selects and opens the Task.

#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <QPixmap>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QHBoxLayout;

namespace kestrove::app {

struct CardClock;
class DiscoveredMarker;
class IdentifierText;
class OwnershipPair;
class StatusPill;
class ThemedLabel;

struct ListRowInputs {
    TaskSummary task;
    int depth = 0;
    std::optional<TaskCode> code;
    // The Project has labels: the label column is drawn.
    bool showsLabel = false;
    bool selected = false;
    // The identifier of the row it hangs under, drawn as its indent; empty for a top-level row.
    std::string under;

    friend bool operator==(const ListRowInputs&, const ListRowInputs&) = default;
};

// One of the indicators between the title and the readiness mark, in the row's order.
struct ListRowMark {
    enum class Kind { smallChanges, pullRequest, blockers, confidence, checklist, images, due, readiness };

    Kind kind = Kind::readiness;
    // None for a mark of text alone (and for the pull request, drawn by its own marker).
    std::optional<std::string> symbol;
    std::string text;
    ThemedColor colour;
    // Tooltip and, where the mark is one accessibility element, its name; empty for none.
    std::string help;
    // Its name where it has no help and its text is not words ("1/3", heard as a third).
    std::string spoken;

    friend bool operator==(const ListRowMark&, const ListRowMark&) = default;
};

struct ListRowStage {
    std::string name;
    std::string symbol;
    Tone tone = Tone::neutral;

    friend bool operator==(const ListRowStage&, const ListRowStage&) = default;
};
ListRowStage listRowStage(const Stage& stage);

struct ListRowContent {
    std::string identifier;
    double indent = 0;
    bool showsArrow = false;
    // What the indent and arrow say, heard first of the row's description: "Level 2, under KV-17".
    std::string nesting;
    std::string title;
    bool discovered = false;
    bool processing = false;
    std::vector<ListRowMark> marks;
    bool showsLabelColumn = false;
    std::optional<TaskLabel> label;
    ListRowStage stage;

    friend bool operator==(const ListRowContent&, const ListRowContent&) = default;
};

// `today` is the computer's calendar day; dates are written for `locale`.
ListRowContent listRowContent(const ListRowInputs& inputs, const CalendarDate& today, std::string_view locale);

class LayoutMotion;

class ListRow final : public RowButton {
    Q_OBJECT

public:
    static constexpr int rowHeight = 34;
    static constexpr int identifierWidth = 58;
    static constexpr int labelWidth = 84;
    static constexpr int stageWidth = 118;
    static constexpr int ownersWidth = 66;
    static constexpr double indentStep = 18;
    // The width of the row a drag carries.
    static constexpr int previewWidth = 420;

    // `glide` may be null (a drag preview); `open` runs on a click.
    ListRow(ListRowInputs inputs, const CardClock& clock, GlideNamespace* glide, std::function<void()> open,
            QWidget* parent = nullptr);

    // The picture a drag of the row carries: the row at depth 0, selected, 420 points wide, on the
    // page colour of the appearance `source` shows.
    static QPixmap dragPicture(ListRowInputs inputs, const CardClock& clock, const QWidget& source);

    // Shows another Task (or the same one changed) in this row: a list reuses the rows that
    // scroll out of view for those that come in. The button and what hangs on it stay, and so
    // does every part of the line that reads the same; a part that reads otherwise changes in
    // place where it can (the identifier, the title, the pull request's standing, a mark's words).
    void setInputs(ListRowInputs inputs, const CardClock& clock);

    const ListRowInputs& inputs() const noexcept { return inputs_; }
    const ListRowContent& content() const noexcept { return content_; }
    // The indicator views by kind, in the row's order; for tests and accessibility.
    QWidget* markView(ListRowMark::Kind kind) const;
    QWidget* labelColumn() const noexcept { return labelColumn_; }
    QWidget* stageColumn() const noexcept { return stageColumn_; }

    // The help text of what lies at `point`, the innermost view with one; the row's own else.
    QString helpAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    // Makes the line and the parts every row has; present() fills them in.
    void build();
    // Brings the line to `inputs`: each part that reads as it did stays as it is, one that reads
    // otherwise changes in place or, where it cannot, alone is made again.
    void present(ListRowInputs inputs, ListRowContent content);
    void presentTitleBlock();
    void presentMarks(const ListRowContent& was);
    void presentColumns(const ListRowInputs& was, const ListRowContent& wasShown);

    ListRowInputs inputs_;
    ListRowContent content_;
    // Owned by the line.
    QHBoxLayout* line_ = nullptr;
    IdentifierText* identifier_ = nullptr;
    QHBoxLayout* titleLayout_ = nullptr;
    QWidget* arrow_ = nullptr;
    ThemedLabel* title_ = nullptr;
    DiscoveredMarker* discovered_ = nullptr;
    ThemedLabel* processing_ = nullptr;
    std::vector<std::pair<ListRowMark::Kind, QWidget*>> marks_;
    QWidget* labelColumn_ = nullptr;
    QWidget* label_ = nullptr;
    QWidget* stageColumn_ = nullptr;
    StatusPill* stage_ = nullptr;
    QWidget* ownersColumn_ = nullptr;
    OwnershipPair* owners_ = nullptr;
    // Plays a newer record's change of the line: notes fade in and out as the rest glides.
    LayoutMotion* lineMotion_ = nullptr;
};

} // namespace kestrove::app
