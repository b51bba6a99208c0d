/*
 * Shows the store's brief settings as a form and sends a change back when the user works a
 * control. What is shown flows one way: inputs() takes a snapshot of the model, the store and the
 * saving flag, briefSettingsFace() turns it into a plain value, and refresh() writes that value
 * onto the widgets build() made. A click goes the other way, through send(), which locks the form,
 * starts the save as a task and is ended by finishSaving(). Loading is a separate keyed task,
 * whose results reach the form through the store's change signals.
 */
#include "Kestrove/Brief/BriefSettingsPane.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyUpdates.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace BS = Copy::BriefSettings;

namespace {

// The pane's load is keyed to the store it reads and whether that store is to be asked at all,
// so a sign-in while the window is open loads the new store's settings.
struct BriefSettingsLoadKey {
    // Shared ownership keeps the store alive for a load still running on it after the model has
    // moved to another. Two keys match only when they point at the same store object.
    std::shared_ptr<WorkspaceStore> store;
    // Part of the key, so reaching the workspace phase with the same store still makes a different
    // key.
    bool loads = false;
    friend bool operator==(const BriefSettingsLoadKey&, const BriefSettingsLoadKey&) = default;
};

// The key is taken by value because a coroutine keeps its parameters in its own frame: the store
// pointer stays valid across the await, when the caller's copy may be gone.
Task<void> loadPaneBriefSettings(BriefSettingsLoadKey key)
{
    // A sample workspace, a phase other than workspace and the empty key of a vanished model all
    // end here without a request.
    if (!key.loads || !key.store) co_return;
    auto loading = key.store->loadBriefSettings();
    // The outcome is not read here. The pane learns of new settings from its StoreWatch.
    co_await std::move(loading);
}

// Model and pane are guarded pointers because either may be destroyed while the save is awaited.
Task<void> sendPaneBriefSettings(QPointer<AppModel> model, QPointer<BriefSettingsPane> pane, BriefSettingsChange change)
{
    // With the model gone nothing is saved, but the pane is still released below.
    if (model) {
        auto saving = model->saveBriefSettings(std::move(change));
        co_await std::move(saving);
    }
    // Tested after the await, since the pane may have closed meanwhile. Without this call saving_
    // would stay true, the form would stay disabled and send() would drop later changes.
    if (pane) pane->finishSaving();
}

ThemedLabel* briefPaneText(std::string_view text, double points, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points));
    label->setWordWrap(true);
    return label;
}

} // namespace

// Depends on its inputs alone, so a state of the pane can be worked out without a widget. The
// result holds either a message or a form: the early return leaves the form empty, and the path
// past it sets no message.
BriefSettingsFace briefSettingsFace(const BriefSettingsPaneInputs& inputs)
{
    BriefSettingsFace face;
    // Saving changes only whether input is taken; the values stay the store's.
    face.enabled = !inputs.saving;
    if (!inputs.settings) {
        // A sample workspace starts no load, so a loading text there would never end. It gets the
        // same words as a server marked unavailable.
        face.message = std::string(inputs.unavailable || inputs.isSample ? BS::noEmailOnServer : Copy::Brief::loading);
        return face;
    }
    const BriefSettings& settings = *inputs.settings;
    BriefSettingsForm form;
    form.email = settings.email;
    const auto& times = BS::arrivalTimes();
    // The match is exact. A stored time equal to the third entry gives index 2; one that is not in
    // the list leaves the index empty and the picker's text blank.
    if (const auto found = std::find(times.begin(), times.end(), settings.time); found != times.end())
        form.arrivalIndex = static_cast<std::size_t>(found - times.begin());
    // An unknown value is left out instead of being mapped to a choice, so neither radio appears
    // selected.
    if (settings.quiet != BriefQuietDay::unknown) form.quiet = settings.quiet;
    form.detailsEnabled = settings.email;
    form.footer = BS::emailFooter(settings, inputs.company);
    // Both values are dereferenced below, so this test has to stay in front of them.
    if (settings.hasShippedChoices())
        form.shipped = BriefSettingsForm::Shipped{*settings.shippedCompleted, *settings.shippedInReview};
    face.form = std::move(form);
    return face;
}

bool briefSettingsPaneLoads(bool isSample, AppPhase phase)
{
    return !isSample && phase == AppPhase::workspace;
}

// The widgets are built first because refresh() writes to them without null checks. The signals
// are connected before the last refresh(), which draws whatever the store already holds.
BriefSettingsPane::BriefSettingsPane(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("briefSettingsPane"));
    build();

    // Evaluated anew at each use, as the model may have another store by then or be gone.
    const auto loadKey = [this] {
        if (!model_) return BriefSettingsLoadKey{};
        return BriefSettingsLoadKey{model_->store(), briefSettingsPaneLoads(model_->isSample(), model_->phase())};
    };
    auto* load = new KeyedTask<BriefSettingsLoadKey>(*this, model.executor(), loadKey(),
                                                     [](BriefSettingsLoadKey key) { return loadPaneBriefSettings(key); });
    connect(&model, &AppModel::changed, this, [this, load, loadKey](AppProperty property) {
        // The load key is made from these three properties; any other would give the same key
        // again.
        if (property != AppProperty::store && property != AppProperty::phase && property != AppProperty::isSample)
            return;
        load->setKey(loadKey());
        refresh();
    });
    // The store's own changes leave the load key as it is and only redraw. The company counts
    // because the e-mail footer is worded with it.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::briefSettings || property == StoreProperty::briefSettingsUnavailable ||
            property == StoreProperty::currentCompany || property == StoreProperty::connection)
            refresh();
    });
    refresh();
}

BriefSettingsPane::~BriefSettingsPane() = default;

// Without a model only the saving flag is filled in, and without a store the settings stay empty.
// In both cases the face falls back to a message.
BriefSettingsPaneInputs BriefSettingsPane::inputs() const
{
    BriefSettingsPaneInputs inputs;
    inputs.saving = saving_;
    if (!model_) return inputs;
    inputs.isSample = model_->isSample();
    if (const auto& store = model_->store()) {
        inputs.settings = store->briefSettings();
        inputs.unavailable = store->briefSettingsUnavailable();
        inputs.company = store->currentCompany();
    }
    return inputs;
}

// Makes the message panel and the form together. refresh() then only chooses which of them is
// visible, so nothing has to be rebuilt when settings arrive.
void BriefSettingsPane::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("briefSettingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A viewport that filled its own background would cover the canvas colour paintEvent() lays
    // down.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(0);
    motion_ = new LayoutMotion(*content, {2});
    setScrolledContent(*scroll, content, qt(Copy::BriefSettings::brief));
    layScrollBarOverContent(*scroll);
    stopOnlyWhileItScrolls(*scroll);

    // Without settings: one text, in a panel of the form's own.
    auto* messagePanel = new GroupedFormSection(content);
    message_ = briefPaneText({}, 12, P::text3, messagePanel);
    message_->setObjectName(QStringLiteral("briefSettingsMessage"));
    auto* messageRow = new QWidget(messagePanel);
    auto* messageLine = new QHBoxLayout(messageRow);
    messageLine->setContentsMargins(12, 12, 12, 12);
    messageLine->addWidget(message_);
    messagePanel->addRow(messageRow);
    column->addWidget(messagePanel);
    messagePanel_ = messagePanel;

    form_ = new QWidget(content);
    form_->setObjectName(QStringLiteral("briefSettingsForm"));
    auto* formColumn = new QVBoxLayout(form_);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    column->addWidget(form_);
    // Takes the spare height, so a short message or form stays at the top.
    column->addStretch(1);

    auto* delivery = new GroupedFormSection(form_);
    email_ = new KestroveSwitch(qt(BS::emailEachWeekday));
    email_->setObjectName(QStringLiteral("briefEmailSwitch"));
    // The signal is clicked and not toggled because setChecked() in refresh() emits toggled too:
    // showing the store's answer would then send it back as a new change.
    connect(email_, &QAbstractButton::clicked, this, [this](bool on) {
        BriefSettingsChange change;
        change.email = on;
        send(std::move(change));
    });
    delivery->addRow(groupedFormRow(qt(BS::emailEachWeekday), email_, delivery));

    arrival_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, nullptr);
    arrival_->setObjectName(QStringLiteral("briefArrivalPicker"));
    arrival_->setTrailingSymbol("chevron.up.chevron.down");
    arrival_->setAccessibleName(qt(BS::arrivesAt));
    // Heard with the time it shows, as a pop-up picker is: a button's name alone left it out.
    readAsPicker(*arrival_);
    arrival_->setMinimumWidth(96);
    connect(arrival_, &QPushButton::clicked, this, [this] {
        // Made for each opening, so the checked entry follows the latest face_.
        QMenu* menu = makeArrivalMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // As a pop-up menu opens: the chosen entry over the button.
        const auto actions = menu->actions();
        const auto checked =
            std::find_if(actions.begin(), actions.end(), [](const QAction* action) { return action->isChecked(); });
        // popup() returns at once, which is why the menu lives on the heap and deletes itself on
        // closing. With no entry checked, the null action puts the menu's own corner at the
        // button's.
        menu->popup(arrival_->mapToGlobal(QPoint(0, 0)), checked != actions.end() ? *checked : nullptr);
    });
    delivery->addRow(groupedFormRow(qt(BS::arrivesAt), arrival_, delivery));

    auto* quietLabel = new QWidget;
    auto* quietLabels = new QVBoxLayout(quietLabel);
    quietLabels->setContentsMargins(0, 0, 0, 0);
    quietLabels->setSpacing(2);
    ThemedLabel* quietTitle = briefPaneText(BS::onAQuietDay, 13, P::text1, quietLabel);
    ThemedLabel* quietRule = briefPaneText(BS::quietDayRule, 11, P::text3, quietLabel);
    quietLabels->addWidget(quietTitle);
    quietLabels->addWidget(quietRule);
    auto* choices = new QWidget;
    auto* choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(6);
    const auto addChoice = [this, choices, choiceColumn](std::string_view text, BriefQuietDay quiet, const char* name) {
        auto* choice = new GroupedFormRadio(qt(text), choices);
        choice->setObjectName(QLatin1String(name));
        connect(choice, &QAbstractButton::clicked, this, [this, quiet] {
            BriefSettingsChange change;
            change.quiet = quiet;
            send(std::move(change));
        });
        choiceColumn->addWidget(choice);
        return choice;
    };
    shortEmail_ = addChoice(BS::sendShortEmail, BriefQuietDay::short_, "briefQuietShort");
    sendNothing_ = addChoice(BS::sendNothing, BriefQuietDay::nothing, "briefQuietNothing");
    // The choices are heard as one group named by the title, the rule as its description.
    AccessibleActions::on(*choices).group();
    nameByTitle(*quietTitle, *choices);
    describeByLine(*quietRule, *choices);
    // Kept so that refresh() can disable the title, the rule and the choices together.
    quietRow_ = groupedFormRow(quietLabel, choices, delivery);
    delivery->addRow(quietRow_);
    formColumn->addWidget(delivery);
    formColumn->addSpacing(7);
    footer_ = groupedFormFooter({}, form_);
    footer_->setObjectName(QStringLiteral("briefEmailFooter"));
    // Its words may take another line: its height goes there on the change's curve, from its top
    // edge, where its words stand still.
    footer_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LayoutMotion::setSizeFollows(*footer_);
    formColumn->addWidget(footer_);

    shipped_ = new QWidget(form_);
    shipped_->setObjectName(QStringLiteral("briefShippedSection"));
    auto* shippedColumn = new QVBoxLayout(shipped_);
    // The space above belongs to the section itself, so it goes away with the section when that is
    // hidden.
    shippedColumn->setContentsMargins(0, 18, 0, 0);
    shippedColumn->setSpacing(0);
    shippedColumn->addWidget(groupedFormHeader(qt(BS::countAsShipped), shipped_));
    shippedColumn->addSpacing(7);
    auto* shippedPanel = new GroupedFormSection(shipped_);
    completed_ = new KestroveSwitch(qt(BS::completedWork));
    completed_->setObjectName(QStringLiteral("briefShippedCompleted"));
    connect(completed_, &QAbstractButton::clicked, this, [this](bool on) {
        BriefSettingsChange change;
        change.shippedCompleted = on;
        send(std::move(change));
    });
    shippedPanel->addRow(groupedFormRow(qt(BS::completedWork), completed_, shippedPanel));
    inReview_ = new KestroveSwitch(qt(BS::workInReview));
    inReview_->setObjectName(QStringLiteral("briefShippedInReview"));
    connect(inReview_, &QAbstractButton::clicked, this, [this](bool on) {
        BriefSettingsChange change;
        change.shippedInReview = on;
        send(std::move(change));
    });
    shippedPanel->addRow(groupedFormRow(qt(BS::workInReview), inReview_, shippedPanel));
    shippedColumn->addWidget(shippedPanel);
    shippedColumn->addSpacing(7);
    shippedColumn->addWidget(groupedFormFooter(qt(BS::shippedNote), shipped_));
    formColumn->addWidget(shipped_);
}

QMenu* BriefSettingsPane::makeArrivalMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("briefArrivalMenu"));
    const auto& times = BS::arrivalTimes();
    // An empty selection equals no index, so a time outside the list leaves each entry unchecked.
    const auto selected = face_.form ? face_.form->arrivalIndex : std::nullopt;
    for (std::size_t i = 0; i < times.size(); ++i) {
        auto* action = menu->addAction(qt(times[i]));
        action->setCheckable(true);
        action->setChecked(selected == i);
        connect(action, &QAction::triggered, this, [this, time = times[i]] {
            // Only the time: the zone is this computer's, kept by the sign-in.
            BriefSettingsChange change;
            change.time = time;
            send(std::move(change));
        });
    }
    return menu;
}

void BriefSettingsPane::send(BriefSettingsChange change)
{
    // send() is public, so greyed-out controls alone would not stop a second change from starting.
    if (saving_ || !model_) return;
    // Set before refresh(), which reads it through inputs(). The same refresh puts the clicked
    // control back to the store's value until the answer is in.
    saving_ = true;
    refresh();
    spawn<void>(model_->executor(), sendPaneBriefSettings(model_, QPointer<BriefSettingsPane>(this), std::move(change)));
}

// Success and failure are not told apart. If the store still holds the old value, the redraw shows
// that value again.
void BriefSettingsPane::finishSaving()
{
    saving_ = false;
    refresh();
}

// Can run any number of times, as it starts from the current inputs and not from what the widgets
// showed before. Only the footer is compared with its present text.
void BriefSettingsPane::refresh()
{
    face_ = briefSettingsFace(inputs());
    // An answer that changes what the pane says moves nothing at once: the footer's new words
    // come in where the old ones stood and what follows glides with its height.
    const Animation& animation = Animation::standard();
    // A pane that is not on screen, as during construction, gets its footer text directly, without
    // a fade.
    const bool plays = isVisible();
    motion_->play(animation, [this, plays, &animation] {
        messagePanel_->setVisible(face_.message.has_value());
        if (face_.message) message_->setText(qt(*face_.message));
        form_->setVisible(face_.form.has_value());
        form_->setEnabled(face_.enabled);
        // The hidden controls keep their old values until settings return and this runs again.
        if (!face_.form) return;
        const BriefSettingsForm& form = *face_.form;
        // The store's values, also right after a click turned a control: nothing shows a change
        // before the server's answer.
        email_->setChecked(form.email);
        arrival_->setText(form.arrivalIndex ? qt(BS::arrivalTimes()[*form.arrivalIndex]) : QString());
        arrival_->setEnabled(form.detailsEnabled);
        shortEmail_->setSelected(form.quiet == BriefQuietDay::short_);
        sendNothing_->setSelected(form.quiet == BriefQuietDay::nothing);
        quietRow_->setEnabled(form.detailsEnabled);
        // refresh() runs for many reasons; without this test an unrelated one would fade the
        // footer into identical words.
        if (const QString footer = qt(form.footer); footer != footer_->text()) {
            if (plays) crossFadeText(*footer_, footer, motion(animation, reducesMotion()));
            else footer_->setText(footer);
        }
        shipped_->setVisible(form.shipped.has_value());
        if (form.shipped) {
            completed_->setChecked(form.shipped->completed);
            inReview_->setChecked(form.shipped->inReview);
        }
    }, plays);
}

void BriefSettingsPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::canvas, *this));
}

} // namespace kestrove::app
