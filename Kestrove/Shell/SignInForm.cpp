#include "Kestrove/Shell/SignInForm.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/EdgeLinkItem.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Views/RefusalLine.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopySignUp.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "Platform/Text.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace kestrove::app {
namespace {

constexpr const char* emailPlaceholder = "name@company.com";

// How long until another code may be asked for, as a screen reader hears it: a few steps a minute,
// not every second the link shows.
QString spokenResendWait(long long secondsLeft)
{
    if (secondsLeft < 1) return {};
    if (secondsLeft >= 60) return QStringLiteral("Available in 1 minute");
    if (secondsLeft > 30) return QStringLiteral("Available in under a minute");
    if (secondsLeft > 10) return QStringLiteral("Available in under 30 seconds");
    return QStringLiteral("Available in a few seconds");
}

// The field's message key on this face: the sign-in face and the forgot-password face show no
// per-field messages, so their e-mail and password fields have none.
std::optional<std::string_view> shownKey(SignInField field, SignInMode mode)
{
    if ((field == SignInField::email || field == SignInField::password) && mode != SignInMode::createAccount)
        return std::nullopt;
    return fieldKey(field);
}

bool fieldShows(SignInField field, SignInMode mode, const SignInFormState& state)
{
    switch (field) {
    case SignInField::name: return mode == SignInMode::createAccount;
    case SignInField::email: return mode != SignInMode::resetPassword;
    case SignInField::password: return mode == SignInMode::signIn || mode == SignInMode::createAccount;
    case SignInField::companyName: return state.choice == StartChoice::newCompany;
    case SignInField::invitationCode: return state.choice == StartChoice::invitation;
    case SignInField::resetCode:
    case SignInField::newPassword: return mode == SignInMode::resetPassword;
    case SignInField::server: return state.showsServer && mode != SignInMode::resetPassword;
    }
    return false;
}

// The footer's question and the link to another face.
struct FooterLink {
    std::string_view question;
    std::string_view link;
    SignInMode to;
};

FooterLink footerLink(SignInMode mode)
{
    switch (mode) {
    case SignInMode::signIn: return {Copy::SignUp::newHere, Copy::SignUp::createAnAccount, SignInMode::createAccount};
    case SignInMode::createAccount:
        return {Copy::SignUp::alreadyHaveAccount, Copy::SignUp::signIn, SignInMode::signIn};
    case SignInMode::forgotPassword:
        return {Copy::PasswordReset::rememberedPassword, Copy::SignUp::signIn, SignInMode::signIn};
    case SignInMode::resetPassword: return {{}, Copy::PasswordReset::useAnotherAddress, SignInMode::forgotPassword};
    }
    return {};
}

// The error line, the note line and a field's message: a mark and a wrapping text, told as it
// comes on screen while the focus stays where it was.
RefusalLine* messageLine(const RefusalLook& look, const char* objectName, QWidget* parent)
{
    auto* line = new RefusalLine(look, {}, parent);
    line->messageLabel()->setObjectName(QString::fromLatin1(objectName));
    line->hide();
    return line;
}

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// The form's ghost links and toggle.
StyledButton* ghostButton(const char* objectName, QWidget* parent, ControlSize size = ControlSize::small)
{
    auto* button = new StyledButton(GhostButtonStyle{size}, parent);
    button->setObjectName(latin(objectName));
    return button;
}

// How far a small ghost button's words stand inside its body.
int signInLinkInset()
{
    return static_cast<int>(controlMetrics(ControlSize::small).padding);
}

// One half of the "how to start" choice.
QPushButton* segmentButton(const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(latin(objectName));
    button->setProperty("kestroveButton", "segment");
    button->setFont(systemFont(12, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    new FocusMarkOver(*button, 6);
    return button;
}

QString css(const ThemedColor& colour, Appearance appearance)
{
    const auto value = toQColor(colour.resolved(appearance));
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(value.red()).arg(value.green()).arg(value.blue()).arg(value.alphaF());
}

} // namespace

struct SignInForm::Field {
    SignInField field;
    QWidget* box = nullptr;
    KestroveTextField* edit = nullptr;
    RefusalLine* message = nullptr;
    QLabel* hint = nullptr;
};

// The form's requests: they outlive the form when it goes away first, and then write nothing.
struct SignInFormRequests {
    static Task<void> submitting(QPointer<SignInForm> form, QPointer<AppModel> model, SignInMode mode,
                                 SignInFormState typed, std::string email, std::string server)
    {
        if (!model) co_return;
        std::optional<std::string> error;
        switch (mode) {
        case SignInMode::signIn: {
            auto request = model->signIn(std::move(email), typed.password, server);
            error = co_await std::move(request);
            break;
        }
        case SignInMode::createAccount: {
            auto choice = typed.choice == StartChoice::invitation ? RegistrationChoice::invitation(typed.invitationCode)
                                                                  : RegistrationChoice::newCompany(typed.companyName);
            auto request = model->register_(NewRegistration{typed.name, std::move(email), typed.password, choice}, server);
            error = co_await std::move(request);
            break;
        }
        case SignInMode::forgotPassword: {
            auto request = model->sendResetCode(std::move(email), server);
            error = co_await std::move(request);
            break;
        }
        case SignInMode::resetPassword: {
            auto request = model->resetPassword(std::move(email), typed.resetCode, typed.newPassword, server);
            error = co_await std::move(request);
            break;
        }
        }
        if (form && model) form->finishSubmit(mode, std::move(error));
    }

    static Task<void> resending(QPointer<SignInForm> form, QPointer<AppModel> model, std::string email,
                                std::string server)
    {
        if (!model) co_return;
        auto request = model->sendResetCode(std::move(email), std::move(server));
        auto error = co_await std::move(request);
        if (form && model) form->finishResend(std::move(error));
    }
};

SignInForm::SignInForm(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    state_.server = model_.serverURL();
    state_.takeResetAddress(model_.signInMode(), model_.resetRequest());
    build();
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::appearance) restyle();
        if (property == AppProperty::signInMode || property == AppProperty::resetRequest)
            state_.takeResetAddress(model_.signInMode(), model_.resetRequest());
        if (property == AppProperty::signInMode || property == AppProperty::resetRequest ||
            property == AppProperty::appearance)
            render();
    });
    restyle();
    render();
}

SignInForm::~SignInForm()
{
    countdown_.cancel();
}


SignInForm::Field& SignInForm::addField(SignInField field, const char* objectName, const QString& title, bool secure,
                                        QVBoxLayout* column)
{
    auto made = std::make_unique<Field>();
    made->field = field;
    made->box = new QWidget(this);
    // Its message comes and goes within the change of the form around it, the box following.
    new LayoutMotion(*made->box);
    auto* layout = new QVBoxLayout(made->box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Return submits from any field, as the default button does.
    KestroveTextField::Options options;
    options.title = title;
    options.secure = secure;
    options.onSubmit = [this] { submit(); };
    options.onFocusChange = [](bool) {};
    made->edit = new KestroveTextField(std::move(options), made->box);
    made->edit->setObjectName(latin(objectName) + QStringLiteral("Field"));
    made->edit->lineEdit()->setObjectName(latin(objectName));
    layout->addWidget(made->edit);
    made->message = messageLine(attentionLook(11.5), (std::string(objectName) + "Message").c_str(), made->box);
    layout->addWidget(made->message);
    // The field tells its message as the focus comes to it: read on, the line under it is not
    // heard again.
    AccessibleActions::on(*made->message)
        .hiddenWhile([line = QPointer<RefusalLine>(made->message), field = QPointer<QLineEdit>(made->edit->lineEdit())] {
            return line && field && !line->message().isEmpty() &&
                   saysWords(field->accessibleDescription(), line->message());
        });
    connect(made->edit, &KestroveTextField::textEdited, this, [this, field](const QString& text) { edited(field, text); });
    column->addWidget(made->box);
    fields_.push_back(std::move(made));
    return *fields_.back();
}

void SignInForm::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The column scrolls only when the window is too short for it; otherwise it sits centred.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->viewport()->setObjectName(QStringLiteral("formViewport"));
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content_ = content;
    content->setObjectName(QStringLiteral("formContent"));
    scroll->setWidget(content);
    nameScrollStop(*scroll, qt(Copy::SignUp::form));
    layScrollBarOverContent(*scroll);
    stopOnlyWhileItScrolls(*scroll);

    // A change of face or of a message line glides the parts that stay, and what comes or goes
    // fades with its room; the Server field comes down from above its place and leaves upwards.
    motion_ = new LayoutMotion(*content, {1, [](const QWidget& widget) {
                                              const bool server = widget.findChild<KestroveTextField*>(
                                                  QStringLiteral("serverField"), Qt::FindDirectChildrenOnly);
                                              const QSizeF drop(0, server ? -widget.sizeHint().height() : 0);
                                              return ShiftFade{drop, drop};
                                          }});
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(40, 36, 40, 36);
    column->setSpacing(0);
    column->addStretch(1);

    title_ = new QLabel(content);
    title_->setTextFormat(Qt::PlainText);
    title_->setObjectName(QStringLiteral("title"));
    auto titleFont = brandFont(BrandFace::bold, 28);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.98);
    title_->setFont(titleFont);
    title_->setProperty("kestroveText", "text1");
    // The face's heading, not the title of the button that shares its words.
    AccessibleActions::on(*title_).heading();
    subtitle_ = new QLabel(content);
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setObjectName(QStringLiteral("subtitle"));
    subtitle_->setWordWrap(true);
    subtitle_->setFont(systemFont(13));
    subtitle_->setProperty("kestroveText", "text2");
    // Words on more or fewer lines take their room over the change, shown from the top.
    subtitle_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    new LayoutMotion(*subtitle_);
    column->addWidget(title_);
    column->addSpacing(6);
    column->addWidget(subtitle_);
    column->addSpacing(26);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(14);
    column->addLayout(fields);
    addField(SignInField::name, "name", QStringLiteral("Name"), false, fields);
    addField(SignInField::email, "email", QStringLiteral("Email address"), false, fields);

    passwordBlock_ = new QWidget(content);
    new LayoutMotion(*passwordBlock_);
    auto* passwordColumn = new QVBoxLayout(passwordBlock_);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    passwordColumn->setSpacing(2);
    addField(SignInField::password, "password", QStringLiteral("Password"), true, passwordColumn);
    forgot_ = ghostButton("forgotPassword", passwordBlock_);
    forgot_->setText(qt(Copy::SignUp::forgotPassword));
    connect(forgot_, &QPushButton::clicked, this, [this] { switchMode(SignInMode::forgotPassword); });
    auto* forgotRow = new QHBoxLayout;
    forgotRow->addStretch(1);
    forgotRow->addItem(new EdgeLinkItem(forgot_, EdgeLinkItem::Edge::trailing, signInLinkInset()));
    passwordColumn->addLayout(forgotRow);
    fields->addWidget(passwordBlock_);

    choiceBlock_ = new QWidget(content);
    new LayoutMotion(*choiceBlock_);
    auto* choiceColumn = new QVBoxLayout(choiceBlock_);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(14);
    // The label names the choices alone: a screen reader says it again on entering the field under them.
    auto* picker = new QWidget(choiceBlock_);
    picker->setAccessibleName(QStringLiteral("How to start"));
    AccessibleActions::on(*picker).group();
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    choiceNewCompany_ = segmentButton("startNewCompany", picker);
    choiceNewCompany_->setText(qt(Copy::SignUp::startNewCompany));
    choiceInvitation_ = segmentButton("joinWithCode", picker);
    choiceInvitation_->setText(qt(Copy::SignUp::joinWithCode));
    auto* choices = new QButtonGroup(choiceBlock_);
    for (auto* segment : {choiceNewCompany_, choiceInvitation_}) {
        segment->setCheckable(true);
        // The form follows the click, not the check: a toggle from assistive technologies clicks.
        toggleByClicking(*segment);
        segment->setMinimumHeight(28);
        choices->addButton(segment);
        segments->addWidget(segment, 1);
    }
    choiceNewCompany_->setChecked(true);
    connect(choiceNewCompany_, &QPushButton::clicked, this, [this] {
        state_.choice = StartChoice::newCompany;
        render();
    });
    connect(choiceInvitation_, &QPushButton::clicked, this, [this] {
        state_.choice = StartChoice::invitation;
        render();
    });
    choiceColumn->addWidget(picker);
    addField(SignInField::invitationCode, "invitationCode", QStringLiteral("Invitation code"), false, choiceColumn);
    addField(SignInField::companyName, "companyName", QStringLiteral("Company or organisation name"), false,
             choiceColumn);
    fields->addWidget(choiceBlock_);

    addField(SignInField::resetCode, "resetCode", qt(Copy::PasswordReset::resetCode), false, fields);
    auto& newPassword = addField(SignInField::newPassword, "newPassword", qt(Copy::PasswordReset::newPassword), true,
                                 fields);
    newPassword.hint = new QLabel(qt(Copy::PasswordReset::signsOutElsewhere), newPassword.box);
    newPassword.hint->setTextFormat(Qt::PlainText);
    newPassword.hint->setObjectName(QStringLiteral("newPasswordHint"));
    newPassword.hint->setWordWrap(true);
    newPassword.hint->setFont(systemFont(11.5));
    newPassword.hint->setProperty("kestroveText", "text3");
    newPassword.box->layout()->addWidget(newPassword.hint);
    // Heard with the field it is about, not on its own after it.
    describeByLine(*newPassword.hint, *newPassword.edit->lineEdit());
    addField(SignInField::server, "server", QStringLiteral("Server"), false, fields);

    for (auto& field : fields_) {
        switch (field->field) {
        case SignInField::email: field->edit->setPrompt(QString::fromLatin1(emailPlaceholder)); break;
        case SignInField::invitationCode: field->edit->setPrompt(qt(Copy::SignUp::invitationCodePlaceholder)); break;
        case SignInField::resetCode: field->edit->setPrompt(qt(Copy::PasswordReset::codePlaceholder)); break;
        case SignInField::newPassword: field->edit->setPrompt(qt(Copy::SignUp::passwordRule)); break;
        case SignInField::server: field->edit->setPrompt(QString::fromStdString(model_.defaultServerURL())); break;
        default: break;
        }
    }

    error_ = messageLine(attentionLook(), "error", content);
    fields->addWidget(error_);
    note_ = messageLine({"envelope", Tokens::Palette::text2, Tokens::Palette::text1, 12, 7}, "note", content);
    fields->addWidget(note_);

    auto* submit = new StyledButton(PrimaryButtonStyle{ControlSize::large, true}, content);
    submit->setObjectName(QStringLiteral("submit"));
    submit_ = submit;
    submit_->setDefault(true);
    // The spinner turns before the words while a submit is in flight, in the ink of the button,
    // which is disabled meanwhile; the words say what goes on.
    submitSpinner_ = new ProgressSpinner(14);
    submitSpinner_->setInk(ThemedColor("#111111", 1), styledButtonLook(submit->body(), false, false, false).opacity);
    submitSpinner_->hide();
    submitSpinner_->saidBy(*submit_);
    setLeadingView(*submit, *submitSpinner_);
    connect(submit_, &QPushButton::clicked, this, &SignInForm::submit);
    auto* submitRow = new QVBoxLayout;
    submitRow->setContentsMargins(0, 6, 0, 0);
    submitRow->addWidget(submit_);
    fields->addLayout(submitRow);

    column->addSpacing(10);
    resendRow_ = new QWidget(content);
    auto* resendLayout = new QHBoxLayout(resendRow_);
    resendLayout->setContentsMargins(0, 0, 0, 0);
    resendLayout->setSpacing(0);
    auto* noCode = new QLabel(qt(Copy::PasswordReset::noCode), resendRow_);
    noCode->setTextFormat(Qt::PlainText);
    noCode->setFont(systemFont(12));
    noCode->setProperty("kestroveText", "text2");
    resend_ = ghostButton("resend", resendRow_);
    // Its name stays what it does while the screen counts, the count drawn past it so that nothing
    // is told each second: the wait is told apart, in coarse steps.
    resend_->setText(qt(Copy::PasswordReset::resendLabel(0)));
    auto digits = resend_->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamilies({digits.family(), QStringLiteral("monospace")});
    resend_->setFont(digits);
    connect(resend_, &QPushButton::clicked, this, &SignInForm::resendCode);
    resendLayout->addWidget(noCode);
    resendLayout->addWidget(resend_);
    resendLayout->addStretch(1);
    column->addWidget(resendRow_);

    // Each face's question and link to another face stand in a row of their own, which fades in
    // and out with the face.
    for (const auto face : {SignInMode::signIn, SignInMode::createAccount, SignInMode::forgotPassword,
                            SignInMode::resetPassword}) {
        const auto footer = footerLink(face);
        auto* row = new QWidget(content);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        QLabel* question = nullptr;
        if (!footer.question.empty()) {
            question = new QLabel(qt(footer.question), row);
            question->setTextFormat(Qt::PlainText);
            question->setObjectName(QStringLiteral("question"));
            question->setFont(systemFont(12));
            question->setProperty("kestroveText", "text2");
            line->addWidget(question);
        }
        auto* link = ghostButton("switchMode", row);
        link->setText(qt(footer.link));
        connect(link, &QPushButton::clicked, this, [this, to = footer.to] { switchMode(to); });
        line->addStretch(1);
        // The link's words stand on the column's edge, or right after the question.
        if (question) {
            line->insertItem(1, new EdgeLinkItem(link, EdgeLinkItem::Edge::leading, signInLinkInset(), question));
            column->addWidget(row);
        } else {
            line->insertWidget(0, link);
            column->addItem(new EdgeLinkItem(row, EdgeLinkItem::Edge::leading, signInLinkInset()));
        }
        footerRows_.emplace_back(face, row);
    }

    sampleData_ = ghostButton("sampleData", content);
    sampleData_->setText(QStringLiteral("Explore sample data"));
    connect(sampleData_, &QPushButton::clicked, this, [this] {
        spawn<void>(model_.executor(), model_.enterSampleData(false));
    });
    auto* sampleRow = new QHBoxLayout;
    sampleRow->addItem(new EdgeLinkItem(sampleData_, EdgeLinkItem::Edge::leading, signInLinkInset()));
    sampleRow->addStretch(1);
    column->addLayout(sampleRow);
    column->addStretch(1);

    appearanceToggle_ = ghostButton("appearanceToggle", this, ControlSize::regular);
    // A symbol alone, drawn as every symbol of the app is, 13 points across: a character of the
    // label's font would stand for it at that font's whim.
    appearanceToggle_->setTrailingSymbolLook(0, 1, 13);
    // The symbol sits in a frame 18 points wide within the style's padding.
    appearanceToggle_->setFixedSize(18 + 2 * static_cast<int>(controlMetrics(ControlSize::regular).padding),
                                    static_cast<int>(controlMetrics(ControlSize::regular).height));
    connect(appearanceToggle_, &QPushButton::clicked, this, [this] {
        model_.setAppearance(appearanceOf(*this) == Appearance::dark ? AppearancePreference::light
                                                                      : AppearancePreference::dark);
    });
    appearanceToggle_->raise();
}

void SignInForm::edited(SignInField field, const QString& text)
{
    state_.edit(field, text.toStdString());
    render();
}

std::optional<std::string> SignInForm::serverAddress()
{
    auto typed = typedServerURL(state_.server, model_.defaultServerURL());
    if (typed.url) return typed.url;
    state_.error = std::move(typed.error);
    state_.showsServer = true;
    render();
    return std::nullopt;
}

void SignInForm::submit()
{
    const auto mode = model_.signInMode();
    if (state_.working || !canSubmit(mode, state_)) return;
    auto server = serverAddress();
    if (!server) return;
    state_.working = true;
    state_.clearMessages();
    auto email = mode == SignInMode::resetPassword ? resetEmailAddress(model_.resetRequest(), state_.email)
                                                   : platform::trimmed(state_.email);
    render();
    spawn<void>(model_.executor(), SignInFormRequests::submitting(QPointer<SignInForm>(this), QPointer<AppModel>(&model_),
                                                                  mode, state_, std::move(email), std::move(*server)));
}

void SignInForm::finishSubmit(SignInMode mode, std::optional<std::string> error)
{
    state_.error = std::move(error);
    if (mode == SignInMode::createAccount) state_.fieldErrors = model_.registrationFieldErrors();
    if (mode == SignInMode::resetPassword) state_.fieldErrors = model_.resetFieldErrors();
    if (mode == SignInMode::forgotPassword && !state_.error) {
        state_.resetCode.clear();
        state_.newPassword.clear();
    }
    if (model_.serverUnreachable()) state_.showsServer = true;
    state_.working = false;
    render();
}

void SignInForm::resendCode()
{
    if (state_.resending || state_.working) return;
    auto server = serverAddress();
    if (!server) return;
    state_.resending = true;
    state_.error.reset();
    state_.note.reset();
    state_.fieldErrors.erase("code");
    render();
    spawn<void>(model_.executor(),
                SignInFormRequests::resending(QPointer<SignInForm>(this), QPointer<AppModel>(&model_),
                                              resetEmailAddress(model_.resetRequest(), state_.email), std::move(*server)));
}

void SignInForm::finishResend(std::optional<std::string> error)
{
    state_.error = std::move(error);
    if (!state_.error) {
        state_.resetCode.clear();
        state_.note = std::string(Copy::PasswordReset::newCodeOnItsWay);
    }
    state_.resending = false;
    render();
}

void SignInForm::switchMode(SignInMode mode)
{
    state_.clearMessages();
    model_.setSignInMode(mode);
    render();
}

void SignInForm::scheduleCountdown()
{
    countdown_.cancel();
    if (model_.signInMode() != SignInMode::resetPassword) return;
    countdown_ = model_.executor()->postAfter(std::chrono::seconds(1), [form = QPointer<SignInForm>(this)] {
        if (!form) return;
        form->render();
        form->scheduleCountdown();
    });
}

std::vector<std::pair<QWidget*, bool>> SignInForm::shownParts(SignInMode mode) const
{
    std::vector<std::pair<QWidget*, bool>> parts;
    for (const auto& field : fields_) {
        parts.emplace_back(field->box, fieldShows(field->field, mode, state_));
        const bool hasMessage = messageOf(*field, mode) != nullptr;
        parts.emplace_back(field->message, hasMessage);
        if (field->hint) parts.emplace_back(field->hint, !hasMessage);
    }
    parts.emplace_back(passwordBlock_, fieldShows(SignInField::password, mode, state_));
    parts.emplace_back(forgot_, mode == SignInMode::signIn);
    parts.emplace_back(choiceBlock_, mode == SignInMode::createAccount);
    parts.emplace_back(error_, state_.error.has_value());
    parts.emplace_back(note_, state_.note.has_value());
    for (const auto& [face, row] : footerRows_) parts.emplace_back(row, face == mode);
    parts.emplace_back(resendRow_, mode == SignInMode::resetPassword);
    parts.emplace_back(sampleData_, mode == SignInMode::signIn);
    return parts;
}

bool SignInForm::isMessagePart(const QWidget& part) const
{
    if (&part == error_ || &part == note_) return true;
    return std::any_of(fields_.begin(), fields_.end(), [&part](const auto& field) {
        return &part == field->message || &part == field->hint;
    });
}

const std::string* SignInForm::messageOf(const Field& field, SignInMode mode) const
{
    const auto key = shownKey(field.field, mode);
    const auto message = key ? state_.fieldErrors.find(std::string(*key)) : state_.fieldErrors.end();
    return message != state_.fieldErrors.end() ? &message->second : nullptr;
}

void SignInForm::placeParts(QWidget& holder, const Parts& parts, const std::set<const QWidget*>& hiddenBefore,
                            bool animated, const Animation& animation)
{
    // The boxes inside first: each closes or opens its room before its holder measures its own change,
    // so that a box that moves with the holder's change carries what it holds along.
    // A box's change can join its holder's, which then makes its pictures among these children.
    // A box that goes keeps what it holds as it was drawn, for its picture to show; it takes its
    // new parts at once as it comes again.
    const auto goes = [&parts, animated](const QWidget& box) {
        const auto part = std::find_if(parts.begin(), parts.end(), [&box](const auto& at) { return at.first == &box; });
        return animated && !box.isHidden() && part != parts.end() && !part->second;
    };
    const QObjectList children = holder.children();
    for (QObject* child : children) {
        auto* box = child->isWidgetType() ? static_cast<QWidget*>(child) : nullptr;
        if (box && box != subtitle_ && box->findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly) &&
            !goes(*box))
            placeParts(*box, parts, hiddenBefore, animated, animation);
    }
    auto* holderMotion = holder.findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly);
    const auto own = [&holder](const auto& part) { return part.first->parentWidget() == &holder; };
    const bool changes = std::any_of(parts.begin(), parts.end(), [&](const auto& part) {
        return own(part) && part.first->isHidden() == part.second;
    });
    if (!holderMotion || !changes) return;
    // A box that comes or goes with its holder's change takes what it holds at once.
    const auto shows = std::find_if(parts.begin(), parts.end(), [&](const auto& part) { return part.first == &holder; });
    const bool stays = !hiddenBefore.count(&holder) && (shows == parts.end() || shows->second);
    holderMotion->play(
        animation,
        [&] {
            for (const auto& part : parts)
                if (own(part)) part.first->setVisible(part.second);
        },
        animated && stays);
}

void SignInForm::render()
{
    const auto mode = model_.signInMode();
    const bool faceChanged = shownMode_ != mode;
    // The first frame shows its face as it is: nothing moves in it.
    const bool firstFrame = !shownMode_.has_value();
    shownMode_ = mode;

    // A new face's words cross-fade into the old ones' place on the form animation.
    const auto setWords = [&](QLabel& label, const QString& text) {
        if (!faceChanged || firstFrame) {
            label.setText(text);
            return;
        }
        // The cross-fade starts the label's look afresh: a glide it is in goes on from where it is drawn.
        const QPointF drawnOffset = motionLookOf(label).offset;
        crossFadeText(label, text, motion(Animation::standard(), reducesMotion()));
        if (drawnOffset.isNull()) return;
        setMotionLook(label, {0, drawnOffset});
        if (QWidget* words = fadingTextOf(label)) words->move(words->pos() + drawnOffset.toPoint());
    };
    setWords(*title_, qt(formTitle(mode)));
    const auto subtitle = qt(formSubtitle(mode, resetEmailAddress(model_.resetRequest(), state_.email)));
    if (auto* subtitleMotion = subtitle_->findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly);
        subtitleMotion && subtitle != subtitle_->text())
        subtitleMotion->play(Animation::standard(), [&] { setWords(*subtitle_, subtitle); }, !firstFrame);

    // A line that leaves keeps its words while it fades.
    std::vector<std::pair<RefusalLine*, const std::string*>> messages;
    for (auto& field : fields_) {
        const auto* message = messageOf(*field, mode);
        if (message) messages.emplace_back(field->message, message);
        // The field says why it was refused when the focus comes back to it, then the help line
        // under it.
        field->edit->lineEdit()->setAccessibleDescription(joinSpoken(
            {message ? qt(*message) : QString(), field->hint ? field->hint->text() : QString()}, QStringLiteral(". ")));
    }
    if (state_.error) messages.emplace_back(error_, &*state_.error);
    if (state_.note) messages.emplace_back(note_, &*state_.note);
    const auto setMessages = [&messages] {
        for (const auto& [line, message] : messages) line->setMessage(*message);
    };
    // New words on a line that stays take their lines over the change, what follows gliding with them.
    const bool wordsChange = std::any_of(messages.begin(), messages.end(), [](const auto& shown) {
        return shown.first->isVisible() && shown.first->message() != qt(*shown.second);
    });
    // The messages keep the form's curve under Reduce Motion as well: they only fade, the room they
    // take following them. A change of face, or of the fields shown, eases as the face does.
    const auto parts = shownParts(mode);
    const bool onlyMessages = !faceChanged && std::all_of(parts.begin(), parts.end(), [this](const auto& part) {
        return part.first->isHidden() != part.second || isMessagePart(*part.first);
    });
    const Animation messageMotion = Animation::standard().keepingCurve();
    const Animation& partsMotion = onlyMessages ? messageMotion : Animation::standard();
    if (wordsChange && !firstFrame)
        motion_->play(partsMotion, setMessages);
    else
        setMessages();

    // A new face gives the keyboard to its own field below: the old face's parts, hiding with it,
    // would have Qt throw it on through the form's switches first, as Tab does, marked and told.
    if (faceChanged) letGoOfFocus(*this);
    // Only what changes the form's layout plays: a keystroke or the countdown leaves a glide alone.
    std::set<const QWidget*> hiddenBefore;
    for (const auto& [part, shows] : parts)
        if (part->isHidden()) hiddenBefore.insert(part);
    // Under Reduce Motion the spinner that stops fades where it stood on screen, not carried as the
    // button takes its new place under a message that comes or goes: its picture is made before.
    const bool spinnerTurns = state_.working == submitSpinner_->isHidden() && !firstFrame && submit_->isVisible();
    if (spinnerTurns && !state_.working)
        fadeOutWhereItStood(*submitSpinner_, QSizeF(0, 0), motion(Animation::standard(), reducesMotion()),
                            reducesMotion() ? content_ : submit_);
    placeParts(*content_, parts, hiddenBefore, !firstFrame, partsMotion);

    for (auto& field : fields_) {
        const auto text = qt(state_.text(field->field));
        if (field->edit->text() != text) field->edit->setText(text);
        if (field->field == SignInField::password) {
            const QString prompt = mode == SignInMode::createAccount ? qt(Copy::SignUp::passwordRule) : QString();
            // The prompt an empty field shows is among the face's words, and cross-fades with them.
            QLineEdit& input = *field->edit->lineEdit();
            if (faceChanged && !firstFrame && input.text().isEmpty() && input.placeholderText() != prompt)
                crossFadeWords(input, [&] { field->edit->setPrompt(prompt); },
                               motion(Animation::standard(), reducesMotion()));
            else
                field->edit->setPrompt(prompt);
        }
    }
    (state_.choice == StartChoice::invitation ? choiceInvitation_ : choiceNewCompany_)->setChecked(true);

    // A submit that starts or ends cross-fades the words, each standing where its row centres it,
    // as the spinner fades in or out before them.
    // A face the request opened takes its own words, not its busy ones: the request was the old
    // face's, and ends in the same turn.
    const QString submitWords = qt(submitTitle(mode, state_.working && !faceChanged));
    if (spinnerTurns) {
        const Animation& busy = motion(Animation::standard(), reducesMotion());
        if (submit_->text() != submitWords) crossFadeLabel(*static_cast<StyledButton*>(submit_), submitWords, busy);
        if (state_.working) {
            ShiftFade{}.insert(*submitSpinner_, busy);
        } else {
            submitSpinner_->hide();
        }
    } else {
        // A new face's words cross-fade as its title's do.
        if (faceChanged && !firstFrame && submit_->isVisible() && submit_->text() != submitWords)
            crossFadeLabel(*static_cast<StyledButton*>(submit_), submitWords,
                           motion(Animation::standard(), reducesMotion()));
        else
            submit_->setText(submitWords);
        submitSpinner_->setVisible(state_.working);
    }
    setBusy(*submit_, state_.working, canSubmit(mode, state_));

    if (mode == SignInMode::resetPassword) {
        const auto& request = model_.resetRequest();
        const auto left = PasswordReset::secondsUntilResend(
            request ? std::optional<platform::Instant>(request->sentAt) : std::nullopt, model_.wallClock()->now());
        resend_->setShownWords(qt(Copy::PasswordReset::resendLabel(left)));
        // Told each time it is set: only when the step changes.
        if (const QString wait = spokenResendWait(left); resend_->accessibleDescription() != wait)
            resend_->setAccessibleDescription(wait);
        setBusy(*resend_, state_.resending, left == 0 && !state_.working);
    }

    const bool dark = appearanceOf(*this) == Appearance::dark;
    const auto toggleName = dark ? QStringLiteral("Switch to light appearance") : QStringLiteral("Switch to dark appearance");
    appearanceToggle_->setTrailingSymbol(dark ? "sun.max" : "moon");
    appearanceToggle_->setToolTip(toggleName);
    appearanceToggle_->setAccessibleName(toggleName);

    if (faceChanged) {
        scheduleCountdown();
        const auto focus = mode == SignInMode::createAccount ? SignInField::name
                           : mode == SignInMode::resetPassword ? SignInField::resetCode
                                                               : SignInField::email;
        for (auto& field : fields_)
            if (field->field == focus) field->edit->lineEdit()->setFocus(movedFocusReason());
    }
}

void SignInForm::restyle()
{
    const auto appearance = appearanceOf(*this);
    if (styledFor_ == appearance) return;
    styledFor_ = appearance;
    namespace P = Tokens::Palette;
    const auto c = [appearance](const ThemedColor& colour) { return css(colour, appearance); };
    setStyleSheet(QStringLiteral(
        // The form draws the window colour itself; the scrolling parts stay clear over it.
        "QScrollArea#formScroll, QWidget#formViewport, QWidget#formContent { background: transparent; border: none; }"
        "QLabel[kestroveText=\"text1\"] { color: %1; }"
        "QLabel[kestroveText=\"text2\"] { color: %2; }"
        "QLabel[kestroveText=\"text3\"] { color: %3; }"
        "QPushButton[kestroveButton=\"segment\"] { color: %2; background: %4; border: 1px solid %5; padding: 4px 8px; }"
        "QPushButton[kestroveButton=\"segment\"]:checked { color: %1; background: %6; border-color: %7; }")
                      .arg(c(P::text1), c(P::text2), c(P::text3), c(P::surface), c(P::line), c(P::hover),
                           c(P::lineStrong)));
}

void SignInForm::placeToggle()
{
    appearanceToggle_->move(width() - appearanceToggle_->width() - 16, 16);
    appearanceToggle_->raise();
}

bool SignInForm::event(QEvent* event)
{
    const auto type = event->type();
    const bool handled = QWidget::event(event);
    // The app's appearance reaches the form as a new palette; a forced one as a property.
    if ((type == QEvent::PaletteChange || type == QEvent::DynamicPropertyChange) && title_ != nullptr) {
        restyle();
        render();
    }
    return handled;
}

void SignInForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::canvas, *this));
}

void SignInForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToggle();
}

} // namespace kestrove::app
