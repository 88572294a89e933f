// The update description file from the update server: its key lines are read, and what the
// checker then takes from them (the version number, the download's file name) stays sound.
#include "FuzzSupport.h"

#include "net/UpdateDescription.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    net::UpdateInfo info;
    net::ParseUpdateDescription(fuzz::Bytes(data, size), info);
    const double version = net::ReadVersion(info[net::kVersion]);
    FUZZ_CHECK(std::isfinite(version), info[net::kVersion]);
    const QString name = net::DownloadName(info[net::kUrl]);
    // Refused (empty), or a plain file name that is not hidden.
    FUZZ_CHECK(name.isEmpty() || (!name.startsWith('.') && !name.contains('/')), info[net::kUrl] + " gave " + name);
    FUZZ_CHECK(info[net::kRequireConfirm].isEmpty() || info[net::kRequireConfirm] == "true"
                   || info[net::kRequireConfirm] == "false",
               info[net::kRequireConfirm]);
    return 0;
}
