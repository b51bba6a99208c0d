#pragma once

// Every record the tool reads from the server.
#include "internal/api/CompanyRef.h"
#include "internal/api/DecisionRequest.h"
#include "internal/api/Deliverable.h"
#include "internal/api/History.h"
#include "internal/api/Inbox.h"
#include "internal/api/Invitation.h"
#include "internal/api/KnowledgeItem.h"
#include "internal/api/Overview.h"
#include "internal/api/Person.h"
#include "internal/api/Project.h"
#include "internal/api/Question.h"
#include "internal/api/Source.h"
#include "internal/api/Task.h"
#include "internal/api/Transcript.h"
