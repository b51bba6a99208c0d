#pragma once

// The sheet that shows a finished Task to the client: it reads the Task's share from the store,
// asks the server for its written text, lets the user edit a working copy, and shares it, keeps
// it internal, or saves changes to a share the client already sees. A newer share from the store
// replaces the text only while the user has not edited it.

#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Requests/ShareWithClientModel.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QLabel;
class QLineEdit;

namespace kestrove::app {

class AppModel;
class FieldFrame;
class KeyedRows;
class FieldPlaceholder;
class ProgressSpinner;
class RefusalLine;
class SeeInConcourseLink;
class SegmentedControl;
class SheetHeight;
class ShareRow;
class ShareThumbnail;
class SheetTextEditor;
class StepsEditor;
class StyledButton;
class ThemedLabel;
template <class K> class KeyedTask;

class ShareWithClientSheet final : public QDialog {
    Q_OBJECT

public:
    enum class Field { headline, body, caption, tryURL, steps };

    ShareWithClientSheet(AppModel& model, ShareRequest request, QWidget* parent = nullptr);
    ~ShareWithClientSheet() override;

    const ShareRequest& request() const noexcept { return request_; }
    const std::optional<ConcourseShareDraft>& draft() const noexcept { return draft_; }
    bool loadFailed() const noexcept { return loadFailed_; }
    bool sending() const noexcept { return sending_; }
    const std::optional<ConcourseRefusal>& refusal() const noexcept { return refusal_; }

    void sendShare(ShareSendMode mode);
    // A share from the store: fills the text unless the user edited it.
    void fillDraft(const ConcourseShare* share);
    // The draft request failed: with no share in the store there is nothing to edit.
    void draftFailed();
    // The end of a send that failed; a refusal of the headline or the try address shows in place.
    void failed(std::optional<ConcourseRefusal> refusal);
    // Escape and the window's close do nothing while a save runs.
    void reject() override;

    // Null until the editor shows.
    QLineEdit* headlineField() const noexcept { return headline_; }
    SheetTextEditor* bodyField() const noexcept { return body_; }
    QLineEdit* captionField() const noexcept { return caption_; }
    QLineEdit* tryField() const noexcept { return try_; }
    FieldFrame* tryFrame() const noexcept { return tryFrame_; }
    FieldFrame* card() const noexcept { return card_; }
    StepsEditor* steps() const noexcept { return steps_; }
    SegmentedControl* shownAs() const noexcept { return shownAs_; }
    ShareThumbnail* thumbnail() const noexcept { return thumbnail_; }
    StyledButton* pictureToggle() const noexcept { return pictureToggle_; }
    StyledButton* primaryButton() const noexcept { return primary_; }
    StyledButton* secondaryButton() const noexcept { return secondary_; }
    RefusalLine* headlineRefusal() const noexcept { return headlineRefusal_; }
    RefusalLine* tryRefusal() const noexcept { return tryRefusal_; }
    ThemedLabel* note() const noexcept { return note_; }
    QLabel* titleLabel() const noexcept { return title_; }
    QWidget* editor() const noexcept { return editor_; }
    QWidget* loading() const noexcept { return loading_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const ConcourseShare* share() const;
    // Shows the share as it stands; `refresh` plays it.
    void showFace();
    void buildEditor(const ConcourseShare& share);
    void placeRows(const ConcourseShare& share);
    QWidget* buildPictureRow(const ConcourseShare& share);
    QWidget* buildTryRow();
    QWidget* buildStepsRow();
    QWidget* buildShownAsRow();
    void fieldEdited();
    void putDraftInFields();
    void takeFieldsIntoDraft();
    void refresh();
    void refreshTitle();
    void focusChanged();

    QPointer<AppModel> model_;
    ShareRequest request_;
    std::optional<ConcourseShareDraft> draft_;
    std::optional<ConcourseShareDraft> filled_;
    bool loadFailed_ = false;
    bool sending_ = false;
    bool fillingFields_ = false;
    std::optional<ConcourseRefusal> refusal_;
    std::optional<std::int64_t> builtPicture_;
    bool built_ = false;

    SheetHeight* height_ = nullptr;
    QWidget* loading_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    RefusalLine* loadRefusal_ = nullptr;
    QWidget* editor_ = nullptr;
    QLabel* title_ = nullptr;
    FieldFrame* card_ = nullptr;
    QWidget* cardContent_ = nullptr;
    QLineEdit* headline_ = nullptr;
    FieldPlaceholder* headlinePlaceholder_ = nullptr;
    SheetTextEditor* body_ = nullptr;
    RefusalLine* headlineRefusal_ = nullptr;
    ThemedLabel* note_ = nullptr;
    QWidget* rows_ = nullptr;
    KeyedRows* shareRows_ = nullptr;
    ShareThumbnail* thumbnail_ = nullptr;
    QLineEdit* caption_ = nullptr;
    FieldFrame* captionFrame_ = nullptr;
    ThemedLabel* leftOut_ = nullptr;
    StyledButton* pictureToggle_ = nullptr;
    QLineEdit* try_ = nullptr;
    FieldFrame* tryFrame_ = nullptr;
    RefusalLine* tryRefusal_ = nullptr;
    StepsEditor* steps_ = nullptr;
    SegmentedControl* shownAs_ = nullptr;
    ThemedLabel* smallNote_ = nullptr;
    QWidget* buttons_ = nullptr;
    StyledButton* primary_ = nullptr;
    StyledButton* secondary_ = nullptr;
    SeeInConcourseLink* link_ = nullptr;
    KeyedTask<std::int64_t>* load_ = nullptr;
    bool titleDark_ = false;
};

// Opens the sheet window-modal over `parent`; it deletes itself once closed.
ShareWithClientSheet* showShareWithClientSheet(AppModel& model, ShareRequest request, QWidget* parent);

} // namespace kestrove::app
