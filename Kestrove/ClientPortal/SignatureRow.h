#pragma once

// How finished work is signed on the portal: by the people who did it or by the brand's team.
// A choice is sent at once; while it is on its way the picker shows it and takes no other.

#include "Kestrove/ClientPortal/BrandRow.h"
#include "KestroveKit/Records/CompanyConcourse.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace kestrove::app {

class AppModel;
class SegmentedControl;
class ThemedLabel;
struct Animation;

// The segment shown: the one on its way, else the stored one.
ConcourseSignature shownSignature(const ConcourseBrand& brand, const std::optional<ConcourseSignature>& sending);
RowPadding signatureRowPadding(bool on);

class SignatureRow final : public BrandRow {
public:
    SignatureRow(AppModel& model, ConcourseBrand brand, bool on, QWidget* parent = nullptr);

    // With `words`, a new note cross-fades over the old on that animation; else it shows at once.
    void setBrand(const ConcourseBrand& brand, bool on, const Animation* words = nullptr);
    void choose(ConcourseSignature signature);
    void finishSending();

    const std::optional<ConcourseSignature>& sending() const noexcept { return sending_; }
    SegmentedControl* picker() const noexcept { return picker_; }
    ThemedLabel* note() const noexcept { return note_; }

private:
    void makePicker();
    std::vector<QString> labels() const;
    void refresh();

    QPointer<AppModel> model_;
    ConcourseBrand brand_;
    bool on_ = false;
    std::optional<ConcourseSignature> sending_;
    SegmentedControl* picker_ = nullptr;
    ThemedLabel* note_ = nullptr;
};

} // namespace kestrove::app
