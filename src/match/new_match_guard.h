// NewMatchGuard: what the custom match's Play calls once it has seated the match. With
// no saved match the match scene loads at once; with one, a dialog asks "Discard the
// saved match?" first, since the new match takes its place. (The mode buttons load the
// match scene themselves, as they always have.) Discarding starts the new match
// (whose start removes the saved one); keeping closes the dialog, and "Resume match"
// still offers it. The dialog is a screen of its own over everything; the back key
// closes it as keeping would.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"

namespace match {

class NewMatchGuard : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void start() override;
    void StartNewMatch();
    void DiscardSavedMatch();
    void KeepSavedMatch();

    platform::Handle<platform::GameObject> dialog;  // hidden until a saved match is in the way
};

}  // namespace match
