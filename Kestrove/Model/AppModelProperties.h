#pragma once

// The app model's properties, listed once; AppModel expands them into storage, accessors and
// AppProperty.
//
// Observed: X(name, Name, Rule, Type). A whole-value write (setName) with the rule `onChange`
// announces only when the value differs by ==, which for shared references is identity; with
// `always` every write is announced. An in-place edit (editName) is always announced.
#define KESTROVE_APP_OBSERVED(X)                                                                              \
    X(store, Store, onChange, std::shared_ptr<WorkspaceStore>)                                                \
    /* Sign-in */                                                                                             \
    X(phase, Phase, onChange, AppPhase)                                                                       \
    X(isSample, IsSample, onChange, bool)                                                                     \
    X(signInMode, SignInMode, onChange, SignInMode)                                                           \
    X(signInArrival, SignInArrival, onChange, SignInArrival)                                                  \
    X(registrationFieldErrors, RegistrationFieldErrors, onChange, std::map<std::string, std::string>)         \
    X(serverUnreachable, ServerUnreachable, onChange, bool)                                                   \
    X(resetRequest, ResetRequest, onChange, std::optional<ResetRequest>)                                      \
    X(resetFieldErrors, ResetFieldErrors, onChange, std::map<std::string, std::string>)                       \
    /* Navigation */                                                                                          \
    X(destination, Destination, onChange, Destination)                                                        \
    X(path, Path, onChange, std::vector<TaskRoute>)                                                           \
    X(projectModes, ProjectModes, onChange, std::map<std::int64_t, ProjectMode>)                              \
    X(selectedRequest, SelectedRequest, onChange, std::map<std::int64_t, std::int64_t>)                       \
    /* Scoped view preferences, by scoped key */                                                              \
    X(deliverablesByPerson, DeliverablesByPerson, onChange,                                                   \
      std::map<std::string, std::map<std::int64_t, std::int64_t>>)                                            \
    X(hiddenColumnsByPerson, HiddenColumnsByPerson, onChange,                                                 \
      std::map<std::string, std::map<std::int64_t, HiddenColumns>>)                                           \
    X(hiddenColumnsOutboxes, HiddenColumnsOutboxes, always, std::map<std::int64_t, HiddenColumnsOutbox>)      \
    /* Inbox and review run */                                                                                \
    X(focusedInboxKey, FocusedInboxKey, onChange, std::optional<std::string>)                                 \
    X(settledInboxKeys, SettledInboxKeys, onChange, std::set<std::string>)                                    \
    X(reviewRun, ReviewRun, always, std::shared_ptr<ReviewRunSession>)                                        \
    /* Screens and sheets */                                                                                  \
    X(captureImages, CaptureImages, onChange, std::map<std::string, std::vector<NewTaskImage>>)               \
    X(boardFocus, BoardFocus, onChange, std::map<std::int64_t, StageCategory>)                                \
    X(overviewLeftForTask, OverviewLeftForTask, onChange, std::optional<std::int64_t>)                        \
    X(injectedHold, InjectedHold, onChange, std::optional<HoldNotice>)                                        \
    X(isCommandBarPresented, IsCommandBarPresented, onChange, bool)                                           \
    X(imageViewing, ImageViewing, onChange, std::optional<ImageViewing>)                                      \
    X(shareRequest, ShareRequest, onChange, std::optional<ShareRequest>)                                      \
    X(sheet, Sheet, onChange, std::optional<WorkspaceSheet>)                                                  \
    X(pendingConnect, PendingConnect, onChange, std::optional<ConnectLink>)                                   \
    X(settingsTab, SettingsTab, onChange, SettingsTab)                                                        \
    X(projectSettingsRequest, ProjectSettingsRequest, onChange, std::optional<ProjectSettingsRequest>)        \
    X(isInspectorPresented, IsInspectorPresented, onChange, bool)                                             \
    X(unavailableTaskId, UnavailableTaskId, onChange, std::optional<std::int64_t>)                            \
    X(toasts, Toasts, onChange, std::vector<Toast>)                                                           \
    /* Setup journey */                                                                                       \
    X(setup, Setup, onChange, std::optional<SetupProgress>)                                                   \
    X(setupStop, SetupStop, onChange, std::optional<SetupStop>)                                               \
    X(setupCompanyId, SetupCompanyId, onChange, std::optional<std::int64_t>)                                  \
    /* Sidebar */                                                                                             \
    X(foldedByCompany, FoldedByCompany, onChange, std::map<std::string, std::set<std::int64_t>>)              \
    X(categoryDraft, CategoryDraft, onChange, std::optional<CategoryDraft>)                                   \
    X(deletingCategory, DeletingCategory, onChange, std::optional<ProjectCategory>)                           \
    X(renamingProject, RenamingProject, onChange, std::optional<std::int64_t>)                                \
    /* Recording on this computer */                                                                          \
    X(macRecording, MacRecording, onChange, MacRecording)                                                     \
    X(arrivals, Arrivals, onChange, ArrivalMemory)                                                            \
    /* Preferences */                                                                                         \
    X(serverURL, ServerURL, onChange, std::string)

// Preferences: observed like the rest, but written only by their own setters, which also keep them
// in the user defaults. X(name, Name, Rule, Type).
#define KESTROVE_APP_PREFERENCES(X)                                                                           \
    X(appearance, Appearance, onChange, AppearancePreference)                                                 \
    X(flapMotion, FlapMotion, onChange, bool)                                                                 \
    X(timeReference, TimeReference, onChange, TimeReference)                                                  \
    X(taskViewFilter, TaskViewFilter, onChange, TaskViewFilter)

// Plain: bookkeeping no view watches, read and written through name(). X(name, Type).
#define KESTROVE_APP_PLAIN(X)                                                                                 \
    X(reviewRunQueue, std::optional<TaskHandle<void>>)                                                        \
    X(reviewRunNoteCursor, std::optional<std::string>)                                                        \
    X(pendingAppLink, std::optional<PendingAppLink>)                                                          \
    X(recordingCatchUp, std::optional<TaskHandle<void>>)                                                      \
    X(recordingDonesInFlight, std::int64_t)                                                                   \
    X(recordingGeneration, std::int64_t)                                                                      \
    X(recordingCLIServer, std::optional<std::string>)
