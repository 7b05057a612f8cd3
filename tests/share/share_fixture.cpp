/*
 * Builds the engine that the share tests run on, with a fake frame source and a recording share
 * layer, and adds NativeShare objects to it.
 */
#include "share_fixture.h"

#include <fstream>
#include <sstream>

#include "app/register_types.h"
#include "platform/core/game_object.h"

namespace share_testing {

namespace {

platform::TypeRegistry& gameTypes() {
    // Filled on first use and then shared by every fixture in the process.
    static platform::TypeRegistry r = [] {
        platform::TypeRegistry t;
        app::registerAllTypes(t);
        return t;
    }();
    return r;
}

}  // namespace

ShareTest::ShareTest()
    : engine(gameTypes(), std::make_unique<platform::MemoryPrefsStore>(),
             LUDO_CONTENT_ROOT_FOR_TESTS) {
    engine.app().setDataFolder(data.path());
    fakeFrames = std::make_shared<FakeFrames>(engine.files());
    platform::installScreenCapture(engine, fakeFrames);
    platform::installShareLayer(engine, {});
    // Pending captures are written after drawing, which sets when a waiting share can first see
    // its file.
    engine.setAfterDraw([this] { fakeFrames->endOfFrame(); });
}

share::NativeShare& ShareTest::addNativeShare() {
    auto& obj = engine.graph().createObject("NativeShare");
    auto& share = obj.addComponent<share::NativeShare>();
    engine.adopt(obj);
    engine.wakeShown();
    return share;
}

std::string ShareTest::fileText(const std::string& path) {
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace share_testing
