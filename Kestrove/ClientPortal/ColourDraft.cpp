#include "Kestrove/ClientPortal/ColourDraft.h"
