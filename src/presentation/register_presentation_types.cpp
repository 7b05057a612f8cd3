/*
 * Hands the registry the one static description that each component class of this folder returns
 * from its typeInfo(). A new component here needs its own include and its own add line.
 */
#include "presentation/register_presentation_types.h"

#include "presentation/bursts.h"
#include "presentation/die_tumble.h"
#include "presentation/match_presentation.h"
#include "presentation/radio_display.h"
#include "presentation/sound_effects.h"
#include "presentation/stack_badges.h"

namespace presentation {

void registerPresentationTypes(platform::TypeRegistry& registry) {
    registry.add(SoundEffects::typeInfo());
    registry.add(DieTumble::typeInfo());
    registry.add(Bursts::typeInfo());
    registry.add(MatchPresentation::typeInfo());
    registry.add(RadioDisplay::typeInfo());
    registry.add(StackBadges::typeInfo());
}

}  // namespace presentation
