// The memory that building meshes works in (outlines, miters, triangle lists), as a pool
// kept from frame to frame: once it holds blocks of the sizes a frame asks for, drawing
// allocates nothing. A Scope makes the pool the default memory resource of the program
// while it lives, so it is for the drawing thread only, and only around drawing: no
// other thread may take memory from the default resource meanwhile (none of ours does).
#pragma once

#include <memory_resource>

namespace platform {

class ScratchMemory {
  public:
    ScratchMemory() : pool_(std::pmr::pool_options{0, 1 << 16}) {}
    ScratchMemory(const ScratchMemory&) = delete;
    ScratchMemory& operator=(const ScratchMemory&) = delete;

    class Scope {
      public:
        explicit Scope(ScratchMemory& memory)
            : before_(std::pmr::set_default_resource(&memory.pool_)) {}
        ~Scope() { std::pmr::set_default_resource(before_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::pmr::memory_resource* before_;
    };

  private:
    std::pmr::unsynchronized_pool_resource pool_;
};

}  // namespace platform
