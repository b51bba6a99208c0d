#include "Kestrove/ProjectPages/KnowledgeSearch.h"
#include "Kestrove/ProjectPages/KnowledgeSourcesColumn.h"
#include "Kestrove/ProjectPages/ProjectKnowledgeView.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

class KnowledgePageGallery : public SampleGalleryTest {
protected:
    std::unique_ptr<QWidget> canvas;
    app::ProjectKnowledgeView* page = nullptr;

    void TearDown() override
    {
        canvas.reset();
        SampleGalleryTest::TearDown();
    }

    app::ProjectKnowledgeView& show(Appearance appearance, QSize size = {1180, 1320})
    {
        canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*canvas, appearance);
        canvas->resize(size);
        page = new app::ProjectKnowledgeView(*model, model->store()->projectDetails().at(1), canvas.get());
        page->resize(size);
        canvas->show();
        settle();
        return *page;
    }
    void search(const char* query)
    {
        if (!page->showsSearch()) page->toggleSearch();
        run();
        auto* field = page->sourcesColumn()->searchField()->lineEdit();
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(query));
        advance(260ms);
        settle();
    }
    void save(const char* name, Appearance appearance)
    {
        saveGalleryShot(canvas->grab().toImage(), QStringLiteral("knowledge-page-"), QString::fromUtf8(name), appearance);
    }
};

TEST_F(KnowledgePageGallery, LoadedPage)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        show(appearance);
        ASSERT_EQ(page->layoutShown(), app::KnowledgePageLayout::columns);
        page->toggleHistory();
        settle();
        save("loaded", appearance);
    }
}

TEST_F(KnowledgePageGallery, StackedColumns)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        show(appearance, {760, 1900});
        ASSERT_FALSE(page->columnsSideBySide());
        save("stacked", appearance);
    }
}

TEST_F(KnowledgePageGallery, EmptyState)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        show(appearance, {1180, 900});
        model->store()->editKnowledgeSources([](auto& table) { table[1].clear(); });
        model->store()->editKnowledgeItems([](auto& table) { table[1].clear(); });
        settle();
        ASSERT_TRUE(page->isEmpty());
        save("empty", appearance);
    }
}

TEST_F(KnowledgePageGallery, SearchingWithResults)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        show(appearance, {1180, 1000});
        search("card");
        ASSERT_FALSE(page->results().empty());
        save("search-results", appearance);
    }
}

TEST_F(KnowledgePageGallery, NoResults)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        show(appearance, {1180, 1000});
        search("kiosk");
        ASSERT_FALSE(page->searching());
        // The sample answers its passages whatever is asked; the column shows a search that found none.
        page->sourcesColumn()->setSearch(true, page->query(), {}, false);
        settle();
        ASSERT_TRUE(page->sourcesColumn()->results().empty());
        save("no-results", appearance);
    }
}

TEST_F(KnowledgePageGallery, FilesDraggedOver)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        show(appearance, {1180, 900});
        QMimeData dragged;
        dragged.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Kickoff call.vtt"))});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        settle();
        ASSERT_TRUE(page->dropping());
        save("dropping", appearance);
        QDragLeaveEvent leave;
        QApplication::sendEvent(page, &leave);
    }
}

} // namespace
} // namespace kestrove::test
