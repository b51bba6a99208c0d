#pragma once

// The store's properties, listed once. Each list entry is X(name, Name, Type); the store expands
// them into its storage, its accessors and the StoreProperty enumeration.
//
// Observed: a view or other observer that reads one is told when it changes. A whole-value write
// (setName) notifies only when the value differs by its change test; an in-place edit (editName)
// always notifies; the initial value is set silently.
#define KESTROVE_STORE_OBSERVED(X)                                                                            \
    /* Session and requests */                                                                                \
    X(connection, Connection, ConnectionState)                                                                \
    X(account, Account, std::optional<Account>)                                                               \
    X(currentCompany, CurrentCompany, std::optional<CompanyRef>)                                              \
    X(client, Client, APIClient)                                                                              \
    X(cache, Cache, std::optional<SnapshotCache>)                                                             \
    X(companyEpoch, CompanyEpoch, std::int64_t)                                                               \
    X(activeRequests, ActiveRequests, std::int64_t)                                                           \
    X(lastError, LastError, std::optional<WorkspaceError>)                                                    \
    /* Company administration */                                                                              \
    X(companyMembers, CompanyMembers, std::vector<CompanyMember>)                                             \
    X(invitations, Invitations, std::vector<Invitation>)                                                      \
    X(guestInvitations, GuestInvitations, IdTable<std::vector<Invitation>>)                                   \
    X(peopleToAdd, PeopleToAdd, IdTable<std::vector<Person>>)                                                 \
    X(peopleToAddUnsupported, PeopleToAddUnsupported, bool)                                                   \
    X(people, People, std::vector<Person>)                                                                    \
    X(companyAI, CompanyAI, std::optional<CompanyAI>)                                                         \
    X(companyAIUnavailable, CompanyAIUnavailable, bool)                                                       \
    /* Client portal */                                                                                       \
    X(companyConcourse, CompanyConcourse, std::optional<CompanyConcourse>)                                    \
    X(companyConcourseUnavailable, CompanyConcourseUnavailable, bool)                                         \
    X(concourseLogoVersion, ConcourseLogoVersion, std::int64_t)                                               \
    X(projectConcourse, ProjectConcourse, IdTable<ProjectConcourse>)                                          \
    X(projectConcourseUnavailable, ProjectConcourseUnavailable, IdSet)                                        \
    X(concourseShares, ConcourseShares, IdTable<ConcourseShare>)                                              \
    X(concourseRequests, ConcourseRequests, IdTable<ConcourseRequestList>)                                    \
    X(concourseRequestDetails, ConcourseRequestDetails, IdTable<ConcourseRequest>)                            \
    /* Overview, inbox and brief */                                                                           \
    X(overview, Overview, std::optional<Overview>)                                                            \
    X(receivedInbox, ReceivedInbox, std::optional<Inbox>)                                                     \
    X(sendingInboxKeys, SendingInboxKeys, KeySet)                                                             \
    X(answeredInboxKeys, AnsweredInboxKeys, KeyMoments)                                                       \
    X(callTranscripts, CallTranscripts, std::optional<std::vector<CallTranscript>>)                           \
    X(brief, Brief, std::optional<DailyBrief>)                                                                \
    X(briefUnavailable, BriefUnavailable, bool)                                                               \
    X(briefSettings, BriefSettings, std::optional<BriefSettings>)                                             \
    X(briefSettingsUnavailable, BriefSettingsUnavailable, bool)                                               \
    /* Projects and boards */                                                                                 \
    X(projects, Projects, std::vector<ProjectSummary>)                                                        \
    X(categories, Categories, std::vector<ProjectCategory>)                                                   \
    X(projectDetails, ProjectDetails, IdTable<ProjectDetail>)                                                 \
    X(taskLists, TaskLists, IdTable<std::vector<TaskSummary>>)                                                \
    X(completeCounts, CompleteCounts, IdTable<std::int64_t>)                                                  \
    X(boardChanges, BoardChanges, IdTable<BoardChanges>)                                                      \
    X(projectHubs, ProjectHubs, IdTable<ProjectHub>)                                                          \
    X(projectsWithoutHub, ProjectsWithoutHub, IdSet)                                                          \
    X(timelines, Timelines, IdTable<ProjectTimeline>)                                                         \
    /* Tasks */                                                                                               \
    X(taskDetails, TaskDetails, IdTable<TaskDetail>)                                                          \
    X(questionFiles, QuestionFiles, IdTable<std::string>)                                                     \
    X(taskImages, TaskImages, IdTable<std::string>)                                                           \
    X(histories, Histories, HistoryTable)                                                                     \
    X(taskCommits, TaskCommits, IdTable<TaskCommits>)                                                         \
    X(commitLoads, CommitLoads, IdSet)                                                                        \
    X(commitReloads, CommitReloads, IdSet)                                                                    \
    /* Knowledge */                                                                                           \
    X(knowledgeSources, KnowledgeSources, IdTable<std::vector<KnowledgeSource>>)                              \
    X(excludedSourceCounts, ExcludedSourceCounts, IdTable<std::int64_t>)                                      \
    X(sourceDetails, SourceDetails, IdTable<KnowledgeSourceDetail>)                                           \
    X(knowledgeItems, KnowledgeItems, IdTable<std::vector<KnowledgeItem>>)                                    \
    X(contextPacks, ContextPacks, IdTable<ContextPack>)                                                       \
    /* Coding agents */                                                                                       \
    X(agentConnections, AgentConnections, std::vector<AgentConnection>)                                       \
    X(disconnectedAgents, DisconnectedAgents, std::vector<DisconnectedAgent>)                                 \
    X(expectedPluginVersion, ExpectedPluginVersion, std::optional<std::string>)                               \
    X(agentConnectionsLoaded, AgentConnectionsLoaded, bool)                                                   \
    /* Captures */                                                                                            \
    X(captures, Captures, std::vector<Capture>)                                                               \
    X(captureTimings, CaptureTimings, CaptureTimings)                                                         \
    /* Live updates */                                                                                        \
    X(wantsLiveUpdates, WantsLiveUpdates, bool)                                                               \
    X(liveTask, LiveTask, std::optional<JobHandle>)                                                           \
    X(pollTask, PollTask, std::optional<JobHandle>)                                                           \
    X(liveCompanyId, LiveCompanyId, std::optional<std::int64_t>)                                              \
    X(liveGeneration, LiveGeneration, std::int64_t)                                                           \
    X(isLive, IsLive, bool)                                                                                   \
    X(liveUnavailable, LiveUnavailable, bool)                                                                 \
    X(announcedChanges, AnnouncedChanges, std::vector<WorkspaceChange>)                                       \
    X(catchingUp, CatchingUp, bool)                                                                           \
    X(liveTimings, LiveTimings, LiveTimings)

// Plain: bookkeeping and hooks no view watches, read and written directly through name().
#define KESTROVE_STORE_PLAIN(X)                                                                               \
    X(markedBriefAt, std::optional<platform::Instant>)                                                        \
    X(readsSnapshotsOffMain, bool)                                                                            \
    X(allCompleteWanted, IdSet)                                                                               \
    X(boardRevisions, IdTable<std::int64_t>)                                                                  \
    X(boardsWithoutChanges, IdSet)                                                                            \
    X(isWatchingBoard, std::function<bool(std::int64_t)>)                                                     \
    X(seenHubs, IdTable<platform::Instant>)                                                                   \
    X(hubRevisions, IdTable<std::int64_t>)                                                                    \
    X(timelineVisits, IdTable<std::int64_t>)                                                                  \
    X(priorityChanges, std::optional<JobHandle>)                                                              \
    X(pendingPriorityChanges, std::int64_t)                                                                   \
    X(shownTask, std::function<std::optional<std::int64_t>()>)                                                \
    X(questionFileUse, std::vector<std::int64_t>)                                                             \
    X(questionFileFetches, IdTable<TaskHandle<std::string>>)                                                  \
    X(taskImageUse, std::vector<std::int64_t>)                                                                \
    X(taskImageFetches, IdTable<TaskHandle<std::string>>)                                                     \
    X(unsentStepIds, std::int64_t)                                                                            \
    X(unsentSteps, IdTable<UnsentStep>)                                                                       \
    X(localEdits, std::vector<LocalEdit>)                                                                     \
    X(confirmedDetails, IdTable<TaskDetail>)                                                                  \
    X(confirmedLists, IdTable<std::vector<TaskSummary>>)                                                      \
    X(forgottenTasks, IdSet)                                                                                  \
    X(captureRequests, CaptureRequestTable)                                                                   \
    X(followUps, FollowUps)                                                                                   \
    X(followUpTask, std::optional<JobHandle>)                                                                 \
    X(ownChanges, IdTable<TimePoint>)                                                                         \
    X(serverEchoesRequestIds, bool)
