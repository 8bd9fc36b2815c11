#pragma once
#include "link/Common.h"

namespace kt4411r {

// What the clone driver needs of the serial host: whether the port is open,
// the free room of its 1024-byte output queue, and a way to queue bytes.
class ComOutput {
public:
    virtual ~ComOutput() = default;
    virtual bool PortIsOpen() const = 0;
    virtual int OutputRoom() const = 0;
    // Queues every byte or none; false when the port did not take them.
    virtual bool Output(const Bytes& bytes) = 0;
};

}  // namespace kt4411r
