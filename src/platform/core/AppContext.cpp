/*
 * Passes language and link requests to the current backend, or falls back when none is set.
 */
#include "platform/core/AppContext.h"

#include "platform/backend/Backend.h"
#include "platform/core/Log.h"

namespace platform {

std::vector<std::string> AppContext::PreferredLanguages() {
    if (backend_) {
        auto langs = backend_->PreferredLanguages();
        // An empty answer also falls through, so callers always get at least one language.
        if (!langs.empty()) return langs;
    }
    return {"en"};
}

void AppContext::OpenUrl(const std::string& url) {
    if (backend_)
        backend_->OpenUrl(url);
    else
        Log::Info("no browser to open " + url);
}

} // namespace platform
