/*
 * Shows the context pack held for one task in a window-modal sheet and keeps it in step with the
 * store. What changes on screen takes one path: contextPreviewFace turns the pack, the chosen mode
 * and the time into a plain value, and refresh puts that value into the widgets. The constructor
 * builds the widgets, then the motions, then the store watch, and ends with a first refresh; later
 * store changes and the picker run refresh again. The pack is looked up anew at each use and is
 * not kept in a member.
 */
#include "Kestrove/Knowledge/ContextPreviewSheet.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/AgentContext.h"
#include "Kestrove/Knowledge/MarkdownDocument.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyAgentContext.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The scrolled body on the canvas colour at half strength.
class PreviewBody final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The opaque fill has to come first: the half-strength canvas colour blends with it and
        // would otherwise blend with whatever lies beneath.
        painter.fillRect(rect(), resolve(P::surface, *this));
        painter.fillRect(rect(), withOpacity(resolve(P::canvas, *this), 0.5));
    }
};

} // namespace

ContextPreviewFace contextPreviewFace(const ContextPack* pack, std::string_view identifier, bool showsMarkdown,
                                      platform::Instant now, std::string_view locale)
{
    namespace C = Copy::AgentContext;
    ContextPreviewFace face;
    face.title = C::contextFor(identifier);
    // Without a pack the defaults stand: spinner, no size line, copying disabled. showsMarkdown
    // has no effect until there is a pack.
    if (!pack) return face;
    const auto& context = pack->context;
    face.sizeAndAge = C::sizeAndAge(context.estimatedTokens, context.budgetTokens, context.assembledAt, now, locale);
    face.body = showsMarkdown ? ContextPreviewFace::Body::markdown : ContextPreviewFace::Body::document;
    face.copyEnabled = true;
    return face;
}

ContextPreviewSheet::ContextPreviewSheet(AppModel& model, std::int64_t taskId, std::string identifier, QWidget* parent)
    : QDialog(parent), model_(model), taskId_(taskId), identifier_(std::move(identifier))
{
    namespace C = Copy::AgentContext;
    setObjectName(QStringLiteral("contextPreviewSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, sheetHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 16, 22, 16);
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    title_ = new ThemedLabel({}, P::text1, this);
    title_->setObjectName(QStringLiteral("previewTitle"));
    title_->setFont(brandFont(BrandFace::bold, 20));
    titles->addWidget(title_);
    sizeLine_ = new ThemedLabel({}, P::text3, this);
    sizeLine_->setObjectName(QStringLiteral("previewSize"));
    sizeLine_->setFont(systemFont(12));
    titles->addWidget(sizeLine_);
    header->addLayout(titles, 1);
    // Index 0 is the formatted document and 1 the Markdown source. refresh uses the same numbers
    // when it sets the selection, so the order of the segments must match both places.
    picker_ = new SegmentedControl(qt(C::show), {qt(C::formatted), qt(C::markdown)}, 0,
                                   [this](int index) { setShowsMarkdown(index == 1); }, this);
    picker_->setObjectName(QStringLiteral("previewPicker"));
    picker_->setExpanding(true);
    picker_->setFixedWidth(190);
    header->addWidget(picker_, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new Hairline(this));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("previewScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new PreviewBody;
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(22, 22, 22, 22);
    content->setSpacing(0);
    spinner_ = new QWidget(body);
    auto* spinnerRow = new QHBoxLayout(spinner_);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(new ProgressSpinner(16, spinner_), 0, Qt::AlignHCenter);
    content->addWidget(spinner_);
    raw_ = new ThemedLabel({}, P::text1, body);
    raw_->setObjectName(QStringLiteral("previewMarkdown"));
    // A QLabel guesses the format of its text by default; plain text keeps markup in the source
    // from being rendered instead of shown.
    raw_->setTextFormat(Qt::PlainText);
    raw_->setFont(systemFont(11.5, QFont::Normal, FontDesign::monospaced));
    raw_->setWordWrap(true);
    raw_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    raw_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content->addWidget(raw_);
    document_ = new MarkdownDocument({}, body);
    content->addWidget(document_);
    // Takes up spare height, so short content stays at the top.
    content->addStretch(1);
    // The body was created without a parent, and the scroll area takes ownership of it here. Its
    // layout is already set, as QScrollArea needs it to be before this call.
    scroll_->setWidget(body);
    nameScrollStop(*scroll_, qt(Copy::AgentContext::previewBody));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);
    column->addWidget(scroll_, 1);
    column->addWidget(new Hairline(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(22, 14, 22, 14);
    footer->setSpacing(10);
    auto* info = new SymbolView("info.circle", 12, P::text3, this);
    footer->addWidget(info, 0, Qt::AlignVCenter);
    auto* note = new ThemedLabel(qt(C::exactlyWhatAgentsReceive), P::text3, this);
    note->setObjectName(QStringLiteral("previewNote"));
    note->setFont(systemFont(11.5));
    note->setWordWrap(true);
    footer->addWidget(note, 1, Qt::AlignVCenter);
    done_ = new StyledButton(GhostButtonStyle{ControlSize::regular}, this);
    done_->setObjectName(QStringLiteral("previewDone"));
    done_->setText(qt(C::done));
    // Push buttons in a dialog are auto-default and take over as the default button when focused.
    // Turning that off here leaves the role with the copy button.
    done_->setAutoDefault(false);
    connect(done_, &QAbstractButton::clicked, this, &QDialog::reject);
    answerEscape(*done_);
    footer->addWidget(done_, 0, Qt::AlignVCenter);
    copy_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, this);
    copy_->setObjectName(QStringLiteral("previewCopy"));
    copy_->setText(qt(C::copyForAgent));
    copy_->setDefault(true);
    connect(copy_, &QAbstractButton::clicked, this, [this] { copy(); });
    footer->addWidget(copy_, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    // The size line that comes fades in as the divider and the body glide down, the body's room
    // shrinking on the same curve; the body's faces cross-fade as its height follows the curve.
    // The document's blocks are followed too: those a new text brings are shown and measured with
    // the change, not on the turn after it.
    LayoutMotion::setSizeFollows(*scroll_);
    // refresh plays its changes through both motions, so they must exist before the watch can call
    // it and before the first call below.
    sheetMotion_ = new LayoutMotion(*this);
    bodyMotion_ = new LayoutMotion(*body, {2, {}});

    // The watch is a child of the sheet and goes with it. Other store properties are ignored, and
    // the age in the size line is the one worked out at the latest refresh.
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::contextPacks || property == StoreProperty::connection) refresh();
    });
    refresh();
}

const ContextPack* ContextPreviewSheet::pack() const
{
    return heldContextPack(model_, taskId_);
}

ContextPreviewFace ContextPreviewSheet::face() const
{
    // Reads the store and the clock at each call, so two calls may differ in the age alone.
    return contextPreviewFace(pack(), identifier_, showsMarkdown_, model_.wallClock()->now(), platform::userLocale());
}

void ContextPreviewSheet::setShowsMarkdown(bool showsMarkdown)
{
    // The flag is stored before refresh sets the picker, so a call that comes back with the same
    // value stops here.
    if (showsMarkdown == showsMarkdown_) return;
    showsMarkdown_ = showsMarkdown;
    // The body follows the picker's pill on its curve.
    refresh(Animation::brisk());
}

void ContextPreviewSheet::copy()
{
    // Needs no look at copyEnabled, since the face enables copying exactly when a pack is held.
    if (const ContextPack* held = pack()) copyAgentContext(*held, model_);
}

void ContextPreviewSheet::refresh(const Animation& animation)
{
    const ContextPreviewFace now = face();
    title_->setText(qt(now.title));
    setWindowTitle(qt(now.title));
    sizeLine_->setText(qt(now.sizeAndAge.value_or(std::string())));
    picker_->setSelected(showsMarkdown_ ? 1 : 0);
    using Body = ContextPreviewFace::Body;
    // Holds its own copy of the face and looks the pack up when it runs, so it depends on no local
    // of refresh. The lambdas below capture by reference and are valid only while refresh is
    // running.
    const auto showBody = [this, now] {
        spinner_->setVisible(now.body == Body::spinner);
        raw_->setVisible(now.body == Body::markdown);
        document_->setVisible(now.body == Body::document);
        // Only the face being shown gets the text. The hidden one may hold an older text, which is
        // replaced here before it is next used, because each switch comes through this function.
        if (const ContextPack* held = pack()) {
            if (now.body == Body::markdown) {
                raw_->setText(qt(held->markdown));
                hearMarksAsWords(*raw_);
            }
            if (now.body == Body::document) document_->setMarkdown(held->markdown);
        }
    };
    // True when the line must appear or go: hidden with a value is true == true, shown without one
    // is false == false. Shown with a value is false == true, so nothing changes. isHidden reads
    // the label's own state, which also works before the sheet is on screen, when isVisible would
    // still be false.
    const bool lineChanges = sizeLine_->isHidden() == now.sizeAndAge.has_value();
    const auto change = [&] { bodyMotion_->play(animation, showBody); };
    if (lineChanges)
        sheetMotion_->play(animation, [&] {
            // Showing or hiding the line moves everything below the header, so the body's change
            // is nested in the sheet's and both belong to one motion.
            sizeLine_->setVisible(now.sizeAndAge.has_value());
            change();
        });
    else
        change();
    copy_->setEnabled(now.copyEnabled);
}

void ContextPreviewSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::surface, *this));
}

} // namespace kestrove::app
