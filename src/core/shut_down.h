#pragma once

namespace zarvex {

// Switching the computer off after a conversion. Tests replace it; nothing else may.
class IShutDown {
public:
    virtual ~IShutDown() = default;
    virtual void PowerOff() = 0;
};

// Counts the requests; for tests.
class TRecordingShutDown : public IShutDown {
public:
    void PowerOff() override { ++Requests; }
    int Requests = 0;
};

}  // namespace zarvex
