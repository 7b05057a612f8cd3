/*
 * Writes the winners' names into a caption when the component wakes. It collects the colours whose
 * win screens are showing at that moment, so screens must be switched on beforehand.
 */
#include "match/winner_caption.h"
#include "platform/reflect/field_codec.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"

namespace match {

const platform::TypeInfo& WinnerCaption::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<WinnerCaption>("WinnerCaption")
                                               .field("caption", &WinnerCaption::caption)
                                               .field("screens", &WinnerCaption::screens)
                                               .field("colourNames", &WinnerCaption::colourNames);
    return info;
}

std::string winnersText(const std::vector<std::string>& winners) {
    if (winners.empty()) return "";
    if (winners.size() == 1) return winners.front() + " wins!";
    std::string text;
    for (size_t i = 0; i < winners.size(); ++i) {
        // The last name is joined by "and", earlier ones by commas: "Red, Green and Blue win!".
        if (i > 0) text += i + 1 == winners.size() ? " and " : ", ";
        text += winners[i];
    }
    return text + " win!";
}

void WinnerCaption::wake() {
    // Screens and names are paired by index, so unequal lists are refused before either is read.
    if (screens.size() != colourNames.size())
        throw platform::InvalidArgument("WinnerCaption needs one colour name per win screen");
    std::vector<std::string> winners;
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i] && screens[i]->shown()) winners.push_back(colourNames[i]);
    // With no win screen showing, the caption keeps its text.
    if (const std::string text = winnersText(winners); !text.empty()) caption->text = text;
}

}  // namespace match
