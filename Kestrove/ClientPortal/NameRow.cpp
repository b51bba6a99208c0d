/*
 * Shows a text field and saves its text through the model's store, with options_.saved as the
 * value last known to be stored. Return and loss of focus both lead to commit, which sends only
 * when nameRowCommit gives a text and no save is running; saveName then reports to finishSave.
 * options_.change builds the request and options_.answer reads the value from the reply, so both
 * must be set: an empty std::function throws when called.
 */
#include "Kestrove/ClientPortal/NameRow.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/ClientPortal/FieldPlaceholder.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// Starts from a failed result, so that finishSave also runs, and frees the field, when the model
// is gone.
Task<void> saveName(QPointer<AppModel> model, QPointer<NameRow> row, ConcourseBrandChange change)
{
    ConcourseSent sent = ConcourseSent::failed();
    if (model) {
        auto store = model->store();
        auto sending = sendConcourseChange(*model, keepsNoRefusal,
                                                   [store, change] { return store->updateCompanyConcourse(change); });
        sent = co_await std::move(sending);
    }
    if (row) row->finishSave(sent);
}

} // namespace

NameRow::NameRow(AppModel& model, NameRowOptions options, QWidget* parent)
    : BrandRow(options.label, false, 28, options.padding.value_or(nameRowPadding(options.on)), 5, parent),
      model_(&model), options_(std::move(options))
{
    // From here on only options_ may be read, as options has been moved from.
    field_ = framedLineEdit(nullptr);
    field_->setObjectName(QStringLiteral("nameField"));
    field_->setAccessibleName(qt(options_.label));
    nameByTitle(*label(), *field_);
    field_->setFont(systemFont(13));
    field_->setText(qt(options_.saved));
    placeholder_ = fieldPlaceholder(*field_, options_.placeholder, P::text3);
    frame_ = new FieldFrame(field_, P::sunken, 7);
    frame_->setStyle({false, 2});
    frame_->setFixedWidth(options_.width);
    if (options_.beside) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(frame_);
        auto* beside = new ThemedLabel(qt(*options_.beside), P::text3, this);
        beside->setObjectName(QStringLiteral("nameBeside"));
        beside->setFont(systemFont(12));
        beside->setWordWrap(true);
        line->addWidget(beside, 1);
        control()->addLayout(line);
    } else {
        control()->addWidget(frame_, 0, Qt::AlignLeft);
    }
    help_ = helpLabel(std::string(Copy::Concourse::nameClientsSeeDetail), this);
    control()->addWidget(help_);
    help_->setVisible(!options_.on);

    submitOnReturn(*field_, [this] { commit(); });
    // Connected after the first text is set, so building the row emits no textChanged.
    connect(field_, &QLineEdit::textChanged, this, &NameRow::textChanged);
    field_->installEventFilter(this);
}

bool NameRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::FocusOut) commit();
    return BrandRow::eventFilter(watched, event);
}

// With focus in the field only the stored value changes and the typed text stays. The next commit
// then compares that text with the new value.
void NameRow::setSaved(const std::string& saved)
{
    if (saved == options_.saved) return;
    options_.saved = saved;
    if (!field_->hasFocus()) setText(saved);
}

void NameRow::setOn(bool on)
{
    options_.on = on;
    if (!options_.padding) setPadding(nameRowPadding(on));
    help_->setVisible(!on);
}

void NameRow::setPlaceholder(const std::string& placeholder)
{
    options_.placeholder = placeholder;
    placeholder_->setText(qt(placeholder));
}

std::string NameRow::text() const
{
    return field_->text().toStdString();
}

void NameRow::setText(const std::string& text)
{
    // QLineEdit::setText moves the cursor and clears the undo history even for equal text, so that
    // call is skipped.
    if (field_->text().toStdString() != text) field_->setText(qt(text));
}

void NameRow::commit()
{
    const auto trimmed = nameRowCommit(text(), options_.saved);
    if (!trimmed || saving_ || !model_) return;
    // Set before the field goes busy: a loss of focus from now on calls commit again, which must
    // find the save running.
    saving_ = true;
    setBusy(*field_, true);
    spawn(model_->executor(), saveName(model_, QPointer<NameRow>(this), options_.change(*trimmed)));
}

// After any outcome but a save with settings, the typed text and the old stored value both stay,
// so the next commit can send it again.
void NameRow::finishSave(const ConcourseSent& sent)
{
    if (sent.outcome == ConcourseSent::Outcome::saved && sent.settings) {
        options_.saved = options_.answer(*sent.settings);
        setText(options_.saved);
    }
    saving_ = false;
    setBusy(*field_, false);
}

} // namespace kestrove::app
