// Moves objects along routes at a speed with an easing; on arrival calls an operation by
// name on a given object. The duration is the route's length (from where the object
// stands, through each point) divided by the speed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/vec.h"

namespace platform {

enum class Easing { Linear, ExpoOut };

// Covered fraction of the route at the elapsed fraction t in [0, 1].
float ease(Easing e, float t);

struct TweenRequest {
    Handle<GameObject> target;
    std::vector<Vec3> route;  // one point: straight there; more: through each in order
    float speed = 1;          // scene units per second
    Easing easing = Easing::ExpoOut;
    Handle<GameObject> completionTarget;
    std::string completionOp;  // empty: no completion call
};

class Tweener {
  public:
    // Starts moving now; the first advance takes the object from where it stands.
    void moveAlong(TweenRequest request);

    // Advances every tween by dt. For each moved object, `moved` receives the path it
    // covered this frame (start, corners passed, end). Finished tweens queue their
    // completion, returned by takeCompletions in the order they finished.
    using PathSink = std::function<void(GameObject&, const std::vector<Vec3>&)>;
    void advance(double dt, const PathSink& moved);

    struct Completion {
        Handle<GameObject> target;
        std::string op;
    };
    std::vector<Completion> takeCompletions() { return std::exchange(done_, {}); }
    size_t active() const { return tweens_.size(); }
    void clear() { tweens_.clear(); }

  private:
    struct Active {
        TweenRequest request;
        std::vector<Vec3> points;  // start followed by the route
        std::vector<float> cumulative;
        float length = 0;
        double duration = 0;
        double elapsed = 0;
        float coveredLength = 0;
        bool begun = false;
    };
    static void begin(Active& a);
    static Vec3 pointAt(const Active& a, float along);
    std::vector<Active> tweens_;
    std::vector<Completion> done_;
};

}  // namespace platform
