// Resolves references by object name, shown or not, as the runner's scripts name objects.
#pragma once

#include <string>

#include "platform/core/scene_graph.h"
#include "platform/reflect/field_codec.h"

namespace match_test {

class NameResolver : public platform::RefResolver {
  public:
    explicit NameResolver(platform::SceneGraph& g) : graph_(g) {}
    platform::Handle<platform::GameObject> resolve(const std::string& key) const override {
        return graph_.findAny(key);
    }

  private:
    platform::SceneGraph& graph_;
};

}  // namespace match_test
