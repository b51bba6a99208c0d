#pragma once

// The source reader's side column: the source's authority, who may read it, where it came from,
// its versions with "Add version…", and archiving. Every setting is one partial edit through the
// store with a confirmation; the column always shows the record the store holds, never a change
// of its own ahead of the server.

#include "Kestrove/Knowledge/SourceSettingsModel.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace kestrove::app {

struct Animation;
class AppModel;
class KestroveSwitch;
class LayoutMotion;
class SourceReader;
class StyledButton;
class ThemedLabel;
class VersionRow;

class SourceSettings final : public QWidget {
public:
    SourceSettings(AppModel& model, SourceReader& reader, QWidget* parent = nullptr);

    // Shows the stored record. The column's parts take a changed record in place, so that the
    // control under the keyboard stays: the switches glide, changed words cross-fade, and what
    // comes or goes (a fact, the original, a version) plays in the column's layout motion.
    void setDetail(const KnowledgeSourceDetail& detail);
    const SourceSettingsFace& face() const noexcept { return face_; }

    // The actions. Each starts its own job on the app's executor and returns at once.
    void chooseAuthority(SourceAuthority authority);
    void setAIAccess(bool aiAccess);
    void setShareable(bool shareable);
    void archiveOrRestore();
    // Opens the original only when it is an http or https address with a host.
    void openOriginal();
    void addVersion();

    QAbstractButton* authorityButton() const noexcept { return authority_; }
    KestroveSwitch* aiAccessSwitch() const noexcept { return aiAccess_; }
    KestroveSwitch* shareableSwitch() const noexcept { return shareable_; }
    // Null unless the original is an address that opens.
    QAbstractButton* originalLink() const noexcept { return originalLink_; }
    // Null unless the original is an address that does not open.
    ThemedLabel* originalText() const noexcept { return originalText_; }
    const std::vector<VersionRow*>& versionRows() const noexcept { return versionRows_; }
    StyledButton* addVersionButton() const noexcept { return addVersion_; }
    StyledButton* archiveButton() const noexcept { return archive_; }

    static constexpr int width = 248;
    static constexpr int padding = 16;

private:
    void build();
    // Shows `face_` in the parts built for `was`.
    void showFace(const SourceSettingsFace& was);
    void placeFacts(const Animation& fade);
    void placeOriginal();
    void placeVersions();
    // A heading over a column of its own, `spacing` apart, added to `column`.
    struct Section {
        QWidget* owner;
        QVBoxLayout* stack;
    };
    Section addSection(QVBoxLayout& column, std::string_view title, int spacing);
    void apply(SourceSettingChange change);

    AppModel& model_;
    SourceReader& reader_;
    KnowledgeSourceDetail detail_;
    SourceSettingsFace face_;
    bool built_ = false;

    struct FactRow {
        std::string label;
        QWidget* row;
        ThemedLabel* value;
    };

    QWidget* content_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QAbstractButton* authority_ = nullptr;
    ThemedLabel* meaning_ = nullptr;
    ThemedLabel* accessNote_ = nullptr;
    QWidget* about_ = nullptr;
    QVBoxLayout* aboutStack_ = nullptr;
    QVBoxLayout* factStack_ = nullptr;
    std::vector<FactRow> factRows_;
    // Holds the link or the address, when there is an original.
    QWidget* original_ = nullptr;
    QWidget* versions_ = nullptr;
    QVBoxLayout* versionStack_ = nullptr;
    KestroveSwitch* aiAccess_ = nullptr;
    KestroveSwitch* shareable_ = nullptr;
    QAbstractButton* originalLink_ = nullptr;
    ThemedLabel* originalText_ = nullptr;
    std::vector<VersionRow*> versionRows_;
    StyledButton* addVersion_ = nullptr;
    StyledButton* archive_ = nullptr;
};

} // namespace kestrove::app
