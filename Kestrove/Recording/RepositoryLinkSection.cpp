#include "Kestrove/Recording/RepositoryLinkSection.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/CommandBox.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "Platform/Paths.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace C = RecordingColor;
namespace First = Copy::Setup::FirstProject;

QString escaped(std::string_view text)
{
    return qt(text).toHtmlEscaped();
}

// Words with monospaced file names among them, as one wrapping label.
ThemedLabel* mixedLabel(const QString& html, const char* name, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(QString(), colour, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setFont(systemFont(12));
    label->setWordWrap(true);
    label->setText(html);
    return label;
}

QString codeSpan(std::string_view text, const QWidget& widget, ThemedColor colour)
{
    const QFont mono = systemFont(12, QFont::Normal, FontDesign::monospaced);
    return QStringLiteral("<span style=\"font-family:'%1'; color:%2\">%3</span>")
        .arg(mono.family(), resolve(colour, widget).name(), escaped(text));
}

class Badge final : public QWidget {
public:
    Badge(const RepositoryCardFace& face, QWidget* parent) : QWidget(parent), fill_(face.badgeFill)
    {
        setFixedSize(40, 40);
        auto* centre = new QVBoxLayout(this);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(new SymbolView(face.badgeSymbol, 17, face.badgeColour, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, resolve(fill_, *this));
    }

private:
    ThemedColor fill_;
};

class Disclosure final : public QAbstractButton {
public:
    Disclosure(bool open, QWidget* parent) : QAbstractButton(parent), open_(open)
    {
        setObjectName(QStringLiteral("addFileYourself"));
        setText(qt(First::addFileYourself));
        setAccessibleDescription(open ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(12));
    }
    QSize sizeHint() const override
    {
        return {9 + 6 + fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = resolve(open_ ? C::secondary : C::muted, *this);
        const QRectF chevron(0, (height() - 9) / 2.0, 9, 9);
        painter.save();
        painter.translate(chevron.center());
        if (open_) painter.rotate(90);
        drawSymbol(painter, "chevron.right", QRectF(-4.5, -4.5, 9, 9), ink, 1.3);
        painter.restore();
        painter.setPen(ink);
        painter.drawText(QRectF(15, 0, width() - 15, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool open_;
};

} // namespace

struct RepositoryLinkSection::Flows {
    static Task<void> choose(QPointer<RepositoryLinkSection> section, std::string name)
    {
        const auto picked = co_await pickFolder(section, std::move(name));
        if (section && picked) section->take(*picked);
    }
};

RepositoryLinkSection::RepositoryLinkSection(Inputs inputs, RepositoryPick pick,
                                             std::function<void(const RepositoryFolder&)> onPick,
                                             std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , pick_(std::move(pick))
    , onPick_(std::move(onPick))
    , executor_(std::move(executor))
{
    setObjectName(QStringLiteral("repositoryLinkSection"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(14);
    refresh();
}

void RepositoryLinkSection::setInputs(Inputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    refresh();
}

void RepositoryLinkSection::setPick(RepositoryPick pick)
{
    if (pick == pick_) return;
    if (std::holds_alternative<RepositoryPick::NotARepository>(pick.value)) showsManual_ = true;
    pick_ = std::move(pick);
    refresh();
    if (onPickChange_) onPickChange_();
}

void RepositoryLinkSection::choose()
{
    spawn(executor_, Flows::choose(QPointer<RepositoryLinkSection>(this), inputs_.projectName));
}

void RepositoryLinkSection::take(const FolderPickResult& picked)
{
    if (const auto* problem = std::get_if<RepositoryFolder::Problem>(&picked)) {
        setPick(RepositoryPick{RepositoryPick::NotARepository{problem->folderName}});
        return;
    }
    const auto& folder = std::get<RepositoryFolder>(picked);
    if (!asksToReplace(folder, inputs_.key)) {
        accept(folder);
        return;
    }
    QPointer<RepositoryLinkSection> guarded(this);
    askToReplaceProject(this, folder.linkedKey.value_or(""), inputs_.key, [guarded, folder] {
        if (guarded) guarded->accept(folder);
    });
}

void RepositoryLinkSection::accept(const RepositoryFolder& folder)
{
    setPick(RepositoryPick{folder});
    if (onPick_) onPick_(folder);
}

void RepositoryLinkSection::toggleManual()
{
    showsManual_ = !showsManual_;
    refresh();
}

void RepositoryLinkSection::refresh()
{
    clearLayout(*column_);
    const auto card = repositoryCardFace(pick_, inputs_.projectName, platform::homeFolder().string());
    auto* header = new RecordingCard(card.card, this);
    header->setObjectName(QStringLiteral("folderCard"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(new Badge(card, header), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    const QFont titleFont = systemFont(14, QFont::Medium);
    ThemedLabel* title = nullptr;
    if (card.titleCode.empty()) {
        title = sheetLabel(card.titleWords, "cardTitle", titleFont, C::ink, header, true);
    } else if (card.titleWords.empty()) {
        title = sheetLabel(card.titleCode, "cardTitle", systemFont(14, QFont::Medium, FontDesign::monospaced), C::ink,
                           header);
        title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    } else {
        title = mixedLabel(codeSpan(card.titleCode, *this, C::ink) + escaped(card.titleWords), "cardTitle", C::ink,
                           header);
        title->setFont(titleFont);
    }
    words->addWidget(title);
    auto* subtitle = sheetLabel(card.subtitle, "cardSubtitle",
                                card.subtitleCode ? systemFont(12, QFont::Normal, FontDesign::monospaced)
                                                  : systemFont(12),
                                card.subtitleColour, header, !card.subtitleCode);
    if (card.subtitleCode) subtitle->setElided(true, Qt::ElideMiddle);
    words->addWidget(subtitle);
    row->addLayout(words, 1);
    StyledButton* button = card.buttonLook == LinkButtonLook::ghost
                               ? new StyledButton(GhostButtonStyle{ControlSize::regular}, header)
                               : new StyledButton(SecondaryButtonStyle{ControlSize::regular}, header);
    button->setObjectName(QStringLiteral("chooseFolder"));
    button->setText(qt(card.button));
    button->setAutoDefault(false);
    connect(button, &QAbstractButton::clicked, this, &RepositoryLinkSection::choose);
    row->addWidget(button, 0, Qt::AlignVCenter);
    column_->addWidget(header);

    const auto details = repositoryDetailsFace(pick_, inputs_.fileWritten, inputs_.fileWillBeAdded, inputs_.note);
    auto* below = new QVBoxLayout;
    below->setContentsMargins(details.indented ? 20 : 0, 0, 0, 0);
    below->setSpacing(8);
    if (details.explains) {
        below->addWidget(mixedLabel(escaped(First::linkNoteStart) + codeSpan(First::projectFileName, *this, C::ink) +
                                        escaped(First::linkNoteEnd),
                                    "explanation", C::secondary, this));
    }
    for (const auto& line : details.lines) {
        auto* status = new QHBoxLayout;
        status->setSpacing(10);
        auto* mark = new SymbolView(line.good ? "checkmark" : "exclamationmark.circle", 11,
                                    toneColor(line.good ? Tone::positive : Tone::attention), this);
        mark->setWeight(1.5);
        status->addWidget(mark, 0, Qt::AlignTop);
        QString html = escaped(line.before);
        if (line.fileName) html += codeSpan(*line.fileName, *this, C::ink);
        html += escaped(line.after);
        status->addWidget(mixedLabel(html, line.good ? "goodLine" : "problemLine", C::secondary, this), 1);
        below->addLayout(status);
    }
    if (details.instructions) {
        auto* disclosure = new Disclosure(showsManual_, this);
        connect(disclosure, &QAbstractButton::clicked, this, &RepositoryLinkSection::toggleManual);
        below->addWidget(disclosure, 0, Qt::AlignLeft);
        if (showsManual_) {
            below->addWidget(mixedLabel(escaped(First::saveAs) + codeSpan(First::projectFileName, *this, C::secondary) +
                                            escaped(First::inTopFolder) + codeSpan(".git", *this, C::secondary) +
                                            escaped(First::andCommit),
                                        "saveAs", C::muted, this));
            below->addWidget(new CommandBox(projectFileText(inputs_.key), true, executor_, this));
        }
    }
    column_->addLayout(below);
}

} // namespace kestrove::app
