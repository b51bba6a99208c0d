/*
 * Offers to open a Project to its client and pictures the portal page from current records. The
 * constructor, setInputs() and the model's signals all end in apply(), which puts together the
 * full set of panel inputs afresh from inputs_ and model_ and gives it to the one OfferPanel this
 * widget keeps. When some Task is finished, apply() also takes a PreviewInputs snapshot, which
 * previewShows() puts into text and portalPreview() builds into widgets. Accepting only calls the
 * owner's openSettings, while declining sends an answer through answerProject().
 */
#include "Kestrove/Dashboard/ConcourseOffer.h"

#include "Kestrove/ClientPortal/ConcoursePalette.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Dashboard/OfferModel.h"
#include "Kestrove/Dashboard/OfferPanel.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Calendar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace PO = Copy::ProjectOverview;

namespace {

// The portal page as a client sees it: the same in both appearances.
namespace Portal {
// The names down to ring are references to the palette's own colours, so a change there shows
// here; the three after them are values of their own.
inline constexpr const ThemedColor& page = ConcoursePalette::surface;
inline constexpr const ThemedColor& divider = ConcoursePalette::rule;
inline constexpr const ThemedColor& finishedTitle = ConcoursePalette::ink;
inline constexpr const ThemedColor& onTheWayTitle = ConcoursePalette::inkSecondary;
inline constexpr const ThemedColor& note = ConcoursePalette::inkMuted;
inline constexpr const ThemedColor& ring = ConcoursePalette::unbranded;
inline constexpr ThemedColor finishedDot{"#007D38", 1};
inline constexpr ThemedColor onBrand{"#FFFFFF", 1};
inline constexpr ThemedColor onBrandSoft{"#FFFFFF", 0.7};
} // namespace Portal

// Shared by the page's box and the brand bar, so that their top corners follow the same curve.
constexpr double previewRadius = 8;

// The brand bar: the top of the page, its corners rounded with the page's.
class PortalHeader final : public QWidget {
public:
    PortalHeader(RGBA colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setObjectName(QStringLiteral("portalHeader"));
        setFixedHeight(30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath top;
        const QRectF box(rect());
        // The shape reaches one radius below the bar, and the clip cuts that part off, which
        // leaves the bottom corners square. For the 30 high bar the shape is 38 high, so its lower
        // curves begin at 30, just where the clip ends.
        top.addRoundedRect(box.adjusted(0, 0, 0, previewRadius), previewRadius, previewRadius);
        QPainterPath clip;
        clip.addRect(box);
        painter.fillPath(top.intersected(clip), toQColor(colour_));
    }

private:
    RGBA colour_;
};

class PortalDot final : public QWidget {
public:
    PortalDot(bool done, QWidget* parent) : QWidget(parent), done_(done) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (done_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolve(Portal::finishedDot, *this));
            painter.drawEllipse(QRectF(rect()));
        } else {
            painter.setPen(QPen(resolve(Portal::ring, *this), 1.5));
            // The pen is centred on its path, so half its 1.5 width would fall outside the widget
            // without the inset. A 5.5 wide ellipse with 0.75 of pen on either side comes to 7,
            // the size of the filled dot. No brush is set, so the middle stays open.
            painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }

private:
    bool done_;
};

// The title has the row's only stretch and is elided, so a long title is cut short before it
// pushes the note out of the row.
QWidget* previewRow(bool done, const std::string& title, const std::string& note, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(done ? QStringLiteral("portalFinished") : QStringLiteral("portalOnTheWay"));
    row->setFixedHeight(34);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    layout->addWidget(new PortalDot(done, row), 0, Qt::AlignVCenter);
    auto* titleLabel = sheetLabel(title, "portalTitle", systemFont(12, done ? QFont::DemiBold : QFont::Normal),
                                  done ? Portal::finishedTitle : Portal::onTheWayTitle, row);
    titleLabel->setElided(true);
    layout->addWidget(titleLabel, 1);
    layout->addWidget(sheetLabel(note, "portalNote", systemFont(11), Portal::note, row));
    return row;
}

// Held by value, because the picture function made in apply() keeps it after the locals it was
// filled from are gone.
struct PreviewInputs {
    BrandLook brand;
    std::string projectName;
    TaskSummary finished;
    std::optional<TaskSummary> onTheWay;
    platform::Instant now;
    platform::Calendar calendar;
};

// What the miniature shows, in words and colours.
std::string previewShows(const PreviewInputs& in)
{
    const RGBA& colour = in.brand.colour;
    // Takes in the values that portalPreview() varies by, with the same PO::arrived() call for the
    // date. A value newly drawn there belongs here too, or pictureShows would not tell of its
    // change.
    std::string shows = in.brand.name + '\n' + std::to_string(colour.red) + ' ' + std::to_string(colour.green) + ' ' +
                        std::to_string(colour.blue) + '\n' + in.projectName + '\n' + in.finished.title + '\n' +
                        PO::arrived(in.finished.finishedAt(), in.now, in.calendar);
    // Five parts without a Task on its way, six with one, so the text also differs when that row
    // comes or goes.
    if (in.onTheWay) shows += '\n' + in.onTheWay->title;
    return shows;
}

// The page is made without a parent, so whoever calls the picture function takes it over. The
// header, rows and divider are its children and are deleted with it.
QWidget* portalPreview(const PreviewInputs& in)
{
    // A hairline in the page's divider grey keeps the white page apart from a light panel.
    auto* page = new OfferBox(Portal::page, Portal::divider, previewRadius);
    page->setObjectName(QStringLiteral("portalPreview"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new PortalHeader(in.brand.colour, page);
    auto* bar = new QHBoxLayout(header);
    bar->setContentsMargins(12, 0, 12, 0);
    bar->setSpacing(8);
    auto* name = sheetLabel(in.brand.name, "portalBrand", systemFont(12, QFont::Bold), Portal::onBrand, header);
    name->setElided(true);
    // The same stretch as the project's name below: the two share the bar, and each is elided in
    // its own part.
    bar->addWidget(name, 1);
    bar->addSpacing(8);
    auto* project = sheetLabel(in.projectName, "portalProject", systemFont(10), Portal::onBrandSoft, header);
    project->setElided(true);
    project->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(project, 1);
    column->addWidget(header);

    column->addWidget(previewRow(true, in.finished.title,
                                 PO::arrived(in.finished.finishedAt(), in.now, in.calendar), page));
    if (in.onTheWay) {
        // Belongs to the second row: a page with only the finished Task has no line under it.
        auto* divider = new OfferBox(Portal::divider, ControlPalette::clear, 0, page);
        divider->setFixedHeight(1);
        column->addWidget(divider);
        column->addWidget(previewRow(false, in.onTheWay->title, std::string(PO::onTheWay), page));
    }
    return page;
}

} // namespace

ConcourseOffer::ConcourseOffer(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("concourseOffer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Listens for the store values that apply() reads, and for the connection. The Project and its
    // tasks are not among them: they are as new as the last setInputs().
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectConcourse || property == StoreProperty::companyConcourse ||
            property == StoreProperty::currentCompany || property == StoreProperty::connection)
            apply();
    });
    // The time reference gives the calendar that the arrival words are worked out in.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) apply();
    });
    // Comes after the layout is set, since the first apply() adds the panel through layout().
    apply();
}

ConcourseOffer::~ConcourseOffer() = default;

void ConcourseOffer::setInputs(Inputs inputs)
{
    inputs_ = std::move(inputs);
    apply();
}

void ConcourseOffer::declineClient()
{
    // Changes nothing in this widget: the offer stays as it is until the owner passes new inputs
    // or takes it away.
    ProjectChanges changes;
    changes.clientAnswer = ClientAnswer::noClient;
    answerProject(model_, inputs_.project.id, changes);
}

void ConcourseOffer::apply()
{
    OfferPanel::Inputs offer;
    offer.label = std::string(PO::concourseNotOpen);
    offer.headline = std::string(PO::clientAsks);
    offer.detail = std::string(PO::openInConcourseNote);
    offer.accept = std::string(PO::openToClient);
    offer.decline = std::string(PO::noClientOnProject);
    // Both callbacks capture this rather than a copy of the inputs, so a press uses what inputs_
    // holds at that moment. With no openSettings, accepting does nothing.
    offer.onAccept = [this] {
        if (inputs_.openSettings) inputs_.openSettings(Copy::ProjectSettings::Section::client);
    };
    offer.onDecline = [this] { declineClient(); };
    // With no finished Task the picture, its label and its text stay unset, and the panel gets the
    // words and buttons alone.
    if (auto finished = latestFinishedTask(inputs_.tasks)) {
        // Each of the three stays empty when there is no store or the store has no such record,
        // and concourseBrandLook() is handed the gaps as they are.
        std::optional<ConcourseBrand> projectBrand;
        std::optional<ConcourseBrand> companyBrand;
        std::optional<std::string> companyName;
        if (const auto& store = model_.store()) {
            const auto& concourses = store->projectConcourse();
            if (const auto found = concourses.find(inputs_.project.id); found != concourses.end())
                projectBrand = found->second.brand;
            if (const auto& company = store->companyConcourse()) companyBrand = company->brand;
            if (const auto& current = store->currentCompany()) companyName = current->name;
        }
        // The clock and calendar are read once here, so the text and the picture give the same age
        // however late the picture is built.
        PreviewInputs preview{concourseBrandLook(projectBrand, companyBrand, companyName), inputs_.project.name,
                              std::move(*finished), onTheWayTask(inputs_.tasks), model_.wallClock()->now(),
                              kestrove::calendar(model_.timeReference())};
        offer.pictureLabel = std::string(PO::whatTheyWouldSee);
        // Has to come before the next statement, which moves preview into the picture function.
        offer.pictureShows = previewShows(preview);
        // Each call builds a new page from the snapshot the function owns, without going back to
        // the model.
        offer.picture = [preview = std::move(preview)] { return portalPreview(preview); };
    }
    // The same panel shows the change, so the button under the pointer stays.
    if (panel_) {
        panel_->setInputs(std::move(offer));
        return;
    }
    panel_ = new OfferPanel(std::move(offer), this);
    layout()->addWidget(panel_);
}

} // namespace kestrove::app
