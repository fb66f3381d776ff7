#pragma once
// What the running app hands to everyone who needs the machine: the persistent folder, the
// key-value store in it, and the backend's services (links, device languages). Set once by the
// app (or a test fixture); null-safe accessors keep bare unit tests simple.
#include <string>
#include <vector>

namespace platform {

class Backend;
class KeyValueStore;
class PersistentFolder;

class AppContext {
public:
    static PersistentFolder* Folder() { return folder_; }
    static KeyValueStore* Prefs() { return prefs_; }
    static Backend* GetBackend() { return backend_; }
    static void Set(PersistentFolder* folder, KeyValueStore* prefs, Backend* backend) {
        folder_ = folder;
        prefs_ = prefs;
        backend_ = backend;
    }
    // The user's languages, most preferred first ("en", "ar", "pt_BR"); {"en"} without a backend.
    static std::vector<std::string> PreferredLanguages();
    static void OpenUrl(const std::string& url);
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }

private:
    static inline PersistentFolder* folder_ = nullptr;
    static inline KeyValueStore* prefs_ = nullptr;
    static inline Backend* backend_ = nullptr;
    static inline bool quitRequested_ = false;
};

} // namespace platform
