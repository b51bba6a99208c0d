/*
 * Checks how the snapshot cache names its files and folders, what it writes, and which stored
 * records it accepts. The fixture keeps one cache in a temporary folder, and its tests either save
 * through the cache or place raw bytes at the path the cache gives for a key, then load through a
 * decoding step. A load answers with an empty optional whenever a record can't be used, while a
 * save that fails throws. The server address recorded in the folder decides whose records they
 * are, so raw records are written only after a save has claimed the folder.
 */
#include "KestroveKit/Store/SnapshotCache.h"

#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Files.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;

// The mask drops the file type bits, so the result compares directly with a value such as 0600,
// while a setuid or sticky bit would still show as a difference. If stat fails, the zeroed struct
// gives mode 0 and the caller's comparison fails too.
unsigned modeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(SnapshotKeyTest, FileNames)
{
    // In the "../a/b.c" row each dot and slash becomes one underscore, which gives "___a_b_c", so
    // neither a path separator nor an extension survives from an id. "-5" keeps its own hyphen
    // after the separating one, and a letter outside ASCII such as "é" is kept as it is.
    const std::pair<SnapshotKey, const char*> rows[] = {
        {SnapshotKey::task(42), "task-42.json"},
        {SnapshotKey::tasks(7), "tasks-7.json"},
        {SnapshotKey::project(3), "project-3.json"},
        {SnapshotKey::knowledgeSources(3), "knowledge-sources-3.json"},
        {SnapshotKey::knowledgeItems(3), "knowledge-items-3.json"},
        {SnapshotKey::context(9), "context-9.json"},
        {SnapshotKey::account(), "account.json"},
        {SnapshotKey::overview(), "overview.json"},
        {SnapshotKey::inbox(), "inbox.json"},
        {SnapshotKey::brief(), "brief.json"},
        {SnapshotKey::projects(), "projects.json"},
        {SnapshotKey::projectCategories(), "project-categories.json"},
        // Ids cannot leave the folder; hyphens stay.
        {SnapshotKey{SnapshotKey::Kind::task, "../a/b.c"}, "task-___a_b_c.json"},
        {SnapshotKey{SnapshotKey::Kind::task, "-5"}, "task--5.json"},
        {SnapshotKey{SnapshotKey::Kind::project, "é1"}, "project-é1.json"},
    };
    for (const auto& [key, name] : rows) EXPECT_EQ(key.fileName(), name) << key.id;
}

TEST(SnapshotKeyTest, OnlyUnfilteredPagesAndUnbudgetedContextsAreKept)
{
    // No key means the caller has nothing to save under. A filtered page given the key of the
    // whole list would overwrite tasks-7.json and later pass for all its Tasks; a context cut to a
    // budget of 2000 is turned away in the same way.
    EXPECT_EQ(SnapshotKey::taskPage(7, false), SnapshotKey::tasks(7));
    EXPECT_EQ(SnapshotKey::taskPage(7, true), std::nullopt);
    EXPECT_EQ(SnapshotKey::contextPack(9, std::nullopt), SnapshotKey::context(9));
    EXPECT_EQ(SnapshotKey::contextPack(9, 2000), std::nullopt);
}

TEST(SnapshotCacheServerKeyTest, FolderNamesComeFromHostAndPort)
{
    const std::pair<const char*, const char*> rows[] = {
        {"https://app.kestrove.dev", "app_kestrove_dev"},
        {"https://app.kestrove.dev/", "app_kestrove_dev"},
        {"http://127.0.0.1:3000/api", "127_0_0_1_3000"},
        {"https://user@host.example:8443/x?y#z", "host_example_8443"},
        {"http://[::1]:8080", "__1_8080"},
        {"not a url", "server"},
        {"file:///tmp/x", "server"},
    };
    for (const auto& [url, folder] : rows)
        EXPECT_EQ(SnapshotCache::safeServerKey(SnapshotCache::serverKey(url)), folder) << url;
    EXPECT_EQ(SnapshotCache::serverKey("http://127.0.0.1:3000"), "127.0.0.1-3000");
}

TEST(SnapshotCacheServerKeyTest, TheAppsFolderIsUnderTheDataFolder)
{
    // Answers in place of the process environment, so the expected path doesn't depend on the
    // machine that runs the test.
    const auto environment = [](const std::string& name) -> std::string {
        return name == "XDG_DATA_HOME" ? "/data/home" : "";
    };
    const auto cache = SnapshotCache::forServer("https://a.example:81", environment);
    EXPECT_EQ(cache.directory(), fs::path("/data/home/Kestrove/Snapshots/a_example_81"));
    // The folder name is folded but the address is kept whole, because only the whole address can
    // tell apart two servers that share a folder name.
    EXPECT_EQ(cache.serverAddress(), "https://a.example:81");
}

// The cache path is built from folder, so folder must stay declared first; it is then also
// destroyed last. The path lies several levels down, which makes the first save create the parents
// too.
class SnapshotCacheTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    SnapshotCache cache{folder.path() / "Kestrove" / "Snapshots" / "one", "https://one.example"};
    DecodeStep<Named> decode = [](std::string_view body) { return decodeJSON<Named>(body); };

    // Bypasses the cache's own encoding to put exact bytes where it will look for the key. Without
    // the save in front, an empty load could be the folder's doing and would prove nothing about
    // the bytes.
    void writeRaw(const SnapshotKey& key, const std::string& bytes)
    {
        cache.save("{}", SnapshotKey::brief(), at("2026-01-01T00:00:00Z")); // claims the folder
        platform::writeFileAtomically(cache.fileOf(key), bytes);
    }
};

TEST_F(SnapshotCacheTest, SavesPrivatelyAndReadsBackThroughTheDecodingStep)
{
    // Nothing has been saved yet, so this must be an empty answer and not an exception.
    EXPECT_FALSE(cache.load(SnapshotKey::task(42), decode));
    cache.save(namedBody("first"), SnapshotKey::task(42), at("2026-03-01T09:30:00.250Z"));

    // Pins the record byte for byte: compact JSON, payload before time, the body in Base64 and the
    // time with its milliseconds. No company appears, since this cache is scoped to none.
    const auto file = cache.directory() / "task-42.json";
    EXPECT_EQ(platform::readFile(file), "{\"payload\":\"" + base64Encoded(namedBody("first"))
                                            + "\",\"syncedAt\":\"2026-03-01T09:30:00.250Z\"}");
    // Only the owner may read the file, and the parent folder must be as private as the cache's
    // own.
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(cache.directory()), 0700u);
    EXPECT_EQ(modeOf(cache.directory().parent_path()), 0700u);

    const auto snapshot = cache.load(SnapshotKey::task(42), decode);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->value.name, "first");
    EXPECT_EQ(snapshot->syncedAt, at("2026-03-01T09:30:00.250Z"));

    // A second save replaces the file whole and leaves nothing else behind.
    cache.save(namedBody("second"), SnapshotKey::task(42), at("2026-03-02T00:00:00Z"));
    EXPECT_EQ(cache.load(SnapshotKey::task(42), decode)->value.name, "second");
    // Directory order is unspecified, hence the sort. A temporary file left over from replacing
    // the record would show here as a third name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cache.directory())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"server-address", "task-42.json"}));
}

TEST_F(SnapshotCacheTest, ACompanysCacheReadsOnlyWhatWasSavedForIt)
{
    const auto time = at("2026-03-01T09:00:00Z");
    // A cache scoped with forCompany works in the same folder, so the unscoped cache finds the
    // files of these saves by the same keys.
    cache.forCompany(7).save(namedBody("seven"), SnapshotKey::task(1), time);
    cache.forCompany(7).save(namedBody("account"), SnapshotKey::account(), time);
    cache.save(namedBody("unnamed"), SnapshotKey::task(2), time);
    // The name is one more member of the record: a reader that knows none of this still reads it.
    EXPECT_NE(platform::readFile(cache.fileOf(SnapshotKey::task(1))).value_or("").find("\"company\":\"7\""),
              std::string::npos);
    EXPECT_EQ(platform::readFile(cache.fileOf(SnapshotKey::account())).value_or("").find("company"), std::string::npos)
        << "the account is nobody's";
    // The escape spells the digit 7, so a reader has to parse the member to see company 7; a text
    // search for the plain spelling would miss it.
    writeRaw(SnapshotKey::task(3),
             "{\"payload\": \"" + base64Encoded(namedBody("escaped")) + "\", \"syncedAt\": \"2026-03-01T09:00:00Z\", "
             "\"company\": \"\\u0037\"}");
    // The entries of found line up with keys in the loop below, and a null pointer marks a load
    // that must find nothing.
    struct Case {
        const char* name;
        std::optional<SnapshotCache> reader;
        std::vector<const char*> found; // of tasks 1, 2, 3 and the account
    };
    // An unscoped reader doesn't filter. A scoped one takes its own company's records and the
    // unnamed ones, unless it doubts those. Scoping to nullopt is not the same as being unscoped:
    // it still refuses what company 7 saved. The account stays readable throughout, even to the
    // doubting reader, though its record names no company.
    const std::vector<Case> cases = {
        {"unscoped", cache, {"seven", "unnamed", "escaped", "account"}},
        {"the same company", cache.forCompany(7), {"seven", "unnamed", "escaped", "account"}},
        {"the same company, the unnamed doubted", cache.doubtingUnnamed().forCompany(7),
         {"seven", nullptr, "escaped", "account"}},
        {"another company", cache.forCompany(8), {nullptr, "unnamed", nullptr, "account"}},
        {"no company yet", cache.forCompany(std::nullopt), {nullptr, "unnamed", nullptr, "account"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotKey keys[] = {SnapshotKey::task(1), SnapshotKey::task(2), SnapshotKey::task(3), SnapshotKey::account()};
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            const auto read = c.reader->load(keys[i], decode);
            EXPECT_EQ(read ? read->value.name : std::string(), c.found[i] ? c.found[i] : "") << keys[i].fileName();
        }
    }
}

TEST_F(SnapshotCacheTest, ReadsSnakeCaseTimesAndTimesWithoutFractions)
{
    // Differs from what save writes in the name of the time, its missing fraction, the order of
    // the members and one unknown member.
    writeRaw(SnapshotKey::inbox(), "{\"synced_at\":\"2026-03-01T09:30:00Z\",\"payload\":\""
                                       + base64Encoded(namedBody("x")) + "\",\"extra\":1}");
    const auto snapshot = cache.load(SnapshotKey::inbox(), decode);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->syncedAt, at("2026-03-01T09:30:00Z"));

    // Any JSON spelling of the record reads alike: blanks, escapes, repeated keys.
    std::string escaped = base64Encoded("{\"name\":\"???\"}");
    // The three question marks fill one Base64 group: 0x3F3F3F splits into 15, 51, 60 and 63,
    // written "Pz8/". Without a slash the loop below would escape nothing and the test would lose
    // its point.
    ASSERT_NE(escaped.find('/'), std::string::npos);
    // Going on from at + 2 steps over the new backslash and its slash; from at + 1 the same slash
    // would be found again without end.
    for (std::size_t at = escaped.find('/'); at != std::string::npos; at = escaped.find('/', at + 2))
        escaped.replace(at, 1, "\\/");
    // The first syncedAt is no time at all, so the record reads only if the last of the repeated
    // members counts.
    writeRaw(SnapshotKey::inbox(), " { \"payload\" : \"" + escaped
                                       + "\" , \"syncedAt\":\"x\", \"syncedAt\":\"2026-03-01T09:30:00.5Z\" } ");
    const auto spelled = cache.load(SnapshotKey::inbox(), decode);
    ASSERT_TRUE(spelled);
    EXPECT_EQ(spelled->value.name, "???");
    EXPECT_EQ(spelled->syncedAt, at("2026-03-01T09:30:00.5Z"));
}

TEST_F(SnapshotCacheTest, AnythingUnreadableIsNoSnapshotAndStaysOnDisk)
{
    // Each row fails at another stage: parsing the JSON, finding the time, reading the time,
    // undoing Base64, and last the decoding step, which gets a sound record whose body is an
    // error.
    const std::pair<const char*, std::string> rows[] = {
        {"not JSON", "payload"},
        {"no time", "{\"payload\":\"" + base64Encoded(namedBody("x")) + "\"}"},
        {"bad time", "{\"payload\":\"" + base64Encoded(namedBody("x")) + "\",\"syncedAt\":\"yesterday\"}"},
        {"not Base64", "{\"payload\":\"%%%\",\"syncedAt\":\"2026-03-01T09:30:00Z\"}"},
        {"an error envelope", "{\"payload\":\"" + base64Encoded("{\"error\":{\"code\":\"x\"}}")
                                  + "\",\"syncedAt\":\"2026-03-01T09:30:00Z\"}"},
    };
    for (const auto& [what, bytes] : rows) {
        SCOPED_TRACE(what);
        writeRaw(SnapshotKey::overview(), bytes);
        EXPECT_FALSE(cache.load(SnapshotKey::overview(), decode));
        EXPECT_TRUE(fs::exists(cache.fileOf(SnapshotKey::overview())));
    }
}

TEST_F(SnapshotCacheTest, RemovingFilesTheFolderAndOldCalendarFiles)
{
    cache.save(namedBody("a"), SnapshotKey::task(1), at("2026-03-01T00:00:00Z"));
    cache.save(namedBody("b"), SnapshotKey::task(2), at("2026-03-01T00:00:00Z"));
    cache.remove(SnapshotKey::task(1));
    // Nothing was saved for Task 99; removing a missing file must not throw.
    cache.remove(SnapshotKey::task(99));
    EXPECT_FALSE(cache.load(SnapshotKey::task(1), decode));
    EXPECT_TRUE(cache.load(SnapshotKey::task(2), decode));

    // Only the first name has the prefix, an id and the .json ending. The others each miss one of
    // these, so they must outlast the clean-up.
    for (const char* name : {"calendar-3.json", "calendar.json", "calendar-3.txt", "task-3.json"})
        platform::writeFileAtomically(cache.directory() / name, "{}");
    cache.removeCalendarFiles();
    EXPECT_FALSE(fs::exists(cache.directory() / "calendar-3.json"));
    for (const char* name : {"calendar.json", "calendar-3.txt", "task-3.json"})
        EXPECT_TRUE(fs::exists(cache.directory() / name)) << name;

    cache.removeFolder();
    EXPECT_FALSE(fs::exists(cache.directory()));
    EXPECT_FALSE(cache.load(SnapshotKey::task(2), decode));
    // Both calls now meet a folder that is gone and must not throw. The save after them has to
    // create and claim it anew.
    cache.removeFolder();
    cache.removeCalendarFiles();
    cache.save(namedBody("c"), SnapshotKey::task(2), at("2026-03-01T00:00:00Z"));
    EXPECT_EQ(cache.load(SnapshotKey::task(2), decode)->value.name, "c");
}

TEST_F(SnapshotCacheTest, ServersWhoseNamesFoldAlikeNeverSeeEachOthersSnapshots)
{
    // "http://" and "https://" of one host fold to one folder name.
    SnapshotCache other(cache.directory(), "http://one.example");
    // Both caches point at the very same path, but this save claims it for the https address, so
    // the other finds nothing there.
    cache.save(namedBody("secure"), SnapshotKey::account(), at("2026-03-01T00:00:00Z"));
    EXPECT_FALSE(other.load(SnapshotKey::account(), decode));

    // A save under the other address takes the folder over: the earlier server's records are
    // deleted, not just hidden, and the first cache can no longer read there.
    other.save(namedBody("plain"), SnapshotKey::inbox(), at("2026-03-01T00:00:00Z"));
    EXPECT_EQ(other.load(SnapshotKey::inbox(), decode)->value.name, "plain");
    EXPECT_FALSE(other.load(SnapshotKey::account(), decode));
    EXPECT_FALSE(fs::exists(cache.fileOf(SnapshotKey::account())));
    EXPECT_FALSE(cache.load(SnapshotKey::inbox(), decode));

    // A folder that records no address at all belongs to nobody we can name.
    platform::writeFileAtomically(cache.directory() / "server-address", "");
    EXPECT_FALSE(other.load(SnapshotKey::inbox(), decode));
}

TEST_F(SnapshotCacheTest, ASaveThatCannotMakeTheFolderFails)
{
    // A regular file stands where a parent folder is needed, so the folder can't be made. The save
    // must report this, whereas the load treats it as a plain miss.
    platform::writeFileAtomically(folder.path() / "blocked", "x");
    SnapshotCache blocked(folder.path() / "blocked" / "inside", "https://one.example");
    EXPECT_THROW(blocked.save("x", SnapshotKey::task(1), at("2026-03-01T00:00:00Z")), platform::FileError);
    EXPECT_FALSE(blocked.load(SnapshotKey::task(1), decode));
}

} // namespace
} // namespace kestrove::test
