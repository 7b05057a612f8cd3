/*
 * Fills the type registry with the match's component types and expands one template for each
 * colour and piece, so that four colours of four pieces give sixteen sensor types, each with its
 * own string in the static field table.
 */
#include "match/register_match_types.h"

#include "match/dice_panel.h"
#include "match/game_manager.h"
#include "match/new_match_guard.h"
#include "match/resume_offer.h"
#include "match/square_sensor.h"
#include "match/winner_caption.h"
#include "platform/reflect/static_fields.h"

namespace match {

namespace {

template <Colour C, int P>
void addSensor(platform::TypeRegistry& registry) {
    registry.add(PieceSensor<C, P>::typeInfo());
    // The key joins class and field name with a dot, and the record starts as kNoSquare.
    registry.statics().add<std::string>(sensorClassName(C, P) + "." + squareRecordName(C, P),
                                        kNoSquare);
}

template <Colour C>
void addSensors(platform::TypeRegistry& registry) {
    // The piece number is a template argument, so a run-time loop could not supply it.
    addSensor<C, 0>(registry);
    addSensor<C, 1>(registry);
    addSensor<C, 2>(registry);
    addSensor<C, 3>(registry);
}

}  // namespace

void registerMatchTypes(platform::TypeRegistry& registry) {
    registry.add(GameManager::typeInfo());
    registry.add(WinnerCaption::typeInfo());
    registry.add(ResumeOffer::typeInfo());
    registry.add(NewMatchGuard::typeInfo());
    registry.add(DicePanel::typeInfo());
    addSensors<Colour::Red>(registry);
    addSensors<Colour::Green>(registry);
    addSensors<Colour::Blue>(registry);
    addSensors<Colour::Yellow>(registry);
}

}  // namespace match
