#include "Kestrove/Knowledge/SourceSettings.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/SourceReader.h"
#include "Kestrove/Knowledge/VersionRow.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace SR = Copy::SourceReader;

namespace {

// The store keeps the answer; the column only hears whether the edit went through.
Task<void> discardSourceAnswer(Task<KnowledgeSourceDetail> answer)
{
    co_await std::move(answer);
}

// Outlives the reader: a change sent just before it closed still shows its toast.
Task<void> applySourceChange(QPointer<AppModel> model, std::int64_t sourceId, SourceChanges changes,
                             std::string message, bool closesReader, QPointer<SourceReader> reader)
{
    if (!model) co_return;
    const auto store = model->store();
    if (!store) co_return;
    // Named first: GCC 12 mishandles a temporary std::function made inside a co_await expression.
    AppModel::Operation operation = [store, sourceId, changes] {
        return discardSourceAnswer(store->updateKnowledgeSource(sourceId, changes));
    };
    const bool succeeded = co_await model->perform(std::move(message), std::move(operation));
    if (succeeded && closesReader && reader) reader->dismiss();
}

Task<bool> addSourceVersion(QPointer<AppModel> model, QPointer<SourceReader> reader, std::int64_t sourceId,
                            std::string content, std::optional<std::string> note)
{
    if (!model) co_return false;
    const auto store = model->store();
    if (!store) co_return false;
    AppModel::Operation operation = [store, sourceId, content, note] {
        return discardSourceAnswer(store->reviseKnowledgeSource(sourceId, content, std::nullopt, note));
    };
    const bool succeeded = co_await model->perform(std::string(SR::versionAdded), std::move(operation));
    if (succeeded && reader) reader->endRevising();
    co_return succeeded;
}

// The authority menu's label: the pill of the current authority with a small disclosure chevron,
// sized to fit, without a border of its own.
class AuthorityMenuButton final : public QAbstractButton {
public:
    AuthorityMenuButton(const AuthorityPill& pill, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("sourceAuthorityMenu"));
        setCursor(Qt::PointingHandCursor);
        setText(qt(pill.label));
        setAccessibleName(qt(SR::authority));
        // Its pill is the choice it shows.
        readAsPicker(*this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        pill_ = new StatusPill(std::string(pill.label), std::string(pill.symbol), pill.tone, false, false, this);
        pill_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pill_, 0, Qt::AlignVCenter);
        auto* chevron = new SymbolView("chevron.down", 8, P::text3, this);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    StatusPill* pill_ = nullptr;
};

ThemedLabel* columnText(const std::string& text, double size, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size));
    label->setWordWrap(true);
    return label;
}

} // namespace

SourceSettings::SourceSettings(AppModel& model, SourceReader& reader, QWidget* parent)
    : QWidget(parent), model_(model), reader_(reader)
{
    setObjectName(QStringLiteral("sourceSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void SourceSettings::setDetail(const KnowledgeSourceDetail& detail)
{
    const Copy::Dates::FormatStyle dates{platform::userLocale(), timeZone(model_.timeReference())};
    SourceSettingsFace face = sourceSettingsFace(detail, dates);
    detail_ = detail;
    if (built_ && face == face_) return;
    face_ = std::move(face);
    rebuild();
}

SourceSettings::Section SourceSettings::addSection(QVBoxLayout& column, std::string_view title, int spacing)
{
    auto* block = new QWidget(content_);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(new SignLabel(std::string(title), false, P::text3, 9.5, block));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(spacing);
    stack->addLayout(body);
    column.addWidget(block);
    return {block, body};
}

void SourceSettings::rebuild()
{
    built_ = true;
    // What was shown goes once control is back in the event loop: a click on it may be what led
    // here.
    if (content_) {
        content_->hide();
        layout()->removeWidget(content_);
        content_->deleteLater();
    }
    versionRows_.clear();
    originalLink_ = nullptr;
    originalText_ = nullptr;

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("sourceSettingsContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(22);

    const auto [authority, authorityStack] = addSection(*column, SR::authority, 6);
    authority_ = new AuthorityMenuButton(face_.authority, authority);
    connect(authority_, &QAbstractButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("sourceAuthorityChoices"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const SourceAuthority choice : sourceAuthorityChoices) {
            const AuthorityPill pill = authorityPill(choice);
            auto* action = menu->addAction(symbolMenuIcon(pill.symbol, *this, P::text1), qt(pill.label));
            connect(action, &QAction::triggered, this, [this, choice] { chooseAuthority(choice); });
        }
        menu->popup(authority_->mapToGlobal(QPoint(0, authority_->height())));
    });
    authorityStack->addWidget(authority_, 0, Qt::AlignLeft);
    auto* meaning = columnText(face_.authorityMeaning, 11, P::text3, authority);
    meaning->setObjectName(QStringLiteral("sourceAuthorityMeaning"));
    authorityStack->addWidget(meaning);

    // Who may read it. The switches show the stored record: a flip goes back until the server's
    // answer is stored.
    // Named members rather than a binding: the row lambda below captures them.
    const Section accessSection = addSection(*column, SR::whoMayRead, 8);
    auto* const access = accessSection.owner;
    auto* const accessStack = accessSection.stack;
    const auto switchRow = [&](std::string_view label, bool on, const char* name) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        ThemedLabel* title = columnText(std::string(label), 12.5, P::text1, access);
        row->addWidget(title, 1, Qt::AlignVCenter);
        auto* toggle = new KestroveSwitch(qt(label), access);
        nameByTitle(*title, *toggle);
        toggle->setObjectName(QString::fromLatin1(name));
        toggle->setCheckable(true);
        toggle->setChecked(on);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        accessStack->addLayout(row);
        return toggle;
    };
    aiAccess_ = switchRow(SR::aiMayReadThis, face_.aiAccess, "sourceAIAccess");
    connect(aiAccess_, &QAbstractButton::clicked, this, [this](bool on) { setAIAccess(on); });
    shareable_ = switchRow(SR::clientShareable, face_.shareable, "sourceShareable");
    connect(shareable_, &QAbstractButton::clicked, this, [this](bool on) { setShareable(on); });
    auto* accessNote = columnText(face_.accessNote, 11, P::text3, access);
    accessNote->setObjectName(QStringLiteral("sourceAccessNote"));
    accessStack->addWidget(accessNote);

    // About.
    const auto [about, aboutStack] = addSection(*column, SR::about, 6);
    for (const SourceFact& fact : face_.facts) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* label = columnText(fact.label, 12, P::text3, about);
        label->setWordWrap(false);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addStretch(1);
        auto* value = columnText(fact.value, 12, P::text1, about);
        value->setObjectName(QStringLiteral("sourceFactValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->addWidget(value, 0, Qt::AlignTop);
        aboutStack->addLayout(row);
    }
    if (face_.original && face_.original->openable) {
        auto* link = new TimelineLink(std::string(SR::openTheOriginal), std::string("arrow.up.right.square"),
                                      P::accentInk, 12, about);
        link->setObjectName(QStringLiteral("sourceOpenOriginal"));
        link->setToolTip(qt(face_.original->address));
        connect(link, &QAbstractButton::clicked, this, [this] { openOriginal(); });
        originalLink_ = link;
        aboutStack->addSpacing(2);
        aboutStack->addWidget(link, 0, Qt::AlignLeft);
    } else if (face_.original) {
        // Not an address the desktop may open: shown for what it is, and never handed on.
        auto* text = columnText(face_.original->address, 11, P::text3, about);
        text->setObjectName(QStringLiteral("sourceOriginalText"));
        text->setToolTip(qt(face_.original->address));
        text->setElided(true);
        originalText_ = text;
        aboutStack->addSpacing(2);
        aboutStack->addWidget(text);
    }

    // Versions; they only inform, the reader always shows the current text.
    const Copy::Dates::FormatStyle dates{platform::userLocale(), timeZone(model_.timeReference())};
    const auto [versions, versionStack] = addSection(*column, SR::versions, 10);
    for (const SourceVersionLine& line : face_.versions) {
        auto* row = new VersionRow(line.version, line.current, dates, versions);
        versionRows_.push_back(row);
        versionStack->addWidget(row);
    }
    addVersion_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, versions);
    addVersion_->setObjectName(QStringLiteral("sourceAddVersion"));
    addVersion_->setText(qt(SR::addVersionEllipsis));
    connect(addVersion_, &QAbstractButton::clicked, this, [this] { addVersion(); });
    if (!face_.versions.empty()) versionStack->addSpacing(2);
    versionStack->addWidget(addVersion_, 0, Qt::AlignLeft);

    archive_ = new StyledButton(GhostButtonStyle{ControlSize::small}, content_);
    archive_->setObjectName(QStringLiteral("sourceArchive"));
    archive_->setText(qt(face_.archiveTitle));
    connect(archive_, &QAbstractButton::clicked, this, [this] { archiveOrRestore(); });
    column->addWidget(archive_, 0, Qt::AlignLeft);
    column->addStretch(1);

    layout()->addWidget(content_);
}

void SourceSettings::apply(SourceSettingChange change)
{
    spawn(model_.executor(), applySourceChange(QPointer<AppModel>(&model_), reader_.focus().sourceId,
                                               std::move(change.changes), std::move(change.message),
                                               change.closesReader, QPointer<SourceReader>(&reader_)));
}

void SourceSettings::chooseAuthority(SourceAuthority authority)
{
    apply(authorityChange(detail_, authority));
}

void SourceSettings::setAIAccess(bool aiAccess)
{
    apply(aiAccessChange(detail_, aiAccess));
    aiAccess_->setChecked(face_.aiAccess);
}

void SourceSettings::setShareable(bool shareable)
{
    apply(sharingChange(detail_, shareable));
    shareable_->setChecked(face_.shareable);
}

void SourceSettings::archiveOrRestore()
{
    apply(archiveChange(detail_));
}

void SourceSettings::openOriginal()
{
    if (face_.original && face_.original->openable) openLink(face_.original->address);
}

void SourceSettings::addVersion()
{
    const std::int64_t sourceId = reader_.focus().sourceId;
    reader_.beginRevising(addVersion_, [model = QPointer<AppModel>(&model_), reader = QPointer<SourceReader>(&reader_),
                                        sourceId](std::string content, std::optional<std::string> note) {
        return addSourceVersion(model, reader, sourceId, std::move(content), std::move(note));
    });
}

} // namespace kestrove::app
