// The open file an item loader reads: the caller's, or one it opened by name, which is closed
// again on every way out, also when a test's fatal-error handler unwinds through the loader.
// Used by the sprite, mask and image loaders.
#pragma once
#include <cstdio>

class LoaderFile {
public:
    LoaderFile(const char* name, FILE* given) : file_(given) {
        if (!file_ && name) {
            file_ = std::fopen(name, "rb");
            owned_ = file_ != nullptr;
        }
    }
    ~LoaderFile() {
        if (owned_) std::fclose(file_);
    }
    LoaderFile(const LoaderFile&) = delete;
    LoaderFile& operator=(const LoaderFile&) = delete;

    FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }

private:
    FILE* file_;
    bool owned_ = false;
};
