// The tables of lazy_libraries.h, loaded when first asked for. The browser has no shared
// libraries: its build compiles linked_libraries.cpp instead.
#include "platform/backends/sdl/internal/lazy_libraries.h"

#include <dlfcn.h>

namespace platform::sdl {

namespace {

// Opens a library by its run-time name and looks up functions in it.
class Library {
  public:
    explicit Library(const char* soname)
        : name_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) failure_ = std::string("cannot load ") + soname + ": " + dlerror();
    }
    template <class F>
    void find(F& out, const char* symbol) {
        out = nullptr;
        if (!handle_) return;
        if (void* p = dlsym(handle_, symbol))
            out = reinterpret_cast<F>(p);
        else if (failure_.empty())
            failure_ = std::string(name_) + " lacks " + symbol;
    }
    const std::string& failure() const { return failure_; }

  private:
    const char* name_;
    void* handle_;
    std::string failure_;
};

template <class Table>
struct Loaded {
    Table functions{};
    std::string failure;
};

// Opens `soname` and lets `fill` look up the table's functions in it.
template <class Table, class Fill>
Loaded<Table> load(const char* soname, Fill fill) {
    Library lib(soname);
    Loaded<Table> loaded;
    fill(lib, loaded.functions);
    loaded.failure = lib.failure();
    return loaded;
}

template <class Table>
const Table* usable(const Loaded<Table>& loaded, std::string& error) {
    if (loaded.failure.empty()) return &loaded.functions;
    error = loaded.failure;
    return nullptr;
}

}  // namespace

const ImageFunctions* imageLibrary(std::string& error) {
    static const auto loaded =
        load<ImageFunctions>("libSDL2_image-2.0.so.0", [](Library& lib, ImageFunctions& f) {
            lib.find(f.Init, "IMG_Init");
            lib.find(f.Load, "IMG_Load");
            lib.find(f.LoadTexture, "IMG_LoadTexture");
            lib.find(f.SavePNG, "IMG_SavePNG");
            if (lib.failure().empty()) f.Init(IMG_INIT_PNG | IMG_INIT_JPG);
        });
    return usable(loaded, error);
}

}  // namespace platform::sdl
