/*
 * Shows one Project's client-portal settings in a window-modal dialog: a header, a scrolling
 * ClientSettingsPane and a footer with a Done button. showProjectClientSheet checks that the store
 * holds the Project; the constructor then copies its details, builds the pane, wires the pane's
 * two actions and starts the load unless the reader is a guest. The load is a coroutine that holds
 * the sheet weakly and calls finishLoad when the store's call has returned, which marks the pane
 * as read.
 */
#include "Kestrove/ClientPortal/ProjectClientSheet.h"

#include "Kestrove/ClientPortal/ClientSettingsPane.h"
#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/KestroveApp.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgentContext.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PS = Copy::ProjectSettings;

namespace {

// A free function with its own handles, because the sheet may be closed and deleted before the
// store answers. The QPointer is tested after the wait, not before it, and the shared_ptr keeps
// the store alive across it.
Task<void> loadClientSettings(QPointer<ProjectClientSheet> sheet, std::shared_ptr<WorkspaceStore> store,
                              std::int64_t projectId)
{
    co_await store->loadProjectConcourse(projectId, false);
    if (sheet) sheet->finishLoad();
}

} // namespace

ProjectClientSheet::ProjectClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QDialog(parent), model_(&model)
{
    setObjectName(QStringLiteral("projectClientSheet"));
    setWindowModality(Qt::WindowModal);
    const auto& store = model.store();
    // A copy, so later changes to the store's table don't reach it. at() throws for a Project the
    // store does not hold, which is why showProjectClientSheet tests for it first.
    const ProjectDetail project = store->projectDetails().at(projectId);
    setWindowTitle(qt(PS::sectionTitle(PS::Section::client)));
    resize(640, 720);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(28, 22, 28, 14);
    header->setSpacing(4);
    auto* kicker = new ThemedLabel(qt(PS::title), P::text3, this);
    kicker->setFont(systemFont(11, QFont::DemiBold));
    header->addWidget(kicker);
    auto* title = new ThemedLabel(qt(project.name + " · " + std::string(PS::sectionTitle(PS::Section::client))),
                                  P::text1, this);
    title->setFont(systemFont(18, QFont::DemiBold));
    header->addWidget(title);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(28, 4, 28, 24);
    // A guest's sheet loads nothing, so the pane stays empty for them.
    const bool loads = !project.isGuest();
    pane_ = new ClientSettingsPane(model, project, false, content);
    contentColumn->addWidget(pane_);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 10, 20, 14);
    footer->addWidget(new ThemedLabel(qt(PS::savesAsYouGo), P::text3, this), 1, Qt::AlignVCenter);
    auto* done = new StyledButton(PrimaryButtonStyle{}, this);
    done->setObjectName(QStringLiteral("projectClientDone"));
    done->setText(qt(Copy::AgentContext::done));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);
    column->addLayout(footer);

    // Held weakly, since the pane may ask for the settings after the opener is gone; the request
    // then does nothing.
    QPointer<QWidget> opener = parent;
    pane_->setEnvironment([this] { close(); },
                          [opener] {
                              if (opener) KestroveApp::openSettingsFrom(*opener);
                          });
    if (loads)
        spawn<void>(model.executor(), loadClientSettings(QPointer<ProjectClientSheet>(this), store, projectId));
}

void ProjectClientSheet::finishLoad()
{
    pane_->setRead(true);
}

void ProjectClientSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The scroll area's viewport and content leave their backgrounds unfilled, so this canvas is
    // what shows behind the pane.
    painter.fillRect(rect(), resolve(P::canvas, *this));
}

ProjectClientSheet* showProjectClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
{
    const auto& store = model.store();
    if (!store || !store->projectDetails().contains(projectId)) return nullptr;
    auto* sheet = new ProjectClientSheet(model, projectId, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the caller gets a sheet that is still showing. Because of
    // WA_DeleteOnClose the returned pointer dangles after the close; keep it in a QPointer if it
    // is stored.
    sheet->open();
    return sheet;
}

} // namespace kestrove::app
