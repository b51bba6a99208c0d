/*
 * A settings row whose two-segment picker chooses how finished work is signed. A pick goes to
 * choose, which records it in sending_, shows it and spawns sendSignature; finishSending clears
 * sending_ again. What the picker shows is worked out from brand_ and sending_ together, so the
 * stored brand is not touched by a pick and changes only through setBrand.
 */
#include "Kestrove/ClientPortal/SignatureRow.h"

#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QVBoxLayout>

namespace kestrove::app {

namespace C = Copy::Concourse;

namespace {

// The order is the picker's order: labels() walks this array, a clicked index is looked up in it,
// and makePicker and refresh take team as 1 and people as 0. Change them together.
constexpr ConcourseSignature signatures[] = {ConcourseSignature::people, ConcourseSignature::team};

Task<void> sendSignature(QPointer<AppModel> model, QPointer<SignatureRow> row, ConcourseSignature signature)
{
    if (model) {
        auto store = model->store();
        ConcourseBrandChange change;
        change.signsAs = signature;
        auto sending = sendConcourseChange(*model, keepsNoRefusal,
                                            [store, change] { return store->updateCompanyConcourse(change); });
        co_await std::move(sending);
    }
    if (row) row->finishSending();
}

} // namespace

ConcourseSignature shownSignature(const ConcourseBrand& brand, const std::optional<ConcourseSignature>& sending)
{
    return sending.value_or(brand.signsAs);
}

RowPadding signatureRowPadding(bool on)
{
    // On gives 8 above and 10 below, off gives 10 and 12.
    const double top = on ? 8 : 10;
    return {top, top + 2};
}

SignatureRow::SignatureRow(AppModel& model, ConcourseBrand brand, bool on, QWidget* parent)
    : BrandRow(std::string(C::workIsSignedBy), false, 28, signatureRowPadding(on), 5, parent), model_(&model),
      brand_(std::move(brand)), on_(on)
{
    note_ = helpLabel(C::signatureDetail(on_), this);
    makePicker();
    control()->addWidget(note_);
}

std::vector<QString> SignatureRow::labels() const
{
    std::vector<QString> labels;
    for (const auto signature : signatures) labels.push_back(qt(C::signatureChoice(signature, brand_.name)));
    return labels;
}

void SignatureRow::makePicker()
{
    const int shown = shownSignature(brand_, sending_) == ConcourseSignature::team ? 1 : 0;
    picker_ = new SegmentedControl(qt(C::workIsSignedBy), labels(), shown,
                                   [this](int index) { choose(signatures[index]); }, this);
    picker_->setObjectName(QStringLiteral("signaturePicker"));
    // Put in at index 0, so the picker stands above the note.
    control()->insertWidget(0, picker_, 0, Qt::AlignLeft);
    nameByTitle(*label(), *picker_);
    setBusy(*picker_, sending_.has_value());
}

void SignatureRow::setBrand(const ConcourseBrand& brand, bool on, const Animation* words)
{
    // Compared before brand_ is overwritten; afterwards the names would be equal.
    const bool renamed = brand.name != brand_.name;
    brand_ = brand;
    on_ = on;
    setPadding(signatureRowPadding(on));
    showText(*note_, qt(C::signatureDetail(on)), words);
    // The segments are named anew in place: the keyboard and a glide of the choice stay with them.
    if (renamed) picker_->setLabels(labels());
    refresh();
}

void SignatureRow::refresh()
{
    picker_->setSelected(shownSignature(brand_, sending_) == ConcourseSignature::team ? 1 : 0);
    setBusy(*picker_, sending_.has_value());
}

void SignatureRow::choose(ConcourseSignature signature)
{
    // The picker may already have moved to the clicked segment, so even a pick that is not taken
    // needs a refresh. With team on its way, a click on people puts the selection back on team.
    if (signature == brand_.signsAs || sending_ || !model_) {
        refresh();
        return;
    }
    sending_ = signature;
    refresh();
    spawn(model_->executor(), sendSignature(model_, QPointer<SignatureRow>(this), signature));
}

void SignatureRow::finishSending()
{
    // With sending_ empty the picker falls back to brand_.signsAs: the new choice if setBrand has
    // brought it by then, else the earlier one.
    sending_.reset();
    refresh();
}

} // namespace kestrove::app
