#pragma once
// A member of a round-robin update list: its thinned-out periodic work.

class IRoundRobin {
public:
    virtual ~IRoundRobin() = default;
    virtual void UpdateRR() = 0;
};
