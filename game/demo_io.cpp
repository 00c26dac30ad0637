// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Demo files through the files layer's descriptors: reads at absolute offsets, so that every
// pass over a demo starts at its beginning; a recording's file opened only where it is the
// program's own to write, and only when it holds nothing or a demo.
#include "game/demo_io.h"

#include "runtime/files/files.h"

namespace game {
namespace {

std::string Refusal(const std::string& path, runtime::OwnFileRefusal refusal) {
    switch (refusal) {
        case runtime::OwnFileRefusal::kLink:
            return path + " is a symbolic link: a recording is never written through one";
        case runtime::OwnFileRefusal::kNotRegular:
            return path +
                   " is not a regular file (a folder, FIFO or device): a recording needs a "
                   "file of its own";
        default:
            return "cannot write the demo file " + path;
    }
}

// An empty file (a recording that ended before its first frame) or one that starts as a demo.
bool HoldsNothingOrADemo(int fd) {
    const int64_t size = runtime::DescriptorSize(fd);
    if (size == 0) {
        return true;
    }
    char start[kDemoMagic.size()] = {};
    return size > 0 && runtime::ReadAt(fd, start, sizeof start, 0) == int64_t{sizeof start} &&
           std::string_view(start, sizeof start) == kDemoMagic;
}

}  // namespace

DemoInput::~DemoInput() {
    if (fd_ >= 0) {
        runtime::CloseDescriptor(fd_);
    }
}

bool DemoInput::Open(const std::string& path) {
    fd_ = runtime::OpenRegularFile(path);
    return fd_ >= 0;
}

DemoSource DemoInput::FromStart() const {
    return [fd = fd_, offset = uint64_t{0}](char* out, size_t size) mutable -> int64_t {
        const int64_t got = runtime::ReadAt(fd, out, size, offset);
        offset += got > 0 ? static_cast<uint64_t>(got) : 0;
        return got;
    };
}

int OpenRecordingFile(const std::string& path, std::string& error) {
    error.clear();
    runtime::OwnFileRefusal refusal = runtime::OwnFileRefusal::kNone;
    const int fd = runtime::OpenOwnFile(path, &refusal);
    if (fd < 0) {
        error = Refusal(path, refusal);
        return -1;
    }
    if (!HoldsNothingOrADemo(fd)) {
        error = path + " exists and is not a demo: it is not replaced";
    } else if (!runtime::CutFileTo(fd, 0)) {
        error = Refusal(path, runtime::OwnFileRefusal::kFailed);
    }
    if (!error.empty()) {
        runtime::CloseDescriptor(fd);
        return -1;
    }
    return fd;
}

bool WriteRecordingAt(int fd, std::string_view bytes, uint64_t offset) {
    return runtime::WriteAt(fd, bytes, offset);
}

bool CutRecording(int fd, uint64_t length) { return runtime::CutFileTo(fd, length); }

bool CloseRecording(int fd) { return runtime::CloseDescriptor(fd); }

}  // namespace game
