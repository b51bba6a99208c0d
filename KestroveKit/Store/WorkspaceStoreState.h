/*
 * Holds the values behind WorkspaceStore in one struct, so that the store's own header need not
 * know the records. The fields fall into three groups: fixed ones set on construction, observed
 * ones whose setters and editors notify, and plain ones handed out by reference with no notice to
 * anyone. Requests lean on two counters here, sessionGeneration and companyEpoch: they note them
 * before waiting and compare afterwards, to tell whether an answer still belongs to the present
 * session and company.
 */
#pragma once

// The store's state with every record it holds. Include where the values are used.

#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/API/WebSocketTransport.h"
#include "KestroveKit/API/WorkspaceChange.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/CompanyMemory.h"
#include "KestroveKit/Store/SnapshotCache.h"
#include "KestroveKit/Store/TokenStore.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"

#include <array>

namespace kestrove {

// The accessors are generated from names and reach a field as state_->name, so renaming a field
// means renaming its accessors too. Moving a value from observed to plain stops its readers from
// being told of changes.
struct WorkspaceStore::State {
    State(std::shared_ptr<Executor> executor, APIClient client, std::shared_ptr<TokenStore> tokenStore,
          std::optional<SnapshotCache> cache, Clock clock, std::shared_ptr<CompanyMemory> companyMemory,
          std::shared_ptr<WebSocketTransport> liveTransport);

    // Fixed.
    std::shared_ptr<Executor> executor;
    std::shared_ptr<TokenStore> tokenStore;
    std::shared_ptr<CompanyMemory> companyMemory;
    Clock clock;
    std::shared_ptr<WebSocketTransport> liveTransport;

    // Goes up by one whenever the client's token changes. A request notes it at the start and
    // passes it to endSessionIfCurrent(), so that a late failure from an earlier session can be
    // told from one in the present session.
    std::int64_t sessionGeneration = 0;
    std::unordered_map<SnapshotKey, platform::Instant> heldSyncs;
    struct AppliedSnapshot {
        SnapshotVersion version;
        platform::Instant syncedAt;
        std::vector<std::pair<StoreProperty, std::uint64_t>> changeCounts;
    };
    std::unordered_map<SnapshotKey, AppliedSnapshot> appliedSnapshots;

    // Observed, with their values on construction.
    ConnectionState connection = ConnectionState::signedOut();
    std::optional<Account> account;
    std::optional<CompanyRef> currentCompany;
    // Has no change test, so every set notifies, even with the same client.
    APIClient client;
    std::optional<SnapshotCache> cache;
    // Noted before a request and compared after it: commitsFetch() starting at 3 and finding 4
    // drops its answer, which was for the company shown before.
    std::int64_t companyEpoch = 0;
    std::int64_t activeRequests = 0;
    std::optional<WorkspaceError> lastError;
    std::vector<CompanyMember> companyMembers;
    std::vector<Invitation> invitations;
    IdTable<std::vector<Invitation>> guestInvitations;
    IdTable<std::vector<Person>> peopleToAdd;
    bool peopleToAddUnsupported = false;
    std::vector<Person> people;
    std::optional<CompanyAI> companyAI;
    bool companyAIUnavailable = false;
    std::optional<CompanyConcourse> companyConcourse;
    bool companyConcourseUnavailable = false;
    std::int64_t concourseLogoVersion = 0;
    IdTable<ProjectConcourse> projectConcourse;
    IdSet projectConcourseUnavailable;
    IdTable<ConcourseShare> concourseShares;
    IdTable<ConcourseRequestList> concourseRequests;
    IdTable<ConcourseRequest> concourseRequestDetails;
    std::optional<Overview> overview;
    // As received, with entries being sent or answered still in it. Screens should read inbox(),
    // which leaves those out.
    std::optional<Inbox> receivedInbox;
    // Taking a key out brings its entry back in inbox(), as long as receivedInbox still has it and
    // answeredInboxKeys does not.
    KeySet sendingInboxKeys;
    // inbox() uses the keys alone; the moments play no part in what it leaves out.
    KeyMoments answeredInboxKeys;
    // None on construction, which stays distinct from a list that is held but empty.
    std::optional<std::vector<CallTranscript>> callTranscripts;
    std::optional<DailyBrief> brief;
    bool briefUnavailable = false;
    std::optional<BriefSettings> briefSettings;
    bool briefSettingsUnavailable = false;
    std::vector<ProjectSummary> projects;
    std::vector<ProjectCategory> categories;
    IdTable<ProjectDetail> projectDetails;
    IdTable<std::vector<TaskSummary>> taskLists;
    IdTable<std::int64_t> completeCounts;
    IdTable<BoardChanges> boardChanges;
    IdTable<ProjectHub> projectHubs;
    IdSet projectsWithoutHub;
    IdTable<ProjectTimeline> timelines;
    IdTable<TaskDetail> taskDetails;
    IdTable<std::string> questionFiles;
    IdTable<std::string> taskImages;
    HistoryTable histories;
    // An entry may be TaskCommits::empty(), written when the server answers 403 or 404. Other
    // failures leave the entry as it was.
    IdTable<TaskCommits> taskCommits;
    // Tasks whose commits are being loaded now; an id here makes a further load return at once.
    IdSet commitLoads;
    // Tasks asked for again during their load. Being a set, it folds requests together: three
    // calls during one fetch lead to one more fetch, not three.
    IdSet commitReloads;
    IdTable<std::vector<KnowledgeSource>> knowledgeSources;
    IdTable<std::int64_t> excludedSourceCounts;
    IdTable<KnowledgeSourceDetail> sourceDetails;
    IdTable<std::vector<KnowledgeItem>> knowledgeItems;
    IdTable<ContextPack> contextPacks;
    std::vector<AgentConnection> agentConnections;
    std::vector<DisconnectedAgent> disconnectedAgents;
    std::optional<std::string> expectedPluginVersion;
    bool agentConnectionsLoaded = false;
    std::vector<Capture> captures;
    CaptureTimings captureTimings;
    bool wantsLiveUpdates = false;
    std::optional<JobHandle> liveTask;
    std::optional<JobHandle> pollTask;
    std::optional<std::int64_t> liveCompanyId;
    std::int64_t liveGeneration = 0;
    bool isLive = false;
    bool liveUnavailable = false;
    std::vector<WorkspaceChange> announcedChanges;
    bool catchingUp = false;
    LiveTimings liveTimings;

    // inbox() as made from the change counts of receivedInbox, sendingInboxKeys and
    // answeredInboxKeys: each screen asks for it on every pass.
    struct InboxMade {
        // Compared as a whole, so a change in any one of the three counts makes the inbox anew.
        std::array<std::uint64_t, 3> from;
        std::optional<Inbox> inbox;
    };
    // Empty whenever inbox() can return receivedInbox itself. The const inbox() writes it without
    // notifying, which is right for a value that only repeats what the observed ones say.
    std::optional<InboxMade> inboxMade;

    // Plain.
    std::optional<platform::Instant> markedBriefAt;
    // The cached loader reads and decodes snapshots on a worker: the app's choice, where a large
    // one would hold up a frame.
    bool readsSnapshotsOffMain = false;
    IdSet allCompleteWanted;
    IdTable<std::int64_t> boardRevisions;
    IdSet boardsWithoutChanges;
    // Empty until someone sets it, and calling an empty std::function throws, so test it first.
    std::function<bool(std::int64_t)> isWatchingBoard;
    IdTable<platform::Instant> seenHubs;
    IdTable<std::int64_t> hubRevisions;
    IdTable<std::int64_t> timelineVisits;
    std::optional<JobHandle> priorityChanges;
    std::int64_t pendingPriorityChanges = 0;
    // Two kinds of nothing: the function itself may be unset, or it may be set and return none.
    // Test for the first before calling.
    std::function<std::optional<std::int64_t>()> shownTask;
    std::vector<std::int64_t> questionFileUse;
    IdTable<TaskHandle<std::string>> questionFileFetches;
    std::vector<std::int64_t> taskImageUse;
    IdTable<TaskHandle<std::string>> taskImageFetches;
    std::int64_t unsentStepIds = 0;
    IdTable<UnsentStep> unsentSteps;
    std::vector<LocalEdit> localEdits;
    IdTable<TaskDetail> confirmedDetails;
    IdTable<std::vector<TaskSummary>> confirmedLists;
    IdSet forgottenTasks;
    CaptureRequestTable captureRequests;
    FollowUps followUps;
    std::optional<JobHandle> followUpTask;
    IdTable<TimePoint> ownChanges;
    bool serverEchoesRequestIds = false;
};

} // namespace kestrove
