// Feeds arbitrary bytes to the update feed reader. An entry that reads names a version text and an
// https page, nothing else: the checker only ever shows it and opens it in the browser.

#include "FuzzSupport.h"
#include "Platform/UpdateFeed.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<UpdateFeedEntry> entry = parseUpdateFeed(fuzzBytes(data, size));
    if (!entry) {
        return 0;
    }
    if (!isVersionText(entry->version)) {
        propertyBroken("the feed gave a version that is no version text");
    }
    compareVersions(entry->version, QStringLiteral("1.0"));
    if (entry->downloadPage.scheme() != QLatin1String("https") || entry->downloadPage.host().isEmpty() ||
        !entry->downloadPage.isValid()) {
        propertyBroken("the feed gave a page that is no https address");
    }
    return 0;
}
