// The play time of a list of sessions.
#include "model/Archive.h"

void Archive::CalcTotalTime()
{
    TotalTime = 0;
    for (const std::shared_ptr<Session>& s : aSess)
        if (s)
            TotalTime += s->TotalTime();
}
