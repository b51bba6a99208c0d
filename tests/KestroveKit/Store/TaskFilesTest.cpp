/*
 * Checks how the store fetches, keeps and uploads the images and question files of a Task. The two
 * caches follow the same rules, so their tests run over a table of small functions that hide which
 * cache is meant. A read is served from the cache, joins a fetch under way or starts one, and a
 * successful fetch fills the cache unless a reset came between. Uploads are tested apart: an image
 * added to a Task is kept under the id the server gave it, while uploads for a new Task or a
 * question leave the store unchanged.
 */
#include "tests/KestroveKit/Store/TaskOperationsTestSupport.h"

#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// One of the two caches as a test reaches it.
struct CacheCase {
    std::string name;
    std::function<Task<std::string>(WorkspaceStore&, std::int64_t)> read;
    std::function<std::string(std::int64_t)> path;
    // Puts an item in directly, without a request, which lets a test fill a cache up to its limit.
    std::function<void(WorkspaceStore&, std::int64_t)> keep;
    // The functions in the table spell out the reference as their return type. Without it they
    // would return a copy, and the reference handed out here would outlive it.
    std::function<const IdTable<std::string>&(const WorkspaceStore&)> held;
    // Counts the fetches under way, not the items held.
    std::function<std::size_t(WorkspaceStore&)> fetchCount;
    std::size_t limit;
};

// The Task and the question are fixed, so a test varies the item id alone.
std::vector<CacheCase> cacheCases()
{
    return {
        {"images", [](WorkspaceStore& s, std::int64_t id) { return s.taskImage(4201, id); },
         [](std::int64_t id) { return "tasks/4201/images/" + std::to_string(id); },
         [](WorkspaceStore& s, std::int64_t id) { s.keepTaskImage("image " + std::to_string(id), id); },
         [](const WorkspaceStore& s) -> const IdTable<std::string>& { return s.taskImages(); },
         [](WorkspaceStore& s) { return s.taskImageFetches().size(); }, 60},
        {"question files", [](WorkspaceStore& s, std::int64_t id) { return s.questionFile(4201, 88, id); },
         [](std::int64_t id) { return "tasks/4201/questions/88/files/" + std::to_string(id); },
         [](WorkspaceStore& s, std::int64_t id) { s.keepQuestionFile("image " + std::to_string(id), id); },
         [](const WorkspaceStore& s) -> const IdTable<std::string>& { return s.questionFiles(); },
         [](WorkspaceStore& s) { return s.questionFileFetches().size(); }, 50},
    };
}

json imageJSON(std::int64_t id, const std::string& filename, std::int64_t byteSize)
{
    return {{"id", id}, {"filename", filename}, {"content_type", "image/png"}, {"byte_size", byteSize}};
}

class TaskFilesTest : public TaskOperationsTest {
protected:
    // Answered requests count as well, so an unchanged number proves that a read came from the
    // cache.
    std::size_t sentCount(std::string_view path) const { return transport->requests(HTTPMethod::get, path).size(); }
};

TEST_F(TaskFilesTest, ReadersOfOneItemShareOneFetchAndLaterReadsAskNothing)
{
    for (const auto& c : cacheCases()) {
        SCOPED_TRACE(c.name);
        auto first = start(c.read(*store, 5));
        // The second read starts before any answer and must join the first one's fetch, hence a
        // single request for both.
        auto second = start(c.read(*store, 5));
        run();
        EXPECT_EQ(sentCount(c.path(5)), 1u);
        ASSERT_TRUE(transport->respond(HTTPMethod::get, c.path(5), 200, "bytes"));
        run();
        ASSERT_TRUE(first.done() && second.done());
        EXPECT_EQ(first.result(), "bytes");
        EXPECT_EQ(second.result(), "bytes");
        EXPECT_EQ(c.held(*store).at(5), "bytes");
        // A finished fetch leaves the list. The next read then finds the bytes in the cache and
        // sends nothing.
        EXPECT_EQ(c.fetchCount(*store), 0u);

        auto again = start(c.read(*store, 5));
        run();
        ASSERT_TRUE(again.done());
        EXPECT_EQ(again.result(), "bytes");
        EXPECT_EQ(sentCount(c.path(5)), 1u);
    }
}

TEST_F(TaskFilesTest, AFailedFetchReachesEveryReaderIsNeverKeptAndTheNextReadAsksAgain)
{
    for (const auto& c : cacheCases()) {
        SCOPED_TRACE(c.name);
        auto first = start(c.read(*store, 6));
        auto second = start(c.read(*store, 6));
        run();
        // Both readers wait on the same fetch, so this one answer must fail them both.
        answer(HTTPMethod::get, c.path(6), 500);
        EXPECT_EQ(failureCase(first), WorkspaceError::Case::api);
        EXPECT_EQ(failureCase(second), WorkspaceError::Case::api);
        EXPECT_FALSE(c.held(*store).contains(6));
        // If the failed fetch stayed listed, the retry below would join it and get the old failure
        // instead of sending a second request.
        EXPECT_EQ(c.fetchCount(*store), 0u);

        auto retry = start(c.read(*store, 6));
        run();
        EXPECT_EQ(sentCount(c.path(6)), 2u);
        ASSERT_TRUE(transport->respond(HTTPMethod::get, c.path(6), 200, "late"));
        run();
        ASSERT_TRUE(retry.done());
        EXPECT_EQ(retry.result(), "late");
    }
}

TEST_F(TaskFilesTest, BeyondItsLimitACacheDropsTheLeastRecentlyUsed)
{
    for (const auto& c : cacheCases()) {
        SCOPED_TRACE(c.name);
        const auto limit = static_cast<std::int64_t>(c.limit);
        // Fills the cache exactly to its limit, ids 1 to 60 for images, so nothing has been
        // dropped yet.
        for (std::int64_t id = 1; id <= limit; ++id) c.keep(*store, id);
        // Reading item 1 makes it the most recent; item 2 is then the oldest.
        auto read = start(c.read(*store, 1));
        run();
        ASSERT_TRUE(read.done());
        // No request has been sent at all, so the read of item 1 was served by the cache.
        EXPECT_EQ(transport->requests().size(), 0u);

        // One item too many pushes out one: with a limit of 60, keeping 61 drops 2, and 1 survives
        // because it was just read.
        c.keep(*store, limit + 1);
        EXPECT_EQ(c.held(*store).size(), c.limit);
        EXPECT_TRUE(c.held(*store).contains(1));
        EXPECT_FALSE(c.held(*store).contains(2));
        EXPECT_TRUE(c.held(*store).contains(limit + 1));
        // Keeping 62 then drops 3, the next in line, while 1 is still protected by its read.
        c.keep(*store, limit + 2);
        EXPECT_FALSE(c.held(*store).contains(3));
        EXPECT_TRUE(c.held(*store).contains(1));
    }
}

TEST_F(TaskFilesTest, AFetchUnderWayAtAResetFeedsItsReadersButNotTheCache)
{
    for (const auto& c : cacheCases()) {
        SCOPED_TRACE(c.name);
        auto before = start(c.read(*store, 9));
        run();
        store->reset();
        // A read after the reset starts a fetch of its own, which the old one must not unlist.
        auto after = start(c.read(*store, 9));
        run();
        // The read after the reset may not join the older fetch, so two requests for the same path
        // are now held.
        EXPECT_EQ(sentCount(c.path(9)), 2u);

        // This answers the older of the two. Its reader gets the bytes, but they belong to the
        // company left behind and stay out of the cache.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, c.path(9), 200, "old company"));
        run();
        ASSERT_TRUE(before.done());
        EXPECT_EQ(before.result(), "old company");
        EXPECT_FALSE(c.held(*store).contains(9));
        // The one fetch still listed is the newer. Had the old one removed that entry on
        // finishing, the next read would send a third request.
        EXPECT_EQ(c.fetchCount(*store), 1u);

        auto joining = start(c.read(*store, 9));
        run();
        EXPECT_EQ(sentCount(c.path(9)), 2u);
        ASSERT_TRUE(transport->respond(HTTPMethod::get, c.path(9), 200, "new company"));
        run();
        ASSERT_TRUE(after.done() && joining.done());
        EXPECT_EQ(joining.result(), "new company");
        EXPECT_EQ(c.held(*store).at(9), "new company");
    }
}

TEST_F(TaskFilesTest, AnUploadedImageIsKeptUnderTheImageItBecame)
{
    // The Task shows images 71 and 72; the upload is "shot.png" of 4 bytes.
    struct Case {
        std::string name;
        // The images the server's answer adds to the two already on the Task.
        std::vector<json> newImages;
        std::optional<std::int64_t> kept;
    };
    // The new image is chosen in steps: name and size together, then the name alone, then the only
    // new image whatever it is called. With 80 and 81 both "shot.png" of 4 bytes, the later id 81
    // wins. With two new images and no matching name, nothing is kept.
    const Case cases[] = {
        {"two of the same name and size: the later", {imageJSON(80, "shot.png", 4), imageJSON(81, "shot.png", 4)}, 81},
        {"the size decides among equal names", {imageJSON(80, "shot.png", 4), imageJSON(81, "shot.png", 9)}, 80},
        {"the name alone", {imageJSON(80, "shot.png", 9), imageJSON(81, "other.png", 4)}, 80},
        {"the only new image, whatever its name", {imageJSON(80, "shot.heic", 4)}, 80},
        {"two unknown names: neither", {imageJSON(80, "a.png", 4), imageJSON(81, "b.png", 4)}, std::nullopt},
        {"nothing new", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto upload = start(store->addTaskImage(4201, "shot.png", "PNG!"));
        run();
        const auto sent = transport->heldRequest(HTTPMethod::post, "tasks/4201/images");
        ASSERT_TRUE(sent);
        // The filename travels in the query and the body is the bare bytes, with no form around
        // them.
        EXPECT_EQ(queryItems(*sent), (std::vector<QueryItem>{{"filename", "shot.png"}}));
        EXPECT_EQ(sent->body, "PNG!");

        const auto server = taskAnswer([&](json& task) {
            for (const auto& image : c.newImages) task["images"].push_back(image);
        });
        answer(HTTPMethod::post, "tasks/4201/images", 200, server);
        ASSERT_TRUE(upload.done());
        EXPECT_EQ(upload.result(), shown());
        EXPECT_EQ(shown().images->size(), 2 + c.newImages.size());
        EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "tasks/4201/history"));
        if (c.kept) {
            // The whole table is compared, so bytes kept under a second id would fail too.
            EXPECT_EQ(store->taskImages(), (IdTable<std::string>{{*c.kept, "PNG!"}}));
            // The read finishes although nothing answers it, which shows that the uploaded bytes
            // are used without being fetched back.
            auto read = start(store->taskImage(4201, *c.kept));
            run();
            EXPECT_TRUE(read.done());
        } else {
            EXPECT_TRUE(store->taskImages().empty());
        }
        EXPECT_TRUE(transport->requests(HTTPMethod::get, "tasks/4201/images/80").empty());
        EXPECT_TRUE(transport->requests(HTTPMethod::get, "tasks/4201/images/81").empty());
        settle();
        // The rows reuse ids 80 and 81. An image whose bytes are already kept is no candidate, so
        // a leftover entry would change the next row's outcome.
        store->setTaskImages({});
    }
}

TEST_F(TaskFilesTest, AnImageAlreadyKeptIsNoCandidateAndARemovalKeepsItsBytes)
{
    // Image 80 will match the upload in name and size but already has its bytes. That leaves 81 as
    // the only candidate, and it gets the upload despite its other name.
    store->keepTaskImage("kept", 80);
    auto upload = start(store->addTaskImage(4201, "shot.png", "PNG!"));
    run();
    answer(HTTPMethod::post, "tasks/4201/images", 200,
           taskAnswer([](json& task) {
               task["images"].push_back(imageJSON(80, "shot.png", 4));
               task["images"].push_back(imageJSON(81, "scan.png", 9));
           }));
    EXPECT_EQ(store->taskImages(), (IdTable<std::string>{{80, "kept"}, {81, "PNG!"}}));
    settle();

    auto removal = start(store->removeTaskImage(4201, 81));
    run();
    answer(HTTPMethod::delete_, "tasks/4201/images/81", 200, taskAnswer());
    ASSERT_TRUE(removal.done());
    // The answer confirmed the removal, yet the bytes stay in the cache.
    EXPECT_TRUE(store->taskImages().contains(81));
}

TEST_F(TaskFilesTest, AnUploadAnsweredAfterACompanySwitchOrRefusedKeepsNothing)
{
    auto late = start(store->addTaskImage(4201, "shot.png", "PNG!"));
    run();
    store->reset();
    answer(HTTPMethod::post, "tasks/4201/images", 200,
           taskAnswer([](json& task) { task["images"].push_back(imageJSON(80, "shot.png", 4)); }));
    ASSERT_TRUE(late.done());
    // The caller receives the full answer, the two known images and the new one. The store,
    // emptied by the reset, takes over neither the Task nor the bytes.
    EXPECT_EQ(late.result().images->size(), 3u);
    EXPECT_TRUE(store->taskImages().empty());
    EXPECT_TRUE(store->taskDetails().empty());

    auto refused = start(store->addTaskImage(4201, "shot.png", "PNG!"));
    run();
    answer(HTTPMethod::post, "tasks/4201/images", 413);
    EXPECT_EQ(refusalStatus(refused), 413);
    EXPECT_TRUE(store->taskImages().empty());
    // After a refusal no follow-up request is waiting, in contrast to an accepted upload, which
    // asks for the history.
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(TaskFilesTest, UploadsForANewTaskOrAQuestionReturnTheServersRecordAndChangeNothing)
{
    const UploadedTaskImage image{"signed-image", "shot.png", "image/png", 4};
    const UploadedQuestionFile file{"signed-file", "notes.pdf", "application/pdf", 4};
    // There is no Task to attach this image to yet, so the request goes to the Project. Both
    // uploads are under way together and are told apart by their paths.
    auto newImage = start(store->uploadNewTaskImage(17, "shot.png", "PNG!"));
    auto questionFile = start(store->uploadQuestionFile(4201, "notes.pdf", "PDF!"));
    run();
    const auto imageRequest = transport->heldRequest(HTTPMethod::post, "projects/17/task_images");
    const auto fileRequest = transport->heldRequest(HTTPMethod::post, "tasks/4201/question_files");
    ASSERT_TRUE(imageRequest && fileRequest);
    EXPECT_EQ(queryItems(*imageRequest), (std::vector<QueryItem>{{"filename", "shot.png"}}));
    EXPECT_EQ(imageRequest->body, "PNG!");
    EXPECT_EQ(queryItems(*fileRequest), (std::vector<QueryItem>{{"filename", "notes.pdf"}}));
    EXPECT_EQ(fileRequest->body, "PDF!");

    const auto before = shown();
    answer(HTTPMethod::post, "projects/17/task_images", 200,
           json::parse(R"({"image":{"signed_id":"signed-image","filename":"shot.png","content_type":"image/png",
                                    "byte_size":4}})"));
    answer(HTTPMethod::post, "tasks/4201/question_files", 200,
           json::parse(R"({"file":{"signed_id":"signed-file","filename":"notes.pdf",
                                   "content_type":"application/pdf","byte_size":4}})"));
    ASSERT_TRUE(newImage.done() && questionFile.done());
    EXPECT_EQ(newImage.result(), image);
    EXPECT_EQ(questionFile.result(), file);
    // Neither upload touches the shown Task, fills a cache or sets off a further request. The
    // signed id in the result is what the caller has to hold on to.
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(store->taskImages().empty());
    EXPECT_TRUE(store->questionFiles().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
