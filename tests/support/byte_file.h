// Test helpers for the loaders of outside input: bytes made by the writers as an open file
// (closed on every way out), and FatalError turned into an exception whose text a test can check.
#pragma once
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/messages.h"

namespace testfiles {

struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void ThrowFatalStop(const char* message) { throw FatalStop(message); }

// A temporary file holding the bytes, positioned at its start (works for no bytes too).
class ByteFile {
public:
    explicit ByteFile(const std::vector<uint8_t>& bytes) : file_(std::tmpfile()) {
        if (!file_) throw std::runtime_error("no temporary file");
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            throw std::runtime_error("cannot write temporary file");
        std::rewind(file_);
    }
    ~ByteFile() { std::fclose(file_); }
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    FILE* get() const { return file_; }

private:
    FILE* file_;
};

// Runs fn with a throwing fatal-error handler; the message it stopped with, or "" when it did not.
template <typename Fn>
std::string FatalMessage(Fn&& fn) {
    SetFatalErrorHandler(ThrowFatalStop);
    std::string message;
    try {
        fn();
    } catch (const FatalStop& stop) {
        message = stop.what();
    }
    SetFatalErrorHandler(nullptr);
    return message;
}

}  // namespace testfiles
