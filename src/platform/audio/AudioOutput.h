#pragma once
// Where audio sources send their sound: the backend of the run (none in bare unit tests).

namespace platform {

class Backend;

class AudioOutput {
public:
    static Backend* Get() { return backend_; }
    static void Set(Backend* backend) { backend_ = backend; }

private:
    static inline Backend* backend_ = nullptr;
};

} // namespace platform
