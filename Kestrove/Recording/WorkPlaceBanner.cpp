#include "Kestrove/Recording/WorkPlaceBanner.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/FirstFit.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace RCol = RecordingColor;
namespace WP = Copy::WorkPlace;

StyledButton* button(const StyledButtonBody& body, std::string_view text, const char* name,
                     const std::function<void()>& action, QWidget* parent)
{
    auto* made = new StyledButton(body, parent);
    made->setObjectName(QLatin1String(name));
    made->setText(qt(text));
    made->setAutoDefault(false);
    QObject::connect(made, &QAbstractButton::clicked, made, [action] {
        if (action) action();
    });
    return made;
}

// The count's column, edged on its trailing side by an orange line.
class CountColumn final : public QWidget {
public:
    CountColumn(const WorkPlaceBannerFace& face, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("unrecorded"));
        setAccessibleName(qt(face.countLabel));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 24, 0);
        column->setSpacing(2);
        column->addWidget(sheetLabel(*face.count, "count", spacedBrandFont("HaasGrotTextTrial-75Bold", 44, -1.76),
                                     RCol::orange, this));
        QFont heading = systemFont(11, QFont::Medium, FontDesign::monospaced);
        heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
        column->addWidget(sheetLabel(WP::noCodeHeading, "noCode", heading, RCol::orange, this));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Heard as the sentence its name says, not as its number and caption.
        AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRectF(width() - 1, 0, 1, height()), withOpacity(resolve(RCol::orange, *this), 0.35));
    }
};

QWidget* questionContent(const WorkPlaceBannerFace& face, QWidget* parent)
{
    auto* content = new QWidget(parent);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    if (face.count) row->addWidget(new CountColumn(face, content));
    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* clock = new SymbolView("clock", 15, RCol::orange, content);
    clock->setWeight(1.3);
    titleRow->addWidget(clock, 0, Qt::AlignVCenter);
    titleRow->addWidget(
        sheetLabel(face.title, "title", spacedBrandFont("HaasGrotTextTrial-75Bold", 22, -0.44), RCol::ink, content, true),
        1);
    words->addLayout(titleRow);
    if (face.detail) words->addWidget(sheetLabel(*face.detail, "detail", systemFont(13), RCol::secondary, content, true));
    row->addLayout(words, 1);
    return content;
}

QWidget* questionButtons(const WorkPlaceBannerView::Actions& actions, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(button(GhostButtonStyle{ControlSize::regular}.body(), WP::nothingToRecordButton, "nothingToRecord",
                          actions.nothingToRecord, box));
    row->addWidget(
        button(InkButtonStyle{ControlSize::large}.body(), WP::linkWhereItHappens, "link", actions.link, box));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

} // namespace

WorkPlaceBannerView::WorkPlaceBannerView(const WorkBanner& banner, std::string_view projectName, Actions actions,
                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workPlaceBanner"));
    const auto face = workPlaceBannerFace(banner, projectName);
    question_ = face.question;
    arrival_ = std::holds_alternative<WorkBanner::FirstArrival>(banner.value);
    auto* outer = new QVBoxLayout(this);
    if (face.question) {
        outer->setContentsMargins(20, 18, 20, 18);
        auto* fit = new FirstFit(Qt::Horizontal, this);
        auto* wide = new QHBoxLayout;
        wide->setContentsMargins(0, 0, 0, 0);
        wide->setSpacing(12);
        wide->addWidget(questionContent(face, nullptr), 1);
        if (face.buttons) {
            wide->addSpacing(12);
            wide->addWidget(questionButtons(actions, nullptr), 0, Qt::AlignVCenter);
        }
        fit->addArrangement(wide);
        auto* narrow = new QVBoxLayout;
        narrow->setContentsMargins(0, 0, 0, 0);
        narrow->setSpacing(14);
        narrow->addWidget(questionContent(face, nullptr));
        if (face.buttons) narrow->addWidget(questionButtons(actions, nullptr), 0, Qt::AlignLeft);
        fit->addArrangement(narrow);
        outer->addWidget(fit);
        return;
    }
    outer->setContentsMargins(16, 12, 16, 12);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    words->addWidget(sheetLabel(face.title, "title", systemFont(13, QFont::DemiBold), face.titleColour, this));
    if (face.detail) words->addWidget(sheetLabel(*face.detail, "detail", systemFont(12), RCol::secondary, this, true));
    row->addLayout(words, 1);
    if (face.buttons) {
        row->addSpacing(12);
        row->addWidget(button(GhostButtonStyle{ControlSize::small}.body(), WP::notOnThisMac, "skip", actions.skip, this));
        row->addWidget(button(SecondaryButtonStyle{ControlSize::small}.body(), WP::recordThisMac, "recordThisMac",
                              actions.recordThisMac, this));
    }
    outer->addLayout(row);
}

void WorkPlaceBannerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill;
    QColor edge;
    if (question_) {
        fill = resolve(toneFill(Tone::attention), *this);
        edge = withOpacity(resolve(RCol::orange, *this), 0.45);
    } else if (arrival_) {
        fill = resolve(toneFill(Tone::positive), *this);
        edge = withOpacity(resolve(RCol::green, *this), 0.45);
    } else {
        fill = resolve(RCol::surfaceRaised, *this);
        edge = resolve(RCol::rule, *this);
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(edge, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

// ---- The banner's owner ------------------------------------------------------------------------

namespace {

Task<void> answerNothingToRecord(QPointer<AppModel> model, std::int64_t projectId)
{
    ProjectChanges changes;
    changes.workAnswer = WorkAnswer::nothingToRecord;
    co_await performProjectChange(model, projectId, std::move(changes));
}

} // namespace

WorkPlaceBanner::WorkPlaceBanner(AppModel& model, ProjectDetail project, bool asks, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), asks_(asks)
{
    setObjectName(QStringLiteral("workPlaceBannerHost"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::macRecording || property == AppProperty::arrivals) refresh();
    });
    // Until there is a banner the host takes no room, nor the spacing of the column it joins.
    hide();
    refresh(false);
}

WorkPlaceBanner::~WorkPlaceBanner()
{
    leave();
}

void WorkPlaceBanner::setProject(ProjectDetail project)
{
    if (project.id != project_.id) {
        leave();
        noted_.reset();
    }
    project_ = std::move(project);
    refresh();
}

void WorkPlaceBanner::setAsks(bool asks)
{
    asks_ = asks;
    refresh();
}

void WorkPlaceBanner::leave()
{
    if (banner_ && std::holds_alternative<WorkBanner::FirstArrival>(banner_->value))
        model_.celebrateArrival(project_.id);
}

void WorkPlaceBanner::refresh(bool fades)
{
    const auto signal = RecordingSignal::of(project_, model_.macRecording());
    if (signal != noted_) {
        noted_ = signal;
        model_.noteWaitingArrival(project_.id, signal);
    }
    auto banner = shownWorkBanner(project_, model_.macRecording(), model_.arrivals(), asks_);
    if (banner == banner_ && (view_ != nullptr) == banner.has_value()) return;
    if (banner_ != banner) leave();
    // The first push or design arriving while the screen shows comes up where no focus is: its
    // headline is told, as a screen reader would not come upon it.
    const bool arrives = banner && banner != banner_ && std::holds_alternative<WorkBanner::FirstArrival>(banner->value);
    banner_ = std::move(banner);
    if (arrives && parentWidget() && parentWidget()->isVisible())
        announce(this, qt(workPlaceBannerFace(*banner_, project_.name).title));
    // The banner's change, its room with it, does not follow Reduce Motion: in a column that plays
    // its layout changes the banner makes and gives back its room as it fades, what stands below it
    // gliding on the banner's own curve whatever the setting.
    const Animation fade = Animation::quick().keepingAll();
    LayoutMotion* room = fades ? LayoutMotion::roomOf(*this) : nullptr;
    if (room && parentWidget()->isVisible()) {
        room->play(fade, [this, &fade] { place(nullptr, &fade); });
        return;
    }
    auto* leaving = banner_ ? nullptr : view_;
    place(leaving);
    if (!banner_) {
        if (!leaving) return;
        QPointer<WorkPlaceBanner> host(this);
        QPointer<QWidget> gone(leaving);
        changeLook(*leaving, {}, {0, {}}, fade, [host, gone] {
            if (gone) gone->deleteLater();
            if (host && !host->view_) host->hide();
        });
        return;
    }
    if (fades) changeLook(*view_, {0, {}}, {}, fade);
}

void WorkPlaceBanner::place(QWidget* leaving, const Animation* roomFade)
{
    // The keyboard on a banner that goes (its own answer taken, most often) is not left on its
    // fading picture: it goes on to the banner that takes its place, else to what follows.
    QWidget* held = nullptr;
    for (auto* shown : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (dynamic_cast<WorkPlaceBannerView*>(shown) && holdsFocus(*shown)) held = shown;
    if (held && !banner_) handOnFocus(*held);
    else if (held) letGoOfFocus(*held);
    // A banner still fading out gives way to the next one at once. In a column that plays, one
    // that goes is seen fading where it stood: hidden first, it would leave an empty picture.
    for (auto* shown : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!dynamic_cast<WorkPlaceBannerView*>(shown) || shown == leaving) continue;
        if (QWidget* room = parentWidget(); roomFade && room && shown->isVisible()) {
            // It fades by itself where it stood, beneath what takes its room, the host free to
            // hold the next one or to hide.
            const QRect stood(shown->mapTo(room, QPoint()), shown->size());
            shown->setParent(room);
            // Its own fade draws it whole: the column's motion, finding it among its widgets, would
            // take what it holds for parts that come in, unseen until faded in.
            LayoutMotion::setLeavingByItself(*shown, true);
            shown->setAttribute(Qt::WA_TransparentForMouseEvents);
            shown->setGeometry(stood);
            shown->lower();
            shown->show();
            QPointer<QWidget> gone(shown);
            changeLook(*shown, {}, {0, {}}, *roomFade, [gone] {
                if (gone) gone->deleteLater();
            });
            continue;
        }
        shown->hide();
        shown->deleteLater();
    }
    view_ = nullptr;
    if (!banner_) {
        if (!leaving) hide();
        return;
    }
    QPointer<AppModel> model(&model_);
    const auto id = project_.id;
    WorkPlaceBannerView::Actions actions{
        [model, id] {
            if (model) spawn(model->executor(), answerNothingToRecord(model, id));
        },
        [model, id] {
            if (model) model->setSheet(WorkspaceSheet{WorkspaceSheet::WhereWorkHappens{id}});
        },
        [model, id] {
            if (!model) return;
            if (const auto scope = model->recordingScope()) model->skipRecording(id, *scope);
        },
        [model] {
            if (model) model->setSheet(WorkspaceSheet{WorkspaceSheet::RecordThisMac{}});
        },
    };
    view_ = new WorkPlaceBannerView(*banner_, project_.name, std::move(actions), this);
    layout()->addWidget(view_);
    show();
    if (held) {
        view_->show();
        passFocusOn(*held, {view_});
    }
}

} // namespace kestrove::app

