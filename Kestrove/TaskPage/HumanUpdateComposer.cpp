#include "Kestrove/TaskPage/HumanUpdateComposer.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyNextStep.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace {

namespace UpdateWords = Copy::HumanUpdate;

constexpr double updateKindSymbolSize = 12;
constexpr double updateKindPadding = 10;
constexpr double updateKindHeight = 24;
constexpr double updateKindInset = 2;

QFont updateKindFont(bool selected) { return systemFont(12, selected ? QFont::DemiBold : QFont::Medium); }

// One segment of the kind picker: its symbol and title on the selection's raised body.
class UpdateKindSegment final : public QAbstractButton {
public:
    UpdateKindSegment(HumanUpdateComposer::KindOption option, QWidget* parent)
        : QAbstractButton(parent), option_(option)
    {
        new FocusMarkOver(*this, 6);
        setLiteralText(*this, qt(option.title));
        setAccessibleName(qt(option.title));
        setCheckable(true);
        // One choice of the picker, as the shared segments read.
        readAsSelectable(*this, [this] { return isChecked(); });
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    HumanUpdateKind kind() const noexcept { return option_.kind; }
    QSize sizeHint() const override
    {
        const double words = QFontMetricsF(updateKindFont(true)).horizontalAdvance(text());
        return {static_cast<int>(std::ceil(words + updateKindSymbolSize + 6 + updateKindPadding * 2)),
                static_cast<int>(updateKindHeight)};
    }

protected:
    // The composer decides what is selected.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const bool selected = isChecked();
        if (selected) {
            QPainterPath body;
            body.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            painter.fillPath(body, resolve(Tokens::Palette::raised, *this));
            painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
            painter.drawPath(body);
        }
        const QColor ink = resolve(selected || underMouse() ? Tokens::Palette::text1 : Tokens::Palette::text2, *this);
        const QFont font = updateKindFont(selected);
        const double words = QFontMetricsF(font).horizontalAdvance(text());
        const double total = updateKindSymbolSize + 6 + words;
        const double left = (width() - total) / 2;
        drawSymbol(painter, option_.symbol,
                   QRectF(left, (height() - updateKindSymbolSize) / 2, updateKindSymbolSize, updateKindSymbolSize),
                   ink, selected ? 1.3 : 1);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(left + updateKindSymbolSize + 6, 0, words + 2, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    HumanUpdateComposer::KindOption option_;
};

// The sunken track behind the segments.
class UpdateKindPicker final : public QWidget {
public:
    explicit UpdateKindPicker(QWidget* parent) : QWidget(parent)
    {
        setAccessibleName(qt(UpdateWords::kind));
        AccessibleActions::on(*this).group();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(static_cast<int>(updateKindInset), static_cast<int>(updateKindInset),
                                static_cast<int>(updateKindInset), static_cast<int>(updateKindInset));
        row->setSpacing(2);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(track, resolve(Tokens::Palette::sunken, *this));
    }
};

Task<void> sendingHumanUpdate(QPointer<AppModel> model, std::shared_ptr<QPointer<HumanUpdateComposer>> composer,
                              std::int64_t taskId, HumanUpdateKind kind, std::string text)
{
    bool succeeded = false;
    if (model) {
        auto adding = model->addHumanUpdate(taskId, kind, std::move(text));
        succeeded = co_await std::move(adding);
    }
    if (*composer) (*composer)->sendEnded(succeeded);
}

} // namespace

const std::array<HumanUpdateComposer::KindOption, 3>& HumanUpdateComposer::kinds()
{
    static const std::array<KindOption, 3> options{{
        {HumanUpdateKind::progress, UpdateWords::progress, "arrow.forward.circle"},
        {HumanUpdateKind::completion, UpdateWords::completion, "flag.checkered"},
        {HumanUpdateKind::blocker, UpdateWords::blocker, "exclamationmark.octagon"},
    }};
    return options;
}

std::string_view HumanUpdateComposer::prompt(HumanUpdateKind kind)
{
    switch (kind) {
    case HumanUpdateKind::completion: return UpdateWords::completionPrompt;
    case HumanUpdateKind::blocker: return UpdateWords::blockerPrompt;
    default: return UpdateWords::progressPrompt;
    }
}

HumanUpdateComposer::Look HumanUpdateComposer::look(HumanUpdateKind kind, const std::string& text, bool sending,
                                                    bool typing, bool hasCancel, bool prominent)
{
    Look look;
    look.prompt = std::string(prompt(kind));
    look.showsCancel = hasCancel;
    look.addTitle = std::string(sending ? UpdateWords::adding : UpdateWords::addUpdate);
    look.addPrimary = prominent;
    look.addEnabled = !sending && !platform::trimmed(text).empty();
    look.cancelKey = typing && hasCancel;
    look.sendKey = typing;
    return look;
}

HumanUpdateComposer::HumanUpdateComposer(AppModel& model, std::int64_t taskId, Setup setup, QWidget* parent)
    : QWidget(parent), model_(model), taskId_(taskId), setup_(std::move(setup)), kind_(setup_.startingKind),
      self_(std::make_shared<QPointer<HumanUpdateComposer>>(this))
{
    setObjectName(QStringLiteral("humanUpdateComposer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    picker_ = new UpdateKindPicker(this);
    for (const auto& option : kinds()) {
        auto* segment = new UpdateKindSegment(option, picker_);
        const HumanUpdateKind kind = option.kind;
        connect(segment, &QAbstractButton::clicked, this, [this, kind] { setKind(kind); });
        picker_->layout()->addWidget(segment);
        segments_.push_back(segment);
    }
    column->addWidget(picker_);

    KestroveTextField::Options options;
    options.prompt = qt(prompt(kind_));
    options.axis = FieldAxis::vertical;
    options.autofocus = setup_.autofocus;
    const auto self = self_;
    options.onFocusChange = [self](bool focused) {
        if (!*self) return;
        (*self)->typing_ = focused;
        (*self)->refresh();
    };
    field_ = new KestroveTextField(std::move(options), this);
    connect(field_, &KestroveTextField::textEdited, this, [this] { refresh(); });
    if (field_->textEdit()) field_->textEdit()->installEventFilter(this);
    column->addWidget(field_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    auto* wave = new SymbolView("person.wave.2", 10.5, Tokens::Palette::text3, this);
    footer->addWidget(wave, 0, Qt::AlignVCenter);
    auto* note = new ThemedLabel(qt(UpdateWords::attribution), Tokens::Palette::text3, this);
    note->setFont(systemFont(11));
    note->setWordWrap(true);
    footer->addWidget(note, 1, Qt::AlignVCenter);
    if (setup_.cancel) {
        cancelButton_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
        cancelButton_->setText(qt(UpdateWords::cancel));
        connect(cancelButton_, &QAbstractButton::clicked, this, [this] {
            if (setup_.cancel) setup_.cancel();
        });
        footer->addWidget(cancelButton_);
    }
    add_ = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, this);
    add_->setObjectName(QStringLiteral("addUpdate"));
    // Cancel beside it stays put as "Add update" turns into "Adding" and back.
    keepWidestWordsWidth(*add_, {UpdateWords::addUpdate, UpdateWords::adding});
    connect(add_, &QAbstractButton::clicked, this, [this] { addUpdate(); });
    footer->addWidget(add_);
    column->addLayout(footer);
    // A sent update clears on one curve: the field's height, the button's new words and what
    // stands beside it, and the composer's own height with its host's.
    LayoutMotion::setSizeFollows(*add_);
    LayoutMotion::setSizeFollows(*note);
    if (field_->textEdit()) LayoutMotion::setSizeFollows(*field_->textEdit());
    motion_ = new LayoutMotion(*this, {3});
    refresh();
}

// The field reports its last focus change while it is deleted with the composer.
HumanUpdateComposer::~HumanUpdateComposer() { *self_ = nullptr; }

std::string HumanUpdateComposer::text() const { return field_->text().toStdString(); }

HumanUpdateComposer::Look HumanUpdateComposer::currentLook() const
{
    return look(kind_, text(), sending_, typing_, static_cast<bool>(setup_.cancel), setup_.prominent);
}

QAbstractButton* HumanUpdateComposer::segment(HumanUpdateKind kind) const
{
    for (auto* each : segments_)
        if (static_cast<UpdateKindSegment*>(each)->kind() == kind) return each;
    return nullptr;
}

void HumanUpdateComposer::setKind(HumanUpdateKind kind)
{
    kind_ = kind;
    refresh();
}

void HumanUpdateComposer::addUpdate()
{
    const std::string body = platform::trimmed(text());
    if (body.empty() || sending_) return;
    sending_ = true;
    refresh();
    spawn<void>(model_.executor(), sendingHumanUpdate(QPointer<AppModel>(&model_), self_, taskId_, kind_, body));
}

void HumanUpdateComposer::sendEnded(bool succeeded)
{
    sending_ = false;
    if (!succeeded) {
        refresh();
        return;
    }
    const Animation& clearing = motion(Animation::brisk(), reducesMotion());
    bool faded = false;
    motion_->play(Animation::brisk(), [this, &clearing, &faded] {
        // The sent text fades out of the field as it clears, cut by the field as it closes.
        if (QWidget* text = field_->textEdit())
            if (QWidget* sent = fadeOutWhereItStood(*text, QSizeF(0, 0), clearing, field_)) {
                LayoutMotion::setLeavingByItself(*sent, true);
                faded = true;
            }
        field_->setText(QString());
        // The emptied field disables the button; the keyboard goes back to where the next update
        // is written rather than on to whatever follows.
        if (add_->hasFocus()) field_->focusInput();
        refresh();
    });
    // The prompt the emptied field shows comes in as the sent text fades, not over it.
    if (QWidget* text = field_->textEdit(); text && faded) changeLook(*text, MotionLook{0, QPointF(), 1}, {}, clearing);
    if (succeeded && setup_.done) setup_.done();
}

void HumanUpdateComposer::showEvent(QShowEvent* event)
{
    // Each appearance starts from the host's kind.
    if (!event->spontaneous()) setKind(setup_.startingKind);
    QWidget::showEvent(event);
}

bool HumanUpdateComposer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && field_->textEdit() && watched == field_->textEdit()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Look now = currentLook();
        if (key->key() == Qt::Key_Escape && now.cancelKey) {
            setup_.cancel();
            return true;
        }
        const bool command = key->modifiers().testFlag(Qt::ControlModifier);
        if (command && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && now.sendKey) {
            addUpdate();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HumanUpdateComposer::refresh()
{
    const Look now = currentLook();
    field_->setPrompt(qt(now.prompt));
    if (now.addPrimary) add_->applyStyle(PrimaryButtonStyle{ControlSize::small, false});
    else add_->applyStyle(SecondaryButtonStyle{ControlSize::small, false});
    add_->setText(qt(now.addTitle));
    setBusy(*add_, sending_, now.addEnabled);
    for (auto* each : segments_) {
        each->setChecked(static_cast<UpdateKindSegment*>(each)->kind() == kind_);
        each->update();
    }
}

} // namespace kestrove::app
