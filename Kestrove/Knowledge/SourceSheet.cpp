#include "Kestrove/Knowledge/SourceSheet.h"

namespace kestrove::app {

SourceSheet& knowledgeSourceSheet()
{
    static SourceSheet sheet;
    return sheet;
}

} // namespace kestrove::app
